// The cameras the maps are moved with (damping, inertia, bounds) and the
// clouds drifting over them.
#include <gtest/gtest.h>

#include "engine/input/InputDriver.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "server/DataManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"
#include "world/MapCameras.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Drags a portrait orthographic camera with a simulated finger and checks where it comes to rest,
// then checks the drifting clouds, the texture scroller and the target that follows the ship. The
// constructor sets the screen, the service object and the tagged main camera. A test adds the
// component it needs and runs a frame or more before it acts. Drag plays a whole press, move and
// release through the input driver, and UnitsPerPixel turns its pixels into the world distance to
// expect. The camera moves against the finger, so a drag to the right lowers its x.
class MapCamerasTest : public testsupport::EngineTest {
 protected:
  MapCamerasTest() {
    engine::Screen::SetSize(1080, 1920);
    data_ = services_.With<&DDOL::DataManager>();
    auto* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform->SetPosition({0, 0, -10});
    camera_ = go->AddComponent<engine::Camera>();
    // Half the height of the view: 10 units over 1920 pixels, or about 0.0052 units per pixel. The
    // drag lengths in the bounds test are chosen for this scale, so a larger view would need other
    // limits and drags.
    camera_->orthographicSize = 5;
  }
  // World units per screen pixel of the camera.
  float UnitsPerPixel() const { return 2 * camera_->orthographicSize / 1920.0f; }

  // A finger pressed at `from`, moved `frames` frames by `step` pixels each, then lifted.
  void Drag(Vector2 from, Vector2 step, int frames) {
    engine::InputDriver input(eng());
    input.Press(from);
    // Each point is worked out from the start instead of being summed, so the last one is from +
    // step * frames. The finger may run off the screen: 540 + 60 * 10 is 1140 on a width of 1080.
    for (int i = 1; i <= frames; ++i) input.MoveTo({from.x + step.x * i, from.y + step.y * i});
    input.Release();
  }

  testsupport::ServiceObject services_;
  DataManager* data_ = nullptr;
  engine::Camera* camera_ = nullptr;
};

TEST_F(MapCamerasTest, WithoutDampingTheCameraFollowsTheFingerExactlyAndStopsWithIt) {
  auto* drag = camera_->gameObject->AddComponent<MapDragCamera>();
  eng().RunFrames(1);
  struct Case {
    const char* name;
    float pixelsPerFrame;  // slow moves stay under the damping threshold each frame
  };
  for (const Case& c : {Case{"slow", 6.0f}, Case{"fast", 60.0f}}) {
    SCOPED_TRACE(c.name);
    // Read again for each case because the camera is not put back. The slow drag covers 60 pixels
    // and leaves it 0.3125 units to the left; the fast one covers 600 pixels and adds another
    // 3.125.
    const Vector3 start = camera_->transform->position();
    Drag({540, 960}, {c.pixelsPerFrame, 0}, 10);
    const float moved = camera_->transform->position().x - start.x;
    EXPECT_NEAR(moved, -10 * c.pixelsPerFrame * UnitsPerPixel(), 1e-3f) << "the world follows the finger";
    const Vector3 after = camera_->transform->position();
    eng().RunFrames(20);
    EXPECT_EQ(camera_->transform->position(), after) << "no motion after the release";
    EXPECT_LT(drag->remainingDelta.Magnitude(), 0.1f);
  }
}

