#pragma once
// Layer names and masks. An object's `layer` is a number 0..31; a mask has
// bit n set for layer n. Cameras cull by layer and physics filters contacts
// and queries by layer. The names are project settings: a few are built in
// ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5),
// scene builders name the others.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kEverything = ~0;
  static constexpr int kNothing = 0;

  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Names layer 0..31 (an empty name clears it); false when out of range.
  static bool SetLayerName(int layer, std::string name);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  // Whether a mask includes a layer (false for a layer out of range).
  static constexpr bool Contains(int mask, int layer) {
    return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
  }
  // Back to the built-in names only.
  static void ResetNames();
};

}  // namespace engine
