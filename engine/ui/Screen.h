#pragma once
// The display: its size in pixels and the safe area clear of notches and
// rounded corners. The window sets them; tests set them to what they need.
// A fresh engine starts with a 1080 x 1920 portrait screen whose safe area
// is the whole screen.
#include "engine/ui/Rect.h"

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  // Changing the size moves a safe area that was never set along with it.
  static void SetSize(int width, int height);
  // In pixels, origin at the lower-left corner.
  static Rect safeArea();
  static void SetSafeArea(Rect area);
};

}  // namespace engine
