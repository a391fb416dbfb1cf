// Prep Rumble in a real window on a (virtual) display, against the local
// game server: the round list, a shift paid for a ticket, a link dragged with
// the mouse, a Clearance Sweep clicked, a fast flick along a row, fever mode,
// and the round finished with its stars, each seen in the pixels the window
// drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/PrepRumbleScene.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RoundWindows.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "prep_rumble/RumbleUIManager.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/FrameBudget.h"
#include "tests/support/server/ServerFixture.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;
using engine::desktop::StableColor;
using PrepRumble::IngredientItem;
using PrepRumble::IngredientType;

namespace {

class PrepRumbleWindowTest : public servertest::ServerTest {
 protected:
  void SetUp() override {
    DESKTOP_REQUIRE_DISPLAY();
    std::string why;
    window_ = desktoptest::OpenTestWindow("kavra prep rumble test", why);
    ASSERT_TRUE(window_) << why;
    SignIn("window-chef@example.org");
    ASSERT_TRUE(ReadCurrencies());
    data_->profileData.tutorialsShowed = "mini-game";  // straight to the shift
    PrepRumble::RegisterPrepRumbleScene();
    {
      engine::BuildBatch batch;
      PrepRumble::BuildPrepRumbleScene();
    }
    game_ = PrepRumble::RumbleGameManager::Current();
    ASSERT_NE(game_, nullptr);
    Frames(2);
  }
  void TearDown() override {
    if (engine_) engine::Physics2D::SetGravity({0, -9.81f});
    engine_.reset();
    window_.reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (engine::HttpClient::Exists() && engine::HttpClient::Current().activeCount() > 0) {
        engine::HttpClient::WaitForActivity(5);
      }
      window_->Frame(eng(), 1.0f / 60);
    }
  }
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (testsupport::FrameBudget budget(maxFrames); budget.Left() && !done(); budget.AfterFrame()) {
      budget.BeforeFrame();
      Frames(1);
    }
    return done();
  }
  Picture Shot(const char* name) {
    std::string why;
    Picture shot = desktoptest::SaveShot(*window_, std::string("prep-rumble-") + name, why);
    EXPECT_FALSE(shot.empty()) << why;
    return shot;
  }
  // Where a board object is drawn.
  static Vector2 OnScreen(const engine::GameObject* go) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(go->transform->position());
    return {p.x, p.y};
  }
  void Click(Vector2 at) {
    std::string why;
    ASSERT_TRUE(desktoptest::ClickAt(*window_, at, why)) << why;
    Frames(15);
  }
  void Mouse(Uint32 type, Vector2 at, bool held) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(at.x);
    const int y = window_->pixelHeight() - 1 - static_cast<int>(at.y);
    std::string why;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    ASSERT_TRUE(desktoptest::PushEvent(*window_, e, why)) << why;
  }
  // A mouse drag through the icons, a few frames between two of them.
  void DragThrough(const std::vector<IngredientItem*>& icons) {
    Mouse(SDL_MOUSEMOTION, OnScreen(icons.front()->gameObject), false);
    Frames(1);
    Mouse(SDL_MOUSEBUTTONDOWN, OnScreen(icons.front()->gameObject), true);
    Frames(2);
    for (std::size_t i = 1; i < icons.size(); ++i) {
      const Vector2 from = OnScreen(icons[i - 1]->gameObject);
      const Vector2 to = OnScreen(icons[i]->gameObject);
      for (int s = 1; s <= 3; ++s) {
        Mouse(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(s) / 3.0f), true);
        Frames(1);
      }
    }
    Mouse(SDL_MOUSEBUTTONUP, OnScreen(icons.back()->gameObject), false);
    Frames(2);
  }
  // A flick from one icon to another: eight moves of the mouse reach the
  // window four to a frame, as a fast hand's do, so the pointer skips over
  // the icons in between from one frame to the next.
  void FastDrag(const IngredientItem* from, const IngredientItem* to) {
    const Vector2 a = OnScreen(from->gameObject);
    const Vector2 b = OnScreen(to->gameObject);
    Mouse(SDL_MOUSEMOTION, a, false);
    Frames(1);
    Mouse(SDL_MOUSEBUTTONDOWN, a, true);
    Frames(2);
    for (int s = 1; s <= 8; ++s) {
      Mouse(SDL_MOUSEMOTION, a + (b - a) * (static_cast<float>(s) / 8.0f), true);
      if (s % 4 == 0) Frames(1);
    }
    Mouse(SDL_MOUSEBUTTONUP, b, false);
    Frames(2);
  }
  // Icons of one kind in a row on a still board, one unit apart.
  std::vector<IngredientItem*> Row(IngredientType type, engine::Vector2 from, int count) {
    std::vector<IngredientItem*> row;
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go =
          engine::Assets::Instantiate(PrepRumble::PrepRumblePrefabs::Icon(type), game_->spawningManager->itemParent.get());
      go->transform->SetPosition({from.x + static_cast<float>(i), from.y, 0});
      auto* item = go->GetComponent<IngredientItem>();
      item->gameManager = game_;
      game_->spawningManager->AddToListOfAllItem(item);
      row.push_back(item);
    }
    return row;
  }
  static bool Shows(const Picture& shot, Vector2 at, const std::string& sprite) {
    return Near(shot.AtScreen(at.x, at.y), StableColor(sprite), 12);
  }
  // A board object's sprite around its centre, where its placeholder name
  // (drawn turned with the body) does not cover it: most points of a ring
  // a third of a unit out show the sprite's colour.
  static bool ShowsAround(const Picture& shot, const engine::GameObject* go, const std::string& sprite) {
    return ShowsAround(shot, go->transform->position(), sprite);
  }
  static bool ShowsAround(const Picture& shot, engine::Vector3 centre, const std::string& sprite) {
    int shown = 0;
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(i) * 0.785398f;
      const engine::Vector3 p =
          engine::Camera::main()->WorldToScreenPoint({centre.x + 0.33f * std::cos(angle), centre.y + 0.33f * std::sin(angle), 0});
      shown += Shows(shot, {p.x, p.y}, sprite) ? 1 : 0;
    }
    return shown >= 5;
  }

  std::unique_ptr<engine::desktop::Window> window_;
  PrepRumble::RumbleGameManager* game_ = nullptr;
};

