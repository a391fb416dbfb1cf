// Vedovere Zizozi and Gachapon in a real window, played with the mouse and
// checked on the window's pixels: a round of level 41 with ingredients
// dragged onto the rice, the octopus shooed away and an empty sauce plate
// refilled by pouring; and a free Gachapon draw with its prize.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/RecyclingListView.h"
#include "frame/DDOL.h"
#include "local_server/Database.h"
#include "minigames/Chirashi/GameManager.h"
#include "minigames/Chirashi/GamePlayView.h"
#include "minigames/Chirashi/RefillPopups.h"
#include "minigames/Gachapon/GachaponMainView.h"
#include "minigames/LevelSelect.h"
#include "minigames/ListMiniGameView.h"
#include "minigames/ResultPopups.h"
#include "minigames/UIGameManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;
using I = Chirashi::IngredientItem;

namespace {

class MiniGamesWindowTest : public desktoptest::GameWindowTest {
 protected:
  static MiniGame::UIGameManager* Frame() { return MiniGame::CurrentFrame(); }
  static Vector2 Middle(const engine::Transform* t) {
    return ScreenPointIn(static_cast<const engine::RectTransform*>(t), 0.5f, 0.5f);
  }
  // The player has cleared the first levels of a game.
  void ClearLevels(int game, int levels) {
    OnServer([&](localserver::Database& db) {
      for (int level = 1; level <= levels; ++level) {
        db.Prepare("INSERT INTO minigame_levels (player_id, game_id, level, star) VALUES (1, ?, ?, 1)")
            .Bind(game, level)
            .Run();
      }
    });
  }
  // The server's tokens and tickets of the player, read again by the game as a currency refresh does.
  void GrantOnServer(int tokens, int tickets) {
    OnServer([&](localserver::Database& db) {
      db.Prepare("UPDATE players SET gachapon_token = ?, ticket = ? WHERE id = 1").Bind(tokens, tickets).Run();
    });
    bool read = false;
    Ddol()->ApiCaller->GetProfile_UpdateCurrency([&read] { read = true; });
    ASSERT_TRUE(FramesUntil([&read] { return read; }));
  }
  // From the HUD through the left menu to the Gachapon screen, shown and settled.
  void OpenGachapon(Gachapon::GachaponMainView** main) {
    ClickOn(Named("BtnLeftMenu"), 20);
    ClickOn(Named("BtnGachapon"), 20);
    ASSERT_TRUE(FramesUntil([main] {
      *main = Frame() != nullptr
                  ? dynamic_cast<Gachapon::GachaponMainView*>(Frame()->GetViewBase(MiniGame::ViewType::GamePlay))
                  : nullptr;
      return *main != nullptr && (*main)->gameObject->activeInHierarchy();
    }));
    Frames(30);
  }
  // The label's text while it changes, until it reads `until`.
  std::vector<std::string> Follow(const engine::Text* label, const std::string& until) {
    std::vector<std::string> seen{label->text()};
    EXPECT_TRUE(FramesUntil([&] {
      if (seen.back() != label->text()) seen.push_back(label->text());
      return label->text() == until;
    })) << "the label stayed at " << label->text();
    return seen;
  }
};

TEST_F(MiniGamesWindowTest, AVedovereZizoziRoundPlayedWithTheMouse) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_NO_FATAL_FAILURE(ClearLevels(3, 40));
  // Round 41's refill tutorial was seen before: the round is played without it.
  GameData::Saver::Save(3, GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::StartMiniGameLevel) + "-41");

  // HUD -> the left menu -> mini-games -> Vedovere Zizozi.
  ASSERT_NO_FATAL_FAILURE(OpenTheMiniGameList());
  auto* list = MiniGameList();
  ExpectButtonDrawn(Shot("chirashi-list"), list->btnVedovereZizozi.get(), "button");
  ClickOn(list->btnVedovereZizozi->gameObject, 20);

  // The level select opens on level 41, the player's current one.
  MiniGame::UILevelSelectItemView* cell41 = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    auto* levels = Frame() != nullptr ? dynamic_cast<MiniGame::UILevelSelectView*>(
                                            Frame()->GetViewBase(MiniGame::ViewType::LevelSelect))
                                      : nullptr;
    if (levels == nullptr || !levels->gameObject->activeInHierarchy()) return false;
    for (const auto& [index, go] : levels->scrollerLevels->activeCells()) {
      auto* cell = go->GetComponent<MiniGame::UILevelSelectItemView>();
      if (cell != nullptr && cell->hasData && cell->_data.level == 41) cell41 = cell;
    }
    return cell41 != nullptr;
  }));
  Frames(10);
  auto* levels = dynamic_cast<MiniGame::UILevelSelectView*>(Frame()->GetViewBase(MiniGame::ViewType::LevelSelect));
  ExpectButtonDrawn(Shot("chirashi-levels"), cell41->_btnSelect.get(), "chirashi_level_1");
  ClickOn(cell41->_btnSelect->gameObject, 20);
  Frames(30);
  ExpectButtonDrawn(Shot("chirashi-confirm"), levels->_btnPlay.get(), "button");
  ClickOn(levels->_btnPlay->gameObject, 20);
  auto* play = dynamic_cast<Chirashi::UIGamePlayView*>(Frame()->GetViewBase(MiniGame::ViewType::GamePlay));
  ASSERT_TRUE(FramesUntil([&] { return play->gameObject->activeInHierarchy() && play->config != nullptr; }));
  ASSERT_EQ(play->config->level, 41);
  Frames(5);
  auto plate = [&](I item) -> Chirashi::ChirashiItemView* {
    for (const auto& p : play->_items) {
      if (p->GetIngredientType() == item) return p.get();
    }
    return nullptr;
  };

  // Two steps of the bowl dragged from their plates onto the rice.
  const Vector2 rice = Middle(play->_riceCenter->transform);
  for (int step = 0; step < 2; ++step) {
    const I item = play->recipeSteps[static_cast<std::size_t>(step)];
    MouseDrag(Middle(plate(item)->transform), rice, 8);
    ASSERT_EQ(play->currentStepInRecipe, step + 1) << Chirashi::IngredientName(item);
  }
  {
    const Picture shot = Shot("chirashi-two-steps");
    for (int step = 0; step < 2; ++step) {
      auto* icon = play->_recipeList->_itemsCache[static_cast<std::size_t>(step)].get();
      ExpectPictureDrawn(shot, static_cast<const engine::RectTransform*>(icon->_checkState->stateChildren[1]->transform),
                         "chirashi_tick");
    }
  }

  // The octopus comes for the bowl; a click sends it back empty-handed.
  auto* thief = play->_smackThiefController.get();
  const Vector2 rest = Middle(thief->transform);
  thief->StartStealing(false);  // as the level's draw would
  Frames(40);
  ClickOn(thief->gameObject, 1);
  EXPECT_TRUE(thief->isStopping);
  ASSERT_TRUE(FramesUntil([&] { return !thief->isStealing; }, 120));
  Frames(2);
  EXPECT_EQ(play->currentStepInRecipe, 2) << "nothing was taken";
  {
    const Picture shot = Shot("chirashi-octopus");
    const Vector2 at = Middle(thief->transform);
    EXPECT_NEAR(at.x, rest.x, 1.0f);
    const engine::Color octopus = engine::desktop::StableColor("chirashi_octopus_tentacle");
    const auto* rect = static_cast<const engine::RectTransform*>(thief->transform);
    const Vector2 corner = ScreenPointIn(rect, 0.15f, 0.85f);
    EXPECT_TRUE(desktoptest::Near(shot.AtScreen(corner.x, corner.y), octopus, 12))
        << desktoptest::Describe(shot.AtScreen(corner.x, corner.y));
  }

  // An empty sauce plate: a click opens its refill, a pour to the lines fills it again.
  Chirashi::GameManager::Current()->TakeAllIngredient(I::Umami_Sauce);
  Chirashi::ChirashiItemView* umami = plate(I::Umami_Sauce);
  Frames(2);
  {
    const Picture shot = Shot("chirashi-empty-plate");
    const auto* stock = static_cast<const engine::RectTransform*>(umami->_stateView->_stateView->stateChildren[2]->transform);
    const Vector2 at = ScreenPointIn(stock, 0.05f, 0.5f);
    EXPECT_TRUE(desktoptest::Near(shot.AtScreen(at.x, at.y), {0.9f, 0.25f, 0.2f, 1.0f}, 14))
        << "the red refill sign " << desktoptest::Describe(shot.AtScreen(at.x, at.y));
  }
  ClickOn(umami->gameObject, 40);
  auto* sauce = dynamic_cast<Chirashi::PopupRefillingSauce*>(Frame()->GetPopupBase(MiniGame::PopupType::POPUP_REFILL_SAUCE_UMAMI));
  ASSERT_TRUE(sauce->gameObject->activeInHierarchy());
  ASSERT_TRUE(sauce->takesInput());
  const Vector2 panel = Middle(sauce->content.get());
  MouseDrag(panel, {panel.x, panel.y - 150}, 3);  // swipe down: pour
  ASSERT_TRUE(FramesUntil([&] { return sauce->_imgFill->fillAmount() > 0.76f; }, 400));
  MouseDrag(panel, {panel.x, panel.y + 150}, 2);  // swipe up between the lines
  ASSERT_TRUE(sauce->completing()) << "stopped at " << sauce->_imgFill->fillAmount();
  ExpectPictureDrawn(Shot("chirashi-pour"), static_cast<const engine::RectTransform*>(sauce->_bowlState->transform->GetChild(0)),
                     "chirashi_sauce_bottle");
  ASSERT_TRUE(FramesUntil([&] { return umami->current == umami->max; }, 300));
  Frames(40);
  {
    const Picture shot = Shot("chirashi-refilled");
    const auto* full = static_cast<const engine::RectTransform*>(umami->_stateView->_stateView->stateChildren[0]->transform);
    const Vector2 at = ScreenPointIn(full, 0.5f, 0.5f);
    EXPECT_TRUE(desktoptest::Near(shot.AtScreen(at.x, at.y), {0.3f, 0.85f, 0.4f, 1.0f}, 14))
        << "the full stock bar " << desktoptest::Describe(shot.AtScreen(at.x, at.y));
  }
  EXPECT_FALSE(sauce->gameObject->activeInHierarchy());

  // Pause, quit, and the level select is back.
  ClickOn(play->_btnPause->gameObject, 40);
  auto* pause = dynamic_cast<MiniGame::UIPopupPause*>(Frame()->GetPopupBase(MiniGame::PopupType::POPUP_PAUSE));
  ClickOn(pause->btnQuit->gameObject, 20);
  ClickOn(pause->_btnYes->gameObject, 20);
  ASSERT_TRUE(FramesUntil([] { return Frame()->currentViewType == MiniGame::ViewType::LevelSelect; }));
  Frames(30);
  ExpectButtonDrawn(Shot("chirashi-back"), levels->_btnClose.get(), "button");
}

