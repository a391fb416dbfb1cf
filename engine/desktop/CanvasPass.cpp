/*
 * Draws the visible UI graphics of a frame in two passes over one list. The first decides for each
 * graphic whether it is seen, how its rectangle maps to output pixels, its clip, its fade and
 * tint, and which output area it covers. The second draws the kept entries in the same order; the
 * split matters because a placeholder's name may only go where no later entry covers it, which is
 * known once the list is complete. Control states and carets are gathered before the first pass,
 * and the per-frame caches are emptied there, so answers keyed by object pointers do not outlive a
 * frame.
 */
#include "engine/desktop/CanvasPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Utf8.h"
#include "engine/desktop/FillGeometry.h"
#include "engine/desktop/Palette.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIContext.h"
#include "engine/window/ToggleWindow.h"

namespace engine::desktop {

namespace {

// The first `count` characters of a UTF-8 text.
std::string Utf8Prefix(const std::string& s, int count) { return s.substr(0, utf8::ByteOffset(s, count)); }

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int Pixels(float v) { return static_cast<int>(std::lround(v)); }

// The pixel size a picture over the shape is made at: an upright shape's
// whole pixels, else its sides' lengths.
std::pair<int, int> PixelSize(const Quad& q) {
  // Uses the same snapping as KeptTint, so a picture made at this size can match its destination
  // exactly and be copied without scaling.
  if (q.AxisAligned()) {
    const SDL_Rect r = Snapped(q);
    return {r.w, r.h};
  }
  return {Pixels(Length(Sub(q.tr, q.tl))), Pixels(Length(Sub(q.tl, q.bl)))};
}

}  // namespace

// ---------------------------------------------------------------- placement

SDL_FPoint CanvasPass::Placement::Unscaled(const RectTransform* at, Vector2 local) const {
  // Gives the output position before any toggle window grows it. Without a camera, as on an
  // overlay canvas, the world point itself is taken as the screen point.
  const Vector3 w = at->TransformPoint({local.x, local.y, 0});
  return ctx->ToPixel(cam != nullptr ? cam->WorldToScreenPoint(w) : w);
}

// Scales the point about each window's centre, starting at index fromWindow and going outwards.
// The stored centres are unscaled, which fits this order: an outer window is applied after the
// inner ones and moves their result as a whole. With a centre at x 100 and a factor of 0.95, x 200
// becomes 195.
SDL_FPoint CanvasPass::Placement::Apply(SDL_FPoint p, std::size_t fromWindow) const {
  for (std::size_t i = fromWindow; i < windows.size(); ++i) {
    p = Add(windows[i].first, Scale(Sub(p, windows[i].first), windows[i].second));
  }
  return p;
}

// The corners go lower left, upper left, upper right, lower right, the order in which Quad is
// filled throughout this pass.
Quad CanvasPass::Placement::MapRect(const Rect& r) const {
  return {Map({r.xMin(), r.yMin()}), Map({r.xMin(), r.yMax()}), Map({r.xMax(), r.yMax()}), Map({r.xMax(), r.yMin()})};
}

// The tests for destroyed and disabled components must stay the same as in Place, which skips an
// object for the rest of the frame once this returns false.
bool CanvasPass::MovesOrClips(const GameObject& go) {
  for (const auto& c : go.components()) {
    if (c->IsDestroyRequested() || !c->enabled()) continue;
    if (detail::ComponentAs<const RectMask2D>(c.get()) != nullptr || detail::ComponentAs<const ScrollRect>(c.get()) != nullptr ||
        detail::ComponentAs<const ToggleWindow>(c.get()) != nullptr) {
      return true;
    }
  }
  return false;
}

// The nearest enabled canvas from the object up (Graphic::canvas), kept for the frame.
const Canvas* CanvasPass::CanvasAt(const Transform* t) const {
  if (t == nullptr) return nullptr;
  if (auto it = canvasAt_.find(t); it != canvasAt_.end()) return it->second;
  const Canvas* found = Canvas::EnabledOn(*t->gameObject);
  if (found == nullptr) found = CanvasAt(t->parent());
  // A null answer is kept too, so a branch without an enabled canvas is not climbed again. The
  // recursion also leaves an entry for each ancestor it passed, which siblings then share.
  canvasAt_.emplace(t, found);
  return found;
}

// The enabled canvas groups' alphas from the object up, to the first that
// ignores its parents' (CanvasGroup::EffectiveAlpha), kept for the frame.
float CanvasPass::GroupAlphaAt(const Transform* t) {
  if (t == nullptr) return 1.0f;
  if (auto it = groupAlphaAt_.find(t); it != groupAlphaAt_.end()) return it->second;
  bool stop = false;
  float a = CanvasGroup::AlphaOn(*t->gameObject, stop);
  // A group of 0.5 under one of 0.8 gives 0.4; if the inner one sets stop, the result stays 0.5
  // and the parents are not asked.
  if (!stop) a *= GroupAlphaAt(t->parent());
  groupAlphaAt_.emplace(t, a);
  return a;
}

// Walks from the graphic to the root: toggle windows (fade and growth),
// clipping rectangles (masks and scroll views). False when it is not seen.
bool CanvasPass::Place(const Graphic& g, Placement& pl, float& fade, SDL_Rect& clip, bool& clipped) const {
  // The output parameters count only when this returns true, and clip only when clipped is true as
  // well.
  const Canvas* canvas = CanvasAt(g.transform);
  if (canvas == nullptr) return false;
  const Canvas* root = canvas->rootCanvas();
  // The context and the camera must be set before the walk below, because Unscaled needs both to
  // find the window centres.
  pl.ctx = &ctx_;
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
  // The walk starts at the graphic's own object, so a mask or toggle window there affects the
  // graphic itself.
  for (const Transform* t = g.transform; t != nullptr; t = t->parent()) {
    const GameObject* go = t->gameObject;
    // Only the objects without any effect are remembered. The others are looked at again for each
    // graphic, since whether a scroll view clips depends on which graphic is asking.
    if (plain_.contains(go)) continue;
    if (!MovesOrClips(*go)) {
      plain_.insert(go);
      continue;
    }
    for (const auto& c : go->components()) {
      if (c->IsDestroyRequested() || !c->enabled()) continue;
      if (auto* mask = detail::ComponentAs<const RectMask2D>(c.get())) {
        if (auto* rt = dynamic_cast<const RectTransform*>(mask->transform)) clippers.push_back({rt, pl.windows.size()});
      } else if (auto* scroll = detail::ComponentAs<const ScrollRect>(c.get())) {
        // What lies inside the viewport is clipped to it (a scroll bar beside it is not).
        const RectTransform* view = scroll->viewRect();
        if (view != nullptr && g.transform->IsChildOf(view)) clippers.push_back({view, pl.windows.size()});
      } else if (auto* window = detail::ComponentAs<const ToggleWindow>(c.get())) {
        // At a progress of 0.5 a window multiplies the fade by 0.5 and grows the graphic to 0.95
        // of its size. Nested windows multiply both.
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
  // Clippers are mapped after the walk, when the list of windows is complete. A mask inside a
  // window has that window at or after its windowsBelow and grows with it; a mask around the
  // window starts past it and stays put.
  for (const Clipper& k : clippers) {
    const Rect rr = k.rect->rect();
    const Quad q{pl.Apply(pl.Unscaled(k.rect, {rr.xMin(), rr.yMin()}), k.windowsBelow),
                 pl.Apply(pl.Unscaled(k.rect, {rr.xMin(), rr.yMax()}), k.windowsBelow),
                 pl.Apply(pl.Unscaled(k.rect, {rr.xMax(), rr.yMax()}), k.windowsBelow),
                 pl.Apply(pl.Unscaled(k.rect, {rr.xMax(), rr.yMin()}), k.windowsBelow)};
    const SDL_FRect b = q.Bounds();
    // The box is rounded outwards so that no partly covered pixel is lost: an extent from 10.4 to
    // 20.2 becomes x 10 and width 11. A rotated clipper clips to its bounding box, not to its
    // slanted edges.
    const SDL_Rect box{static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)),
                       static_cast<int>(std::ceil(b.x + b.w) - std::floor(b.x)),
                       static_cast<int>(std::ceil(b.y + b.h) - std::floor(b.y))};
    if (!clipped) {
      clip = box;
      clipped = true;
    } else {
      SDL_Rect both;
      // Clippers that do not overlap leave nothing to see, so the graphic is dropped and covers
      // nothing either.
      if (!SDL_IntersectRect(&clip, &box, &both)) return false;
      clip = both;
    }
    if (clip.w <= 0 || clip.h <= 0) return false;
  }
  return true;
}

void CanvasPass::CollectControls() {
  looks_.clear();
  carets_.clear();
  // Controls live on canvases: only the canvases' objects are looked at, not the whole world.
  detail::UIContext* ui = detail::UIIfPresent();
  if (ui == nullptr) return;
  for (const auto& ref : ui->canvases) {
    const Canvas* canvas = ref.get();
    // Nested canvases are reached by the walk down from their root, so starting from them too
    // would visit their controls twice.
    if (canvas == nullptr || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
    detail::ForEachInHierarchy(canvas->gameObject, false, [&](GameObject* go) {
      for (const auto& c : go->components()) {
        auto* s = detail::ComponentAs<const Selectable>(c.get());
        if (s == nullptr || c->IsDestroyRequested() || !c->enabled()) continue;
        const Graphic* target = s->targetGraphic.get();
        // A control without an assigned target shows its state on the graphic of its own object.
        // If two controls share a target, the one visited last decides its state.
        if (target == nullptr) target = s->gameObject->GetComponent<Graphic>();
        if (target != nullptr) looks_[target] = s->currentSelectionState();
        if (auto* field = dynamic_cast<const InputField*>(s); field != nullptr && field->isFocused()) {
          // Keyed by the text and not by the field, because the caret is drawn together with the
          // text component.
          if (const Text* t = field->textComponent.get()) carets_[t] = field;
        }
      }
      return true;
    });
  }
}

// Where a graphic hides what lies under it: an image's or a plain
// graphic's rectangle, a text's laid-out lines.
SDL_FRect CanvasPass::CoverOf(const Drawn& d) const {
  // An empty rectangle means the graphic hides nothing. The result is the bounding box in output
  // pixels, so a rotated graphic counts as covering more than it paints.
  const Rect rect = d.pl.rt->rect();
  SDL_FRect box{};
  if (auto* text = detail::ComponentAs<const Text>(d.g)) {
    if (text->text().empty()) return {};
    const TextLayoutResult layout = text->Layout();
    const Vector2 frac = AlignmentFraction(text->alignment());
    const float w = std::min(rect.width, layout.width), h = std::min(rect.height, layout.height);
    const float x = rect.xMin() + (rect.width - w) * frac.x;
    const float y = rect.yMax() - (rect.height - h) * frac.y - h;
    box = d.pl.MapRect(Rect(x, y, w, h)).Bounds();
  } else {
    // A nearly clear graphic does not push a name away. An image filled in part still counts with
    // its whole rectangle.
    if (d.g->color().a * d.fade <= 0.02f) return {};
    if (auto* img = detail::ComponentAs<const Image>(d.g); img != nullptr && img->type == ImageType::Filled && img->fillAmount() <= 0) {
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
bool CanvasPass::CoveredAfter(std::size_t i, const SDL_FRect& area) const {
  for (std::size_t j = i + 1; j < drawn_.size(); ++j) {
    const SDL_FRect& c = drawn_[j].covers;
    if (c.w <= 0 || c.h <= 0) continue;
    // Edges that merely touch are no overlap: a cover ending at x 10 leaves an area starting at x
    // 10 free.
    if (c.x < area.x + area.w && area.x < c.x + c.w && c.y < area.y + area.h && area.y < c.y + c.h) return true;
  }
  return false;
}

void CanvasPass::Draw() {
  CollectControls();
  drawn_.clear();
  plain_.clear();
  // Every 256 frames, texts not drawn in this frame or the one before lose their size record, so
  // the map does not keep growing. At frame 512 an entry from 511 stays and one from 510 goes.
  if (ctx_.frame % 256 == 0) std::erase_if(textSizes_, [&](const auto& kv) { return kv.second.frame + 1 < ctx_.frame; });
  canvasAt_.clear();
  groupAlphaAt_.clear();
  // Texts stay in even with a clear colour of their own, because a run with a colour tag uses the
  // tag's colour instead.
  for (Graphic* g : Canvas::GraphicsInDrawOrder()) {
    // A clear image (a tap area) draws nothing and hides nothing.
    if (g->color().a <= 0.0f && detail::ComponentAs<const Text>(g) == nullptr) continue;
    Drawn d;
    d.g = g;
    if (!Place(*g, d.pl, d.fade, d.clip, d.clipped)) continue;
    if (auto it = looks_.find(g); it != looks_.end()) {
      d.state = it->second;
      d.tint = StateTint(it->second);
    }
    // From here on the tint's alpha is part of the fade. The drawing methods therefore take only
    // red, green and blue from the tint; using its alpha again would fade a disabled control
    // twice.
    d.fade *= GroupAlphaAt(g->transform) * d.tint.a;
    if (d.fade <= 0.002f) continue;
    d.covers = CoverOf(d);
    drawn_.push_back(std::move(d));
  }
  // The index goes to DrawImage so that CoveredAfter can look at the entries behind it. The list
  // must not change during this loop.
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    const Drawn& d = drawn_[i];
    if (d.clipped) ctx_.Clip(&d.clip);
    if (auto* image = detail::ComponentAs<const Image>(d.g)) {
      DrawImage(*image, d.pl, d.tint, d.fade, i, d.state);
    } else if (auto* text = detail::ComponentAs<const Text>(d.g)) {
      auto it = carets_.find(text);
      DrawText(*text, d.pl, d.tint, d.fade, it != carets_.end() ? it->second : nullptr);
    } else {
      const Color c = Multiply(d.g->color(), d.tint);
      ctx_.FillQuad(d.pl.MapRect(d.pl.rt->rect()), {c.r, c.g, c.b, d.g->color().a * d.fade});
    }
    if (d.clipped) ctx_.Clip(nullptr);
    ++ctx_.stats.graphics;
  }
}

// ---------------------------------------------------------------- images

// A named placeholder's name: in its middle where nothing drawn above it
// lies there, else small in its top-left corner if that is free, else not
// at all (it never runs across a text, an icon or a child).
void CanvasPass::DrawPlaceholderName(std::string_view label, const SDL_FRect& b, Color base, std::size_t index) {
  const std::string name(label);
  const Color ink = InkOn(base);
  if (b.h >= 14 && b.w >= 24) {
    const float maxWidth = b.w - 6;
    // The first size tried is a fifth of the height, held between 9 and 14: a box 50 high starts
    // at 10, one 200 high at 14. A run that cannot be made counts as having no width.
    const int px = FitTextSize(std::clamp(static_cast<int>(b.h * 0.2f), 9, 14), 8, maxWidth, [&](int size) {
      const Texture* t = text_.Run(name, size, ink);
      return t != nullptr ? TextPainter::Width(*t) : 0.0f;
    });
    if (const Texture* t = text_.Run(name, px, ink)) {
      // A name still too wide at the chosen size is drawn at the width available, with its height
      // unchanged.
      const float w = std::min(TextPainter::Width(*t), maxWidth), h = TextPainter::Height(*t);
      const SDL_FRect middle{b.x + (b.w - w) / 2, b.y + (b.h - h) / 2, w, h};
      if (!CoveredAfter(index, middle)) {
        text_.Draw(*t, {std::round(middle.x), std::round(middle.y)}, {1, 0}, {0, 1}, w, h, ink);
        return;
      }
    }
  }
  constexpr int kCornerPx = 8;
  if (b.h < 14 || b.w < 20) return;
  const Texture* t = text_.Run(name, kCornerPx, ink);
  if (t == nullptr) return;
  const float w = std::min(TextPainter::Width(*t), b.w - 6), h = TextPainter::Height(*t);
  const SDL_FRect corner{b.x + 3, b.y + 2, w, h};
  // The corner name must also fit the height of the box, which the test for 14 pixels alone does
  // not ensure.
  if (corner.y + h > b.y + b.h || CoveredAfter(index, corner)) return;
  text_.Draw(*t, {std::round(corner.x), std::round(corner.y)}, {1, 0}, {0, 1}, w, h, ink);
}

const Texture* CanvasPass::KeptTint(const Texture& t, const SDL_Rect& part, const Quad& cell, Color tint) {
  // Only an upright copy at the part's own size (what the copy draws as a plain blit).
  if (!cell.AxisAligned() || cell.tl.y > cell.bl.y || cell.tl.x > cell.tr.x) return nullptr;
  const SDL_Rect dst = Snapped(cell);
  // A copy that scales cannot use a kept picture, so a null here sends CopyPicture to the ordinary
  // tinted copy.
  if (dst.w != part.w || dst.h != part.h) return nullptr;
  return tinted_.Find(t, part, ToSdl(tint));
}

void CanvasPass::CopyPicture(const ResolvedPicture& pic, const Quad& box, float vx0, float vy0, float vx1, float vy1,
                             Color tint) {
  const Texture& t = *pic.texture;
  // The cells of the picture: one, or nine when it is sliced. Each is a
  // part of the box (fractions, from its lower left) and of the texture
  // (pixels, rows from the top).
  float bx[4] = {pic.x0, pic.x1, pic.x1, pic.x1}, by[4] = {pic.y0, pic.y1, pic.y1, pic.y1};
  float tx[4] = {static_cast<float>(pic.part.x), static_cast<float>(pic.part.x + pic.part.w), 0, 0};
  // Texture rows run down while box fractions run up, so the first entry is the bottom edge of the
  // part and the second its top.
  float ty[4] = {static_cast<float>(pic.part.y + pic.part.h), static_cast<float>(pic.part.y), 0, 0};
  int cells = 1;
  if (pic.sliced()) {
    const float W = Length(Sub(box.tr, box.tl)), H = Length(Sub(box.tl, box.bl));
    if (W < 1 || H < 1) return;
    const float l = static_cast<float>(pic.slice[0]), top = static_cast<float>(pic.slice[1]);
    const float r = static_cast<float>(pic.slice[2]), b = static_cast<float>(pic.slice[3]);
    // Corners keep their size unless the box is too small for two of them.
    const float k = std::min({1.0f, l + r > 0 ? W / (l + r) : 1.0f, top + b > 0 ? H / (top + b) : 1.0f});
    const float tw = static_cast<float>(pic.part.w), th = static_cast<float>(pic.part.h);
    const float px = static_cast<float>(pic.part.x), py = static_cast<float>(pic.part.y);
    // The shrink factor applies to the box fractions but not to the texture edges below, so a
    // whole corner is squeezed into less room. With borders of 10 and a box 15 wide, k is 0.75,
    // each corner takes 7.5 pixels, and the middle column from 0.5 to 0.5 is empty.
    const float xs[4] = {0, l * k / W, 1 - r * k / W, 1}, ys[4] = {0, b * k / H, 1 - top * k / H, 1};
    const float us[4] = {px, px + l, px + tw - r, px + tw}, vs[4] = {py + th, py + th - b, py + top, py};
    std::copy(xs, xs + 4, bx);
    std::copy(ys, ys + 4, by);
    std::copy(us, us + 4, tx);
    std::copy(vs, vs + 4, ty);
    // This counts cells along one side, so the loops below run over nine.
    cells = 3;
  }
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      // What of the cell shows, and the same part of the texture.
      const float a = std::max(bx[i], vx0), b = std::min(bx[i + 1], vx1);
      const float c = std::max(by[j], vy0), d = std::min(by[j + 1], vy1);
      // Skips hidden and empty cells. Cells without width or height must not get past here, since
      // u and v divide by those sizes.
      if (a >= b || c >= d || bx[i + 1] <= bx[i] || by[j + 1] <= by[j]) continue;
      auto u = [&](float f) { return tx[i] + (f - bx[i]) / (bx[i + 1] - bx[i]) * (tx[i + 1] - tx[i]); };
      auto v = [&](float f) { return ty[j] + (f - by[j]) / (by[j + 1] - by[j]) * (ty[j + 1] - ty[j]); };
      // v falls as the height rises, so the upper limit d gives the first texture row and c the
      // last. Showing the left quarter of a part 100 pixels wide that starts at 0 copies columns 0
      // to 25.
      const int u0 = Pixels(u(a)), u1 = Pixels(u(b)), v0 = Pixels(v(d)), v1 = Pixels(v(c));
      if (u1 <= u0 || v1 <= v0) continue;
      const SDL_Rect part{u0, v0, u1 - u0, v1 - v0};
      const Quad cell = box.Part(a, c, b, d);
      if (const Texture* kept = KeptTint(t, part, cell, tint)) {
        // Drawn with plain white because the kept picture already carries the colour and alpha of
        // the tint.
        ctx_.CopyQuad(kept->sdl(), kept->opaque(), {0, 0, part.w, part.h}, kept->width(), kept->height(), cell,
                      {1, 1, 1, 1});
        ++ctx_.stats.keptTints;
        continue;
      }
      ctx_.CopyQuad(t.sdl(), t.opaque(), part, t.width(), t.height(), cell, tint);
    }
  }
}

void CanvasPass::DrawImage(const Image& img, const Placement& pl, Color tint, float fade, std::size_t index,
                           SelectionState state) {
  Rect rect = pl.rt->rect();
  if (rect.width <= 0 || rect.height <= 0) return;
  const bool named = !img.sprite.empty();
  if (named && img.preserveAspect && img.type != ImageType::Sliced) {
    const Vector2 native = img.nativeSize();
    if (native.x > 0 && native.y > 0) {
      // The smaller ratio makes the picture fit inside: a 50 by 50 picture in a rectangle of 200
      // by 100 gets a factor of 2 and becomes 100 by 100, centred.
      const float k = std::min(rect.width / native.x, rect.height / native.y);
      const Vector2 size{native.x * k, native.y * k};
      rect = Rect(rect.center().x - size.x / 2, rect.center().y - size.y / 2, size.x, size.y);
    }
  }
  const Quad whole = pl.MapRect(rect);
  ResolvedPicture pic;
  if (named) {
    const auto [w, h] = PixelSize(whole);
    pic = pictures_.Resolve({img.sprite, w, h, PictureUse::CanvasImage, {1, 1, 1, 1}, static_cast<float>(w) / rect.width, state});
    // A state with a picture of its own is not tinted as well.
    if (pic.stateShown) {
      // Takes the tint's alpha back out of the fade, into which Draw had multiplied it: 0.4 with a
      // tint alpha of 0.5 returns to 0.8. The test avoids dividing by zero.
      fade = tint.a > 0 ? fade / tint.a : fade;
      tint = {1, 1, 1, 1};
    }
  }
  Color colour = Multiply(img.color(), tint);
  // Replaces the alpha of the product, since fade already contains that of the tint.
  colour.a = img.color().a * fade;
  // The part of the rectangle a fill shows, as fractions of it.
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  if (img.type == ImageType::Filled) {
    const float amount = img.fillAmount();
    if (amount <= 0.0f) return;
    if (img.fillMethod == FillMethod::Horizontal) {
      // Origin 1 fills from the right, other origins from the left. An amount of 0.3 shows 0.7 to
      // 1 or 0 to 0.3; the vertical fill does the same from the top or the bottom.
      if (img.fillOrigin == 1) x0 = 1 - amount;
      else x1 = amount;
    } else if (img.fillMethod == FillMethod::Vertical) {
      if (img.fillOrigin == 1) y0 = 1 - amount;
      else y1 = amount;
    } else if (amount < 1.0f) {
      // Only a radial fill below 1 needs a fan. A full one shows the whole rectangle and goes on
      // to the ordinary copy, nine-cell slicing included.
      std::vector<SDL_FPoint> fan, uv;
      for (const Vector2& p : RadialFan(rect, img.fillMethod, img.fillOrigin, img.fillClockwise, amount)) {
        fan.push_back(pl.Map(p));
        if (pic.texture != nullptr) {
          // The picture covers its part of the rectangle; the fan's points beyond it are clamped to its edge.
          const float fx = std::clamp(((p.x - rect.xMin()) / rect.width - pic.x0) / (pic.x1 - pic.x0), 0.0f, 1.0f);
          const float fy = std::clamp(((p.y - rect.yMin()) / rect.height - pic.y0) / (pic.y1 - pic.y0), 0.0f, 1.0f);
          // Fan coordinates are fractions of the whole texture, not of the part. The vertical one
          // is turned over because texture rows start at the top.
          uv.push_back({(static_cast<float>(pic.part.x) + fx * static_cast<float>(pic.part.w)) / static_cast<float>(pic.texture->width()),
                        (static_cast<float>(pic.part.y) + (1 - fy) * static_cast<float>(pic.part.h)) /
                            static_cast<float>(pic.texture->height())});
        }
      }
      if (pic.texture != nullptr) ctx_.CopyFan(pic.texture->sdl(), fan, uv, colour);
      else ctx_.FillFan(fan, named ? Multiply(pic.color, colour) : colour);
      return;
    }
  }
  if (pic.texture == nullptr) {
    ctx_.FillQuad(whole.Part(x0, y0, x1, y1), named ? Multiply(pic.color, colour) : colour);
    return;
  }
  CopyPicture(pic, whole, x0, y0, x1, y1, colour);
  if (!pic.label.empty() && img.type != ImageType::Filled) {
    DrawPlaceholderName(pic.label, whole.Bounds(), Multiply(pic.color, colour), index);
  }
}

// ---------------------------------------------------------------- texts

// The sizes a resizing text is made at: a sixth of an octave apart, the
// first at or above `px`.
int CanvasPass::ResizingTextPx(int px) {
  int made = 3;
  // The sizes run 3, 4, 4, 5, 5, 6 and so on, doubling every six steps. A text of 21 pixels is
  // made at 22, as is one of 22, so a growing text reuses a few textures. The result is never
  // below px, so the text is only ever shrunk.
  for (int step = 0; made < px; ++step) made = static_cast<int>(std::ceil(3.0 * std::exp2(step / 6.0)));
  return std::max(made, px);
}

void CanvasPass::DrawText(const Text& t, const Placement& pl, Color tint, float fade, const InputField* caretOf) {
  const Rect rect = pl.rt->rect();
  const SDL_FPoint origin = pl.Map({rect.xMin(), rect.yMax()});  // top-left
  // ex and ey are the output steps for one layout unit to the right and one down. Measuring them
  // through Map brings in the camera, rotation and window growth at once.
  const SDL_FPoint ex = Sub(pl.Map({rect.xMin() + 1, rect.yMax()}), origin);
  const SDL_FPoint ey = Sub(pl.Map({rect.xMin(), rect.yMax() - 1}), origin);
  const float unitX = Length(ex), unitY = Length(ey);
  // A rectangle collapsed to almost nothing ends here, before the directions and the caret width
  // are derived from these lengths.
  if (unitX < 1e-4f || unitY < 1e-4f) return;
  const SDL_FPoint dirX = Unit(ex), dirY = Unit(ey);
  const int px = static_cast<int>(std::lround(t.fontSize() * unitY));
  // A text whose size changes from frame to frame (one growing in as it
  // shows) is drawn from a few sizes made on the way, each shrunk a little
  // to the size of the moment, rather than made anew in every frame; once it
  // has held its size for a few frames it is made at that size.
  auto [known, fresh] = textSizes_.try_emplace(&t);
  TextSize& seen = known->second;
  if (fresh || seen.frame + 1 != ctx_.frame) seen.changed = 0;  // not drawn just before: a text of its own size
  else if (seen.px != px) seen.changed = ctx_.frame;
  seen.px = px;
  seen.frame = ctx_.frame;
  // A changed value of 0 stands for a size that has held since the text appeared, so a newly shown
  // text is made at its exact size at once.
  const bool resizing = px >= 3 && seen.changed > 0 && ctx_.frame - seen.changed < kResizingFrames;
  const int madePx = resizing ? ResizingTextPx(px) : px;
  const float shrink = static_cast<float>(px) / static_cast<float>(madePx);
  const Vector2 frac = AlignmentFraction(t.alignment());
  const TextLayoutResult layout = t.Layout();
  auto at = [&](float x, float y) { return Add(origin, Add(Scale(ex, x), Scale(ey, y))); };
  // Lines taller than the rectangle make this negative: 30 in a height of 20 at a fraction of 0.5
  // starts 5 above the top and overflows equally at both ends.
  const float top = (rect.height - layout.height) * frac.y;

  // Below 3 pixels no runs are drawn, but a caret still is.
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
        const Texture* tex = text_.Run(run.text, madePx, c);
        if (tex == nullptr) continue;
        const float want = run.width * unitX;
        const float made = TextPainter::Width(*tex) * shrink;
        // Layout widths and rendered widths may differ a little. A run made wider than its slot by
        // more than 3 percent and a pixel is squeezed so that it does not reach into the next: for
        // a slot of 100, 103 stays and 105 becomes 100.
        const float w = made > want * 1.03f + 1.0f ? want : made;
        const float h = TextPainter::Height(*tex) * shrink;
        const SDL_FPoint p = Add(at(left + run.x, lineTop), Scale(dirY, (lineHeightPx - h) * 0.5f));
        // Upright text starts on whole pixels to stay sharp. Rotated text keeps its exact
        // position, as rounding would shift it off its baseline.
        const bool aligned = std::fabs(dirX.x - 1) < 1e-3f && std::fabs(dirY.y - 1) < 1e-3f;
        text_.Draw(*tex, aligned ? SDL_FPoint{std::round(p.x), std::round(p.y)} : p, dirX, dirY, w, h, c);
      }
    }
  }

