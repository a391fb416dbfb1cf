// Account, profile and configuration calls: sign-in and sign-out, account
// deletion, the server configuration, the profile in its readings, the
// skip-ad ticket and the tutorials seen.
//
// Operations that take an error callback from their caller run it after the
// default error handler, so a caller waiting on a failure always hears of it.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

#include <fmt/format.h>

#include "engine/CrashReporter.h"
#include "engine/MessageBus.h"
#include "frame/DDOL.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/Api/Callbacks.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"
#include "server/PlayerProgress.h"
#include "server/Saver.h"

namespace {

using apicalls::DefaultThen;
using apicalls::Ignoring;

using engine::HttpVerb;
using StaffID = GameController::StaffController::StaffID;

// Compared whole and case-sensitively with the attribute names in the profile; a name that differs
// in any way counts as no bonus.
constexpr const char* kChefCookingTimeAttribute = "decrease_cooking_time";
constexpr const char* kOtpInvalid = "OTP is invalid.";

void ReportToCrashReporter(const std::exception& e, std::string_view where) {
  engine::CrashReporter::Log(fmt::format("{0}: {1}", where, e.what()));
}

// A decimal number written as text (surrounding spaces and a leading '+'
// allowed); none for anything else.
std::optional<float> ParseDecimal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars takes a leading minus but not a plus, so the plus is dropped first: " +2.5 "
  // is trimmed to "+2.5", then read as 2.5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Text of spaces alone, or a lone "+", ends up empty here and counts as no number.
  if (text.empty()) return std::nullopt;
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12" gives 12, while "12s" stops at the "s" and gives
  // none. A value too large for a float fails through ec, and "inf" and "nan", which from_chars
  // accepts, are turned away by the isfinite test.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The session ends with the server's word: those who follow the player's
// progress (the staff hints) hear of it before the caller goes on.
APICaller::OnSuccess<APICaller::Untyped> EndingSessionThen(APICaller::Action success) {
  // Runs on a successful answer only, so a refused sign-out or deletion never raises SessionEnded.
  // An empty success is allowed, and SessionEnded is still invoked then.
  return [success = std::move(success)](const APICaller::Untyped&) {
    PlayerProgress::SessionEnded().Invoke();
    if (success) success();
  };
}

// Call it after currentLevel and nextLevel are both written, as the sign-in and the full profile
// reading do: the event carries no level, so a listener has to read it from the stored data.
void BroadcastLevelUpdated() { engine::Messenger::Broadcast(UIEvent::EventLevelUpdated); }

}  // namespace

// ---------------------------------------------------------------- account

void APICaller::Login(const std::string& email, Action success) {
  // This only asks for the one-time password; the token comes with the answer to VerifyOtp. That
  // call takes the address from DataManager::EmailLoginEntered, which is not set here, so it has
  // to be filled in separately before the code is checked.
  Request request = GetRequest(HttpVerb::Post, ConstAPI::SendEmailToGetOtp());
  request->AddField("email", email);
  SendRequest<Untyped>(request, Ignoring(std::move(success)), [](int, const std::string& message) {
    // The failure is handled here in place of the default handler. The answer arrives later, so
    // both the DDOL instance and its ViewManager are checked before the view is shown again.
    DDOL* ddol = DDOL::Instance();
    // The e-mail entry shows the server's reason ("error", see EnterEmailView).
    if (ddol != nullptr && ddol->ViewManager) {
      ddol->ViewManager->HideAllAndShow(ViewId::EnterEmailView, std::nullopt, {{"error", message}});
    }
  });
}

// Second step of the e-mail sign-in. Unlike the social sign-in, a failure goes to the caller's
// callback alone, without the default handler, so the caller is the one to show the message.
void APICaller::VerifyOtp(const std::string& otp, Action success, OnError error) {
  DataManager* data = Data();
  // Copied before the request is built. Without a DataManager the address goes out empty, and the
  // answer decides what happens next.
  const std::string email = data != nullptr ? data->EmailLoginEntered : std::string();
  Request request = GetRequest(HttpVerb::Post, ConstAPI::VerifyEmailOtp());
  request->AddField("email", email);
  request->AddField("otp_token", otp);
  SendRequest<ResLogin>(
      request,
      [this, success = std::move(success)](const ResLogin& answer) {
        // Saved before success runs, so the caller's next step already finds the user id, the
        // levels and the token in DataManager.
        SaveUserProfileToManager(answer);
        if (success) success();
      },
      [error = std::move(error)](int code, const std::string& message) {
        // The callback gets a text to show even when the server sends none: an empty message
        // becomes kOtpInvalid, and any other passes unchanged. The code is handed on as it came.
        if (error) error(code, message.empty() ? kOtpInvalid : message);
      });
}

