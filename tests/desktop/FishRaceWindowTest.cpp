// Fish Race in a real window: from the restaurant's HUD to the mini-game
// list, the level select, the stable and a race played with the keyboard
// and a mouse swipe, to the win pop-up with the round's rewards, and back to
// the restaurant. Each step is checked on the window's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Program.h"
#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/ui/RecyclingListView.h"
#include "frame/Singleton.h"
#include "frame/ViewManager.h"
#include "local_server/Server.h"
#include "minigames/FishRace/FishDetail.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/FishRace/InventoryView.h"
#include "minigames/LevelSelect.h"
#include "minigames/ListMiniGameView.h"
#include "minigames/ResultPopups.h"
#include "minigames/UIGameManager.h"
#include "server/APICaller.h"
#include "server/ConstAPI.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;
using engine::desktop::Window;

namespace {

class FishRaceWindowTest : public desktoptest::GameWindowTest {
 protected:
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 1800) {
    return GameWindowTest::FramesUntil(done, maxFrames);
  }
  static MiniGame::UIGameManager* Frame() { return MiniGame::CurrentFrame(); }
};

TEST_F(FishRaceWindowTest, FromTheHudToARaceWonAndBackToTheRestaurant) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  // HUD -> the left menu -> mini-games.
  ASSERT_NO_FATAL_FAILURE(OpenTheMiniGameList());
  auto* list = MiniGameList();
  const Picture listShot = Shot("fishrace-list");
  ExpectButtonDrawn(listShot, list->btnFishRace.get(), "button");
  ClickOn(list->btnFishRace->gameObject, 20);

  // The level select of the Fish Race scene.
  ASSERT_TRUE(FramesUntil([] {
    auto* levels = Frame() != nullptr ? dynamic_cast<MiniGame::UILevelSelectView*>(
                                            Frame()->GetViewBase(MiniGame::ViewType::LevelSelect))
                                      : nullptr;
    return levels != nullptr && levels->gameObject->activeInHierarchy() && !levels->scrollerLevels->activeCells().empty();
  }));
  Frames(10);
  auto* levels = dynamic_cast<MiniGame::UILevelSelectView*>(Frame()->GetViewBase(MiniGame::ViewType::LevelSelect));
  auto* first = levels->scrollerLevels->activeCells().front().second->GetComponent<MiniGame::UILevelSelectItemView>();
  ExpectButtonDrawn(Shot("fishrace-levels"), first->_btnSelect.get(), "fishrace_level_0");
  ClickOn(first->_btnSelect->gameObject, 20);

  // The stable, where a newcomer's first fish arrives: pick it and race it.
  auto* stable = dynamic_cast<FishRace::UIInventoryView*>(Frame()->GetViewBase(MiniGame::ViewType::FishInventory));
  ASSERT_TRUE(FramesUntil([&] { return !stable->_itemViews.empty() && stable->_itemViews[0]->_data.has_value(); }));
  Frames(5);
  ClickOn(stable->_itemViews[0]->_btnClick->gameObject, 20);
  auto* detail = stable->_uiFishDetailView.get();
  ASSERT_EQ(detail->page(), 1);
  const Picture detailShot = Shot("fishrace-stable");
  ExpectButtonDrawn(detailShot, detail->_btnRace.get(), "button");
  ClickOn(detail->_btnRace->gameObject, 20);
  ASSERT_TRUE(FramesUntil([] { return Frame()->currentViewType == MiniGame::ViewType::GamePlay; }));

  // The countdown, then the race: the keyboard taps and jumps, the mouse swipes.
  FishRace::GameManager* game = FishRace::GameManager::Current();
  ASSERT_TRUE(FramesUntil([] { return FishRace::GameManager::gameState == FishRace::GameState::Running; }, 400));
  for (auto& bot : game->botControllers) bot->SetBaseSpeed(0);  // a race the player wins
  // The race runs on game time, faster than the wall's: the server's clock
  // is at the race's end when its result comes.
  const std::int64_t raced = static_cast<std::int64_t>(std::time(nullptr)) + 60;
  server_.SetClock([raced] { return raced; });
  const Picture raceShot = Shot("fishrace-race");
  {
    // The gauge's green zone is drawn where the level's speed table puts it (55 to 73 at level 1).
    auto* gauge = engine::GameObject::Find("SpeedGauge");
    ASSERT_NE(gauge, nullptr);
    const Vector2 green = ScreenPointIn(static_cast<engine::RectTransform*>(gauge->transform), 0.64f, 0.3f);
    EXPECT_TRUE(Near(raceShot.AtScreen(green.x, green.y), {0.3f, 0.8f, 0.35f, 1.0f}, 14))
        << Describe(raceShot.AtScreen(green.x, green.y));
  }
  const float before = game->playerController->transform->position().x;
  Key(SDLK_SPACE);
  Key(SDLK_UP);
  EXPECT_TRUE(game->playerController->_characterActions->isJumping()) << "the up arrow jumps";
  Frames(60);
  MouseDrag({180, 200}, {185, 320});
  Frames(2);
  EXPECT_GT(game->playerController->transform->position().x, before + 4.0f) << "the fish races";
  ASSERT_TRUE(FramesUntil([] { return engine::GameObject::Find("PopupWin") != nullptr; }, 60 * 30));

  // The win pop-up with the round's rewards from the server.
  auto* win = dynamic_cast<MiniGame::UIPopupWinGame*>(Frame()->GetPopupBase(MiniGame::PopupType::POPUP_WINGAME));
  ASSERT_TRUE(FramesUntil([&] { return win->rewardUIItems[0]->gameObject->activeInHierarchy(); }));
  Frames(60);
  ExpectButtonDrawn(Shot("fishrace-win"), win->_btnReplay.get(), "button");
  EXPECT_EQ(win->rewardUIItems[0]->rewardData.id, 221);
  ClickOn(win->_btnReplay->gameObject, 20);
  ASSERT_TRUE(FramesUntil([] { return Frame() != nullptr && Frame()->currentViewType == MiniGame::ViewType::LevelSelect; }));
  ASSERT_TRUE(FramesUntil([&] { return levels->_data.totalStar == 3; }));

  // Back to the restaurant, which reopens the mini-game list.
  Frames(30);
  ClickOn(levels->_btnClose->gameObject, 20);
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Restaurant" && Active(ViewId::ListMiniGames); },
                          60 * 20));
}

}  // namespace
