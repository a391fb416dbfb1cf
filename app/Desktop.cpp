/*
 * Owns the window and the mixer for a windowed run and drives the engine frame by frame. Open sets
 * both up and hands the mixer to engine::Audio; Run then loops over window events, one engine step
 * and one drawn frame. The engine belongs to the caller and is only borrowed by Run.
 */
#include "app/Desktop.h"

#include <chrono>
#include <iomanip>
#include <iostream>
#include <thread>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/desktop/MixerAudio.h"
#include "engine/desktop/Window.h"

namespace app {

std::unique_ptr<Desktop> Desktop::Open(std::string& error) {
  std::unique_ptr<Desktop> d(new Desktop());
  engine::desktop::WindowOptions window;
  window.title = "kavra";
  d->window_ = engine::desktop::Window::Open(window, error);
  if (!d->window_) return nullptr;
  d->audio_ = std::make_shared<engine::desktop::MixerAudioBackend>();
  engine::Audio::SetBackend(d->audio_);
  return d;
}

Desktop::~Desktop() {
  // Nothing may reach the mixer once it is closed.
  if (audio_) engine::Audio::SetBackend(nullptr);
  audio_.reset();
  window_.reset();
}

int Desktop::Run(engine::Engine& engine, const Options& options) {
  const bool shooting = !options.screenshot.empty();
  const double shootAt = options.at.value_or(0.0);
  window_->SyncScreen();
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  int frames = 0;
  while (!engine.quitRequested()) {
    if (options.frames && frames >= *options.frames) break;
    // Steps of 1/60 are rounded, so 60 of them may add up to a hair under 1.0; the 1e-4 keeps that
    // from costing an extra frame.
    if (options.seconds && engine::Time::unscaledTime() >= *options.seconds - 1e-4) break;
    const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
    const float dt = 1.0f / static_cast<float>(fps);
    if (!window_->PumpEvents()) break;  // the window was closed
    engine.Step(dt);
    ++frames;
    if (shooting && engine::Time::unscaledTime() >= shootAt - 1e-4) {
      std::string why;
      if (!window_->PresentAndSave(options.screenshot, why)) {
        std::cerr << "kavra: the screenshot was not saved: " << why << "\n";
        return 1;
      }
      std::cout << "kavra: screenshot of second " << std::fixed << std::setprecision(2) << engine::Time::unscaledTime()
                << " saved to " << options.screenshot << "\n";
      return 0;
    }
    window_->Present();
    if (shooting) continue;
    // The target moves on by a fixed step, 16666 microseconds at 60 fps, from the last target and
    // not from now, so small oversleeps do not add up.
    next += std::chrono::microseconds(1'000'000 / fps);
    const auto now = Clock::now();
    if (now > next + std::chrono::milliseconds(100)) next = now;  // fell behind: do not race to catch up
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace app