// Signs in with one request, with no password step before it, and keeps the answer the same way as
// VerifyOtp. The field provider_id carries the user's id at the provider, while provider says
// which provider it is.
void APICaller::LoginBySocialAccount(const std::string& userId, const std::string& provider,
                                     const std::string& credential, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Post, ConstAPI::LoginBySocial());
  request->AddField("provider_id", userId);
  request->AddField("provider", provider);
  request->AddField("provider_token", credential);
  SendRequest<ResLogin>(
      request,
      [this, success = std::move(success)](const ResLogin& answer) {
        SaveUserProfileToManager(answer);
        if (success) success();
      },
      DefaultThen(std::move(error)));
}

// The session counts as ended only once the server has agreed; on a failure the default handler
// runs, then error, and the player's progress is not told anything.
void APICaller::Logout(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Post, ConstAPI::Logout());
  SendRequest<Untyped>(request, EndingSessionThen(std::move(success)), DefaultThen(std::move(error)));
}

// Follows the same path as Logout after the answer, so listeners of SessionEnded need no separate
// case for a deleted account.
void APICaller::DeleteAccount(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Delete, ConstAPI::DeleteAccount());
  SendRequest<Untyped>(request, EndingSessionThen(std::move(success)), DefaultThen(std::move(error)));
}

// Shared by both ways of signing in. It fills only what the sign-in answer brings; pearls, tickets
// and the cooking time are set by GetProfile_All.
void APICaller::SaveUserProfileToManager(const ResLogin& resLoginData) {
  DataManager* data = Data();
  // Without a DataManager nothing is kept, and the token is not handed to the Saver either.
  if (data == nullptr) {
    engine::Log::Warning("APICaller: no player data to keep the sign-in in");
    return;
  }
  const ProfileData& user = resLoginData.user;
  data->isStartGameBySignUp = user.isSignup;
  data->shell = user.shell;  // set directly: the full profile reading sends the change messages
  // Both levels are written before the broadcast, so a listener that reads them gets a matching
  // pair: level 4 gives currentLevel 4 and nextLevel 5.
  data->currentLevel = user.level;
  data->nextLevel = user.level + 1;
  BroadcastLevelUpdated();
  data->profileData = user;
  data->userID = user.id;
  // The token is kept in two places that must change together: through the Saver and in
  // bearerTokenSaved. OnApplicationQuit takes an empty bearerTokenSaved to mean that nobody is
  // signed in.
  GameData::Saver::SaveToken(resLoginData.accessToken);
  data->bearerTokenSaved = resLoginData.accessToken;
  Utilities::DebugUtil::LogW(fmt::format("Signed in, user id: {0}", user.id));
}

// ---------------------------------------------------------------- configuration and profile

void APICaller::GetConfigs(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::GetConfigs());
  SendRequest<std::vector<ConfigDataChild>>(
      request,
      [this, success = std::move(success)](std::vector<ConfigDataChild> list) {
        if (DataManager* data = Data()) {
          // The list has to be stored before the Set calls below: they take no arguments, so they
          // cannot receive the new values from here in any other way.
          data->configs = std::move(list);
          data->SetPearlAndShell_Costs();
          data->SetGOLDEN_SHELLS();
          data->Set_KITCHEN_FURNITURE_INCENTIVE_SECONDS();
          data->Set_CUSTOMER_STAY_FOR_INCENTIVE_SECONDS();
          data->Set_MAX_TRASH_SPAWN_CAPACITY();
          data->Set_TRASH_SPAWN_INTERVAL_SECONDS();
          data->Set_SHELL_FISH_RELEASE();
        }
        // Runs even when there was no DataManager to store the list in, so success means that the
        // server answered, not that the configuration was kept.
        if (success) success();
      },
      DefaultThen(std::move(error)));
}

// Finds the first staff entry with the chef's id, then the first attribute of the expected name in
// it, and reads its text as a number. A missing chef, a missing attribute or unreadable text all
// give 0, which leaves the cooking time at its configured value. With the text "1.5" the result is
// 1.5; with "1.5s" it is 0.
float APICaller::ChefCookingTimeBonus(const ProfileData& profile) {
  const auto chef = std::find_if(profile.staffs.begin(), profile.staffs.end(), [](const Staff::StaffData& s) {
    return s.id == static_cast<int>(StaffID::Chef);
  });
  if (chef == profile.staffs.end()) return 0;
  const auto attribute = std::find_if(chef->attributes.begin(), chef->attributes.end(),
                                      [](const Staff::DetailAttribute& a) { return a.name == kChefCookingTimeAttribute; });
  if (attribute == chef->attributes.end()) return 0;
  return ParseDecimal(attribute->value).value_or(0.0f);
}