  // When blinking, the caret shows for the first half of each second of unscaled time, so it does
  // not depend on the time scale.
  if (caretOf != nullptr && (!caretBlink_ || std::fmod(Time::unscaledTime(), 1.0f) < 0.5f)) {
    // An empty text has no laid-out line to measure, so the caret takes its height from the font
    // and is aligned as if it were a line of zero width.
    const float lineHeight = layout.lines.empty() ? FontMetrics::LineHeight(t.fontSize()) : layout.lineHeight;
    const float lineWidth = layout.lines.empty() ? 0.0f : layout.lines[0].width;
    const float caretTop = layout.lines.empty() ? (rect.height - lineHeight) * frac.y : top;
    const float x = (rect.width - lineWidth) * frac.x +
                    FontMetrics::TextWidth(Utf8Prefix(caretOf->text(), caretOf->caretPosition()), t.fontSize());
    // Two output pixels expressed in layout units, so the caret keeps its thickness at any canvas
    // scale.
    const float w = 2.0f / unitX;
    const Quad q{at(x, caretTop + lineHeight), at(x, caretTop), at(x + w, caretTop), at(x + w, caretTop + lineHeight)};
    Color c = t.color();
    c.a *= fade;
    ctx_.FillQuad(q, c);
  }
}

void CanvasPass::DrawInlineSprite(const TextRun& run, SDL_FPoint topLeft, SDL_FPoint dirX, SDL_FPoint dirY, float width,
                                  float height, float lineHeight, float fade) {
  // Leaves a margin of 8 percent of the width on each side, at least one pixel: a sprite 50 wide
  // gets 4 and is drawn 42 wide.
  const float inset = std::max(1.0f, width * 0.08f);
  const SDL_FPoint p = Add(Add(topLeft, Scale(dirY, (lineHeight - height) * 0.5f + inset)), Scale(dirX, inset));
  const float w = width - 2 * inset, h = height - 2 * inset;
  if (w <= 1 || h <= 1) return;
  // The directions have length one and the sizes are already in pixels, so the quad follows the
  // rotation of the text without being scaled again.
  const Quad q{Add(p, Scale(dirY, h)), p, Add(p, Scale(dirX, w)), Add(Add(p, Scale(dirX, w)), Scale(dirY, h))};
  const auto [pw, ph] = PixelSize(q);
  const ResolvedPicture pic = pictures_.Resolve({run.text, pw, ph, PictureUse::InlineSprite});
  if (pic.texture == nullptr) {
    ctx_.FillQuad(q, {pic.color.r, pic.color.g, pic.color.b, fade});
  } else {
    CopyPicture(pic, q, 0, 0, 1, 1, {1, 1, 1, fade});
  }
  if (!pic.label.empty() && h >= 9) {
    const SDL_FPoint c = Add(p, Add(Scale(dirX, w / 2), Scale(dirY, h / 2)));
    // The label starts at 45 percent of the sprite's height and not below 6 pixels: a height of 20
    // gives 9.
    text_.DrawLabel(std::string(pic.label), c, w - 2, std::max(6, static_cast<int>(h * 0.45f)), 6,
                    InkOn({pic.color.r, pic.color.g, pic.color.b, fade}));
  }
}

}  // namespace engine::desktop
