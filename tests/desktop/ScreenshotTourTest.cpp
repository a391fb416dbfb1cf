// The screenshot tour: the game in a real window against its own local
// server, each test a new player played with the mouse and the keyboard to
// some of the main screens, each screen kept as a PNG of the window. A test
// fails when its screen cannot be reached (the game's own state says where
// it is) or when a kept picture is blank.
// What the pictures look like is for the other window tests.
//
// The pictures are kept in the folder KAVRA_SCREENSHOT_DIR names
// (scripts/screenshots sets it); without it, only where every window test's
// pictures go (kavra-tour-NAME.png in the temporary folder).
//
// The game starts as the window fixture starts it, without the opening story
// and the first-day tutorial (a player who has been through them); the first Prep
// Rumble shift's tutorial is skipped with its own Skip button. No developer
// setting is used: every screen is open to a new player.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "cabin/CabinGameManager.h"
#include "cabin/CabinViews.h"
#include "engine/Scene.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/RecyclingListView.h"
#include "frame/DDOL.h"
#include "frame/Views/BaseView.h"
#include "minigames/Chirashi/GamePlayView.h"
#include "minigames/FishRace/FishDetail.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/FishRace/InventoryView.h"
#include "minigames/Gachapon/GachaponMainView.h"
#include "minigames/LevelSelect.h"
#include "minigames/ListMiniGameView.h"
#include "minigames/UIGameManager.h"
#include "prep_rumble/InRoundTutorial.h"
#include "prep_rumble/LoadingRumbleGame.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RumbleGameManager.h"
#include "restaurant/NormalCustomer.h"
#include "server/DataManager.h"
#include "shops/AllFurniturePanel.h"
#include "shops/AllShopItemPanel.h"
#include "shops/FurnitureShopView.h"
#include "shops/RecipeCategoryFilter.h"
#include "shops/RecipeShop.h"
#include "shops/RestaurantFurnitureView.h"
#include "shops/ShopPanel.h"
#include "shops/ShopSubCategoryFilter.h"
#include "shops/ShopView.h"
#include "shops/ShopWindowController.h"
#include "shops/ShowFurnitureDetailBtn.h"
#include "shops/ShowRecipeDetailButton.h"
#include "shops/ToogleSubcategory.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "wiki/WikiPanels.h"
#include "wiki/WikiView.h"
#include "world/HarvestItem.h"
#include "world/IslandCards.h"

using engine::Vector2;
using engine::desktop::Picture;

namespace {

class ScreenshotTour : public desktoptest::GameWindowTest {
 protected:
  // The pictures show the game as a player sees it.
  ScreenshotTour() { pictures_ = true; }