TEST_F(PrepRumbleWindowTest, AShiftPlayedWithTheMouseLinksSweepsRunsAFeverAndEndsWithItsStars) {
  // The round list.
  game_->PlayHandAnim(true);
  PrepRumble::RumbleRoundSelector* selector = game_->roundSelector.get();
  ASSERT_TRUE(FramesUntil([selector] { return selector->window->isFullyOn() && !selector->rounds.empty(); }));
  Frames(2);
  PrepRumble::RoundSelectorItemCellView* first = nullptr;
  for (const auto& [index, go] : selector->rumbleRoundScroller->scroller->activeCells()) {
    if (index == 0) first = go->GetComponent<PrepRumble::RoundSelectorItemCellView>();
  }
  ASSERT_NE(first, nullptr);
  {
    const Picture list = Shot("list");
    const auto* cellRect = first->button->targetGraphic->rectTransform();
    const Vector2 corner = ScreenPointIn(cellRect, 0.05f, 0.03f);
    EXPECT_TRUE(Shows(list, corner, "rumble_shift_cell")) << Describe(list.AtScreen(corner.x, corner.y));
    EXPECT_TRUE(Shows(list, {window_->pixelWidth() * 0.5f, window_->pixelHeight() * 0.12f}, "rumble_selector_background"));
  }

  // Shift 1 for a ticket.
  Click(ScreenPointIn(first->button->targetGraphic->rectTransform(), 0.5f, 0.5f));
  ASSERT_TRUE(FramesUntil([selector] { return selector->playMinusTicketWindow->isFullyOn(); }, 60));
  engine::GameObject* play = nullptr;
  for (engine::Selectable* s : selector->gameObject->GetComponentsInChildren<engine::Selectable>()) {
    if (s->gameObject->name == "BtnPlay") play = s->gameObject;
  }
  ASSERT_NE(play, nullptr);
  Click(ScreenPointIn(play->GetComponent<engine::Button>()->targetGraphic->rectTransform(), 0.5f, 0.5f));
  ASSERT_TRUE(FramesUntil([this] { return !game_->spawningManager->allItems.empty() && !game_->isTimeUp; }, 400));
  Frames(30);

  // A still board of known icons on the shift's frame.
  engine::Physics2D::SetGravity({0, 0});
  engine::Routines::StopAllOwnedBy(game_->spawningManager.get());
  game_->spawningManager->DestroyAllItemsAndObstacles();
  Frames(2);
  const auto salmon = Row(IngredientType::Salmon, {-3, -1}, 7);
  const auto beef = Row(IngredientType::Beef, {-1, 1.5f}, 3);
  const auto udon = Row(IngredientType::Udon, {-1, -3.5f}, 3);
  Frames(3);
  {
    const Picture board = Shot("board");
    for (auto* icon : salmon) EXPECT_TRUE(ShowsAround(board, icon->gameObject, "rumble_salmon"));
  }

  // A link of seven dragged with the mouse: scored, gone, a sweep in its place.
  std::vector<engine::Ref<IngredientItem>> linked(salmon.begin(), salmon.end());
  DragThrough(salmon);
  EXPECT_EQ(game_->score(), 9800 + 1100);
  Frames(70);  // the last icon went 0.42 s after the release, its burst after it
  for (const auto& icon : linked) EXPECT_FALSE(icon);
  ASSERT_EQ(game_->spawningManager->clearancePool->spawnedCount(), 1);
  engine::GameObject* sweep = game_->spawningManager->clearancePool->spawned().front().get();
  {
    const Picture afterLink = Shot("sweep");
    EXPECT_TRUE(ShowsAround(afterLink, sweep, "rumble_sweep"));
  }

  // The sweep clicked: its blast goes off and it is gone.
  const Vector2 sweepAt = OnScreen(sweep);
  const Picture beforeFever = Shot("before-fever");
  Click(sweepAt);
  Frames(50);
  EXPECT_FALSE(sweep->activeSelf());
  {
    const Picture blasted = Shot("blasted");
    EXPECT_FALSE(ShowsAround(blasted, sweep, "rumble_sweep"));
  }

  // A fast drag along a row, once the combo window has closed: each of the
  // five icons the mouse crossed joins the link, and all five go.
  Frames(200);
  const auto squid = Row(IngredientType::Squid, {-2, -1}, 5);
  Frames(3);
  std::vector<engine::Vector3> squidAt;
  for (auto* icon : squid) squidAt.push_back(icon->transform->position());
  {
    const Picture row = Shot("fast-row");
    for (const auto& at : squidAt) EXPECT_TRUE(ShowsAround(row, at, "rumble_squid"));
  }
  const int beforeFlick = game_->score();
  FastDrag(squid.front(), squid.back());
  EXPECT_EQ(game_->score(), beforeFlick + 6000 + 1100) << "a link of five and its combo";
  Frames(60);
  {
    const Picture flicked = Shot("fast-row-gone");
    for (const auto& at : squidAt) EXPECT_FALSE(ShowsAround(flicked, at, "rumble_squid"));
  }

  // Fever, after the combo window has closed: the bar nearly full, a link of
  // three fills it; the backdrop darkens and the marquee runs.
  Frames(200);
  game_->SetCurrentFever(99.5f);
  DragThrough(beef);
  ASSERT_TRUE(FramesUntil([this] { return game_->IsFeverMode; }, 30));
  Frames(40);
  {
    const Picture fever = Shot("fever");
    const Vector2 backdrop{window_->pixelWidth() * 0.04f, window_->pixelHeight() * 0.45f};
    const float was = engine::desktop::Luminance(
        {beforeFever.AtScreen(backdrop.x, backdrop.y).r / 255.0f, beforeFever.AtScreen(backdrop.x, backdrop.y).g / 255.0f,
         beforeFever.AtScreen(backdrop.x, backdrop.y).b / 255.0f, 1});
    const float now = engine::desktop::Luminance({fever.AtScreen(backdrop.x, backdrop.y).r / 255.0f,
                                                  fever.AtScreen(backdrop.x, backdrop.y).g / 255.0f,
                                                  fever.AtScreen(backdrop.x, backdrop.y).b / 255.0f, 1});
    EXPECT_LT(now, was - 0.1f) << "the backdrop's fever look";
    engine::GameObject* marquee = game_->uiManager->feverMarqueeBg.get();
    const Vector2 at = ScreenPointIn(dynamic_cast<engine::RectTransform*>(marquee->transform), 0.02f, 0.5f);
    const auto a = fever.AtScreen(at.x, at.y);
    const auto b = beforeFever.AtScreen(at.x, at.y);
    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 30) << "the fever marquee";
  }

  // A second link within the combo window: every order done.
  DragThrough(udon);
  EXPECT_EQ(game_->comboCount, 2);

  // Every order done: the success window with three stars.
  PrepRumble::RumbleSuccessWindowController* success = game_->uiManager->successWindowController.get();
  ASSERT_TRUE(FramesUntil([success] { return success->thisWindow->isFullyOn(); }, 300));
  ASSERT_TRUE(FramesUntil([this] { return game_->uiManager->rightStar->activeSelf(); }, 120));
  Frames(10);
  const Picture done = Shot("success");
  EXPECT_EQ(game_->StarCount, 3);
  int gold = 0;
  const auto* starRect = dynamic_cast<engine::RectTransform*>(game_->uiManager->rightStar->transform);
  ASSERT_NE(starRect, nullptr);
  for (float fx = 0.1f; fx < 0.9f; fx += 0.05f) {
    for (float fy = 0.1f; fy < 0.9f; fy += 0.05f) {
      const Vector2 p = ScreenPointIn(starRect, fx, fy);
      gold += Near(done.AtScreen(p.x, p.y), {1.0f, 0.85f, 0.25f, 1.0f}, 30) ? 1 : 0;
    }
  }
  EXPECT_GT(gold, 10) << "the third star is drawn";
}

}  // namespace