TEST_F(MiniGamesWindowTest, AFreeGachaponDrawShowsItsPrize) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  Gachapon::GachaponMainView* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenGachapon(&main));
  const Picture screen = Shot("gachapon");
  ExpectButtonDrawn(screen, main->_btnDrawOne.get(), "button");
  EXPECT_EQ(main->_tmpOneDraw->text(), "0") << "the day's free draw";
  EXPECT_TRUE(main->_notiFree->activeInHierarchy());

  ClickOn(main->_btnDrawOne->gameObject, 3);
  EXPECT_FALSE(main->_btnBack->interactable()) << "no way out during the draw";
  // The capsules shuffle once the server has drawn the prize.
  EXPECT_TRUE(FramesUntil([&] { return main->_shuffleBall->currentStateIndex == 1; }, 120))
      << "state " << main->_shuffleBall->currentStateIndex;
  Frames(20);
  ExpectPictureDrawn(Shot("gachapon-shuffling"), static_cast<const engine::RectTransform*>(main->_shuffleBall->transform),
                     "gachapon_capsules_shuffling");
  auto* popup = main->_oneDraw.get();
  ASSERT_TRUE(FramesUntil([&] { return popup->_close->gameObject->activeInHierarchy(); }, 60 * 12));
  Frames(10);
  ASSERT_EQ(popup->rewards.size(), 1u);
  const std::string sprite = popup->_items[0]->_icon->sprite;
  ASSERT_FALSE(sprite.empty());
  ExpectPictureDrawn(Shot("gachapon-prize"), popup->_items[0]->_icon->rectTransform(), sprite);
  EXPECT_EQ(popup->_tmpYouHave->text().rfind("You have received ", 0), 0u) << popup->_tmpYouHave->text();

  ClickOn(popup->_close->gameObject, 20);
  ASSERT_TRUE(FramesUntil([&] { return !popup->gameObject->activeInHierarchy(); }, 400));
  Frames(20);
  EXPECT_TRUE(main->_btnBack->interactable());
  EXPECT_EQ(main->_tmpOneDraw->text(), "1") << "the free draw is used";
  ClickOn(main->_btnBack->gameObject, 20);
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Restaurant" && Active(ViewId::ShipMenuView); },
                          60 * 20));
}

