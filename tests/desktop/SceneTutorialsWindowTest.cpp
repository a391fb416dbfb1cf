// The harvest and unlock-recipe tutorials in a real window, walked with the
// mouse and checked on the window's pixels: the harvest tutorial starts at
// level 3 in the restaurant, sails to Fujisan Island, harvests twice there,
// comes back and hands over to the unlock-recipe tutorial, whose five
// windows lead to its end; the island-travel tutorial starts at level 5 and
// sails to Benji Ranch for its harvest and back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/ui/Camera.h"
#include "frame/Views/BaseView.h"
#include "world/HarvestItem.h"
#include "world/IslandCards.h"
#include "world/StartJourneyView.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/ToggleWindow.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "local_server/Database.h"
#include "server/DataManager.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tutorial/IntroController.h"
#include "tutorial/UnlockRecipeTutorial.h"
#include "server/Saver.h"
#include "tutorial_scenes/HarvestTutorial.h"
#include "tutorial_scenes/IslandTravelTutorial.h"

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
    for (int i = 0; i < 6 && !movedOn() && On(window); ++i) ClickOn(window->gameObject, "BtnClose");
    ASSERT_TRUE(FramesUntil(movedOn, 300)) << shot;
  }
  void Click(engine::Vector2 at) {
    std::string why;
    ASSERT_TRUE(desktoptest::ClickAt(*window_, at, why)) << why;
    Frames(3);
  }
  static bool In(const char* scene) { return engine::SceneManager::GetActiveScene().name == scene; }
  static Map::IslandController* Card(Map::IslandId id) {
    for (auto* card : engine::Object::FindObjectsOfType<Map::IslandController>(true)) {
      if (card->id == id) return card;
    }
    return nullptr;
  }
};

TEST_F(SceneTutorialsWindowTest, TheHarvestTutorialStartsAtLevelThreeAndSailsToTheMap) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  // Level 3, for the server as for the game: the lesson's pearls come from that level on.
  OnServer([](localserver::Database& db) { db.Prepare("UPDATE players SET level = 3").Run(); });
  DataManager* data = Ddol()->DataManager.get();
  data->profileData.level = 3;
  for (const char* seen : {"buying-furniture-ingredient", "mini-game"}) data->profileData.UpdateIntroShowedLocally(seen);
  dynamic_cast<IntroController*>(Ddol()->IntroController.get())->ShowIntroByStartLevel();
  auto* view = dynamic_cast<TutorialView_Harvesting*>(View(ViewId::TutorialHarvesting));
  ASSERT_TRUE(FramesUntil([&] {
    view = dynamic_cast<TutorialView_Harvesting*>(View(ViewId::TutorialHarvesting));
    return view != nullptr && view->dialogs.count(31) != 0 && On(view->dialogs.at(31).get());
  }));
  EXPECT_TRUE(data->isPlayingTutorialHarvest);
  for (int step : {31, 32, 33}) {
    ASSERT_NO_FATAL_FAILURE(CloseWindow(view->dialogs.at(step).get(), "harvest-" + std::to_string(step), [&] {
      return step == 33 ? data->tutorialStepID == 34 : view->stepIndex == step + 1;
    }));
  }
  // The map loads and shows where to sail.
  ASSERT_TRUE(FramesUntil([&] { return In("WorldMap") && On(view->dialogs.at(34).get()); }, 2400));
  Frames(30);
  ExpectPictureDrawn(Shot("harvest-34"), static_cast<const engine::RectTransform*>(view->dialogs.at(34)->transform),
                     "dialog_panel");
  Map::IslandController* fuji = Card(Map::IslandId::KavraFujiSan);
  ASSERT_NE(fuji, nullptr);
  // The ship lies at Fujisan already: a click on its card lands there.
  Click(desktoptest::ScreenPointIn(static_cast<engine::RectTransform*>(fuji->unlockImage->transform), 0.15f, 0.2f));
  ASSERT_TRUE(FramesUntil([&] { return In("KavraFujiSan") && On(view->dialogs.at(35).get()); }, 2400));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(view->dialogs.at(35).get(), "harvest-35", [&] { return view->stepIndex == 36; }));

  // A click on the spot sends the bear along the paws; the scripted harvest shows 38.
  auto* spot = engine::Object::FindObjectOfType<HarvestItem>();
  ASSERT_NE(spot, nullptr);
  Frames(30);
  Click(OnScreen(spot->transform->position()));
  ASSERT_TRUE(FramesUntil([&] { return view->stepIndex == 38; }, 3600));
  const int pearls = data->pearl;
  ASSERT_NO_FATAL_FAILURE(CloseWindow(view->dialogs.at(38).get(), "harvest-38", [&] { return data->pearl == pearls + 10; }));
  Frames(30);
  Click(OnScreen(spot->transform->position()));
  ASSERT_TRUE(FramesUntil([&] { return view->stepIndex == 39; }, 600));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(view->dialogs.at(39).get(), "harvest-39", [&] { return On(view->dialogs.at(40).get()); }));
  Frames(150);  // the fruit grows back
  Click(OnScreen(spot->transform->position()));
  ASSERT_TRUE(FramesUntil([&] { return On(view->dialogs.at(41).get()); }, 1200));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(view->dialogs.at(41).get(), "harvest-41", [&] { return view->stepIndex == 42; }));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(view->dialogs.at(42).get(), "harvest-42", [&] { return data->tutorialStepID == 43; }));

  // Back in the restaurant: the last window's two pages, then the unlock-recipe tutorial.
  ASSERT_TRUE(FramesUntil([&] { return In("Restaurant") && On(view->dialogs.at(43).get()); }, 2400));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(view->dialogs.at(43).get(), "harvest-43", [&] { return !data->isPlayingTutorialHarvest; }));
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::TutorialUnlockingRecipe); }, 300));
  EXPECT_TRUE(data->profileData.IsShowedTutorial("harvest"));
  EXPECT_TRUE(data->playingTutorialUnlockRecipeAtLv3);
}

