// The start of the game end to end, headless, against the local game
// server: first start, sign-in by e-mail code, entry loading, the
// restaurant with its HUD, a second start, and every way back to sign-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/input/InputDriver.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/storage/KeyValueStore.h"
#include "entry/EnterGameVideoView.h"
#include "entry/EntryViews.h"
#include "entry/SalmonItemForLoading.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "frame/Views/ViewAssets.h"
#include "hud/ShipMenuView.h"
#include "local_server/Database.h"
#include "local_server/Outbox.h"
#include "local_server/Players.h"
#include "local_server/families/DocumentFeed.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/FirebaseDbManager.h"
#include "ui/Internet/NoInternetView.h"
#include "server/Saver.h"
#include "signin/DeleteAccountWindow.h"
#include "signin/EnterEmailView.h"
#include "signin/LoginSignUpView.h"
#include "signin/LogoutWindow.h"
#include "signin/OTPView.h"
#include "signin/SettingsView.h"
#include "tests/app/JourneyFixture.h"
#include "tests/support/server/ServerEdits.h"

namespace journey {
namespace {

// These tests walk the start of the game with real taps and real HTTP calls, then compare three
// witnesses: the active views, the state kept in DataManager and Saver, and the calls the server
// recorded. A test usually reaches the restaurant first, then changes one condition (a restart, an
// injected failure, a lost network, an edited server record) and pumps frames until the program
// reacts. Stored data outlives Restart(), while views, managers and other engine objects do not,
// so pointers to them have to be fetched again afterwards. Injected failures and forced
// reachability must be in place before the action that should meet them.
class StartJourneyTest : public JourneyTest {
 protected:
  // Returns calls.size() when nothing matches, so a comparison with calls.size() doubles as the
  // check that a call was made. A result can be passed on as the next from: when the first search
  // found nothing, the next loop does not run and returns calls.size() too.
  static std::size_t IndexOf(const std::vector<std::string>& calls, const std::string& prefix, std::size_t from = 0) {
    for (std::size_t i = from; i < calls.size(); ++i) {
      // Searching backwards from position 0 can only match at the start, so "GET docs/" finds a
      // longer path beginning with it but not one that contains it further on.
      if (calls[i].rfind(prefix, 0) == 0) return i;
    }
    return calls.size();
  }

  // Opens the settings from the HUD's settings button and lets it settle.
  MainSettingView* OpenSettings() {
    // The null return covers both a HUD that is not active and a view of another type; callers
    // assert on the result before they use it.
    auto* hud = dynamic_cast<ShipMenuView*>(ActiveView(ViewId::ShipMenuView));
    if (hud == nullptr) return nullptr;
    engine::GameObject* settingsButton = nullptr;
    for (auto* button : hud->gameObject->GetComponentsInChildren<engine::Button>(true)) {
      if (button->gameObject->name == "BtnSetting") settingsButton = button->gameObject;
    }
    Tap(settingsButton);
    if (!PumpUntil([&] { return IsActive(ViewId::MainSettingView); })) return nullptr;
    // The view counts as active while it is still showing, so its controls are given time to come
    // to rest before a test taps them.
    eng().RunSeconds(0.6f);
    return dynamic_cast<MainSettingView*>(ActiveView(ViewId::MainSettingView));
  }

  // A tap on a slider near its left or right end.
  void TapSliderEnd(engine::Slider* slider, bool right) {
    ASSERT_NE(slider, nullptr);
    const auto corners = slider->rectTransform()->GetWorldCorners();
    // One unit inside the edge keeps the tap on the slider while the value lands within the 0.01
    // the tests allow. Corner 0 gives the left side and corner 2 the right; corners 0 and 1 differ
    // in height, so their mean is the middle of the bar.
    const float x = right ? corners[2].x - 1 : corners[0].x + 1;
    engine::InputDriver(eng()).Tap(engine::Vector2{x, (corners[0].y + corners[1].y) / 2});
    eng().RunSeconds(0.2f);
  }

  // Looked up on each call and not kept, because Restart() replaces the DDOL object and its sound
  // manager. Null means that the program has not created it yet.
  static Sound::SoundManager* SoundsNow() {
    auto* ddol = engine::Object::FindObjectOfType<DDOL>();
    return ddol != nullptr ? ddol->SoundManager.get() : nullptr;
  }

