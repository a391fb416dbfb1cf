/*
 * Keeps one process-wide list of layer names and turns a name into its draw position by linear
 * search.
 */
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> backToFront) { List() = std::move(backToFront); }
const std::vector<std::string>& SortingLayer::layers() { return List(); }

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  const auto& l = List();
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i] == name) return static_cast<int>(i);
  }
  // With two layers, an unlisted name gives 2, one past the last index.
  return static_cast<int>(l.size());
}

}  // namespace engine
