/*
 * Reads and writes the screen size and safe area held in the shared UI state, keeping both
 * dimensions at 1 or more.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

#include "engine/ui/UIContext.h"

namespace engine {

int Screen::width() { return detail::UI().screenWidth; }
int Screen::height() { return detail::UI().screenHeight; }

void Screen::SetSize(int w, int h) {
  auto& ui = detail::UI();
  ui.screenWidth = std::max(1, w);
  ui.screenHeight = std::max(1, h);
}

Rect Screen::safeArea() {
  auto& ui = detail::UI();
  // Built from the current size on each call, so it follows SetSize until SetSafeArea fixes an
  // area.
  if (!ui.safeAreaSet) return {0, 0, static_cast<float>(ui.screenWidth), static_cast<float>(ui.screenHeight)};
  return ui.safeArea;
}

void Screen::SetSafeArea(Rect area) {
  auto& ui = detail::UI();
  ui.safeArea = area;
  ui.safeAreaSet = true;
}

}  // namespace engine
