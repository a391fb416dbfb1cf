/*
 * Drives the first-day and cabin tutorials by polling their live state, sending real input and
 * running frames until that state moves on. The first day is a loop: FirstDayStep reports the step
 * on screen, PlayTheFirstDay decides whether to play it or wait, and PlayFirstDayStep picks the
 * input from the step's own data. The cabin is a fixed script in which TapTarget and NextDialog
 * each carry the tutorial from one step index to another, so their calls must stay in step order.
 * The lookups go back to the view registry on every call because views come and go while frames
 * run.
 */
#include "tests/desktop/TutorialWalks.h"

#include "cabin/CabinGameManager.h"
#include "cabin/CabinViews.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "minigames/UIGameManager.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tutorial/DialogView.h"
#include "tutorial/FirstDayTutorial.h"
#include "tutorial/ViewTutorialMappingController.h"
#include "tutorial_scenes/CabinTutorial.h"

namespace desktoptest {

using engine::Vector2;
using engine::Vector3;
using Intro::TutorialBuyIngredientFurniture;

// ---------------------------------------------------------------- the first day

TutorialBuyIngredientFurniture* TutorialWindowTest::FirstDay() {
  return Active(ViewId::Tutorial_BuyFurnitureIngredient)
             ? dynamic_cast<TutorialBuyIngredientFurniture*>(View(ViewId::Tutorial_BuyFurnitureIngredient))
             : nullptr;
}

// Gives null when the registry is absent, which ClickWhere turns into a test failure.
engine::GameObject* TutorialWindowTest::Target(const std::string& name) {
  auto* registry = dynamic_cast<ViewTutorialMappingController*>(Ddol()->viewTutorialMappingController.get());
  return registry != nullptr ? registry->GetGameObjectByName(name) : nullptr;
}

// With currentStepIndex 2, a stepIdx of 3 gives 2; a stepIdx of 2 gives -1, unless messageIdx is
// above 0, which also gives 2.
int TutorialWindowTest::FirstDayStep() {
  TutorialBuyIngredientFurniture* t = FirstDay();
  if (t == nullptr) return -1;
  // A step of several pages stays on one index while its pages show.
  const bool shown = t->stepIdx() > t->currentStepIndex || t->messageIdx > 0;
  return shown ? t->currentStepIndex : -1;
}

void TutorialWindowTest::ClickWhere(engine::GameObject* part, int frames) {
  ASSERT_NE(part, nullptr);
  std::string why;
  ASSERT_TRUE(ClickAt(*window_, engine::InputDriver::ScreenPointOf(part), why)) << why;
  Frames(frames);
}

// The step must be on screen, since it indexes the steps directly and the tutorial is not checked
// for null.
void TutorialWindowTest::PlayFirstDayStep(int step) {
  TutorialBuyIngredientFurniture* t = FirstDay();
  const Intro::StepTutorial& s = t->steps[static_cast<std::size_t>(step)];
  Frames(40);  // the page types, the shop slides open
  // A highlight takes precedence over text: a step with both is played by its target, and the text
  // branch is not tried. The repeated presses test FirstDayStep each time, so they stop once the
  // step changes instead of hitting the next one.
  if (s.HighlightViewighlightView) {
    const Intro::HighlightView& h = *s.HighlightViewighlightView;
    if (h.shouldAddClickEvent) {
      ClickWhere(Target(h.name));
    } else if (h.shouldTurnOnButtonNextOnTop) {
      ClickOn(t->btnNextTop->gameObject);
    } else {
      // The promote bar: pressed until it is full.
      for (int presses = 0; presses < 200 && FirstDayStep() == step; ++presses) ClickWhere(Target(h.name), 3);
    }
  } else if (!s.Text.empty()) {
    // Odd steps are read on with the keyboard, even ones with the mouse.
    for (int page = 0; page < 6 && FirstDayStep() == step; ++page) {
      if (step % 2 == 1)
        Key(SDLK_SPACE);
      else
        ClickOn(t->dialogViews[0]->btnNextDialog->gameObject, 10);
      // Gives the page time to change before the loop asks whether the step is still showing.
      Frames(60);
    }
  }
}

std::vector<int> TutorialWindowTest::PlayTheFirstDay(const std::function<void(int)>& before,
                                                     const std::function<void(int)>& after) {
  std::vector<int> played;
  for (int guard = 0; guard < 400 && FirstDay() != nullptr; ++guard) {
    const int step = FirstDayStep();
    // A step that is still showing after being played counts as waiting, so it is not played or
    // recorded twice in a row.
    if (step < 0 || (!played.empty() && played.back() == step)) {
      // Waiting for the restaurant: the shop's unlock, the customer, its meal.
      EXPECT_TRUE(FramesUntil([&] { return FirstDay() == nullptr || (FirstDayStep() >= 0 && FirstDayStep() != step); },
                              60 * 40))
          << "stuck after step " << step;
      // The failed wait above does not end the function by itself; this return does, handing back
      // the steps played so far.
      if (FirstDay() != nullptr && FirstDayStep() == step) return played;
      continue;
    }
    played.push_back(step);
    if (before) before(step);
    PlayFirstDayStep(step);
    // A fatal assertion in a helper leaves only that helper, so the walk has to check for it here,
    // before calling `after`.
    if (HasFatalFailure()) return played;
    if (after) after(step);
    if (HasFatalFailure()) return played;
  }
  return played;
}

// ---------------------------------------------------------------- the cabin

Intro::TutorialCabin* TutorialWindowTest::Cabin() {
  // Unlike FirstDay, this does not ask whether the view is active; code that needs to know the
  // tutorial has closed checks Active itself.
  return dynamic_cast<Intro::TutorialCabin*>(View(ViewId::Tutorial_Cabin));
}

int TutorialWindowTest::CabinStep() { return Cabin() != nullptr ? Cabin()->currentStepIndex : -1; }

MiniGame::UIGameManager* TutorialWindowTest::CabinFrame() { return MiniGame::CurrentFrame(); }

// Null without a current minigame frame, so it can be polled while the cabin is still loading.
Cabin::UIGameView* TutorialWindowTest::CabinGame() {
  return CabinFrame() != nullptr
             ? dynamic_cast<Cabin::UIGameView*>(CabinFrame()->GetViewBase(MiniGame::ViewType::GamePlay))
             : nullptr;
}

Cabin::UIShopView* TutorialWindowTest::CabinShop() {
  return CabinFrame() != nullptr
             ? dynamic_cast<Cabin::UIShopView*>(CabinFrame()->GetPopupBase(MiniGame::PopupType::POPUP_SHOP_CABIN))
             : nullptr;
}

void TutorialWindowTest::Click(const engine::Component* part) {
  ASSERT_NE(part, nullptr);
  ClickOn(part->gameObject, 20);
}

void TutorialWindowTest::TapTarget(const engine::Component* target, int next) {
  Frames(50);
  Click(target);
  ASSERT_TRUE(FramesUntil([next] { return CabinStep() == next; }, 600)) << "to step " << next << ", at " << CabinStep();
}

void TutorialWindowTest::NextDialog() {
  const int at = CabinStep();
  const Intro::StepTutorial* step = Cabin()->currentStep();
  ASSERT_NE(step, nullptr);
  // Each step names the dialog box it speaks through, so the button is looked up per step; at()
  // throws on a number out of range.
  Intro::DialogView* box = Cabin()->dialogViews.at(static_cast<std::size_t>(step->DialogStateNumber)).get();
  ASSERT_TRUE(FramesUntil([box] { return box->btnNextDialog->gameObject->activeInHierarchy(); }, 300));
  // One step may take several clicks. The index is checked before each, so no click spills over
  // into the following step.
  for (int i = 0; i < 12 && CabinStep() == at; ++i) Click(box->btnNextDialog.get());
  ASSERT_NE(CabinStep(), at) << "the next button did not move on from step " << at;
  Frames(40);
}

void TutorialWindowTest::WalkTheCabinTutorial() {
  ASSERT_EQ(CabinStep(), 0);
  NextDialog();
  ASSERT_EQ(CabinStep(), 1);
  TapTarget(Named("BtnLeftMenu")->GetComponent<engine::Button>(), 2);
  TapTarget(Named("BtnTravel")->GetComponent<engine::Button>(), 3);
  ASSERT_TRUE(FramesUntil([] { return Named("BtnCabin") != nullptr; }, 300));
  TapTarget(Named("BtnCabin")->GetComponent<engine::Button>(), 4);
  // Step 4 begins before the cabin is ready, so its dialog can be pressed only once the game view
  // exists and the second box shows.
  ASSERT_TRUE(FramesUntil(
      [] { return CabinGame() != nullptr && Cabin()->dialogViews[1]->gameObject->activeInHierarchy(); }, 2400));
  NextDialog();  // 4
  NextDialog();  // 5
  TapTarget(CabinGame()->_btnFurnitureShop.get(), 7);
  NextDialog();  // 7
  NextDialog();  // 8
  ASSERT_EQ(CabinStep(), 9);
  engine::Button* bed = nullptr;
  for (const auto& tile : CabinShop()->_itemViews) {
    // hasData is tested before the id is read. If no tile matches, bed stays null and Click fails
    // the test.
    if (tile->hasData && tile->_data.id == 321) bed = tile->_btnItem.get();
  }
  TapTarget(bed, 10);
  TapTarget(CabinShop()->_btnBuy.get(), 11);
  ASSERT_TRUE(FramesUntil([] { return Cabin()->dialogViews[1]->gameObject->activeInHierarchy(); }, 600));
  Frames(60);
  NextDialog();  // 11
  TapTarget(CabinShop()->_btnClose.get(), 13);
  TapTarget(CabinGame()->_btnStorage.get(), 14);
  NextDialog();  // 14
  NextDialog();  // 15
  NextDialog();  // 16
  ASSERT_EQ(CabinStep(), 17);
  Frames(60);
  auto* bar = dynamic_cast<Cabin::UIPopupStorage*>(CabinFrame()->GetPopupBase(MiniGame::PopupType::POPUP_STORAGE));
  ASSERT_NE(bar, nullptr);
  Cabin::DragDropButton* stored = nullptr;
  for (Cabin::DragDropButton* b : bar->ActiveButtons()) {
    // The same id as the tile bought in the shop, now looked for among the storage bar's buttons.
    if (b->boundId == 321) stored = b;
  }
  ASSERT_NE(stored, nullptr);
  // The drop point is taken from the first room's floor, 3.5 units along x and y from its
  // position, then converted to the screen.
  const Vector3 floor = Cabin::CabinGameManager::Current()->_rooms.rooms[0].groupFloorLv->transform->position();
  MouseDrag(ScreenPointIn(static_cast<engine::RectTransform*>(stored->transform), 0.5f, 0.5f),
            OnScreen({floor.x + 3.5f, floor.y + 3.5f, 0}), 12);
  ASSERT_TRUE(FramesUntil([] { return CabinStep() == 18; }, 300)) << "the bed was placed";
  Frames(40);
  // Five presses starting at 18 end on 23, the tap step that leaves the editor.
  for (int i = 0; i < 5; ++i) NextDialog();  // 18 to 22
  TapTarget(CabinGame()->_btnExitEditorMode.get(), 24);
  NextDialog();  // 24
  NextDialog();  // 25
  ASSERT_EQ(CabinStep(), 26);
  // The last step's next button ends the tutorial.
  Intro::DialogView* last = Cabin()->dialogViews.at(1).get();
  // No step follows 26, so the loop watches the view closing where NextDialog would wait for a new
  // index.
  for (int i = 0; i < 12 && Active(ViewId::Tutorial_Cabin); ++i) Click(last->btnNextDialog.get());
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::Tutorial_Cabin); }, 300));
}

}  // namespace desktoptest
