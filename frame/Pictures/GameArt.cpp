/*
 * Builds the art catalogue from the embedded files on first use and keeps it, with the problems
 * found, for the rest of the program. Install logs those problems and then hands the shared
 * catalogue to the engine.
 */
#include "frame/Pictures/GameArt.h"

#include "engine/Log.h"
#include "engine/art/InstalledArt.h"
#include "frame/Pictures/ArtContent.h"

namespace GameArt {

namespace {
struct Read {
  std::shared_ptr<const engine::art::ArtCatalogue> catalogue;
  std::vector<std::string> problems;
};
const Read& Once() {
  // A local static is initialised once, even with several threads calling, so the references
  // returned from it stay valid.
  static const Read read = [] {
    Read r;
    std::vector<engine::art::ArtCatalogue::File> files;
    for (const artcontent::EmbeddedFile& f : artcontent::EmbeddedContent()) {
      files.push_back({std::string(f.name), std::string(f.text)});
    }
    r.catalogue = std::make_shared<engine::art::ArtCatalogue>(engine::art::ArtCatalogue::Load(files, r.problems));
    return r;
  }();
  return read;
}
}  // namespace

std::shared_ptr<const engine::art::ArtCatalogue> Catalogue() { return Once().catalogue; }
const std::vector<std::string>& Problems() { return Once().problems; }

void Install() {
  for (const std::string& p : Problems()) engine::Log::Warning("art: " + p);
  engine::art::InstalledArt::Install(Catalogue());
}

}  // namespace GameArt
