// The harvest and unlock-recipe tutorials in a real window, walked with the
// mouse and checked on the window's pixels: the harvest tutorial starts at
// level 3 in the restaurant and takes the player onto the world map; the
// unlock-recipe tutorial's five windows lead to its end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/ToggleWindow.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tutorial/IntroController.h"
#include "tutorial/UnlockRecipeTutorial.h"
#include "tutorial/scenes/HarvestTutorial.h"

namespace {

using Intro::TutorialView_Harvesting;
using Intro::TutorialView_UnlockingRecipe;

class SceneTutorialsWindowTest : public desktoptest::GameWindowTest {
 protected:
  static bool On(engine::ToggleWindow* window) {
    return window != nullptr && window->gameObject->activeInHierarchy() && window->isOn();
  }
  // The window's panel is drawn, and a click on its button (a second one
  // when the first only completed the typing) moves on.
  void CloseWindow(engine::ToggleWindow* window, const std::string& shot, const std::function<bool()>& movedOn) {
    ASSERT_TRUE(FramesUntil([&] { return On(window); }, 300)) << shot;
    Frames(20);
    ExpectPictureDrawn(Shot(shot), static_cast<const engine::RectTransform*>(window->transform), "dialog_panel");
    for (int i = 0; i < 6 && !movedOn(); ++i) ClickOn(window->gameObject, "BtnClose");
    ASSERT_TRUE(FramesUntil(movedOn, 300)) << shot;
  }
};

TEST_F(SceneTutorialsWindowTest, TheHarvestTutorialStartsAtLevelThreeAndSailsToTheMap) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  DataManager* data = Ddol()->DataManager.get();
  data->profileData.level = 3;
  for (const char* seen : {"buying-furniture-ingredient", "mini-game"}) data->profileData.UpdateIntroShowedLocally(seen);
  dynamic_cast<IntroController*>(Ddol()->IntroController.get())->ShowIntroByStartLevel();
  auto* view = dynamic_cast<TutorialView_Harvesting*>(View(ViewId::TutorialHarvesting));
  ASSERT_TRUE(FramesUntil([&] {
    view = dynamic_cast<TutorialView_Harvesting*>(View(ViewId::TutorialHarvesting));
    return view != nullptr && view->stepIndex == 31;
  }));
  EXPECT_TRUE(data->isPlayingTutorialHarvest);
  for (int step : {31, 32, 33}) {
    ASSERT_NO_FATAL_FAILURE(CloseWindow(view->dialogs.at(step).get(), "harvest-" + std::to_string(step), [&] {
      return step == 33 ? data->tutorialStepID == 34 : view->stepIndex == step + 1;
    }));
  }
  // The map loads and shows where to sail.
  ASSERT_TRUE(FramesUntil([&] {
    return engine::SceneManager::GetActiveScene().name == "WorldMap" && On(view->dialogs.at(34).get());
  }, 2400));
  Frames(30);
  ExpectPictureDrawn(Shot("harvest-34"), static_cast<const engine::RectTransform*>(view->dialogs.at(34)->transform),
                     "dialog_panel");
}

TEST_F(SceneTutorialsWindowTest, TheUnlockRecipeWindowsAreClickedThroughToTheEnd) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  TutorialView_UnlockingRecipe::ShowThisView();
  TutorialView_UnlockingRecipe* view = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    view = dynamic_cast<TutorialView_UnlockingRecipe*>(View(ViewId::TutorialUnlockingRecipe));
    return view != nullptr && On(view->dialog44.get());
  }));
  const auto at = [&view](int step) { return view->stepIndex == step; };
  CloseWindow(view->dialog44.get(), "unlock-44", [&] { return at(45); });
  CloseWindow(view->dialog45.get(), "unlock-45", [&] { return at(46); });
  CloseWindow(view->dialog46.get(), "unlock-46", [&] { return at(47); });
  CloseWindow(view->dialog47.get(), "unlock-47", [&] { return at(48); });
  DataManager* data = Ddol()->DataManager.get();
  CloseWindow(view->dialog48.get(), "unlock-48", [&] { return !data->playingTutorialUnlockRecipeAtLv3; });
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::TutorialUnlockingRecipe); }, 300));
  EXPECT_TRUE(data->profileData.IsShowedTutorial("unlock-recipe"));
}

}  // namespace
