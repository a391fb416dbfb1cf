/*
 * Checks that windows and transition players report their ends at the right time and only once.
 * Each test hooks up counters or reads state, starts a transition, then runs the engine long
 * enough for it to finish.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/window/ToggleWindow.h"
#include "tests/support/EngineFixture.h"

namespace {

class ToggleWindowTest : public testsupport::EngineTest {};

TEST_F(ToggleWindowTest, ReportsOnAfterShowingAndUntilHidden) {
  auto* w = engine::GameObject::Create("w")->AddComponent<engine::ToggleWindow>();
  int ons = 0, offs = 0;
  w->AddOnTurnedOn([&] { ++ons; });
  w->AddOnTurnedOff([&] { ++offs; });
  w->TurnOn();
  EXPECT_TRUE(w->isOn());
  EXPECT_FALSE(w->isFullyOn());
  EXPECT_EQ(ons, 0);
  eng().RunSeconds(0.3f);
  EXPECT_TRUE(w->isFullyOn());
  EXPECT_EQ(ons, 1);
  w->TurnOff();
  EXPECT_TRUE(w->isOn());  // still on while the hide transition plays
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(w->isOn());
  EXPECT_EQ(offs, 1);
}

TEST_F(ToggleWindowTest, TurningOnAgainWhileHidingKeepsItOn) {
  auto* w = engine::GameObject::Create("w")->AddComponent<engine::ToggleWindow>();
  // Skips the show transition, so the hide starts from fully on.
  w->SetOnInstantly(true);
  w->TurnOff();
  eng().RunSeconds(0.1f);
  w->TurnOn();
  // A full second gives an end left over from the interrupted hide time to show up and wrongly
  // switch the window off.
  eng().RunSeconds(1.0f);
  EXPECT_TRUE(w->isOn());
  EXPECT_FLOAT_EQ(w->progress(), 1.0f);
}

TEST_F(ToggleWindowTest, TransitionPlayerRaisesItsEndOnceOnGameOrRealTime) {
  auto* go = engine::GameObject::Create("t");
  auto* game = go->AddComponent<engine::TransitionPlayer>();
  auto* real = go->AddComponent<engine::TransitionPlayer>();
  real->unscaledTime = true;
  int gameEnds = 0, realEnds = 0;
  game->onEnd = [&] { ++gameEnds; };
  real->onEnd = [&] { ++realEnds; };
  eng().Step(1.0f / 60);
  game->Begin();
  real->Begin();
  // Paused after both have begun, so only the unscaled player can reach its end.
  engine::Time::SetTimeScale(0);
  eng().RunSeconds(1.0f);
  EXPECT_EQ(gameEnds, 0);
  EXPECT_EQ(realEnds, 1);
  engine::Time::SetTimeScale(1);
  eng().RunSeconds(1.0f);
  // The paused transition resumes rather than being lost.
  EXPECT_EQ(gameEnds, 1);
  EXPECT_FALSE(game->isPlaying());
}

}  // namespace
