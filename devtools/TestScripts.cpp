/*
 * Gives small, independent components their behaviour: switching splines at a junction, flying
 * along a smoothed path, steering a navigation agent, chaining timed tasks, following with a
 * camera, scrolling a backdrop and moving a physics body. They share no state and are driven by
 * the engine's callbacks, so what Awake or Start caches is what the later updates rely on. The
 * spline and movement code carries values from one callback to the next: the last fraction seen on
 * a spline, or a jump noticed in Update and spent in FixedUpdate. The task loop instead keeps its
 * place inside coroutines that wait on one another.
 */
#include "devtools/TestScripts.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Input.h"

namespace DevTools {

// Points are spaced evenly by index, not by distance along the curve: with 5 points, index 2 gives
// 2 / 4 = 0.5. A spline with one point or none gives 0, which also avoids dividing by zero.
double PointFraction(const engine::SplinePath& spline, int pointIndex) {
  const int count = static_cast<int>(spline.points.size());
  return count > 1 ? static_cast<double>(pointIndex) / (count - 1) : 0.0;
}

}  // namespace DevTools

namespace Test {

// ---------------------------------------------------------------- spline junction

void ShipJunctionTest::Start() {
  // Recording the starting fraction keeps nodes behind the starting place from counting as passed
  // in the first frame.
  if (splineFollower) {
    lastPercent_ = splineFollower->percent();
    lastSpline_ = splineFollower->spline.get();
  }
}

// The follower has no node events of its own: a node counts as passed in the
// frame the follower's fraction crosses the node's point on its spline.
void ShipJunctionTest::LateUpdate() {
  if (!splineFollower || !splineFollower->spline) return;
  const engine::SplinePath* following = splineFollower->spline.get();
  const double now = splineFollower->percent();
  // Fractions compare only within one spline and only while moving forward. After a change of
  // spline or a backward move, this frame just records the new values below.
  if (following == lastSpline_ && now > lastPercent_) {
    for (const auto& node : nodes) {
      if (!node) continue;
      for (std::size_t c = 0; c < node->connections.size(); ++c) {
        const auto& connection = node->connections[c];
        if (connection.spline.get() != following) continue;
        const double at = DevTools::PointFraction(*following, connection.pointIndex);
        // The range excludes the old fraction and includes the new one, so a node landed on
        // exactly fires once. Going from 0.48 to 0.50 passes a node at 0.50; the next frame starts
        // from 0.50 and does not pass it again.
        if (at > lastPercent_ && at <= now) {
          OnNodePassed(*node, static_cast<int>(c));
          break;
        }
      }
      // OnNodePassed may have moved the follower to another spline, and the remaining nodes would
      // then be tested against fractions of the old one.
      if (splineFollower->spline.get() != following) break;
    }
  }
  // Both values are read again instead of reusing the locals above, because a junction jump
  // changes them. Stale values would make the next frame compare against the spline just left.
  lastSpline_ = splineFollower->spline.get();
  lastPercent_ = splineFollower->percent();
}

// Moves the follower onto splineToRed if the node connects to it, entering at that connection's
// point plus what was already travelled past the node. A node without such a connection leaves the
// follower alone.
void ShipJunctionTest::OnNodePassed(DevTools::SplineNode& node, int passed) {
  if (!splineFollower || passed < 0 || passed >= static_cast<int>(node.connections.size())) return;
  const auto& from = node.connections[static_cast<std::size_t>(passed)];
  if (!from.spline) return;
  const double passedAt = DevTools::PointFraction(*from.spline, from.pointIndex);
  for (const auto& connection : node.connections) {
    if (!connection.spline || connection.spline != splineToRed) continue;
    const double current = splineFollower->percent();
    splineFollower->spline = connection.spline;
    const float length = connection.spline->Length();
    const double gone = std::abs(current - passedAt) * length;
    const double start = DevTools::PointFraction(*connection.spline, connection.pointIndex);
    // A spline of zero length takes the connection's own fraction, since the division would
    // otherwise be by zero.
    splineFollower->SetPercent(length > 0 ? start + gone / length : start);
  }
}

// ---------------------------------------------------------------- flying path

std::vector<engine::Vector3> TestFlyingInPath::CatmullRom(const std::vector<engine::Vector3>& through,
                                                           int resolution) {
  // Fewer than two points form no segment, so they come back unchanged. Otherwise the result holds
  // 1 + (n - 1) * resolution points: 3 points at resolution 10 give 21.
  if (through.size() < 2) return through;
  resolution = std::max(1, resolution);
  std::vector<engine::Vector3> out{through.front()};
  const std::size_t last = through.size() - 1;
  for (std::size_t i = 0; i < last; ++i) {
    // The ends are mirrored so the curve starts and stops on the first and last points.
    const engine::Vector3 p1 = through[i];
    const engine::Vector3 p2 = through[i + 1];
    const engine::Vector3 p0 = i > 0 ? through[i - 1] : p1 * 2.0f - p2;
    const engine::Vector3 p3 = i + 2 <= last ? through[i + 2] : p2 * 2.0f - p1;
    // Counting starts at 1 because t = 0 is the previous segment's end, already in the list. At t
    // = 1 the formula reduces to p2, so the curve goes through the given points.
    for (int s = 1; s <= resolution; ++s) {
      const float t = static_cast<float>(s) / resolution;
      const float t2 = t * t, t3 = t2 * t;
      out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                     (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                    0.5f);
    }
  }
  return out;
}

void TestFlyingInPath::Start() {
  points.clear();
  for (const auto& point : pointsList)
    if (point) points.push_back(point->position());
  if (points.empty()) return;
  // The flight starts where the object is, so it never jumps to the first point.
  std::vector<engine::Vector3> through{transform->position()};
  through.insert(through.end(), points.begin(), points.end());
  const std::vector<engine::Vector3> path = CatmullRom(through, 10);
  // Holds the distance travelled on reaching the path point of the same index. Tweening over
  // distance instead of index keeps the speed even where the curve's points are unevenly spaced.
  std::vector<float> along{0};
  for (std::size_t i = 1; i < path.size(); ++i) along.push_back(along.back() + engine::Vector3::Distance(path[i - 1], path[i]));
  engine::Ref<engine::Transform> self(transform);
  engine::Tweens::Value(0.0f, along.back(), duration,
                        [self, path, along](float distance) {
                          if (!self) return;
                          // Finds the first path point at or beyond the distance, so the position
                          // lies between it and the one before. With distances 0, 2 and 5, a
                          // distance of 3 gives index 2 and a blend of (3 - 2) / 3, a third of the
                          // way along that segment.
                          auto it = std::lower_bound(along.begin(), along.end(), distance);
                          if (it == along.end()) return self->SetPosition(path.back());
                          const std::size_t i = static_cast<std::size_t>(it - along.begin());
                          if (i == 0) return self->SetPosition(path.front());
                          const float segment = along[i] - along[i - 1];
                          const float u = segment > 0 ? (distance - along[i - 1]) / segment : 1.0f;
                          self->SetPosition(engine::Vector3::Lerp(path[i - 1], path[i], u));
                        })
      .SetEase(engine::Ease::Linear)
      .SetTarget(transform)
      .SetLink(gameObject);
}

// ---------------------------------------------------------------- navigation agent

void TestNewCustomerNavigation::Start() {
  if (!agent) return;
  agent->updateUpAxis = false;
  agent->updateRotation = false;
  agent->acceleration = 8;
  agent->angularSpeed = 100;
  agent->height = 0.1f;
  if (target) {
    engine::Log::Info("TestNewCustomerNavigation set target already");
    // The destination is set once from the target's position at this moment; a target that moves
    // later is not followed.
    agent->SetDestination(target->position());
  }
}

void TestNewCustomerNavigation::Update() {
  if (!agent) return;
  const engine::Vector3 v = agent->velocity();
  const bool still = v.x == 0 && v.y == 0 && v.z == 0;
  // A pending path is ruled out first, since the remaining distance means little until the path is
  // ready. Within stopping distance, the agent must also have no path or be fully still. Nothing
  // records the arrival, so the warning repeats in each frame where this holds.
  if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance && (!agent->hasPath() || still))
    engine::Log::Warning("Reached the target");
}

