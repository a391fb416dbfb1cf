// The window's events as the engine's input, fed as SDL events without a
// window: presses as touches, each press seen for a whole frame, keys and
// text, the wheel, and window coordinates to screen pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/desktop/InputMapping.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "tests/desktop/DesktopTestSupport.h"

using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using engine::desktop::InputMapper;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Typed(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
  return e;
}

SDL_Event Wheel(float x, float y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseX = x;
  e.wheel.preciseY = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class InputMappingTest : public testsupport::EngineTest {
 protected:
  InputMappingTest() {
    engine::Screen::SetSize(desktoptest::kScreenW, desktoptest::kScreenH);
    mapper.SetSizes(desktoptest::kScreenW, desktoptest::kScreenH, desktoptest::kScreenW, desktoptest::kScreenH);
  }
  // One frame: the queued events that belong to it, then the engine's step.
  void Frame() {
    mapper.ApplyFrame(Input::next());
    eng().Step(1.0f / 60);
  }
  // Window coordinates (y down) of a screen point.
  static SDL_Point WindowPoint(Vector2 screen) {
    return {static_cast<int>(screen.x), desktoptest::kScreenH - 1 - static_cast<int>(screen.y)};
  }
  InputMapper mapper;
};

TEST(KeyMapping, SdlKeysToEngineKeys) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  };
  const Case cases[] = {
      {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},         {SDLK_0, KeyCode::Alpha0},
      {SDLK_9, KeyCode::Alpha9},      {SDLK_F1, KeyCode::F1},       {SDLK_F12, KeyCode::F12},
      {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_CAPSLOCK, KeyCode::None}, {SDLK_F13, KeyCode::None},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::desktop::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST_F(InputMappingTest, AClickInOneBatchIsAPressThenAReleaseOnTheNextFrame) {
  desktoptest::TestUi ui;
  desktoptest::BuildTestUi(ui);
  eng().Step(1.0f / 60);
  const SDL_Point at = WindowPoint(desktoptest::ScreenPointIn(ui.buttonImage->rectTransform(), 0.5f, 0.5f));
  mapper.Queue(Mouse(SDL_MOUSEMOTION, at.x, at.y));
  mapper.Queue(Mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y));
  mapper.Queue(Mouse(SDL_MOUSEBUTTONUP, at.x, at.y));
  Frame();
  // The press is a touch; the release waits for the next frame.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(ui.button->currentSelectionState(), engine::SelectionState::Pressed);
  EXPECT_EQ(mapper.pending(), 1u);
  EXPECT_EQ(ui.clicks, 0);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  EXPECT_EQ(ui.clicks, 1);
  EXPECT_EQ(mapper.pending(), 0u);
  // Afterwards the mouse hovers where it is, without a touch.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_TRUE(ui.button->isPointerInside());

  // A press that moves before the frame is seen where it began; the drag follows next frame.
  mapper.Queue(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  mapper.Queue(Mouse(SDL_MOUSEMOTION, 30, 10));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 10.5f);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 30.5f);
  // Losing the focus takes the finger away: no click.
  mapper.Queue(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputMappingTest, WindowUnitsBecomeScreenPixelsFromTheLowerLeft) {
  // A window of 180 x 320 units drawn with 360 x 640 pixels (a dense display).
  mapper.SetSizes(180, 320, 360, 640);
  mapper.Queue(Mouse(SDL_MOUSEMOTION, 10, 20));
  Frame();
  EXPECT_EQ(Input::mousePosition().x, 21.0f);
  EXPECT_EQ(Input::mousePosition().y, 640.0f - 41.0f);
  // The right and middle buttons are mouse buttons, not touches.
  mapper.Queue(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::touchCount(), 0);
  // Leaving the window: the pointer is off the screen.
  mapper.Queue(WindowEvent(SDL_WINDOWEVENT_LEAVE));
  Frame();
  EXPECT_LT(Input::mousePosition().x, 0.0f);
  mapper.Queue(SDL_Event{SDL_QUIT});
  Frame();
  EXPECT_TRUE(mapper.quitRequested());
}

TEST_F(InputMappingTest, KeysAndTypedTextEachFrameTheirOwn) {
  mapper.Queue(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
  mapper.Queue(Typed("hé"));
  mapper.Queue(Key(SDL_KEYDOWN, SDLK_BACKSPACE, true));  // a repeat is not a new press
  mapper.Queue(Key(SDL_KEYUP, SDLK_BACKSPACE));
  mapper.Queue(Typed("llo"));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
  EXPECT_EQ(Input::inputString(), "hé");
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Backspace));
  EXPECT_EQ(Input::inputString(), "llo");
  Frame();
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputMappingTest, TypingGoesToTheFocusedInputField) {
  desktoptest::TestUi ui;
  desktoptest::BuildTestUi(ui);
  eng().Step(1.0f / 60);
  const SDL_Point at = WindowPoint(desktoptest::ScreenPointIn(ui.fieldImage->rectTransform(), 0.5f, 0.5f));
  mapper.Queue(Mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y));
  mapper.Queue(Mouse(SDL_MOUSEBUTTONUP, at.x, at.y));
  Frame();
  Frame();
  ASSERT_TRUE(ui.field->isFocused());
  std::string ended;
  ui.field->onEndEdit.AddListener([&](std::string t) { ended = std::move(t); });
  mapper.Queue(Typed("sailor"));
  mapper.Queue(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
  mapper.Queue(Key(SDL_KEYUP, SDLK_BACKSPACE));
  mapper.Queue(Key(SDL_KEYDOWN, SDLK_RETURN));
  mapper.Queue(Key(SDL_KEYUP, SDLK_RETURN));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(ui.field->text(), "sailo");
  EXPECT_EQ(ended, "sailo");
  EXPECT_FALSE(ui.field->isFocused());
}

TEST_F(InputMappingTest, TheWheelIsTheScrollDeltaAndScrollsTheViewUnderThePointer) {
  desktoptest::TestUi ui;
  desktoptest::BuildTestUi(ui);
  eng().Step(1.0f / 60);
  mapper.Queue(Wheel(0, 1));
  mapper.Queue(Wheel(0, 2, true));  // a flipped wheel counts the other way
  Frame();
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, -1}));
  EXPECT_EQ(mapper.lastWheel(), (Vector2{0, -1}));
  Frame();
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{}));

  // Over the scroll view: each notch moves the content 40 units, never past its ends.
  const Vector2 over = desktoptest::ScreenPointIn(ui.scroll->viewRect(), 0.5f, 0.5f);
  EXPECT_FALSE(engine::desktop::ScrollWheelAt(desktoptest::ScreenPointIn(ui.buttonImage->rectTransform(), 0.5f, 0.5f),
                                              {0, -1}));
  EXPECT_TRUE(engine::desktop::ScrollWheelAt(over, {0, 1}));  // already at the top
  EXPECT_NEAR(ui.content->anchoredPosition().y, 0.0f, 1e-3f);
  EXPECT_TRUE(engine::desktop::ScrollWheelAt(over, {0, -2}));
  EXPECT_NEAR(ui.content->anchoredPosition().y, 80.0f, 1e-3f);
  EXPECT_TRUE(engine::desktop::ScrollWheelAt(over, {0, -100}));
  EXPECT_NEAR(ui.scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
  EXPECT_NEAR(ui.content->anchoredPosition().y, 600.0f - 220.0f, 1e-3f);
}

}  // namespace
