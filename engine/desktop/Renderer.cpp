/*
 * Draws one frame of the current scene to an SDL renderer and passes settings and counts on to the
 * parts that own them. Impl holds one drawing context, texture cache and picture resolver, which
 * the world and canvas passes share by reference. Draw prepares the frame's state first, then
 * clears the target, runs the two passes and ends the frame for the caches.
 */
#include "engine/desktop/Renderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/desktop/CanvasPass.h"
#include "engine/desktop/TextPainter.h"
#include "engine/desktop/TurnedSprites.h"
#include "engine/desktop/WorldPass.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Screen.h"

namespace engine::desktop {

// Members are built in the order they are declared and destroyed in reverse. Each takes references
// to ones above it, so ctx and cache must stay ahead of their users.
struct Renderer::Impl {
  explicit Impl(SDL_Renderer* target) {
    ctx.r = target;
    SDL_RendererInfo info{};
    if (target != nullptr && SDL_GetRendererInfo(target, &info) == 0) {
      // Kept turned and tinted sprites are allowed only on a software renderer that can also draw
      // into textures; with no target or no renderer info, SetPossible is not called.
      const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
      turned.SetPossible(software);
      tinted.SetPossible(software);
    }
  }
  // The textures go before the painter closes its fonts and SDL_ttf.
  ~Impl() { cache.Clear(); }

  DrawContext ctx;
  Color clear{0.14f, 0.15f, 0.18f, 1.0f};
  TextureCache cache;
  TextPainter text{ctx, cache};
  PictureResolver pictures{ctx, cache, text};
  TurnedSprites turned{ctx, cache};
  TintedSprites tinted{ctx, cache};
  WorldPass world{ctx, pictures, turned, tinted};
  CanvasPass canvases{ctx, pictures, text, tinted};
};

Renderer::Renderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>(target)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
Renderer::~Renderer() = default;

void Renderer::Draw() {
  Impl& d = *impl_;
  DrawContext& ctx = d.ctx;
  ++ctx.frame;
  ctx.stats = {};
  // The caller's list is emptied at each frame, so it holds the calls of the latest Draw alone.
  if (ctx.recording != nullptr) ctx.recording->clear();
  d.cache.BeginFrame(ctx.frame);
  // Comes before both passes, so a newly installed catalogue is taken up between frames and not
  // halfway through one.
  d.pictures.BeginFrame();
  SDL_GetRendererOutputSize(ctx.r, &ctx.outW, &ctx.outH);
  // A size of zero would make the scales below zero as well.
  ctx.outW = std::max(1, ctx.outW);
  ctx.outH = std::max(1, ctx.outH);

  ctx.Clip(nullptr);
  ctx.BeginClear(ToSdl(d.clear));
  // The clear has been started already, so without a current engine the frame is just the clear
  // colour.
  if (!Engine::HasCurrent()) {  // no scene to draw
    ctx.Settle();
    return;
  }
  ctx.screenH = static_cast<float>(Screen::height());
  // Output pixels per screen unit: an output 1600 wide for a Screen 800 wide gives 2. The axes are
  // scaled separately, so they may differ.
  ctx.sx = static_cast<float>(ctx.outW) / static_cast<float>(Screen::width());
  ctx.sy = static_cast<float>(ctx.outH) / static_cast<float>(Screen::height());
  SDL_SetRenderDrawBlendMode(ctx.r, SDL_BLENDMODE_BLEND);
  // The world goes first so that the canvases lie over it.
  d.world.Draw();
  d.canvases.Draw();
  ctx.Settle();
  d.turned.EndFrame();
  d.tinted.EndFrame();
  d.cache.EndFrame();
}

// The layer list lives in SortingLayer and not in Impl, so renderers do not have separate lists.
void Renderer::SetSortingLayers(std::vector<std::string> backToFront) { SortingLayer::SetLayers(std::move(backToFront)); }
const std::vector<std::string>& Renderer::sortingLayers() const { return SortingLayer::layers(); }
void Renderer::SetCaretBlink(bool on) { impl_->canvases.SetCaretBlink(on); }
void Renderer::SetClearColor(Color c) { impl_->clear = c; }
Color Renderer::clearColor() const { return impl_->clear; }
void Renderer::SetPlaceholderLook(PlaceholderLook look) { impl_->pictures.SetPlaceholderLook(look); }
void Renderer::SetArtShown(bool on) { impl_->pictures.SetArtShown(on); }
std::size_t Renderer::pictureSourceBytes() const { return impl_->pictures.sourceBytes(); }
// Refers to the live counts, which Draw resets at its start. Copy them to compare frames.
const Renderer::Stats& Renderer::lastFrame() const { return impl_->ctx.stats; }
std::size_t Renderer::cachedTextCount() const { return impl_->cache.CountOf(TextureKind::Text); }
// Placeholders are cached under the same kind as real pictures, so they count here too.
std::size_t Renderer::cachedSpriteCount() const { return impl_->cache.CountOf(TextureKind::Sprite); }
const TextureCacheStats& Renderer::textureMemory() const { return impl_->cache.stats(); }
const TextureCacheLimits& Renderer::textureLimits() const { return impl_->cache.limits(); }
void Renderer::SetTextureLimits(const TextureCacheLimits& limits) { impl_->cache.SetLimits(limits); }
void Renderer::SetKeepTurnedSprites(bool on) { impl_->turned.SetOn(on); }
void Renderer::SetKeepTintedSprites(bool on) { impl_->tinted.SetOn(on); }
std::size_t Renderer::keptTintedSpriteCount() const { return impl_->cache.CountOf(TextureKind::Tinted); }
std::size_t Renderer::keptTurnedSpriteCount() const { return impl_->cache.CountOf(TextureKind::Turned); }
// Names gather over frames while this is on. Draw does not clear them; only ClearDrawnNames does.
void Renderer::SetRecordNames(bool on) { impl_->pictures.SetRecording(on); }
const std::map<std::string, bool, std::less<>>& Renderer::drawnNames() const { return impl_->pictures.resolvedNames(); }
const std::set<std::string, std::less<>>& Renderer::drawnCanvasNames() const {
  return impl_->pictures.canvasNames();
}
void Renderer::ClearDrawnNames() { impl_->pictures.ClearResolvedNames(); }
// The list stays the caller's. It must outlive its use here, or be taken away by passing null
// before the next Draw.
void Renderer::RecordDrawCalls(std::vector<DrawCall>* into) { impl_->ctx.recording = into; }
SDL_Renderer* Renderer::target() const { return impl_->ctx.r; }

}  // namespace engine::desktop
