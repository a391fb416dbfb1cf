// A brand-new player in a real window, with the mouse: the first sign-up
// watches the opening story and is walked through the first-day tutorial in
// the restaurant, checked on the window's pixels: the tutorial's speech box,
// the dark overlay with its hole over the element to click, the first
// customer served and its shell collected, the promote bar filled, and the
// restaurant free of the overlay once the tutorial is over.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "server/DataManager.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tutorial/DialogView.h"
#include "tutorial/FirstDayTutorial.h"
#include "tutorial/IntroViews.h"
#include "tutorial/ViewTutorialMappingController.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;
using engine::desktop::StableColor;
using Intro::TutorialBuyIngredientFurniture;

namespace {

class FirstDayWindowTest : public desktoptest::GameWindowTest {
 protected:
  FirstDayWindowTest() {
    guidance_ = true;
    TutorialBuyIngredientFurniture::importantApis = {TutorialBuyIngredientFurniture::API_UNLOCK_TABLE_1,
                                                     TutorialBuyIngredientFurniture::API_UNLOCK_STOVE_1};
  }

  static TutorialBuyIngredientFurniture* Tutorial() {
    return Active(ViewId::Tutorial_BuyFurnitureIngredient)
               ? dynamic_cast<TutorialBuyIngredientFurniture*>(View(ViewId::Tutorial_BuyFurnitureIngredient))
               : nullptr;
  }
  static engine::GameObject* Target(const std::string& name) {
    auto* registry = dynamic_cast<ViewTutorialMappingController*>(Ddol()->viewTutorialMappingController.get());
    return registry != nullptr ? registry->GetGameObjectByName(name) : nullptr;
  }
  // The tutorial's step on screen, or -1 while it waits for the restaurant.
  static int StepOnScreen() {
    TutorialBuyIngredientFurniture* t = Tutorial();
    if (t == nullptr) return -1;
    // A step of several pages stays on one index while its pages show.
    const bool shown = t->stepIdx() > t->currentStepIndex || t->messageIdx > 0;
    return shown ? t->currentStepIndex : -1;
  }
  // A mouse click where the player sees the part (a world-space tap area included).
  void ClickWhere(engine::GameObject* part, int frames = 15) {
    ASSERT_NE(part, nullptr);
    std::string why;
    ASSERT_TRUE(desktoptest::ClickAt(*window_, engine::InputDriver::ScreenPointOf(part), why)) << why;
    Frames(frames);
  }
  static float Brightness(engine::desktop::Rgba p) { return (p.r + p.g + p.b) / 3.0f; }
  // Points on the buttons' faces, clear of their captions and sprite names.
  static Vector2 FacePoint(const char* name) {
    return ScreenPointIn(static_cast<const engine::RectTransform*>(Named(name)->transform), 0.85f, 0.15f);
  }
  static Vector2 MenuPoint() { return FacePoint("BtnLeftMenu"); }
  static Vector2 SettingsPoint() { return FacePoint("BtnSetting"); }