// For callers that need to know of a failure but not its code or message. The wrapper is named as
// an OnError so that the call picks the overload that does the work.
void APICaller::GetProfile_All(Action success, Action error) {
  GetProfile_All(std::move(success), OnError([error = std::move(error)](int, const std::string&) {
                   if (error) error();
                 }));
}

// A literal nullptr would otherwise convert equally well to Action and to OnError and leave the
// call ambiguous; this overload matches it exactly and passes on an empty OnError.
void APICaller::GetProfile_All(Action success, std::nullptr_t) { GetProfile_All(std::move(success), OnError()); }

// The full reading: it replaces the whole stored profile and refreshes the values DataManager
// keeps beside it. GetProfile_Core and GetProfile_Minimum update only parts of the profile. A
// failure goes to error alone, without the default handler.
void APICaller::GetProfile_All(Action success, OnError error) {
  try {
    Request request = GetRequest(HttpVerb::Get, ConstAPI::ProfileAll());
    SendRequest<ProfileData>(
        request,
        [this, success](ProfileData answer) {
          if (DataManager* data = Data()) {
            // Must come before the next line, which moves the answer and its staff list away. From
            // there on the values are read through p, the stored copy.
            const float bonus = ChefCookingTimeBonus(answer);
            data->profileData = std::move(answer);
            const ProfileData& p = data->profileData;
            data->userID = p.id;
            data->shellOfflineEarnings = p.offlineEarning.shell;
            // Equal old and new values: the counters show the value without counting.
            data->UpdateShell(p.shell, p.shell);
            data->UpdatePearl(p.pearl, p.pearl);
            data->UpdateGachaponToken(p.gachapon_token, p.gachapon_token);
            data->customerSpawnRateCache = p.customer_spawn_rate;
            // The current and old ticket counts are set to the same number, here and for the
            // skip-ad tickets below, so a full reading leaves no difference between them: 3
            // tickets give 3 and 3.
            data->miniGameTicket = p.miniGameTicket;
            data->oldMiniGameTicket = p.miniGameTicket;
            data->watchAdForMnGameTicketRemain = p.numberWatchAdToMakeUpForMiniGameTicket;
            data->skipAdTicket = p.skipAdTicket;
            data->oldSkipAdTicket = p.skipAdTicket;
            data->freeGachaponToken = p.freeGachaponToken;
            data->adWatchGachaponTokenTimeLeft = p.numberWatchAdToMakeUpForFreeGachapon;
            data->currentLevel = p.level;
            data->nextLevel = p.level + 1;
            BroadcastLevelUpdated();
            // The configured time less the chef's bonus, never below zero: 10 with a bonus of 2.5
            // gives 7.5, while 2 with a bonus of 3 gives 0. It depends on the configuration, so
            // GetConfigs should have been answered first.
            const float cooking = static_cast<float>(data->Get_COOKING_TIME()) - bonus;
            data->cookingTime = cooking > 0 ? cooking : 0.0f;
          }
          if (success) success();
        },
        [error](int code, const std::string& message) {
          if (error) error(code, message);
        });
  } catch (const std::exception& e) {
    ReportToCrashReporter(e, "APICaller.GetProfile_All");
  }
}

// Merges customers, staff, recipes and the golden shell flag into the stored profile and leaves
// its other fields alone. Currencies and tickets are not touched.
void APICaller::GetProfile_Core(bool isLevelUp, Action OnSuccess) {
  try {
    Request request = GetRequest(HttpVerb::Get, ConstAPI::Profile_CustomerAndRecipeAndStaffs());
    // Failures are dropped: no callback and no error line.
    SendRequest<ProfileData>(
        request,
        [this, isLevelUp, OnSuccess](ProfileData answer) {
          if (DataManager* data = Data()) {
            ProfileData& local = data->profileData;
            // The stored level follows the server only when the caller says that this reading
            // belongs to a level-up. currentLevel and nextLevel are not changed here, and no level
            // event is sent.
            if (isLevelUp) local.level = answer.level;
            local.isGoldenShellBagWasClaimedToday = answer.isGoldenShellBagWasClaimedToday;
            // Each list is moved out on its own, so the plain values of the answer, such as the
            // spawn rate below, can still be read afterwards.
            local.customers = std::move(answer.customers);
            local.staffs = std::move(answer.staffs);
            // The cache takes the server's rate on every reading, even while a special customer
            // holds the rate in use. With 2 in use under such a customer and 1.5 answered, the
            // cache becomes 1.5 and customerSpawnRate stays 2.
            data->customerSpawnRateCache = answer.customer_spawn_rate;
            // A special customer that changed the rate keeps it until it resets it.
            if (!data->spawnRateChangedBy_SkipperMusician && !data->spawnRateChangedBy_DivaDaisy &&
                !data->spawnRateChangedBy_Cranky && !data->spawnRateChangedBy_Influencer) {
              data->customerSpawnRate = answer.customer_spawn_rate;
            }
            local.orderableRecipes = std::move(answer.orderableRecipes);
          }
          if (OnSuccess) OnSuccess();
        },
        nullptr);
  } catch (const std::exception& e) {
    ReportToCrashReporter(e, "APICaller.GetProfile_Core");
  }
}

