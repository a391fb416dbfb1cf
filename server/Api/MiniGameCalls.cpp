// Mini-game, Fish Race stable and gachapon calls: the mini-game list, a
// game's levels and star rewards, starting and submitting a round, the
// player's fish, gachapon draws and the staff accessories they give.
//
// Operations that take an error callback from their caller run it after the
// default error handler, so a caller waiting on a failure always hears of
// it; a round's submit and a draw hand the server's message to their error
// callback alone.
#include <string>
#include <utility>
#include <vector>

#include "frame/DDOL.h"
#include "server/APICaller.h"
#include "server/Api/Callbacks.h"
#include "server/ConstAPI.h"
#include "server/PlayerProgress.h"

namespace {

using apicalls::DefaultThen;
using apicalls::Passing;
using apicalls::Ignoring;

using engine::HttpVerb;

// The caller's error callback alone, when there is one.
APICaller::OnError Only(APICaller::OnError error) {
  // The returned function is never empty, even when error is, so the pipeline has a handler to
  // call and a missing callback simply drops the failure. The default handler is not run here,
  // which leaves showing the server's message to the caller.
  return [error = std::move(error)](int code, const std::string& message) {
    if (error) error(code, message);
  };
}

}  // namespace

// ---------------------------------------------------------------- mini-games

void APICaller::ListAllMiniGame(OnSuccess<std::vector<MiniGameData::ListMiniGame>> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::ListAllMiniGame());
  SendRequest<std::vector<MiniGameData::ListMiniGame>>(request, Passing(std::move(success)),
                                                       DefaultThen(std::move(error)));
}

void APICaller::GetListLevel(int gameId, OnSuccess<MiniGameData::GameLevelData> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::GetListGame(gameId));
  SendRequest<MiniGameData::GameLevelData>(request, Passing(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::PlayMiniGame(int gameId, const std::string& type, Action success, OnError error, int fishId,
                             int level) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::GetPlayGame(gameId));
  request->AddField("type", type);
  // A fish id of -1 and a level of 0 mean "not given", and their fields are left out instead of
  // being sent with those values. With fishId -1 and level 3 the form holds type and level=3 but
  // no fish_id. A fish id of 0 would be sent.
  if (fishId != -1) request->AddField("fish_id", std::to_string(fishId));
  if (level != 0) request->AddField("level", std::to_string(level));
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}

void APICaller::SubmitEndGame(int gameId, int levelId, int star,
                              OnSuccess<std::vector<MiniGameData::RewardAfterPlayingRoundData>> success,
                              OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::SubmmitEndGame(gameId, levelId));
  // The game and level are named by the URL; the stars earned are the one form field.
  request->AddField("star", std::to_string(star));
  // The success handler holds this reference instead of the bare this pointer, because it has to
  // test whether the object is still there after the caller's code has run.
  engine::Ref<APICaller> self(this);
  SendRequest<std::vector<MiniGameData::RewardAfterPlayingRoundData>>(
      request,
      [self, success = std::move(success)](std::vector<MiniGameData::RewardAfterPlayingRoundData> rewards) {
        // The caller gets the rewards first, before the progress report and the currency refresh,
        // so it must not count on either having happened. The list is moved into the callback and
        // is not to be read after this line.
        if (success) success(std::move(rewards));
        PlayerProgress::Report(PlayerProgress::Condition::AfterMiniGame, 1);
        // The callback may have ended the service object.
        if (self) self->GetProfile_UpdateCurrency(nullptr);
      },
      Only(std::move(error)));
}

// There is no error parameter, so a caller that waits for the list gets no sign of a failure and
// must not depend on the callback to end its wait.
void APICaller::GetListStarRewards(int miniGameId, OnSuccess<std::vector<RewardByStarData>> success) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::ListStarRewardsOfMiniGame(miniGameId));
  // A failure is dropped without a word: the list simply does not show.
  SendRequest<std::vector<RewardByStarData>>(request, Passing(std::move(success)), nullptr);
}

void APICaller::ClaimMiniGameStarReward(int miniGameId, int starRewardId, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::ClaimStarReward(miniGameId, starRewardId));
  // Kept for the success handler as the fallback for the currency refresh.
  engine::Ref<APICaller> self(this);
  SendRequest<Untyped>(
      request,
      [self, success = std::move(success)](const Untyped&) {
        // The service object's client refreshes; this one stands in when it has none.
        DDOL* ddol = DDOL::Instance();
        // The shared client is preferred over the object that sent the claim. If DDOL has no
        // client, self is used; if that gives null too, the refresh is skipped and the claim still
        // counts as a success.
        APICaller* caller = ddol != nullptr && ddol->ApiCaller ? ddol->ApiCaller.get() : self.get();
        // Started before the callback, the reverse of SubmitEndGame, so nothing here touches the
        // client after the caller's code has run. The new balance may still be on its way when
        // success runs.
        if (caller != nullptr) caller->GetProfile_UpdateCurrency(nullptr);
        if (success) success();
      },
      DefaultThen(std::move(error)));
}

