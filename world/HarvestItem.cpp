/*
 * Runs one harvest spot of an island, from the tap through the harvest request and the reward
 * animation to the cooldown and the next yield. The yield is read ahead into harvestedItems; a tap
 * on a ready spot sends the harvest, and a tap on a cooling one opens the refresh view. The flags
 * harvestable, coolingDown and timerIsRunning hold the spot's phase, while clicked, isRefreshing
 * and the shared canInteractWithHarvest hold back taps. Whatever path takes a tap has to release
 * those locks again, by timer, by answer or by event. Tutorials branch off early and play their
 * own yield, tutorialIngredients.
 */
#include "world/HarvestItem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/platform/Toast.h"
#include "engine/tween/Tween.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/TimeUtils.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "world/HarvestFlying.h"
#include "world/HarvestManager.h"
#include "world/HarvestRefreshView.h"
#include "world/IslandBear.h"
#include "world/IslandTutorials.h"
#include "world/PawGuidance.h"

namespace {

ViewId CurrentIntro() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr && ddol->IntroController ? ddol->IntroController->currentIntroId() : ViewId::None;
}

int Total(const std::vector<IngredientGotFromHarvest>& lines) {
  int total = 0;
  for (const auto& line : lines) total += line.quantity;
  return total;
}

// An empty server message is replaced by a request to try again.
void Toast(const std::string& what, const std::string& message) {
  engine::Toast::Show(message.empty() ? what + " Please try again." : what + " " + message);
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void HarvestItem::Awake() {
  if (DDOL* ddol = DDOL::Instance()) dataManager = ddol->DataManager;
}

void HarvestItem::OnEnable() {
  // The flag keeps a repeated enable from registering the listeners twice. A listener added here
  // needs its matching removal in OnDisable.
  if (listening_) return;
  engine::Messenger::AddListener(MapEvent::CostPaid_DoRefreshHarvestItem, this,
                                 &HarvestItem::CostPaid_DoRefreshHarvestItem);
  engine::Messenger::AddListener(MapEvent::SetRefresh_ToPreventClicking, this, &HarvestItem::SetRefreshingTo_True);
  engine::Messenger::AddListener(MapEvent::Island_ResetClickOnHarvestItem_OrStoreItem, this,
                                 &HarvestItem::ResetClicked);
  engine::Messenger::AddListener(TutorialEvent::FishRace_EnableHarvestForce, this,
                                 &HarvestItem::EnableHarvestForce_Tutorial);
  engine::Messenger::AddListener(MapEvent::HarvestRefreshFailed, this, &HarvestItem::OnRefreshFailed);
  listening_ = true;
}

void HarvestItem::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(MapEvent::CostPaid_DoRefreshHarvestItem, this,
                                    &HarvestItem::CostPaid_DoRefreshHarvestItem);
  engine::Messenger::RemoveListener(MapEvent::SetRefresh_ToPreventClicking, this, &HarvestItem::SetRefreshingTo_True);
  engine::Messenger::RemoveListener(MapEvent::Island_ResetClickOnHarvestItem_OrStoreItem, this,
                                    &HarvestItem::ResetClicked);
  engine::Messenger::RemoveListener(TutorialEvent::FishRace_EnableHarvestForce, this,
                                    &HarvestItem::EnableHarvestForce_Tutorial);
  engine::Messenger::RemoveListener(MapEvent::HarvestRefreshFailed, this, &HarvestItem::OnRefreshFailed);
  listening_ = false;
}

Map::IslandId HarvestItem::islandId() const { return harvestManager ? harvestManager->islandId : Map::IslandId{}; }

// Either tutorial flag counts. Without a data manager no tutorial is taken to be running.
bool HarvestItem::TutorialRunning() const {
  DataManager* data = Data();
  return data != nullptr && (data->isPlayingTutorialHarvest || data->playingTutorialIslandTraveling);
}

// ---------------------------------------------------------------- taps

