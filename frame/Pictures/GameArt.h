#pragma once
// The game's art: the catalogue of content/art/ (compiled in), read once
// and installed for every renderer to draw with. What is wrong in it is
// logged as warnings when it is installed (and fails the catalogue test).
#include <memory>
#include <string>
#include <vector>

#include "engine/art/ArtCatalogue.h"

namespace GameArt {

// The catalogue, read on first use.
std::shared_ptr<const engine::art::ArtCatalogue> Catalogue();
// What reading it found wrong, one line each.
const std::vector<std::string>& Problems();
// Installs it (engine::art::InstalledArt).
void Install();

}  // namespace GameArt
