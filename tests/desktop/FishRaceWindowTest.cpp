// Fish Race in a real window: from the restaurant's HUD to the mini-game
// list, the level select, the stable and a race played with the keyboard
// and a mouse swipe, to the win pop-up with the round's rewards, and back to
// the restaurant. Each step is checked on the window's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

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
  void Click(engine::GameObject* go) { ClickOn(go, 20); }
  void Key(SDL_Keycode key) {
    std::string why;
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = key;
    down.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_TRUE(desktoptest::PushEvent(*window_, down, why)) << why;
    Frames(2);
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    ASSERT_TRUE(desktoptest::PushEvent(*window_, up, why)) << why;
    Frames(2);
  }
  // A mouse drag from one screen point to another, release at the end.
  void Swipe(Vector2 from, Vector2 to) {
    std::string why;
    const int h = window_->pixelHeight() - 1;
    auto motion = [&](Vector2 p) {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.x = static_cast<int>(p.x);
      e.motion.y = h - static_cast<int>(p.y);
      ASSERT_TRUE(desktoptest::PushEvent(*window_, e, why)) << why;
    };
    auto button = [&](Uint32 type, Vector2 p) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = static_cast<int>(p.x);
      e.button.y = h - static_cast<int>(p.y);
      ASSERT_TRUE(desktoptest::PushEvent(*window_, e, why)) << why;
    };
    motion(from);
    button(SDL_MOUSEBUTTONDOWN, from);
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
      motion({from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5});
      Frames(1);
    }
    button(SDL_MOUSEBUTTONUP, to);
    Frames(2);
  }
  Picture Shot(const std::string& name) {
    // The pointer goes out of the way, so no button is drawn hovered.
    SDL_Event away{};
    away.type = SDL_MOUSEMOTION;
    away.motion.x = 1;
    away.motion.y = 1;
    std::string moved;
    EXPECT_TRUE(desktoptest::PushEvent(*window_, away, moved)) << moved;
    Frames(2);
    return GameWindowTest::Shot("fishrace-" + name);
  }
  // The picture of a button in its normal state at its rectangle's corners.
  void ExpectButtonDrawn(const Picture& shot, const engine::Button* button, const char* sprite) {
    ASSERT_NE(button, nullptr);
    const engine::Color colour = engine::desktop::Multiply(engine::desktop::StableColor(sprite),
                                                           engine::desktop::StateTint(engine::SelectionState::Normal));
    const auto* rect = button->targetGraphic->rectTransform();
    // Clear of the caption and of the sprite name the placeholder writes in its top-left corner.
    for (Vector2 f : {Vector2{0.05f, 0.1f}, Vector2{0.95f, 0.1f}, Vector2{0.95f, 0.9f}}) {
      const Vector2 at = ScreenPointIn(rect, f.x, f.y);
      EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), colour, 12)) << button->gameObject->name << " " << Describe(shot.AtScreen(at.x, at.y));
    }
  }
  static engine::GameObject* Named(const char* name) { return engine::GameObject::Find(name); }
  static MiniGame::UIGameManager* Frame() { return MiniGame::CurrentFrame(); }
};

TEST_F(FishRaceWindowTest, FromTheHudToARaceWonAndBackToTheRestaurant) {
  // Sign in with the stand-in social account.
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView) && !Active(ViewId::Loading_Splash); }));
  Frames(60);
  Click(Named("BtnLoginBy_Facebook"));
  ASSERT_TRUE(FramesUntil([] { return Named("BtnSignIn") != nullptr; }, 300));
  Click(Named("BtnSignIn"));
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }));
  Frames(90);
  // HUD -> the left menu -> mini-games.
  Click(Named("BtnLeftMenu"));
  Click(Named("BtnMiniGames"));
  ASSERT_TRUE(FramesUntil([] {
    auto* list = engine::Object::FindObjectOfType<GameView::ListMiniGameView>();
    return list != nullptr && list->vListMinigames && list->vListMinigames->activeInHierarchy();
  }));
  Frames(30);
  auto* list = engine::Object::FindObjectOfType<GameView::ListMiniGameView>();
  const Picture listShot = Shot("list");
  ExpectButtonDrawn(listShot, list->btnFishRace.get(), "button");
  Click(list->btnFishRace->gameObject);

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
  ExpectButtonDrawn(Shot("levels"), first->_btnSelect.get(), "level_background_0");
  Click(first->_btnSelect->gameObject);

  // The stable, where a newcomer's first fish arrives: pick it and race it.
  auto* stable = dynamic_cast<FishRace::UIInventoryView*>(Frame()->GetViewBase(MiniGame::ViewType::FishInventory));
  ASSERT_TRUE(FramesUntil([&] { return !stable->_itemViews.empty() && stable->_itemViews[0]->_data.has_value(); }));
  Frames(5);
  Click(stable->_itemViews[0]->_btnClick->gameObject);
  auto* detail = stable->_uiFishDetailView.get();
  ASSERT_EQ(detail->page(), 1);
  const Picture detailShot = Shot("stable");
  ExpectButtonDrawn(detailShot, detail->_btnRace.get(), "button");
  Click(detail->_btnRace->gameObject);
  ASSERT_TRUE(FramesUntil([] { return Frame()->currentViewType == MiniGame::ViewType::GamePlay; }));

  // The countdown, then the race: the keyboard taps and jumps, the mouse swipes.
  FishRace::GameManager* game = FishRace::GameManager::Current();
  ASSERT_TRUE(FramesUntil([] { return FishRace::GameManager::gameState == FishRace::GameState::Running; }, 400));
  for (auto& bot : game->botControllers) bot->SetBaseSpeed(0);  // a race the player wins
  const Picture raceShot = Shot("race");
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
  Swipe({180, 200}, {185, 320});
  Frames(2);
  EXPECT_GT(game->playerController->transform->position().x, before + 4.0f) << "the fish races";
  ASSERT_TRUE(FramesUntil([] { return engine::GameObject::Find("PopupWin") != nullptr; }, 60 * 30));

  // The win pop-up with the round's rewards from the server.
  auto* win = dynamic_cast<MiniGame::UIPopupWinGame*>(Frame()->GetPopupBase(MiniGame::PopupType::POPUP_WINGAME));
  ASSERT_TRUE(FramesUntil([&] { return win->rewardUIItems[0]->gameObject->activeInHierarchy(); }));
  Frames(60);
  ExpectButtonDrawn(Shot("win"), win->_btnReplay.get(), "button");
  EXPECT_EQ(win->rewardUIItems[0]->rewardData.id, 221);
  Click(win->_btnReplay->gameObject);
  ASSERT_TRUE(FramesUntil([] { return Frame() != nullptr && Frame()->currentViewType == MiniGame::ViewType::LevelSelect; }));
  ASSERT_TRUE(FramesUntil([&] { return levels->_data.totalStar == 3; }));

  // Back to the restaurant, which reopens the mini-game list.
  Frames(30);
  Click(levels->_btnClose->gameObject);
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Restaurant" && Active(ViewId::ListMiniGames); },
                          60 * 20));
}

}  // namespace