void HarvestItem::Press_(engine::Transform* target, std::function<void()> action) {
  // The action runs after both halves of the animation, so 2 x ButtonAnimTime after the tap, or at
  // once without a target. The game may have changed by then, which is why the tap handler tests
  // its conditions inside the action.
  if (target == nullptr) {
    if (action) action();
    return;
  }
  engine::Tweens::Scale(target, 1.04f, ButtonAnimTime).OnComplete([target, action = std::move(action)] {
    engine::Tweens::Scale(target, 1.0f, ButtonAnimTime).OnComplete([action] {
      if (action) action();
    });
  });
}

void HarvestItem::HarvestItem_HandleClicking() {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button_light);
  engine::Ref<HarvestItem> self(this);
  Press_(transform, [self] {
    if (!self) return;
    DataManager* data = Data();
    // In a tutorial whose spot was already tapped, a further tap just makes the paw pulse.
    if (self->TutorialRunning() && self->IsIslandTutorialClicked) {
      if (self->harvestManager && self->harvestManager->pawInstructionController) {
        self->harvestManager->pawInstructionController->Tutorial_StartThePulsingAnim();
      }
      return;
    }
    if (data != nullptr && data->canInteractWithHarvest && !data->isShowingUI && !self->isRefreshing &&
        self->isEnabled && !self->clicked) {
      // Two quick taps both play the animation, but the first to finish sets clicked and the
      // second then fails the test above. The lock stays until a timer, an answer or an event
      // clears it.
      self->clicked = true;
      self->ClickAnimPlayed_ThenProcess();
    }
  });
}

// The order of the cases matters: the travel tutorial comes first, then the harvest tutorial, then
// the bear's instruction, and the normal harvest or refresh last.
void HarvestItem::ClickAnimPlayed_ThenProcess() {
  DataManager* data = Data();
  if (data != nullptr && data->playingTutorialIslandTraveling) {
    UpdateBearAndPaws();
    Tutorial_PlayingIngredientFlying();
    return;
  }
  if (data != nullptr && data->isPlayingTutorialHarvest) {
    // Until Tutorial_PrepareForSecondHarvesting_Step40 has set this flag, a tap broadcasts step 39
    // and harvests nothing.
    if (!_isStep40HarvestingTutorial) {
      engine::Messenger::Broadcast(MapEvent::TutorialHarvesting_Step39);
      return;
    }
    UpdateBearAndPaws();
    Tutorial_PlayingIngredientFlying_Second();
    return;
  }
  if (harvestManager && harvestManager->isPlayingInstruction) {
    if (harvestManager->bearDirector) harvestManager->bearDirector->AgentMoving_ChangeStateTo_OnTheWayToSpot();
    return;
  }
  if (!harvestable && !coolingDown) {
    // Nothing was decided yet (the yield could not be read): read it again
    // rather than offer a paid refresh for a spot that is not cooling down.
    clicked = false;
    PrepareHarvestItems(true);
    return;
  }
  // Locks harvest taps through the shared flag. After a granted harvest ReopenAfter lifts the
  // lock, after a refusal ReleaseSpotAndBear does, and after the refresh view the paid or failed
  // refresh does.
  if (data != nullptr) data->canInteractWithHarvest = false;
  if (harvestable)
    DoHarvesting();
  else
    Waiting_ShowHarvestView();
}

void HarvestItem::UpdateBearAndPaws() {
  // Cleared before the manager check, so the spot counts as used even without a manager and a
  // second arrival of the bear cannot harvest it again.
  harvestable = false;
  if (!harvestManager) return;
  if (harvestManager->bearDirector) harvestManager->bearDirector->InHarvesting();
  if (harvestManager->pawInstructionController) harvestManager->pawInstructionController->Hide();
}

void HarvestItem::DoHarvesting() {
  UpdateBearAndPaws();
  // In a tutorial the bear takes its pose but no request is sent from here; the tutorial methods
  // play the rewards themselves.
  if (TutorialRunning()) return;
  if (harvestedItems.empty()) {
    engine::Log::Warning("List ingredientsGotFromHarvest.Count = 0, [check this again]");
    // Nothing to harvest yet: the spot reads its yield again instead of
    // sending a harvest that would start a cooldown for nothing.
    ReleaseSpotAndBear();
    // UpdateBearAndPaws has just cleared harvestable, so the read is made with true: its success
    // makes the spot ready again.
    PrepareHarvestItems(true);
    return;
  }
  CallApiTo_DoHarvest();
}

