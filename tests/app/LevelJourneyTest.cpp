// A player's level end to end, headless, against the local game server: a
// new player who plays the restaurant (no developer key) reaches level 2 in
// the first minutes, sees the level-up view and then reads in the level view
// the experience it has and the experience the next level needs; and the
// developer's level keys set the level on the embedded server and the HUD.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/DeveloperSettings.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/families/Levels.h"
#include "bars/LevelViews.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"
#include "shops/AllShopItemPanel.h"
#include "shops/IngredientDetailPanel.h"
#include "shops/IngredientForShopItemCell.h"
#include "shops/IngredientScrollerInShopItem.h"
#include "shops/IngredientSourceCellView.h"
#include "shops/IngredientSourceScroller.h"
#include "shops/InvolvedRecipeCellView.h"
#include "shops/RecipeCategoryFilter.h"
#include "shops/RecipeInvolvedScroller.h"
#include "shops/RecipeShop.h"
#include "shops/SauceDetailPanel.h"
#include "shops/ShopPanel.h"
#include "shops/ShopRecipeDetailPanel.h"
#include "shops/ShopSubCategoryFilter.h"
#include "shops/ShopView.h"
#include "shops/ShopWindowController.h"
#include "shops/ShowRecipeDetailButton.h"
#include "shops/ToogleSubcategory.h"
#include "tests/app/JourneyFixture.h"
#include "tests/support/server/ServerEdits.h"

namespace journey {
namespace {

class LevelJourneyTest : public JourneyTest {
 protected:
  ~LevelJourneyTest() override { DeveloperSettings::enabled = false; }

