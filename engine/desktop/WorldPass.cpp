/*
 * Draws the enabled sprites, lines and particle systems through each camera. Draw gathers what has
 * something to show into items_, sorts it once, and then walks the sorted list per camera, with
 * ViewOf giving the scale and offset from world units to output pixels. Sprites are copied as
 * pictures, taking a kept tinted or turned picture where one serves; particles and lines become
 * triangle batches. The scratch lists are members reused between calls, and items_ and layerRanks_
 * hold pointers into the renderers, so they are valid only during one Draw.
 */
#include "engine/desktop/WorldPass.h"

#include <algorithm>
#include <cmath>

#include "engine/Layers.h"
#include "engine/desktop/Palette.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

namespace engine::desktop {

namespace {
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979;
}

// Looks the rank up once per distinct name in a Draw. The list stores the address of the name
// passed in, so that string must outlive the pass; Draw passes the components' own members and
// clears the list at its start.
int WorldPass::LayerRank(const std::string& name) {
  for (const auto& [n, rank] : layerRanks_) {
    if (*n == name) return rank;
  }
  const int rank = SortingLayer::GetLayerValueFromName(name);
  layerRanks_.emplace_back(&name, rank);
  return rank;
}

WorldPass::View WorldPass::ViewOf(const Camera& cam) const {
  View v;
  v.cam = &cam;
  v.world = cam.worldRect();
  const Rect pr = cam.pixelRect();
  const float halfH = cam.orthographicSize, halfW = cam.orthographicSize * cam.aspect();
  // A camera without extent would divide by zero below; Draw skips a view whose pxPerUnit is not
  // above zero.
  if (halfH <= 0 || halfW <= 0) return v;
  const Vector3 c = cam.transform->position();
  // Pixels per world unit: a half height of 5 in a rectangle 1000 high gives 100, times the output
  // scale.
  v.kx = pr.width / (2.0f * halfW) * ctx_.sx;
  v.ky = pr.height / (2.0f * halfH) * ctx_.sy;
  // Screen x = pr.x + (x - (c.x - halfW)) * pr.width / (2 halfW); output = screen * sx.
  v.ox = (pr.x + (halfW - c.x) * pr.width / (2.0f * halfW)) * ctx_.sx;
  // The output row of world y 0, turned over because screen y grows upwards and output y
  // downwards. With screenH and pr.height 1000, pr.y 0, a half height of 5 and the camera at y 1,
  // it is 1000 - 400 = 600 before scaling.
  v.oy = (ctx_.screenH - (pr.y + (halfH - c.y) * pr.height / (2.0f * halfH))) * ctx_.sy;
  v.pxPerUnit = v.ky;
  return v;
}

void WorldPass::Draw() {
  const auto& all = detail::EnabledRenderers();
  if (all.empty()) return;
  const std::vector<Camera*> cameras = Camera::allCameras();
  if (cameras.empty()) return;
  items_.clear();
  layerRanks_.clear();
  // Renderers with nothing to show are left out here, so they cost neither sorting nor a visit per
  // camera. Each item points at its entry in the list, which must therefore not change until the
  // drawing is done.
  for (std::size_t i = 0; i < all.size(); ++i) {
    const detail::RendererEntry& e = all[i];
    if (e.kind == detail::RendererKind::Sprite) {
      const auto* sp = static_cast<const SpriteRenderer*>(e.component);
      if (!sp->sprite.empty()) items_.push_back({LayerRank(sp->sortingLayerName), sp->sortingOrder, i, &e});
    } else if (e.kind == detail::RendererKind::Line) {
      const auto* l = static_cast<const LineRenderer*>(e.component);
      if (l->positionCount() >= 2) items_.push_back({LayerRank(l->sortingLayerName), l->sortingOrder, i, &e});
    } else {
      const auto* ps = static_cast<const ParticleSystem*>(e.component);
      if (ps->particleCount() > 0) items_.push_back({LayerRank(ps->sortingLayerName), ps->sortingOrder, i, &e});
    }
  }
  // Layer first, then order within it. std::sort does not keep equal elements in place, so the
  // position in the list decides ties and overlapping renderers do not swap from frame to frame.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  for (const Camera* cam : cameras) {
    const View view = ViewOf(*cam);
    if (view.pxPerUnit <= 0) continue;
    const Rect pr = cam->pixelRect();
    // A camera covering the whole screen needs no clipping.
    const bool whole = pr.x <= 0 && pr.y <= 0 && pr.width >= static_cast<float>(Screen::width()) &&
                       pr.height >= static_cast<float>(Screen::height());
    if (!whole) {
      // The rectangle's top edge is yMax, as screen y grows upwards: the lower half of a screen
      // 1000 high has yMax 500 and is clipped from output row 500 on. Corners round down and sizes
      // up.
      const SDL_Rect clip{static_cast<int>(std::floor(pr.x * ctx_.sx)),
                          static_cast<int>(std::floor((ctx_.screenH - pr.yMax()) * ctx_.sy)),
                          static_cast<int>(std::ceil(pr.width * ctx_.sx)), static_cast<int>(std::ceil(pr.height * ctx_.sy))};
      ctx_.Clip(&clip);
    }
    for (const Item& item : items_) {
      const Component* c = item.entry->component;
      if (!LayerMask::Contains(cam->cullingMask, c->gameObject->layer)) continue;
      if (item.entry->kind == detail::RendererKind::Sprite) DrawSprite(*static_cast<const SpriteRenderer*>(c), view);
      else if (item.entry->kind == detail::RendererKind::Line) DrawLine(*static_cast<const LineRenderer*>(c), *cam, view.pxPerUnit);
      else DrawParticles(*static_cast<const ParticleSystem*>(c), view);
    }
    // Lifted again so that the next camera is not cut to this one's rectangle.
    if (!whole) ctx_.Clip(nullptr);
  }
}

