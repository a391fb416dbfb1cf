#pragma once
// What one Draw drew, for tests and benchmarks.
namespace engine::desktop {

struct DrawStats {
  int sprites = 0;
  int lines = 0;
  int graphics = 0;
  int textRuns = 0;
  int particles = 0;
  int keptTurns = 0;  // turned sprites copied from their kept turned pictures
  int keptTints = 0;  // tinted pictures (sprites and canvas images) copied from their kept tinted pictures
};

}  // namespace engine::desktop