// ---------------------------------------------------------------- task loop

void MyScript::Adjust() {
  // Positions past the end of the list print as empty text, so a list shorter than four is fine
  // here.
  auto value = [this](std::size_t i) { return i < array.size() ? std::to_string(array[i]) : std::string(); };
  engine::Log::Info(fmt::format("Start loop, {0}, {1}, {2}, {3}", value(0), value(1), value(2), value(3)));
  StartCoroutine(Loop());
  engine::Log::Info("After loop");
}

// Runs one task at a time and stops at the first result that is not negative. With -1, -2, 3, 4 it
// runs three tasks and never starts the fourth. A failed task leaves keepGoing true, so the loop
// moves on to the next value.
engine::Routine MyScript::Loop() {
  int i = 0;
  bool keepGoing = true;
  // The loop also ends with the list: every value negative must not read past it.
  while (keepGoing && i < static_cast<int>(array.size())) {
    const int value = array[static_cast<std::size_t>(i)];
    engine::Log::Info(fmt::format("Start Task {0}, value {1}", i, value));
    engine::Task<int> task = DoTaskWithResult(value);
    co_await WaitForTaskWithResult(task, i);
    if (!task.IsFaulted()) {
      const int result = task.Result();
      keepGoing = result < 0;
      engine::Log::Info(fmt::format("Task {0} completed with result: {1} ==> rs: {2}", i, result, keepGoing));
    } else {
      try {
        // Asking a faulted task for its result rethrows its exception, which is how the message is
        // obtained. WaitForTaskWithResult has already logged the same failure once.
        task.Result();
      } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("Task {0} failed with exception: {1}", i, e.what()));
      }
    }
    engine::Log::Info(fmt::format("After Task {0}", i));
    ++i;
  }
}