void HarvestItem::CallApiTo_DoHarvest() {
  APICaller* api = Api();
  if (api == nullptr) {
    // Without an API the refusal path is taken directly, so the locks and the bear are released as
    // after a server error.
    OnHarvestRefused("");
    return;
  }
  const Map::IslandId island = islandId();
  // While this is set, ReloadDataForItem leaves the spot alone. Both answers clear it.
  harvestInFlight = true;
  engine::Ref<HarvestItem> self(this);
  // The island id is captured by value and the spot as a checked reference. If the spot is gone
  // when the answer comes, the notification is still removed and the tutorial step still advances;
  // just the spot's own part is skipped.
  api->HarvestAtIsland(
      island,
      [self, island](const std::vector<IngredientGotFromHarvest>& granted) {
        // The rewards that fly are what the server granted, not the preview.
        const std::vector<IngredientGotFromHarvest> lines = GroupById(granted);
        if (DataManager* data = Data()) {
          auto& ids = data->islandNotificationData;
          // Removes each entry of this island, should the id be listed more than once.
          ids.erase(std::remove(ids.begin(), ids.end(), static_cast<int>(island)), ids.end());
        }
        if (CurrentIntro() == ViewId::Tutorial_FishRace) {
          engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
          engine::Log::Info(fmt::format("Harvest done, island id: {0} --> next step", static_cast<int>(island)));
        }
        engine::Log::Info(fmt::format("Harvest done, island id: {0}", static_cast<int>(island)));
        if (self) self->OnHarvestAccepted(lines);
      },
      [self](int, const std::string& message) {
        if (self) self->OnHarvestRefused(message);
      });
}

void HarvestItem::OnHarvestAccepted(const std::vector<IngredientGotFromHarvest>& lines) {
  harvestInFlight = false;
  // A tutorial harvest has played its rewards already.
  if (TutorialRunning() || lines.empty()) return;
  // Darkening is timed by units, not lines: 5 of one ingredient and 3 of another wait 8 x
  // SecondsPerUnitDarkening. Taps are let in one second after that.
  const int total = Total(lines);
  engine::Log::Info(fmt::format(
      "List ingredientsGotFromHarvest.Count = {0}, [Play flying ingredients and cooldown anim]", lines.size()));
  ShowCountDownAfterHarvesting(CountdownDelayAfterHarvest);
  const float darken = static_cast<float>(total) * SecondsPerUnitDarkening;
  DarkenedUntilHarvestingIsDone(darken);
  engine::Routines::Run(ReopenAfter(darken + 1.0f), this, engine::StopWhen::OwnerDestroyedOrInactive);
  if (flyingAnimController) flyingAnimController->PlayHarvestAnimation(lines);
  if (harvestManager) {
    if (IslandData* record = harvestManager->islandData()) {
      // The local record gets the harvest time right away, so code that reads it finds the
      // cooldown without a new download.
      record->harvestedAt = Utilities::TimeUtils::GetNowTimeInUtcIsoFormat();
    }
  }
  // The preview is dropped only once the harvest is granted, because OnHarvestRefused needs it to
  // offer the same harvest again.
  harvestedItems.clear();
  if (harvestManager && harvestManager->bearDirector) harvestManager->bearDirector->FinishInstructionCanGoRoaming();
}

void HarvestItem::OnHarvestRefused(const std::string& message) {
  harvestInFlight = false;
  ReleaseSpotAndBear();
  // The preview is still held after a refusal, so a spot that had a yield becomes harvestable
  // again and shows its fruit. With an empty preview it stays closed, and a tap outside the
  // cooldown reads the yield again.
  harvestable = !harvestedItems.empty();
  if (harvestable) ShowOnlyFruit();
  Toast("The harvest did not go through.", message);
}