// The Gachapon screen's token amount and the level select's ticket count
// show the balances as soon as they open and follow their changes: drawn in
// the window, not only set in the labels.
TEST_F(MiniGamesWindowTest, TheTokenAndTicketCountersShowTheBalancesAndFollowTheirChanges) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_NO_FATAL_FAILURE(GrantOnServer(12, 2));
  DataManager* data = Ddol()->DataManager.get();
  ASSERT_EQ(data->gachaponToken, 12);

  // Ten tokens pay for ten draws: the amount counts down from 12 to 2.
  Gachapon::GachaponMainView* main = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenGachapon(&main));
  const engine::Text* tokens = Part(Part(main->gameObject, "Tokens"), "Amount")->GetComponent<engine::Text>();
  EXPECT_EQ(tokens->text(), "12") << "shown when the screen opens";
  const std::vector<bool> before = desktoptest::Ink(Shot("gachapon-tokens"), tokens);
  EXPECT_GT(desktoptest::InkCount(before), 5) << "the amount is drawn";
  ClickOn(main->_btnDrawTen->gameObject, 3);
  const std::vector<std::string> counted = Follow(tokens, "2");
  EXPECT_GE(counted.size(), 3u) << "the amount counts through values on its way down";
  const std::vector<bool> after = desktoptest::Ink(Shot("gachapon-tokens-spent"), tokens);
  EXPECT_GT(desktoptest::InkCount(after), 5);
  EXPECT_NE(after, before) << "the drawn amount changed";
  auto* popup = main->_tenDraw.get();
  ASSERT_TRUE(FramesUntil([&] { return popup->_close->gameObject->activeInHierarchy(); }, 60 * 15));
  Frames(10);
  ClickOn(popup->_close->gameObject, 20);
  ASSERT_TRUE(FramesUntil([&] { return !popup->gameObject->activeInHierarchy() && main->_btnBack->interactable(); }, 600));
  ClickOn(main->_btnBack->gameObject, 20);
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Restaurant" && Active(ViewId::ShipMenuView); },
                          60 * 20));
  Frames(30);

  // The level select shows the tickets out of the most one can hold, and follows a refresh that brings more.
  ASSERT_NO_FATAL_FAILURE(OpenTheMiniGameList());
  ClickOn(MiniGameList()->btnVedovereZizozi->gameObject, 20);
  MiniGame::UILevelSelectView* levels = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    levels = Frame() != nullptr
                 ? dynamic_cast<MiniGame::UILevelSelectView*>(Frame()->GetViewBase(MiniGame::ViewType::LevelSelect))
                 : nullptr;
    return levels != nullptr && levels->gameObject->activeInHierarchy();
  }));
  Frames(30);
  const std::string max = "/" + std::to_string(data->GetMaxMiniGameTicket());
  const engine::Text* tickets = Part(Part(levels->gameObject, "Tickets"), "Amount")->GetComponent<engine::Text>();
  EXPECT_EQ(tickets->text(), std::to_string(data->miniGameTicket) + max);
  const std::vector<bool> held = desktoptest::Ink(Shot("chirashi-tickets"), tickets);
  EXPECT_GT(desktoptest::InkCount(held), 5) << "the tickets are drawn";
  ASSERT_NO_FATAL_FAILURE(GrantOnServer(data->gachaponToken, data->miniGameTicket + 40));
  Follow(tickets, std::to_string(data->miniGameTicket) + max);
  Frames(5);
  const std::vector<bool> more = desktoptest::Ink(Shot("chirashi-tickets-more"), tickets);
  EXPECT_GT(desktoptest::InkCount(more), 5);
  EXPECT_NE(more, held) << "the drawn count changed";
}

}  // namespace
