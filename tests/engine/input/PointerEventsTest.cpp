#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Selectable.h"
#include "engine/window/ToggleWindow.h"
#include "tests/support/UiTestSupport.h"

using engine::Button;
using engine::CanvasGroup;
using engine::Collider2D;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using testsupport::EventLog;

namespace {

class PointerEventsTest : public testsupport::UiTest {
 protected:
  Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, float w, float h, int* clicks) {
    Image* img = MakeImage(name, parent, x, y, w, h);
    auto* b = img->gameObject->AddComponent<Button>();
    b->targetGraphic = img;
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  static EventLog* LogOn(Image* img) { return img->gameObject->AddComponent<EventLog>(); }
};

TEST_F(PointerEventsTest, TheTopmostGraphicTakesTheTap) {
  GameObject* low = MakeCanvas("low", 0);
  GameObject* high = MakeCanvas("high", 3);
  Image* back = MakeImage("back", low, 0, 0, 400, 400);
  Image* front = MakeImage("front", low, 100, 100, 100, 100);  // later sibling: above "back"
  Image* overlay = MakeImage("overlay", high, 300, 300, 200, 200);  // higher canvas, made after
  EventLog* b = LogOn(back);
  EventLog* f = LogOn(front);
  EventLog* o = LogOn(overlay);

  auto names = [](const std::vector<engine::RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject->name);
    return out;
  };
  EXPECT_EQ(names(EventSystem::RaycastAll({150, 150})), (std::vector<std::string>{"front", "back"}));
  EXPECT_EQ(names(EventSystem::RaycastAll({350, 350})), (std::vector<std::string>{"overlay", "back"}));

  input.Tap({150, 150});
  EXPECT_EQ(f->Count("Click"), 1);
  EXPECT_EQ(b->Count("Click"), 0);
  input.Tap({350, 350});
  EXPECT_EQ(o->Count("Click"), 1);
  EXPECT_EQ(b->Count("Click"), 0);
  input.Tap({50, 50});
  EXPECT_EQ(b->Count("Click"), 1);

  // Raising the low canvas's order puts it on top.
  low->GetComponent<engine::Canvas>()->sortingOrder = 4;
  EXPECT_EQ(names(EventSystem::RaycastAll({350, 350})), (std::vector<std::string>{"back", "overlay"}));
}

