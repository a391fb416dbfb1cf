/*
 * Holds pixels by sprite name in one process-wide map; a Find result points into that map, so
 * removing the name ends it, while a valid Set overwrites it in place.
 */
#include "engine/render/SpritePixels.h"

#include <map>
#include <utility>

namespace engine {

namespace {
std::map<std::string, SpritePixels, std::less<>>& Table() {
  static std::map<std::string, SpritePixels, std::less<>> table;
  return table;
}
}  // namespace

void SpritePictures::Set(std::string name, SpritePixels pixels) {
  if (!pixels.rgba || pixels.width <= 0 || pixels.height <= 0) {
    Remove(name);
    return;
  }
  // Counting starts at 1, so a stored picture differs from the default version 0.
  static std::uint64_t nextVersion = 1;
  pixels.version = nextVersion++;
  Table()[std::move(name)] = std::move(pixels);
}

const SpritePixels* SpritePictures::Find(std::string_view name) {
  auto& table = Table();
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

void SpritePictures::Remove(std::string_view name) {
  auto& table = Table();
  if (auto it = table.find(name); it != table.end()) table.erase(it);
}

void SpritePictures::Clear() { Table().clear(); }

}  // namespace engine