// Refreshes the currencies and tickets through the counters, then copies the daily claim flags and
// ad counts into the stored profile. The customers, staff and level stay as they were.
void APICaller::GetProfile_Minimum(Action OnSuccess) {
  try {
    Request request = GetRequest(HttpVerb::Get, ConstAPI::GetProfileAllMinimum());
    SendRequest<ProfileDataMinimum>(
        request,
        [this, OnSuccess](const ProfileDataMinimum& answer) {
          if (DataManager* data = Data()) {
            // With 120 shells held and 150 answered, the counter goes from 120 to 150.
            // GetProfile_All passes the new value twice instead and so shows 150 at once.
            data->UpdateShell(answer.shell, -1);
            data->UpdatePearl(answer.pearl, -1);
            data->UpdateSkipAdTicket(answer.skipAdTicket, -1);
            data->UpdateMiniGameTicket(answer.miniGameTicket, -1);
            data->UpdateGachaponToken(answer.gachapon_token, -1);
            ProfileData& local = data->profileData;
            local.isGoldenShellBagWasClaimedToday = answer.isGoldenShellBagWasClaimedToday;
            local.isFreePearlClaimedToday = answer.isFreePearlClaimedToday;
            local.freeGachaponToken = answer.freeGachaponToken;
            local.numberWatchAdToMakeUpForMiniGameTicket = answer.numberWatchAdToMakeUpForMiniGameTicket;
            local.numberWatchAdToMakeUpForFreePearl = answer.numberWatchAdToMakeUpForFreePearl;
            local.numberWatchAdToMakeUpForFreeGachapon = answer.numberWatchAdToMakeUpForFreeGachapon;
          }
          if (OnSuccess) OnSuccess();
        },
        OnErrorResponse);
  } catch (const std::exception& e) {
    ReportToCrashReporter(e, "APICaller.GetProfile_Minimum");
  }
}

// Asks the same address as GetProfile_Minimum but reads only the currencies and tickets, leaving
// the claim flags in the profile alone. The daily reward, gift code and shop calls use it after a
// success to bring the balances up to date.
void APICaller::GetProfile_UpdateCurrency(Action onSuccess) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::GetProfileAllMinimum());
  SendRequest<ProfileDataCurrency>(
      request,
      [this, onSuccess = std::move(onSuccess)](const ProfileDataCurrency& answer) {
        if (DataManager* data = Data()) {
          // Old value -1: the current value becomes the old one, so the counters count from it.
          data->UpdateShell(answer.shell, -1);
          data->UpdatePearl(answer.pearl, -1);
          data->UpdateSkipAdTicket(answer.skipAdTicket, -1);
          data->UpdateMiniGameTicket(answer.miniGameTicket, -1);
          data->UpdateGachaponToken(answer.gachapon_token, -1);
        }
        if (onSuccess) onSuccess();
      },
      OnErrorResponse);
}

void APICaller::CallProfileToGetMiniGameTicket(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::ProfileOnlyGetMiniGameTicket());
  SendRequest<ProfileData>(
      request,
      [this, success = std::move(success)](const ProfileData& answer) {
        if (DataManager* data = Data()) {
          // Written directly, and oldMiniGameTicket keeps its earlier count, unlike in
          // GetProfile_All, which sets both.
          data->miniGameTicket = answer.miniGameTicket;
          data->watchAdForMnGameTicketRemain = answer.numberWatchAdToMakeUpForMiniGameTicket;
        }
        if (success) success();
      },
      apicalls::DefaultThen(std::move(error)));
}