TEST_F(PointerEventsTest, WhatThePointerPassesThrough) {
  struct Case {
    const char* what;
    void (*setup)(Image* top, GameObject* topCanvas);
    bool topClicked, underClicked;
  };
  const Case cases[] = {
      {"plain", [](Image*, GameObject*) {}, true, false},
      {"group not blocking raycasts", [](Image* top, GameObject*) { top->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false, true},
      {"group not interactable (still blocks)", [](Image* top, GameObject*) { top->gameObject->AddComponent<CanvasGroup>()->interactable = false; }, false, false},
      {"button not interactable", [](Image* top, GameObject*) { top->GetComponent<Button>()->SetInteractable(false); }, false, false},
      {"not a raycast target", [](Image* top, GameObject*) { top->raycastTarget = false; }, false, true},
      {"graphic disabled", [](Image* top, GameObject*) { top->SetEnabled(false); }, false, true},
      {"object inactive", [](Image* top, GameObject*) { top->gameObject->SetActive(false); }, false, true},
      {"canvas raycaster disabled", [](Image*, GameObject* c) { c->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false); }, false, true},
      {"canvas raycaster missing", [](Image*, GameObject* c) { engine::Object::Destroy(c->GetComponent<engine::GraphicRaycaster>()); }, false, true},
      {"inside a toggle window that is off", [](Image* top, GameObject*) { top->gameObject->AddComponent<engine::ToggleWindow>(); }, false, true},
      {"inside a toggle window that is on", [](Image* top, GameObject*) { top->gameObject->AddComponent<engine::ToggleWindow>()->SetOnInstantly(true); }, true, false},
      {"inside a toggle window still hiding", [](Image* top, GameObject*) {
         auto* w = top->gameObject->AddComponent<engine::ToggleWindow>();
         w->SetOnInstantly(true);
         w->hideDuration = 10;
         w->TurnOff();
       }, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* under = MakeCanvas("under", 0);
    GameObject* over = MakeCanvas("over", 1);
    int underClicks = 0, topClicks = 0;
    MakeButton("under", under, 0, 0, 500, 500, &underClicks);
    Button* top = MakeButton("top", over, 0, 0, 500, 500, &topClicks);
    c.setup(static_cast<Image*>(top->targetGraphic.get()), over);
    eng().Step(1.0f / 60);  // a destroy lands at the end of a frame
    input.Tap({250, 250});
    EXPECT_EQ(topClicks, c.topClicked ? 1 : 0);
    EXPECT_EQ(underClicks, c.underClicked ? 1 : 0);
    engine::Object::Destroy(under);
    engine::Object::Destroy(over);
    eng().Step(1.0f / 60);
  }
}

TEST_F(PointerEventsTest, EventsBubbleToTheNearestHandler) {
  GameObject* canvas = MakeCanvas();
  int clicks = 0;
  Button* button = MakeButton("button", canvas, 0, 0, 300, 300, &clicks);
  Image* icon = MakeImage("icon", button->gameObject, 10, 10, 50, 50);  // no handler of its own
  ASSERT_EQ(EventSystem::RaycastAll({30, 30}).front().gameObject.get(), icon->gameObject);
  input.Tap({30, 30});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), button->gameObject);
  input.Tap({900, 1900});  // nothing there: the selection goes
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(PointerEventsTest, ReleaseGoesToWherePressBeganAndClickOnlyThere) {
  GameObject* canvas = MakeCanvas();
  EventLog* a = LogOn(MakeImage("a", canvas, 0, 0, 200, 200));
  EventLog* b = LogOn(MakeImage("b", canvas, 400, 0, 200, 200));

  input.Press({100, 100});
  input.MoveTo({500, 100}, 5);
  EXPECT_EQ(b->events, (std::vector<std::string>{"Enter"}));  // entered while held
  input.Release();
  EXPECT_EQ(a->events, (std::vector<std::string>{"Enter", "Down", "Exit", "Up"}));
  EXPECT_EQ(b->events, (std::vector<std::string>{"Enter", "Exit"}));  // the finger left; no up, no click

  // Back over the pressed object before the release: a click.
  a->events.clear();
  input.Press({100, 100});
  input.MoveTo({500, 100}, 3);
  input.MoveTo({150, 120}, 3);
  input.Release();
  EXPECT_EQ(a->events, (std::vector<std::string>{"Enter", "Down", "Exit", "Enter", "Up", "Click", "Exit"}));
}