// Undoes what a tap and UpdateBearAndPaws did to the locks and the bear. It leaves harvestable
// alone, so each caller decides whether the spot is ready.
void HarvestItem::ReleaseSpotAndBear() {
  clicked = false;
  if (DataManager* data = Data()) data->canInteractWithHarvest = true;
  if (harvestManager && harvestManager->bearDirector) {
    harvestManager->bearDirector->ResetHarvesting();
    harvestManager->bearDirector->FinishInstructionCanGoRoaming();
  }
}

engine::Routine HarvestItem::ReopenAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (DataManager* data = Data()) data->canInteractWithHarvest = true;
  clicked = false;
}

void HarvestItem::Waiting_ShowHarvestView() {
  if (DataManager* data = Data()) data->canInteractWithHarvest = false;
  // Without a manager or a record the view still opens, with an empty island name.
  const IslandData* record = harvestManager ? harvestManager->islandData() : nullptr;
  HarvestViewData viewData{timeRemainingInSecond, islandId(), record != nullptr ? record->name : std::string()};
  if (ViewManager* views = Views()) views->Show(ViewId::HarvestRefreshView, {{HarvestRefreshView::kDataKey, viewData}});
}

// ---------------------------------------------------------------- the yield

std::vector<IngredientGotFromHarvest> HarvestItem::GroupById(const std::vector<IngredientGotFromHarvest>& lines) {
  std::vector<IngredientGotFromHarvest> grouped;
  for (const auto& line : lines) {
    auto it = std::find_if(grouped.begin(), grouped.end(), [&](const auto& g) { return g.id == line.id; });
    if (it == grouped.end())
      grouped.push_back(line);
    else
      it->quantity += line.quantity;
  }
  return grouped;
}

// With true the spot becomes harvestable as soon as the yield arrives, and a failure is shown to
// the player. With false the yield is just stored and a failure stays silent, for a caller that
// opens the spot itself. A failed read leaves the stored lists as they were.
void HarvestItem::PrepareHarvestItems(bool canSetHarvestable) {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<HarvestItem> self(this);
  api->GetIngredientForHarvest(
      islandId(),
      [self, canSetHarvestable](std::vector<IngredientGotFromHarvest> lines) {
        if (!self) return;
        std::vector<IngredientGotFromHarvest> grouped = GroupById(lines);
        // The tutorial is tested when the answer arrives, not when the request was sent, and that
        // decides which list is filled.
        if (self->TutorialRunning())
          self->tutorialIngredients = std::move(grouped);
        else
          self->harvestedItems = std::move(grouped);
        if (canSetHarvestable) self->SetItemToModeCanHarvest();
      },
      [self, canSetHarvestable](int, const std::string& message) {
        if (!self) return;
        if (canSetHarvestable) {
          Toast("The harvest could not be read; tap the spot to try again.", message);
        }
      });
}

// Fills harvestedItems directly although a tutorial may be running, so the harvest here uses the
// normal list and not tutorialIngredients. It sets harvestable itself and leaves clicked and the
// cooldown fields untouched.
void HarvestItem::PrepareHarvestItems_Tutorial() {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<HarvestItem> self(this);
  api->GetIngredientForHarvest_Tutorial(islandId(), [self](std::vector<IngredientGotFromHarvest> lines) {
    if (!self) return;
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
    self->harvestedItems = GroupById(lines);
    self->harvestable = true;
    Utilities::DebugUtil::Log("harvestable = true <-- PrepareHarvestItems_Tutorial done");
  });
}

void HarvestItem::SetItemToModeCanHarvest() {
  InitStateToCanHarvest();
  if (harvestManager) harvestManager->CheckToShowInstruction();
}

void HarvestItem::InitStateToCanHarvest() {
  clicked = false;
  harvestable = true;
  timerIsRunning = false;
  coolingDown = false;
  // A countdown start still pending would otherwise fire later, switch the ready spot to its bare
  // look and start the timer.
  countdownStart_.Cancel();
  if (countDownGroup) countDownGroup->SetActive(false);
  ShowFruitNextFrame();
}