  bool SignInWasAskedFor() const {
    for (const auto& line : Lines()) {
      if (line.text.find("Ask to show View LoginSignUpView") != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(StartJourneyTest, AFirstStartSignsInByMailedCodeAndEntersTheRestaurantStepByStep) {
  Launch();
  ASSERT_TRUE(ReachSignIn());
  EXPECT_TRUE(GameData::Saver::LoadToken().empty());
  // Drops what the launch itself requested, so the order checked at the end begins with the
  // sign-in.
  server_.ClearReceived();

  // Each step of the entry loading is seen by the icon row as it happens.
  std::vector<float> steps;
  std::vector<int> iconsShown;
  // Runs inside the frame loop, since the steps can pass between two checks of a PumpUntil
  // condition made by the test body. Only changes are stored: frames reading 0, 0, 1, 1, 2 leave
  // 0, 1, 2.
  eng().AddSystem(engine::FramePhase::AfterLate, [this, &steps, &iconsShown] {
    auto* loading = dynamic_cast<EnterGameVideoView*>(ActiveView(ViewId::EnterGameVideo));
    if (loading == nullptr) return;
    if (steps.empty() || steps.back() != loading->currentLoadingStep) {
      steps.push_back(loading->currentLoadingStep);
    }
    int shown = 0;
    // An empty slot or an icon without an active image counts as zero, so the sum is the number of
    // icons lit in this frame.
    for (const auto& icon : loading->salmonImages) shown += icon && icon->salmonImage->gameObject->activeSelf() ? 1 : 0;
    if (iconsShown.empty() || iconsShown.back() != shown) iconsShown.push_back(shown);
  });

  const std::string email = "first.voyage@example.org";
  SignInByEmail(email);
  ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400));
  EXPECT_FALSE(GameData::Saver::LoadToken().empty());
  EXPECT_EQ(data().EmailLoginEntered, email);

  EXPECT_EQ(steps, (std::vector<float>{0, 1, 2, 3}));
  ASSERT_FALSE(iconsShown.empty());
  EXPECT_EQ(iconsShown.front(), 0);
  EXPECT_EQ(iconsShown.back(), EntryViewPrefabs::ICON_COUNT);
  // Sorted means the row never loses an icon while loading; it may gain several in one frame,
  // which is why the exact sequence is not asserted.
  EXPECT_TRUE(std::is_sorted(iconsShown.begin(), iconsShown.end()));

  // Profile, then the configuration with the islands, then the listener.
  const auto calls = ReceivedCalls();
  // Each search starts at the call before it, so the indexes show the order. The islands are
  // searched from the profile onwards and not compared with the configuration, as those two may
  // arrive in either order.
  const std::size_t verify = IndexOf(calls, "POST auth/verify-email-otp");
  const std::size_t profile = IndexOf(calls, "GET me/profile", verify);
  const std::size_t configs = IndexOf(calls, "GET configs", profile);
  const std::size_t islands = IndexOf(calls, "GET world-map/islands", profile);
  const std::size_t listener = IndexOf(calls, "GET docs/", configs);
  ASSERT_LT(verify, calls.size());
  EXPECT_LT(profile, configs);
  EXPECT_LT(islands, calls.size());
  EXPECT_LT(configs, listener) << testing::PrintToString(calls);
  EXPECT_LT(listener, calls.size()) << testing::PrintToString(calls);
}

TEST_F(StartJourneyTest, ASecondStartWithTheSavedTokenGoesStraightToTheEntryLoading) {
  ReachRestaurant("returning@example.org");
  const std::string token = GameData::Saver::LoadToken();
  ASSERT_FALSE(token.empty());

  Restart();
  // Log lines up to this point are skipped, so the sign-in choice of the first run cannot be taken
  // for one in the second.
  const std::size_t before = Lines().size();
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::EnterGameVideo); }));
  ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400));
  bool askedForSignIn = false;
  const auto lines = Lines();
  for (std::size_t i = before; i < lines.size(); ++i) {
    askedForSignIn = askedForSignIn || lines[i].text.find("Ask to show View LoginSignUpView") != std::string::npos;
  }
  EXPECT_FALSE(askedForSignIn);
  EXPECT_EQ(GameData::Saver::LoadToken(), token);
}

