/*
 * Drives the widgets the way a player would, with simulated presses, drags and typing, and checks
 * both their state and the events they raise. A test places widgets on a canvas in screen units,
 * attaches listeners that append to a list or counter, acts, and compares what was heard, often
 * including the order. Setters come in a notifying and a quiet form, and the tests check that both
 * leave the same state. Two further fixtures build an input field and a scroll view for the groups
 * of tests at the end.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/support/UiTestSupport.h"

using engine::Button;
using engine::EventToken;
using engine::GameObject;
using engine::InputField;
using engine::KeyCode;
using engine::RectTransform;
using engine::ScrollRect;
using engine::SelectionState;
using engine::Slider;
using engine::Toggle;
using engine::ToggleGroup;
using engine::UIEvent;
using engine::Vector2;

namespace {

class WidgetsTest : public testsupport::UiTest {
 protected:
  template <class T>
  T* Make(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    // The widget is added to the image's own object, so the image is both its visible surface and
    // its target graphic.
    engine::Image* img = MakeImage(name, parent, x, y, w, h);
    T* t = img->gameObject->AddComponent<T>();
    t->targetGraphic = img;
    return t;
  }
};

TEST_F(WidgetsTest, EventListenersByTokenOwnerAndOrder) {
  UIEvent<int> e;
  std::vector<std::string> calls;
  // Declared before the first listener, which captures it by reference, and filled in before
  // Invoke runs that listener.
  EventToken second;
  const EventToken first = e.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    e.RemoveListener(second);  // removed during the call: skipped
    e.AddListener([&](int) { calls.push_back("late"); });  // waits for the next call
  });
  second = e.AddListener([&](int) { calls.push_back("second"); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  // The token was already used up inside the first call, so removing it again reports false.
  EXPECT_FALSE(e.RemoveListener(second));
  // Without this the second Invoke would run the first listener again and add another "late".
  EXPECT_TRUE(e.RemoveListener(first));
  calls.clear();
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));

  // A listener tied to an object stops with it.
  auto* owner = GameObject::Create("view");
  int heard = 0;
  e.AddListener(owner, [&](int) { ++heard; });
  e.Invoke(3);
  engine::Object::Destroy(owner);
  // Destroy is followed by a step so that the object is gone before the next Invoke.
  eng().Step(1.0f / 60);
  e.Invoke(4);
  EXPECT_EQ(heard, 1);
  // What remains is the "late" listener; the one tied to the destroyed object no longer counts.
  EXPECT_EQ(e.listenerCount(), 1);

  e.RemoveAllListeners();
  e.AddListener([](int) { throw std::runtime_error("listener failed"); });
  // An exception from a listener is not swallowed: it reaches the caller of Invoke.
  EXPECT_THROW(e.Invoke(5), std::runtime_error);
}

TEST_F(WidgetsTest, ButtonClicksWhileInteractableAndShowsItsState) {
  GameObject* canvas = MakeCanvas();
  auto* button = Make<Button>("button", canvas, 0, 0, 200, 100);
  int clicks = 0;
  const EventToken token = button->onClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
  // Press and release are separate here so that the Pressed state can be seen between them; the
  // click comes with the release.
  input.Press(button->gameObject);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
  input.Release();
  EXPECT_EQ(clicks, 1);
  // After the click the button stays selected, so it does not fall back to Normal.
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected);

  button->SetInteractable(false);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
  input.Tap(button->gameObject);
  EXPECT_EQ(clicks, 1);
  // Made interactable again first, so that the last tap shows the removed listener and not the
  // disabled state at work.
  button->SetInteractable(true);
  button->onClick.RemoveListener(token);
  input.Tap(button->gameObject);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
  GameObject* canvas = MakeCanvas();
  auto* group = canvas->AddComponent<ToggleGroup>();
  std::vector<Toggle*> tabs;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    // The tabs are 200 wide and start at 0, 210 and 420, so a tap on one cannot land on another.
    auto* t = Make<Toggle>("tab" + std::to_string(i), canvas, 210.0f * static_cast<float>(i), 0, 200, 100);
    t->SetGroup(group);
    // The index is captured by value because the loop variable is gone by the time the event
    // fires.
    t->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
    tabs.push_back(t);
  }
  // The listeners are attached before this step, which is why the group's own choice is heard as
  // "0 on".
  eng().Step(1.0f / 60);  // the group starts: the first tab comes on
  EXPECT_TRUE(tabs[0]->isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"0 on"}));

  changes.clear();
  input.Tap(tabs[2]->gameObject);
  // The tab that loses goes off before the new one comes on, so a listener hears the old tab close
  // first.
  EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "2 on"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[2]}));

  changes.clear();
  input.Tap(tabs[2]->gameObject);  // the one that is on stays on
  EXPECT_TRUE(tabs[2]->isOn());
  EXPECT_TRUE(changes.empty());

  // The group's rule holds for the quiet setter too: tab 2 goes off, and neither change raises an
  // event.
  tabs[1]->SetIsOnWithoutNotify(true);  // quietly, but still alone
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[1]}));

  group->allowSwitchOff = true;
  // With switching off allowed, a tap on the active tab may leave the group with none on.
  input.Tap(tabs[1]->gameObject);
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"1 off"}));
}

TEST_F(WidgetsTest, ToggleShowsItsGraphicWhileOn) {
  GameObject* canvas = MakeCanvas();
  auto* toggle = Make<Toggle>("toggle", canvas, 0, 0, 100, 100);
  auto* check = MakeImage("check", toggle->gameObject, 0, 0, 50, 50);
  // Assigned before the toggle changes, so that the change can show or hide it.
  toggle->graphic = check;
  toggle->SetIsOn(true);
  EXPECT_TRUE(check->enabled());
  input.Tap(toggle->gameObject);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
}

TEST_F(WidgetsTest, SliderValueWithAndWithoutNotify) {
  GameObject* canvas = MakeCanvas();
  auto* slider = Make<Slider>("slider", canvas, 100, 100, 400, 40);
  auto* fill = MakeRect("fill", slider->gameObject, 0, 0, 0, 0);
  // The slider shows its value by moving the fill's right anchor: 4 out of 10 puts it at 0.4.
  fill->SetAnchors({0, 0}, {1, 1});
  slider->fillRect = fill;
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  // Raising the maximum leaves the value within range, so the listener, already attached, hears
  // nothing.
  slider->SetMaxValue(10);

  slider->SetValueWithoutNotify(4);
  EXPECT_FLOAT_EQ(slider->value(), 4);
  EXPECT_TRUE(heard.empty());
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.4f);
  slider->SetValue(25);  // clamped
  // The event carries the value after clamping, 10, and not the 25 that was asked for.
  EXPECT_EQ(heard, (std::vector<float>{10}));
  slider->SetValue(10);  // unchanged: no event
  EXPECT_EQ(heard.size(), 1u);
  slider->SetMaxValue(6);  // the value follows the new maximum, with an event
  EXPECT_FLOAT_EQ(slider->value(), 6);
  EXPECT_EQ(heard.back(), 6);
  slider->SetWholeNumbers(true);
  slider->SetValue(2.5f);  // rounds half to even
  // Rounding half up would give 3 here.
  EXPECT_FLOAT_EQ(slider->value(), 2);

  // Pressing at three quarters of its width, then dragging to the start.
  input.Press({400, 120});
  // The slider starts at x = 100 and is 400 wide, so 400 is 300 / 400 = 0.75 of the way, and 0.75
  // * 6 = 4.5.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 4.0f / 6.0f);  // 4.5 rounds to 4
  // The target lies 50 to the left of the slider: the drag goes on outside its rectangle and the
  // value stops at the minimum.
  input.MoveTo({50, 120}, 3);
  input.Release();
  EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST_F(WidgetsTest, ImageNativeSizeComesFromTheSpriteRegistry) {
  // The registry is shared by the whole process, which is why the test clears it at the end.
  engine::Sprites::RegisterSize("shell_big", {64, 48});
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("icon", canvas, 0, 0, 10, 10);
  rt->SetAnchors({0, 0}, {1, 0});  // stretched across: native size makes it a point again
  auto* image = rt->gameObject->AddComponent<engine::Image>();
  image->sprite = "shell_big";
  image->SetNativeSize();
  EXPECT_EQ(rt->rect().size(), (Vector2{64, 48}));
  EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
  image->sprite = "never_registered";
  image->SetNativeSize();
  // A name that was never registered gets the default size.
  EXPECT_EQ(rt->rect().size(), engine::Sprites::defaultSize());
  image->sprite.clear();
  EXPECT_EQ(image->preferredWidth(), 0);

  // The fill amount is kept within 0 to 1, whichever side the request is on.
  image->SetFillAmount(1.5f);
  EXPECT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(-0.5f);
  EXPECT_EQ(image->fillAmount(), 0);

  auto* group = rt->gameObject->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.5f;
  image->SetAlpha(0.5f);
  // The group's alpha multiplies the image's own: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.25f);
  engine::Sprites::Clear();
}

class InputFieldTest : public WidgetsTest {
 protected:
  InputFieldTest() {
    GameObject* canvas = MakeCanvas();
    field = Make<InputField>("name", canvas, 0, 0, 400, 80);
    label = MakeRect("text", field->gameObject, 0, 0, 400, 80)->gameObject->AddComponent<engine::Text>();
    // The label covers the whole field; with this off, a tap goes to the field beneath it.
    label->raycastTarget = false;
    field->textComponent = label;
    // Placed well above the field, which ends at y = 80, so that a tap here is clearly outside it.
    elsewhere = Make<Button>("elsewhere", canvas, 0, 500, 100, 100);
    // All four listeners write into one list, so the tests can check the order across different
    // events.
    field->onValueChanged.AddListener([this](const std::string& t) { events.push_back("changed " + t); });
    field->onEndEdit.AddListener([this](const std::string& t) { events.push_back("end " + t); });
    field->onSelect.AddListener([this](const std::string&) { events.push_back("select"); });
    field->onDeselect.AddListener([this](const std::string&) { events.push_back("deselect"); });
  }
  // The listeners write into this fixture: the engine (and the field) go first.
  ~InputFieldTest() override { engine_.reset(); }
  // These point to objects that live in the engine, so they are not to be used once the destructor
  // has reset it.
  InputField* field = nullptr;
  engine::Text* label = nullptr;
  Button* elsewhere = nullptr;
  std::vector<std::string> events;
};

TEST_F(InputFieldTest, TypingEditsAndReturnEndsTheEdit) {
  input.TypeText("ignored");  // not focused yet
  input.Tap(field->gameObject);
  EXPECT_TRUE(field->isFocused());
  input.TypeText("Ab");
  input.TypeText("c");
  EXPECT_EQ(field->text(), "Abc");
  EXPECT_EQ(label->text(), "Abc");
  EXPECT_EQ(field->caretPosition(), 3);
  // The caret moves from 3 to 2, between "b" and "c", so Backspace takes out the "b" and leaves it
  // at 1.
  input.PressKey(KeyCode::LeftArrow);
  input.PressKey(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "Ac");
  input.TypeText("é");
  EXPECT_EQ(field->text(), "Aéc");
  // The caret counts characters: the "é" takes two bytes but moves it by one.
  EXPECT_EQ(field->caretPosition(), 2);
  input.PressKey(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  input.TypeText("x");
  // There is one change event for each TypeText call, not for each letter. Return ends the edit
  // without a deselect, and the text typed before and after the focus leaves no trace.
  EXPECT_EQ(events, (std::vector<std::string>{"select", "changed Ab", "changed Abc", "changed Ac", "changed Aéc",
                                              "end Aéc"}));
}

TEST_F(InputFieldTest, CharacterLimitAndQuietSetting) {
  field->SetCharacterLimit(4);
  field->SetTextWithoutNotify("hello");
  // The quiet setter obeys the limit as well, cutting five characters to four.
  EXPECT_EQ(field->text(), "hell");
  EXPECT_TRUE(events.empty());
  input.Tap(field->gameObject);
  // The field is full, so nothing is inserted and no change is reported.
  input.TypeText("o!");
  EXPECT_EQ(field->text(), "hell");
  field->SetText("héé");
  // "héé" is three characters, though five bytes, so there is room for exactly one more and "yz"
  // is dropped.
  input.TypeText("xyz");
  EXPECT_EQ(field->text(), "hééx");
  EXPECT_EQ(events, (std::vector<std::string>{"select", "changed héé", "changed hééx"}));
}

TEST_F(InputFieldTest, FocusGoesWithAPressElsewhereOrDeactivation) {
  input.Tap(field->gameObject);
  input.Tap(elsewhere->gameObject);
  EXPECT_FALSE(field->isFocused());
  // The edit ends before the field is deselected, and the end event comes even though the text
  // never changed.
  EXPECT_EQ(events, (std::vector<std::string>{"select", "end ", "deselect"}));
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject(), elsewhere->gameObject);

  events.clear();
  input.Tap(field->gameObject);
  field->gameObject->SetActive(false);
  // Deactivating the focused field also ends the edit, but raises no deselect.
  EXPECT_EQ(events, (std::vector<std::string>{"select", "end "}));
}

class ScrollRectTest : public WidgetsTest {
 protected:
  // A 400 x 400 viewport with 400 x 1200 content, its top at the viewport's top.
  ScrollRectTest() {
    GameObject* canvas = MakeCanvas();
    RectTransform* view = MakeRect("view", canvas, 100, 100, 400, 400);
    // The content has no graphic of its own, so this image gives presses something to land on.
    view->gameObject->AddComponent<engine::Image>();
    scroll = view->gameObject->AddComponent<ScrollRect>();
    content = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("content", view)->transform);
    // Anchored and pivoted at the top edge, the content's anchored y is the distance scrolled: 0
    // at the top, 1200 - 400 = 800 at the bottom.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.AddListener([this](Vector2 p) { positions.push_back(p.y); });
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  // The vertical normalized position from each event, in order; the horizontal part is dropped
  // since that axis is off.
  std::vector<float> positions;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAndInertiaCarriesOn) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // the top shows
  input.Press({300, 150});
  input.MoveTo({300, 450}, 10);
  EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
  // The normalized position runs from 1 at the top to 0 at the bottom: 1 - 300 / 800 = 0.625.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.625f, 1e-4f);
  EXPECT_GT(scroll->velocity().y, 0);
  ASSERT_FALSE(positions.empty());
  EXPECT_NEAR(positions.back(), 0.625f, 1e-4f);
  input.Release();
  input.Step(10);
  const float glided = content->anchoredPosition().y;
  // The content keeps moving after the release, but must still be short of the bottom at 800 for
  // the stop below to prove anything.
  EXPECT_GT(glided, 300);
  EXPECT_LT(glided, 800);
  scroll->StopMovement();
  input.Step(5);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, glided);

  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
  scroll->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollRectTest, EdgesHoldOrSpringBack) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  input.Drag({300, 450}, {300, 150}, 5);  // pulling the top down past the edge
  // The content was already at the top, so a clamped view does not let it follow the finger down
  // at all.
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);

  scroll->movementType = ScrollRect::MovementType::Elastic;
  input.Press({300, 450});
  input.MoveTo({300, 150}, 5);
  const float stretched = content->anchoredPosition().y;
  EXPECT_LT(stretched, 0);
  EXPECT_GT(stretched, -300);  // it gives, but less than the finger moved
  input.Release();
  // Enough steps for the spring to settle; the check after it allows half a unit because the
  // return only approaches the edge.
  input.Step(60);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollRectTest, AMaskedViewportOnlyTakesHitsInsideIt) {
  scroll->gameObject->AddComponent<engine::RectMask2D>();
  auto* row = MakeImage("row", content->gameObject, 0, 0, 400, 1200);  // the whole content
  // Inside the viewport the row is hit; below it, where the content reaches out of view, nothing is.
  EXPECT_EQ(engine::EventSystem::RaycastAll({300, 300}).front().gameObject.get(), row->gameObject);
  // The content reaches from y = 500 down to -700, so the row does cover this point; the mask
  // alone, whose viewport ends at y = 100, keeps it from being hit.
  EXPECT_TRUE(engine::EventSystem::RaycastAll({300, 50}).empty());
}

TEST_F(ScrollRectTest, ADisabledScrollViewIgnoresDrags) {
  scroll->SetEnabled(false);
  // The same upward pull that scrolls an enabled view by 300.
  input.Drag({300, 150}, {300, 450}, 10);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  EXPECT_TRUE(positions.empty());
}

}  // namespace
