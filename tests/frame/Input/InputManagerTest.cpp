/*
 * Feeds simulated input to the input manager frame by frame and checks which events it raises and
 * in what order. The fixture hooks a listener to five of the manager's events, and they all append
 * text to one shared log. A test sets the coming input through Input::next(), calls Frame(), which
 * empties the log and steps the engine once, and then compares the log with the expected lines.
 * The last two tests need no frames, as they call static helpers that map characters to keys and
 * draw random enum values.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/ui/Input.h"
#include "frame/Input/InputManager.h"
#include "tests/support/EngineFixture.h"

using engine::Input;
using engine::KeyCode;
using Tovrind::Enums::InputStrings;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class InputManagerTest : public testsupport::EngineTest {
 protected:
  InputManagerTest() {
    manager = engine::GameObject::Create("Input")->AddComponent<Tovrind::InputManager>();
    manager->OnKeyPress.AddListener(
        [this](KeyCode k) { events.push_back("press " + std::to_string(static_cast<int>(k))); });
    manager->OnKeyHold.AddListener(
        [this](KeyCode k) { events.push_back("hold " + std::to_string(static_cast<int>(k))); });
    manager->OnAxisInput.AddListener([this](InputStrings axis, float v) {
      events.push_back(std::string("axis ") + Tovrind::Enums::ToString(axis) + " " + std::to_string(v));
    });
    manager->OnMouseMove.AddListener([this] { events.push_back("move"); });
    manager->OnMouseUp.AddListener([this] { events.push_back("up"); });
    Input::next().mousePresent = true;
  }
  // The pending input lives outside the fixture, so it is put back to its defaults; otherwise a
  // key held here would still be down in the next test.
  ~InputManagerTest() override { Input::next() = engine::InputState{}; }

  void Frame() {
    // Emptied before the step, so the log holds the events of the latest frame and nothing older.
    events.clear();
    eng().Step(kFrame);
  }
  static std::string Key(KeyCode k) { return std::to_string(static_cast<int>(k)); }

  Tovrind::InputManager* manager = nullptr;
  std::vector<std::string> events;
};

TEST_F(InputManagerTest, TypedCharactersRaiseKeyEventsUpToAPercentSign) {
  Input::next().SetKey(KeyCode::K, true);  // a key that feeds no axis
  // The text is read from left to right: k and b give a press and a hold apiece, the percent sign
  // ends the reading, and c therefore raises nothing.
  Input::next().typedText = "kb%c";
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"press " + Key(KeyCode::K), "hold " + Key(KeyCode::K),
                                              "press " + Key(KeyCode::B), "hold " + Key(KeyCode::B)}));
  // Still held, nothing went down this frame: holds only.
  Input::next().typedText = "z";
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"hold " + Key(KeyCode::Z)}));
}

TEST_F(InputManagerTest, AxesAreRaisedHorizontalFirst) {
  Input::next().SetKey(KeyCode::RightArrow, true);
  Input::next().SetKey(KeyCode::S, true);
  // Right arrow gives +1, S gives -1 and the scroll's y of 2 comes through unchanged. The log also
  // fixes the order: horizontal, vertical, wheel.
  Input::next().scrollDelta = {0, 2};
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"axis Horizontal 1.000000", "axis Vertical -1.000000",
                                              "axis Mouse_ScrollWheel 2.000000"}));
  // Replacing the whole state also clears mousePresent, so it is set again. With the axes back at
  // rest, no axis event is raised, not even one with a value of zero.
  Input::next() = engine::InputState{};
  Input::next().mousePresent = true;
  Frame();
  EXPECT_TRUE(events.empty());
}

TEST_F(InputManagerTest, MouseMovesAboveTheThresholdAndReleases) {
  // This frame gives the manager a known starting position; whatever it raises is wiped by the
  // next Frame().
  Input::next().mousePosition = {100, 100};
  Frame();
  Input::next().mousePosition = {110, 100};  // 10 px: delta 1.0
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"move"}));
  EXPECT_TRUE(manager->mouseMoved());
  EXPECT_FLOAT_EQ(manager->mouseDelta.x, 1.0f);
  Input::next().mousePosition = {111, 100};  // 1 px: 0.1 squared is below 0.02
  Frame();
  EXPECT_TRUE(events.empty());

  Input::next().mouseButtons[0] = true;
  Frame();
  EXPECT_TRUE(manager->IsMouseDown());
  // The log was emptied after the frame with the button down, so the single "up" belongs to the
  // release.
  Input::next().mouseButtons[0] = false;
  Frame();
  EXPECT_FALSE(manager->IsMouseDown());
  EXPECT_EQ(events, (std::vector<std::string>{"up"}));
}

TEST_F(InputManagerTest, BecomingInactiveDropsEveryListener) {
  // No frame is stepped before the check, so the listeners have to be dropped by the deactivation
  // itself.
  manager->gameObject->SetActive(false);
  EXPECT_EQ(manager->OnKeyPress.listenerCount() + manager->OnKeyHold.listenerCount() +
                manager->OnMouseUp.listenerCount() + manager->OnAxisInput.listenerCount() +
                manager->OnMouseMove.listenerCount(),
            0);
}

TEST_F(InputManagerTest, CharactersToKeys) {
  // Lower and upper case letters both lead to the letter's key, and a character without a mapping
  // gives None.
  const std::pair<char, KeyCode> cases[] = {{'a', KeyCode::A},     {'Q', KeyCode::Q},       {'7', KeyCode::Alpha7},
                                            {' ', KeyCode::Space}, {'\r', KeyCode::Return}, {'\b', KeyCode::Backspace},
                                            {'#', KeyCode::None}};
  for (const auto& [c, key] : cases) EXPECT_EQ(Tovrind::InputManager::CharToKeyCode(c), key) << c;
}

enum class Three { A, B, C };

TEST_F(InputManagerTest, RandomEnumIsUniformOverItsValues) {
  // A fixed seed makes the draws repeatable. 3000 draws over three values give about 1000 each
  // with a standard deviation near 26, so a margin of 120 is more than four deviations wide.
  engine::Random::InitState(7);
  std::map<Three, int> counts;
  for (int i = 0; i < 3000; ++i) ++counts[Tovrind::EnumUtils::GetRandomEnum<Three, 3>()];
  // Checked first because a value that was never drawn has no entry in the map, and the loop below
  // would pass over it.
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [value, n] : counts) EXPECT_NEAR(n, 1000, 120) << static_cast<int>(value);
  try {
    // A type that is not an enum still compiles here and is refused at run time by an exception.
    Tovrind::EnumUtils::GetRandomEnum<int, 3>();
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "enumType is not an enum.");
  }
}

}  // namespace
