// The island bear on its baked navigation mesh: idling and roaming the
// hangout points, walking where the player taps, and reaching the spot.
#include <set>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "server/Saver.h"
#include "tests/world/WorldFixture.h"
#include "world/IslandBear.h"

namespace worldtest {
namespace {

using Map::IslandId;

// The tests take the bear and its navigation from the entered island and measure in engine time.
// Two states are read: currentState tells why the bear moves, such as roaming or a tap, and
// _currentState whether it walks or idles.
class IslandBearTest : public WorldTest {
 protected:
  void EnterRanch(int guidedVisits = 3) {
    SignInAndLoad();
    GameData::Saver::SaveIslandInstruction("BenjiRanch", guidedVisits);
    EnterIsland(IslandId::BenjiRanch);
    bear_ = Find<TapToDirectBear>();
    nav_ = bear_->bearNavigation.get();
  }
  engine::Vector2 OnScreen(engine::Vector2 world) const {
    const engine::Vector3 s = bear_->mainCamera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  engine::Vector3 BearAt() const { return nav_->transform->position(); }
  // Frames until the bear is walking (or the time is up); the seconds it took.
  float UntilWalking(float limit) {
    // A timeout shows as a result at or above the limit, so callers compare the returned seconds
    // instead of a flag.
    const float start = engine::Time::time();
    while (!nav_->isOnPath && engine::Time::time() - start < limit) eng().RunFrames(1);
    return engine::Time::time() - start;
  }
  float UntilArrived(float limit) {
    // Returns at once with zero when the bear is not on a path, so it is meant to be called after
    // the walk has begun.
    const float start = engine::Time::time();
    while (nav_->isOnPath && engine::Time::time() - start < limit) eng().RunFrames(1);
    return engine::Time::time() - start;
  }

  // A picture of an overlay canvas over this screen point, as a view or the HUD puts there.
  void CoverWithPanel(engine::Vector2 at) {
    panel_ = engine::GameObject::CreateWith<engine::RectTransform>("Overlay");
    // The high sorting order puts the panel on top, and the raycaster with the image makes it
    // something a tap can hit.
    panel_->AddComponent<engine::Canvas>()->sortingOrder = 100;
    panel_->AddComponent<engine::GraphicRaycaster>();
    auto* picture = engine::GameObject::CreateWith<engine::RectTransform>("Panel", panel_->transform);
    auto* rt = static_cast<engine::RectTransform*>(picture->transform);
    // With both anchors in the lower left corner, the anchored position counts from there, as a
    // screen point does, so the tapped point can be passed on unchanged.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta({200, 200});
    rt->SetAnchoredPosition(at);
    picture->AddComponent<engine::Image>();
  }

  TapToDirectBear* bear_ = nullptr;
  engine::GameObject* panel_ = nullptr;
  BearNavigation* nav_ = nullptr;
};

TEST_F(IslandBearTest, TheBearIdlesThreeToFourSecondsAndVisitsEveryHangoutPointBeforeRepeating) {
  EnterRanch();
  ASSERT_EQ(bear_->roamingPoints.size(), 4u);
  // Two rounds: each visits the four points once, in some order.
  std::set<std::pair<int, int>> visited;
  for (int roam = 0; roam < 8; ++roam) {
    SCOPED_TRACE(roam);
    // After four roams the set must hold four points; a repeated one would leave it smaller. It is
    // then emptied, so the second round is judged alone.
    if (roam == 4) {
      EXPECT_EQ(visited.size(), 4u) << "four roams, four different points";
      visited.clear();
    }
    const float idle = UntilWalking(6.0f);
    EXPECT_GE(idle, 3.0f - 0.05f);
    EXPECT_LE(idle, 4.0f + 0.05f);
    EXPECT_EQ(nav_->currentState, BearIslandState::Roaming);
    EXPECT_EQ(nav_->_currentState, BearNavigation::Walking);
    const engine::Vector3 target = nav_->agent->destination();
    // Rounded to tenths, so small float differences in the same point do not count as a new one:
    // 1.234 and 1.231 both give 12.
    visited.insert({static_cast<int>(std::lround(target.x * 10)), static_cast<int>(std::lround(target.y * 10))});
    EXPECT_LT(UntilArrived(15.0f), 15.0f);
    EXPECT_EQ(nav_->_currentState, BearNavigation::Idle);
  }
  EXPECT_EQ(visited.size(), 4u) << "the next four roams, the four points again";
}

TEST_F(IslandBearTest, ATapOnFreeGroundSendsTheBearThereFacingTheWayItWalks) {
  EnterRanch();
  const engine::Vector3 start = BearAt();
  const engine::Vector2 right{start.x + 3.0f, start.y + 2.0f};
  TapScreen(OnScreen(right));
  EXPECT_EQ(nav_->currentState, BearIslandState::UnderClickDirection);
  EXPECT_FALSE(bear_->roamingCountdownRunning()) << "the tap cancels the idle countdown";
  EXPECT_TRUE(nav_->bearSprite->flipX) << "flipped when walking right";
  EXPECT_LT(UntilArrived(10.0f), 10.0f);
  EXPECT_NEAR(BearAt().x, right.x, 0.3f);
  EXPECT_NEAR(BearAt().y, right.y, 0.3f);
  EXPECT_EQ(nav_->currentState, BearIslandState::Idle);
  EXPECT_TRUE(bear_->roamingCountdownRunning()) << "it counts down again on arrival";

  // The bear stands within 0.3 of the first target, so four units to the left of that target is a
  // walk to the left in either case.
  TapScreen(OnScreen({right.x - 4.0f, right.y}));
  EXPECT_FALSE(nav_->bearSprite->flipX) << "not flipped when walking left";

  // Free ground above a unit counts as free ground.
  const engine::Vector2 aboveUnit{-4.3f, 1.8f};
  TapScreen(OnScreen(aboveUnit));
  EXPECT_EQ(nav_->currentState, BearIslandState::UnderClickDirection);
  EXPECT_NEAR(nav_->agent->destination().x, aboveUnit.x, 0.3f);
  EXPECT_NEAR(nav_->agent->destination().y, aboveUnit.y, 0.3f);
}

TEST_F(IslandBearTest, TapsThatAreNotTheBearsAreIgnored) {
  EnterRanch();
  const engine::Vector3 start = BearAt();
  const engine::Vector2 free{start.x + 2.0f, start.y + 3.0f};
  struct Case {
    const char* name;
    std::function<void()> arrange, undo;
    engine::Vector2 where;
  };
  // The cases run one after another on the same bear, so each undoes what it arranged. The unit is
  // hit at y -1.2, while the test above taps the free ground over it at y 1.8.
  const Case cases[] = {
      {"a view is open", [this] { data_->isShowingUI = true; }, [this] { data_->isShowingUI = false; }, free},
      {"a harvest is playing", [this] { bear_->InHarvesting(); }, [this] { bear_->ResetHarvesting(); }, free},
      {"the guidance holds it", [this] { bear_->isInHarvestInstruction = true; },
       [this] { bear_->FinishInstructionCanGoRoaming(); }, free},
      {"the tap is on a unit", [] {}, [] {}, {-4.3f, -1.2f}},
      {"the tap is on the interface", [this, free] { CoverWithPanel(OnScreen(free)); },
       [this] { engine::Object::Destroy(panel_); }, free},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const engine::Vector3 before = nav_->agent->destination();
    TapScreen(OnScreen(c.where));
    EXPECT_FALSE(nav_->isOnPath && nav_->currentState == BearIslandState::UnderClickDirection);
    EXPECT_EQ(nav_->agent->destination(), before);
    c.undo();
    // Releasing the bear can start its idle countdown, and a roam beginning in the next case would
    // change the destination without a tap.
    bear_->StopCountDown();
  }
}

TEST_F(IslandBearTest, ReachingACoolingSpotHarvestsNothingAndTheBearRoamsOn) {
  SignInAndLoad();
  GameData::Saver::SaveIslandInstruction("BenjiRanch", 3);
  bool done = false;
  api_->HarvestAtIsland(IslandId::BenjiRanch, [&](const auto&) { done = true; });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  ReloadIslands();
  EnterIsland(IslandId::BenjiRanch);
  bear_ = Find<TapToDirectBear>();
  nav_ = bear_->bearNavigation.get();
  ASSERT_FALSE(Spot()->harvestable);
  Spot()->clicked = true;  // a guided tap was under way, the bear held by the guidance
  bear_->isInHarvestInstruction = true;
  server_.ClearReceived();
  // Starts the walk to the spot directly, in place of the tap. The bear arrives at a spot in
  // cooldown, so no harvest may be sent, and the click mark set above has to be cleared on
  // arrival.
  bear_->AgentMoving_ChangeStateTo_OnTheWayToSpot();
  EXPECT_LT(UntilArrived(15.0f), 15.0f);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Received("PATCH", "world-map/islands/2/harvest").empty());
  EXPECT_FALSE(Spot()->clicked) << "the spot takes taps again";
  EXPECT_EQ(nav_->_currentState, BearNavigation::Idle);
  bear_->FinishInstructionCanGoRoaming();
  // The longest idle is 4 s; the other 0.1 s is slack for frames.
  EXPECT_LT(UntilWalking(5.0f), 4.1f) << "and the bear roams again";
}

TEST_F(IslandBearTest, WithoutHangoutPointsTheBearStaysIdle) {
  EnterRanch();
  bear_->roamingPoints.clear();
  // Both lists are emptied, since either could still supply a target for the next roam.
  bear_->roamingPointsCache.clear();
  bear_->CountDownForRoaming();
  // Twice the longest idle, so a walk would have started by then.
  eng().RunSeconds(8.0f);
  EXPECT_FALSE(nav_->isOnPath);
  EXPECT_EQ(nav_->_currentState, BearNavigation::Idle);
}

}  // namespace
}  // namespace worldtest
