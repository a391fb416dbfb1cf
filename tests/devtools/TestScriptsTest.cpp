/*
 * Exercises small test scripts for movement, paths, navigation, chained tasks, spline junctions,
 * platforming and a scrolling backdrop. Tests build their objects in code, set the scripts' public
 * fields and then step the engine at 60 frames a second, so frame counts stand for seconds: 240
 * frames are four. Results are read from transforms, velocities and the recorded log. Layer names
 * are shared by the whole engine, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devtools/TestScripts.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The body's speed as its movement left it at each physics step, before the
// step integrates the force of that step.
class SpeedProbe : public engine::Component {
 public:
  float fastest = 0;
  void FixedUpdate() override {
    // The absolute value makes the peak independent of direction, and keeping the maximum catches
    // a short overshoot that a single reading at the end would miss.
    fastest = std::max(fastest, std::abs(GetComponent<engine::Rigidbody2D>()->velocity().x));
  }
};

class TestScriptsTest : public testsupport::EngineTest {
 protected:
  ~TestScriptsTest() override { engine::LayerMask::ResetNames(); }

  // Counts matching lines, not occurrences, so a line that holds the fragment twice adds one.
  int Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& line : Lines())
      if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
  // Places the points at equal steps from the start. Eleven points with a step of 1 make a
  // straight spline 10 units long, so distance and percent convert easily.
  static engine::SplinePath* Spline(const char* name, Vector3 from, Vector3 step, int points) {
    auto* path = GameObject::Create(name)->AddComponent<engine::SplinePath>();
    for (int i = 0; i < points; ++i) path->points.push_back(from + step * static_cast<float>(i));
    return path;
  }
};

TEST_F(TestScriptsTest, TheFollowCameraClosesInOnItsTargetAndKeepsItsDepth) {
  auto* target = GameObject::Create("Char");
  target->transform->SetPosition({10, -4, 0});
  auto* cam = GameObject::Create("Camera");
  cam->transform->SetPosition({0, 0, -10});
  auto* follow = cam->AddComponent<::Test::Camera_FollowChar>();
  follow->target = target->transform;

  // The goal is the target's x and y at the camera's own depth of -10. The starting distance is
  // the root of 100 + 16, about 10.8.
  const float start = Vector3::Distance(cam->transform->position(), {10, -4, -10});
  float before = start;
  for (int frame = 0; frame < 30; ++frame) {
    eng().Step(1.0f / 60.0f);
    const float now = Vector3::Distance(cam->transform->position(), {10, -4, -10});
    EXPECT_LE(now, before) << frame;  // frames without a physics step leave it where it was
    EXPECT_EQ(cam->transform->position().z, -10);
    before = now;
  }
  EXPECT_LT(before, start - 3.0f);
  EXPECT_GT(before, 1.0f);  // damped, not a jump
  // Three more seconds are enough for the damped motion to settle within 0.05 of the target.
  eng().RunFrames(180);
  EXPECT_NEAR(cam->transform->position().x, 10, 0.05f);
  EXPECT_NEAR(cam->transform->position().y, -4, 0.05f);
  EXPECT_EQ(cam->transform->position().z, -10);
}

TEST_F(TestScriptsTest, TheFlyingPathEndsOnTheLastPointAfterItsDuration) {
  std::vector<engine::Ref<engine::Transform>> marks;
  for (Vector3 at : {Vector3{3, 0, 1}, Vector3{3, 3, 2}, Vector3{0, 3, 0}}) {
    auto* mark = GameObject::Create("Point");
    mark->transform->SetPosition(at);
    marks.emplace_back(mark->transform);
  }
  auto* flyer = GameObject::Create("Flyer");
  auto* fly = flyer->AddComponent<::Test::TestFlyingInPath>();
  fly->pointsList = marks;
  fly->duration = 2;

  eng().RunFrames(60);
  // The script fills its own list of points from the marks once it runs, so this is checked only
  // after some frames.
  ASSERT_EQ(fly->points.size(), 3u);
  EXPECT_GT(Vector3::Distance(flyer->transform->position(), {0, 3, 0}), 0.5f);  // still under way
  // 123 frames in total: the two seconds take 120, and the three extra leave room for the start
  // and the final step.
  eng().RunFrames(63);
  const Vector3 at = flyer->transform->position();
  EXPECT_NEAR(at.x, 0, 1e-4);
  EXPECT_NEAR(at.y, 3, 1e-4);
  EXPECT_NEAR(at.z, 0, 1e-4);
}

TEST_F(TestScriptsTest, TheCatmullRomPathGoesThroughEveryPoint) {
  const std::vector<Vector3> through{{0, 0, 0}, {2, 1, 0}, {4, 0, 3}, {5, 5, 5}};
  const auto path = ::Test::TestFlyingInPath::CatmullRom(through, 10);
  // Four points make three stretches of 10 steps, plus the starting point: 3 x 10 + 1 = 31. Given
  // point i is therefore found at index 10 x i.
  ASSERT_EQ(path.size(), 31u);
  for (std::size_t i = 0; i < through.size(); ++i) {
    EXPECT_NEAR(path[i * 10].x, through[i].x, 1e-4) << i;
    EXPECT_NEAR(path[i * 10].y, through[i].y, 1e-4) << i;
    EXPECT_NEAR(path[i * 10].z, through[i].z, 1e-4) << i;
  }
}

TEST_F(TestScriptsTest, TheNavigationTestSaysItReachedTheTargetOnlyOnceArrived) {
  auto* floor = GameObject::Create("Floor")->AddComponent<engine::NavMeshSurface2D>();
  // Automatic building is turned off because the areas are filled in afterwards; the explicit call
  // below builds the mesh from them.
  floor->buildOnEnable = false;
  floor->areas = {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}}};
  ASSERT_TRUE(floor->BuildNavMesh());
  auto* target = GameObject::Create("Target");
  target->transform->SetPosition({8, 8, 0});
  auto* walker = GameObject::Create("Walker");
  walker->transform->SetPosition({1, 1, 0});
  auto* agent = walker->AddComponent<engine::NavMeshAgent>();
  auto* test = walker->AddComponent<::Test::TestNewCustomerNavigation>();
  test->agent = agent;
  test->target = target->transform;

  eng().RunFrames(30);
  EXPECT_TRUE(Logged("TestNewCustomerNavigation set target already"));
  // The script must switch both off, so that steering the agent does not turn the walker out of
  // the flat 2D plane.
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_FALSE(agent->updateUpAxis);
  // Half a second is too short to cross from (1, 1) to (8, 8), so a message by now would mean that
  // it was sent before arriving.
  EXPECT_EQ(Count("Reached the target"), 0);
  // Limits the wait to 1200 frames, 20 seconds, so a walker that never arrives fails the assertion
  // below instead of looping forever.
  int frames = 0;
  while (Count("Reached the target") == 0 && frames++ < 1200) eng().Step(1.0f / 60.0f);
  ASSERT_GT(Count("Reached the target"), 0);
  EXPECT_LT(Vector3::Distance(walker->transform->position(), {8, 8, 0}), 0.2f);
  const int said = Count("Reached the target");
  eng().RunFrames(3);
  EXPECT_EQ(Count("Reached the target"), said + 3);  // every frame it stands there
}

TEST_F(TestScriptsTest, TheTaskLoopStopsAtTheFirstNonNegativeResult) {
  struct Case {
    std::vector<int> values;
    int tasks;
  };
  // Zero counts as non-negative: with -1, 0, 7 the second task ends the loop and 7 is never
  // started.
  const Case cases[] = {
      {{-1, -1, -1, 2}, 4},
      {{5, -1, -1}, 1},
      {{-1, 0, 7}, 2},
      {{-1, -1}, 2},  // every value negative: the loop ends with the list
  };
  for (const Case& c : cases) {
    // The log keeps growing over the cases, so the search starts at the line count from before
    // this one.
    const int logged = static_cast<int>(Lines().size());
    auto* go = GameObject::Create("Loop");
    auto* script = go->AddComponent<::Test::MyScript>();
    script->array = c.values;
    // Lets the new script start before Adjust is called on it.
    eng().RunFrames(1);
    script->Adjust();
    // Six seconds, enough for the longest case, which runs four tasks one after another.
    eng().RunFrames(60 * 6);
    std::vector<std::string> started;
    for (std::size_t i = static_cast<std::size_t>(logged); i < Lines().size(); ++i)
      if (Lines()[i].text.rfind("Start Task ", 0) == 0) started.push_back(Lines()[i].text);
    ASSERT_EQ(static_cast<int>(started.size()), c.tasks) << c.values.size();
    // Checks which task came last as well as how many ran. The first case has to end with "Start
    // Task 3, value 2".
    EXPECT_EQ(started.back(), "Start Task " + std::to_string(c.tasks - 1) + ", value " +
                                  std::to_string(c.values[static_cast<std::size_t>(c.tasks - 1)]));
    engine::Object::Destroy(go);
    eng().RunFrames(1);
  }
  EXPECT_TRUE(Logged("Task 3 completed with result: 2 ==> rs: false"));
  EXPECT_TRUE(Logged("Doing task 0"));
  EXPECT_TRUE(Logged("End task 0"));
}

TEST_F(TestScriptsTest, TheJunctionSwitchesToTheRedSplineAtTheNode) {
  for (bool toRed : {true, false}) {
    auto* main = Spline("Main", {0, 0, 0}, {1, 0, 0}, 11);
    auto* red = Spline("Red", {5, 0, 0}, {0, 1, 0}, 11);
    auto* green = Spline("Green", {5, 0, 0}, {0, -1, 0}, 11);
    auto* node = GameObject::Create("Node")->AddComponent<DevTools::SplineNode>();
    // Joins point 5 of the main spline to point 0 of the branch. Both are at (5, 0, 0), so
    // changing splines there causes no jump.
    node->connections = {{main, 5}, {toRed ? red : green, 0}};
    auto* ship = GameObject::Create("Ship");
    auto* follower = ship->AddComponent<engine::SplineFollower>();
    follower->spline = main;
    follower->followDuration = 10;  // one unit a second
    auto* junction = ship->AddComponent<::Test::ShipJunctionTest>();
    junction->splineFollower = follower;
    junction->splineToRed = red;
    junction->splineToGreen = green;
    junction->nodes = {node};

    eng().RunFrames(240);  // four units: not at the node yet
    EXPECT_EQ(follower->spline.get(), main);
    // 420 frames are seven units, two past the node at 5. A switched ship is therefore at (5, 2),
    // and one that stayed on the main spline is at x = 7.
    eng().RunFrames(180);  // seven units gone
    const Vector3 at = ship->transform->position();
    if (toRed) {
      EXPECT_EQ(follower->spline.get(), red);
      EXPECT_NEAR(at.x, 5, 1e-3);
      EXPECT_NEAR(at.y, 2, 0.1);  // the distance past the node is kept
    } else {
      // A node that leads to the green spline does not move the follower: it carries on along the
      // main one.
      EXPECT_EQ(follower->spline.get(), main);
      EXPECT_NEAR(at.x, 7, 0.1);
    }
    if (toRed) {
      // Told late, two units past the node: it keeps those two units on the red spline.
      follower->spline = main;
      // 0.7 of a spline 10 units long is 7, two past the node. Setting the spline back and calling
      // the handler by hand imitates a notice that comes late.
      follower->SetPercent(0.7);
      junction->OnNodePassed(*node, 0);
      EXPECT_EQ(follower->spline.get(), red);
      EXPECT_NEAR(ship->transform->position().x, 5, 1e-3);
      EXPECT_NEAR(ship->transform->position().y, 2, 1e-3);
    }
    engine::Object::Destroy(ship);
    eng().RunFrames(1);
  }
}

TEST_F(TestScriptsTest, ThePlatformerCapsItsSpeedAndJumpsOnlyFromTheGround) {
  // The ground object is put on layer 8, so that layer must carry this name before the movement
  // script looks for ground.
  ASSERT_TRUE(engine::LayerMask::SetLayerName(8, "Ground"));
  auto* ground = GameObject::Create("Ground");
  ground->layer = 8;
  ground->AddComponent<engine::BoxCollider2D>()->size = {200, 1};

  auto makeBody = [](Vector3 at, float gravity) {
    auto* go = GameObject::Create("Body");
    go->transform->SetPosition(at);
    auto* check = GameObject::Create("groundCheck", go->transform);
    // The ground is 1 high and centred on 0, so its top is at 0.5. A body at height 1 has this
    // child at 0.3, inside the ground; one at height 20 has it far above.
    check->transform->SetLocalPosition({0, -0.7f, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(gravity);
    body->SetFreezeRotation(true);
    go->AddComponent<engine::BoxCollider2D>();
    auto* movement = go->AddComponent<::Test::TestMovement>();
    // Added after the movement script so that, as the probe needs, it reads the speed which that
    // script has just set.
    go->AddComponent<SpeedProbe>();
    return movement;
  };

  // Held right, the body speeds up to maxSpeed and no further.
  auto* runner = makeBody({0, 1, 0}, 1);
  auto& keys = engine::Input::next();
  keys.SetKey(engine::KeyCode::RightArrow, true);
  eng().RunFrames(180);
  keys.SetKey(engine::KeyCode::RightArrow, false);
  const float fastest = runner->GetComponent<SpeedProbe>()->fastest;
  EXPECT_LE(fastest, runner->maxSpeed + 1e-3f);
  // The lower bound matters too: without it, a body that never moved would pass the check above.
  EXPECT_GT(fastest, runner->maxSpeed - 0.5f);
  EXPECT_TRUE(runner->grounded);

  // Space jumps from the ground and does nothing in the air.
  auto* floater = makeBody({50, 20, 0}, 0);
  eng().RunFrames(10);
  EXPECT_FALSE(floater->grounded);
  // Both bodies see the same key press, so the runner's rise proves that the key arrived and the
  // floater's stillness is not just missing input.
  keys.SetKey(engine::KeyCode::Space, true);
  eng().RunFrames(3);
  keys.SetKey(engine::KeyCode::Space, false);
  eng().RunFrames(2);
  EXPECT_GT(runner->GetComponent<engine::Rigidbody2D>()->velocity().y, 1.0f);
  EXPECT_EQ(floater->GetComponent<engine::Rigidbody2D>()->velocity().y, 0.0f);
  // A jump asked for in the air must not be kept, or it would fire later on landing.
  EXPECT_FALSE(floater->jump);
}

TEST_F(TestScriptsTest, TheBackdropScrollsWithTheCameraAndSaysWhatIsMissing) {
  auto* cam = GameObject::Create("Camera");
  cam->transform->SetPosition({10, 5, -10});
  auto* backdrop = GameObject::Create("Backdrop");
  auto* renderer = backdrop->AddComponent<DevTools::BackdropRenderer>();
  auto* scroll = backdrop->AddComponent<::Test::Zuq_Infinite_CamFollow>();
  scroll->theCam = cam;
  scroll->isHorizontalScroll = true;
  eng().RunFrames(3);
  // The offset is a fifth of the camera's position: 10 gives 2 and 5 gives 1. The vertical part
  // follows as well, though only horizontal scrolling was switched on here.
  EXPECT_NEAR(renderer->mainTexOffset.x, 2.0f, 1e-5);
  EXPECT_NEAR(renderer->mainTexOffset.y, 1.0f, 1e-5);

  // This object has neither a renderer nor a camera. Both errors must appear, so reporting the
  // first may not cut off the second.
  GameObject::Create("Bare")->AddComponent<::Test::Zuq_Infinite_CamFollow>();
  eng().RunFrames(3);
  EXPECT_TRUE(Logged("There is no texture attached. Please assign one in the inspector.", engine::LogType::Error));
  EXPECT_TRUE(Logged("There is no camera attached. Please assign one in the inspector.", engine::LogType::Error));
}

}  // namespace
