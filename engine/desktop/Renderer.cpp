#include "engine/desktop/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/desktop/Palette.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpritePixels.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIContext.h"
#include "engine/window/ToggleWindow.h"

namespace engine::desktop {

namespace {

// ---------------------------------------------------------------- pixel maths (SDL space: y down)

SDL_FPoint Add(SDL_FPoint a, SDL_FPoint b) { return {a.x + b.x, a.y + b.y}; }
SDL_FPoint Sub(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
SDL_FPoint Scale(SDL_FPoint a, float s) { return {a.x * s, a.y * s}; }
float Length(SDL_FPoint a) { return std::sqrt(a.x * a.x + a.y * a.y); }
SDL_FPoint Unit(SDL_FPoint a) {
  const float l = Length(a);
  return l > 1e-6f ? Scale(a, 1.0f / l) : SDL_FPoint{1, 0};
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// A four-cornered shape in pixels: bottom-left, top-left, top-right, bottom-right.
struct Quad {
  SDL_FPoint bl, tl, tr, br;
  bool AxisAligned() const {
    return std::fabs(bl.y - br.y) < 0.01f && std::fabs(tl.y - tr.y) < 0.01f && std::fabs(bl.x - tl.x) < 0.01f &&
           std::fabs(br.x - tr.x) < 0.01f;
  }
  SDL_FRect Bounds() const {
    const float x0 = std::min({bl.x, tl.x, tr.x, br.x});
    const float x1 = std::max({bl.x, tl.x, tr.x, br.x});
    const float y0 = std::min({bl.y, tl.y, tr.y, br.y});
    const float y1 = std::max({bl.y, tl.y, tr.y, br.y});
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

SDL_Vertex Vertex(SDL_FPoint p, SDL_Color c, SDL_FPoint uv = {0, 0}) { return SDL_Vertex{p, c, uv}; }

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// The first `count` characters of a UTF-8 text.
std::string Utf8Prefix(const std::string& s, int count) {
  std::size_t at = 0;
  for (int i = 0; i < count && at < s.size(); ++i) at += Utf8Length(static_cast<unsigned char>(s[at]));
  return s.substr(0, std::min(at, s.size()));
}

// ---------------------------------------------------------------- radial fills

// Where a ray from `c` inside (or on the edge of) `r` leaves the rectangle.
Vector2 RayToEdge(const Rect& r, Vector2 c, float radians) {
  const float dx = std::cos(radians), dy = std::sin(radians);
  float t = 1e30f;
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
  if (t > 1e29f) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

// The filled part of a radially filled image: its centre, then the points
// of its outline in sweep order (a triangle fan), in the rect's space.
std::vector<Vector2> RadialFan(const Rect& r, FillMethod method, int origin, bool clockwise, float amount) {
  constexpr float kDeg = 3.14159265358979f / 180.0f;
  Vector2 center = r.center();
  float start = 0;  // degrees, where a clockwise sweep begins (y up, counter-clockwise positive)
  float sweep = 360;
  origin = ((origin % 4) + 4) % 4;
  if (method == FillMethod::Radial360) {
    const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    start = starts[origin];
  } else if (method == FillMethod::Radial180) {
    sweep = 180;
    const Vector2 centers[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                                {r.xMax(), r.center().y}};
    const float starts[4] = {180, 90, 0, -90};  // bottom, left, top, right edges
    center = centers[origin];
    start = starts[origin];
  } else {
    sweep = 90;
    const Vector2 centers[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const float starts[4] = {90, 0, -90, 180};  // bottom-left, top-left, top-right, bottom-right corners
    center = centers[origin];
    start = starts[origin];
  }
  // Counter-clockwise fills grow from the other end of the same sweep.
  const float from = clockwise ? start : start - sweep;
  const float dir = clockwise ? -1.0f : 1.0f;
  const float total = sweep * math::Clamp01(amount);

  std::vector<float> angles;
  const int steps = std::max(2, static_cast<int>(std::ceil(total / 5.0f)));
  for (int i = 0; i <= steps; ++i) angles.push_back(static_cast<float>(i) * total / static_cast<float>(steps));
  // The rectangle's corners inside the sweep keep the outline exact.
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (const Vector2& k : corners) {
    const Vector2 d = k - center;
    if (d.SqrMagnitude() < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) / kDeg;
    float along = (a - from) * dir;
    along = std::fmod(std::fmod(along, 360.0f) + 360.0f, 360.0f);
    if (along > 0 && along < total) angles.push_back(along);
  }
  std::sort(angles.begin(), angles.end());
  std::vector<Vector2> fan{center};
  for (float along : angles) fan.push_back(RayToEdge(r, center, (from + dir * along) * kDeg));
  return fan;
}

}  // namespace

// ---------------------------------------------------------------- state

struct Renderer::Impl {
  SDL_Renderer* r = nullptr;
  bool caretBlink = true;
  Color clear{0.14f, 0.15f, 0.18f, 1.0f};
  Stats stats;
  std::uint64_t frame = 0;

  bool ttfInit = false;
  bool fontFailed = false;
  std::map<int, TTF_Font*> fonts;
  struct TextTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    std::uint64_t used = 0;
  };
  std::unordered_map<std::string, TextTexture> texts;

  // Engine screen -> output pixels.
  int outW = 1, outH = 1;
  float sx = 1, sy = 1;
  float screenH = 1;

  // This frame's control looks.
  std::unordered_map<const Graphic*, SelectionState> looks;
  std::unordered_map<const Text*, const InputField*> carets;

  ~Impl() {
    for (auto& [key, t] : turnedTextures) {
      if (t.tex != nullptr) SDL_DestroyTexture(t.tex);
    }
    for (auto& [key, t] : spriteTextures) {
      if (t.tex != nullptr) SDL_DestroyTexture(t.tex);
    }
    for (auto& [key, t] : pictureTextures) {
      if (t.tex != nullptr) SDL_DestroyTexture(t.tex);
    }
    for (auto& [key, t] : texts) {
      if (t.tex != nullptr) SDL_DestroyTexture(t.tex);
    }
    for (auto& [size, f] : fonts) {
      if (f != nullptr) TTF_CloseFont(f);
    }
    if (ttfInit) TTF_Quit();
  }

  SDL_FPoint ToPixel(Vector3 screen) const { return {screen.x * sx, (screenH - screen.y) * sy}; }

  // -------------------------------------------------------------- primitives

  // Opaque shapes are copied, not blended: much cheaper on the software renderer.
  void BlendFor(const SDL_Color& col) {
    SDL_SetRenderDrawBlendMode(r, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }

  void FillQuad(const Quad& q, Color c) {
    if (c.a <= 0.0f) return;
    const SDL_Color col = ToSdl(c);
    BlendFor(col);
    if (q.AxisAligned()) {
      SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
      const SDL_FRect b = q.Bounds();
      SDL_RenderFillRectF(r, &b);
      return;
    }
    const SDL_Vertex v[4] = {Vertex(q.bl, col), Vertex(q.tl, col), Vertex(q.tr, col), Vertex(q.br, col)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
  }

  void OutlineQuad(const Quad& q, Color c) {
    if (c.a <= 0.0f) return;
    const SDL_Color col = ToSdl(c);
    BlendFor(col);
    SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
    if (q.AxisAligned()) {
      const SDL_FRect b = q.Bounds();
      if (b.w >= 2 && b.h >= 2) SDL_RenderDrawRectF(r, &b);
      return;
    }
    const SDL_FPoint pts[5] = {q.bl, q.tl, q.tr, q.br, q.bl};
    SDL_RenderDrawLinesF(r, pts, 5);
  }

  void FillFan(const std::vector<SDL_FPoint>& fan, Color c) {
    if (fan.size() < 3 || c.a <= 0.0f) return;
    const SDL_Color col = ToSdl(c);
    BlendFor(col);
    std::vector<SDL_Vertex> v;
    v.reserve(fan.size());
    for (const SDL_FPoint& p : fan) v.push_back(Vertex(p, col));
    std::vector<int> idx;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
      idx.push_back(0);
      idx.push_back(static_cast<int>(i));
      idx.push_back(static_cast<int>(i + 1));
    }
    SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  }

  // -------------------------------------------------------------- text

  TTF_Font* Font(int px) {
    if (fontFailed) return nullptr;
    if (!ttfInit) {
      if (TTF_Init() != 0) {
        fontFailed = true;
        Log::Warning(std::string("Renderer: SDL_ttf could not start (") + TTF_GetError() + "); no text is drawn.");
        return nullptr;
      }
      ttfInit = true;
    }
    auto it = fonts.find(px);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(FontMetrics::fontPath().c_str(), px);
    if (f == nullptr) {
      fontFailed = true;
      Log::Warning("Renderer: the font " + FontMetrics::fontPath() + " could not be opened; no text is drawn.");
      return nullptr;
    }
    fonts.emplace(px, f);
    return f;
  }

  // A texture of the text at a pixel size in a colour (its alpha is applied
  // when drawn); null when nothing can be drawn. Made in its own colour,
  // because tinting a texture as it is drawn is slow on the software renderer.
  const TextTexture* TextTex(const std::string& text, int px, Color ink) {
    if (text.empty() || px < 1) return nullptr;
    const SDL_Color rgb = ToSdl(ink);
    std::string key = std::to_string(px);
    key.push_back('\x1f');
    key.push_back(static_cast<char>(rgb.r));
    key.push_back(static_cast<char>(rgb.g));
    key.push_back(static_cast<char>(rgb.b));
    key += text;
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.used = frame;
      return it->second.tex != nullptr ? &it->second : nullptr;
    }
    TextTexture entry;
    entry.used = frame;
    if (TTF_Font* f = Font(px)) {
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{rgb.r, rgb.g, rgb.b, 255})) {
        entry.tex = SDL_CreateTextureFromSurface(r, s);
        entry.w = s->w;
        entry.h = s->h;
        SDL_FreeSurface(s);
        if (entry.tex != nullptr) SDL_SetTextureBlendMode(entry.tex, SDL_BLENDMODE_BLEND);
      }
    }
    auto& stored = texts.emplace(std::move(key), entry).first->second;
    return stored.tex != nullptr ? &stored : nullptr;
  }

  // Draws a text texture with its top-left corner at p, its width along
  // dirX and its height along dirY (unit vectors), w x h pixels, at the alpha of c.
  void DrawTexture(const TextTexture& t, SDL_FPoint p, SDL_FPoint dirX, SDL_FPoint dirY, float w, float h, Color c) {
    const SDL_Color col = ToSdl(c);
    if (col.a == 0) return;
    SDL_SetTextureAlphaMod(t.tex, col.a);
    if (std::fabs(dirX.x - 1) < 1e-3f && std::fabs(dirY.y - 1) < 1e-3f) {
      const SDL_FRect dst{p.x, p.y, w, h};
      SDL_RenderCopyF(r, t.tex, nullptr, &dst);
    } else {
      const SDL_Color white{255, 255, 255, 255};
      const SDL_FPoint pr = Add(p, Scale(dirX, w));
      const SDL_FPoint pb = Add(p, Scale(dirY, h));
      const SDL_FPoint prb = Add(pr, Scale(dirY, h));
      const SDL_Vertex v[4] = {Vertex(p, white, {0, 0}), Vertex(pr, white, {1, 0}), Vertex(prb, white, {1, 1}),
                               Vertex(pb, white, {0, 1})};
      const int idx[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(r, t.tex, v, 4, idx, 6);
    }
    ++stats.textRuns;
  }

  // A one-line label centred at c, no wider than maxWidth pixels: the size
  // shrinks to fit, down to minPx, and below that the text is squeezed.
  void DrawLabel(const std::string& text, SDL_FPoint c, float maxWidth, int px, int minPx, Color color) {
    if (text.empty() || maxWidth < 4) return;
    const TextTexture* t = TextTex(text, px, color);
    while (t != nullptr && static_cast<float>(t->w) > maxWidth && px > minPx) {
      px = std::max(minPx, static_cast<int>(static_cast<float>(px) * maxWidth / static_cast<float>(t->w)));
      t = TextTex(text, px, color);
    }
    if (t == nullptr) return;
    const float w = std::min(static_cast<float>(t->w), maxWidth);
    const float h = static_cast<float>(t->h);
    DrawTexture(*t, {std::round(c.x - w / 2), std::round(c.y - h / 2)}, {1, 0}, {0, 1}, w, h, color);
  }

  // -------------------------------------------------------------- world

  // Placeholder sprites are made once per name, colour and pixel size (a
  // filled shape with an outline and the name baked in) and then copied,
  // which is about as cheap as drawing a picture gets.
  struct SpriteTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    std::uint64_t used = 0;
    std::uint64_t serial = 0;  // never reused, so a turned copy cannot outlive its picture unnoticed
    bool opaque = false;       // every pixel of the picture is opaque
  };
  std::uint64_t nextSpriteSerial = 1;
  // Looked up by name, colour and size without making a key string each time.
  struct SpriteKeyView {
    std::string_view name;
    Uint32 rgb;
    int w, h;
  };
  struct SpriteKey {
    std::string name;
    Uint32 rgb;
    int w, h;
    SpriteKeyView view() const { return {name, rgb, w, h}; }
  };
  struct SpriteKeyHash {
    using is_transparent = void;
    std::size_t operator()(const SpriteKeyView& k) const {
      std::size_t h = std::hash<std::string_view>{}(k.name);
      for (std::size_t v : {static_cast<std::size_t>(k.rgb), static_cast<std::size_t>(k.w), static_cast<std::size_t>(k.h)}) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
      }
      return h;
    }
    std::size_t operator()(const SpriteKey& k) const { return (*this)(k.view()); }
  };
  struct SpriteKeyEq {
    using is_transparent = void;
    static bool Same(const SpriteKeyView& a, const SpriteKeyView& b) {
      return a.rgb == b.rgb && a.w == b.w && a.h == b.h && a.name == b.name;
    }
    bool operator()(const SpriteKey& a, const SpriteKey& b) const { return Same(a.view(), b.view()); }
    bool operator()(const SpriteKeyView& a, const SpriteKey& b) const { return Same(a, b.view()); }
    bool operator()(const SpriteKey& a, const SpriteKeyView& b) const { return Same(a.view(), b); }
  };
  std::unordered_map<SpriteKey, SpriteTexture, SpriteKeyHash, SpriteKeyEq> spriteTextures;
  static constexpr int kMaxSpriteTexture = 4096;

  // Turned sprites on the software renderer. SDL turns a picture on every
  // copy (new surfaces, a turned picture and a turned mask, three blits),
  // which costs far more than the copy itself; a sprite that lies still
  // (a shell on the floor) is turned the same way frame after frame. So the
  // turn is done once, by SDL itself, into a transparent picture of its own,
  // and that picture is blended from then on: where SDL wrote, it wrote
  // opaque pixels (only pictures without a see-through pixel are kept so),
  // which blending copies exactly; elsewhere it is clear, which blending
  // leaves alone. Where the copy lies moves what SDL draws by its corner's
  // whole pixels and changes nothing else, so a turned picture serves the
  // same sprite wherever it lies.
  struct TurnedKey {
    std::uint64_t picture;  // SpriteTexture::serial
    double angle;
    float w, h;
    friend bool operator==(const TurnedKey&, const TurnedKey&) = default;
  };
  struct TurnedKeyHash {
    std::size_t operator()(const TurnedKey& k) const {
      std::size_t h = std::hash<std::uint64_t>{}(k.picture);
      for (std::size_t v : {std::hash<double>{}(k.angle), std::hash<float>{}(k.w), std::hash<float>{}(k.h)}) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
      }
      return h;
    }
  };
  struct TurnedTexture {
    SDL_Texture* tex = nullptr;  // null until the turn was seen in two frames
    SDL_Rect part{};             // what SDL wrote in it; the copy's corner lies at (margin, margin)
    std::size_t pixels = 0;      // its size
    std::uint64_t firstSeen = 0, used = 0;
  };
  std::unordered_map<TurnedKey, TurnedTexture, TurnedKeyHash> turnedTextures;
  bool turnedCacheOn = true;
  bool turnedCachePossible = false;  // a software renderer that draws into textures
  static constexpr int kMaxTurnedSide = 256;
  // At most 64 MB of turned pictures; past it, turns are copied directly until old ones go.
  static constexpr std::size_t kMaxTurnedPixels = std::size_t{16} << 20;
  std::size_t turnedPixels = 0;

  // Copies a turned sprite the way SDL_RenderCopyExF would, from a turned
  // picture kept for it; false when it must be copied directly (not a plain
  // copy of an opaque picture, too big, or its corner left of or above the
  // output, where SDL rounds it the other way).
  bool CopyTurned(const SpriteTexture& src, const SDL_FRect& dst, double angle, Uint8 alpha) {
    if (!turnedCacheOn || !turnedCachePossible || alpha != 255 || !src.opaque) return false;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w < 1 || h < 1) return false;
    const int reach = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h) / 2.0));
    const int margin = reach + 2;
    const int side = 2 * margin + std::max(w, h);
    if (side > kMaxTurnedSide) return false;
    if (dst.x < 0 || dst.y < 0) return false;
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);  // SDL truncates the corner likewise
    auto [it, fresh] = turnedTextures.try_emplace(TurnedKey{src.serial, angle, dst.w, dst.h});
    TurnedTexture& t = it->second;
    if (fresh) t.firstSeen = frame;
    t.used = frame;
    if (t.tex == nullptr) {
      // Seen once: most likely moving. Turned pictures are made for what holds still.
      if (t.firstSeen == frame) return false;
      if (!MakeTurned(src, dst, angle, margin, side, t)) return false;
    }
    if (t.part.w > 0) {
      const SDL_Rect at{x - margin + t.part.x, y - margin + t.part.y, t.part.w, t.part.h};
      SDL_RenderCopy(r, t.tex, &t.part, &at);
    }
    ++stats.keptTurns;
    return true;
  }

  bool MakeTurned(const SpriteTexture& src, const SDL_FRect& dst, double angle, int margin, int side, TurnedTexture& t) {
    const std::size_t pixels = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    if (turnedPixels + pixels > kMaxTurnedPixels) return false;
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
    if (tex == nullptr) return CannotKeepTurns();
    Uint8 cr, cg, cb, ca;
    SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
    SDL_BlendMode drawBlend;
    SDL_GetRenderDrawBlendMode(r, &drawBlend);
    bool ok = SDL_SetRenderTarget(r, tex) == 0;
    SDL_Rect drawn{0, 0, 0, 0};
    if (ok) {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
      SDL_RenderClear(r);
      // The same copy, its corner moved to (margin, margin) plus the same fraction.
      const SDL_FRect local{static_cast<float>(margin) + (dst.x - std::trunc(dst.x)),
                            static_cast<float>(margin) + (dst.y - std::trunc(dst.y)), dst.w, dst.h};
      ok = SDL_RenderCopyExF(r, src.tex, nullptr, &local, angle, nullptr, SDL_FLIP_NONE) == 0;
      // Only the part SDL wrote is copied from then on.
      std::vector<Uint32> px(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
      ok = ok && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), side * 4) == 0;
      if (ok) drawn = OpaqueBounds(px, side);
    }
    // Back to the output: SDL restores its viewport and clipping.
    if (SDL_SetRenderTarget(r, nullptr) != 0) ok = false;
    SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
    SDL_SetRenderDrawBlendMode(r, drawBlend);
    if (!ok) {
      SDL_DestroyTexture(tex);
      return CannotKeepTurns();
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    t.tex = tex;
    t.pixels = pixels;
    turnedPixels += pixels;
    t.part = drawn;
    return true;
  }

  // This renderer cannot keep turned pictures: every turn is copied directly from now on.
  bool CannotKeepTurns() {
    turnedCachePossible = false;
    Log::Warning(std::string("Renderer: turned sprites cannot be kept (") + SDL_GetError() +
                 "); they are turned on every copy, which is slower but draws the same.");
    return false;
  }

  // The smallest rectangle holding every pixel that is not clear (empty when none is).
  static SDL_Rect OpaqueBounds(const std::vector<Uint32>& px, int side) {
    int x0 = side, y0 = side, x1 = -1, y1 = -1;
    for (int y = 0; y < side; ++y) {
      const Uint32* row = px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(side);
      for (int x = 0; x < side; ++x) {
        if ((row[x] >> 24) == 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

  void EvictTurned() {
    if (frame % 120 != 0 && turnedTextures.size() < 2048) return;
    const std::uint64_t keepSince = turnedTextures.size() >= 2048 ? frame : (frame > 240 ? frame - 240 : 0);
    for (auto it = turnedTextures.begin(); it != turnedTextures.end();) {
      // A turn seen in one frame only is dropped as soon as that frame is over.
      const bool stale = it->second.tex == nullptr ? it->second.used < frame : it->second.used < keepSince;
      if (stale) {
        if (it->second.tex != nullptr) SDL_DestroyTexture(it->second.tex);
        turnedPixels -= it->second.pixels;
        it = turnedTextures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Whether every pixel of a 32-bit surface with alpha is opaque (a label
  // blended in small can leave its edges a little see-through).
  static bool Opaque(SDL_Surface* s) {
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool all = true;
    for (int y = 0; y < s->h && all; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
      for (int x = 0; x < s->w && all; ++x) all = (row[x] & s->format->Amask) == s->format->Amask;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return all;
  }

  // A label surface for a placeholder texture (the text cache keeps textures, which cannot be blitted).
  SDL_Surface* LabelSurface(const std::string& text, int px, int minPx, int maxWidth, SDL_Color ink) {
    TTF_Font* f = Font(px);
    if (f == nullptr) return nullptr;
    int w = 0, h = 0;
    while (px > minPx && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 && w > maxWidth) {
      px = std::max(minPx, static_cast<int>(static_cast<float>(px) * static_cast<float>(maxWidth) / static_cast<float>(w)));
      f = Font(px);
      if (f == nullptr) return nullptr;
    }
    return TTF_RenderUTF8_Blended(f, text.c_str(), ink);
  }

  const SpriteTexture* PlaceholderTexture(const std::string& name, Color fill, int w, int h) {
    if (w < 1 || h < 1 || w > kMaxSpriteTexture || h > kMaxSpriteTexture) return nullptr;
    const SDL_Color rgb = ToSdl(fill);
    const SpriteKeyView key{name, (Uint32{rgb.r} << 16) | (Uint32{rgb.g} << 8) | Uint32{rgb.b}, w, h};
    auto it = spriteTextures.find(key);
    if (it != spriteTextures.end()) {
      it->second.used = frame;
      return it->second.tex != nullptr ? &it->second : nullptr;
    }
    SpriteTexture entry;
    entry.used = frame;
    entry.serial = nextSpriteSerial++;
    entry.w = w;
    entry.h = h;
    if (SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      const Uint32 body = SDL_MapRGBA(surf->format, rgb.r, rgb.g, rgb.b, 255);
      const SDL_Color edge = ToSdl({fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, 1});
      const Uint32 line = SDL_MapRGBA(surf->format, edge.r, edge.g, edge.b, 255);
      SDL_FillRect(surf, nullptr, body);
      if (w >= 2 && h >= 2) {
        const SDL_Rect sides[4] = {{0, 0, w, 1}, {0, h - 1, w, 1}, {0, 0, 1, h}, {w - 1, 0, 1, h}};
        SDL_FillRects(surf, sides, 4, line);
      }
      if (h >= 10 && w >= 12) {
        const Color inkColor = Luminance(fill) > 0.55f ? Color{0.08f, 0.08f, 0.1f, 1} : Color{1, 1, 1, 1};
        const int px = std::clamp(static_cast<int>(static_cast<float>(h) * 0.22f), 8, 16);
        if (SDL_Surface* label = LabelSurface(name, px, 7, w - 4, ToSdl(inkColor))) {
          SDL_SetSurfaceBlendMode(label, SDL_BLENDMODE_BLEND);
          const int lw = std::min(label->w, w - 4);
          SDL_Rect dst{(w - lw) / 2, (h - label->h) / 2, lw, label->h};
          if (lw < label->w) SDL_BlitScaled(label, nullptr, surf, &dst);
          else SDL_BlitSurface(label, nullptr, surf, &dst);
          SDL_FreeSurface(label);
        }
      }
      entry.opaque = Opaque(surf);
      entry.tex = SDL_CreateTextureFromSurface(r, surf);
      SDL_FreeSurface(surf);
    }
    auto& stored = spriteTextures.emplace(SpriteKey{name, key.rgb, w, h}, entry).first->second;
    return stored.tex != nullptr ? &stored : nullptr;
  }

  struct WorldItem {
    int layer;
    int order;
    std::size_t seq;
    const detail::RendererEntry* entry;
  };
  std::vector<WorldItem> worldItems;
  std::vector<std::pair<const std::string*, int>> layerRanks;  // this frame's names seen

  int LayerRank(const std::string& name) {
    for (const auto& [n, rank] : layerRanks) {
      if (*n == name) return rank;
    }
    const int rank = SortingLayer::GetLayerValueFromName(name);
    layerRanks.emplace_back(&name, rank);
    return rank;
  }

  // One camera's view: the world rectangle it shows and the map from world to output pixels.
  struct View {
    const Camera* cam = nullptr;
    Rect world;
    float ox = 0, oy = 0, kx = 1, ky = 1;  // pixel = (ox + x * kx, oy - y * ky)
    float pxPerUnit = 0;
    SDL_FPoint Pixel(float x, float y) const { return {ox + x * kx, oy - y * ky}; }
  };

  View ViewOf(const Camera& cam) const {
    View v;
    v.cam = &cam;
    v.world = cam.worldRect();
    const Rect pr = cam.pixelRect();
    const float halfH = cam.orthographicSize, halfW = cam.orthographicSize * cam.aspect();
    if (halfH <= 0 || halfW <= 0) return v;
    const Vector3 c = cam.transform->position();
    v.kx = pr.width / (2.0f * halfW) * sx;
    v.ky = pr.height / (2.0f * halfH) * sy;
    // Screen x = pr.x + (x - (c.x - halfW)) * pr.width / (2 halfW); output = screen * sx.
    v.ox = (pr.x + (halfW - c.x) * pr.width / (2.0f * halfW)) * sx;
    v.oy = (screenH - (pr.y + (halfH - c.y) * pr.height / (2.0f * halfH))) * sy;
    v.pxPerUnit = v.ky;
    return v;
  }

  void DrawWorld() {
    const auto& all = detail::EnabledRenderers();
    if (all.empty()) return;
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) return;
    worldItems.clear();
    layerRanks.clear();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const detail::RendererEntry& e = all[i];
      if (e.kind == detail::RendererKind::Sprite) {
        const auto* sp = static_cast<const SpriteRenderer*>(e.component);
        if (!sp->sprite.empty()) worldItems.push_back({LayerRank(sp->sortingLayerName), sp->sortingOrder, i, &e});
      } else if (e.kind == detail::RendererKind::Line) {
        const auto* l = static_cast<const LineRenderer*>(e.component);
        if (l->positionCount() >= 2) worldItems.push_back({LayerRank(l->sortingLayerName), l->sortingOrder, i, &e});
      } else {
        const auto* ps = static_cast<const ParticleSystem*>(e.component);
        if (ps->particleCount() > 0) worldItems.push_back({LayerRank(ps->sortingLayerName), ps->sortingOrder, i, &e});
      }
    }
    std::sort(worldItems.begin(), worldItems.end(), [](const WorldItem& a, const WorldItem& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      return a.seq < b.seq;
    });
    for (const Camera* cam : cameras) {
      const View view = ViewOf(*cam);
      if (view.pxPerUnit <= 0) continue;
      const Rect pr = cam->pixelRect();
      const bool whole = pr.x <= 0 && pr.y <= 0 && pr.width >= static_cast<float>(Screen::width()) &&
                         pr.height >= static_cast<float>(Screen::height());
      if (!whole) {
        const SDL_Rect clip{static_cast<int>(std::floor(pr.x * sx)),
                            static_cast<int>(std::floor((screenH - pr.yMax()) * sy)),
                            static_cast<int>(std::ceil(pr.width * sx)), static_cast<int>(std::ceil(pr.height * sy))};
        SDL_RenderSetClipRect(r, &clip);
      }
      for (const WorldItem& item : worldItems) {
        const Component* c = item.entry->component;
        if (!LayerMask::Contains(cam->cullingMask, c->gameObject->layer)) continue;
        if (item.entry->kind == detail::RendererKind::Sprite) DrawSprite(*static_cast<const SpriteRenderer*>(c), view);
        else if (item.entry->kind == detail::RendererKind::Line) DrawLine(*static_cast<const LineRenderer*>(c), *cam, view.pxPerUnit);
        else DrawParticles(*static_cast<const ParticleSystem*>(c), view);
      }
      if (!whole) SDL_RenderSetClipRect(r, nullptr);
    }
  }

  SDL_FPoint WorldToPixel(const Camera& cam, Vector3 world) const { return ToPixel(cam.WorldToScreenPoint(world)); }

  void DrawSprite(const SpriteRenderer& s, const View& view) {
    const Transform::Affine m = s.transform->localToWorldMatrix();
    const float hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
    // Half axes of the shape in the world.
    const float ax = m.a * hx, ay = m.b * hx, bx = m.c * hy, by = m.d * hy;
    const float ex = std::fabs(ax) + std::fabs(bx), ey = std::fabs(ay) + std::fabs(by);
    // Off the camera's view: not drawn at all.
    if (m.tx + ex < view.world.xMin() || m.tx - ex > view.world.xMax() || m.ty + ey < view.world.yMin() ||
        m.ty - ey > view.world.yMax())
      return;
    const Color fill = Multiply(StableColor(s.sprite), s.color);
    if (fill.a <= 0.0f) return;
    const SDL_FPoint c = view.Pixel(m.tx, m.ty);
    const bool upright = std::fabs(ay) < 1e-6f && std::fabs(bx) < 1e-6f;
    const float wpx = 2.0f * std::sqrt(ax * ax + ay * ay) * view.kx;
    const float hpx = 2.0f * std::sqrt(bx * bx + by * by) * view.ky;
    const int w = static_cast<int>(std::lround(wpx)), h = static_cast<int>(std::lround(hpx));
    if (const SpritePixels* pixels = SpritePictures::Find(s.sprite)) {
      if (DrawPicture(s, *pixels, c, upright ? 0.0 : -std::atan2(ay, ax) * 180.0 / 3.14159265358979, wpx, hpx)) {
        ++stats.sprites;
        return;
      }
    }
    const SpriteTexture* tex = PlaceholderTexture(s.sprite, {fill.r, fill.g, fill.b, 1}, w, h);
    ++stats.sprites;
    if (tex == nullptr) {
      // Too big or too small for a texture: the shape alone.
      const Quad q{view.Pixel(m.tx - ax - bx, m.ty - ay - by), view.Pixel(m.tx - ax + bx, m.ty - ay + by),
                   view.Pixel(m.tx + ax + bx, m.ty + ay + by), view.Pixel(m.tx + ax - bx, m.ty + ay - by)};
      FillQuad(q, fill);
      return;
    }
    const Uint8 alpha = Channel(fill.a);
    SDL_SetTextureBlendMode(tex->tex, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(tex->tex, alpha);
    if (upright) {
      const SDL_FRect dst{std::round(c.x - static_cast<float>(w) * 0.5f), std::round(c.y - static_cast<float>(h) * 0.5f),
                          static_cast<float>(w), static_cast<float>(h)};
      SDL_RenderCopyF(r, tex->tex, nullptr, &dst);
    } else {
      // Turned (or mirrored by the transform): SDL turns clockwise with y down.
      const double angle = -std::atan2(ay, ax) * 180.0 / 3.14159265358979;
      const SDL_FRect dst{c.x - wpx * 0.5f, c.y - hpx * 0.5f, wpx, hpx};
      if (!CopyTurned(*tex, dst, angle, alpha)) SDL_RenderCopyExF(r, tex->tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    }
  }

  // Every particle of an emitter in one batch of quads.
  std::vector<SDL_Vertex> particleVerts;
  std::vector<int> particleIdx;
  void DrawParticles(const ParticleSystem& ps, const View& view) {
    particleVerts.clear();
    particleIdx.clear();
    const Transform::Affine m = ps.transform->localToWorldMatrix();
    const bool world = ps.simulateInWorldSpace;
    const bool named = !ps.sprite.empty();
    const Color base = named ? StableColor(ps.sprite) : Color{1, 1, 1, 1};
    float largest = 0;
    for (const ParticleSystem::Particle& p : ps.particles()) {
      const Vector2 at = world ? p.position : m.Apply({p.position.x, p.position.y, 0}).xy();
      const float half = p.size * 0.5f;
      if (at.x + half < view.world.xMin() || at.x - half > view.world.xMax() || at.y + half < view.world.yMin() ||
          at.y - half > view.world.yMax())
        continue;
      const Color col = Multiply(base, p.color);
      if (col.a <= 0.0f) continue;
      const SDL_Color sc = ToSdl(col);
      const SDL_FPoint c = view.Pixel(at.x, at.y);
      const float hx = std::max(0.5f, half * view.kx), hy = std::max(0.5f, half * view.ky);
      largest = std::max(largest, 2.0f * hy);
      const int i = static_cast<int>(particleVerts.size());
      particleVerts.push_back(Vertex({c.x - hx, c.y + hy}, sc, {0, 1}));
      particleVerts.push_back(Vertex({c.x - hx, c.y - hy}, sc, {0, 0}));
      particleVerts.push_back(Vertex({c.x + hx, c.y - hy}, sc, {1, 0}));
      particleVerts.push_back(Vertex({c.x + hx, c.y + hy}, sc, {1, 1}));
      for (int k : {0, 1, 2, 0, 2, 3}) particleIdx.push_back(i + k);
    }
    if (particleVerts.empty()) return;
    SDL_Texture* tex = nullptr;
    if (named) {
      const int side = std::clamp(static_cast<int>(std::lround(largest)), 4, 64);
      if (const SpriteTexture* t = PlaceholderTexture(ps.sprite, {1, 1, 1, 1}, side, side)) tex = t->tex;
      if (tex != nullptr) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      if (tex != nullptr) SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, tex, particleVerts.data(), static_cast<int>(particleVerts.size()), particleIdx.data(),
                       static_cast<int>(particleIdx.size()));
    stats.particles += static_cast<int>(particleVerts.size() / 4);
  }

  // Sprites with pixels of their own (SpritePictures): one texture per name,
  // made again when the name's pixels change and dropped once the name has
  // none or goes undrawn for a while.
  struct PictureTexture {
    SDL_Texture* tex = nullptr;
    const std::uint8_t* from = nullptr;
    std::uint64_t used = 0;
  };
  std::unordered_map<std::string, PictureTexture> pictureTextures;

  SDL_Texture* PictureTex(const std::string& name, const SpritePixels& p) {
    PictureTexture& entry = pictureTextures[name];
    entry.used = frame;
    if (entry.from == p.rgba.get()) return entry.tex;
    if (entry.tex != nullptr) SDL_DestroyTexture(entry.tex);
    entry.tex = nullptr;
    entry.from = p.rgba.get();
    if (p.width > kMaxSpriteTexture || p.height > kMaxSpriteTexture) return nullptr;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgba.get()), p.width, p.height, 32,
                                                           p.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surf == nullptr) return nullptr;
    entry.tex = SDL_CreateTextureFromSurface(r, surf);
    SDL_FreeSurface(surf);
    if (entry.tex != nullptr) SDL_SetTextureBlendMode(entry.tex, SDL_BLENDMODE_BLEND);
    return entry.tex;
  }

  // The sprite's part of its picture over its shape (centred on c, turned by
  // angle degrees clockwise on the screen), tinted by the sprite's colour;
  // false when the picture cannot be made into a texture.
  bool DrawPicture(const SpriteRenderer& s, const SpritePixels& p, SDL_FPoint c, double angle, float wpx, float hpx) {
    SDL_Texture* tex = PictureTex(s.sprite, p);
    if (tex == nullptr) return false;
    const SDL_Color tint = ToSdl(s.color);
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    // SDL counts the picture's rows from the top.
    const SDL_Rect part{static_cast<int>(std::lround(p.rect.x)),
                        static_cast<int>(std::lround(static_cast<float>(p.height) - p.rect.yMax())),
                        static_cast<int>(std::lround(p.rect.width)), static_cast<int>(std::lround(p.rect.height))};
    const SDL_FRect dst{c.x - wpx * 0.5f, c.y - hpx * 0.5f, wpx, hpx};
    const int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
    if (angle == 0.0 && flip == 0) {
      SDL_RenderCopyF(r, tex, &part, &dst);
    } else {
      SDL_RenderCopyExF(r, tex, &part, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    return true;
  }

  void EvictPictures() {
    for (auto it = pictureTextures.begin(); it != pictureTextures.end();) {
      const SpritePixels* now = SpritePictures::Find(it->first);
      if (now == nullptr || now->rgba.get() != it->second.from || it->second.used + 240 < frame) {
        if (it->second.tex != nullptr) SDL_DestroyTexture(it->second.tex);
        it = pictureTextures.erase(it);
      } else {
        ++it;
      }
    }
  }

  void EvictSprites() {
    if (frame % 120 != 0 && spriteTextures.size() < 2048) return;
    const std::uint64_t keepSince = spriteTextures.size() >= 2048 ? frame : (frame > 240 ? frame - 240 : 0);
    for (auto it = spriteTextures.begin(); it != spriteTextures.end();) {
      if (it->second.used < keepSince) {
        if (it->second.tex != nullptr) SDL_DestroyTexture(it->second.tex);
        it = spriteTextures.erase(it);
      } else {
        ++it;
      }
    }
  }

  void DrawLine(const LineRenderer& l, const Camera& cam, float pxPerUnit) {
    std::vector<Vector3> world = l.WorldPositions();
    if (l.loop && world.size() > 2) world.push_back(world.front());
    std::vector<SDL_FPoint> pts;
    pts.reserve(world.size());
    for (const Vector3& w : world) pts.push_back(WorldToPixel(cam, w));
    float total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) total += Length(Sub(pts[i], pts[i - 1]));
    auto at = [&](float f) {
      const float t = total > 0 ? f / total : 0.0f;
      const Color c{math::Lerp(l.startColor.r, l.endColor.r, t), math::Lerp(l.startColor.g, l.endColor.g, t),
                    math::Lerp(l.startColor.b, l.endColor.b, t), math::Lerp(l.startColor.a, l.endColor.a, t)};
      return std::make_pair(std::max(1.0f, math::Lerp(l.startWidth, l.endWidth, t) * pxPerUnit) * 0.5f, ToSdl(c));
    };
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    float along = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
      const SDL_FPoint d = Sub(pts[i], pts[i - 1]);
      const float len = Length(d);
      if (len < 1e-3f) continue;
      const SDL_FPoint n{-d.y / len, d.x / len};
      const auto [h0, c0] = at(along);
      along += len;
      const auto [h1, c1] = at(along);
      const int base = static_cast<int>(v.size());
      v.push_back(Vertex(Add(pts[i - 1], Scale(n, h0)), c0));
      v.push_back(Vertex(Sub(pts[i - 1], Scale(n, h0)), c0));
      v.push_back(Vertex(Sub(pts[i], Scale(n, h1)), c1));
      v.push_back(Vertex(Add(pts[i], Scale(n, h1)), c1));
      for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (v.empty()) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    ++stats.lines;
  }

  // -------------------------------------------------------------- canvases

  // How one graphic's rectangle reaches the output: its rect transform,
  // the event camera of a world-space canvas, and the toggle windows above
  // it that grow it about their centres.
  struct Placement {
    const Impl* self = nullptr;
    const RectTransform* rt = nullptr;
    const Camera* cam = nullptr;
    std::vector<std::pair<SDL_FPoint, float>> windows;  // innermost first

    SDL_FPoint Unscaled(const RectTransform* at, Vector2 local) const {
      const Vector3 w = at->TransformPoint({local.x, local.y, 0});
      return self->ToPixel(cam != nullptr ? cam->WorldToScreenPoint(w) : w);
    }
    SDL_FPoint Apply(SDL_FPoint p, std::size_t fromWindow) const {
      for (std::size_t i = fromWindow; i < windows.size(); ++i) {
        p = Add(windows[i].first, Scale(Sub(p, windows[i].first), windows[i].second));
      }
      return p;
    }
    SDL_FPoint Map(Vector2 local) const { return Apply(Unscaled(rt, local), 0); }
    Quad MapRect(const Rect& r) const {
      return {Map({r.xMin(), r.yMin()}), Map({r.xMin(), r.yMax()}), Map({r.xMax(), r.yMax()}), Map({r.xMax(), r.yMin()})};
    }
  };

  // Walks from the graphic to the root: toggle windows (fade and growth),
  // clipping rectangles (masks and scroll views). False when it is not seen.
  bool Place(const Graphic& g, Placement& pl, float& fade, SDL_Rect& clip, bool& clipped) {
    const Canvas* canvas = g.canvas();
    if (canvas == nullptr) return false;
    const Canvas* root = canvas->rootCanvas();
    pl.self = this;
    pl.rt = g.rectTransform();
    if (pl.rt == nullptr) return false;
    if (root->renderMode != RenderMode::ScreenSpaceOverlay) {
      pl.cam = root->eventCamera();
      if (pl.cam == nullptr) return false;
    }
    struct Clipper {
      const RectTransform* rect;
      std::size_t windowsBelow;  // windows inside the clipper do not move it
    };
    std::vector<Clipper> clippers;
    fade = 1.0f;
    for (const Transform* t = g.transform; t != nullptr; t = t->parent()) {
      const GameObject* go = t->gameObject;
      for (const auto& c : go->components()) {
        if (c->IsDestroyRequested() || !c->enabled()) continue;
        if (auto* mask = dynamic_cast<const RectMask2D*>(c.get())) {
          if (auto* rt = dynamic_cast<const RectTransform*>(mask->transform)) clippers.push_back({rt, pl.windows.size()});
        } else if (auto* scroll = dynamic_cast<const ScrollRect*>(c.get())) {
          // What lies inside the viewport is clipped to it (a scroll bar beside it is not).
          const RectTransform* view = scroll->viewRect();
          if (view != nullptr && g.transform->IsChildOf(view)) clippers.push_back({view, pl.windows.size()});
        } else if (auto* window = dynamic_cast<const ToggleWindow*>(c.get())) {
          const float p = math::Clamp01(window->progress());
          fade *= p;
          if (auto* wrt = dynamic_cast<const RectTransform*>(window->transform)) {
            pl.windows.emplace_back(pl.Unscaled(wrt, wrt->rect().center()), 0.9f + 0.1f * p);
          }
        }
      }
    }
    if (fade <= 0.0f) return false;
    clipped = false;
    for (const Clipper& k : clippers) {
      const Rect rr = k.rect->rect();
      const Quad q{pl.Apply(pl.Unscaled(k.rect, {rr.xMin(), rr.yMin()}), k.windowsBelow),
                   pl.Apply(pl.Unscaled(k.rect, {rr.xMin(), rr.yMax()}), k.windowsBelow),
                   pl.Apply(pl.Unscaled(k.rect, {rr.xMax(), rr.yMax()}), k.windowsBelow),
                   pl.Apply(pl.Unscaled(k.rect, {rr.xMax(), rr.yMin()}), k.windowsBelow)};
      const SDL_FRect b = q.Bounds();
      const SDL_Rect box{static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)),
                         static_cast<int>(std::ceil(b.x + b.w) - std::floor(b.x)),
                         static_cast<int>(std::ceil(b.y + b.h) - std::floor(b.y))};
      if (!clipped) {
        clip = box;
        clipped = true;
      } else {
        SDL_Rect both;
        if (!SDL_IntersectRect(&clip, &box, &both)) return false;
        clip = both;
      }
      if (clip.w <= 0 || clip.h <= 0) return false;
    }
    return true;
  }

  void CollectControls() {
    looks.clear();
    carets.clear();
    // Controls live on canvases: only the canvases' objects are looked at, not the whole world.
    detail::UIContext* ui = detail::UIIfPresent();
    if (ui == nullptr) return;
    for (const auto& ref : ui->canvases) {
      const Canvas* canvas = ref.get();
      if (canvas == nullptr || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
      detail::ForEachInHierarchy(canvas->gameObject, false, [&](GameObject* go) {
        for (const auto& c : go->components()) {
          auto* s = dynamic_cast<const Selectable*>(c.get());
          if (s == nullptr || c->IsDestroyRequested() || !c->enabled()) continue;
          const Graphic* target = s->targetGraphic.get();
          if (target == nullptr) target = s->gameObject->GetComponent<Graphic>();
          if (target != nullptr) looks[target] = s->currentSelectionState();
          if (auto* field = dynamic_cast<const InputField*>(s); field != nullptr && field->isFocused()) {
            if (const Text* t = field->textComponent.get()) carets[t] = field;
          }
        }
        return true;
      });
    }
  }

  // One graphic as this frame draws it, and what it covers of the output.
  struct Drawn {
    Graphic* g = nullptr;
    Placement pl;
    float fade = 1;
    Color tint{1, 1, 1, 1};
    SDL_Rect clip{};
    bool clipped = false;
    SDL_FRect covers{};  // empty: covers nothing
  };
  std::vector<Drawn> drawn;

  // Where a graphic hides what lies under it: an image's or a plain
  // graphic's rectangle, a text's laid-out lines.
  SDL_FRect CoverOf(const Drawn& d) const {
    const Rect rect = d.pl.rt->rect();
    SDL_FRect box{};
    if (auto* text = dynamic_cast<const Text*>(d.g)) {
      if (text->text().empty()) return {};
      const TextLayoutResult layout = text->Layout();
      const Vector2 frac = AlignmentFraction(text->alignment());
      const float w = std::min(rect.width, layout.width), h = std::min(rect.height, layout.height);
      const float x = rect.xMin() + (rect.width - w) * frac.x;
      const float y = rect.yMax() - (rect.height - h) * frac.y - h;
      box = d.pl.MapRect(Rect(x, y, w, h)).Bounds();
    } else {
      if (d.g->color().a * d.fade <= 0.02f) return {};
      if (auto* img = dynamic_cast<const Image*>(d.g); img != nullptr && img->type == ImageType::Filled && img->fillAmount() <= 0) {
        return {};
      }
      box = d.pl.MapRect(rect).Bounds();
    }
    if (d.clipped) {
      const SDL_FRect clip{static_cast<float>(d.clip.x), static_cast<float>(d.clip.y), static_cast<float>(d.clip.w),
                           static_cast<float>(d.clip.h)};
      SDL_FRect both;
      if (!SDL_IntersectFRect(&box, &clip, &both)) return {};
      box = both;
    }
    return box;
  }

  // Whether anything drawn after graphic `i` lies over a part of the output.
  bool CoveredAfter(std::size_t i, const SDL_FRect& area) const {
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      const SDL_FRect& c = drawn[j].covers;
      if (c.w <= 0 || c.h <= 0) continue;
      if (c.x < area.x + area.w && area.x < c.x + c.w && c.y < area.y + area.h && area.y < c.y + c.h) return true;
    }
    return false;
  }

  void DrawCanvases() {
    CollectControls();
    drawn.clear();
    for (Graphic* g : Canvas::GraphicsInDrawOrder()) {
      // A clear image (a tap area) draws nothing and hides nothing.
      if (g->color().a <= 0.0f && dynamic_cast<const Text*>(g) == nullptr) continue;
      Drawn d;
      d.g = g;
      if (!Place(*g, d.pl, d.fade, d.clip, d.clipped)) continue;
      if (auto it = looks.find(g); it != looks.end()) d.tint = StateTint(it->second);
      d.fade *= CanvasGroup::EffectiveAlpha(g->gameObject) * d.tint.a;
      if (d.fade <= 0.002f) continue;
      d.covers = CoverOf(d);
      drawn.push_back(std::move(d));
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const Drawn& d = drawn[i];
      if (d.clipped) SDL_RenderSetClipRect(r, &d.clip);
      if (auto* image = dynamic_cast<const Image*>(d.g)) {
        DrawImage(*image, d.pl, d.tint, d.fade, i);
      } else if (auto* text = dynamic_cast<const Text*>(d.g)) {
        auto it = carets.find(text);
        DrawText(*text, d.pl, d.tint, d.fade, it != carets.end() ? it->second : nullptr);
      } else {
        const Color c = Multiply(d.g->color(), d.tint);
        FillQuad(d.pl.MapRect(d.pl.rt->rect()), {c.r, c.g, c.b, d.g->color().a * d.fade});
      }
      if (d.clipped) SDL_RenderSetClipRect(r, nullptr);
      ++stats.graphics;
    }
  }

  // A placeholder picture's name: in its middle where nothing drawn above
  // it lies there, else small in its top-left corner if that is free, else
  // not at all (it never runs across a text, an icon or a child).
  void DrawPlaceholderName(const std::string& name, const SDL_FRect& b, Color base, std::size_t index) {
    const Color ink = Luminance(base) > 0.55f ? Color{0.08f, 0.08f, 0.1f, base.a} : Color{1, 1, 1, base.a};
    if (b.h >= 14 && b.w >= 24) {
      int px = std::clamp(static_cast<int>(b.h * 0.2f), 9, 14);
      const float maxWidth = b.w - 6;
      const TextTexture* t = TextTex(name, px, ink);
      while (t != nullptr && static_cast<float>(t->w) > maxWidth && px > 8) {
        px = std::max(8, static_cast<int>(static_cast<float>(px) * maxWidth / static_cast<float>(t->w)));
        t = TextTex(name, px, ink);
      }
      if (t != nullptr) {
        const float w = std::min(static_cast<float>(t->w), maxWidth), h = static_cast<float>(t->h);
        const SDL_FRect middle{b.x + (b.w - w) / 2, b.y + (b.h - h) / 2, w, h};
        if (!CoveredAfter(index, middle)) {
          DrawTexture(*t, {std::round(middle.x), std::round(middle.y)}, {1, 0}, {0, 1}, w, h, ink);
          return;
        }
      }
    }
    constexpr int kCornerPx = 8;
    if (b.h < 14 || b.w < 20) return;
    const TextTexture* t = TextTex(name, kCornerPx, ink);
    if (t == nullptr) return;
    const float w = std::min(static_cast<float>(t->w), b.w - 6), h = static_cast<float>(t->h);
    const SDL_FRect corner{b.x + 3, b.y + 2, w, h};
    if (corner.y + h > b.y + b.h || CoveredAfter(index, corner)) return;
    DrawTexture(*t, {std::round(corner.x), std::round(corner.y)}, {1, 0}, {0, 1}, w, h, ink);
  }

  void DrawImage(const Image& img, const Placement& pl, Color tint, float fade, std::size_t index) {
    Rect rect = pl.rt->rect();
    if (rect.width <= 0 || rect.height <= 0) return;
    const bool named = !img.sprite.empty();
    Color base = named ? Multiply(StableColor(img.sprite), img.color()) : img.color();
    base = Multiply(base, tint);
    base.a = img.color().a * fade;
    if (named && img.preserveAspect && img.type != ImageType::Sliced) {
      const Vector2 native = img.nativeSize();
      if (native.x > 0 && native.y > 0) {
        const float k = std::min(rect.width / native.x, rect.height / native.y);
        const Vector2 size{native.x * k, native.y * k};
        rect = Rect(rect.center().x - size.x / 2, rect.center().y - size.y / 2, size.x, size.y);
      }
    }
    if (img.type == ImageType::Filled) {
      const float amount = img.fillAmount();
      if (amount <= 0.0f) return;
      if (img.fillMethod == FillMethod::Horizontal) {
        const float w = rect.width * amount;
        if (img.fillOrigin == 1) rect.x += rect.width - w;
        rect.width = w;
      } else if (img.fillMethod == FillMethod::Vertical) {
        const float h = rect.height * amount;
        if (img.fillOrigin == 1) rect.y += rect.height - h;
        rect.height = h;
      } else if (amount < 1.0f) {
        std::vector<SDL_FPoint> fan;
        for (const Vector2& p : RadialFan(rect, img.fillMethod, img.fillOrigin, img.fillClockwise, amount)) {
          fan.push_back(pl.Map(p));
        }
        FillFan(fan, base);
        return;
      }
    }
    const Quad q = pl.MapRect(rect);
    FillQuad(q, base);
    if (!named) return;
    OutlineQuad(q, {base.r * 0.6f, base.g * 0.6f, base.b * 0.6f, base.a});
    if (img.type != ImageType::Filled) DrawPlaceholderName(img.sprite, q.Bounds(), base, index);
  }

  void DrawText(const Text& t, const Placement& pl, Color tint, float fade, const InputField* caretOf) {
    const Rect rect = pl.rt->rect();
    const SDL_FPoint origin = pl.Map({rect.xMin(), rect.yMax()});  // top-left
    const SDL_FPoint ex = Sub(pl.Map({rect.xMin() + 1, rect.yMax()}), origin);
    const SDL_FPoint ey = Sub(pl.Map({rect.xMin(), rect.yMax() - 1}), origin);
    const float unitX = Length(ex), unitY = Length(ey);
    if (unitX < 1e-4f || unitY < 1e-4f) return;
    const SDL_FPoint dirX = Unit(ex), dirY = Unit(ey);
    const int px = static_cast<int>(std::lround(t.fontSize() * unitY));
    const Vector2 frac = AlignmentFraction(t.alignment());
    const TextLayoutResult layout = t.Layout();
    auto at = [&](float x, float y) { return Add(origin, Add(Scale(ex, x), Scale(ey, y))); };
    const float top = (rect.height - layout.height) * frac.y;

    if (px >= 3) {
      for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        const float lineTop = top + static_cast<float>(i) * (layout.lineHeight + t.lineSpacing());
        const float left = (rect.width - line.width) * frac.x;
        const float lineHeightPx = layout.lineHeight * unitY;
        for (const TextRun& run : line.runs) {
          Color c = run.hasColor ? run.color : t.color();
          c = Multiply(c, {tint.r, tint.g, tint.b, 1});
          c.a *= fade;
          if (run.sprite) {
            DrawInlineSprite(run, at(left + run.x, lineTop), dirX, dirY, run.width * unitX,
                             std::min(lineHeightPx, t.fontSize() * unitY), lineHeightPx, fade);
            continue;
          }
          const TextTexture* tex = TextTex(run.text, px, c);
          if (tex == nullptr) continue;
          const float want = run.width * unitX;
          const float w = static_cast<float>(tex->w) > want * 1.03f + 1.0f ? want : static_cast<float>(tex->w);
          const float h = static_cast<float>(tex->h);
          const SDL_FPoint p = Add(at(left + run.x, lineTop), Scale(dirY, (lineHeightPx - h) * 0.5f));
          const bool aligned = std::fabs(dirX.x - 1) < 1e-3f && std::fabs(dirY.y - 1) < 1e-3f;
          DrawTexture(*tex, aligned ? SDL_FPoint{std::round(p.x), std::round(p.y)} : p, dirX, dirY, w, h, c);
        }
      }
    }

    if (caretOf != nullptr && (!caretBlink || std::fmod(Time::unscaledTime(), 1.0f) < 0.5f)) {
      const float lineHeight = layout.lines.empty() ? FontMetrics::LineHeight(t.fontSize()) : layout.lineHeight;
      const float lineWidth = layout.lines.empty() ? 0.0f : layout.lines[0].width;
      const float caretTop = layout.lines.empty() ? (rect.height - lineHeight) * frac.y : top;
      const float x = (rect.width - lineWidth) * frac.x +
                      FontMetrics::TextWidth(Utf8Prefix(caretOf->text(), caretOf->caretPosition()), t.fontSize());
      const float w = 2.0f / unitX;
      const Quad q{at(x, caretTop + lineHeight), at(x, caretTop), at(x + w, caretTop), at(x + w, caretTop + lineHeight)};
      Color c = t.color();
      c.a *= fade;
      FillQuad(q, c);
    }
  }

  void DrawInlineSprite(const TextRun& run, SDL_FPoint topLeft, SDL_FPoint dirX, SDL_FPoint dirY, float width,
                        float height, float lineHeight, float fade) {
    const float inset = std::max(1.0f, width * 0.08f);
    const SDL_FPoint p = Add(Add(topLeft, Scale(dirY, (lineHeight - height) * 0.5f + inset)), Scale(dirX, inset));
    const float w = width - 2 * inset, h = height - 2 * inset;
    if (w <= 1 || h <= 1) return;
    Color fill = StableColor(run.text);
    fill.a = fade;
    const Quad q{Add(p, Scale(dirY, h)), p, Add(p, Scale(dirX, w)), Add(Add(p, Scale(dirX, w)), Scale(dirY, h))};
    FillQuad(q, fill);
    OutlineQuad(q, {fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, fade});
    if (h >= 9) {
      const Color ink = Luminance(fill) > 0.55f ? Color{0.08f, 0.08f, 0.1f, fade} : Color{1, 1, 1, fade};
      const SDL_FPoint c = Add(p, Add(Scale(dirX, w / 2), Scale(dirY, h / 2)));
      DrawLabel(run.text, c, w - 2, std::max(6, static_cast<int>(h * 0.45f)), 6, ink);
    }
  }

  void EvictTexts() {
    if (frame % 120 != 0 && texts.size() < 4096) return;
    const std::uint64_t keepSince = texts.size() >= 4096 ? frame : (frame > 240 ? frame - 240 : 0);
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.used < keepSince) {
        if (it->second.tex != nullptr) SDL_DestroyTexture(it->second.tex);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// ---------------------------------------------------------------- facade

Renderer::Renderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>()) {
  impl_->r = target;
  SDL_RendererInfo info{};
  if (target != nullptr && SDL_GetRendererInfo(target, &info) == 0) {
    impl_->turnedCachePossible = (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
}
Renderer::~Renderer() = default;

void Renderer::Draw() {
  Impl& d = *impl_;
  ++d.frame;
  d.stats = {};
  SDL_GetRendererOutputSize(d.r, &d.outW, &d.outH);
  d.outW = std::max(1, d.outW);
  d.outH = std::max(1, d.outH);

  SDL_RenderSetClipRect(d.r, nullptr);
  const SDL_Color bg = ToSdl(d.clear);
  SDL_SetRenderDrawColor(d.r, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(d.r);
  if (!Engine::HasCurrent()) return;  // no scene to draw
  d.screenH = static_cast<float>(Screen::height());
  d.sx = static_cast<float>(d.outW) / static_cast<float>(Screen::width());
  d.sy = static_cast<float>(d.outH) / static_cast<float>(Screen::height());
  SDL_SetRenderDrawBlendMode(d.r, SDL_BLENDMODE_BLEND);
  d.DrawWorld();
  d.DrawCanvases();
  d.EvictTexts();
  d.EvictSprites();
  d.EvictPictures();
  d.EvictTurned();
}

void Renderer::SetSortingLayers(std::vector<std::string> backToFront) { SortingLayer::SetLayers(std::move(backToFront)); }
const std::vector<std::string>& Renderer::sortingLayers() const { return SortingLayer::layers(); }
void Renderer::SetCaretBlink(bool on) { impl_->caretBlink = on; }
void Renderer::SetClearColor(Color c) { impl_->clear = c; }
Color Renderer::clearColor() const { return impl_->clear; }
const Renderer::Stats& Renderer::lastFrame() const { return impl_->stats; }
std::size_t Renderer::cachedTextCount() const { return impl_->texts.size(); }
std::size_t Renderer::cachedSpriteCount() const { return impl_->spriteTextures.size(); }
void Renderer::SetKeepTurnedSprites(bool on) { impl_->turnedCacheOn = on; }
std::size_t Renderer::keptTurnedSpriteCount() const {
  std::size_t n = 0;
  for (const auto& [key, t] : impl_->turnedTextures) n += t.tex != nullptr ? 1 : 0;
  return n;
}
SDL_Renderer* Renderer::target() const { return impl_->r; }

}  // namespace engine::desktop
