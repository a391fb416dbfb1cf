#pragma once
// The game's desktop window: a resizable SDL window with a renderer, whose
// events become the engine's input and whose size is the engine's screen.
//
//   std::string why;
//   auto window = engine::desktop::Window::Open({}, why);
//   if (!window) { ...no display: say `why` and stop... }
//   while (window->Frame(engine, 1.0f / 60)) { ...pace... }
//
// A frame: the window's events are read into Input::next() (see
// InputMapping.h), the screen facts follow the window's pixel size (the
// safe area is the whole window: a desktop has no notch), the engine steps
// one frame, and the scene is drawn and shown.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/desktop/InputMapping.h"
#include "engine/desktop/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {
class Engine;
}

namespace engine::desktop {

struct WindowOptions {
  std::string title = "kavra";
  // Window size in window units; 0 picks a portrait phone shape that fits the display.
  int width = 0;
  int height = 0;
  bool resizable = true;
  // SDL's software renderer (the same pixels on every machine) instead of
  // the display's accelerated one; also chosen by SDL_RENDER_DRIVER=software.
  bool software = false;
};

class Window {
 public:
  // Opens the window; null with the reason when there is no display or it
  // cannot be opened.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Reads the window's events into the engine's input and screen facts
  // (the current engine's). False once the window was asked to close.
  bool PumpEvents();
  // Draws the scene and shows it.
  void Present();
  // Draws the scene, saves it as a PNG and shows it. False with a reason when it cannot be saved.
  bool PresentAndSave(const std::string& path, std::string& error);
  // PumpEvents, engine.Step(deltaSeconds), Present. False once the window was asked to close
  // (the frame is then not run).
  bool Frame(Engine& engine, float deltaSeconds);

  bool closeRequested() const;
  // Brings the current engine's screen facts up to the window's pixel size
  // (every PumpEvents does it too).
  void SyncScreen();
  Renderer& renderer() { return *renderer_; }
  InputMapper& input() { return input_; }
  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return sdl_; }
  std::uint32_t windowId() const;
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  InputMapper input_;
  int pixelW_ = 0, pixelH_ = 0;
  bool videoInit_ = false;
  bool textInput_ = false;
};

}  // namespace engine::desktop
