/*
 * Drives button components with simulated pointer input and checks click counts, lock state and
 * the object's scale. A test builds its widget, adds the component under test, then alternates
 * input calls with stretches of engine time. Scales at rest are read only once an animation has
 * had time to finish, so the waits run a little longer than the animations. The clickable tests
 * use a second fixture that logs callbacks with their time and scale, so that order and delay can
 * be compared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Selectable.h"
#include "frame/Buttons/ButtonPreventMultiClick.h"
#include "frame/Buttons/ButtonZoomEffect.h"
#include "frame/Buttons/Button_.h"
#include "frame/Buttons/Clickable.h"
#include "frame/Buttons/HoldAndClick_Button.h"
#include "frame/Buttons/ObjectZoomScale.h"
#include "tests/support/UiTestSupport.h"

using engine::GameObject;
using engine::Time;
using engine::Vector3;

namespace {

// Also the unit of timing tolerance: a callback can only land on a frame, so checks allow two
// frames, about 0.033 s.
constexpr float kFrame = 1.0f / 60.0f;

class ButtonsTest : public testsupport::UiTest {
 protected:
  // The canvas must exist once this constructor ends, because the constructor of ClickableTest
  // already parents its image to it.
  ButtonsTest() { canvas = MakeCanvas(); }

  // Tests add the component under test to the returned button's gameObject, so graphic, button and
  // effect share one object and one scale.
  engine::Button* MakeButton(const std::string& name = "button") {
    engine::Image* image = MakeImage(name, canvas, 300, 900, 400, 200);
    auto* button = image->gameObject->AddComponent<engine::Button>();
    button->targetGraphic = image;
    return button;
  }
  // Reads x alone; the scales checked through it are taken to be uniform.
  static float ScaleOf(const GameObject* go) { return go->transform->localScale().x; }

  GameObject* canvas = nullptr;
};

TEST_F(ButtonsTest, PressRunsOnRealTimeEvenWhenTheGameIsPaused) {
  // Scaled time now stands still, so an animation or delay that counted it would never end and
  // ranAfter would stay at -1.
  Time::SetTimeScale(0.0f);
  engine::RectTransform* rect = MakeRect("button", canvas, 0, 0, 100, 100);
  rect->SetLocalScale({2, 2, 2});  // the targets are absolute, whatever the resting scale
  const float start = Time::unscaledTime();
  float ranAfter = -1.0f;
  Button_::Press_(rect, [&] { ranAfter = Time::unscaledTime() - start; });

  // Halfway point: the growth to 1.1 is complete, but the action still has to wait for the way
  // back.
  eng().RunSeconds(Button_::ButtonAnimTime);
  EXPECT_NEAR(rect->localScale().x, 1.1f, 1e-4f);
  EXPECT_LT(ranAfter, 0.0f);
  eng().RunSeconds(0.1f);
  // The action follows both halves, each ButtonAnimTime long. The upper bound adds two frames,
  // since steps end on frame boundaries, and 1e-4 for float rounding.
  EXPECT_GE(ranAfter, 2 * Button_::ButtonAnimTime - 1e-4f);
  EXPECT_LE(ranAfter, 2 * Button_::ButtonAnimTime + 2 * kFrame + 1e-4f);
  // The rectangle started at 2 and ends at 1: a press does not restore the scale it found.
  EXPECT_EQ(rect->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(ButtonsTest, PressOnARectangleDestroyedMidwayNeverRunsTheAction) {
  engine::RectTransform* rect = MakeRect("button", canvas, 0, 0, 100, 100);
  bool ran = false;
  Button_::Press_(rect, [&] { ran = true; });
  // One step puts the animation under way, so the destruction hits a running press and not one
  // that has yet to begin.
  eng().Step(kFrame);
  engine::Object::Destroy(rect->gameObject);
  // The test above has a whole press done within roughly 0.2 s, so 0.3 s would have been enough
  // for the action to run.
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(ran);

  // Without an action it only animates.
  engine::RectTransform* other = MakeRect("other", canvas, 0, 0, 100, 100);
  Button_::Press_(other);
  eng().RunSeconds(0.3f);
  EXPECT_EQ(other->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(ButtonsTest, ZoomEffectLocksAfterAClickAndRunsTheBlockActionInstead) {
  engine::Button* button = MakeButton();
  auto* zoom = button->gameObject->AddComponent<ButtonZoomEffect>();
  // The lock is counted from the click, so the waits below add up against this 0.5 s.
  zoom->blockTime = 0.5f;
  int blocked = 0, clicks = 0;
  zoom->onActionBlock = [&] { ++blocked; };
  button->onClick.AddListener([&] { ++clicks; });
  eng().Step(kFrame);

  input.Press(button->gameObject);
  input.Hold(0.15f);
  EXPECT_NEAR(ScaleOf(button->gameObject), 0.9f, 1e-4f);
  input.Release();
  EXPECT_EQ(clicks, 1);
  // The lock shows in two places: the component's own flag, and the button being non-interactable,
  // which keeps the next press from reaching onClick.
  EXPECT_TRUE(zoom->isCooldown);
  EXPECT_FALSE(button->interactable());
  eng().RunSeconds(0.15f);
  EXPECT_NEAR(ScaleOf(button->gameObject), 1.0f, 1e-4f);

  // Pressed again while locked: no zoom, the block action instead.
  input.Press(button->gameObject);
  input.Hold(0.1f);
  // The block action answers the press itself; the pointer has not been released yet.
  EXPECT_EQ(blocked, 1);
  EXPECT_NEAR(ScaleOf(button->gameObject), 1.0f, 1e-4f);
  input.Release();
  EXPECT_EQ(clicks, 1);

  // Since the click 0.15 + 0.1 + 0.5 = 0.75 s have gone by, more than blockTime, so the button
  // must be usable again.
  eng().RunSeconds(0.5f);
  EXPECT_FALSE(zoom->isCooldown);
  EXPECT_TRUE(button->interactable());
  input.Tap(button->gameObject);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonsTest, ZoomEffectWithoutAButtonOnlyZooms) {
  engine::Image* image = MakeImage("plain", canvas, 300, 900, 400, 200);
  auto* zoom = image->gameObject->AddComponent<ButtonZoomEffect>();
  zoom->blockTime = 0.5f;
  eng().Step(kFrame);
  input.Press(image->gameObject);
  input.Hold(0.15f);
  EXPECT_NEAR(ScaleOf(image->gameObject), 0.9f, 1e-4f);
  input.Release();
  eng().RunSeconds(0.15f);
  EXPECT_NEAR(ScaleOf(image->gameObject), 1.0f, 1e-4f);
  // blockTime is set, yet no cooldown starts: the lock depends on a Button being on the same
  // object.
  EXPECT_FALSE(zoom->isCooldown);
}

TEST_F(ButtonsTest, PreventMultiClickIgnoresASecondTapForHalfASecond) {
  engine::Button* button = MakeButton();
  button->gameObject->AddComponent<ButtonPreventMultiClick>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  eng().Step(kFrame);

  input.Tap(button->gameObject);
  // This tap meets a button that the first click has already made non-interactable, so the count
  // stays at 1.
  input.Tap(button->gameObject);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->interactable());
  // No duration is set in this test; half a second is the component's own. The ignored tap must
  // not prolong it.
  eng().RunSeconds(0.5f);
  EXPECT_TRUE(button->interactable());
  input.Tap(button->gameObject);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonsTest, HoldAndClickTellsATapFromAHold) {
  engine::Image* image = MakeImage("hold", canvas, 300, 900, 400, 200);
  auto* hold = image->gameObject->AddComponent<HoldAndClick_Button>();
  hold->holdDuration = 0.4f;
  int clicks = 0, holds = 0;
  hold->clicked.AddListener([&] { ++clicks; });
  hold->holdClicked.AddListener([&] { ++holds; });

  input.Press(image->gameObject);
  // Holding repeats: with a holdDuration of 0.4 s, a press of 1.0 s reports at 0.4 and 0.8, and
  // the third report would need 1.2. A press that has reported a hold no longer counts as a click.
  input.Hold(1.0f);
  input.Release();
  EXPECT_EQ(holds, 2);
  EXPECT_EQ(clicks, 0);

  input.Press(image->gameObject);
  // Shorter than 0.4 s, so the release is a click. The hold timer must start afresh with the
  // press: the 0.2 s left over from the first one would otherwise add up to another hold.
  input.Hold(0.2f);
  input.Release();
  EXPECT_EQ(holds, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsTest, ObjectZoomShrinksWhilePressedAndClicksOnReleaseAnywhere) {
  auto* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform->SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>();
  // The node is a world object without a UI graphic, so pointer events reach it through this
  // raycaster and the node's collider.
  cameraObject->AddComponent<engine::PhysicsRaycaster2D>();
  auto* node = GameObject::Create("node");
  node->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
  auto* zoom = node->AddComponent<ObjectZoomScale>();
  int clicks = 0;
  zoom->OnClick = [&] { ++clicks; };

  input.Press(node);
  input.Hold(0.35f);
  EXPECT_NEAR(ScaleOf(node), 0.8f, 1e-4f);
  input.MoveTo(engine::Vector2{900, 100}, 3);  // off the object: the release still belongs to it
  input.Release();
  EXPECT_EQ(clicks, 1);  // at once, before the zoom back has played
  // Still clearly below 1, which proves that the click did not wait for the animation.
  EXPECT_LT(ScaleOf(node), 0.99f);
  eng().RunSeconds(0.35f);
  EXPECT_NEAR(ScaleOf(node), 1.0f, 1e-4f);

  // Switches off the zoom as well as the click: the scale stays at 1 through the whole press.
  zoom->SetInteractable(false);
  input.Press(node);
  input.Hold(0.35f);
  input.Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(ScaleOf(node), 1.0f, 1e-4f);
}

// Records what a clickable's listeners and events hear, with the real time and the scale then.
class ClickableTest : public ButtonsTest, public HExtension::IClickableListener {
 protected:
  // The effect is not handed to the Clickable here; it finds the one on its own object, which the
  // first test below confirms.
  ClickableTest() {
    engine::Image* image = MakeImage("clickable", canvas, 300, 900, 400, 200);
    go = image->gameObject;
    effect = go->AddComponent<HExtension::ClickableZoomEffect>();
    clickable = go->AddComponent<HExtension::Clickable>();
    clickable->AddListener(this);
    clickable->AddListener(nullptr);  // empty entries are skipped
    // Builds a callback that logs under a fixed label. The label is kept as a bare pointer, so
    // pass string literals, which live as long as the program.
    auto note = [this](const char* what) {
      return [this, what] { heard.push_back({what, Time::unscaledTime(), ScaleOf(go)}); };
    };
    clickable->onButtonDownEvent.AddListener(note("down event"));
    clickable->onButtonUpEvent.AddListener(note("up event"));
    clickable->onButtonEnterEvent.AddListener(note("enter event"));
    clickable->onButtonExitEvent.AddListener(note("exit event"));
  }
  // Listener calls are logged without the word "event", which keeps them apart from the
  // UnityEvent-style callbacks in the same list.
  void onClickableDown() override { heard.push_back({"down", Time::unscaledTime(), ScaleOf(go)}); }
  void onClickableUp() override { heard.push_back({"up", Time::unscaledTime(), ScaleOf(go)}); }

  struct Heard {
    std::string what;
    float at;
    float scale;
  };
  // Gives the first entry with that label, or null if there is none. The pointer goes into the
  // vector, so it is invalid once heard grows or is cleared.
  const Heard* Find(const std::string& what) const {
    for (auto& h : heard) {
      if (h.what == what) return &h;
    }
    return nullptr;
  }

  GameObject* go = nullptr;
  HExtension::ClickableZoomEffect* effect = nullptr;
  HExtension::Clickable* clickable = nullptr;
  std::vector<Heard> heard;
};

TEST_F(ClickableTest, EffectAndListenersAtOnceEventsWhenTheEffectHasPlayed) {
  EXPECT_EQ(clickable->_buttonEffect.get(), effect);
  input.Press(go);
  const float pressedAt = Time::unscaledTime();
  ASSERT_NE(Find("down"), nullptr);
  EXPECT_EQ(Find("down event"), nullptr);
  input.Hold(0.15f);
  EXPECT_NEAR(ScaleOf(go), 1.1f, 1e-4f);
  ASSERT_NE(Find("down event"), nullptr);
  // The event waits about 0.1 s for the effect, while the listener was called during the press.
  EXPECT_NEAR(Find("down event")->at - pressedAt, 0.1f, 2 * kFrame);

  input.Release();
  const float releasedAt = Time::unscaledTime();
  ASSERT_NE(Find("up"), nullptr);
  EXPECT_EQ(Find("up event"), nullptr);
  eng().RunSeconds(0.2f);
  const Heard* up = Find("up event");
  ASSERT_NE(up, nullptr);
  EXPECT_NEAR(up->at - releasedAt, 0.1f, 2 * kFrame);
  EXPECT_NEAR(up->scale, 1.0f, 1e-4f);  // the zoom back is over by then
}

TEST_F(ClickableTest, WithoutAnEffectOrWaitingTheEventsComeAtOnce) {
  // First way to get immediate events: an effect is present, but nobody waits for it.
  clickable->_isInvokeEventOnEndOfEffect = false;
  input.Press(go);
  ASSERT_NE(Find("down event"), nullptr);
  // Exact equality is intended: both calls come in the same frame, and the clock does not move
  // within a frame.
  EXPECT_EQ(Find("down event")->at, Find("down")->at);
  input.Release();

  clickable->_isInvokeEventOnEndOfEffect = true;
  // Second way: waiting is switched on, but there is no effect to wait for.
  clickable->_buttonEffect = nullptr;
  // Find returns the oldest match, so entries of the first press would otherwise hide those of the
  // second.
  heard.clear();
  input.Press(go);
  ASSERT_NE(Find("down event"), nullptr);
  EXPECT_EQ(Find("down event")->at, Find("down")->at);
}

TEST_F(ClickableTest, NotInteractableIgnoresEveryPointerEventAndTheEffect) {
  clickable->SetIsInteractable(false);
  // Moving on, pressing, releasing and moving off would touch the enter, down, up and exit events
  // in turn.
  input.MoveTo(go, 2);
  input.Press(go);
  input.Hold(0.2f);
  input.Release();
  input.MoveTo(engine::Vector2{900, 100}, 2);
  eng().RunSeconds(0.3f);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(ScaleOf(go), 1.0f);
}

TEST_F(ClickableTest, ZoomInOnEnableGrowsFromNothing) {
  effect->_isZoomInOnEnable = true;
  // The object was already active when the flag was set, so it has to be switched off and on to be
  // enabled again.
  go->SetActive(false);
  go->SetActive(true);
  // Zero at once, before a frame has run, so the object is never drawn at full size first.
  EXPECT_EQ(ScaleOf(go), 0.0f);
  eng().RunSeconds(0.15f);
  EXPECT_NEAR(ScaleOf(go), 1.0f, 1e-4f);
}

}  // namespace
