#pragma once
// Pictures that arrive at run time (downloads) rather than with the art:
// decoded textures, and the sprites cut from them. A sprite is known by its
// name, as every sprite of the game is: images and sprite renderers hold
// the name, the engine knows its natural size, and the renderer finds the
// pixels here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace Utilities {

// RGBA pixels, 4 bytes each, rows from the top.
struct Texture2D {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  // Decodes a picture file held in memory (PNG, JPEG, BMP, GIF... whatever
  // SDL_image reads). Null when the bytes are not a picture; `why` then says why.
  static std::shared_ptr<Texture2D> Decode(std::string_view bytes, std::string* why = nullptr);
};

struct Sprite {
  std::shared_ptr<const Texture2D> texture;
  engine::Rect rect;              // pixels of the texture, origin at its lower-left corner
  engine::Vector2 pivot{0.5f, 0.5f};  // 0..1 of the rectangle
  float pixelsPerUnit = 100.0f;

  // World size when a sprite renderer draws it.
  engine::Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

class Pictures {
 public:
  // Registers a sprite under a new name (made from `hint`) with its natural
  // size, and returns the name.
  static std::string Add(Sprite sprite, std::string_view hint = "picture");
  // The sprite of that name, or null for a name that is not a downloaded picture.
  static const Sprite* Find(std::string_view name);
  static std::size_t Count();
  static void Clear();
};

}  // namespace Utilities
