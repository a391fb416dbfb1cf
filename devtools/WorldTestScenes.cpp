/*
 * Builds four developer scenes from one embedded JSON layout: a camera following a walker, a
 * backdrop scrolling with the camera, a platformer body, and an agent on a walkable floor. The
 * layout is parsed once, on first use, and the builders read it by reference. A builder makes its
 * camera, then its sprites and the components under test, and finishes with WorldScreen, which
 * hides the game's views and returns the status line to write on. After that the parts run by
 * themselves: keys move the walker, the camera follows, a texture offset places the backdrop
 * squares, and clicks redirect the agent.
 */
#include "devtools/WorldTestScenes.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "devtools/DevtoolsContent.h"
#include "devtools/TestScenes.h"
#include "devtools/TestScripts.h"
#include "engine/Engine.h"
#include "engine/JsonRecord.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "frame/Services.h"
#include "frame/Views/BaseView.h"
#include "server/DataManager.h"
#include "frame/ViewManager.h"

namespace DevTools {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::json::Field;

// ---------------------------------------------------------------- the layouts

auto Tint::Fields() {
  // The strings are the member names in the JSON, so renaming one means changing the layout file
  // too. The return type is deduced from the body, so the Fields definitions have to stand above
  // FromText, which needs them, and another source file cannot call them through the header alone.
  return std::tuple{Field("r", &Tint::r), Field("g", &Tint::g), Field("b", &Tint::b), Field("a", &Tint::a)};
}

auto SpriteSpec::Fields() {
  return std::tuple{Field("sprite", &SpriteSpec::sprite), Field("at", &SpriteSpec::at), Field("size", &SpriteSpec::size),
                    Field("tint", &SpriteSpec::tint)};
}

auto SpriteRow::Fields() {
  return std::tuple{Field("sprite", &SpriteRow::sprite), Field("from", &SpriteRow::from), Field("step", &SpriteRow::step),
                    Field("count", &SpriteRow::count),   Field("size", &SpriteRow::size), Field("tint", &SpriteRow::tint)};
}

auto FollowCameraLayout::Fields() {
  using L = FollowCameraLayout;
  return std::tuple{Field("cameraSize", &L::cameraSize), Field("character", &L::character), Field("speed", &L::speed),
                    Field("smoothing", &L::smoothing),   Field("posts", &L::posts),         Field("ground", &L::ground)};
}

auto ScrollingBackdropLayout::Fields() {
  using L = ScrollingBackdropLayout;
  return std::tuple{Field("cameraSize", &L::cameraSize),     Field("character", &L::character),
                    Field("speed", &L::speed),               Field("smoothing", &L::smoothing),
                    Field("scrollSpeed", &L::scrollSpeed),   Field("horizontal", &L::horizontal),
                    Field("vertical", &L::vertical),         Field("backdropSize", &L::backdropSize),
                    Field("tileSize", &L::tileSize),         Field("light", &L::light),
                    Field("dark", &L::dark)};
}

auto PlatformerLayout::Fields() {
  using L = PlatformerLayout;
  return std::tuple{Field("cameraSize", &L::cameraSize), Field("groundLayer", &L::groundLayer),
                    Field("body", &L::body),             Field("bodyMass", &L::bodyMass),
                    Field("friction", &L::friction),
                    Field("groundCheckBelow", &L::groundCheckBelow), Field("floor", &L::floor),
                    Field("platform", &L::platform), Field("walls", &L::walls)};
}

auto NavigationLayout::Fields() {
  using L = NavigationLayout;
  return std::tuple{Field("cameraSize", &L::cameraSize), Field("floor", &L::floor),
                    Field("obstacles", &L::obstacles),   Field("agent", &L::agent),
                    Field("agentSpeed", &L::agentSpeed), Field("agentRadius", &L::agentRadius),
                    Field("target", &L::target)};
}

auto WorldTestLayouts::Fields() {
  using L = WorldTestLayouts;
  return std::tuple{Field("followCamera", &L::followCamera), Field("scrollingBackdrop", &L::scrollingBackdrop),
                    Field("platformer", &L::platformer), Field("navigation", &L::navigation)};
}

namespace {
constexpr std::string_view kLayoutFile = "world_test_scenes.json";
}

WorldTestLayouts WorldTestLayouts::FromText(std::string_view text) {
  WorldTestLayouts layouts = engine::json::ReadPlain<WorldTestLayouts>(std::string(text));
  // BackdropTiles::Build divides by half of this and casts the quotient to int; zero would make
  // the quotient infinite, which no int can hold.
  if (layouts.scrollingBackdrop.tileSize <= 0)
    throw std::invalid_argument("scrollingBackdrop.tileSize must be above 0");
  return layouts;
}

// The first caller parses the file and the result lives until the program ends, so builders may
// keep references into it. If the lambda throws, the static stays uninitialised and the next call
// tries again.
const WorldTestLayouts& WorldTestLayouts::Shipped() {
  static const WorldTestLayouts layouts = [] {
    for (const auto& file : devtoolscontent::EmbeddedContent()) {
      if (file.name != kLayoutFile) continue;
      try {
        return FromText(file.text);
      } catch (const std::exception& e) {
        // FromText sees only text, so the file's name is added to the message here.
        throw std::runtime_error(fmt::format("content/devtools/{0} cannot be read: {1}", kLayoutFile, e.what()));
      }
    }
    throw std::runtime_error(fmt::format("content/devtools/{0} is not in this build", kLayoutFile));
  }();
  return layouts;
}

// ---------------------------------------------------------------- the parts

void WalkByKeys::Update() {
  using engine::Input;
  using engine::KeyCode;
  // Two keys for the same way still count as 1, and opposite keys cancel: RightArrow with A gives
  // 1 - 1 = 0.
  auto axis = [](KeyCode plus, KeyCode plusToo, KeyCode minus, KeyCode minusToo) {
    return (Input::GetKey(plus) || Input::GetKey(plusToo) ? 1.0f : 0.0f) -
           (Input::GetKey(minus) || Input::GetKey(minusToo) ? 1.0f : 0.0f);
  };
  const Vector2 way{axis(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A),
                    axis(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S)};
  // With no way to go the length is zero, and the division below must not be reached.
  if (way.x == 0 && way.y == 0) return;
  // Dividing by the length keeps diagonals no faster than straight walks: at speed 4, up and right
  // together have length 1.41, so each axis moves about 2.83 units a second and the whole step is
  // still 4.
  const float step = speed * engine::Time::deltaTime() / way.Magnitude();
  transform->SetPosition(transform->position() + Vector3{way.x * step, way.y * step, 0});
}

namespace {

// With a null parent, `at` is a place in the world; otherwise it is relative to the parent. A
// higher order draws in front: the scenes go from -100 for backdrop squares to 10 for the
// character. Callers reach the new object through the returned renderer.
engine::SpriteRenderer* SpriteOf(const char* name, engine::Transform* parent, const SpriteSpec& spec, int order) {
  auto* go = GameObject::Create(name, parent);
  go->transform->SetLocalPosition({spec.at.x, spec.at.y, 0});
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = spec.sprite;
  renderer->size = spec.size;
  renderer->color = spec.tint.color();
  renderer->sortingOrder = order;
  return renderer;
}

// The part of a repeat a value is past its last whole one, 0 <= result < 1.
float Wrapped(float value) { return value - std::floor(value); }

}  // namespace

// Needs size and tileSize set beforehand, and is meant for one call per object, since it appends
// to `squares` while LateUpdate indexes from the start. With size 14 and tileSize 2.5 a square is
// 1.25 wide: 14 / 1.25 = 11.2 rounds up to 12, plus 2 makes 14 columns. They span -7 to 10.5, so a
// shift of almost 2.5 to the left still reaches past the right edge at 7.
void BackdropTiles::Build(const SpriteSpec& light, const SpriteSpec& dark) {
  const float square = tileSize * 0.5f;
  // One repeat more on each axis than the backdrop holds: a shifted pattern still covers it.
  columns = static_cast<int>(std::ceil(size.x / square)) + 2;
  rows = static_cast<int>(std::ceil(size.y / square)) + 2;
  // Rounds an odd count up to whole repeats of two squares, so 13 becomes 14.
  columns += columns % 2;
  rows += rows % 2;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // A copy, because size and place are overwritten below; only the sprite and tint of `light`
      // and `dark` matter. Neighbours differ in the parity of column + row, which makes the
      // checkerboard.
      SpriteSpec spec = (column + row) % 2 == 0 ? light : dark;
      spec.size = {square, square};
      spec.at = SquareAt(column, row, {});
      // Squares are stored row by row, the order LateUpdate relies on to find them.
      squares.emplace_back(SpriteOf("BackdropSquare", transform, spec, -100)->transform);
    }
  }
}