// Despite its name, the parameter receives the list's value, not its position, and comes back
// unchanged after a second; its sign decides whether Loop continues.
engine::Task<int> MyScript::DoTaskWithResult(int index) {
  co_await engine::Delay(1.0f);
  engine::Log::Info(fmt::format("DoTaskWithResult {0}", index));
  co_return index;
}

engine::Routine MyScript::WaitForTaskWithResult(engine::Task<int> task, int i) {
  while (!task.IsCompleted()) {
    engine::Log::Info(fmt::format("Doing task {0}", i));
    // Yielding between checks lets the engine go on running; without it this loop would spin and
    // the awaited delay could never finish.
    co_await engine::NextFrame{};
  }
  engine::Log::Info(fmt::format("End task {0}", i));
  if (task.IsFaulted()) {
    try {
      task.Result();
    } catch (const std::exception& e) {
      engine::Log::Error(fmt::format("Task failed with exception: {0}", e.what()));
    }
  }
}

// ---------------------------------------------------------------- follow camera

void Camera_FollowChar::Awake() { thisTrans = transform; }

void Camera_FollowChar::FixedUpdate() {
  if (!target || thisTrans == nullptr) return;
  const engine::Vector3 at = thisTrans->position();
  const engine::Vector3 to = target->position();
  const float dt = engine::Time::fixedDeltaTime();
  // x and y ease separately while z stays as it was, keeping the camera's depth. The velocity
  // field carries the smoothing's speed between steps, so resetting it would make the motion jerk.
  thisTrans->SetPosition({engine::math::SmoothDamp(at.x, to.x, velocity.x, smoothing, dt),
                          engine::math::SmoothDamp(at.y, to.y, velocity.y, smoothing, dt), at.z});
}