TEST_F(StartJourneyTest, AnUnauthenticatedAnswerReturnsToSignInAndForgetsThePlayer) {
  ReachRestaurant("revoked@example.org");
  ASSERT_GT(data().userID, 0);

  localserver::Failure unauthenticated;
  unauthenticated.status = 401;
  unauthenticated.message = "Unauthenticated.";
  // The star makes the failure answer whichever endpoint is called next, so the result does not
  // depend on which request is sent first.
  server_.InjectFailure("*", unauthenticated);
  api().GetProfile_UpdateCurrency(nullptr);
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::UnauthenticatedView); }));
  // No tap is made between the two waits: the notice has to give way to the sign-in choice by
  // itself.
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::LoginSignUpView); }, 2400));
  server_.ClearFailures();

  // The token is checked twice, in the store and in memory, because a copy left in either place
  // could still be used after the session ended.
  EXPECT_TRUE(GameData::Saver::LoadToken().empty());
  EXPECT_TRUE(data().bearerTokenSaved.empty());
  EXPECT_EQ(data().shell, 0);
  EXPECT_EQ(data().profileData.id, 0);
}

TEST_F(StartJourneyTest, LogoutAndAccountDeletionWipeTheDeviceAndReturnToSignIn) {
  struct Case {
    const char* what;
    bool deleteAccount;
  };
  for (const Case& c : {Case{"log out", false}, Case{"delete the account", true}}) {
    SCOPED_TRACE(c.what);
    const std::string email = std::string(c.deleteAccount ? "leaving" : "resting") + "@example.org";
    ReachRestaurant(email);
    engine::PlayerPrefs::SetInt("journey.kept-before-leaving", 1);  // any stored value

    MainSettingView* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    if (c.deleteAccount) {
      Tap(settings->buttonDeleteAccount);
      eng().RunSeconds(0.6f);
      Tap(settings->windowDeleteAccount->buttonDelete);
    } else {
      Tap(settings->buttonLogout);
      eng().RunSeconds(0.6f);
      Tap(settings->windowLogout->buttonLogout);
    }
    ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::LoginSignUpView); }, 2400));
    EXPECT_TRUE(GameData::Saver::LoadToken().empty());
    // The key has nothing to do with signing in, so its absence shows that the whole store was
    // wiped and not just the token.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("journey.kept-before-leaving"));

    const auto calls = ReceivedCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.deleteAccount ? "DELETE me" : "POST auth/logout"), calls.end())
        << testing::PrintToString(calls);
    // The launch after leaving must stop at the sign-in choice, which proves that no usable token
    // was left on disk.
    Restart();
    ASSERT_TRUE(ReachSignIn());
    Restart();  // the next case starts afresh
  }
}

TEST_F(StartJourneyTest, TheVolumesAPlayerSetSurviveALogoutANewSignInAndARestart) {
  const std::string email = "listener@example.org";
  ReachRestaurant(email);
  MainSettingView* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  // Music up to full, effects down to nothing.
  TapSliderEnd(settings->sliderVolume_Bgm.get(), true);
  TapSliderEnd(settings->sliderVolume_Sfx.get(), false);
  ASSERT_NE(SoundsNow(), nullptr);
  // Asserted and not just expected: if the taps did not set these values, the later comparisons
  // would say nothing about keeping them.
  ASSERT_NEAR(SoundsNow()->BackgroundVolume(), 1.0f, 0.01f);
  ASSERT_NEAR(SoundsNow()->EffectVolume(), 0.0f, 0.01f);
  // The volumes are read from the sound manager, then from the sliders, then from the manager
  // again, since opening the view fills the sliders and could write a value back. A failed ASSERT
  // in here leaves only the lambda, not the test.
  auto expectTheVolumes = [&](const char* when) {
    SCOPED_TRACE(when);
    Sound::SoundManager* sounds = SoundsNow();
    ASSERT_NE(sounds, nullptr);
    EXPECT_NEAR(sounds->BackgroundVolume(), 1.0f, 0.01f);
    EXPECT_NEAR(sounds->EffectVolume(), 0.0f, 0.01f);
    MainSettingView* shown = OpenSettings();
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->sliderVolume_Bgm->value(), 1.0f, 0.01f);
    EXPECT_NEAR(shown->sliderVolume_Sfx->value(), 0.0f, 0.01f);
    // Showing the settings kept them, as the player left them.
    EXPECT_NEAR(sounds->BackgroundVolume(), 1.0f, 0.01f);
    EXPECT_NEAR(sounds->EffectVolume(), 0.0f, 0.01f);
    shown->PressClose();
    eng().RunSeconds(0.6f);
  };

  Tap(settings->buttonLogout);
  eng().RunSeconds(0.6f);
  Tap(settings->windowLogout->buttonLogout);
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::LoginSignUpView); }, 2400));
  // The player takes a moment before signing in again: what was still on
  // its way when the session ended has its answer by then.
  ASSERT_TRUE(PumpUntil([] { return engine::HttpClient::Current().activeCount() == 0; }));
  eng().RunSeconds(3);
  SignInByEmail(email);
  ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400));
  expectTheVolumes("after a logout and a new sign-in");

  Restart();
  // The sound manager exists before the restaurant does, so the stored volumes can be checked
  // before any settings view has touched them.
  ASSERT_TRUE(PumpUntil([&] { return SoundsNow() != nullptr; }));
  EXPECT_NEAR(SoundsNow()->BackgroundVolume(), 1.0f, 0.01f) << "the new program starts with the stored volumes";
  EXPECT_NEAR(SoundsNow()->EffectVolume(), 0.0f, 0.01f);
  ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400));
  expectTheVolumes("after a restart");
}