void HarvestItem::ShowFruitNextFrame() {
  engine::Routines::Run(FruitNextFrame(), this, engine::StopWhen::OwnerDestroyedOrInactive);
}

engine::Routine HarvestItem::FruitNextFrame() {
  // The fruit is switched on a frame later, so it prevails over a switch to the bare look made in
  // the current frame.
  co_await engine::NextFrame{};
  ShowOnlyFruit();
}

// ---------------------------------------------------------------- the countdown

void HarvestItem::ShowCountDownAfterHarvesting(float wait) {
  DataManager* data = Data();
  // The cooldown comes in hours; without a data manager 3 hours are used, which makes 10800 s.
  timeRemainingInSecond = (data != nullptr ? data->GetHarvestCooldown_Hours() : 3) * 3600.0;
  // Set at once, while timerIsRunning follows when the wait ends. A tap in between therefore
  // counts as cooling down and does not read the yield again.
  coolingDown = true;
  WaitShortTime_BeforeStartCountDown(wait);
}

void HarvestItem::WaitShortTime_BeforeStartCountDown(float wait) {
  if (countDownGroup && countDownGroup->activeSelf()) countDownGroup->SetActive(false);
  if (coolDownTxt) coolDownTxt->SetText("");
  // Cancelling the earlier timer leaves at most one countdown start pending, however often this is
  // called.
  countdownStart_.Cancel();
  engine::Ref<HarvestItem> self(this);
  // Tied to the spot: a timer still pending when the island unloads never fires.
  countdownStart_ = engine::Timers::Register(
      wait,
      [self] {
        if (!self) return;
        self->ShowOnlyNoFruit();
        self->StartCountDownInUpdate();
      },
      this);
}

void HarvestItem::StartCountDownInUpdate() {
  if (countDownGroup) countDownGroup->SetActive(true);
  // The caption is set before the timer runs, because DisplayTime puts it in front of the time on
  // every tick.
  SetRefreshText();
  timerIsRunning = true;
}

std::string HarvestItem::RefreshTextOf(int islandId) {
  switch (islandId) {
    case 1:
    case 2:
    case 7:
    case 9:
    case 14:
      return "Harvest refresh";
    case 3:
    case 11:
      return "Fishing refresh";
    // Other ids get an empty caption, so the label then begins with a blank line above the time.
    default:
      return "";
  }
}

void HarvestItem::SetRefreshText() { refreshText = RefreshTextOf(static_cast<int>(islandId())); }

void HarvestItem::DisplayTime() {
  if (!coolDownTxt) return;
  // The last tick can go below zero: 0.010 s left minus a frame of 0.016 s gives -0.006, which is
  // shown as 0. The span is built from whole milliseconds, so 61.5 s becomes 61500.
  const double shown = std::max(0.0, timeRemainingInSecond);
  const Utilities::TimeSpan span{static_cast<std::int64_t>(std::floor(shown * 1000.0))};
  coolDownTxt->SetText(refreshText + "\n" + Utilities::TimeUtils::FormatTimeToHourMinuteSecond(span));
}

void HarvestItem::Update() {
  if (!timerIsRunning) return;
  if (timeRemainingInSecond > 0) {
    timeRemainingInSecond -= engine::Time::deltaTime();
    DisplayTime();
    return;
  }
  // Reached on the frame after the time has run down to zero or below. Stopping the timer here
  // makes this part run once per countdown.
  engine::Log::Info("Time has run out!");
  timeRemainingInSecond = 0;
  timerIsRunning = false;
  // The cooldown is over: the spot is ready at once, not only at the next visit.
  coolingDown = false;
  // With coolingDown already false, a tap while this read is pending, or after it failed, asks for
  // the yield again instead of offering a paid refresh.
  if (!TutorialRunning()) PrepareHarvestItems(true);
}

