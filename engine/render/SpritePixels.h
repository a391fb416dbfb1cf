#pragma once
// Real pixels for the sprite names that have them. An authored sprite's
// picture comes from the art catalogue; a picture that arrived at run time,
// such as a download, has pixels of its own, kept here under its sprite
// name, and the window draws those first.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Rect.h"

namespace engine {

struct SpritePixels {
  int width = 0, height = 0;  // of the whole picture
  // width x height RGBA pixels, 4 bytes each, rows from the top; the pointer
  // keeps whatever holds them alive.
  std::shared_ptr<const std::uint8_t> rgba;
  Rect rect;  // the part the sprite shows, in pixels, origin at the picture's lower-left corner
  // Set by SpritePictures::Set, new for every Set: a drawer that made
  // something of these pixels tells them from later ones of the same name.
  std::uint64_t version = 0;
};

class SpritePictures {
 public:
  // Replaces what the name had; pixels without data or size are not kept.
  static void Set(std::string name, SpritePixels pixels);
  // Null for a name without pixels of its own.
  static const SpritePixels* Find(std::string_view name);
  static void Remove(std::string_view name);
  static void Clear();
};

}  // namespace engine