  // How many different colours the picture shows on a grid of every fourth pixel.
  static std::size_t DistinctColours(const Picture& shot) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < shot.height(); y += 4) {
      for (int x = 0; x < shot.width(); x += 4) {
        const auto p = shot.At(x, y);
        seen.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
      }
    }
    return seen.size();
  }

  // The window's picture now, kept as name.png in the folder KAVRA_SCREENSHOT_DIR names.
  void Keep(const std::string& name) {
    const Picture shot = Shot("tour-" + name);
    ASSERT_FALSE(shot.empty()) << name;
    EXPECT_EQ(shot.width(), desktoptest::kScreenW) << name;
    EXPECT_GT(DistinctColours(shot), 8u) << name << " is blank";
    const char* folder = std::getenv("KAVRA_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0') return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    ASSERT_FALSE(error) << folder << ": " << error.message();
    std::filesystem::copy_file(desktoptest::ShotPath("tour-" + name),
                               std::filesystem::path(folder) / (name + ".png"),
                               std::filesystem::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << name << ": " << error.message();
  }

  static bool In(const char* scene) { return engine::SceneManager::GetActiveScene().name == scene; }
  static Vector2 Middle(const engine::Transform* t) {
    return desktoptest::ScreenPointIn(static_cast<const engine::RectTransform*>(t), 0.5f, 0.5f);
  }
  static MiniGame::UIGameManager* Frame() { return MiniGame::CurrentFrame(); }

  // The customers in the room, and whether one of them sits at a table.
  static int Customers(bool* oneSeated) {
    int n = 0;
    *oneSeated = false;
    for (NormalCustomer* c : engine::Object::FindObjectsOfType<NormalCustomer>()) {
      n += 1;
      const auto s = c->currentState;
      if (s >= Restaurant::State::OrderWasMade && s <= Restaurant::State::Eating && c->selectedTable) *oneSeated = true;
    }
    return n;
  }
  static Map::IslandController* Card(Map::IslandId id) {
    for (auto* card : engine::Object::FindObjectsOfType<Map::IslandController>(true)) {
      if (card->id == id) return card;
    }
    return nullptr;
  }
  // The level select's cell of that level, once the list shows it.
  static MiniGame::UILevelSelectItemView* LevelCell(int level) {
    auto* levels =
        Frame() != nullptr
            ? dynamic_cast<MiniGame::UILevelSelectView*>(Frame()->GetViewBase(MiniGame::ViewType::LevelSelect))
            : nullptr;
    if (levels == nullptr || !levels->gameObject->activeInHierarchy()) return nullptr;
    for (const auto& [index, go] : levels->scrollerLevels->activeCells()) {
      auto* cell = go->GetComponent<MiniGame::UILevelSelectItemView>();
      if (cell != nullptr && cell->hasData && cell->_data.level == level) return cell;
    }
    return nullptr;
  }
  // From the mini-game list to level 1's confirmation of the game behind that button of the list.
  void ChooseTheFirstLevel(engine::Ref<engine::Button> GameView::ListMiniGameView::*game) {
    ASSERT_NO_FATAL_FAILURE(OpenTheMiniGameList());
    ClickOn((MiniGameList()->*game)->gameObject, 20);
    MiniGame::UILevelSelectItemView* first = nullptr;
    ASSERT_TRUE(FramesUntil([&first] { return (first = LevelCell(1)) != nullptr; })) << "no level select";
    Frames(10);
    ClickOn(first->_btnSelect->gameObject, 20);
  }
  // Whether a cell of the list is shown with what it offers.
  template <class Cells, class Offers>
  static bool AnyCellShows(const Cells& cells, Offers offers) {
    for (const auto& cell : cells) {
      if (cell->gameObject->activeInHierarchy() && offers(*cell)) return true;
    }
    return false;
  }
  // The view the HUD's button opens, kept once it is filled, and closed with its own button.
  template <class V>
  void VisitFromTheHud(const char* button, ViewId id, const std::string& name, bool (*filled)(V*)) {
    ClickOn(View(ViewId::ShipMenuView)->gameObject, button);
    ASSERT_TRUE(FramesUntil([id, filled] {
      auto* view = dynamic_cast<V*>(View(id));
      return view != nullptr && view->gameObject->activeInHierarchy() && filled(view);
    })) << name
        << " did not open with its goods";
    Frames(30);
    ASSERT_NO_FATAL_FAILURE(Keep(name));
    ClickOn(View(id)->gameObject, "BtnClose");
    ASSERT_TRUE(FramesUntil([id] { return !Active(id); })) << name << " did not close";
  }
  // A new player signed in, through the HUD's left menu to the travel pop-up and on by its button.
  void SignInAndTravelBy(const char* button) {
    ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
    ClickOn(Named("BtnLeftMenu"), 20);
    ClickOn(Named("BtnTravel"), 20);
    ASSERT_TRUE(FramesUntil([] { return Active(ViewId::PopupTravel); }));
    Frames(30);
    ClickOn(View(ViewId::PopupTravel)->gameObject, button);
  }
};

TEST_F(ScreenshotTour, SignInTheRestaurantItsKitchenTheShopsAndTheWiki) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView) && !Active(ViewId::Loading_Splash); }));
  Frames(60);
  ASSERT_NO_FATAL_FAILURE(Keep("sign-in"));
  ClickOn(Named("BtnLoginBy_Facebook"), 20);
  ASSERT_TRUE(FramesUntil([] { return Named("BtnSignIn") != nullptr; }, 300));
  ClickOn(Named("BtnSignIn"), 20);
  ASSERT_NO_FATAL_FAILURE(WaitForTheRestaurant());
  bool seated = false;
  ASSERT_TRUE(FramesUntil([&seated] { return Customers(&seated) >= 4 && seated; }, 60 * 30))
      << Customers(&seated) << " customers, one seated: " << seated;
  ASSERT_NO_FATAL_FAILURE(Keep("restaurant"));

  // A swipe to the left slides the camera over to the kitchen, one to the right back.
  ASSERT_NO_FATAL_FAILURE(SwipeTo(true, 250));
  Frames(60);
  ASSERT_NO_FATAL_FAILURE(Keep("kitchen"));
  ASSERT_NO_FATAL_FAILURE(SwipeTo(false, 250));
  Frames(60);

  ASSERT_NO_FATAL_FAILURE(
      VisitFromTheHud<ShopView>("BtnRecipeShop", ViewId::ShopRecipeView, "recipe-shop", [](ShopView* shop) {
        return AnyCellShows(shop->allShopItemPanel->showRecipeDetailButtons,
                            [](auto& cell) { return cell.currentItem; });
      }));
  ASSERT_NO_FATAL_FAILURE(VisitFromTheHud<FurnitureShopView>(
      "BtnRestaurantFurniture", ViewId::RestaurantFurnitureView, "furniture-shop", [](FurnitureShopView* shop) {
        return AnyCellShows(shop->allFurniturePanel->_showFurnitureDetailBtnList, [](auto& cell) { return cell.data; });
      }));

  ClickOn(Named("BtnLeftMenu"), 20);
  ClickOn(Named("BtnWiki"), 20);
  ASSERT_TRUE(FramesUntil([] {
    auto* wiki = dynamic_cast<Wiki::WikiView*>(View(ViewId::WikiView));
    return wiki != nullptr && wiki->gameObject->activeInHierarchy() && !wiki->allStaffPanel->items.empty();
  })) << "the wiki lists no staff";
  Frames(30);
  ASSERT_NO_FATAL_FAILURE(Keep("wiki"));
}