TEST_F(MapCamerasTest, WithDampingAndInertiaTheCameraGlidesOnAndSlowsDown) {
  auto* drag = camera_->gameObject->AddComponent<MapDragCamera>();
  drag->damping = 5;
  drag->inertia = 0.5f;
  eng().RunFrames(1);
  // The finger goes down, so the camera goes up and the steps measured below are positive.
  Drag({540, 960}, {0, -80}, 6);
  std::vector<float> ys{camera_->transform->position().y};
  for (int i = 0; i < 12; ++i) {
    eng().RunFrames(1);
    ys.push_back(camera_->transform->position().y);
  }
  // Thirteen samples make twelve steps, compared in eleven neighbouring pairs; the bound keeps
  // ys[i + 1] inside the vector. A glide that stopped early would give a step of zero and fail the
  // first check.
  for (std::size_t i = 1; i + 1 < ys.size(); ++i) {
    const float step = ys[i] - ys[i - 1];
    const float next = ys[i + 1] - ys[i];
    EXPECT_GT(step, 0.0f) << "still gliding after the release, frame " << i;
    EXPECT_LT(next, step) << "slower each frame, frame " << i;
  }
}

TEST_F(MapCamerasTest, TheMapCameraHoldsStillWhileAViewIsOpenOrItIsTakenToTheShip) {
  camera_->gameObject->AddComponent<MapDragCamera>();
  eng().RunFrames(1);
  data_->isShowingUI = true;
  Drag({540, 960}, {50, 0}, 6);
  EXPECT_EQ(camera_->transform->position().x, 0.0f);
  data_->isShowingUI = false;
  // A static flag, not a field of data_, so it is lowered again below instead of being left for
  // whatever runs next.
  DataManager::cameraIsMovingToShipPosition = true;
  Drag({540, 960}, {50, 0}, 6);
  EXPECT_EQ(camera_->transform->position().x, 0.0f);
  DataManager::cameraIsMovingToShipPosition = false;
  // The same drag with both flags down must move the camera. This shows that the zeros above came
  // from the flags and not from a drag without effect.
  Drag({540, 960}, {50, 0}, 6);
  EXPECT_LT(camera_->transform->position().x, 0.0f);
}

TEST_F(MapCamerasTest, FingersThatStartOnTheInterfaceDoNotMoveTheCamera) {
  camera_->gameObject->AddComponent<MapDragCamera>();
  auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  auto* panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel", canvas->transform);
  auto* rt = static_cast<engine::RectTransform*>(panel->transform);
  rt->SetSizeDelta({400, 400});
  panel->AddComponent<engine::Image>();
  eng().RunFrames(2);
  Drag({540, 960}, {40, 0}, 6);  // the panel sits in the middle of the screen
  EXPECT_EQ(camera_->transform->position().x, 0.0f);
  // Starts away from the panel with the same step and length, so the place of the press is what
  // makes the difference.
  Drag({100, 200}, {40, 0}, 6);
  EXPECT_LT(camera_->transform->position().x, 0.0f);
}

TEST_F(MapCamerasTest, TheBoundedCameraStopsWhereTheViewMeetsTheSpritesEdgeAndThePadding) {
  auto* ground = engine::GameObject::Create("Ground")->AddComponent<engine::SpriteRenderer>();
  ground->sprite = "ground";
  ground->size = {14, 24};
  auto* clamp = camera_->gameObject->AddComponent<CameraBoundsClamp>();
  clamp->mainCamera = camera_;
  clamp->boundSprite = ground;
  // The two signs differ but both shrink the range: a positive left padding moves the left limit
  // to the right, a negative top padding moves the upper limit down. Right and bottom keep their
  // defaults, and their limits are expected without any offset.
  clamp->paddingLeft = 0.5f;
  clamp->paddingTop = -1.0f;
  auto* drag = camera_->gameObject->AddComponent<BoundedDragCamera>();
  drag->cameraBoundsClamp = clamp;
  eng().RunFrames(1);
  const float h = camera_->orthographicSize;
  // Half the width of the view: 5 * 1080 / 1920 = 2.8125. The camera's centre must stay this far
  // inside the sprite's sides, which lie at -7 and 7.
  const float w = h * camera_->aspect();
  // Far to the right (the finger going left) and far down: slowly (under
  // the damping threshold each frame) and fast.
  struct Case {
    const char* name;
    Vector2 from, step;
    int frames;
  };
  // Both drags are longer than the way to the corner at x 4.1875 and y -7. The slow one covers
  // 1500 pixels, about 7.8 units on each axis, and the fast one 1800 pixels, about 9.4.
  for (const Case& c : {Case{"slow", {900, 300}, {-3, 3}, 500}, Case{"fast", {900, 300}, {-60, 60}, 30}}) {
    SCOPED_TRACE(c.name);
    camera_->transform->SetPosition({0, 0, -10});
    Drag(c.from, c.step, c.frames);
    EXPECT_NEAR(camera_->transform->position().x, 7 - w, 1e-3f);
    EXPECT_NEAR(camera_->transform->position().y, -12 + h, 1e-3f);
  }
  // Far to the left and up.
  Drag({100, 1800}, {30, -50}, 30);
  // One pull is too short to cross the whole range. It gives about 4.7 units in x and 7.8 in y,
  // while the way from the lower right corner to the upper left limit at (-3.6875, 6) is 7.875 and
  // 13.
  Drag({100, 1800}, {30, -50}, 30);
  EXPECT_NEAR(camera_->transform->position().x, -7 + w + 0.5f, 1e-3f);
  EXPECT_NEAR(camera_->transform->position().y, 12 - h - 1.0f, 1e-3f);
  EXPECT_EQ(camera_->transform->position().z, -10.0f);
}

