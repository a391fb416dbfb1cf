/*
 * Runs the island-travel tutorial as a chain of steps: showing a step hides the windows before it,
 * records the step and opens its own window, whose button usually leads to the next step. Changes
 * of scene break the chain, so the handlers that start a journey store the step to resume in
 * DataManager::tutorialStepID, and Initialize picks it up there. The static stepIndex remembers
 * the current step for the skip question. The last window and a confirmed skip both end in
 * DoNext_, which closes the tutorial and saves it.
 */
#include "tutorial_scenes/IslandTravelTutorial.h"

#include "engine/MessageBus.h"
#include "engine/Timers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/window/ToggleWindow.h"
#include "entry/LoadingViews.h"
#include "frame/Buttons/Button_.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "hud/ShipMenuView.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "tutorial/DialogView.h"
#include "tutorial/TutorialWindows.h"
#include "world/HarvestItem.h"
#include "world/HarvestManager.h"

namespace Intro {

namespace {

constexpr auto kIsland = static_cast<Map::IslandId>(TutorialView_IslandTraveling::IslandID);

// Looked up at each use and never stored, as the view runs in several scenes. The result can be
// null, so callers check it.
HarvestManager* IslandHarvest() { return engine::Object::FindObjectOfType<HarvestManager>(); }

}  // namespace

void TutorialView_IslandTraveling::ShowView_Tutorial_IslandTraveling(bool forced) {
  IslandTutorials::ShowIslandTravelTutorial(forced);
}

void TutorialView_IslandTraveling::CallApiToHarvest_BenjiIsland() {
  APICaller* api = Api();
  if (api == nullptr) return;
  api->SaveIslandsVisiting(kIsland);
  // The returned ingredients are ignored; the reply only marks the moment when the harvest may be
  // sent. Api() is asked again inside because the reply comes later and the service may be gone by
  // then.
  api->GetIngredientForHarvest_Tutorial(kIsland, [](const std::vector<IngredientGotFromHarvest>&) {
    if (APICaller* again = Api()) again->HarvestAtIsland(kIsland, nullptr);
  });
}

void TutorialView_IslandTraveling::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  // Press_SkipButton hides this button, so each start turns it on again.
  if (skipButton) skipButton->gameObject->SetActive(true);
  DataManager* data = Data();
  // Without player data the step becomes 0, which has no case, so everything is hidden.
  stepIndex = data != nullptr ? data->tutorialStepID : 0;
  switch (stepIndex) {
    case 45:
      // Only step 45 announces the intro and sets the playing flag. Steps 48, 49 and 55 resume an
      // intro that has already begun.
      engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::TutorialIslandTraveling);
      ShowStep45();
      if (data != nullptr) data->playingTutorialIslandTraveling = true;
      break;
    case 48: ShowStep48(); break;
    case 49: ShowStep49(); break;
    case 55: ShowStep55(); break;
    default: HideAll(); break;
  }
}

// ---------------------------------------------------------------- windows

void TutorialView_IslandTraveling::HideAll() {
  pointers.Hide();
  // Window 55 stays: it closes only with its own button.
  if (skipWindow) HideStepWindow(skipWindow.get(), nullptr);
  for (auto& [step, window] : dialogs) {
    if (window && step <= 54) HideStepWindow(window.get(), nullptr);
  }
}

// A step without a window passes silently: nothing opens and the step's other work still runs.
void TutorialView_IslandTraveling::ShowDialog(int step) {
  if (engine::ToggleWindow* window = DialogOf(step)) ShowStepWindow(window, gameObject);
}

// ---------------------------------------------------------------- steps

void TutorialView_IslandTraveling::ShowStep45() {
  HideAll();
  // Set after HideAll, which leaves it alone. Press_CancelSkip reads it to find where to go on.
  stepIndex = 45;
  ShowDialog(45);
  TypeInto(WriterOf(45), Dialog45Text);
}

void TutorialView_IslandTraveling::ShowStep46() {
  HideAll();
  stepIndex = 46;
  ShowDialog(46);
  // The flag tells the two pointer steps apart: false for step 46, true for step 47.
  pointers.Show(false);
}

void TutorialView_IslandTraveling::ShowStep47() {
  HideAll();
  stepIndex = 47;
  ShowDialog(47);
  pointers.Show(true);
}

void TutorialView_IslandTraveling::ShowStep48() {
  engine::Messenger::Broadcast(UIEvent::EventDialog51);
  HideAll();
  stepIndex = 48;
  ShowDialog(48);
  // Stays false through the harvest steps as far as this view is concerned; ShowStep54 sets it
  // back to true.
  if (DataManager* data = Data()) data->isShowingUI = false;
}

void TutorialView_IslandTraveling::ShowStep49() {
  HideAll();
  stepIndex = 49;
  // The bear is placed before the window opens. If the scene has no HarvestManager, the step goes
  // on without it.
  if (HarvestManager* manager = IslandHarvest()) manager->Tutorial_SetupBearToPositionAndNotMove();
  ShowDialog(49);
  TypeInto(WriterOf(49), Dialog49Text);
}

void TutorialView_IslandTraveling::ShowStep50() {
  HideAll();
  stepIndex = 50;
  if (HarvestManager* manager = IslandHarvest()) manager->Tutorial_PlayPawAnimation();
  ShowDialog(50);
}

// This step opens no window: the player has to tap the harvest item itself. Clicking is enabled
// half a second later, and the manager and its item are looked up only then, so either may be
// missing without harm to the step.
void TutorialView_IslandTraveling::ShowStep51() {
  HideAll();
  stepIndex = 51;
  engine::Timers::Register(
      0.5f,
      [] {
        HarvestManager* manager = IslandHarvest();
        if (manager != nullptr && manager->harvestItem) manager->harvestItem->Tutorial_EnableHarvestClickingInBenjiIsland();
      },
      this);
}

