/*
 * Checks the developer test scenes and the layouts they are built from. Layout text is read
 * directly, and broken text must be refused with the failing member named. The scene tests build a
 * scene, find its components by type, step the engine by hand and compare what happened with the
 * same shipped layout. The fixture gathers log lines as they are said, so a test can also tell how
 * often something was announced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devtools/TestScenes.h"
#include "devtools/WorldTestScenes.h"
#include "engine/Log.h"
#include "devtools/TestScripts.h"
#include "engine/nav/Navigation.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTestSupport.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class WorldTestScenesTest : public testsupport::UiTest {
 protected:
  // The subscription captures this, so it must end before log is destroyed; the destructor body
  // does that, since members go only after it has run.
  WorldTestScenesTest() {
    logId = engine::Log::Subscribe([this](const std::string& text, const std::string&, engine::LogType) {
      log.push_back(text);
    });
  }
  ~WorldTestScenesTest() override { engine::Log::Unsubscribe(logId); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& said : log) n += said == line ? 1 : 0;
    return n;
  }
  int logId = 0;
  std::vector<std::string> log;
};

TEST_F(WorldTestScenesTest, TheShippedLayoutsReadAndABadOneSaysWhatIsWrong) {
  const DevTools::WorldTestLayouts& shipped = DevTools::WorldTestLayouts::Shipped();
  EXPECT_FALSE(shipped.navigation.obstacles.empty());
  EXPECT_GT(shipped.followCamera.posts.count, 0);
  EXPECT_FALSE(shipped.platformer.platform.sprite.empty());

  struct Case {
    const char* text;
    const char* names;
  };
  // An empty name is found in every message, so the last case only asks that an exception is
  // thrown. The others must say which member is wrong.
  const Case cases[] = {
      {R"({"navigation": {"agentSpeed": "fast"}})", "navigation.agentSpeed"},
      {R"({"platformer": {"floor": {"at": [0, 1]}}})", "platformer.floor.at"},
      {R"({"scrollingBackdrop": {"tileSize": 0}})", "tileSize"},
      {"not json", ""},
  };
  for (const Case& c : cases) {
    try {
      DevTools::WorldTestLayouts::FromText(c.text);
      // ADD_FAILURE records the failure without throwing, so the remaining cases still run.
      ADD_FAILURE() << c.text << " was read";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
}

TEST_F(WorldTestScenesTest, TheBackdropSquaresShiftByTheOffsetAndWrapAtEveryRepeat) {
  auto* tiles = engine::GameObject::Create("Backdrop")->AddComponent<DevTools::BackdropTiles>();
  tiles->size = {10, 10};
  tiles->tileSize = 2;
  // Squares are 1 unit wide, half a tileSize, and are counted from the lower left corner at -5.
  // Square (3, 2) therefore has its middle at (-1.5, -2.5).
  const Vector2 still = tiles->SquareAt(3, 2, {});
  EXPECT_NEAR(still.x, -5 + 1 * 3.5f, 1e-5);
  EXPECT_NEAR(still.y, -5 + 1 * 2.5f, 1e-5);
  struct Case {
    Vector2 offset;
    Vector2 moved;  // how far the square moved
  };
  // Offsets count in repeats and move the squares the other way: 0.25 of a repeat of 2 units is
  // -0.5. An offset of -0.75 wraps to 0.25 and gives the same -0.5.
  const Case cases[] = {
      {{0.25f, 0}, {-0.5f, 0}},
      {{1.25f, 0}, {-0.5f, 0}},     // a whole repeat more looks the same
      {{-0.75f, 0.5f}, {-0.5f, -1}},  // so does a whole repeat less
      {{3, -2}, {0, 0}},
  };
  for (const Case& c : cases) {
    const Vector2 at = tiles->SquareAt(3, 2, c.offset);
    EXPECT_NEAR(at.x - still.x, c.moved.x, 1e-4) << c.offset.x << ", " << c.offset.y;
    EXPECT_NEAR(at.y - still.y, c.moved.y, 1e-4) << c.offset.x << ", " << c.offset.y;
  }
}

TEST_F(WorldTestScenesTest, TheNavigationSceneSaysItReachedTheTargetOnceEachTrip) {
  DevTools::BuildNavigationScene();
  auto* status = engine::Object::FindObjectOfType<DevTools::TestSceneStatus>();
  auto* agent = engine::Object::FindObjectOfType<engine::NavMeshAgent>();
  ASSERT_NE(status, nullptr);
  ASSERT_NE(agent, nullptr);
  eng().RunFrames(3);
  // If the text were there already, the wait below would end at once and prove nothing.
  EXPECT_NE(status->label->text(), "Reached the target");
  // Caps the wait at 900 steps of 1/60 s, 15 seconds of game time, so an agent that never arrives
  // fails the test instead of hanging it.
  int frames = 0;
  while (status->label->text() != "Reached the target" && frames++ < 60 * 15) eng().Step(1.0f / 60.0f);
  ASSERT_EQ(status->label->text(), "Reached the target");
  const Vector2 target = DevTools::WorldTestLayouts::Shipped().navigation.target.at;
  EXPECT_LT(Vector2::Distance(agent->transform->position().xy(), target), 0.2f);
  eng().RunFrames(30);
  EXPECT_EQ(Count("Test scene: Reached the target"), 1) << "said once, though the agent says it every frame";

  auto* clicks = status->GetComponent<DevTools::ClickToWalk>();
  clicks->SendTo({1.6f, -3.0f, 0});
  // SendTo changes the label at once, with no frame run between. The next wait relies on this, or
  // it would stop at the text of the first trip.
  EXPECT_EQ(status->label->text(), "Walking to (1.6, -3.0).");
  frames = 0;
  while (status->label->text() != "Reached the target" && frames++ < 60 * 15) eng().Step(1.0f / 60.0f);
  EXPECT_LT(Vector2::Distance(agent->transform->position().xy(), {1.6f, -3.0f}), 0.2f);
  eng().RunFrames(30);
  EXPECT_EQ(Count("Test scene: Reached the target"), 2);

  // Off the floor: no way there, said so.
  clicks->SendTo({30, 30, 0});
  EXPECT_EQ(status->label->text(), "No way there: click the floor.");
}

TEST_F(WorldTestScenesTest, ThePlatformerBodyRunsUpToAWallAndStaysInView) {
  DevTools::BuildPlatformerScene();
  auto* movement = engine::Object::FindObjectOfType<::Test::TestMovement>();
  ASSERT_NE(movement, nullptr);
  engine::Transform* body = movement->transform;
  const DevTools::PlatformerLayout& layout = DevTools::WorldTestLayouts::Shipped().platformer;
  // The layout gives the floor by its middle, so its top lies half its height higher.
  const float floorTop = layout.floor.at.y + layout.floor.size.y / 2;
  auto& keys = engine::Input::next();
  for (const auto key : {engine::KeyCode::RightArrow, engine::KeyCode::LeftArrow}) {
    keys.SetKey(key, true);
    eng().RunFrames(60 * 5);
    keys.SetKey(key, false);
    // The distance from the middle is checked, so one pair of bounds serves both directions. Half
    // the body's width is taken off the view's edge to keep the whole body visible, not just its
    // middle.
    const float x = body->position().x;
    // The camera shows 5 * 9 / 16 units either side of the middle.
    EXPECT_LT(std::fabs(x), 2.8125f - layout.body.size.x / 2) << "ran out of view to " << x;
    EXPECT_GT(std::fabs(x), 1.5f) << "ran to the wall";
    EXPECT_GT(body->position().y, floorTop) << "still on the floor";
  }
}

}  // namespace
