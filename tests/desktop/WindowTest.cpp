// A real window on a (virtual) display: the screen follows it, a screenshot
// shows the UI where the model puts it, and synthesized SDL events click,
// type, scroll and close, frame by frame through Window::Frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/ui/Screen.h"
#include "tests/desktop/DesktopTestSupport.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;
using engine::desktop::Window;

namespace {

class WindowTest : public desktoptest::WindowTestBase {
 protected:
  void Push(SDL_Event e) {
    std::string why;
    ASSERT_TRUE(desktoptest::PushEvent(*window, e, why)) << why;
  }
  void Click(Vector2 screen) {
    std::string why;
    ASSERT_TRUE(desktoptest::ClickAt(*window, screen, why)) << why;
  }
};

TEST_F(WindowTest, TheScreenIsTheWindowAndTheScreenshotShowsTheModelsLayout) {
  desktoptest::TestUi ui;
  desktoptest::BuildTestUi(ui);
  ASSERT_TRUE(Frames(2));
  EXPECT_EQ(engine::Screen::width(), desktoptest::kScreenW);
  EXPECT_EQ(engine::Screen::height(), desktoptest::kScreenH);
  EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 0, desktoptest::kScreenW, desktoptest::kScreenH}));
  EXPECT_EQ(ui.canvas->GetComponent<engine::Canvas>()->rectTransform()->rect().width, desktoptest::kScreenW);

  std::string why;
  const Picture shot = desktoptest::SaveShot(*window, "window-test", why);
  ASSERT_FALSE(shot.empty()) << why;
  EXPECT_EQ(shot.width(), desktoptest::kScreenW);
  EXPECT_EQ(shot.height(), desktoptest::kScreenH);
  // The button's rectangle from the UI model holds the button's colour at
  // its corners (clear of the caption), and the background just outside.
  const auto* button = ui.buttonImage->rectTransform();
  for (Vector2 f : {Vector2{0.03f, 0.08f}, Vector2{0.97f, 0.08f}, Vector2{0.03f, 0.92f}, Vector2{0.97f, 0.92f}}) {
    const Vector2 at = ScreenPointIn(button, f.x, f.y);
    EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), desktoptest::kButtonColor)) << Describe(shot.AtScreen(at.x, at.y));
  }
  const Vector2 below = ScreenPointIn(button, 0.5f, -0.05f);
  EXPECT_TRUE(Near(shot.AtScreen(below.x, below.y), window->renderer().clearColor()));
  // The caption, white, inside the button's middle.
  int caption = 0;
  const auto* label = ui.buttonLabel->rectTransform();
  for (float x = 0.1f; x < 0.9f; x += 0.01f) {
    const Vector2 at = ScreenPointIn(label, x, 0.5f);
    const auto px = shot.AtScreen(at.x, at.y);
    caption += px.r > 220 && px.g > 220 && px.b > 220 ? 1 : 0;
  }
  EXPECT_GT(caption, 3);
}

TEST_F(WindowTest, SynthesizedEventsClickTypeScrollAndClose) {
  desktoptest::TestUi ui;
  desktoptest::BuildTestUi(ui);
  ASSERT_TRUE(Frames(1));

  Click(ScreenPointIn(ui.buttonImage->rectTransform(), 0.5f, 0.5f));
  ASSERT_TRUE(Frames(1));
  EXPECT_EQ(ui.button->currentSelectionState(), engine::SelectionState::Pressed);  // seen held for a frame
  EXPECT_EQ(ui.clicks, 0);
  ASSERT_TRUE(Frames(1));
  EXPECT_EQ(ui.clicks, 1);

  Click(ScreenPointIn(ui.fieldImage->rectTransform(), 0.5f, 0.5f));
  ASSERT_TRUE(Frames(2));
  ASSERT_TRUE(ui.field->isFocused());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strncpy(text.text.text, "ahoy", sizeof(text.text.text) - 1);
  Push(text);
  ASSERT_TRUE(Frames(1));
  EXPECT_EQ(ui.field->text(), "ahoy");
  EXPECT_EQ(ui.clicks, 1);  // the field's click went to the field only

  // The wheel over the scroll view moves its content by a notch.
  const Vector2 over = ScreenPointIn(ui.scroll->viewRect(), 0.5f, 0.5f);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = static_cast<int>(over.x);
  move.motion.y = window->pixelHeight() - 1 - static_cast<int>(over.y);
  Push(move);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.preciseY = -1.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(wheel);
  ASSERT_TRUE(Frames(1));
  EXPECT_NEAR(ui.content->anchoredPosition().y, 40.0f, 1e-3f);

  // Closing the window ends the frames.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(window->Frame(eng(), 1.0f / 60));
  EXPECT_TRUE(window->closeRequested());
}

TEST_F(WindowTest, AResizedWindowResizesTheScreenAndTheCanvas) {
  desktoptest::TestUi ui;
  desktoptest::BuildTestUi(ui);
  ASSERT_TRUE(Frames(1));
  SDL_SetWindowSize(window->sdlWindow(), 300, 500);
  // The X server answers the resize in its own time; frames run until the window has its new size.
  int frames = 0;
  while (window->pixelHeight() != 500 && frames < 600) {
    ASSERT_TRUE(Frames(1));
    ++frames;
  }
  ASSERT_EQ(window->pixelWidth(), 300);
  ASSERT_EQ(window->pixelHeight(), 500);
  ASSERT_TRUE(Frames(1));
  EXPECT_EQ(engine::Screen::width(), 300);
  EXPECT_EQ(engine::Screen::height(), 500);
  EXPECT_NEAR(ui.canvas->GetComponent<engine::Canvas>()->rectTransform()->rect().height, 500.0f, 1e-3f);
  window->renderer().Draw();
  const Picture shot = Picture::FromRenderer(window->sdlRenderer());
  EXPECT_EQ(shot.height(), 500);
  const Vector2 at = ScreenPointIn(ui.buttonImage->rectTransform(), 0.03f, 0.08f);
  EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), desktoptest::kButtonColor)) << Describe(shot.AtScreen(at.x, at.y));
}

}  // namespace