TEST_F(StartJourneyTest, AFailedEntryLoadingReturnsToSignIn) {
  ReachRestaurant("unlucky@example.org");
  localserver::Failure broken;
  broken.status = 500;
  broken.message = "The configuration is being updated.";
  // Set before the restart so that the next entry loading meets it. The saved token takes the
  // program past the sign-in choice, and the 500 has to send it back there.
  server_.InjectFailure("configs", broken);

  Restart();
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::LoginSignUpView); }, 2400));
  EXPECT_NE(ActiveSceneName(), "Restaurant");
  EXPECT_FALSE(IsActive(ViewId::EnterGameVideo));
}

TEST_F(StartJourneyTest, TheNetworkComingBackRestartsTheEntrySteps) {
  ReachRestaurant("patient@example.org");
  // Forced before the restart, so the new run has no network from its first request on.
  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  Restart();
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::NotificationView_NoInternet); }, 2400));
  server_.ClearReceived();
  eng().RunSeconds(1.0f);
  EXPECT_TRUE(ReceivedCalls().empty()) << "nothing is sent without a network";
  auto* loading = dynamic_cast<EnterGameVideoView*>(views().GetView(ViewId::EnterGameVideo));
  ASSERT_NE(loading, nullptr);
  // Step 0 shows that the loading did not advance while offline, so the retry has to run the steps
  // from the beginning.
  EXPECT_EQ(loading->currentLoadingStep, 0);

  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  auto* noInternet = dynamic_cast<Internet::NoInternetView*>(ActiveView(ViewId::NotificationView_NoInternet));
  ASSERT_NE(noInternet, nullptr);
  Tap(noInternet->btnRetry);
  ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400));
  const auto calls = ReceivedCalls();
  EXPECT_LT(IndexOf(calls, "GET me/profile"), IndexOf(calls, "GET configs"));
}

// The level-up view itself belongs to the levels; a stand-in shows here.
class LevelUpStandIn : public Utilities::UI_Manager_System::BaseView {};

TEST_F(StartJourneyTest, ALevelUpFromTheServerShowsTheLevelUpViewInTheRestaurant) {
  ReachRestaurant("rising@example.org");
  // The new level is written straight into the server's records, so an active listener is needed
  // for the program to hear of it.
  ASSERT_TRUE(data().firebaseDbManager->listenerRegistration().isActive());
  engine::Assets::RegisterPrefab("journey.levelup", [](engine::GameObject& root) { root.AddComponent<LevelUpStandIn>(); });
  // The view manager finds a prefab through this list, so the name has to equal the one registered
  // just above.
  views().viewAssets->views.push_back({ViewId::LevelUpView, "journey.levelup"});
  const int level = data().profileData.level;

  // An ASSERT inside the lambda returns only from the lambda; this wrapper makes the test stop as
  // well.
  ASSERT_NO_FATAL_FAILURE(testsupport::WithServerRecords(serverDir(), [level](localserver::Database& db) {
    const auto player = localserver::FindPlayerByEmail(db, "rising@example.org");
    ASSERT_TRUE(player.has_value());
    // Both fields move together: a player at level 1 gets current level 2 and next level 3.
    localserver::SetPlayerDocumentField(db, *player, "current_level", level + 1);
    localserver::SetPlayerDocumentField(db, *player, "next_level", level + 2);
  }));
  ASSERT_TRUE(PumpUntil([&] { return data().profileData.level == level + 1; }, 2400));
  EXPECT_TRUE(PumpUntil([&] { return IsActive(ViewId::LevelUpView); }, 600));
  EXPECT_EQ(ActiveSceneName(), "Restaurant");
}

}  // namespace
}  // namespace journey