// Only the fraction of the offset counts: a whole repeat is two squares, after which the colours
// line up again, so the jump back at a wrap cannot be seen. With size 14 and tileSize 2.5, column
// 0 at offset 0.3 lies at -7 + 0.625 - 0.75 = -7.125, and offset 1.3 gives the same place. Offset
// -0.25 wraps to 0.75 and gives -8.25.
Vector2 BackdropTiles::SquareAt(int column, int row, Vector2 offset) const {
  const float square = tileSize * 0.5f;
  // A texture offset moves the picture the other way: +x shows what lay to the right.
  return {-size.x * 0.5f + square * (static_cast<float>(column) + 0.5f) - Wrapped(offset.x) * tileSize,
          -size.y * 0.5f + square * (static_cast<float>(row) + 0.5f) - Wrapped(offset.y) * tileSize};
}

void BackdropTiles::LateUpdate() {
  const auto* drawn = GetComponent<BackdropRenderer>();
  // Zero columns means Build has not run, so there is nothing to place.
  if (drawn == nullptr || columns == 0) return;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const auto& square = squares[static_cast<std::size_t>(row * columns + column)];
      // The references do not own the squares; one that has been destroyed is skipped.
      if (!square) continue;
      const Vector2 at = SquareAt(column, row, drawn->mainTexOffset);
      square->SetLocalPosition({at.x, at.y, 0});
    }
  }
}

