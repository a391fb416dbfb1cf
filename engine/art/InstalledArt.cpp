/*
 * Keeps the process's one catalogue in a State behind a mutex. Current hands out shared ownership,
 * so a catalogue in use survives an Install that replaces it.
 */
#include "engine/art/InstalledArt.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/Log.h"

namespace engine::art {

namespace {
struct State {
  std::mutex lock;
  std::shared_ptr<const ArtCatalogue> catalogue;
  std::uint64_t generation = 1;
  std::set<std::string, std::less<>> said;
};
State& Installed() {
  static State state;
  return state;
}
}  // namespace

void InstalledArt::Install(std::shared_ptr<const ArtCatalogue> catalogue) {
  State& s = Installed();
  std::lock_guard<std::mutex> hold(s.lock);
  s.catalogue = std::move(catalogue);
  // Raised under the same lock as the swap, so no reader sees one without the other.
  ++s.generation;
  s.said.clear();
}

std::shared_ptr<const ArtCatalogue> InstalledArt::Current() {
  State& s = Installed();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.catalogue;
}

std::uint64_t InstalledArt::generation() {
  State& s = Installed();
  std::lock_guard<std::mutex> hold(s.lock);
  return s.generation;
}

void InstalledArt::SayMissing(std::string_view name) {
  State& s = Installed();
  {
    // The lock covers only the set of names and is released before the logging.
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.said.emplace(name).second) return;
  }
  Log::Warning("no picture for \"" + std::string(name) + "\"");
}

}  // namespace engine::art