// Draws one sprite by the first way that fits: a plain shape when there is no texture, a kept
// tinted picture or a plain copy when upright and not flipped, a kept turned picture, and last
// SDL's own turning copy.
void WorldPass::DrawSprite(const SpriteRenderer& s, const View& view) {
  const Transform::Affine m = s.transform->localToWorldMatrix();
  const float hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
  // Half axes of the shape in the world.
  const float ax = m.a * hx, ay = m.b * hx, bx = m.c * hy, by = m.d * hy;
  // Half the size of the upright box around the turned shape. Half sizes 2 and 1 turned by 90
  // degrees give axes (0, 2) and (-1, 0), so ex is 1 and ey is 2.
  const float ex = std::fabs(ax) + std::fabs(bx), ey = std::fabs(ay) + std::fabs(by);
  // Off the camera's view: not drawn at all.
  if (m.tx + ex < view.world.xMin() || m.tx - ex > view.world.xMax() || m.ty + ey < view.world.yMin() ||
      m.ty - ey > view.world.yMax())
    return;
  if (s.color.a <= 0.0f) return;
  const SDL_FPoint c = view.Pixel(m.tx, m.ty);
  const bool upright = std::fabs(ay) < 1e-6f && std::fabs(bx) < 1e-6f;
  // Measured along the sprite's own axes, so turning it does not change the size asked of the
  // picture.
  const float wpx = 2.0f * std::sqrt(ax * ax + ay * ay) * view.kx;
  const float hpx = 2.0f * std::sqrt(bx * bx + by * by) * view.ky;
  const int w = static_cast<int>(std::lround(wpx)), h = static_cast<int>(std::lround(hpx));
  ++ctx_.stats.sprites;
  const ResolvedPicture pic = pictures_.Resolve({s.sprite, w, h, PictureUse::WorldSprite, s.color});
  if (pic.texture == nullptr) {
    // Too big or too small for a texture: the shape alone.
    const Quad q{view.Pixel(m.tx - ax - bx, m.ty - ay - by), view.Pixel(m.tx - ax + bx, m.ty - ay + by),
                 view.Pixel(m.tx + ax + bx, m.ty + ay + by), view.Pixel(m.tx + ax - bx, m.ty + ay - by)};
    // A baked tint is already in the picture's colour, so only the sprite's alpha is added;
    // multiplying by the whole colour would tint it twice.
    ctx_.FillQuad(q, pic.tintBaked ? Color{pic.color.r, pic.color.g, pic.color.b, s.color.a} : Multiply(pic.color, s.color));
    return;
  }
  SDL_Texture* tex = pic.texture->sdl();
  const SDL_Color tint = ToSdl(pic.tintBaked ? Color{1, 1, 1, s.color.a} : s.color);
  // These settings stay on the texture, which other sprites may share, so they are set anew before
  // each use.
  SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(tex, tint.a);
  // Blending an opaque picture at full alpha would give the same pixels for more work.
  SDL_SetTextureBlendMode(tex, pic.texture->opaque() && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
  // A picture that keeps its shape fills the middle of the box.
  const float fw = pic.x1 - pic.x0, fh = pic.y1 - pic.y0;
  if (upright && flip == 0) {
    const int tw = static_cast<int>(std::lround(static_cast<float>(w) * fw));
    const int th = static_cast<int>(std::lround(static_cast<float>(h) * fh));
    // Whole pixels keep the copy sharp: a centre at 100.3 and a width of 33 put the left edge at
    // 83.8, rounded to 84.
    const SDL_FRect dst{std::round(c.x - static_cast<float>(tw) * 0.5f), std::round(c.y - static_cast<float>(th) * 0.5f),
                        static_cast<float>(tw), static_cast<float>(th)};
    // Only a copy at the part's own size can use a kept tint. Find returns null while the tint
    // must still be applied on the copy, which then falls through to CopyF below.
    if (tw == pic.part.w && th == pic.part.h) {
      if (const Texture* tinted = tinted_.Find(*pic.texture, pic.part, tint)) {
        // The tint and its alpha are already in this picture's pixels, so both must be neutral
        // here or they would apply twice. It holds only the wanted part, hence no source
        // rectangle.
        SDL_SetTextureColorMod(tinted->sdl(), 255, 255, 255);
        SDL_SetTextureAlphaMod(tinted->sdl(), 255);
        SDL_SetTextureBlendMode(tinted->sdl(), tinted->opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        ctx_.CopyF(tinted->sdl(), nullptr, dst);
        ++ctx_.stats.keptTints;
        return;
      }
    }
    ctx_.CopyF(tex, &pic.part, dst);
    return;
  }
  // Turned (or mirrored by the transform): SDL turns clockwise with y down.
  const double angle = upright ? 0.0 : -std::atan2(ay, ax) * kDegreesPerRadian;
  const SDL_FRect dst{c.x - wpx * fw * 0.5f, c.y - hpx * fh * 0.5f, wpx * fw, hpx * fh};
  // Turned pictures are kept without regard to flipping, so a flipped sprite must not ask for one.
  // When Copy declines, the texture still carries the tint set above for the direct copy.
  if (flip == 0 && turned_.Copy(*pic.texture, pic.part, dst, angle, tint)) return;
  ctx_.CopyEx(tex, &pic.part, dst, angle, static_cast<SDL_RendererFlip>(flip));
}

// Puts the visible particles of one system into a single batch with one texture, which saves a
// draw call per particle. Colours travel in the vertices. Only positions go through the transform,
// and only when the system simulates in local space; sizes are taken as they are.
void WorldPass::DrawParticles(const ParticleSystem& ps, const View& view) {
  particleVerts_.clear();
  particleIdx_.clear();
  const Transform::Affine m = ps.transform->localToWorldMatrix();
  const bool world = ps.simulateInWorldSpace;
  const bool named = !ps.sprite.empty();
  float largest = 0;
  for (const ParticleSystem::Particle& p : ps.particles()) {
    const Vector2 at = world ? p.position : m.Apply({p.position.x, p.position.y, 0}).xy();
    const float half = p.size * 0.5f;
    if (at.x + half < view.world.xMin() || at.x - half > view.world.xMax() || at.y + half < view.world.yMin() ||
        at.y - half > view.world.yMax())
      continue;
    if (p.color.a <= 0.0f) continue;
    const SDL_Color sc = ToSdl(p.color);
    const SDL_FPoint c = view.Pixel(at.x, at.y);
    // At least half a pixel each way from the centre, so a tiny particle still covers about one
    // pixel.
    const float hx = std::max(0.5f, half * view.kx), hy = std::max(0.5f, half * view.ky);
    largest = std::max(largest, 2.0f * hy);
    // Four corners from the lower left, up and around, cut into the triangles 0 1 2 and 0 2 3. The
    // texture coordinates are plain 0 and 1 until the picture is known.
    const int i = static_cast<int>(particleVerts_.size());
    particleVerts_.push_back(Vertex({c.x - hx, c.y + hy}, sc, {0, 1}));
    particleVerts_.push_back(Vertex({c.x - hx, c.y - hy}, sc, {0, 0}));
    particleVerts_.push_back(Vertex({c.x + hx, c.y - hy}, sc, {1, 0}));
    particleVerts_.push_back(Vertex({c.x + hx, c.y + hy}, sc, {1, 1}));
    for (int k : {0, 1, 2, 0, 2, 3}) particleIdx_.push_back(i + k);
  }
  if (particleVerts_.empty()) return;
  SDL_Texture* tex = nullptr;
  if (named) {
    // One picture serves the whole batch, sized for its largest visible particle and stretched for
    // the others: 100 pixels asks for 64, 2 pixels for 4.
    const int side = std::clamp(static_cast<int>(std::lround(largest)), 4, 64);
    const ResolvedPicture pic = pictures_.Resolve({ps.sprite, side, side, PictureUse::Particle});
    if (pic.texture != nullptr) {
      tex = pic.texture->sdl();
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      // Neutral, since the vertices already carry the tint and alpha.
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      // The texture coordinates of its picture's part.
      const float u0 = static_cast<float>(pic.part.x) / static_cast<float>(pic.texture->width());
      const float v0 = static_cast<float>(pic.part.y) / static_cast<float>(pic.texture->height());
      const float u1 = static_cast<float>(pic.part.x + pic.part.w) / static_cast<float>(pic.texture->width());
      const float v1 = static_cast<float>(pic.part.y + pic.part.h) / static_cast<float>(pic.texture->height());
      // Each coordinate is still exactly 0 or 1, so comparing with a half picks the edge. A part
      // at x 32, 16 wide, in a texture 128 wide runs from 0.25 to 0.375.
      for (SDL_Vertex& v : particleVerts_) v.tex_coord = {v.tex_coord.x < 0.5f ? u0 : u1, v.tex_coord.y < 0.5f ? v0 : v1};
    } else {
      // No picture to copy: the particles in the placeholder's colour.
      for (SDL_Vertex& v : particleVerts_) {
        v.color = {static_cast<Uint8>(v.color.r * pic.color.r), static_cast<Uint8>(v.color.g * pic.color.g),
                   static_cast<Uint8>(v.color.b * pic.color.b), v.color.a};
      }
    }
  }
  // SDL blends geometry without a texture by this mode, and textured geometry by the texture's
  // own.
  SDL_SetRenderDrawBlendMode(ctx_.r, SDL_BLENDMODE_BLEND);
  ctx_.Geometry(tex, particleVerts_.data(), static_cast<int>(particleVerts_.size()), particleIdx_.data(),
                     static_cast<int>(particleIdx_.size()));
  ctx_.stats.particles += static_cast<int>(particleVerts_.size() / 4);
}

// Draws the line as one quad per segment, with width and colour running evenly over its length on
// the output rather than over its point count.
void WorldPass::DrawLine(const LineRenderer& l, const Camera& cam, float pxPerUnit) {
  std::vector<Vector3> world = l.WorldPositions();
  // Closed by repeating the first point; with only two points that would draw the same segment
  // twice.
  if (l.loop && world.size() > 2) world.push_back(world.front());
  std::vector<SDL_FPoint> pts;
  pts.reserve(world.size());
  for (const Vector3& w : world) pts.push_back(ctx_.ToPixel(cam.WorldToScreenPoint(w)));
  float total = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) total += Length(Sub(pts[i], pts[i - 1]));
  // Half the width in pixels and the colour at distance f along the line. With a total of 200, f
  // 50 is a quarter of the way: widths 0.1 to 0.3 give 0.15, at 100 pixels per unit 15, so 7.5 is
  // returned. The line never gets thinner than one pixel.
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
    // Points this close give no usable direction, and dividing by their distance could blow up.
    if (len < 1e-3f) continue;
    // The unit normal, to offset both edges by: a step of (3, 4) has length 5 and the normal
    // (-0.8, 0.6).
    const SDL_FPoint n{-d.y / len, d.x / len};
    const auto [h0, c0] = at(along);
    along += len;
    // The next segment starts from the same distance, so width and colour match where two segments
    // meet.
    const auto [h1, c1] = at(along);
    const int base = static_cast<int>(v.size());
    v.push_back(Vertex(Add(pts[i - 1], Scale(n, h0)), c0));
    v.push_back(Vertex(Sub(pts[i - 1], Scale(n, h0)), c0));
    v.push_back(Vertex(Sub(pts[i], Scale(n, h1)), c1));
    v.push_back(Vertex(Add(pts[i], Scale(n, h1)), c1));
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
  }
  // Nothing is left when all points fall together on the output.
  if (v.empty()) return;
  SDL_SetRenderDrawBlendMode(ctx_.r, SDL_BLENDMODE_BLEND);
  ctx_.Geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  ++ctx_.stats.lines;
}

}  // namespace engine::desktop
