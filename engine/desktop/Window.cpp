/*
 * Opens an SDL window with a renderer and runs the game's frames in it. Window::Open builds the
 * object step by step, and the destructor undoes only the steps that were reached, so a failed
 * Open cleans up after itself. In a frame, PumpEvents queues SDL's events, brings the sizes up to
 * date and applies the input; then the engine steps and Present draws. The current engine is
 * optional for PumpEvents and SyncScreen: without one, only the window's own state and the input
 * mapper are updated.
 */
#include "engine/desktop/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"

namespace engine::desktop {

namespace {
// A variable that is set but empty counts as not set.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // SDL_VIDEODRIVER counts too, since an SDL driver chosen by name may need no display server.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
    error = "there is no display to open the window on (DISPLAY is not set)";
    return nullptr;
  }
  // A click on the window counts even when it brings the window to the front.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("the display cannot be used (") + SDL_GetError() + ")";
    return nullptr;
  }
  // From here on an early return destroys w, and its destructor releases what has been made so
  // far.
  std::unique_ptr<Window> w(new Window());
  w->videoInit_ = true;

  int width = options.width, height = options.height;
  // One missing size is enough for both to be replaced.
  if (width <= 0 || height <= 0) {
    // A phone held upright, as tall as the display comfortably allows.
    SDL_Rect usable{0, 0, 1280, 720};
    SDL_GetDisplayUsableBounds(0, &usable);
    // A usable height of 1080 gives 972, held to 960, and so a width of 540; the smallest result
    // is 180 by 320.
    height = std::clamp(static_cast<int>(static_cast<float>(usable.h) * 0.9f), 320, 960);
    width = height * 9 / 16;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (w->window_ == nullptr) {
    error = std::string("the window cannot be opened (") + SDL_GetError() + ")";
    return nullptr;
  }
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool software = options.software || (driver != nullptr && SDL_strcasecmp(driver, "software") == 0);
  if (!software) w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
  // Reached with software asked for, and also when the accelerated renderer could not be made.
  if (w->sdl_ == nullptr) {
    // Drawn in memory and copied to the window as it is, without probing for
    // a graphics card to copy it with.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (w->sdl_ == nullptr) {
    error = std::string("the window cannot be drawn in (") + SDL_GetError() + ")";
    return nullptr;
  }
  w->renderer_ = std::make_unique<Renderer>(w->sdl_);
  SDL_StartTextInput();
  w->textInput_ = true;
  w->SyncScreen();
  return w;
}

// Goes in reverse order of Open and also runs on a half-opened window, hence the checks: the SDL
// renderer must go before its window, and the window before the video subsystem.
Window::~Window() {
  renderer_.reset();  // its textures belong to the SDL renderer
  if (textInput_) SDL_StopTextInput();
  if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last SDL user lets go of SDL's own state too.
  if (videoInit_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::uint32_t Window::windowId() const { return SDL_GetWindowID(window_); }

void Window::SyncScreen() {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdl_, &pixelW_, &pixelH_);
  // At least one pixel each way, so that what is computed from the size never meets a zero.
  pixelW_ = std::max(1, pixelW_);
  pixelH_ = std::max(1, pixelH_);
  input_.SetSizes(ww, wh, pixelW_, pixelH_);
  if (!Engine::HasCurrent()) return;
  if (Screen::width() != pixelW_ || Screen::height() != pixelH_) Screen::SetSize(pixelW_, pixelH_);
  const Rect whole{0, 0, static_cast<float>(pixelW_), static_cast<float>(pixelH_)};
  if (Screen::safeArea() != whole) Screen::SetSafeArea(whole);
}

bool Window::PumpEvents() {
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) input_.Queue(e);
  // Comes before ApplyFrame, so a resize among the queued events is already in the sizes when the
  // input is applied.
  SyncScreen();
  if (Engine::HasCurrent()) {
    input_.ApplyFrame(Input::next());
    ScrollWheelAt(input_.pointer(), input_.lastWheel());
  }
  return !input_.quitRequested();
}

void Window::Present() {
  renderer_->Draw();
  SDL_RenderPresent(sdl_);
}

bool Window::PresentAndSave(const std::string& path, std::string& error) {
  renderer_->Draw();
  // Read before presenting, because SDL does not promise the drawn pixels afterwards. The frame is
  // shown even when saving fails.
  const bool ok = SaveRendererPng(sdl_, path, error);
  SDL_RenderPresent(sdl_);
  return ok;
}

bool Window::Frame(Engine& engine, float deltaSeconds) {
  if (!PumpEvents()) return false;
  engine.Step(deltaSeconds);
  Present();
  return true;
}

bool Window::closeRequested() const { return input_.quitRequested(); }

}  // namespace engine::desktop