  engine::GameObject* HudPart(const std::string& name) {
    BaseView* hud = ActiveView(ViewId::ShipMenuView);
    if (hud == nullptr) return nullptr;
    for (auto* button : hud->gameObject->GetComponentsInChildren<engine::Button>()) {
      if (button->gameObject->name == name) return button->gameObject;
    }
    return nullptr;
  }
  std::string HudLevel() {
    engine::GameObject* info = HudPart("BtnShipInfo");
    if (info == nullptr) return {};
    for (auto* text : info->GetComponentsInChildren<engine::Text>()) {
      if (text->gameObject->name == "Amount") return text->text();
    }
    return {};
  }
  // What the server holds for the player: its level and its experience.
  std::pair<int, std::int64_t> ServerLevel(const std::string& email) {
    std::pair<int, std::int64_t> held;
    testsupport::WithServerRecords(serverDir(), [&](localserver::Database& db) {
      const auto id = localserver::FindPlayerByEmail(db, email);
      const auto player = id ? localserver::LoadPlayer(db, *id) : std::nullopt;
      held = {player ? player->level : 0, id ? localserver::Experience(db, *id) : -1};
    });
    return held;
  }
};

TEST_F(LevelJourneyTest, ANewPlayerPlayingTheRestaurantReachesLevelTwoAndReadsTheExperienceItHasAndNeeds) {
  const std::string email = "climber@example.org";
  ReachRestaurant(email);
  if (HasFatalFailure()) return;
  ASSERT_EQ(data().profileData.level, 1);
  ASSERT_FALSE(DeveloperSettings::enabled);

  // Customers come, eat and pay: the server counts the purchases of the
  // first table and stove and every serve.
  const float started = engine::Time::time();
  ASSERT_TRUE(PumpUntil([&] { return ServerLevel(email).first >= 2 || ServerLevel(email).second >= 22; }, 60 * 60 * 3))
      << "no serve";
  // A recipe unlocked in the recipe shop fills the level (when the serves have not yet).
  engine::GameObject* shopButton = HudPart("BtnRecipeShop");
  ASSERT_NE(shopButton, nullptr);
  Tap(shopButton);
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::ShopRecipeView); }, 300));
  auto* shop = dynamic_cast<ShopView*>(ActiveView(ViewId::ShopRecipeView));
  ASSERT_NE(shop, nullptr);
  const auto tamago = [shop]() -> engine::GameObject* {
    for (auto& cell : shop->allShopItemPanel->showRecipeDetailButtons) {
      if (cell->gameObject->activeInHierarchy() && cell->currentItem && cell->currentItem->id == 1) return cell->gameObject;
    }
    return nullptr;
  };
  ASSERT_TRUE(PumpUntil([&] { return tamago() != nullptr; }, 300));
  eng().RunSeconds(0.5f);
  Tap(tamago());
  ASSERT_TRUE(PumpUntil([&] { return shop->shopWindowController->window->isFullyOn(); }, 300));
  Tap(shop->shopWindowController->unlockUpgradeBtn->gameObject);
  ASSERT_TRUE(PumpUntil([&] { return ServerLevel(email).first == 2; }, 300)) << "the unlock fills the level";
  ASSERT_TRUE(PumpUntil([&] { return !shop->shopWindowController->isOpen(); }, 300));
  eng().RunSeconds(0.5f);
  for (auto* button : shop->gameObject->GetComponentsInChildren<engine::Button>()) {
    if (button->gameObject->name == "BtnClose") {
      Tap(button->gameObject);
      break;
    }
  }
  ASSERT_TRUE(PumpUntil([&] { return !IsActive(ViewId::ShopRecipeView); }, 300));

  // The document brings the new level: the level-up view, in the first minutes.
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::LevelUpView); }, 60 * 60)) << "no level-up";
  EXPECT_LT(engine::Time::time() - started, 5 * 60.f);
  EXPECT_EQ(data().profileData.level, 2);

  // The view goes by itself; the HUD then reads the new level.
  ASSERT_TRUE(PumpUntil([&] { return !IsActive(ViewId::LevelUpView); }, 60 * 10));
  EXPECT_EQ(HudLevel(), "2");
  // The level-up lets the level-2 intro in, once the profile is read again;
  // told to its end, it opens the mini-game list and is recorded.
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::Tutorial_MiniGame); }, 600));
  for (int page = 0; page < 30 && IsActive(ViewId::Tutorial_MiniGame); ++page) {
    eng().RunSeconds(3);
    BaseView* intro = ActiveView(ViewId::Tutorial_MiniGame);
    if (intro == nullptr) break;
    for (auto* button : intro->gameObject->GetComponentsInChildren<engine::Button>()) {
      if (button->gameObject->name == "BtnNext") Tap(button->gameObject);
    }
    Frames(2);
  }
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::ListMiniGames); }, 120));
  EXPECT_NE(data().profileData.tutorialsShowed.find("prep-rumble-intro"), std::string::npos);
  eng().RunSeconds(1);
  BaseView* list = ActiveView(ViewId::ListMiniGames);
  ASSERT_NE(list, nullptr);
  for (auto* button : list->gameObject->GetComponentsInChildren<engine::Button>()) {
    if (button->gameObject->name == "BtnClose") Tap(button->gameObject);
  }
  ASSERT_TRUE(PumpUntil([&] { return !IsActive(ViewId::ListMiniGames); }, 120));

  // The ship-info button opens the level view: the experience so far and
  // what level 3 needs, as the server has them.
  Frames(30);
  engine::GameObject* info = HudPart("BtnShipInfo");
  ASSERT_NE(info, nullptr);
  Tap(info);
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::ShowPlayerLevelView); }, 120));
  auto* view = dynamic_cast<GameView::PlayerLvView::ShowPlayerLvView*>(ActiveView(ViewId::ShowPlayerLevelView));
  ASSERT_NE(view, nullptr);
  const std::int64_t need = localserver::Catalogue::LoadEmbedded().content().levels.ToNext(2);
  ASSERT_GT(need, 0);
  // What the level view reads follows the server's document.
  ASSERT_TRUE(PumpUntil([&] { return data().currentXp == ServerLevel(email).second; }, 60 * 10));
  const auto [level, experience] = ServerLevel(email);
  EXPECT_EQ(level, 2);
  EXPECT_GT(experience, 0) << "what the unlock brought beyond level 2";
  EXPECT_EQ(view->_playerLvText->text(), "2");
  EXPECT_EQ(view->_decripText->text(), fmt::format("{}/{} exp to level 3", data().currentXp, need));
}

TEST_F(LevelJourneyTest, TheDeveloperLevelKeysSetTheLevelOnTheEmbeddedServerAndTheHud) {
  // The program's embedded server under --developer.
  server_.Stop();
  localserver::ServerSettings settings;
  settings.developerCommands = true;
  server_.SetSettings(settings);
  ASSERT_GT(server_.Start(0, serverDir()), 0);
  ConstAPI::SetBaseUrl(server_.baseUrl());
  DeveloperSettings::enabled = true;
  const std::string email = "developer@example.org";
  ReachRestaurant(email);
  if (HasFatalFailure()) return;
  PumpUntil([&] { return !IsActive(ViewId::Tutorial_BuyFurnitureIngredient); }, 600);
  ASSERT_EQ(HudLevel(), "1");

  engine::InputDriver(eng()).PressKey(engine::KeyCode::Alpha1);  // level 15
  ASSERT_TRUE(PumpUntil([&] { return ServerLevel(email).first == 15; }, 600)) << "the server's level";
  EXPECT_EQ(data().profileData.level, 15);
  EXPECT_EQ(HudLevel(), "15");
  // What level 15 opens is open on the server: the islands of the levels up to it.
  testsupport::WithServerRecords(serverDir(), [](localserver::Database& db) {
    auto q = db.Prepare("SELECT COUNT(*) FROM player_islands WHERE is_unlocked = 1 AND island_id IN (7, 8, 9, 10, 11, 14)");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Int(0), 6);
  });
}

}  // namespace
}  // namespace journey