// ---------------------------------------------------------------- scrolling backdrop

void Zuq_Infinite_CamFollow::Awake() { thisGameObj = gameObject; }

void Zuq_Infinite_CamFollow::Start() {
  textureMaterial = GetComponent<DevTools::BackdropRenderer>();
  if (textureMaterial == nullptr) engine::Log::Error("There is no texture attached. Please assign one in the inspector.");
  if (theCam) camTransform = theCam->transform;
  else engine::Log::Error("There is no camera attached. Please assign one in the inspector.");
}

void Zuq_Infinite_CamFollow::FixedUpdate() {
  if (!(isHorizontalScroll || isVerticalScroll) || textureMaterial == nullptr || !theCam) return;
  const engine::Vector3 at = camTransform->localPosition();
  // The offset is computed from the camera's current position, not accumulated, so it cannot
  // drift: x = 12 at a scroll speed of 0.05 gives 0.6.
  textureMaterial->mainTexOffset = {at.x * scrollSpeed, at.y * scrollSpeed};
}

// ---------------------------------------------------------------- platformer body

namespace {
// Two keys for the same direction count once, and opposite directions cancel to 0, so the result
// is -1, 0 or 1.
float Axis(engine::KeyCode plus, engine::KeyCode plusToo, engine::KeyCode minus, engine::KeyCode minusToo) {
  float value = 0;
  if (engine::Input::GetKey(plus) || engine::Input::GetKey(plusToo)) value += 1;
  if (engine::Input::GetKey(minus) || engine::Input::GetKey(minusToo)) value -= 1;
  return value;
}
}  // namespace

void TestMovement::Awake() {
  thisGameObj = gameObject;
  groundCheck = transform->Find("groundCheck");
  body_ = GetComponent<engine::Rigidbody2D>();
}

// Overwrites whatever was set before, so that exactly one of the two modes is on from here.
void TestMovement::Start() { isVerticalMovement = !isHorizontalMovement; }

void TestMovement::Update() {
  if (!isHorizontalMovement) return;
  if (groundCheck != nullptr) {
    const engine::Vector3 from = transform->position();
    const engine::Vector3 to = groundCheck->position();
    // The body is grounded when the line from its centre to the groundCheck child touches
    // something on the Ground layer. Without that child, grounded keeps its earlier value.
    grounded = static_cast<bool>(engine::Physics2D::Linecast({from.x, from.y}, {to.x, to.y},
                                                             engine::LayerMask::GetMask({"Ground"})));
  }
  // A key press is reported for a single frame, and a physics step may not fall in it, so the
  // press is kept in jump until FixedUpdate uses it.
  if (engine::Input::GetKeyDown(engine::KeyCode::Space) && grounded) jump = true;
}

void TestMovement::FixedUpdate() {
  if (body_ == nullptr) return;
  using engine::KeyCode;
  const float h = Axis(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
  const float v = Axis(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
  engine::Vector2 velocity = body_->velocity();
  if (isHorizontalMovement) {
    // The product is the speed in the pressed direction. Moving at -5 with right held gives -5,
    // below the limit, so braking and turning round still get the force.
    if (h * velocity.x < maxSpeed) body_->AddForce({h * moveForce, 0});
    velocity = body_->velocity();
    if (std::abs(velocity.x) > maxSpeed) body_->SetVelocity({velocity.x > 0 ? maxSpeed : -maxSpeed, velocity.y});
  } else if (isVerticalMovement) {
    if (v * velocity.y < maxSpeed) body_->AddForce({0, v * moveForce});
    velocity = body_->velocity();
    if (std::abs(velocity.y) > maxSpeed) body_->SetVelocity({velocity.x, v * maxSpeed});
  }
  if (jump) {
    body_->AddForce({0, jumpForce});
    // Cleared once used, so that one press pushes the body up for one physics step only.
    jump = false;
  }
}

}  // namespace Test