TEST_F(ScreenshotTour, TheWorldMapAndAnIsland) {
  ASSERT_NO_FATAL_FAILURE(SignInAndTravelBy("BtnWorldMap"));
  ASSERT_TRUE(FramesUntil([] {
    Map::IslandController* home = Card(Map::IslandId::KavraFujiSan);
    return In("WorldMap") && !Active(ViewId::Loading_RestaurantToIslandMap) && home != nullptr && home->isUnlock;
  })) << "no world map with the ship's island open";
  Frames(30);
  ASSERT_NO_FATAL_FAILURE(Keep("world-map"));

  // The island the ship lies at: a tap on its card goes ashore.
  ClickOn(Card(Map::IslandId::KavraFujiSan)->unlockButton.get(), 20);
  ASSERT_TRUE(FramesUntil([] {
    auto* spot = engine::Object::FindObjectOfType<HarvestItem>();
    return In("KavraFujiSan") && !Active(ViewId::Loading_MapToIsland) && spot != nullptr && spot->harvestable;
  })) << "not ashore at a harvest spot";
  Frames(60);
  ASSERT_NO_FATAL_FAILURE(Keep("island"));
}

TEST_F(ScreenshotTour, FishRaceMidRace) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_NO_FATAL_FAILURE(ChooseTheFirstLevel(&GameView::ListMiniGameView::btnFishRace));
  // The stable, where a newcomer's first fish arrives: picked and raced.
  auto* stable = dynamic_cast<FishRace::UIInventoryView*>(Frame()->GetViewBase(MiniGame::ViewType::FishInventory));
  ASSERT_NE(stable, nullptr);
  ASSERT_TRUE(FramesUntil([stable] { return !stable->_itemViews.empty() && stable->_itemViews[0]->_data.has_value(); }))
      << "no fish in the stable";
  Frames(5);
  ClickOn(stable->_itemViews[0]->_btnClick->gameObject, 20);
  ClickOn(stable->_uiFishDetailView->_btnRace->gameObject, 20);
  ASSERT_TRUE(FramesUntil([] { return FishRace::GameManager::gameState == FishRace::GameState::Running; }, 600))
      << "the race did not start";
  // Under way, the gauge tapped now and then.
  for (int i = 0; i < 6; ++i) {
    Key(SDLK_SPACE);
    Frames(20);
  }
  ASSERT_EQ(FishRace::GameManager::gameState, FishRace::GameState::Running);
  ASSERT_NO_FATAL_FAILURE(Keep("fish-race"));
}

