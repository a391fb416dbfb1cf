/*
 * Computes placeholder colours from names and tints from control states. A name is hashed,
 * separate parts of the hash choose hue, saturation and value within fixed ranges, and these are
 * converted to RGB.
 */
#include "engine/desktop/Palette.h"

#include <cmath>
#include <cstdint>

namespace engine::desktop {

namespace {

Color FromHsv(float hueDegrees, float s, float v) {
  const float c = v * s;
  const float h = std::fmod(hueDegrees, 360.0f) / 60.0f;
  // h counts sixths of the colour circle and x is the channel that rises or falls within one. Hue
  // 210 gives h = 3.5 and x = c / 2, so blue is full and green half. The hue must not be negative.
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  const float m = v - c;
  return {r + m, g + m, b + m, 1.0f};
}

}  // namespace

Color StableColor(std::string_view name) {
  // FNV-1a: the same name gives the same colour on every machine and run.
  std::uint32_t h = 2166136261u;
  for (char ch : name) {
    h ^= static_cast<unsigned char>(ch);
    h *= 16777619u;
  }
  const float hue = static_cast<float>(h % 360u);
  // Saturation runs from 0.40 to 0.64 and value from 0.70 to 0.89, which avoids grey, black and
  // glaring colours.
  const float saturation = 0.40f + static_cast<float>((h >> 9) % 25u) / 100.0f;
  const float value = 0.70f + static_cast<float>((h >> 17) % 20u) / 100.0f;
  return FromHsv(hue, saturation, value);
}

Color StateTint(SelectionState state) {
  switch (state) {
    case SelectionState::Highlighted:
    case SelectionState::Selected:
      return {0.96f, 0.96f, 0.96f, 1.0f};
    case SelectionState::Pressed:
      return {0.70f, 0.70f, 0.70f, 1.0f};
    case SelectionState::Disabled:
      return {0.78f, 0.78f, 0.78f, 0.5f};
    case SelectionState::Normal:
      break;
  }
  // White leaves a colour unchanged when multiplied.
  return {1, 1, 1, 1};
}

}  // namespace engine::desktop
