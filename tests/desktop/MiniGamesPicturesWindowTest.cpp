// The mini-games in a real window show pictures, not labelled boxes: the
// mini-game list, Fish Race's level select, stable, race and win pop-up,
// a Vedovere Zizozi round with its bowl, plates and recipe strip, and the
// Gachapon machine with a prize. On every screen each name drawn had its
// picture and no asset name can be read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/Scene.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/ui/RecyclingListView.h"
#include "frame/DDOL.h"
#include "local_server/Database.h"
#include "minigames/Chirashi/GamePlayView.h"
#include "minigames/FishRace/FishDetail.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/FishRace/InventoryView.h"
#include "minigames/Gachapon/GachaponMainView.h"
#include "minigames/LevelSelect.h"
#include "minigames/ListMiniGameView.h"
#include "minigames/ResultPopups.h"
#include "minigames/UIGameManager.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tests/support/server/ServerEdits.h"

using engine::Vector2;
using engine::desktop::Picture;

namespace {

class MiniGamesPicturesWindowTest : public desktoptest::GameWindowTest {
 protected:
  MiniGamesPicturesWindowTest() { pictures_ = true; }

  static MiniGame::UIGameManager* Frame() { return MiniGame::CurrentFrame(); }
  static MiniGame::UILevelSelectView* Levels() {
    auto* levels = Frame() != nullptr
                       ? dynamic_cast<MiniGame::UILevelSelectView*>(Frame()->GetViewBase(MiniGame::ViewType::LevelSelect))
                       : nullptr;
    return levels != nullptr && levels->gameObject->activeInHierarchy() ? levels : nullptr;
  }
  // The screen rectangle of a rect transform on a screen-space canvas, or of
  // a part of it by fractions of it (0, 0 the lower left).
  static engine::Rect OnScreenRect(const engine::Transform* part, float fx0 = 0, float fy0 = 0, float fx1 = 1, float fy1 = 1) {
    const auto* rt = static_cast<const engine::RectTransform*>(part);
    const Vector2 a = desktoptest::ScreenPointIn(rt, fx0, fy0), b = desktoptest::ScreenPointIn(rt, fx1, fy1);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  // The window now: every name drawn for it had a picture, and none can be read on it.
  Picture ShownInPictures(const std::string& name) {
    Picture shot = Shot(name);
    EXPECT_FALSE(shot.empty()) << name;
    std::string bare;
    for (const auto& [sprite, pictured] : window_->renderer().drawnNames()) {
      if (!pictured) bare += " \"" + sprite + "\"";
    }
    EXPECT_TRUE(bare.empty()) << name << " drew names without a picture:" << bare;
    ExpectNoAssetNamesOn(name);
    return shot;
  }
  // From the open mini-game list to the level select of the game behind that button, its first level chosen.
  void ChooseTheFirstLevel(engine::Ref<engine::Button> GameView::ListMiniGameView::*game, const std::string& shotName) {
    ClickOn((MiniGameList()->*game)->gameObject, 20);
    MiniGame::UILevelSelectItemView* first = nullptr;
    ASSERT_TRUE(FramesUntil([&first] {
      auto* levels = Levels();
      if (levels == nullptr) return false;
      for (const auto& [index, go] : levels->scrollerLevels->activeCells()) {
        auto* cell = go->GetComponent<MiniGame::UILevelSelectItemView>();
        if (cell != nullptr && cell->hasData && cell->_data.level == 1) first = cell;
      }
      return first != nullptr;
    })) << "no level select";
    Frames(10);
    const Picture levels = ShownInPictures(shotName);
    ExpectPictureIn(levels, OnScreenRect(first->_btnSelect->transform), 40, "the first level's card");
    ClickOn(first->_btnSelect->gameObject, 20);
  }
};

TEST_F(MiniGamesPicturesWindowTest, FishRaceFromTheListToAWonRaceInPictures) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_NO_FATAL_FAILURE(OpenTheMiniGameList());
  {
    const Picture list = ShownInPictures("minigames-list-pictures");
    auto* games = MiniGameList();
    ExpectPictureIn(list, OnScreenRect(games->btnFishRace->transform), 40, "Fish Race's button");
    ExpectPictureIn(list, OnScreenRect(games->btnVedovereZizozi->transform), 40, "Vedovere Zizozi's button");
  }
  ASSERT_NO_FATAL_FAILURE(ChooseTheFirstLevel(&GameView::ListMiniGameView::btnFishRace, "fishrace-levels-pictures"));

  // The stable: the newcomer's first fish by its kind and star.
  auto* stable = dynamic_cast<FishRace::UIInventoryView*>(Frame()->GetViewBase(MiniGame::ViewType::FishInventory));
  ASSERT_NE(stable, nullptr);
  ASSERT_TRUE(FramesUntil([stable] { return !stable->_itemViews.empty() && stable->_itemViews[0]->_data.has_value(); }));
  Frames(10);
  {
    const Picture shot = ShownInPictures("fishrace-stable-pictures");
    ExpectPictureIn(shot, OnScreenRect(stable->_itemViews[0]->_imgIcon->transform), 40, "the first fish");
  }
  ClickOn(stable->_itemViews[0]->_btnClick->gameObject, 20);
  ClickOn(stable->_uiFishDetailView->_btnRace->gameObject, 20);
  ASSERT_TRUE(FramesUntil([] { return FishRace::GameManager::gameState == FishRace::GameState::Running; }, 600));
  FishRace::GameManager* game = FishRace::GameManager::Current();
  ASSERT_NE(game, nullptr);
  for (auto& bot : game->botControllers) bot->SetBaseSpeed(0);  // a race the player wins
  // To the server the race took a minute, as long as a player's would.
  testsupport::SetServerClockAhead(server_, 60);
  Frames(30);