// Hands the answer straight to the caller and stores nothing in DataManager. A failure reaches
// only the default handler, so OnSuccess may never run.
void APICaller::GetProfile_Statistics(APICaller::OnSuccess<StatisticData> OnSuccess) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::Statistic());
  SendRequest<StatisticData>(
      request,
      [OnSuccess = std::move(OnSuccess)](StatisticData answer) {
        if (OnSuccess) OnSuccess(std::move(answer));
      },
      OnErrorResponse);
}

// The new count is the one the server answers with, not the local count less one, so a failed
// request leaves the local tickets as they were.
void APICaller::UseSkipAdTicket(Action OnSuccess, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::UsedSkipAdTicket());
  SendRequest<ProfileDataCurrency>(
      request,
      [this, OnSuccess = std::move(OnSuccess)](const ProfileDataCurrency& answer) {
        // Set directly: the counters keep the old count until the next currency reading.
        if (DataManager* data = Data()) data->skipAdTicket = answer.skipAdTicket;
        if (OnSuccess) OnSuccess();
      },
      apicalls::DefaultThen(std::move(error)));
}

// ---------------------------------------------------------------- tutorial records

void APICaller::UpdateIntroPlayed(const std::string& introName, Action success) {
  // The local mark stays whether or not the request gets through.
  if (DataManager* data = Data()) data->profileData.UpdateIntroShowedLocally(introName);
  // The same field name is used by ClaimTutorialReward, so a tutorial has to be given under the
  // same key in both calls. The request goes out even without a DataManager to mark.
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::UpdateTutorialsPlayed());
  request->AddField("tutorial-type", introName);
  SendRequest<Untyped>(request, Ignoring(std::move(success)), OnErrorResponse);
}

void APICaller::SetDeveloperLevel(int level, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::DeveloperLevel());
  request->AddField("level", std::to_string(level));
  // A refusal skips the default handler: it is logged as information and then passed to the
  // caller's callback.
  SendRequest<Untyped>(request, Ignoring(std::move(success)),
                       [level, error = std::move(error)](int code, const std::string& message) {
                         engine::Log::Info(fmt::format("The server kept its level; level {} is set here only ({} {})",
                                                       level, code, message));
                         if (error) error(code, message);
                       });
}

// Like the other SaveTutorial calls, this marks the step in the stored profile first and then
// reports its key through UpdateIntroPlayed. The null callback is fine, because Ignoring checks it
// before the call.
void APICaller::SaveTutorial_Lv2_MiniGame() {
  if (DataManager* data = Data()) data->profileData.TutorialLv2Done();
  UpdateIntroPlayed(ProfileData::KEY_TUTORIAL_MINI_GAME, nullptr);
}

void APICaller::SaveTutorial_Lv3_Harvest() {
  if (DataManager* data = Data()) data->profileData.TutorialLv3HarvestDone();
  UpdateIntroPlayed(ProfileData::KEY_TUTORIAL_HARVEST, nullptr);
}

void APICaller::SaveTutorial_Lv3_UnlockRecipe() {
  if (DataManager* data = Data()) {
    // This step also has a flag for the tutorial being in progress; it is cleared together with
    // the done mark, without waiting for the server.
    data->playingTutorialUnlockRecipeAtLv3 = false;
    data->profileData.TutorialLv3RecipeDone();
  }
  UpdateIntroPlayed(ProfileData::KEY_TUTORIAL_UNLOCK_RECIPE, nullptr);
}

void APICaller::SaveTutorial_Lv5_Travel() {
  if (DataManager* data = Data()) data->profileData.TutorialLv5Done();
  UpdateIntroPlayed(ProfileData::KEY_TUTORIAL_TRAVEL, nullptr);
}

// The balances in the answer go only to the success callback and are not written to DataManager
// here, so the caller has to apply them or ask for a new currency reading.
void APICaller::ClaimTutorialReward(const std::string& introName, OnSuccess<ProfileDataCurrency> success,
                                    OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::ClaimTutorialReward());
  request->AddField("tutorial-type", introName);
  SendRequest<ProfileDataCurrency>(request, apicalls::Passing(std::move(success)), apicalls::DefaultThen(std::move(error)));
}

void APICaller::SaveTutorial_MiniGame_Level(int level) {
  if (DataManager* data = Data()) data->profileData.TutorialPrepRumbleLevelDone(level);
  // The level is appended to the key that SaveTutorial_Lv2_MiniGame uses, so each level is
  // recorded separately: level 3 sends that key followed by "_3".
  UpdateIntroPlayed(std::string(ProfileData::KEY_TUTORIAL_MINI_GAME) + "_" + std::to_string(level), nullptr);
}
