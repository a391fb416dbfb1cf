#pragma once
// The developer test scenes that need a world: a camera, sprites, bodies or
// a walkable floor. Each is laid out by content/devtools/world_test_scenes.json
// and has the same title, status line and Back button as the other test
// scenes, drawn over the world.
//
// - follow camera: the arrow keys or WASD move a character, a
//   Camera_FollowChar camera follows it;
// - scrolling backdrop: the same walk, with a Zuq_Infinite_CamFollow
//   backdrop whose texture offset scrolls with the camera;
// - platformer: a TestMovement body on a floor and a platform;
// - navigation: a TestNewCustomerNavigation agent walks to a fixed target,
//   then to wherever the floor is clicked, and says when it got there.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class NavMeshAgent;
class Text;
}  // namespace engine

namespace DevTools {

class TestSceneStatus;

// ---- the layouts

struct Tint {
  float r = 1, g = 1, b = 1, a = 1;
  engine::Color color() const { return {r, g, b, a}; }
  static auto Fields();
};

// A placeholder sprite of the layout: its name, place, size and tint.
struct SpriteSpec {
  std::string sprite;
  engine::Vector2 at;
  engine::Vector2 size{1, 1};
  Tint tint;
  static auto Fields();
};

// `count` sprites from `from`, `step` apart.
struct SpriteRow {
  std::string sprite;
  engine::Vector2 from;
  engine::Vector2 step;
  int count = 0;
  engine::Vector2 size{1, 1};
  Tint tint;
  static auto Fields();
};

struct FollowCameraLayout {
  float cameraSize = 5;
  SpriteSpec character;
  float speed = 4;
  float smoothing = 0.3f;
  SpriteRow posts;
  SpriteSpec ground;
  static auto Fields();
};

struct ScrollingBackdropLayout {
  float cameraSize = 5;
  SpriteSpec character;
  float speed = 4;
  float smoothing = 0.3f;
  float scrollSpeed = 0.2f;
  bool horizontal = true;
  bool vertical = true;
  // The backdrop goes with the camera and is larger than its view.
  engine::Vector2 backdropSize{14, 14};
  // One repeat of the backdrop's texture (2 x 2 squares), in world units.
  float tileSize = 2.5f;
  SpriteSpec light;
  SpriteSpec dark;
  static auto Fields();
};

struct PlatformerLayout {
  float cameraSize = 5;
  int groundLayer = 28;  // named "Ground"; the body stands on the Default layer
  SpriteSpec body;
  float bodyMass = 3;
  float friction = 1;  // of the body, the floor and the platform: it stops soon after the keys
  float groundCheckBelow = 0.5f;
  SpriteSpec floor;
  SpriteSpec platform;
  std::vector<SpriteSpec> walls;  // at the screen's sides, so a run never leaves the view
  static auto Fields();
};

struct NavigationLayout {
  float cameraSize = 5;
  SpriteSpec floor;  // the walkable area is its rectangle
  std::vector<SpriteSpec> obstacles;
  SpriteSpec agent;
  float agentSpeed = 2.5f;
  float agentRadius = 0.3f;
  SpriteSpec target;
  static auto Fields();
};

struct WorldTestLayouts {
  FollowCameraLayout followCamera;
  ScrollingBackdropLayout scrollingBackdrop;
  PlatformerLayout platformer;
  NavigationLayout navigation;
  static auto Fields();

  // The shipped file; throws naming the file and the member when it is malformed.
  static const WorldTestLayouts& Shipped();
  static WorldTestLayouts FromText(std::string_view text);
};

// ---- the parts the scenes add

// Moves its object by `speed` units a second with the arrow keys or WASD.
class WalkByKeys : public engine::Component {
 public:
  float speed = 4;
  void Update() override;
};

// Draws a scrolling backdrop from its BackdropRenderer's texture offset: a
// checkerboard of `light` and `dark` squares, `tileSize` world units a
// repeat, shifted by the offset (in repeats) and wrapped, over `size`.
class BackdropTiles : public engine::Component {
 public:
  engine::Vector2 size{14, 14};
  float tileSize = 2.5f;
  std::vector<engine::Ref<engine::Transform>> squares;  // built by Build
  int columns = 0;
  int rows = 0;

  void Build(const SpriteSpec& light, const SpriteSpec& dark);
  void LateUpdate() override;
  // Where square (column, row) lies for a texture offset, in the backdrop's own units.
  engine::Vector2 SquareAt(int column, int row, engine::Vector2 offset) const;
};

// Sends the navigation test's agent to a clicked point of the floor and
// says "Reached the target" on the status line once the agent says it.
class ClickToWalk : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Transform> target;
  engine::Ref<TestSceneStatus> status;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void SendTo(engine::Vector3 point);

 private:
  int logId_ = 0;
  bool heard_ = false;
  bool said_ = false;
};

void BuildFollowCameraScene();
void BuildScrollingBackdropScene();
void BuildPlatformerScene();
void BuildNavigationScene();

}  // namespace DevTools