TEST_F(SceneTutorialsWindowTest, TheIslandTravelTutorialStartsAtLevelFiveAndSailsToBenjiRanchAndBack) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  DataManager* data = Ddol()->DataManager.get();
  data->profileData.level = 5;
  for (const char* seen : {"buying-furniture-ingredient", "mini-game", "harvest"})
    data->profileData.UpdateIntroShowedLocally(seen);
  // The Sailor's introduction has been seen: the level-5 row shows only the tutorial.
  GameData::Saver::Save(static_cast<int>(ViewId::IntroStaffView_Sailor),
                        GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::StaffComic));
  dynamic_cast<IntroController*>(Ddol()->IntroController.get())->ShowIntroByStartLevel();
  using Intro::TutorialView_IslandTraveling;
  TutorialView_IslandTraveling* view = nullptr;
  const auto window = [&view](int step) { return view->dialogs.at(step).get(); };
  ASSERT_TRUE(FramesUntil([&] {
    view = dynamic_cast<TutorialView_IslandTraveling*>(View(ViewId::TutorialIslandTraveling));
    return view != nullptr && view->dialogs.count(45) != 0 && On(view->dialogs.at(45).get());
  }));
  const auto at = [](int step) { return TutorialView_IslandTraveling::stepIndex == step; };
  ASSERT_NO_FATAL_FAILURE(CloseWindow(window(45), "travel-45", [&] { return at(46); }));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(window(46), "travel-46", [&] { return at(47); }));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(window(47), "travel-47", [&] { return data->tutorialStepID == 48; }));
  ASSERT_TRUE(FramesUntil([&] { return In("WorldMap") && On(window(48)); }, 2400));
  Frames(30);
  ExpectPictureDrawn(Shot("travel-48"), static_cast<const engine::RectTransform*>(window(48)->transform), "dialog_panel");
  // The map holds the ship at Benji Ranch: a click on its card lands there.
  Map::IslandController* benji = Card(Map::IslandId::BenjiRanch);
  ASSERT_NE(benji, nullptr);
  Click(desktoptest::ScreenPointIn(static_cast<engine::RectTransform*>(benji->unlockImage->transform), 0.15f, 0.2f));
  ASSERT_TRUE(FramesUntil([&] { return In("BenjiRanch") && On(window(49)); }, 2400));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(window(49), "travel-49", [&] { return at(50); }));
  auto* spot = engine::Object::FindObjectOfType<HarvestItem>();
  ASSERT_NE(spot, nullptr);
  Frames(30);
  Click(OnScreen(spot->transform->position()));
  ASSERT_TRUE(FramesUntil([&] { return at(52); }, 3600));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(window(52), "travel-52", [&] { return at(53); }));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(window(53), "travel-53", [&] { return at(54); }));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(window(54), "travel-54", [&] { return data->tutorialStepID == 55; }));
  ASSERT_TRUE(FramesUntil([&] { return In("Restaurant") && On(window(55)); }, 2400));
  ASSERT_NO_FATAL_FAILURE(CloseWindow(window(55), "travel-55", [&] { return !data->playingTutorialIslandTraveling; }));
  EXPECT_TRUE(data->profileData.IsShowedTutorial("travel"));
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }, 300));
}

TEST_F(SceneTutorialsWindowTest, TheUnlockRecipeWindowsAreClickedThroughToTheEnd) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  TutorialView_UnlockingRecipe::ShowThisView();
  TutorialView_UnlockingRecipe* view = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    view = dynamic_cast<TutorialView_UnlockingRecipe*>(View(ViewId::TutorialUnlockingRecipe));
    return view != nullptr && On(view->DialogOf(44));
  }));
  const auto at = [&view](int step) { return view->stepIndex == step; };
  CloseWindow(view->DialogOf(44), "unlock-44", [&] { return at(45); });
  CloseWindow(view->DialogOf(45), "unlock-45", [&] { return at(46); });
  CloseWindow(view->DialogOf(46), "unlock-46", [&] { return at(47); });
  CloseWindow(view->DialogOf(47), "unlock-47", [&] { return at(48); });
  DataManager* data = Ddol()->DataManager.get();
  CloseWindow(view->DialogOf(48), "unlock-48", [&] { return !data->playingTutorialUnlockRecipeAtLv3; });
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::TutorialUnlockingRecipe); }, 300));
  EXPECT_TRUE(data->profileData.IsShowedTutorial("unlock-recipe"));
}

}  // namespace