TEST_F(PointerEventsTest, AButtonMovedWhileHeldIsJudgedWhereItIsNow) {
  // A panel slides 300 px down while its button is held (as a sign-in panel
  // does when the text field loses the focus to that very press).
  struct Case {
    const char* what;
    engine::Vector2 release;  // where the pointer is let go
    bool coverTheButton;      // something now lies over the button's new place
    bool clicked;
  };
  const Case cases[] = {
      {"the pointer stayed where it pressed", {500, 950}, false, true},
      {"the pointer followed the button", {500, 650}, false, true},
      {"the pointer stayed, but the button is covered where it went", {500, 950}, true, false},
      {"the pointer left the button in the button's own frame", {500, 1250}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* canvas = MakeCanvas();
    auto* panel = MakeRect("panel", canvas, 0, 0, 1000, 2000);
    panel->gameObject->AddComponent<Image>();
    int clicks = 0, otherClicks = 0;
    MakeButton("button", panel->gameObject, 400, 900, 200, 100, &clicks);
    // What slides under the still pointer: another button of the panel.
    MakeButton("other", panel->gameObject, 400, 1200, 200, 100, &otherClicks);
    if (c.coverTheButton) MakeImage("cover", canvas, 300, 550, 400, 300);

    input.Press({500, 950});
    panel->SetAnchoredPosition({0, -300});
    input.Hold(0.2f);
    input.MoveTo(c.release);
    input.Release();
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    EXPECT_EQ(otherClicks, 0) << "a press is never another button's click";
    engine::Object::Destroy(canvas);
    eng().Step(1.0f / 60);
  }
}

TEST_F(PointerEventsTest, PressAndReleaseSurviveAHandlerThatThrows) {
  class Thrower : public engine::Component, public engine::IPointerDownHandler {
   public:
    void OnPointerDown(engine::PointerEventData&) override { throw std::runtime_error("boom"); }
  };
  GameObject* canvas = MakeCanvas();
  Image* img = MakeImage("img", canvas, 0, 0, 100, 100);
  img->gameObject->AddComponent<Thrower>();
  EventLog* log = LogOn(img);
  input.Tap({50, 50});
  EXPECT_TRUE(Logged("boom", engine::LogType::Exception));
  EXPECT_EQ(log->Count("Down"), 1);
  EXPECT_EQ(log->Count("Click"), 1);
}

TEST_F(PointerEventsTest, DragThresholdDecidesBetweenTapAndDrag) {
  GameObject* canvas = MakeCanvas();
  Image* img = MakeImage("img", canvas, 0, 0, 500, 500);
  EventLog* log = LogOn(img);
  auto* drag = img->gameObject->AddComponent<testsupport::DragLog>();
  EventSystem::SetPixelDragThreshold(10);

  input.Drag({100, 100}, {105, 103}, 3);  // under the threshold
  EXPECT_TRUE(drag->events.empty());
  EXPECT_EQ(log->Count("Click"), 1);

  input.Drag({100, 100}, {160, 100}, 3);  // 20 px per frame
  EXPECT_EQ(drag->events, (std::vector<std::string>{"Begin", "Drag", "Drag", "Drag", "End"}));
  EXPECT_NEAR(drag->lastDelta.x, 20, 1e-3f);
  // Dragging the pressed object itself does not cancel its click.
  EXPECT_EQ(log->Count("Click"), 2);
}

TEST_F(PointerEventsTest, DraggingAParentCancelsTheChildsClick) {
  GameObject* canvas = MakeCanvas();
  Image* list = MakeImage("list", canvas, 0, 0, 500, 500);
  auto* drag = list->gameObject->AddComponent<testsupport::DragLog>();
  int clicks = 0;
  Button* button = MakeButton("row", list->gameObject, 0, 0, 500, 100, &clicks);
  EventLog* log = button->gameObject->AddComponent<EventLog>();

  input.Press({250, 50});
  EXPECT_EQ(button->currentSelectionState(), engine::SelectionState::Pressed);
  input.MoveTo({250, 300}, 5);
  // The drag went to the list; the row got its release when the drag began.
  EXPECT_EQ(log->Count("Up"), 1);
  EXPECT_NE(button->currentSelectionState(), engine::SelectionState::Pressed);
  input.MoveTo({250, 50}, 5);
  input.Release();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log->Count("Up"), 1);
  EXPECT_EQ(drag->events.front(), "Begin");
  EXPECT_EQ(drag->events.back(), "End");
}

