/*
 * Runs the harvest lesson as a chain of windows, where a step usually hides everything, opens its
 * own window and waits for a button or a message to move on. Steps 31 to 33 play in the
 * restaurant, 34 to 42 on the island and 43 back in the restaurant; between scenes the next step
 * is left in DataManager::tutorialStepID and comes back as the StepID parameter. Steps 38, 39 and
 * 41 are started by messages on the bus. Within a scene stepIndex holds the place, and both
 * cancelling a skip and finishing the tutorial decide by it. The pearls and harvests shown are
 * settled with the server through APICaller, whose answers may come after the view is gone.
 */
#include "tutorial_scenes/HarvestTutorial.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Timers.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "entry/LoadingViews.h"
#include "frame/Buttons/Button_.h"
#include "frame/DeveloperSettings.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Utilities/Formatter.h"
#include "frame/ViewManager.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "tutorial/DialogView.h"
#include "tutorial/TutorialWindows.h"
#include "tutorial/UnlockRecipeTutorial.h"
#include "world/HarvestItem.h"
#include "world/HarvestManager.h"

namespace Intro {

namespace {

constexpr auto kIsland = static_cast<Map::IslandId>(TutorialView_Harvesting::IslandID);

// Searches the scene afresh at each call and gives null where there is no HarvestManager, so
// callers test the result before using it.
HarvestManager* IslandHarvest() { return engine::Object::FindObjectOfType<HarvestManager>(); }
HarvestItem* IslandSpot() {
  HarvestManager* manager = IslandHarvest();
  return manager != nullptr ? manager->harvestItem.get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- entry points

void TutorialView_Harvesting::ShowThisViewWithStepId(int stepID, bool forced) {
  IslandTutorials::ShowHarvestTutorialAtStep(stepID, forced);
}

// Lets the player tap the harvest spot: the interaction flag that ShowStep35 cleared is set again,
// and the UI no longer counts as open.
void TutorialView_Harvesting::PrepareForClickOnHarvestItem() {
  if (DataManager* data = Data()) {
    data->canInteractWithHarvest = true;
    data->isShowingUI = false;
  }
}

void TutorialView_Harvesting::CallApiToHarvest_FujiIsland() {
  APICaller* api = Api();
  if (api == nullptr) return;
  // The visit is saved at every finish, even when the harvest below is left out.
  api->SaveIslandsVisiting(kIsland);
  // The tutorial's second harvest is a real one: a second harvest here would
  // only be refused for the cooldown it started.
  if (islandHarvestSent) return;
  // The harvest is requested from the answer to the ingredient request, so the two reach the
  // server in that order. The list itself is not used here.
  api->GetIngredientForHarvest(kIsland, [](const std::vector<IngredientGotFromHarvest>&) {
    if (APICaller* again = Api()) again->HarvestAtIsland(kIsland, nullptr);
  });
}

void TutorialView_Harvesting::PrepareRestaurant() {
  if (RestaurantSceneMaster* master = RestaurantSceneMaster::Instance()) master->SetUpTutorial_RestaurantScene_HasFurniture();
}

// ---------------------------------------------------------------- life cycle

void TutorialView_Harvesting::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  // Without a StepID the old stepIndex stays, 0 on a new view, and OnStartShowing then only hides
  // the windows.
  if (auto step = GetViewParam<int>(params, StepID)) stepIndex = *step;
}

void TutorialView_Harvesting::OnStartShowing() {
  BaseView::OnStartShowing();
  if (touchBlocker) touchBlocker->SetActive(false);
  if (flyingPearl) flyingPearl->gameObject->SetActive(false);
  if (skipButton) skipButton->gameObject->SetActive(true);
  DataManager* data = Data();
  // Only these four steps are entry points. Step 31 begins a new run, 34 and 35 resume on the
  // island and 43 resumes in the restaurant; the other steps are reached from within a running
  // view.
  switch (stepIndex) {
    case 31:
      engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::TutorialHarvesting);
      // This flag is static, so it outlives the view as the scenes change. It has to be cleared at
      // the start of a run, or a harvest sent in an earlier run would suppress this run's one.
      islandHarvestSent = false;
      PrepareRestaurant();
      ShowStep31();
      if (data != nullptr) data->isPlayingTutorialHarvest = true;
      break;
    case 34: ShowStep34(); break;
    case 35: ShowStep35(); break;
    case 43:
      PrepareRestaurant();
      ShowStep43();
      break;
    default: HideAll(); break;
  }
}

void TutorialView_Harvesting::OnEnable() {
  BaseView::OnEnable();
  // The flag keeps the listeners to one registration each; a second one would run a step twice for
  // a single message. OnDisable removes the same three and clears it.
  if (listening_) return;
  engine::Messenger::AddListener(TutorialEvent::HarvestTutorial_ShowDialog38, this, &TutorialView_Harvesting::ShowStep38);
  engine::Messenger::AddListener(MapEvent::TutorialHarvesting_Step39, this, &TutorialView_Harvesting::ShowStep39);
  engine::Messenger::AddListener(TutorialEvent::HarvestTutorial_ShowDialog41, this, &TutorialView_Harvesting::ShowStep41);
  listening_ = true;
}

void TutorialView_Harvesting::OnDisable() {
  BaseView::OnDisable();
  if (!listening_) return;
  engine::Messenger::RemoveListener(TutorialEvent::HarvestTutorial_ShowDialog38, this,
                                    &TutorialView_Harvesting::ShowStep38);
  engine::Messenger::RemoveListener(MapEvent::TutorialHarvesting_Step39, this, &TutorialView_Harvesting::ShowStep39);
  engine::Messenger::RemoveListener(TutorialEvent::HarvestTutorial_ShowDialog41, this,
                                    &TutorialView_Harvesting::ShowStep41);
  listening_ = false;
}

void TutorialView_Harvesting::Update() {
  // Everything below, the developer key included, runs only while the countdown is on.
  if (!timerIsRunning) return;
  if (timeRemainingInSecond > 0) {
    timeRemainingInSecond -= engine::Time::deltaTime();
    // The subtraction can pass below zero on the last frame, so the value is clamped before it is
    // split. With 10799.98 seconds left the total is 10799, shown as 02:59:59. The timer is
    // switched off on the following frame.
    const auto total = static_cast<long long>(std::max(0.0, timeRemainingInSecond));
    if (harvestRefreshInTxt) {
      harvestRefreshInTxt->SetText(
          fmt::format("Refresh in\n{0:02}:{1:02}:{2:02}", total / 3600, (total / 60) % 60, total % 60));
    }
  } else {
    timeRemainingInSecond = 0;
    timerIsRunning = false;
  }
  // A developer's shortcut back to the scripted harvest.
  if (DeveloperSettings::enabled && engine::Input::GetKeyDown(engine::KeyCode::V)) ShowStep37();
}

// Loads the countdown at once but starts it only after waitTime seconds. The cooldown comes in
// hours, so the fallback of 3 gives 10800 seconds.
void TutorialView_Harvesting::SetCoolDownTimeSpan_ThenPlayCountdown(float waitTime) {
  const DataManager* data = Data();
  timeRemainingInSecond = (data != nullptr ? data->GetHarvestCooldown_Hours() : 3) * 3600.0;
  engine::Ref<TutorialView_Harvesting> self(this);
  engine::Timers::Register(
      waitTime,
      [self] {
        // The view may be gone when the timer fires, so the reference is tested first.
        if (self) self->timerIsRunning = true;
      },
      this);
}

// ---------------------------------------------------------------- windows

void TutorialView_Harvesting::HideAll() {
  pointers.Hide();
  if (skipWindow) HideStepWindow(skipWindow.get(), skipWindow->gameObject);
  for (auto& [step, window] : dialogs) {
    if (window) HideStepWindow(window.get(), window->gameObject);
  }
  // Because the blocker goes off here too, a step that needs it must switch it on after HideAll,
  // as steps 35, 38 and 41 do. The same holds for the map pointers of steps 32 and 33.
  if (touchBlocker) touchBlocker->SetActive(false);
}

// Opens a step's window and does nothing if the step has none. It neither hides other windows nor
// changes stepIndex; the caller does both where needed.
void TutorialView_Harvesting::ShowDialog(int step) {
  if (engine::ToggleWindow* window = DialogOf(step)) ShowStepWindow(window, window->gameObject);
}

// ---------------------------------------------------------------- steps

void TutorialView_Harvesting::ShowStep31() {
  TutorialHarvesting_ShellChanged::TutorialChangeShellAmount();
  if (DataManager* data = Data()) {
    data->oldPearl = data->pearl;
    // UpdatePearl takes the new total, not a difference, so this call passes the current amount
    // and leaves the balance as it is.
    data->UpdatePearl(data->pearl, -1);
  }
  HideAll();
  stepIndex = 31;
  ShowDialog(31);
  TypeInto(WriterOf(31), Dialog31Text);
}

void TutorialView_Harvesting::ShowStep32() {
  HideAll();
  stepIndex = 32;
  ShowDialog(32);
  pointers.Show(false);
}

void TutorialView_Harvesting::ShowStep33() {
  HideAll();
  stepIndex = 33;
  ShowDialog(33);
  pointers.Show(true);
}

void TutorialView_Harvesting::ShowStep34() {
  // Window 34 has no close handler in this class; the lesson goes on when the view is shown again
  // with step 35.
  engine::Messenger::Broadcast(UIEvent::EventDialog34);
  HideAll();
  stepIndex = 34;
  ShowDialog(34);
}

void TutorialView_Harvesting::ShowStep35() {
  stepIndex = 35;
  // Harvest taps stay disabled from here until PrepareForClickOnHarvestItem allows them again.
  if (DataManager* data = Data()) data->canInteractWithHarvest = false;
  HideAll();
  if (HarvestManager* manager = IslandHarvest()) manager->Tutorial_SetupBearToPositionAndNotMove();
  ShowDialog(35);
  if (touchBlocker) touchBlocker->SetActive(true);
  TypeInto(WriterOf(35), Dialog35Text);
}

void TutorialView_Harvesting::ShowStep36() {
  stepIndex = 36;
  HideAll();
  ShowDialog(36);
  if (HarvestManager* manager = IslandHarvest()) manager->Tutorial_PlayPawAnimation();
}

void TutorialView_Harvesting::ShowStep37() {
  stepIndex = 37;
  HideAll();
  ShowDialog(37);
  // The harvest starts 0.3 seconds after the window opens. The spot is looked up when the timer
  // fires, so nothing is held that could disappear in the meantime. Step 38 then arrives as a
  // message.
  engine::Timers::Register(
      0.3f,
      [] {
        if (HarvestItem* spot = IslandSpot()) spot->Tutorial_DoHarvesting();
      },
      this);
}

void TutorialView_Harvesting::ShowStep38() {
  stepIndex = 38;
  // Whatever its name suggests, the object is switched on for window 38 and goes off when that
  // window is closed.
  if (goShouldHideAtDialog38) goShouldHideAtDialog38->SetActive(true);
  HideAll();
  if (touchBlocker) touchBlocker->SetActive(true);
  ShowDialog(38);
  TypeInto(WriterOf(38), Dialog38Text);
}

void TutorialView_Harvesting::ShowStep39() {
  stepIndex = 39;
  HideAll();
  if (DataManager* data = Data()) data->oldPearl = data->pearl;
  ShowDialog(39);
}

// Leaves stepIndex at 39, and the case for 39 in Press_CancelSkip opens window 40 again.
void TutorialView_Harvesting::ShowStep40() {
  HideAll();
  ShowDialog(40);
}

void TutorialView_Harvesting::ShowStep41() {
  // The second harvest that sends this went to the server with it.
  islandHarvestSent = true;
  HideAll();
  ShowDialog(41);
  if (touchBlocker) touchBlocker->SetActive(true);
  TypeInto(WriterOf(41), Dialog41Text);
}

void TutorialView_Harvesting::ShowStep42() {
  HideAll();
  stepIndex = 42;
  ShowDialog(42);
}

void TutorialView_Harvesting::ShowStep43() {
  HideAll();
  // Press_CloseDialog43 tells the two pages apart by these flags, so both are cleared before the
  // window opens and page A starts typing.
  _dialog43APlayed = false;
  _dialog43BPlayed = false;
  engine::Ref<TutorialView_Harvesting> self(this);
  engine::Timers::Register(
      0.12f,
      [self] {
        if (!self) return;
        self->ShowDialog(43);
        TypeInto(self->WriterOf(43), Dialog44AText);
      },
      this);
}

// ---------------------------------------------------------------- buttons

void TutorialView_Harvesting::Press_CloseDialog31() {
  // A press while the text is still typing only completes it and leaves the window open; the next
  // press moves on. The handlers for windows 35, 38 and 41 work the same way.
  if (CompleteTyping(WriterOf(31))) return;
  ShowStep32();
}

void TutorialView_Harvesting::Press_CloseDialog32() { ShowStep33(); }

void TutorialView_Harvesting::Press_CloseDialog33(engine::RectTransform* rect) {
  AfterPress(rect, this, [](TutorialView_Harvesting& v) {
    v.HideAll();
    // The step is stored before the scene changes, because stepIndex belongs to this view and does
    // not travel with the player.
    if (DataManager* data = Data()) data->tutorialStepID = 34;
    ViewManager* views = Views();
    if (views == nullptr) return;
    views->Hide(&v);
    views->HideAllAndShow(ViewId::Loading_RestaurantToIslandMap);
  });
}

void TutorialView_Harvesting::Press_CloseDialog35() {
  if (CompleteTyping(WriterOf(35))) return;
  ShowStep36();
}

void TutorialView_Harvesting::Press_CloseDialog38() {
  if (CompleteTyping(WriterOf(38))) return;
  if (goShouldHideAtDialog38) goShouldHideAtDialog38->SetActive(false);
  StartPearlFlight();
  if (touchBlocker) touchBlocker->SetActive(false);
}

// Claims the gift, flies the pearl and ends in OnPearlArrived on every path: no API, a refused
// claim, no flight objects, or a finished flight. A new path must end there too, or the player
// cannot tap the spot and the lesson stops.
void TutorialView_Harvesting::StartPearlFlight() {
  HideAll();
  engine::Ref<TutorialView_Harvesting> self(this);
  APICaller* api = Api();
  if (api == nullptr) {
    OnPearlArrived();
    return;
  }
  // The pearls are the server's gift: they fly, and count, once it has
  // credited them. A refused claim (given in an earlier run) still lets the
  // lesson go on with the pearls the player has.
  api->ClaimTutorialReward(
      ProfileData::KEY_TUTORIAL_HARVEST,
      [self](const ProfileDataCurrency& answer) {
        if (!self) return;
        // The answer's pearl count is taken as the player's new total and replaces the balance; it
        // is not added to it.
        const int credited = answer.pearl;
        if (!self->flyingPearl || !self->pearlStartPosition || !self->pearlEndPosition) {
          if (DataManager* data = Data()) data->UpdatePearl(credited, -1);
          self->OnPearlArrived();
          return;
        }
        engine::Transform* pearl = self->flyingPearl.get();
        // The pearl is moved while inactive, so it does not show at the place where an earlier
        // flight left it.
        pearl->gameObject->SetActive(false);
        pearl->SetPosition(self->pearlStartPosition->position());
        pearl->gameObject->SetActive(true);
        engine::Tweens::Move(pearl, self->pearlEndPosition->position(), 0.8f)
            .SetEase(engine::Ease::OutQuad)
            .OnComplete([self, credited] {
              // The flight lasts 0.8 seconds and the view can be gone by its end, so the reference
              // is tested a second time.
              if (!self) return;
              if (DataManager* data = Data()) data->UpdatePearl(credited, -1);
              self->OnPearlArrived();
            });
      },
      [self](int, const std::string&) {
        if (self) self->OnPearlArrived();
      });
}

void TutorialView_Harvesting::OnPearlArrived() {
  if (flyingPearl) flyingPearl->gameObject->SetActive(false);
  // The spot is made ready before taps are allowed, so a quick tap does not meet it unprepared.
  if (HarvestItem* spot = IslandSpot()) spot->Tutorial_PrepareForSecondHarvesting_Step39();
  PrepareForClickOnHarvestItem();
}

void TutorialView_Harvesting::Press_CloseDialog39(engine::RectTransform* rect) {
  if (APICaller* api = Api()) {
    // The refresh is paid with the pearls on the server. When it is refused
    // (Fujisan was not cooling down there, or the request failed) the 10 taken
    // off below come back; both changes are relative, so their order does not matter.
    api->RefreshHarvest(
        kIsland, false, false,
        [] {
          // The tutorial's ingredients are requested only after the refresh has succeeded.
          if (APICaller* again = Api()) again->GetIngredientForHarvest_Tutorial(kIsland, nullptr);
        },
        [](int, const std::string&) {
          if (DataManager* now = Data()) now->UpdatePearl(now->pearl + kPearlGift, -1);
          engine::Log::Warning("Harvest tutorial: the refresh was refused; its pearls are given back");
        });
  }
  PrepareForClickOnHarvestItem();
  if (IslandHarvest() != nullptr) {
    if (HarvestItem* spot = IslandSpot()) spot->Tutorial_PrepareForSecondHarvesting_Step40();
  }
  AfterPress(rect, this, [](TutorialView_Harvesting& v) {
    // Takes the price off at once, without waiting for the server. From 25 pearls the display goes
    // to 15, and a refusal brings it back to 25; if the refusal comes first, it goes 35 and then
    // 25.
    if (DataManager* d = Data()) d->UpdatePearl(d->pearl - kPearlGift, -1);
    v.ShowStep40();
  });
}

void TutorialView_Harvesting::Press_CloseDialog41() {
  if (CompleteTyping(WriterOf(41))) return;
  HideAll();
  ShowStep42();
  if (touchBlocker) touchBlocker->SetActive(false);
}

void TutorialView_Harvesting::Press_CloseDialog42() {
  HideAll();
  if (DataManager* data = Data()) {
    // Step 43 is stored for the restaurant scene, where OnStartShowing picks the lesson up again.
    data->tutorialStepID = 43;
    data->oldPearl = data->pearl;
  }
  IslandToRestaurantLoadingView::HideAll_ShowThisView();
}

// Called once for each finished page: the first call marks page A, a later one page B. ShowStep43
// must have cleared the flags before.
void TutorialView_Harvesting::SetComplete_ForDialog44() {
  if (!_dialog43APlayed)
    _dialog43APlayed = true;
  else
    _dialog43BPlayed = true;
}

// One button serves both pages. While page A types, a press completes it; once A is done, a press
// starts page B; a press during B completes that, and the one after it ends the tutorial. A press
// before page A has finished, with nothing typing, is ignored.
void TutorialView_Harvesting::Press_CloseDialog43() {
  TextTypewriter* writer = WriterOf(43);
  if (writer != nullptr && writer->isTyping()) {
    if (!(_dialog43APlayed && _dialog43BPlayed)) writer->SkipTypewriter();
    return;
  }
  if (!_dialog43APlayed) return;
  if (_dialog43BPlayed) {
    FinallyDone_HarvestingTut(false);
    return;
  }
  TypeInto(writer, Dialog44BText);
}

// Ends the tutorial, both after the last page and on a skip. The server calls are made on either
// path, so a player who skips before the second harvest still gets one.
void TutorialView_Harvesting::FinallyDone_HarvestingTut(bool skipped) {
  engine::Messenger::Broadcast(UIEvent::EndIntro);
  if (DataManager* data = Data()) data->isPlayingTutorialHarvest = false;
  CallApiToHarvest_FujiIsland();
  HideAll();
  if (ViewManager* views = Views()) views->Hide(this);
  // Steps 31 and 43 play in the restaurant, where the unlock-recipe tutorial can follow directly.
  // A skip at step 35, for example, is recorded but does not hand over: stepIndex becomes 42,
  // whose window leads back to the restaurant. The value is read here because that branch
  // overwrites stepIndex.
  const bool handsOver = stepIndex == 43 || stepIndex == 31;
  // A skip records the tutorial wherever it happens, so it does not come back.
  if (handsOver || skipped) {
    if (APICaller* api = Api()) api->SaveTutorial_Lv3_Harvest();
  }
  if (handsOver) {
    TutorialView_UnlockingRecipe::ShowThisView();
  } else {
    HideAll();
    stepIndex = 42;
    ShowDialog(42);
  }
}

// ---------------------------------------------------------------- skip

void TutorialView_Harvesting::Press_SkipButton(engine::RectTransform* rect) {
  AfterPress(rect, this, [](TutorialView_Harvesting& v) {
    v.HideAll();
    if (v.skipWindow) ShowStepWindow(v.skipWindow.get(), v.skipWindow->gameObject);
    // The button stays hidden after a cancel as well; OnStartShowing switches it on when the view
    // is next shown.
    if (v.skipButton) v.skipButton->gameObject->SetActive(false);
  });
}

void TutorialView_Harvesting::Press_YesSkip(engine::RectTransform* rect) {
  AfterPress(rect, this, [](TutorialView_Harvesting& v) {
    v.HideAll();
    v.FinallyDone_HarvestingTut(true);
  });
}

void TutorialView_Harvesting::Press_CancelSkip(engine::RectTransform* rect) {
  AfterPress(rect, this, [](TutorialView_Harvesting& v) {
    // Cancelling goes on with the step after the interrupted one, so a skip asked for at 32
    // resumes at 33. Steps 42 and 43 both lead to 43.
    switch (v.stepIndex) {
      case 30: v.ShowStep31(); break;
      case 31: v.ShowStep32(); break;
      case 32: v.ShowStep33(); break;
      case 33: v.ShowStep34(); break;
      case 34: v.ShowStep35(); break;
      case 35: v.ShowStep36(); break;
      case 36: v.ShowStep37(); break;
      case 37: v.ShowStep38(); break;
      case 38: v.ShowStep39(); break;
      case 39:
        v.HideAll();
        v.ShowDialog(40);
        break;
      case 40: v.ShowStep41(); break;
      case 41: v.ShowStep42(); break;
      case 42:
      case 43: v.ShowStep43(); break;
      default: break;
    }
  });
}

// ---------------------------------------------------------------- the shells label

void TutorialHarvesting_ShellChanged::Awake() { _shellAmountTxt = gameObject->GetComponent<engine::Text>(); }

void TutorialHarvesting_ShellChanged::OnEnable() {
  // Runs before the listener check, so the label is up to date each time it becomes active, even
  // if shells changed while it was hidden and not listening.
  ShowShells();
  if (listening_) return;
  engine::Messenger::AddListener(BuyItemEvent::Tutorial_ShellChanged, this, &TutorialHarvesting_ShellChanged::ShowShells);
  listening_ = true;
}

void TutorialHarvesting_ShellChanged::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(BuyItemEvent::Tutorial_ShellChanged, this,
                                    &TutorialHarvesting_ShellChanged::ShowShells);
  listening_ = false;
}

// Reaches only the labels that are listening; an inactive one catches up in its own OnEnable.
void TutorialHarvesting_ShellChanged::TutorialChangeShellAmount() {
  engine::Messenger::Broadcast(BuyItemEvent::Tutorial_ShellChanged);
}

void TutorialHarvesting_ShellChanged::ShowShells() {
  // Without a text component there is nothing to write to; without player data the label is
  // emptied and no stale number stays.
  if (!_shellAmountTxt) return;
  const DataManager* data = Data();
  _shellAmountTxt->SetText(data != nullptr ? Utilities::Formatter::AddNumberGroupdSeparator(data->shell) : "");
}

}  // namespace Intro