TEST_F(MapCamerasTest, CloudsWrapAndTextureScrollersPreferVertical) {
  auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* cloudGo = engine::GameObject::CreateWith<engine::RectTransform>("Cloud", canvas->transform);
  auto* cloud = cloudGo->AddComponent<Map::CloudMovement>();
  cloud->cloudRectTransform = static_cast<engine::RectTransform*>(cloudGo->transform);
  cloud->minX = -500;
  cloud->maxX = 500;
  cloud->cloudRectTransform->SetAnchoredPosition({-501, 30});
  eng().RunFrames(1);
  EXPECT_EQ(cloud->cloudRectTransform->anchoredPosition(), (Vector2{500, 30})) << "below minX: to maxX at once";
  eng().RunSeconds(1.0f);
  // From 500 to about 450 in one second: the cloud drifts to the left at some 50 units a second,
  // towards minX.
  EXPECT_NEAR(cloud->cloudRectTransform->anchoredPosition().x, 450, 2);

  auto* layer = engine::GameObject::Create("Layer")->AddComponent<Map::Zuq_TextureOffset>();
  layer->isHorizontalScroll = true;
  layer->isVerticalScroll = true;
  eng().RunSeconds(0.5f);
  EXPECT_EQ(layer->textureMaterial->GetFloat(Map::Zuq_TextureOffset::OffsetX), 0.0f);
  EXPECT_GT(layer->textureMaterial->GetFloat(Map::Zuq_TextureOffset::OffsetY), 0.0f);
}

TEST_F(MapCamerasTest, TheDragTargetFollowsTheShipForOneFrameAndEndsTheTripToIt) {
  auto* ship = engine::GameObject::Create("Ship");
  ship->transform->SetPosition({8, 3, 0});
  auto* target = engine::GameObject::Create("Target")->AddComponent<Map::DragTargetForCamera>();
  DataManager::cameraIsMovingToShipPosition = true;
  target->SetCameraGoesToShipAndFollowInShort(ship->transform);
  eng().RunFrames(1);
  // The ship is at (8, 3): its x is cut to the limit of 5 and its y is not taken over.
  EXPECT_EQ(target->transform->position(), (Vector3{5, 0, 0})) << "the ship's x, held within the limits";
  eng().RunFrames(1);
  EXPECT_FALSE(target->ShouldFollowShip);
  EXPECT_FALSE(DataManager::cameraIsMovingToShipPosition);
  // An x of -2 differs from the held 5, so a target that still followed would show it.
  ship->transform->SetPosition({-2, 0, 0});
  eng().RunFrames(2);
  EXPECT_EQ(target->transform->position().x, 5.0f) << "no longer following";
}

}  // namespace