TEST_F(PointerEventsTest, MouseHoversWithoutAPressAndStaysWhereItIs) {
  engine::InputDriver mouse(eng(), 1.0f / 60, engine::InputDriver::Source::Mouse);
  GameObject* canvas = MakeCanvas();
  EventLog* a = LogOn(MakeImage("a", canvas, 0, 0, 200, 200));
  mouse.MoveTo({100, 100});
  EXPECT_EQ(a->events, (std::vector<std::string>{"Enter"}));
  mouse.Press({100, 100});
  mouse.Release();
  EXPECT_EQ(a->events, (std::vector<std::string>{"Enter", "Down", "Up", "Click"}));  // no exit: the mouse is still there
  EXPECT_TRUE(EventSystem::IsPointerOverUI(EventSystem::kMousePointerId));
  mouse.MoveTo({700, 700});
  EXPECT_EQ(a->events.back(), "Exit");
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(PointerEventsTest, CanceledTouchReleasesWithoutAClick) {
  GameObject* canvas = MakeCanvas();
  EventLog* a = LogOn(MakeImage("a", canvas, 0, 0, 200, 200));
  input.Press({100, 100});
  input.Cancel();
  EXPECT_EQ(a->events, (std::vector<std::string>{"Enter", "Down", "Up", "Exit"}));
}

class WorldPointerTest : public PointerEventsTest {
 protected:
  WorldPointerTest() {
    // 10 world units high, 5 across on the 1000 x 2000 screen: 200 pixels a unit.
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform->SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    raycaster = cam->AddComponent<engine::PhysicsRaycaster2D>();
  }
  Collider2D* MakeNode(const std::string& name, float x, float y, int layer = 0) {
    auto* go = GameObject::Create(name);
    go->layer = layer;
    go->transform->SetPosition({x, y, 0});
    auto* c = go->AddComponent<engine::CircleCollider2D>();
    c->radius = 0.4f;
    go->AddComponent<EventLog>();
    return c;
  }
  static EventLog* LogOf(Collider2D* c) { return c->GetComponent<EventLog>(); }
  engine::Camera* camera = nullptr;
  engine::PhysicsRaycaster2D* raycaster = nullptr;
};

TEST_F(WorldPointerTest, DragLinkingAcrossWorldObjects) {
  Collider2D* a = MakeNode("a", -1, 0);
  Collider2D* b = MakeNode("b", 0, 0);
  Collider2D* c = MakeNode("c", 1, 0);
  EXPECT_EQ(engine::InputDriver::ScreenPointOf(b->gameObject).x, 500);
  input.Press(a->gameObject);
  input.MoveTo(b->gameObject, 4);
  input.MoveTo(c->gameObject, 4);
  input.Release();
  EXPECT_EQ(LogOf(a)->events, (std::vector<std::string>{"Enter", "Down", "Exit", "Up"}));
  EXPECT_EQ(LogOf(b)->events, (std::vector<std::string>{"Enter", "Exit"}));
  EXPECT_EQ(LogOf(c)->events, (std::vector<std::string>{"Enter", "Exit"}));
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(WorldPointerTest, UiAboveTheWorldAndWhatTheRaycasterSees) {
  Collider2D* node = MakeNode("node", 0, 0, 3);
  GameObject* canvas = MakeCanvas();
  EventLog* panel = LogOn(MakeImage("panel", canvas, 400, 900, 200, 200));

  input.Press({500, 1000});
  EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
  input.Release();
  EXPECT_EQ(panel->Count("Click"), 1);
  EXPECT_TRUE(LogOf(node)->events.empty());

  panel->gameObject->SetActive(false);
  input.Press({500, 1000});
  EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  input.Release();
  EXPECT_EQ(LogOf(node)->Count("Click"), 1);

  raycaster->eventMask = ~(1 << 3);  // its layer is left out
  input.Tap({500, 1000});
  raycaster->eventMask = ~0;
  raycaster->SetEnabled(false);
  input.Tap({500, 1000});
  EXPECT_EQ(LogOf(node)->Count("Click"), 1);
}

TEST_F(WorldPointerTest, CollidersNearestTheCameraComeFirst) {
  Collider2D* back = MakeNode("back", 0, 0);
  Collider2D* front = MakeNode("front", 0, 0);
  front->transform->SetPosition({0, 0, -1});
  back->transform->SetPosition({0.2f, 0, 0});
  auto hits = EventSystem::RaycastAll({520, 1000});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider.get(), front);
  EXPECT_EQ(hits[1].collider.get(), back);
  EXPECT_NEAR(hits[0].worldPosition.x, 0.1f, 1e-4f);
}

TEST_F(WorldPointerTest, WorldSpaceCanvasButtonsAreTappedThroughTheCamera) {
  GameObject* canvas = MakeCanvas("shell ui", 0);
  canvas->GetComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
  auto* rt = static_cast<engine::RectTransform*>(canvas->transform);
  rt->SetSizeDelta({100, 100});
  rt->SetLocalScale({0.01f, 0.01f, 1});  // 1 x 1 world units
  rt->SetPosition({1, 2, 0});
  int clicks = 0;
  Button* b = MakeButton("collect", canvas, 0, 0, 100, 100, &clicks);
  const engine::Vector2 aim = engine::InputDriver::ScreenPointOf(b->gameObject);
  EXPECT_NEAR(aim.x, 700, 1e-2f);
  EXPECT_NEAR(aim.y, 1400, 1e-2f);
  input.Tap(b->gameObject);
  EXPECT_EQ(clicks, 1);
  input.Tap({700 + 120, 1400});  // 0.6 units to the right: off the canvas
  EXPECT_EQ(clicks, 1);
}

TEST_F(WorldPointerTest, AWorldObjectMovedWhileHeldIsClickedWhereItIsNow) {
  Collider2D* node = MakeNode("node", 0, 0);
  input.Press(node->gameObject);
  node->transform->SetPosition({1, 0, 0});  // 200 px to the right, away from the pointer
  input.Hold(0.2f);
  input.Release();
  EXPECT_EQ(LogOf(node)->Count("Click"), 1);
}

TEST_F(WorldPointerTest, ColliderShapesFollowTheirTransform) {
  enum class Shape { Box, Circle };
  struct Case {
    const char* what;
    Shape shape;
    engine::Vector3 scale;
    float turn;
    engine::Vector2 point;
    bool inside;
  };
  // A 2 x 1 box or a circle of radius 0.5, at (1, 1) with offset (0.5, 0).
  const Case cases[] = {
      {"box", Shape::Box, {1, 1, 1}, 0, {2.4f, 1.4f}, true},
      {"box, outside", Shape::Box, {1, 1, 1}, 0, {2.6f, 1}, false},
      {"box scaled", Shape::Box, {2, 1, 1}, 0, {3.9f, 1}, true},
      {"box turned a quarter", Shape::Box, {1, 1, 1}, 90, {1, 2.4f}, true},
      {"box turned, old extent", Shape::Box, {1, 1, 1}, 90, {2.4f, 1}, false},
      {"circle", Shape::Circle, {1, 1, 1}, 0, {1.5f, 1.45f}, true},
      {"circle scaled by the larger factor", Shape::Circle, {1, 3, 1}, 0, {1.5f, 2.4f}, true},
      {"circle, outside", Shape::Circle, {1, 1, 1}, 0, {2.1f, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* go = GameObject::Create("shape");
    go->transform->SetPosition({1, 1, 0});
    go->transform->SetLocalScale(c.scale);
    go->transform->SetLocalEulerZ(c.turn);
    Collider2D* col = nullptr;
    if (c.shape == Shape::Box) {
      auto* box = go->AddComponent<engine::BoxCollider2D>();
      box->size = {2, 1};
      col = box;
    } else {
      col = go->AddComponent<engine::CircleCollider2D>();
    }
    col->offset = {0.5f, 0};
    EXPECT_EQ(col->OverlapPoint(c.point), c.inside);
    EXPECT_EQ(engine::Physics2D::OverlapPoint(c.point, ~0) == col, c.inside);
    engine::Object::Destroy(go);
    eng().Step(1.0f / 60);
  }
}

}  // namespace
