#pragma once
// The program with a window: the game's window, its sound, and the frame
// loop that pumps the window's events, steps the engine at the game's frame
// rate and draws each frame.
#include <memory>
#include <string>

#include "app/Program.h"

namespace engine {
class Engine;
namespace desktop {
class Window;
class MixerAudioBackend;
}  // namespace desktop
}  // namespace engine

namespace app {

class Desktop {
 public:
  // Opens the window and the sound device (the game is silent without
  // one). Null with the reason when no window can be opened.
  static std::unique_ptr<Desktop> Open(std::string& error);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Runs frames until the window is closed, the game quits, the bounds of
  // the options are reached, or the screenshot is taken. Real-time paced,
  // except with a screenshot: then frames run as fast as they draw, so the
  // picture of second S comes without waiting S seconds. Returns the exit code.
  int Run(engine::Engine& engine, const Options& options);

  engine::desktop::Window& window() { return *window_; }

 private:
  Desktop() = default;
  std::unique_ptr<engine::desktop::Window> window_;
  std::shared_ptr<engine::desktop::MixerAudioBackend> audio_;
};

}  // namespace app
