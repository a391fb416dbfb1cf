#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

using engine::Input;
using engine::InputState;
using engine::KeyCode;
using engine::TouchPhase;

namespace {

class InputTest : public testsupport::EngineTest {
 protected:
  void Frame() { eng().Step(1.0f / 60); }
};

TEST_F(InputTest, TouchPhasesAndTheMouseStandIn) {
  InputState& next = Input::next();
  next.fingers.push_back({7, {10, 10}, false});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (engine::Vector3{10, 10, 0}));

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  next.fingers[0].position = {30, 25};
  next.fingers.push_back({8, {500, 500}, false});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vector2{20, 15}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  next.fingers.erase(next.fingers.begin());  // finger 7 lifts
  next.fingers[0].canceled = true;           // finger 8 is taken away
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).position, (engine::Vector2{30, 25}));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(next.fingers.empty());

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (engine::Vector3{500, 500, 0}));  // where the first finger last was
  EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Began);          // out of range: a default touch
}

TEST_F(InputTest, KeysTextAndScrollAreSeenForTheFrameTheyHappen) {
  engine::InputDriver driver(eng());
  driver.KeyDown(KeyCode::L);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::L));
  EXPECT_TRUE(Input::GetKey(KeyCode::L));
  EXPECT_TRUE(Input::anyKeyDown());
  driver.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::L));
  EXPECT_TRUE(Input::GetKey(KeyCode::L));
  driver.KeyUp(KeyCode::L);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::L));
  EXPECT_FALSE(Input::GetKey(KeyCode::L));
  EXPECT_FALSE(Input::anyKey());

  driver.TypeText("héllo");
  EXPECT_EQ(Input::inputString(), "héllo");
  driver.Scroll({0, -3});
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_EQ(Input::mouseScrollDelta(), (engine::Vector2{0, -3}));
  driver.Step();
  EXPECT_EQ(Input::mouseScrollDelta(), (engine::Vector2{}));
}

TEST_F(InputTest, HoldKeepsTheFingerDownForThatLong) {
  engine::InputDriver driver(eng());
  driver.Press(engine::Vector2{10, 10});
  const float pressedAt = engine::Time::time();
  int heldFrames = 0;
  for (int i = 0; i < 30; ++i) {
    driver.Hold(1.0f / 60);
    heldFrames += Input::GetMouseButton(0) && Input::GetTouch(0).phase == TouchPhase::Stationary;
  }
  EXPECT_EQ(heldFrames, 30);
  EXPECT_NEAR(engine::Time::time() - pressedAt, 0.5f, 1e-4f);
  driver.Release();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_THROW(driver.Tap(static_cast<const engine::GameObject*>(nullptr)), std::invalid_argument);
}

TEST_F(InputTest, MouseButtonsWithoutTouches) {
  InputState& next = Input::next();
  next.mousePresent = true;
  next.mousePosition = {5, 6};
  next.mouseButtons[1] = true;
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(3));  // no such button
  next.mouseButtons[1] = false;
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, HeldStateDoesNotCarryIntoAFreshEngine) {
  Input::next().SetKey(KeyCode::Space, true);
  Input::next().fingers.push_back({0, {1, 1}, false});
  Frame();
  ASSERT_TRUE(Input::GetKey(KeyCode::Space));
  engine_.reset();
  engine_.emplace();
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, CameraConvertsBetweenScreenAndWorld) {
  engine::Screen::SetSize(1080, 1920);
  auto* go = engine::GameObject::Create("cam");
  go->transform->SetPosition({3, -2, -10});
  auto* cam = go->AddComponent<engine::Camera>();
  cam->orthographicSize = 8;
  EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
  const engine::Vector3 centre = cam->ScreenToWorldPoint({540, 960, 10});
  EXPECT_NEAR(centre.x, 3, 1e-4f);
  EXPECT_NEAR(centre.y, -2, 1e-4f);
  EXPECT_NEAR(centre.z, 0, 1e-4f);
  const engine::Vector3 top = cam->ScreenToWorldPoint({1080, 1920, 0});
  EXPECT_NEAR(top.x, 3 + 8 * 1080.0f / 1920.0f, 1e-4f);
  EXPECT_NEAR(top.y, 6, 1e-4f);
  const engine::Vector3 back = cam->WorldToScreenPoint(top);
  EXPECT_NEAR(back.x, 1080, 1e-2f);
  EXPECT_NEAR(back.y, 1920, 1e-2f);
  EXPECT_NEAR(cam->WorldToViewportPoint({3, -2, 0}).x, 0.5f, 1e-5f);

  // The main camera: the one tagged so, else the first enabled one.
  EXPECT_EQ(engine::Camera::main(), cam);
  auto* other = engine::GameObject::Create("other");
  auto* tagged = other->AddComponent<engine::Camera>();
  other->tag = "MainCamera";
  EXPECT_EQ(engine::Camera::main(), tagged);
  other->SetActive(false);
  EXPECT_EQ(engine::Camera::main(), cam);

  // A scene's own main camera wins over an untagged one, looking down z from -10.
  engine::Camera* made = engine::Camera::CreateMain(7.5f);
  EXPECT_EQ(engine::Camera::main(), made);
  EXPECT_EQ(made->orthographicSize, 7.5f);
  EXPECT_EQ(made->transform->position().z, -10.0f);
  EXPECT_NEAR(made->ScreenToWorldPoint({0, 0, 0}).y, -7.5f, 1e-4f);
}

}  // namespace
