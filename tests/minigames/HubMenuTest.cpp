// The hub menu of mini-game buttons: a fling disables them, a bus message
// blocks the row's pointer input.
#include <gtest/gtest.h>

#include "engine/MessageBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "minigames/ListMiniGameView.h"
#include "tests/support/EngineFixture.h"

namespace {

class HubMenuTest : public testsupport::EngineTest {};

TEST_F(HubMenuTest, AFlingDisablesTheButtonsAndTheBlockMessageSilencesTheRow) {
  auto* go = engine::GameObject::Create("Hub");
  auto* hub = go->AddComponent<Manager::KavraMiniManager>();
  hub->buttonsScrollRect = go->AddComponent<engine::ScrollRect>();
  hub->rayCaster = go->AddComponent<engine::GraphicRaycaster>();
  for (int i = 0; i < 3; ++i) hub->miniGameButtons.emplace_back(engine::GameObject::Create("Game")->AddComponent<engine::Button>());
  // One frame lets the new components start before the test drives them.
  eng().Step(1.0f / 60);
  struct Case {
    float velocity;
    bool enabled;
  };
  // The limit is on the speed in either direction and lies at 15: -15 still leaves the buttons on,
  // -16 turns them off. The 10 after the 20 also shows that a row slowing down gets its buttons
  // back, so ScrollingButtons has to set both states.
  for (const Case& c : {Case{20, false}, Case{10, true}, Case{-15, true}, Case{-16, false}}) {
    hub->buttonsScrollRect->SetVelocity({c.velocity, 0});
    hub->ScrollingButtons();
    for (const auto& b : hub->miniGameButtons) EXPECT_EQ(b->enabled(), c.enabled) << c.velocity;
  }
  hub->ButtonTakoyaki();
  EXPECT_FALSE(hub->miniGameButtons[0]->enabled()) << "a hub button only locks the row";
  // The sender is static and has no hub at hand; the message bus carries the flag to it. The flag
  // means "blocked", so true turns the raycaster off and false turns it on again.
  Manager::KavraMiniManager::SendEventBlockKavraMiniCanvasRayCaster(true);
  EXPECT_FALSE(hub->rayCaster->enabled());
  Manager::KavraMiniManager::SendEventBlockKavraMiniCanvasRayCaster(false);
  EXPECT_TRUE(hub->rayCaster->enabled());
}

}  // namespace
