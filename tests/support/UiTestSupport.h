/*
 * Gives a UI test a scene to point at and a record of what the pointer did. A test makes a canvas,
 * hangs rectangles or images on it, adds an EventLog or DragLog to one of their objects and moves
 * the pointer through the fixture's input driver. The logs append a word for each callback in the
 * order of arrival, so a test can compare the whole sequence or count one kind.
 */
#pragma once
// Small builders for UI tests: a 1000 x 2000 screen, overlay canvases whose
// units are screen pixels, and rectangles placed by their lower-left corner.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

class UiTest : public testsupport::EngineTest {
 protected:
  UiTest() { engine::Screen::SetSize(1000, 2000); }

  static engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    go->AddComponent<engine::GraphicRaycaster>();
    return go;
  }

  // A rectangle at (x, y) from its parent's lower-left corner, w x h.
  static engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent, float x, float y, float w,
                                         float h) {
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent->transform);
    // The cast holds because CreateWith made the object with a RectTransform as its transform.
    auto* rt = static_cast<engine::RectTransform*>(go->transform);
    // With both anchors and the pivot in the lower-left corner, the size delta is the size itself
    // and the anchored position is the corner's offset: x 100, y 200, w 50, h 80 covers 100 to 150
    // across and 200 to 280 up.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
  }

  static engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, float x, float y, float w,
                                  float h) {
    return MakeRect(name, parent, x, y, w, h)->gameObject->AddComponent<engine::Image>();
  }

  // Built after the base has made the engine and destroyed before the base drops it, so its
  // reference to the engine stays valid.
  engine::InputDriver input{eng()};
};

// Records the pointer events a component receives, as "Down", "Up", ...
class EventLog : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
 public:
  std::vector<std::string> events;
  void OnPointerDown(engine::PointerEventData&) override { events.push_back("Down"); }
  void OnPointerUp(engine::PointerEventData&) override { events.push_back("Up"); }
  void OnPointerClick(engine::PointerEventData&) override { events.push_back("Click"); }
  void OnPointerEnter(engine::PointerEventData&) override { events.push_back("Enter"); }
  void OnPointerExit(engine::PointerEventData&) override { events.push_back("Exit"); }
  int Count(const std::string& kind) const {
    int n = 0;
    // Whole words are compared, case included: "down" counts nothing.
    for (auto& e : events) n += e == kind ? 1 : 0;
    return n;
  }
};

class DragLog : public engine::Component,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
 public:
  std::vector<std::string> events;
  // The delta of the latest Drag alone, not a sum; Begin and End leave it as it was.
  engine::Vector2 lastDelta;
  void OnBeginDrag(engine::PointerEventData&) override { events.push_back("Begin"); }
  void OnDrag(engine::PointerEventData& e) override {
    events.push_back("Drag");
    lastDelta = e.delta;
  }
  void OnEndDrag(engine::PointerEventData&) override { events.push_back("End"); }
};

}  // namespace testsupport
