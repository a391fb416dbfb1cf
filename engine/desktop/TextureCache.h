#pragma once
// The one texture cache of a renderer. A texture is asked for by its key;
// the first ask makes it with the loader given, later asks in any frame find
// it. What cannot be made is remembered as empty, so it is not tried again
// every frame. Textures go when they have not been used for a while (the
// age bound) and, past the count or memory bound, the least recently used
// go first; a texture used in the current frame is never dropped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/desktop/Texture.h"

namespace engine::desktop {

// What a texture shows.
enum class TextureKind : std::uint8_t {
  Text,    // a run of text in a size and colour
  Sprite,  // a name's picture (registered pixels, the art) or its placeholder, at a pixel size
  Turned,  // a still, turned sprite's turned picture (software renderer only)
  Tinted,  // an opaque sprite's picture in a tint that holds (software renderer only)
};
inline constexpr std::size_t kTextureKinds = 4;

struct TextureKeyView {
  TextureKind kind;
  std::string_view name;
  int w = 0, h = 0;
  std::uint64_t extra = 0;  // whatever else tells two textures of one name and size apart
};

struct TextureCacheLimits {
  std::uint64_t maxAgeFrames = 240;       // unused this long: dropped
  std::size_t maxCount = 6144;            // textures kept at most
  std::size_t maxBytes = std::size_t{128} << 20;  // their pixels' memory at most
};

struct TextureCacheStats {
  std::size_t count = 0;
  std::size_t bytes = 0;
  std::size_t peakBytes = 0;  // the most held at once since the cache began
  std::size_t made = 0;       // textures made since the cache began
  std::size_t dropped = 0;    // and dropped again
  std::array<std::size_t, kTextureKinds> countOf{};
};

class TextureCache {
 public:
  using Loader = std::function<Texture()>;

  // The texture of the key, made by `load` when the cache has none; null
  // when it could not be made. Marks it used in this frame.
  const Texture* Get(const TextureKeyView& key, const Loader& load);
  // The texture of the key when the cache holds it (marking it used), else null.
  const Texture* Find(const TextureKeyView& key);
  // Whether a texture of that many bytes fits under the memory bound
  // without dropping another.
  bool Fits(std::size_t bytes) const;
  // Drops the key's texture now, unless the current frame used it (false then).
  bool Remove(const TextureKeyView& key);

  // The frame the next asks belong to; evicts at its end.
  void BeginFrame(std::uint64_t frame) { frame_ = frame; }
  void EndFrame();
  void Clear();

  void SetLimits(const TextureCacheLimits& limits) { limits_ = limits; }
  const TextureCacheLimits& limits() const { return limits_; }
  const TextureCacheStats& stats() const { return stats_; }
  std::size_t CountOf(TextureKind kind) const { return stats_.countOf[static_cast<std::size_t>(kind)]; }

 private:
  struct Key {
    TextureKind kind;
    std::string name;
    int w, h;
    std::uint64_t extra;
    TextureKeyView view() const { return {kind, name, w, h, extra}; }
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const TextureKeyView& k) const;
    std::size_t operator()(const Key& k) const { return (*this)(k.view()); }
  };
  struct Eq {
    using is_transparent = void;
    static bool Same(const TextureKeyView& a, const TextureKeyView& b) {
      return a.kind == b.kind && a.w == b.w && a.h == b.h && a.extra == b.extra && a.name == b.name;
    }
    bool operator()(const Key& a, const Key& b) const { return Same(a.view(), b.view()); }
    bool operator()(const TextureKeyView& a, const Key& b) const { return Same(a, b.view()); }
    bool operator()(const Key& a, const TextureKeyView& b) const { return Same(a.view(), b); }
  };
  struct Entry {
    Texture texture;
    std::uint64_t used = 0;
  };
  using Map = std::unordered_map<Key, Entry, Hash, Eq>;

  void Drop(Map::iterator it);
  void DropOldest();

  Map entries_;
  TextureCacheLimits limits_;
  TextureCacheStats stats_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::desktop
