#pragma once
// Small developer components that each try one mechanism in a test scene: a
// spline junction, a tweened flying path, a navigation agent, a task loop, a
// follow camera, a scrolling backdrop, a platformer body, and a few empty
// placeholders. Nothing in the game refers to them; the console's test
// scenes place them.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/anim/SplineFollower.h"

namespace engine {
class NavMeshAgent;
class Rigidbody2D;
}  // namespace engine

namespace DevTools {

// A junction where splines meet: each connection is a point of one spline.
// The engine's follower has no junctions, so the junction test watches its
// follower pass the connections itself.
class SplineNode : public engine::Component {
 public:
  struct Connection {
    engine::Ref<engine::SplinePath> spline;
    int pointIndex = 0;
  };
  std::vector<Connection> connections;
};

// The fraction of a spline at one of its points, point index / (point count - 1).
double PointFraction(const engine::SplinePath& spline, int pointIndex);

// What a scrolling backdrop draws: its texture's "_MainTex" offset.
class BackdropRenderer : public engine::Component {
 public:
  engine::Vector2 mainTexOffset;
};

}  // namespace DevTools

namespace Test {

// Switches its follower onto `splineToRed` at a node that connects to it,
// keeping the distance it had already gone past the node.
class ShipJunctionTest : public engine::Component {
 public:
  engine::Ref<engine::SplineFollower> splineFollower;
  engine::Ref<engine::SplinePath> splineToRed;
  engine::Ref<engine::SplinePath> splineToGreen;  // not used
  std::vector<engine::Ref<DevTools::SplineNode>> nodes;

  void Start() override;
  void LateUpdate() override;
  // The follower passed `node`, whose connection `passed` is on the spline it follows.
  void OnNodePassed(DevTools::SplineNode& node, int passed);

 private:
  double lastPercent_ = 0;
  const engine::SplinePath* lastSpline_ = nullptr;
};

// Flies its object through `pointsList` as a Catmull-Rom path in `duration` seconds.
class TestFlyingInPath : public engine::Component {
 public:
  static constexpr int PathType = 1;  // Catmull-Rom
  engine::Ref<engine::Transform> startPoint;  // not used
  engine::Ref<engine::Transform> endPoint;    // not used
  float amplitude = 1;                        // not used
  float frequency = 1;                        // not used
  float duration = 2;
  std::vector<engine::Ref<engine::Transform>> pointsList;
  std::vector<engine::Vector3> points;

  void Start() override;
  // The path through `through` (from its first point), `resolution` samples a segment.
  static std::vector<engine::Vector3> CatmullRom(const std::vector<engine::Vector3>& through, int resolution);
};

// Sends a navigation agent to `target` and warns "Reached the target" while it is there.
class TestNewCustomerNavigation : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::NavMeshAgent> agent;

  void Start() override;
  void Update() override;
};

// Runs one awaited task per entry of `array` until a task returns a non-negative value.
class MyScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> prefabBubble;  // not used
  std::vector<int> array{-1, -1, -1, 2};

  // "AdjustNormalCustomerPrefab": logs, starts the loop, logs.
  void Adjust();
  engine::Routine Loop();
  static engine::Task<int> DoTaskWithResult(int index);
  static engine::Routine WaitForTaskWithResult(engine::Task<int> task, int i);
};

// A camera that follows its target's x and y by smooth damping, keeping its z.
class Camera_FollowChar : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float smoothing = 0.3f;
  engine::Transform* thisTrans = nullptr;
  engine::Vector2 velocity;

  void Awake() override;
  void FixedUpdate() override;
};

// Scrolls its backdrop's texture with the camera.
class Zuq_Infinite_CamFollow : public engine::Component {
 public:
  float scrollSpeed = 0.2f;
  bool isHorizontalScroll = false;
  bool isVerticalScroll = false;
  engine::Ref<engine::GameObject> theCam;
  engine::Transform* camTransform = nullptr;
  DevTools::BackdropRenderer* textureMaterial = nullptr;
  engine::GameObject* thisGameObj = nullptr;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
};

// A 2D platformer body: arrows or A/D (W/S in vertical mode) push it up to
// `maxSpeed`; Space jumps while its ground check touches the "Ground" layer.
class TestMovement : public engine::Component {
 public:
  float moveForce = 365;
  float maxSpeed = 5;
  bool jump = false;
  float jumpForce = 1000;
  bool isHorizontalMovement = true;
  engine::Transform* groundCheck = nullptr;
  bool grounded = false;
  bool isVerticalMovement = false;
  engine::GameObject* thisGameObj = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  engine::Rigidbody2D* body_ = nullptr;
};

// Placeholders with no behaviour.
class Zuq_FindScale : public engine::Component {
 public:
  float scaleWidth = 0;
  float scaleHeight = 0;
};
class CloneObject : public engine::Component {};
class InputSystemWarning : public engine::Component {};
class UIState : public engine::Component {
 public:
  engine::Ref<engine::Component> logScroller;  // the on-screen log list
};

}  // namespace Test