TEST_F(ScreenshotTour, AVedovereZizoziRound) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_NO_FATAL_FAILURE(ChooseTheFirstLevel(&GameView::ListMiniGameView::btnVedovereZizozi));
  Frames(30);
  auto* levels = dynamic_cast<MiniGame::UILevelSelectView*>(Frame()->GetViewBase(MiniGame::ViewType::LevelSelect));
  ClickOn(levels->_btnPlay->gameObject, 20);
  auto* play = dynamic_cast<Chirashi::UIGamePlayView*>(Frame()->GetViewBase(MiniGame::ViewType::GamePlay));
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(FramesUntil([play] { return play->gameObject->activeInHierarchy() && play->config != nullptr; }))
      << "the round did not start";
  Frames(30);
  // The bowl's first two steps dragged from their plates onto the rice.
  const Vector2 rice = Middle(play->_riceCenter->transform);
  for (int step = 0; step < 2; ++step) {
    const Chirashi::IngredientItem item = play->recipeSteps[static_cast<std::size_t>(step)];
    Chirashi::ChirashiItemView* plate = nullptr;
    for (const auto& p : play->_items) {
      if (p->GetIngredientType() == item) plate = p.get();
    }
    ASSERT_NE(plate, nullptr) << Chirashi::IngredientName(item);
    MouseDrag(Middle(plate->transform), rice, 8);
    ASSERT_EQ(play->currentStepInRecipe, step + 1) << Chirashi::IngredientName(item);
  }
  Frames(20);
  ASSERT_NO_FATAL_FAILURE(Keep("vedovere-zizozi"));
}

TEST_F(ScreenshotTour, Gachapon) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ClickOn(Named("BtnLeftMenu"), 20);
  ClickOn(Named("BtnGachapon"), 20);
  ASSERT_TRUE(FramesUntil([] {
    auto* main = Frame() != nullptr ? Frame()->GetViewBase(MiniGame::ViewType::GamePlay) : nullptr;
    return dynamic_cast<Gachapon::GachaponMainView*>(main) != nullptr && main->gameObject->activeInHierarchy();
  })) << "no Gachapon machine";
  Frames(30);
  ASSERT_NO_FATAL_FAILURE(Keep("gachapon"));
}

TEST_F(ScreenshotTour, PrepRumbleMidRound) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  PrepRumble::RoundSelectorItemCellView* first = OpenThePrepRumbleShifts();
  ASSERT_NE(first, nullptr);
  Frames(10);
  // Shift 1 for a ticket; the shift loads behind its curtain, then its tutorial is skipped.
  PrepRumble::LoadingRumbleGame* curtain = PlayToTheCurtain(first);
  ASSERT_NE(curtain, nullptr);
  Frames(10);
  ASSERT_NO_FATAL_FAILURE(PastTheCurtainAndTheTutorial(curtain));
  PrepRumble::RumbleGameManager* game = PrepRumble::RumbleGameManager::Current();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(
      FramesUntil([game] { return game->PlayTime <= game->playTimePlayerHave - 4 && !game->isTimeUp; }, 60 * 20))
      << "the shift's clock did not run";
  ASSERT_NO_FATAL_FAILURE(Keep("prep-rumble"));
}

TEST_F(ScreenshotTour, TheCabin) {
  ASSERT_NO_FATAL_FAILURE(SignInAndTravelBy("BtnCabin"));
  ASSERT_TRUE(FramesUntil([] {
    Cabin::CabinGameManager* cabin = Cabin::CabinGameManager::Current();
    return cabin != nullptr && cabin->roomsBuilt() && Frame() != nullptr &&
           dynamic_cast<Cabin::UIGameView*>(Frame()->GetViewBase(MiniGame::ViewType::GamePlay)) != nullptr;
  })) << "no cabin";
  Frames(60);
  ASSERT_NO_FATAL_FAILURE(Keep("cabin"));
}

}  // namespace
