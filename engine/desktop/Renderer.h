#pragma once
// Draws the running engine's scene into an SDL renderer (a window's, or an
// offscreen software one): the world pass (WorldPass.h), then the canvas
// pass (CanvasPass.h). Every name a sprite, image, particle or inline
// sprite carries becomes pixels in one place, the picture resolver
// (PictureResolver.h); every texture lives in one texture cache
// (TextureCache.h), made once and copied from then on.
//
// Screen points are the engine's (pixels, origin at the lower left,
// Screen::width() x Screen::height()); they are scaled to the renderer's
// output size when the two differ.
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/desktop/DrawStats.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/TextureCache.h"

struct SDL_Renderer;

namespace engine::desktop {

struct DrawCall;

class Renderer {
 public:
  explicit Renderer(SDL_Renderer* target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the target and draws the current scene (does not present).
  void Draw();

  // The sorting layers (SortingLayer::SetLayers): back to front; a layer not
  // in the list draws after every listed one. Starts as {"Default"}.
  void SetSortingLayers(std::vector<std::string> backToFront);
  const std::vector<std::string>& sortingLayers() const;

  // The caret of a focused input field blinks (on by default); off keeps it shown.
  void SetCaretBlink(bool on);
  void SetClearColor(Color c);
  Color clearColor() const;
  // How names without a picture are drawn.
  void SetPlaceholderLook(PlaceholderLook look);
  // Off: the installed art catalogue is passed over, so every name without
  // registered pixels draws its placeholder (on by default).
  void SetArtShown(bool on);

  // What the last Draw drew, for tests and benchmarks.
  using Stats = DrawStats;
  const Stats& lastFrame() const;
  // Text textures kept for reuse.
  std::size_t cachedTextCount() const;
  // Sprite picture textures (pictures and placeholders) kept for reuse.
  std::size_t cachedSpriteCount() const;
  // Every texture kept: how many, their memory and its bounds.
  const TextureCacheStats& textureMemory() const;
  const TextureCacheLimits& textureLimits() const;
  void SetTextureLimits(const TextureCacheLimits& limits);
  // Memory of the glyphs the art's sources keep besides the textures.
  std::size_t pictureSourceBytes() const;
  // On a software renderer, a turned sprite that holds still is turned once
  // and its turned picture copied from then on (the same pixels as turning
  // it on every copy). On by default; off turns every copy anew.
  void SetKeepTurnedSprites(bool on);
  // Turned pictures kept for reuse.
  std::size_t keptTurnedSpriteCount() const;
  // Likewise an opaque sprite copied at its own size in a tint that holds is
  // tinted once and its tinted picture copied from then on (the same pixels
  // as tinting every copy). On by default; off tints every copy anew.
  void SetKeepTintedSprites(bool on);
  // Tinted pictures kept for reuse.
  std::size_t keptTintedSpriteCount() const;

  // While on, every name drawn is recorded with whether it had a picture,
  // and those a canvas drew (its images and inline sprites) besides.
  void SetRecordNames(bool on);
  const std::map<std::string, bool, std::less<>>& drawnNames() const;
  const std::set<std::string, std::less<>>& drawnCanvasNames() const;
  void ClearDrawnNames();

  // While `into` is set, each Draw writes down its SDL calls there (DrawRecording.h), afresh every frame.
  void RecordDrawCalls(std::vector<DrawCall>* into);

  SDL_Renderer* target() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