// ---------------------------------------------------------------- Fish Race stable

engine::Task<APICaller::ApiResponse<std::vector<FishRace::ApiFishData>>> APICaller::GetAllFishAsync() {
  // The form for coroutines: no callbacks and no default error handler are attached, so the
  // awaiting caller has to examine the response itself. It asks ConstAPI::FishAll, where
  // GetListFish asks ConstAPI::Fish, although both read the same item type.
  return SendRequestAsync<std::vector<FishRace::ApiFishData>>(GetRequest(HttpVerb::Get, ConstAPI::FishAll()));
}

void APICaller::GetListFish(OnSuccess<std::vector<FishRace::ApiFishData>> success, OnError error) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::Fish());
  SendRequest<std::vector<FishRace::ApiFishData>>(request, Passing(std::move(success)),
                                                  DefaultThen(std::move(error)));
}

// Only the server's record is changed here. A fish list the caller already holds stays as it was
// until the caller updates it or loads it again.
void APICaller::ReleaseFish(int fishID, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Delete, ConstAPI::ReleaseFish(fishID));
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}

// The server receives the fish id alone, in the URL; the pearl amount is not sent. No currency
// refresh follows, so a caller that shows the balance has to ask for one.
void APICaller::ResetCooldownFish(int fishID, int /*pearl*/, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::ResetCooldownFish(fishID));
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}

// The order of the two ids matters, and the compiler cannot catch a swap: UpgradeFish(7, 9)
// upgrades fish 7 and sends food_fish_id=9.
void APICaller::UpgradeFish(int fishID, int subFishId, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::UpgradeFish(fishID));
  request->AddField("food_fish_id", std::to_string(subFishId));
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}

// For callers that do not wait for the outcome: success is ignored and a failure is only logged by
// OnErrorResponse.
void APICaller::GetFishReward_Tutorial() {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::GetFishReward());
  SendRequest<Untyped>(request, nullptr, OnErrorResponse);
}

// Sends the same request as the overload without parameters, but tells the caller how it ended.
void APICaller::GetFishReward_Tutorial(Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::GetFishReward());
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}

// ---------------------------------------------------------------- gachapon and accessories

void APICaller::DrawGachapon(int time, const std::string& type, OnSuccess<std::vector<GachaponItem>> onSuccess,
                             OnError onError) {
  // The path is joined without a slash of its own, so the base URL must end with one.
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::URL() + "gachapon/gacha");
  request->AddField("time", std::to_string(time));
  request->AddField("type", type);
  // The drawn items go straight to the caller. Neither a progress report nor a currency refresh is
  // made here, unlike after a finished round.
  SendRequest<std::vector<GachaponItem>>(request, Passing(std::move(onSuccess)), Only(std::move(onError)));
}

void APICaller::GetListAccessory(OnSuccess<std::vector<AccessoryItemDetail>> onSuccess, OnError onError) {
  Request request = GetRequest(HttpVerb::Get, ConstAPI::AccessoryAll());
  SendRequest<std::vector<AccessoryItemDetail>>(request, Passing(std::move(onSuccess)),
                                                DefaultThen(std::move(onError)));
}

// The accessory is named in the URL and the staff member in the form. With no callbacks, a caller
// that has already changed its display is not told when the server refuses; the overload with
// callbacks is for those that need to know.
void APICaller::EquipAccessory(int accessoriId, int staffId) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::EquipAcessory(accessoriId));
  request->AddField("staff_id", std::to_string(staffId));
  SendRequest<Untyped>(request, nullptr, OnErrorResponse);
}

// Only the staff member is named, not the accessory to take off, so the caller needs no accessory
// id.
void APICaller::UnEquipAccessory(int staffId) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::UnEquipAcessory());
  request->AddField("staff_id", std::to_string(staffId));
  SendRequest<Untyped>(request, nullptr, OnErrorResponse);
}

// The request matches the two-parameter overload; a change to its fields has to be made in both.
void APICaller::EquipAccessory(int accessoriId, int staffId, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::EquipAcessory(accessoriId));
  request->AddField("staff_id", std::to_string(staffId));
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}

// As with equipping, this repeats the request of the shorter overload and adds the callbacks, so
// the two have to be kept in step.
void APICaller::UnEquipAccessory(int staffId, Action success, OnError error) {
  Request request = GetRequest(HttpVerb::Patch, ConstAPI::UnEquipAcessory());
  request->AddField("staff_id", std::to_string(staffId));
  SendRequest<Untyped>(request, Ignoring(std::move(success)), DefaultThen(std::move(error)));
}
