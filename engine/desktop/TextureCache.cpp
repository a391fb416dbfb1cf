/*
 * Keeps textures in a hash map and stamps an entry with the current frame number whenever Get or
 * Find reaches it. The stamps decide what may go: EndFrame drops by age from time to time and
 * calls DropOldest once a bound is passed. Every removal runs through Drop, which keeps stats_ in
 * step with the map. BeginFrame must set a rising frame number before a frame's asks, or entries
 * in use would look old.
 */
#include "engine/desktop/TextureCache.h"

#include <algorithm>
#include <vector>

namespace engine::desktop {

// Stored keys are hashed through their view by this same function, so a lookup by view finds them
// without building a string.
std::size_t TextureCache::Hash::operator()(const TextureKeyView& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.name);
  for (std::size_t v : {static_cast<std::size_t>(k.kind), static_cast<std::size_t>(k.w), static_cast<std::size_t>(k.h),
                        static_cast<std::size_t>(k.extra)}) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return h;
}

const Texture* TextureCache::Find(const TextureKeyView& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.used = frame_;
  return it->second.texture.empty() ? nullptr : &it->second.texture;
}

const Texture* TextureCache::Get(const TextureKeyView& key, const Loader& load) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry entry;
    // The loader runs before anything is inserted, so one that throws leaves the map and the
    // counts as they were.
    entry.texture = load();
    entry.used = frame_;
    it = entries_.emplace(Key{key.kind, std::string(key.name), key.w, key.h, key.extra}, std::move(entry)).first;
    ++stats_.count;
    ++stats_.made;
    ++stats_.countOf[static_cast<std::size_t>(key.kind)];
    stats_.bytes += it->second.texture.empty() ? 0 : it->second.texture.bytes();
    stats_.peakBytes = std::max(stats_.peakBytes, stats_.bytes);
  }
  it->second.used = frame_;
  // The pointer stays good until the entry is dropped, because an unordered_map does not move its
  // elements as it grows.
  return it->second.texture.empty() ? nullptr : &it->second.texture;
}

bool TextureCache::Fits(std::size_t bytes) const { return stats_.bytes + bytes <= limits_.maxBytes; }

// True means the key is no longer held, so a key that was never there also gives true.
bool TextureCache::Remove(const TextureKeyView& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return true;
  if (it->second.used >= frame_) return false;
  Drop(it);
  return true;
}

void TextureCache::Drop(Map::iterator it) {
  stats_.bytes -= it->second.texture.empty() ? 0 : it->second.texture.bytes();
  --stats_.count;
  ++stats_.dropped;
  --stats_.countOf[static_cast<std::size_t>(it->first.kind)];
  entries_.erase(it);
}

void TextureCache::DropOldest() {
  // Oldest first, never what this frame used.
  std::vector<std::pair<std::uint64_t, Map::iterator>> byAge;
  // The iterators can be collected first, since erasing from an unordered_map invalidates only the
  // erased one.
  byAge.reserve(entries_.size());
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->second.used < frame_) byAge.emplace_back(it->second.used, it);
  }
  std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [used, it] : byAge) {
    if (stats_.count <= limits_.maxCount && stats_.bytes <= limits_.maxBytes) break;
    Drop(it);
  }
}

void TextureCache::EndFrame() {
  // The age bound is looked at now and then: often enough, and cheap.
  if (frame_ % 120 == 0 && frame_ > limits_.maxAgeFrames) {
    // With maxAgeFrames at 240, frame 480 gives 240: an entry last used in frame 239 goes, one
    // used in frame 240 stays.
    const std::uint64_t keepSince = frame_ - limits_.maxAgeFrames;
    for (auto it = entries_.begin(); it != entries_.end();) {
      auto next = std::next(it);
      if (it->second.used < keepSince) Drop(it);
      it = next;
    }
  }
  if (stats_.count > limits_.maxCount || stats_.bytes > limits_.maxBytes) DropOldest();
}

// Ignores the frame stamps, so pointers handed out earlier in this same frame are dead afterwards.
void TextureCache::Clear() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    Drop(it);
    it = next;
  }
}

}  // namespace engine::desktop
