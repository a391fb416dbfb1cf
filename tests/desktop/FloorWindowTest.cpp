// The restaurant floor in a real window: a piece of litter shows on the
// floor, a mouse click on it leaves a shell in its place, a click on the
// shell collects it, and the HUD's shell counter counts up; from the pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "floor/ShellOnGround.h"
#include "floor/Trash.h"
#include "server/DataManager.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Near;
using engine::Vector2;
using engine::Vector3;
using engine::desktop::Picture;

namespace {

class FloorWindowTest : public desktoptest::GameWindowTest {
 protected:
  // Whether a picture taken within a few seconds shows it: customers and bears
  // walking about may stand in front of what is looked at for a while.
  bool SeenSoon(const std::string& name, const std::function<bool(const Picture&)>& shows) {
    for (int attempt = 0; attempt < 30; ++attempt) {
      if (shows(Shot(name))) return true;
      Frames(10);
    }
    return false;
  }
  static engine::Text* ShellCounter() {
    engine::GameObject* counter = Named("Shell");
    engine::GameObject* amount = counter != nullptr ? Part(counter, "Amount") : nullptr;
    return amount != nullptr ? amount->GetComponent<engine::Text>() : nullptr;
  }
};

TEST_F(FloorWindowTest, ClickingLitterThenItsShellCountsTheShellCounterUp) {
  SignInToTheRestaurant();
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Restaurant"; }, 1200));
  auto* spawner = engine::Object::FindObjectOfType<TrashSystem::TrashSpawner>();
  ASSERT_NE(spawner, nullptr);
  // Litter as the periodic spawn brings it; the sweeper may take a piece
  // before it is seen, and then another one is laid.
  engine::Ref<TrashSystem::TrashItem> item;
  auto litter = [&]() -> TrashSystem::TrashItem* {
    if (!item || !item->gameObject->activeInHierarchy()) {
      std::erase_if(spawner->spawnedTrash, [](const auto& t) { return !t || !t->gameObject->activeInHierarchy(); });
      item = spawner->spawnedTrash.empty() ? spawner->Spawn() : spawner->spawnedTrash[0].get();
      Frames(30);
    }
    return item.get();
  };
  // A point on the litter's picture beside its name.
  auto litterPoint = [&] {
    const Vector3 at = litter()->transform->position();
    return OnScreen({at.x + 0.2f, at.y - 0.2f, 0});
  };
  auto litterColour = [&] { return engine::desktop::StableColor(litter()->GetPrefabName()); };
  ASSERT_NE(litter(), nullptr);
  ASSERT_TRUE(SeenSoon("floor-litter", [&](const Picture& shot) {
    const Vector2 p = litterPoint();
    return Near(shot.AtScreen(p.x, p.y), litterColour(), 12);
  })) << litter()->GetPrefabName() << " is never drawn at its place";
  const Vector2 litterScreen = litterPoint();
  const engine::Color litterSeen = litterColour();
  engine::Text* counter = ShellCounter();
  ASSERT_NE(counter, nullptr);
  const std::int64_t before = Ddol()->DataManager->shell;

  ClickWorld(litter()->tapButton.get(), 10);
  auto* floor = ShellOnGroundPoolManager::Instance();
  ASSERT_NE(floor, nullptr);
  ASSERT_EQ(floor->LiveShells().size(), 1u) << "the click left a shell";
  Frames(60);  // it lands
  ShellOnGroundItem* shell = floor->LiveShells()[0];
  const Vector3 shellAt = shell->transform->position();
  const engine::Color shellColour = engine::desktop::StableColor(shell->shellSprite->sprite);
  {
    const Picture shot = Shot("floor-litter-gone");
    EXPECT_FALSE(Near(shot.AtScreen(litterScreen.x, litterScreen.y), litterSeen, 12)) << "the litter is gone";
  }
  EXPECT_TRUE(SeenSoon("floor-shell", [&](const Picture& shot) { return DrawnNear(shot, OnScreen(shellAt), shellColour, 5); }))
      << "the shell lies on the floor";
  const std::string shown = counter->text();

  ClickWorld(shell->button.get(), 10);
  EXPECT_TRUE(floor->LiveShells().empty());
  EXPECT_EQ(Ddol()->DataManager->shell, before + Ddol()->DataManager->Get_SHELL_REWARD_CLEAN_TRASH());
  // The counter counts up to the new sum.
  ASSERT_TRUE(FramesUntil([&] { return counter->text() != shown; }, 300)) << counter->text();
  const Picture shot = Shot("floor-collected");
  EXPECT_FALSE(DrawnNear(shot, OnScreen(shellAt), shellColour, 5))
      << "the shell is collected";
}

}  // namespace