  // Plays the step on screen as a player would.
  void PlayStep(int step) {
    TutorialBuyIngredientFurniture* t = Tutorial();
    const Intro::StepTutorial& s = t->steps[static_cast<std::size_t>(step)];
    Frames(40);  // the page types, the shop slides open
    if (s.HighlightViewighlightView) {
      const Intro::HighlightView& h = *s.HighlightViewighlightView;
      if (h.shouldAddClickEvent) {
        ClickWhere(Target(h.name));
      } else if (h.shouldTurnOnButtonNextOnTop) {
        ClickOn(t->btnNextTop->gameObject);
      } else {
        // The promote bar: pressed until it is full.
        for (int presses = 0; presses < 200 && StepOnScreen() == step; ++presses) ClickWhere(Target(h.name), 3);
      }
    } else if (!s.Text.empty()) {
      // Odd steps are read on with the keyboard, even ones with the mouse.
      for (int page = 0; page < 6 && StepOnScreen() == step; ++page) {
        if (step % 2 == 1) Key(SDLK_SPACE);
        else ClickOn(t->dialogViews[0]->btnNextDialog->gameObject, 10);
        Frames(60);
      }
    }
  }
};

TEST_F(FirstDayWindowTest, ABrandNewPlayerIsWalkedThroughTheStoryAndTheFirstDayWithTheMouse) {
  // A first sign-up with the stand-in social account.
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView) && !Active(ViewId::Loading_Splash); }));
  Frames(60);
  ClickOn(Named("BtnLoginBy_Facebook"), 20);
  ASSERT_TRUE(FramesUntil([] { return Named("BtnSignIn") != nullptr; }, 300));
  ClickOn(Named("BtnSignIn"), 20);
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::StoryLineViewBeginning); })) << "the opening story";

  // The story, clicked through: its speech box is drawn while it talks.
  auto* story = dynamic_cast<Intro::BeginningStoryLineView*>(View(ViewId::StoryLineViewBeginning));
  ASSERT_NE(story, nullptr);
  Frames(200);
  {
    const Picture shot = Shot("first-day-story");
    const Vector2 at = ScreenPointIn(static_cast<const engine::RectTransform*>(story->dialogView->transform), 0.5f, 0.04f);
    EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), StableColor("dialog_panel"), 12)) << Describe(shot.AtScreen(at.x, at.y));
  }
  for (int click = 0; click < 40 && Active(ViewId::StoryLineViewBeginning); ++click) {
    ClickOn(story->dialogView->gameObject->activeSelf() ? story->dialogView->btnNextDialog->gameObject
                                                        : Named("BtnTapToContinue"),
            4);
    Frames(150);
  }
  ASSERT_FALSE(Active(ViewId::StoryLineViewBeginning));

  // The entry loading, the restaurant and the first-day tutorial.
  ASSERT_TRUE(FramesUntil([] { return Tutorial() != nullptr && StepOnScreen() == 0; }, 3000));
  Frames(120);
  // The first line in the speech box, over the restaurant in full light.
  const Picture stepZero = Shot("first-day-step-0");
  {
    auto* box = Tutorial()->dialogViews[0].get();
    const Vector2 at = ScreenPointIn(static_cast<const engine::RectTransform*>(box->transform), 0.5f, 0.04f);
    EXPECT_TRUE(Near(stepZero.AtScreen(at.x, at.y), StableColor("dialog_panel"), 12))
        << Describe(stepZero.AtScreen(at.x, at.y));
  }

  std::vector<int> played;
  float settingsShaded = -1, menuInHole = -1;
  std::int64_t shellsBeforeTheShell = -1;
  for (int guard = 0; guard < 400 && Tutorial() != nullptr; ++guard) {
    const int step = StepOnScreen();
    if (step < 0 || (!played.empty() && played.back() == step)) {
      // Waiting for the restaurant: the shop's unlock, the customer, its meal.
      ASSERT_TRUE(FramesUntil([&] { return Tutorial() == nullptr || (StepOnScreen() >= 0 && StepOnScreen() != step); },
                              60 * 40))
          << "stuck after step " << step;
      continue;
    }
    played.push_back(step);
    if (step == 1) {
      // The first hole: the litter to tap in full light, the floor beside it dark.
      Frames(30);
      const Picture shot = Shot("first-day-first-hole");
      const Vector2 at = engine::InputDriver::ScreenPointOf(Target("[tutorial-view] Trash on floor"));
      const Picture& before = stepZero;
      EXPECT_NEAR(Brightness(shot.AtScreen(at.x, at.y)), Brightness(before.AtScreen(at.x, at.y)), 12)
          << "the litter shows through the hole";
      const Vector2 beside{at.x, at.y + 0.2f * static_cast<float>(shot.height())};
      EXPECT_LT(Brightness(shot.AtScreen(beside.x, beside.y)), 0.7f * Brightness(before.AtScreen(beside.x, beside.y)))
          << "the floor beside the hole is shaded";
    }
    if (step == 6) {
      // The dark overlay everywhere but the hole over the menu button.
      Frames(30);
      const Picture shot = Shot("first-day-hole");
      menuInHole = Brightness(shot.AtScreen(MenuPoint().x, MenuPoint().y));
      settingsShaded = Brightness(shot.AtScreen(SettingsPoint().x, SettingsPoint().y));
    }
    if (step == 34) shellsBeforeTheShell = Ddol()->DataManager->shell;
    PlayStep(step);
    if (HasFatalFailure()) return;
    if (step == 34) {
      ASSERT_TRUE(FramesUntil([&] { return Ddol()->DataManager->shell > shellsBeforeTheShell; }, 600))
          << "the served customer's shell is collected";
    }
  }
  ASSERT_EQ(Tutorial(), nullptr) << "the tutorial is over";
  EXPECT_EQ(played.size(), 38u);
  EXPECT_EQ(played.back(), 37) << "the last step comes after the promote bar is full";
  EXPECT_GT(Ddol()->DataManager->shell, shellsBeforeTheShell);

  // Without the overlay the same places are drawn in full light.
  Frames(60);
  const Picture shot = Shot("first-day-done");
  const float menuNow = Brightness(shot.AtScreen(MenuPoint().x, MenuPoint().y));
  const float settingsNow = Brightness(shot.AtScreen(SettingsPoint().x, SettingsPoint().y));
  EXPECT_LT(settingsShaded, settingsNow * 0.7f) << "the overlay darkened the settings button";
  EXPECT_NEAR(menuInHole, menuNow, 12) << "the hole showed the menu button in full light";
}

}  // namespace