  // The race: the water, the player's fish on its lane, the speed gauge.
  {
    const Picture shot = ShownInPictures("fishrace-race-pictures");
    const Vector2 fish = OnScreen(game->playerController->transform->position());
    ExpectPictureIn(shot, {fish.x - 20, fish.y - 20, 40, 40}, 40, "the player's fish");
    ExpectPictureIn(shot, {0, 0, static_cast<float>(desktoptest::kScreenW), desktoptest::kScreenH * 0.3f}, 30, "the track");
    engine::GameObject* gauge = Named("SpeedGauge");
    ASSERT_NE(gauge, nullptr);
    ExpectPictureIn(shot, OnScreenRect(gauge->transform), 20, "the speed gauge");
  }
  for (int i = 0; i < 4; ++i) {
    Key(SDLK_SPACE);
    Frames(20);
  }
  ASSERT_TRUE(FramesUntil([] { return engine::GameObject::Find("PopupWin") != nullptr; }, 60 * 40)) << "the race did not end";
  auto* win = dynamic_cast<MiniGame::UIPopupWinGame*>(Frame()->GetPopupBase(MiniGame::PopupType::POPUP_WINGAME));
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(FramesUntil([win] { return win->rewardUIItems[0]->gameObject->activeInHierarchy(); }));
  Frames(60);
  const Picture shot = ShownInPictures("fishrace-win-pictures");
  ExpectPictureIn(shot, OnScreenRect(win->rewardUIItems[0]->transform), 30, "the first reward");
}

TEST_F(MiniGamesPicturesWindowTest, AVedovereZizoziRoundInPictures) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_NO_FATAL_FAILURE(OpenTheMiniGameList());
  ASSERT_NO_FATAL_FAILURE(ChooseTheFirstLevel(&GameView::ListMiniGameView::btnVedovereZizozi, "chirashi-levels-pictures"));
  auto* levels = Levels();
  ASSERT_NE(levels, nullptr);
  Frames(20);
  ClickOn(levels->_btnPlay->gameObject, 20);
  auto* play = dynamic_cast<Chirashi::UIGamePlayView*>(Frame()->GetViewBase(MiniGame::ViewType::GamePlay));
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(FramesUntil([play] { return play->gameObject->activeInHierarchy() && play->config != nullptr; }));
  Frames(60);
  const Picture shot = ShownInPictures("chirashi-round-pictures");
  ExpectPictureIn(shot, OnScreenRect(play->_chirashiBowl->transform), 40, "the rice bowl");
  ASSERT_FALSE(play->_items.empty());
  for (const auto& plate : play->_items) {
    if (!plate->gameObject->activeInHierarchy()) continue;
    SCOPED_TRACE(Chirashi::IngredientName(plate->GetIngredientType()));
    // Between its name above and its stock bar below: the ingredient on its plate.
    ExpectPictureIn(shot, OnScreenRect(plate->transform, 0.25f, 0.33f, 0.75f, 0.66f), 30, "a plate with its ingredient");
  }
  ExpectPictureIn(shot, OnScreenRect(play->_recipeList->transform), 30, "the recipe strip");
}

TEST_F(MiniGamesPicturesWindowTest, TheGachaponMachineAndAPrizeInPictures) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ClickOn(Named("BtnLeftMenu"), 20);
  ClickOn(Named("BtnGachapon"), 20);
  Gachapon::GachaponMainView* main = nullptr;
  ASSERT_TRUE(FramesUntil([&main] {
    main = Frame() != nullptr ? dynamic_cast<Gachapon::GachaponMainView*>(Frame()->GetViewBase(MiniGame::ViewType::GamePlay))
                              : nullptr;
    return main != nullptr && main->gameObject->activeInHierarchy();
  }));
  Frames(30);
  {
    const Picture shot = ShownInPictures("gachapon-pictures");
    ExpectPictureIn(shot, OnScreenRect(main->_shuffleBall->transform), 40, "the machine's capsules");
    ExpectPictureIn(shot, OnScreenRect(main->_trSwivelHead.get()), 20, "the machine's handle");
  }
  ClickOn(main->_btnDrawOne->gameObject, 3);  // the day's free draw
  auto* popup = main->_oneDraw.get();
  ASSERT_TRUE(FramesUntil([popup] { return popup->_close->gameObject->activeInHierarchy(); }, 60 * 12));
  Frames(10);
  ASSERT_EQ(popup->rewards.size(), 1u);
  const Picture shot = ShownInPictures("gachapon-prize-pictures");
  ExpectPictureIn(shot, OnScreenRect(popup->_items[0]->_icon->transform), 30, popup->_items[0]->_icon->sprite.c_str());
}

}  // namespace
