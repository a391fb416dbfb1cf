#pragma once
// The sorting layers of world sprites, lines and particles, back to front
// (a project setting the scene builders give, e.g. "Outdoors", "Indoors",
// "Layer 1"). A layer not in the list draws after every listed one.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  // Starts as {"Default"}.
  static void SetLayers(std::vector<std::string> backToFront);
  static const std::vector<std::string>& layers();
  // The place of a layer in the list (the list's length for one not in it).
  static int GetLayerValueFromName(std::string_view name);
};

}  // namespace engine