void ClickToWalk::Awake() {
  // The handler only raises a flag, and Update writes the status line. The text must match the
  // agent test's warning exactly, or an arrival goes unnoticed.
  logId_ = engine::Log::Subscribe([this](const std::string& text, const std::string&, engine::LogType) {
    if (text == "Reached the target") heard_ = true;
  });
}

// The handler captures `this`, so it must not outlive the component.
void ClickToWalk::OnDestroy() { engine::Log::Unsubscribe(logId_); }

// Starts a new trip. The target marker moves to the point but keeps its own z, and both flags are
// cleared so that the next arrival is announced again.
void ClickToWalk::SendTo(Vector3 point) {
  if (!agent) return;
  if (target) target->SetPosition({point.x, point.y, target->position().z});
  heard_ = false;
  said_ = false;
  // The marker has already moved when the agent refuses the point; only the message differs.
  if (!agent->SetDestination({point.x, point.y, 0})) {
    if (status) status->Say("No way there: click the floor.", true);
    return;
  }
  if (status) status->Say(fmt::format("Walking to ({0:.1f}, {1:.1f}).", point.x, point.y), false);
}

void ClickToWalk::Update() {
  // The agent's test repeats its warning while it stands at the target; said_ limits that to one
  // status message a trip.
  if (heard_ && !said_) {
    said_ = true;
    if (status) status->Say("Reached the target", false);
  }
  if (!engine::Input::GetMouseButtonDown(0) || !camera) return;
  // A press on the title or the Back button is the screen's, not the floor's.
  if (engine::EventSystem::IsPointerOverUI()) return;
  const Vector3 screen = engine::Input::mousePosition();
  // The z of the converted point does not matter, since SendTo uses only x and y.
  SendTo(camera->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

// ---------------------------------------------------------------- the scenes

namespace {

// Shows again, when the world test scene goes, the view a player who is not
// signed in came from (a signed-in player goes back through the loading view).
class ViewShownAgain : public engine::Component {
 public:
  // None means that no view was up, and then nothing is shown on leaving.
  ViewId view = ViewId::None;
  void OnDestroy() override {
    DataManager* data = Data();
    ViewManager* views = Views();
    // A missing DataManager counts as not signed in, the same as a userID of 0.
    if (view != ViewId::None && views != nullptr && (data == nullptr || data->userID == 0)) views->Show(view);
  }
};

// The screen over a world: the game's views (the HUD, a pop-up) would cover
// it, so they go while it is up.
TestSceneStatus* WorldScreen(const std::string& title) {
  ViewId was = ViewId::None;
  if (ViewManager* views = Views()) {
    // Read before HideAll, while the current view is still the one the player came from.
    if (views->currentView) was = views->currentView->Id();
    views->HideAll();
  }
  TestSceneStatus* status = TestSceneScreen(title, true);
  // Tied to the status object, so the view returns when the test screen is destroyed.
  status->gameObject->AddComponent<ViewShownAgain>()->view = was;
  return status;
}

// The character the keys move and the camera that follows it.
engine::Transform* FollowedWalker(engine::Camera* camera, const SpriteSpec& character, float speed, float smoothing) {
  engine::Transform* walker = SpriteOf("Character", nullptr, character, 10)->transform;
  walker->gameObject->AddComponent<WalkByKeys>()->speed = speed;
  // Starts the camera on the character, so the scene does not open with a smoothed pan towards it.
  // The camera keeps its own z.
  camera->transform->SetPosition({character.at.x, character.at.y, camera->transform->position().z});
  auto* follow = camera->gameObject->AddComponent<::Test::Camera_FollowChar>();
  follow->target = walker;
  follow->smoothing = smoothing;
  return walker;
}

}  // namespace

void BuildFollowCameraScene() {
  const FollowCameraLayout& layout = WorldTestLayouts::Shipped().followCamera;
  engine::Camera* camera = engine::Camera::CreateMain(layout.cameraSize);
  SpriteOf("Ground", nullptr, layout.ground, -10);
  for (int i = 0; i < layout.posts.count; ++i) {
    const SpriteRow& row = layout.posts;
    // Post i stands at from + step * i: from x = -8 with a step of 4, three posts stand at -8, -4
    // and 0. A count of 0 makes none.
    SpriteOf("Post", nullptr, {row.sprite, row.from + row.step * static_cast<float>(i), row.size, row.tint}, -5);
  }
  FollowedWalker(camera, layout.character, layout.speed, layout.smoothing);
  WorldScreen("Follow camera")
      ->Say("Walk with the arrow keys or WASD: the camera follows the character, smoothly.", false);
}

void BuildScrollingBackdropScene() {
  const ScrollingBackdropLayout& layout = WorldTestLayouts::Shipped().scrollingBackdrop;
  engine::Camera* camera = engine::Camera::CreateMain(layout.cameraSize);
  FollowedWalker(camera, layout.character, layout.speed, layout.smoothing);
  // The backdrop goes with the camera; only its texture moves, by the camera's place.
  auto* backdrop = GameObject::Create("Backdrop", camera->transform);
  backdrop->transform->SetLocalPosition({0, 0, 10});
  backdrop->AddComponent<BackdropRenderer>();
  auto* tiles = backdrop->AddComponent<BackdropTiles>();
  // Both values must be set before Build, which works out the number and size of the squares from
  // them.
  tiles->size = layout.backdropSize;
  tiles->tileSize = layout.tileSize;
  tiles->Build(layout.light, layout.dark);
  auto* scroll = backdrop->AddComponent<::Test::Zuq_Infinite_CamFollow>();
  scroll->theCam = camera->gameObject;
  scroll->scrollSpeed = layout.scrollSpeed;
  scroll->isHorizontalScroll = layout.horizontal;
  scroll->isVerticalScroll = layout.vertical;
  WorldScreen("Scrolling backdrop")
      ->Say("Walk with the arrow keys or WASD: the backdrop scrolls as the camera moves.", false);
}

void BuildPlatformerScene() {
  const PlatformerLayout& layout = WorldTestLayouts::Shipped().platformer;
  // The jump test knows the ground by layer name, while the layout gives a number; this ties the
  // two together.
  engine::LayerMask::SetLayerName(layout.groundLayer, "Ground");
  // Another scene may have left the layer out of every contact.
  engine::Physics2D::IgnoreLayerCollision(layout.groundLayer, 0, false);
  engine::Camera::CreateMain(layout.cameraSize);
  for (const auto& [name, spec] : {std::pair{"Floor", &layout.floor}, std::pair{"Platform", &layout.platform}}) {
    engine::SpriteRenderer* ground = SpriteOf(name, nullptr, *spec, 0);
    // Only the floor and the platform get this layer, so only they count as ground for a jump.
    ground->gameObject->layer = layout.groundLayer;
    auto* collider = ground->gameObject->AddComponent<engine::BoxCollider2D>();
    collider->size = spec->size;
    collider->friction = layout.friction;
  }
  // The walls stay on the Default layer: standing against one is not standing on the ground.
  for (const SpriteSpec& spec : layout.walls) {
    engine::SpriteRenderer* wall = SpriteOf("Wall", nullptr, spec, 0);
    auto* collider = wall->gameObject->AddComponent<engine::BoxCollider2D>();
    collider->size = spec.size;
    collider->friction = 0;
  }
  GameObject* body = SpriteOf("Body", nullptr, layout.body, 10)->gameObject;
  // As a child the check point moves with the body, groundCheckBelow units under its centre.
  auto* check = GameObject::Create("groundCheck", body->transform);
  check->transform->SetLocalPosition({0, -layout.groundCheckBelow, 0});
  auto* rigidbody = body->AddComponent<engine::Rigidbody2D>();
  // Without this the box could tip over and swing the check point out from under it.
  rigidbody->SetFreezeRotation(true);
  rigidbody->SetMass(layout.bodyMass);
  auto* collider = body->AddComponent<engine::BoxCollider2D>();
  collider->size = layout.body.size;
  collider->friction = layout.friction;
  body->AddComponent<::Test::TestMovement>();
  WorldScreen("Platformer")
      ->Say("The arrow keys or A and D run; Space jumps, only from the floor or the platform.", false);
}

void BuildNavigationScene() {
  const NavigationLayout& layout = WorldTestLayouts::Shipped().navigation;
  engine::Camera* camera = engine::Camera::CreateMain(layout.cameraSize);
  engine::SpriteRenderer* floor = SpriteOf("NavFloor", nullptr, layout.floor, -10);
  auto* surface = floor->gameObject->AddComponent<engine::NavMeshSurface2D>();
  const Vector2 half = layout.floor.size * 0.5f;
  // One rectangle centred on zero, its corners listed counter-clockwise: a floor of 8 by 6 gives
  // (-4, -3), (4, -3), (4, 3), (-4, 3).
  surface->areas = {{{{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}}, {}}};
  // The surface and the agent below take the same radius from the layout; keep them equal, so that
  // the floor is prepared for the agent that walks it.
  surface->agentRadius = layout.agentRadius;
  for (const SpriteSpec& spec : layout.obstacles) {
    auto* block = SpriteOf("Obstacle", nullptr, spec, -5)->gameObject->AddComponent<engine::NavMeshObstacle2D>();
    block->size = spec.size;
  }
  engine::Transform* target = SpriteOf("Target", nullptr, layout.target, 0)->transform;
  GameObject* walker = SpriteOf("Agent", nullptr, layout.agent, 10)->gameObject;
  auto* agent = walker->AddComponent<engine::NavMeshAgent>();
  agent->speed = layout.agentSpeed;
  agent->radius = layout.agentRadius;
  auto* test = walker->AddComponent<::Test::TestNewCustomerNavigation>();
  test->agent = agent;
  // ClickToWalk is given this same transform below, so moving the marker on a click also moves the
  // place where the test looks for arrival.
  test->target = target;
  TestSceneStatus* status = WorldScreen("Navigation");
  auto* clicks = status->gameObject->AddComponent<ClickToWalk>();
  clicks->camera = camera;
  clicks->agent = agent;
  clicks->target = target;
  clicks->status = status;
  status->Say("The agent walks round the blocks to the target; click the floor to send it elsewhere.", false);
}

}  // namespace DevTools
