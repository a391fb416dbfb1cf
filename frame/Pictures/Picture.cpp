/*
 * Decodes picture files into plain RGBA pixels and keeps run-time sprites in one registry shared
 * by the whole program. Add gives a sprite a new name and passes its size and pixels to the engine
 * under that name; Find leads from the name back to the sprite.
 */
#include "frame/Pictures/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <map>

#include "engine/render/SpritePixels.h"
#include "engine/ui/Graphic.h"

namespace Utilities {

std::shared_ptr<Texture2D> Texture2D::Decode(std::string_view bytes, std::string* why) {
  auto fail = [why](std::string reason) -> std::shared_ptr<Texture2D> {
    if (why != nullptr) *why = std::move(reason);
    return nullptr;
  };
  if (bytes.empty()) return fail("no data");
  // The stream reads the caller's bytes in place, so they must stay alive until loading is done.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return fail(SDL_GetError());
  // The 1 makes SDL_image close the stream, on failure too, so it is not freed here.
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (loaded == nullptr) return fail(IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return fail(SDL_GetError());

  auto texture = std::make_shared<Texture2D>();
  texture->width = rgba->w;
  texture->height = rgba->h;
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  texture->pixels.resize(rowBytes * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad its rows, so each is copied separately: at width 3 a row holds 12 bytes, and
    // with a pitch of 16 row 2 is read from byte 32 and written at 24.
    std::memcpy(texture->pixels.data() + rowBytes * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                rowBytes);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return texture;
}

namespace {
struct Registry {
  std::map<std::string, Sprite, std::less<>> sprites;
  std::uint64_t next = 1;
};
Registry& Reg() {
  static Registry registry;
  return registry;
}
}  // namespace

std::string Pictures::Add(Sprite sprite, std::string_view hint) {
  auto& reg = Reg();
  // The counter runs on across hints and is not reset by Clear, so a name is not given out twice:
  // "texture#1", then "picture#2".
  std::string name = std::string(hint) + "#" + std::to_string(reg.next++);
  engine::Sprites::RegisterSize(name, {sprite.rect.width, sprite.rect.height});
  // The window draws the picture's own pixels under this name.
  const auto& t = sprite.texture;
  // Pixels of any other length would not match the stated dimensions; such a sprite gets a name
  // and a size but no picture.
  if (t && t->pixels.size() == static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4) {
    // This shared pointer points at the pixels but shares ownership of the texture, which
    // therefore lives as long as the engine holds it.
    engine::SpritePictures::Set(
        name, {t->width, t->height, std::shared_ptr<const std::uint8_t>(t, t->pixels.data()), sprite.rect});
  }
  // The move comes last because t refers into the sprite.
  reg.sprites.emplace(name, std::move(sprite));
  return name;
}

// The pointer stays valid while other sprites are added, since map entries do not move; Clear ends
// it.
const Sprite* Pictures::Find(std::string_view name) {
  auto& reg = Reg();
  auto it = reg.sprites.find(name);
  return it == reg.sprites.end() ? nullptr : &it->second;
}

std::size_t Pictures::Count() { return Reg().sprites.size(); }

void Pictures::Clear() {
  for (const auto& entry : Reg().sprites) engine::SpritePictures::Remove(entry.first);
  Reg().sprites.clear();
}

}  // namespace Utilities
