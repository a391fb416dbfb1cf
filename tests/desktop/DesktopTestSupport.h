#pragma once
// Shared pieces of the desktop tests: a display to open windows on (our own
// Xvfb when none is set), a test UI (a canvas with a button, a filled image,
// a rich label, an input field and a scroll view) and a world scene with
// sprites, and pixel helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include <SDL.h>

#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace desktoptest {

// Makes sure windows can be opened: uses DISPLAY when it is set, else starts
// an Xvfb of our own for this process (stopped at exit). False with the
// reason when neither works (Xvfb not installed). Also points SDL at X11,
// its software renderer and the dummy sound device.
bool EnsureDisplay(std::string& why);

// Skips the test when there is no display.
#define DESKTOP_REQUIRE_DISPLAY()                   \
  do {                                              \
    std::string why_;                               \
    if (!::desktoptest::EnsureDisplay(why_)) {      \
      GTEST_SKIP() << why_;                         \
    }                                               \
  } while (false)

// SDL's dummy audio device and software renderer, for tests without a display.
void UseQuietDevices();

// A rectangle at (x, y) from its parent's lower-left corner, w x h.
engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, float x, float y, float w, float h);
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                         engine::Color color);
engine::Text* MakeText(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                       const std::string& text, float size, engine::Color color, engine::TextAnchor align);

// The test canvas on a 360 x 640 screen (canvas units are pixels).
struct TestUi {
  engine::GameObject* canvas = nullptr;
  engine::Text* title = nullptr;  // rich text: a colour tag and an inline sprite
  engine::Button* button = nullptr;
  engine::Image* buttonImage = nullptr;
  engine::Text* buttonLabel = nullptr;
  engine::Image* fill = nullptr;  // half filled, from the left
  engine::InputField* field = nullptr;
  engine::Image* fieldImage = nullptr;
  engine::Text* fieldText = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  std::vector<engine::Image*> items;  // rows of the scroll view, top first
  int clicks = 0;
};
inline constexpr int kScreenW = 360;
inline constexpr int kScreenH = 640;
inline constexpr engine::Color kButtonColor{0.15f, 0.45f, 0.85f, 1.0f};
inline constexpr engine::Color kFillColor{0.85f, 0.2f, 0.2f, 1.0f};
inline constexpr engine::Color kItemColor{0.3f, 0.7f, 0.35f, 1.0f};

// Builds the canvas; `ui` must outlive the objects (the button counts into it).
void BuildTestUi(TestUi& ui);

// A point inside a rect transform, by fractions of its rectangle (0, 0 the
// lower left), in screen pixels.
engine::Vector2 ScreenPointIn(const engine::RectTransform* rt, float fx, float fy);

// A software-rendered window of the test screen's size (kScreenW x kScreenH);
// null with the reason when it cannot be opened. Unless it shows the
// pictures, it draws every name as its named placeholder (its stable
// colour, with the name where it fits), which is how the window tests
// written before the pictures tell the sprites apart.
std::unique_ptr<engine::desktop::Window> OpenTestWindow(const char* title, std::string& why, bool pictures = false);

// A fresh engine and a test window (skipped without a display); Frames runs
// the window's frames, false once it was asked to close.
class WindowTestBase : public testsupport::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override { window.reset(); }
  bool Frames(int n);
  std::unique_ptr<engine::desktop::Window> window;
};

// Pushes an event for the window onto SDL's queue, as the system would
// (false with SDL's reason in `why` when it could not).
bool PushEvent(engine::desktop::Window& window, SDL_Event e, std::string& why);
// A left click at a screen point: move there, press, release, all queued at once.
bool ClickAt(engine::desktop::Window& window, engine::Vector2 screen, std::string& why);
// The pieces of a click, for a press held over frames: the pointer moves
// to a screen point; the left button goes down or up there.
bool MoveMouseTo(engine::desktop::Window& window, engine::Vector2 screen, std::string& why);
bool LeftButtonAt(engine::desktop::Window& window, engine::Vector2 screen, bool down, std::string& why);
// Text typed on the keyboard, as one text event.
bool TypeText(engine::desktop::Window& window, const std::string& text, std::string& why);

// The window drawn now, saved as a picture and read back. The file
// (ShotPath(name)) is this process's own in the temporary folder, since test
// runs side by side share it, and stays until the next shot of that name; an
// empty picture, with the reason in `why`, when the window could not be saved.
engine::desktop::Picture SaveShot(engine::desktop::Window& window, const std::string& name, std::string& why);
std::string ShotPath(const std::string& name);

// Colour checks with a tolerance per channel (0..255).
bool Near(engine::desktop::Rgba pixel, engine::Color expected, int tolerance = 6);
std::string Describe(engine::desktop::Rgba pixel);
// The pixels of two pictures of one size that differ by more than `levels`
// in a channel (alpha too when `withAlpha`).
int DifferentPixels(const engine::desktop::Picture& a, const engine::desktop::Picture& b, int levels = 0,
                    bool withAlpha = true);
// `c` as drawn over the opaque background `under` at alpha `a`.
engine::Color Over(engine::Color c, float a, engine::Color under);
// The screen pixels inside the label's rectangle drawn in its text colour:
// where its glyphs are, one flag per pixel.
std::vector<bool> Ink(const engine::desktop::Picture& shot, const engine::Text* label);
int InkCount(const std::vector<bool>& ink);

}  // namespace desktoptest