void TutorialView_IslandTraveling::ShowStep52() {
  HideAll();
  stepIndex = 52;
  ShowDialog(52);
  TypeInto(WriterOf(52), Dialog52Text);
}

void TutorialView_IslandTraveling::ShowStep53() {
  HideAll();
  stepIndex = 53;
  ShowDialog(53);
  TypeInto(WriterOf(53), Dialog53Text);
}

void TutorialView_IslandTraveling::ShowStep54() {
  HideAll();
  stepIndex = 54;
  if (DataManager* data = Data()) data->isShowingUI = true;
  ShowDialog(54);
}

void TutorialView_IslandTraveling::ShowStep55() {
  HideAll();
  stepIndex = 55;
  ShowDialog(55);
  TypeInto(WriterOf(55), Dialog55Text);
}

// ---------------------------------------------------------------- buttons

void TutorialView_IslandTraveling::Press_CloseDialog45() {
  // A press while the text is still being typed only completes it; the next press moves on. The
  // other typed windows that call CompleteTyping work the same way.
  if (CompleteTyping(WriterOf(45))) return;
  ShowStep46();
}

void TutorialView_IslandTraveling::Press_CloseDialog46(engine::RectTransform* rect) {
  AfterPress(rect, this, [](TutorialView_IslandTraveling& v) { v.ShowStep47(); });
}

void TutorialView_IslandTraveling::Press_CloseDialog47(engine::RectTransform* rect) {
  AfterPress(rect, this, [](TutorialView_IslandTraveling& v) {
    v.HideAll();
    if (ViewManager* views = Views())
      views->HideAllAndShow(ViewId::Loading_RestaurantToIslandMap, UI_Manager_System::ViewType::Unknown);
    // Read by the next Initialize, which then opens step 48 instead of starting over at 45.
    if (DataManager* data = Data()) data->tutorialStepID = 48;
  });
}

void TutorialView_IslandTraveling::Press_CloseDialog49() {
  if (CompleteTyping(WriterOf(49))) return;
  ShowStep50();
}

void TutorialView_IslandTraveling::Press_CloseDialog52() {
  if (CompleteTyping(WriterOf(52))) return;
  ShowStep53();
}

// Goes on to 54 whether or not the text is still typing.
void TutorialView_IslandTraveling::Press_CloseDialog53() { ShowStep54(); }

void TutorialView_IslandTraveling::Press_CloseDialog54(engine::RectTransform* rect) {
  // Hides the windows at once, before the press has played out, whereas step 47 hides them inside
  // the callback.
  HideAll();
  AfterPress(rect, this, [](TutorialView_IslandTraveling&) {
    // Stored before the loading view takes over, so that the view resumes at step 55 in the
    // restaurant.
    if (DataManager* data = Data()) data->tutorialStepID = 55;
    IslandToRestaurantLoadingView::HideAll_ShowThisView();
  });
}

// Belongs to the button of window 55, whose writer it completes; there is no step 56.
void TutorialView_IslandTraveling::Press_CloseDialog56() {
  if (CompleteTyping(WriterOf(55))) return;
  DoNext_();
}

void TutorialView_IslandTraveling::DoNext_() {
  HideAll();
  // HideAll passes over window 55, so it has to be closed here explicitly.
  if (engine::ToggleWindow* last = DialogOf(55)) HideStepWindow(last, nullptr);
  ShipMenuView::HideAll_AndShowThisView();
  FinallyDoneTutorial();
}

// Reached from the last window and from a confirmed skip alike, so a player who skips early also
// gets the visit and the harvest requested. The playing flag is cleared before those requests go
// out.
void TutorialView_IslandTraveling::FinallyDoneTutorial() {
  engine::Messenger::Broadcast(UIEvent::EndIntro);
  if (APICaller* api = Api()) api->SaveTutorial_Lv5_Travel();
  if (DataManager* data = Data()) data->playingTutorialIslandTraveling = false;
  CallApiToHarvest_BenjiIsland();
}

// ---------------------------------------------------------------- skip

void TutorialView_IslandTraveling::Press_SkipButton(engine::RectTransform* rect) {
  AfterPress(rect, this, [](TutorialView_IslandTraveling& v) {
    // Must come before the question opens, because HideAll closes the skip window too. stepIndex
    // keeps the interrupted step.
    v.HideAll();
    if (v.skipWindow) ShowStepWindow(v.skipWindow.get(), v.gameObject);
    if (v.skipButton) v.skipButton->gameObject->SetActive(false);
  });
}

void TutorialView_IslandTraveling::Press_YesSkip(engine::RectTransform* rect) {
  AfterPress(rect, this, [](TutorialView_IslandTraveling& v) { v.DoNext_(); });
}

// Goes on to the step after the interrupted one instead of showing it again: with the question
// opened at step 46, stepIndex is 46 and ShowStep47 runs. The HideAll inside that step closes the
// question. The skip button stays hidden until the next Initialize.
void TutorialView_IslandTraveling::Press_CancelSkip(engine::RectTransform* rect) {
  AfterPress(rect, this, [](TutorialView_IslandTraveling& v) {
    switch (stepIndex) {
      case 44: v.ShowStep45(); break;
      case 45: v.ShowStep46(); break;
      case 46: v.ShowStep47(); break;
      case 47: v.ShowStep48(); break;
      case 48: v.ShowStep49(); break;
      case 49: v.ShowStep50(); break;
      case 50: v.ShowStep51(); break;
      case 51: v.ShowStep52(); break;
      case 52: v.ShowStep53(); break;
      case 53: v.ShowStep54(); break;
      case 54: v.ShowStep55(); break;
      default: break;
    }
  });
}

}  // namespace Intro