// The fruit stays visible for the wait and is then swapped for the bare look, so the spot empties
// as the rewards leave it.
void HarvestItem::DarkenedUntilHarvestingIsDone(float wait) {
  engine::Ref<HarvestItem> self(this);
  engine::Timers::Register(
      wait,
      [self] {
        if (self) self->ShowOnlyNoFruit();
      },
      this);
}

// The two lists are switched as opposites, here and in ShowOnlyNoFruit, so one look shows at a
// time. Empty references are skipped.
void HarvestItem::ShowOnlyFruit() {
  for (auto& go : fruits) {
    if (go) go->SetActive(true);
  }
  for (auto& go : notFruits) {
    if (go) go->SetActive(false);
  }
}

void HarvestItem::ShowOnlyNoFruit() {
  for (auto& go : fruits) {
    if (go) go->SetActive(false);
  }
  for (auto& go : notFruits) {
    if (go) go->SetActive(true);
  }
}

void HarvestItem::ReloadDataForItem() {
  Utilities::DebugUtil::LogW("HarvestItem.ReloadDataForItem()");
  // The record does not hold the new harvest time yet, so a state worked out from it now could
  // reopen a spot that is just being harvested.
  if (harvestInFlight) return;  // the answer decides
  timerIsRunning = false;
  if (harvestManager) harvestManager->UpdateStateHarvestItem();
}

// ---------------------------------------------------------------- refreshes

void HarvestItem::CostPaid_DoRefreshHarvestItem() {
  timerIsRunning = false;
  coolingDown = false;
  if (harvestManager) {
    // An emptied harvest time marks the local record as not cooling down, to match the refresh
    // that was paid for.
    if (IslandData* record = harvestManager->islandData()) record->harvestedAt.clear();
  }
  // Read with false, since the timer below opens the spot and not the answer. If the yield has not
  // arrived by then, a tap finds an empty list and DoHarvesting reads it again.
  PrepareHarvestItems(false);
  if (harvestManager && harvestManager->pawInstructionController) harvestManager->pawInstructionController->Hide();
  if (countDownGroup) countDownGroup->SetActive(false);
  ShowFruitNextFrame();
  if (animSmokeEffect) animSmokeEffect->Play();
  engine::Ref<HarvestItem> self(this);
  engine::Timers::Register(
      RefreshCompletionSeconds,
      [self] {
        if (!self) return;
        self->harvestable = true;
        self->clicked = false;
        self->isRefreshing = false;
        if (DataManager* data = Data()) data->canInteractWithHarvest = true;
      },
      this);
}

void HarvestItem::OnRefreshFailed() {
  isRefreshing = false;
  clicked = false;
  // The shared lock is lifted here only when no UI is showing, so taps do not reach the spot
  // behind an open view.
  if (DataManager* data = Data(); data != nullptr && !data->isShowingUI) data->canInteractWithHarvest = true;
}

// ---------------------------------------------------------------- tutorials

void HarvestItem::Tutorial_DoHarvesting() {
  UpdateBearAndPaws();
  Tutorial_PlayingIngredientFlying();
}

// Starts the same cooldown as a normal harvest, but first passes the wait to the tutorial steps,
// if they exist, so that they run their own countdown.
void HarvestItem::Tutorial_ShowCountDownAfterHarvesting(float wait) {
  if (HarvestTutorialSteps* steps = IslandTutorials::HarvestSteps()) steps->SetCoolDownTimeSpan_ThenPlayCountdown(wait);
  DataManager* data = Data();
  timeRemainingInSecond = (data != nullptr ? data->GetHarvestCooldown_Hours() : 3) * 3600.0;
  coolingDown = true;
  WaitShortTime_BeforeStartCountDown(wait);
}

