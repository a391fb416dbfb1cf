// The first Vedovere Zizozi tutorial in a real window, as the level-37 intro
// starts it in the restaurant: walked with the mouse through the highlighted
// HUD and mini-game buttons into the first round, the first bowl dragged
// together under the tutorial's fingers, and the round handed back to the
// player at the end. The darkened screen and its hole are checked on the
// window's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "minigames/Chirashi/Bowl.h"
#include "minigames/Chirashi/GamePlayView.h"
#include "minigames/ListMiniGameView.h"
#include "minigames/UIGameManager.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tutorial/ChirashiTutorial.h"
#include "tutorial/HoleInImage.h"

using desktoptest::Describe;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;

namespace {

class MiniGameTutorialsWindowTest : public desktoptest::GameWindowTest {
 protected:
  static Intro::TutorialChirashi* Tutorial() {
    return dynamic_cast<Intro::TutorialChirashi*>(View(ViewId::Tutorial_Chirashi));
  }
  static int Step() { return Tutorial()->currentStepIndex; }
  static Vector2 Middle(const engine::Transform* t) {
    return ScreenPointIn(static_cast<const engine::RectTransform*>(t), 0.5f, 0.5f);
  }
  // The step's line typed out, then a click on its box.
  void NextLine() {
    const int at = Step();
    auto on = [at] { return Step() == at && Tutorial()->gameObject->activeSelf() && Tutorial()->currentStep() != nullptr; };
    for (int page = 0; page < 6 && on(); ++page) {
      Frames(300);
      const auto* step = Tutorial()->currentStep();
      ASSERT_NE(step, nullptr);
      ClickOn(Tutorial()->dialogViews[static_cast<std::size_t>(step->DialogStateNumber)]->btnNextDialog->gameObject, 10);
    }
    ASSERT_FALSE(on()) << "the line did not move on";
  }
  // Until the step's target is highlighted (its hole made).
  void UntilHighlighted(int step) {
    const bool made = FramesUntil([step] { return Step() == step && Tutorial()->lastHighlightedTarget; });
    if (!made) Shot("chirashi-tutorial-waiting-" + std::to_string(step));
    ASSERT_TRUE(made) << "step " << step << " (at " << Step() << ")";
    Frames(20);
  }
  // The screen is darkened beside the target and not over it.
  void ExpectHoleOver(const std::string& shotName, engine::GameObject* target) {
    const Picture shot = Shot(shotName);
    const auto* rect = static_cast<const engine::RectTransform*>(target->transform);
    const Vector2 inside = ScreenPointIn(rect, 0.5f, 0.5f);
    engine::RectTransform* shade = nullptr;
    for (const auto& part : Tutorial()->holeInImage->shades) {
      if (part && part->gameObject->activeSelf() && part->rect().width > 20 && part->rect().height > 20) shade = part.get();
    }
    ASSERT_NE(shade, nullptr) << shotName << ": no shade beside the hole";
    const Vector2 dark = ScreenPointIn(shade, 0.5f, 0.5f);
    const auto darkPixel = shot.AtScreen(dark.x, dark.y);
    const auto holePixel = shot.AtScreen(inside.x, inside.y);
    EXPECT_LT(darkPixel.r + darkPixel.g + darkPixel.b, holePixel.r + holePixel.g + holePixel.b)
        << shotName << ": shade " << Describe(darkPixel) << ", hole " << Describe(holePixel);
  }
};

TEST_F(MiniGameTutorialsWindowTest, TheFirstChirashiTutorialLeadsToTheFirstBowlWithTheMouse) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  // As the scheduler shows the level-37 intro.
  Ddol()->ViewManager->Show(ViewId::Tutorial_Chirashi, {}, 0, true);
  ASSERT_TRUE(FramesUntil([] { return Tutorial() != nullptr && Step() == 0; }));
  Frames(300);
  {
    const Picture shot = Shot("chirashi-tutorial-hello");
    ExpectPictureDrawn(shot, static_cast<const engine::RectTransform*>(Tutorial()->dialogViews[0]->transform),
                       "dialog_panel");
  }
  ASSERT_NO_FATAL_FAILURE(NextLine());

  // The ship's left menu, the mini-games button, Vedovere Zizozi: each tapped in its hole.
  ASSERT_NO_FATAL_FAILURE(UntilHighlighted(1));
  ExpectHoleOver("chirashi-tutorial-menu", Named("BtnLeftMenu"));
  ClickOn(Named("BtnLeftMenu"), 30);
  ASSERT_NO_FATAL_FAILURE(UntilHighlighted(2));
  ClickOn(Named("BtnMiniGames"), 30);
  ASSERT_NO_FATAL_FAILURE(UntilHighlighted(3));
  ClickOn(MiniGameList()->btnVedovereZizozi->gameObject, 30);
  // The level select: round 1, then its play button, which starts the round without a ticket.
  ASSERT_NO_FATAL_FAILURE(UntilHighlighted(4));
  ClickOn(Tutorial()->lastHighlightedTarget.get(), 30);
  ASSERT_NO_FATAL_FAILURE(UntilHighlighted(5));
  ExpectHoleOver("chirashi-tutorial-play", Tutorial()->lastHighlightedTarget.get());
  ClickOn(Tutorial()->lastHighlightedTarget.get(), 30);
  auto* play = dynamic_cast<Chirashi::UIGamePlayView*>(MiniGame::CurrentFrame()->GetViewBase(MiniGame::ViewType::GamePlay));
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(FramesUntil([play] { return play->gameObject->activeInHierarchy() && Step() == 6; }));

  // The lines about the bowl, the recipe and the mix.
  for (int step = 6; step <= 9; ++step) ASSERT_NO_FATAL_FAILURE(NextLine());
  // The bowl: each ingredient dragged from its plate onto the rice as the finger shows.
  auto plate = [play](Chirashi::IngredientItem item) -> engine::GameObject* {
    for (const auto& p : play->_items) {
      if (p->GetIngredientType() == item) return p->gameObject;
    }
    return nullptr;
  };
  const Vector2 rice = Middle(play->_riceCenter->transform);
  ASSERT_FALSE(play->recipeSteps.empty());
  for (int dragged = 0; dragged < 8 && Step() < 15; ++dragged) {
    ASSERT_TRUE(FramesUntil([] { return Step() >= 10; }));
    Frames(30);
    if (!Tutorial()->currentStep()->Text.empty()) {  // step 11 between the drags
      ASSERT_NO_FATAL_FAILURE(NextLine());
      continue;
    }
    const auto item = play->recipeSteps[static_cast<std::size_t>(play->currentStepInRecipe)];
    engine::GameObject* from = plate(item);
    ASSERT_NE(from, nullptr);
    MouseDrag(Middle(from->transform), rice, 8);
    Frames(30);
  }
  ASSERT_TRUE(FramesUntil([] { return Step() == 15; }));
  // The closing lines; the last hands the round back.
  for (int step = 15; step <= 18; ++step) ASSERT_NO_FATAL_FAILURE(NextLine());
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::Tutorial_Chirashi); }));
  EXPECT_TRUE(play->gameObject->activeInHierarchy());
}

}  // namespace
