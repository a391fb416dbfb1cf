#include "engine/desktop/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/desktop/Palette.h"
#include "engine/render/LineRenderer.h"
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

bool HasGraphicBelow(const Transform* t) {
  for (const Transform* child : t->children()) {
    if (!child->gameObject->activeInHierarchy()) continue;
    for (Graphic* g : child->gameObject->GetComponents<Graphic>()) {
      if (g->enabled()) return true;
    }
    if (HasGraphicBelow(child)) return true;
  }
  return false;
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
  std::vector<std::string> layers{"Default"};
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

  struct WorldItem {
    int layer;
    int order;
    std::size_t seq;
    const SpriteRenderer* sprite;
    const LineRenderer* line;
  };

  int LayerRank(const std::string& name) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
      if (layers[i] == name) return static_cast<int>(i);
    }
    return static_cast<int>(layers.size());
  }

  void DrawWorld() {
    const Camera* cam = Camera::main();
    if (cam == nullptr) return;
    std::vector<WorldItem> items;
    detail::ForEachGameObject(false, [&](GameObject* go) {
      for (const auto& c : go->components()) {
        if (c->IsDestroyRequested() || !c->enabled()) continue;
        if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
          if (!s->sprite.empty()) items.push_back({LayerRank(s->sortingLayerName), s->sortingOrder, items.size(), s, nullptr});
        } else if (auto* l = dynamic_cast<const LineRenderer*>(c.get())) {
          if (l->positionCount() >= 2) items.push_back({LayerRank(l->sortingLayerName), l->sortingOrder, items.size(), nullptr, l});
        }
      }
      return true;
    });
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      return a.seq < b.seq;
    });
    const float pxPerUnit = cam->orthographicSize > 0
                                ? static_cast<float>(cam->pixelHeight()) / (2.0f * cam->orthographicSize) * sy
                                : 0.0f;
    for (const WorldItem& item : items) {
      if (item.sprite != nullptr) DrawSprite(*item.sprite, *cam);
      else DrawLine(*item.line, *cam, pxPerUnit);
    }
  }

  SDL_FPoint WorldToPixel(const Camera& cam, Vector3 world) const { return ToPixel(cam.WorldToScreenPoint(world)); }

  void DrawSprite(const SpriteRenderer& s, const Camera& cam) {
    const float hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
    const Transform* t = s.transform;
    Quad q{WorldToPixel(cam, t->TransformPoint({-hx, -hy, 0})), WorldToPixel(cam, t->TransformPoint({-hx, hy, 0})),
           WorldToPixel(cam, t->TransformPoint({hx, hy, 0})), WorldToPixel(cam, t->TransformPoint({hx, -hy, 0}))};
    const SDL_FRect b = q.Bounds();
    if (b.x > static_cast<float>(outW) || b.y > static_cast<float>(outH) || b.x + b.w < 0 || b.y + b.h < 0) return;
    const Color fill = Multiply(StableColor(s.sprite), s.color);
    FillQuad(q, fill);
    OutlineQuad(q, {fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, fill.a});
    ++stats.sprites;
    if (b.h >= 10 && b.w >= 12) {
      const Color ink = Luminance(fill) > 0.55f ? Color{0.08f, 0.08f, 0.1f, fill.a} : Color{1, 1, 1, fill.a};
      const int px = std::clamp(static_cast<int>(b.h * 0.22f), 8, 16);
      DrawLabel(s.sprite, {b.x + b.w / 2, b.y + b.h / 2}, b.w - 4, px, 7, ink);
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
    for (Selectable* s : Object::FindObjectsOfType<Selectable>()) {
      const Graphic* target = s->targetGraphic.get();
      if (target == nullptr) target = s->gameObject->GetComponent<Graphic>();
      if (target != nullptr) looks[target] = s->currentSelectionState();
      if (auto* field = dynamic_cast<const InputField*>(s); field != nullptr && field->isFocused()) {
        if (const Text* t = field->textComponent.get()) carets[t] = field;
      }
    }
  }

  void DrawCanvases() {
    CollectControls();
    for (Graphic* g : Canvas::GraphicsInDrawOrder()) {
      Placement pl;
      float fade = 1;
      SDL_Rect clip{};
      bool clipped = false;
      if (!Place(*g, pl, fade, clip, clipped)) continue;
      Color tint{1, 1, 1, 1};
      if (auto it = looks.find(g); it != looks.end()) tint = StateTint(it->second);
      fade *= CanvasGroup::EffectiveAlpha(g->gameObject) * tint.a;
      if (fade <= 0.002f) continue;
      if (clipped) SDL_RenderSetClipRect(r, &clip);
      if (auto* image = dynamic_cast<const Image*>(g)) {
        DrawImage(*image, pl, tint, fade);
      } else if (auto* text = dynamic_cast<const Text*>(g)) {
        auto it = carets.find(text);
        DrawText(*text, pl, tint, fade, it != carets.end() ? it->second : nullptr);
      } else {
        const Color c = Multiply(g->color(), tint);
        FillQuad(pl.MapRect(pl.rt->rect()), {c.r, c.g, c.b, g->color().a * fade});
      }
      if (clipped) SDL_RenderSetClipRect(r, nullptr);
      ++stats.graphics;
    }
  }

  void DrawImage(const Image& img, const Placement& pl, Color tint, float fade) {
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
    const SDL_FRect b = q.Bounds();
    if (img.type != ImageType::Filled && b.h >= 14 && b.w >= 24 && !HasGraphicBelow(img.transform)) {
      const Color ink = Luminance(base) > 0.55f ? Color{0.08f, 0.08f, 0.1f, base.a} : Color{1, 1, 1, base.a};
      const int px = std::clamp(static_cast<int>(b.h * 0.2f), 9, 14);
      DrawLabel(img.sprite, {b.x + b.w / 2, b.y + b.h / 2}, b.w - 6, px, 8, ink);
    }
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

Renderer::Renderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>()) { impl_->r = target; }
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
}

void Renderer::SetSortingLayers(std::vector<std::string> backToFront) { impl_->layers = std::move(backToFront); }
const std::vector<std::string>& Renderer::sortingLayers() const { return impl_->layers; }
void Renderer::SetCaretBlink(bool on) { impl_->caretBlink = on; }
void Renderer::SetClearColor(Color c) { impl_->clear = c; }
Color Renderer::clearColor() const { return impl_->clear; }
const Renderer::Stats& Renderer::lastFrame() const { return impl_->stats; }
std::size_t Renderer::cachedTextCount() const { return impl_->texts.size(); }
SDL_Renderer* Renderer::target() const { return impl_->r; }

}  // namespace engine::desktop