// Plays the tutorial yield without a server call. Harvest tutorial: dialog 38 follows once the
// wait is over. Travel tutorial: step 52 is shown at once.
void HarvestItem::Tutorial_PlayingIngredientFlying() {
  const float wait = static_cast<float>(Total(tutorialIngredients)) * SecondsPerUnitDarkening;
  Tutorial_ShowCountDownAfterHarvesting(wait);
  DarkenedUntilHarvestingIsDone(wait);
  if (flyingAnimController) flyingAnimController->PlayHarvestAnimation(tutorialIngredients);
  DataManager* data = Data();
  if (data != nullptr && data->isPlayingTutorialHarvest) {
    // The wait is passed as an argument, so it lives in the routine's frame after the temporary
    // lambda is gone.
    engine::Routines::Run(
        [](float seconds) -> engine::Routine {
          co_await engine::WaitForSeconds{seconds};
          engine::Messenger::Broadcast(TutorialEvent::HarvestTutorial_ShowDialog38);
        }(wait),
        this, engine::StopWhen::OwnerDestroyedOrInactive);
  } else if (data != nullptr && data->playingTutorialIslandTraveling) {
    if (IslandTravelTutorialSteps* steps = IslandTutorials::IslandTravelSteps()) steps->ShowStep52();
  }
}

void HarvestItem::Tutorial_PlayingIngredientFlying_Second() {
  const int total = Total(tutorialIngredients);
  engine::Log::Info(fmt::format("Tutorial_PlayingIngredientFlying_Second() totalQuantity: {0}", total));
  const float wait = static_cast<float>(total) * SecondsPerUnitDarkening;
  Tutorial_ShowCountDownAfterHarvesting(wait);
  DarkenedUntilHarvestingIsDone(wait);
  if (flyingAnimController) flyingAnimController->PlayHarvestAnimation(tutorialIngredients);
  engine::Routines::Run(
      [](float seconds) -> engine::Routine {
        co_await engine::WaitForSeconds{seconds};
        engine::Messenger::Broadcast(TutorialEvent::HarvestTutorial_ShowDialog41);
      }(wait),
      this, engine::StopWhen::OwnerDestroyedOrInactive);
  // Unlike the first tutorial harvest, this one is sent to the server. The rewards are flying
  // already, and OnHarvestAccepted returns early while the tutorial runs, so they do not fly
  // twice. Without an API the request is skipped, which avoids the refusal message.
  if (Api() != nullptr) CallApiTo_DoHarvest();
}

// Clears the instruction and the UI lock, then plays the harvest straight away without waiting for
// a tap.
void HarvestItem::Tutorial_EnableHarvestClickingInBenjiIsland() {
  if (harvestManager) harvestManager->isPlayingInstruction = false;
  harvestable = true;
  clicked = false;
  if (DataManager* data = Data()) {
    data->canInteractWithHarvest = true;
    data->isShowingUI = false;
  }
  UpdateBearAndPaws();
  Tutorial_PlayingIngredientFlying();
}

void HarvestItem::Tutorial_PrepareForSecondHarvesting_Step39() {
  harvestable = true;
  _isStep40HarvestingTutorial = false;
}

void HarvestItem::Tutorial_PrepareForSecondHarvesting_Step40() {
  engine::Log::Info("Tutorial_PrepareForSecondHarvesting_Step40");
  engine::Ref<HarvestItem> self(this);
  engine::Timers::Register(
      0.2f,
      [self] {
        if (!self) return;
        self->InitStateToCanHarvest();
        // Has to come after InitStateToCanHarvest, which clears clicked. The spot already shows as
        // ready, but taps are held back until RefreshCompletionSeconds have passed.
        self->clicked = true;
        self->_isStep40HarvestingTutorial = true;
        if (self->animSmokeEffect) self->animSmokeEffect->Play();
        engine::Timers::Register(
            RefreshCompletionSeconds,
            [self] {
              if (!self) return;
              self->clicked = false;
              if (DataManager* data = Data()) data->canInteractWithHarvest = true;
            },
            self.get());
      },
      this);
}

void HarvestItem::BearNavigation_ReachedHarvestSpot() {
  // An arrival at a spot that is not ready, or whose harvest has already begun, is ignored.
  if (harvestable) DoHarvesting();
}

void HarvestItem::ManagerCallThisItem_ToCoolDownState(double seconds) {
  if (harvestManager) harvestManager->SetItemToModeCoolDown(seconds);
}
