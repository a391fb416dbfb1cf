/*
 * Keeps one shared table of 32 layer names, where an empty string marks an unnamed slot, and scans
 * it to turn names into layer numbers and mask bits.
 */
#include "engine/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, LayerMask::kLayerCount> BuiltIn() {
  std::array<std::string, LayerMask::kLayerCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}
std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = BuiltIn();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this check an empty name would match layer 3 of
  // the built-in table.
  if (name.empty()) return -1;
  const auto& names = Names();
  // Names are not checked for duplicates when set; the lowest layer wins here.
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return false;
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    // Shifting an unsigned 1 lets layer 31 use the top bit. The built-in "Water" and "UI" give 16
    // | 32 = 48.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::ResetNames() { Names() = BuiltIn(); }

}  // namespace engine
