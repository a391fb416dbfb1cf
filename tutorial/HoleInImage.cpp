/*
 * Cuts a transparent box or circle into a copy of an overlay texture, frames it with dark panels
 * and sets a pointing finger beside it. MakeAHole gathers the target's place in screen pixels,
 * scales it to texture pixels for the cut, and passes the result back in screen pixels to
 * PlaceShades. Start measures scaleFactor and the finger's height, which the placing of panels and
 * finger relies on, so it should run before the first hole. AlphaRaycastFilter reads the same cut
 * texture to decide which taps the overlay catches.
 */
#include "tutorial/HoleInImage.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 ScreenSize() { return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())}; }

// Zeroes four bytes, colour and alpha, with no bounds check, so callers must keep x and y inside
// the texture. In a texture 4 wide and 3 high, pixel (1, 0) lies in stored row 2 and starts at
// byte (2 * 4 + 1) * 4 = 36.
void SetPixelClear(Utilities::Texture2D& texture, int x, int y) {
  // Rows are stored from the top; hole coordinates count from the bottom.
  const std::size_t row = static_cast<std::size_t>(texture.height - 1 - y);
  const std::size_t at = (row * static_cast<std::size_t>(texture.width) + static_cast<std::size_t>(x)) * 4;
  std::fill_n(texture.pixels.begin() + static_cast<std::ptrdiff_t>(at), 4, std::uint8_t{0});
}

bool Readable(const Utilities::Texture2D& texture) {
  // The sizes are tested first, so a negative one never reaches the unsigned casts. The pixel data
  // must hold exactly four bytes per pixel, as SetPixelClear's offsets assume.
  return texture.width > 0 && texture.height > 0 &&
         texture.pixels.size() == static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
}

}  // namespace

HoleBounds HoleInImage::BoxBounds(Vector2 position, Vector2 size, float padding, Vector2 screen, Vector2 texture) {
  const float sx = texture.x / screen.x;
  const float sy = texture.y / screen.y;
  // Clamping before the cast keeps the result between 0 and the limit, and the cast drops the
  // fraction. The limit itself is allowed because the end bounds are exclusive.
  auto cut = [](float v, float limit) { return static_cast<int>(std::clamp(v, 0.0f, limit)); };
  HoleBounds b;
  // With position 100, size 200, padding 10 and a texture half as wide as the screen, xs is 50 - 5
  // = 45 and xe is 45 + 100 + 10 = 155.
  b.xs = cut(position.x * sx - sx * padding, texture.x);
  b.xe = cut(static_cast<float>(b.xs) + size.x * sx + 2 * padding * sx, texture.x);
  b.ys = cut(position.y * sy - sy * padding, texture.y);
  b.ye = cut(static_cast<float>(b.ys) + size.y * sy + 2 * padding * sy, texture.y);
  return b;
}

void HoleInImage::ClearBox(Utilities::Texture2D& texture, const HoleBounds& b) {
  // Relies on bounds already clamped to this texture, as BoxBounds returns them. An empty range
  // clears nothing.
  for (int y = b.ys; y < b.ye; ++y)
    for (int x = b.xs; x < b.xe; ++x) SetPixelClear(texture, x, y);
}

void HoleInImage::ClearCircle(Utilities::Texture2D& texture, Vector2 centre, float radius) {
  // Scanning the whole texture keeps the coordinates in range even when the centre or part of the
  // circle lies outside it.
  for (int y = 0; y < texture.height; ++y) {
    for (int x = 0; x < texture.width; ++x) {
      const float dx = static_cast<float>(x) - centre.x;
      const float dy = static_cast<float>(y) - centre.y;
      if (std::sqrt(dx * dx + dy * dy) <= radius) SetPixelClear(texture, x, y);
    }
  }
}

std::array<Vector3, 4> HoleInImage::GetWorldCorners(engine::RectTransform* rect) {
  // A rotated rectangle is measured upright.
  const auto rotation = rect->rotation();
  const bool rotated = std::abs(rotation.EulerZDegrees()) > 1e-4f;
  // The rotation is zeroed just for the measurement and put back right after, so the element looks
  // unchanged to the caller.
  if (rotated) rect->SetRotation(engine::Quaternion::EulerZ(0));
  std::array<Vector3, 4> corners = rect->GetWorldCorners();
  if (rotated) rect->SetRotation(rotation);
  engine::Graphic* anyGraphic = rect->gameObject->GetComponentInParent<engine::Graphic>();
  engine::Canvas* canvas = anyGraphic != nullptr ? anyGraphic->canvas() : rect->gameObject->GetComponentInParent<engine::Canvas>();
  // Corners under other canvas modes are used as screen pixels as they stand; a world-space canvas
  // needs the main camera's projection.
  if (canvas != nullptr && canvas->renderMode == engine::RenderMode::WorldSpace) {
    if (engine::Camera* camera = engine::Camera::main()) {
      // Corner 2 is left in world units here. Start and MakeAHole read just 0, 1 and 3, which are
      // enough for origin, width and height.
      for (int i : {0, 1, 3}) corners[static_cast<std::size_t>(i)] = camera->WorldToScreenPoint(corners[static_cast<std::size_t>(i)]);
    }
  }
  return corners;
}

void HoleInImage::Start() {
  if (!image) image = gameObject->GetComponent<engine::Image>();
  // Zero means not yet measured, so a value set beforehand is kept.
  if (scaleFactor == 0) {
    float reference = 1920.0f;
    if (ViewManager* views = Views(); views != nullptr && views->canvasGroup) {
      if (auto* scaler = views->canvasGroup->gameObject->GetComponent<engine::CanvasScaler>())
        reference = scaler->referenceResolution.y;
    }
    // Canvas units per screen pixel: a reference of 1920 on a screen 960 high gives 2. The lower
    // bound of 1 prevents a division by zero.
    scaleFactor = reference / static_cast<float>(std::max(1, engine::Screen::height()));
    engine::Log::Info(fmt::format("scaleFactor: {0}", scaleFactor));
  }
  if (HEIGHT_ANIM_FINGER == 0 && fingerAnim) {
    auto* finger = fingerAnim->GetComponent<engine::RectTransform>();
    if (finger != nullptr) {
      const auto corners = GetWorldCorners(finger);
      // The height is taken before the pivot and anchors change. Both then go to the bottom-left,
      // so that MakeAHole can place the finger by offsets from that corner.
      HEIGHT_ANIM_FINGER = std::abs(corners[1].y - corners[0].y);
      finger->SetPivot({0, 0});
      finger->SetAnchors({0, 0}, {0, 0});
    }
    fingerAnim->SetActive(false);
    engine::Log::Info(fmt::format("HEIGHT_ANIM_FINGER: {0}", HEIGHT_ANIM_FINGER));
  }
}

void HoleInImage::ToogleOverlay(bool isActive) {
  if (image) image->gameObject->SetActive(isActive);
}

void HoleInImage::HideFingerAnim() {
  if (fingerAnim) fingerAnim->SetActive(false);
}

void HoleInImage::ResetOverlay() {
  // A hidden overlay keeps its last hole.
  if (!image || !image->gameObject->activeSelf()) return;
  // Without a hole texture the raycast filter catches taps everywhere, matching the single panel
  // that PlaceShades spreads over the screen.
  hole_.reset();
  holeOnScreen_.reset();
  PlaceShades(std::nullopt);
}

void HoleInImage::MakeAHole(engine::GameObject* target, bool shouldMakeAhole, bool shouldShowFingerAnim,
                            bool fingerAnimLeft, Vector2 pivot) {
  if (!image || !originalTexture) {
    engine::Log::Error("Image or Original texture is not assigned.");
    return;
  }
  Vector2 position = holePosition;
  Vector2 box = holeSizeBox;
  float radius = holeRadius;
  if (target != nullptr) {
    if (auto* rect = target->GetComponent<engine::RectTransform>()) {
      const auto c = GetWorldCorners(rect);
      position = {c[0].x, c[0].y};
      // Width is the length of the bottom edge (corners 0 to 3), height that of the left edge (0
      // to 1).
      box = {std::hypot(c[3].x - c[0].x, c[3].y - c[0].y), std::hypot(c[1].x - c[0].x, c[1].y - c[0].y)};
    } else {
      engine::Log::Info("View has no rect transform");
      engine::Camera* camera = engine::Camera::main();
      auto toScreen = [camera](Vector3 p) { return camera != nullptr ? camera->WorldToScreenPoint(p) : p; };
      const Vector3 at = toScreen(target->transform->position());
      position = {at.x, at.y};
      // The picture may be drawn by a child (a bear's look under its skin).
      if (auto* sprite = target->GetComponentInChildren<engine::SpriteRenderer>()) {
        const auto bounds = sprite->bounds();
        const Vector3 lo = toScreen({bounds.center.x - bounds.extents.x, bounds.center.y - bounds.extents.y, 0});
        const Vector3 hi = toScreen({bounds.center.x + bounds.extents.x, bounds.center.y + bounds.extents.y, 0});
        box = {std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
        // A pivot of (0.5, 0.5) leaves the point alone, while (0, 0) moves an 80 by 60 box at
        // (400, 300) to (360, 270). The box cut reads the point as its lower-left corner, the
        // circle cut as its centre.
        position = position + Vector2{(pivot.x - 0.5f) * box.x, (pivot.y - 0.5f) * box.y};
      } else {
        engine::Log::Warning("A view to make a hole doesn't have a sprite renderer");
        box = {100, 100};
      }
    }
    if (holeShape == HoleShape::Circle) radius = std::max(box.x, box.y);
  }
  engine::Log::Info(fmt::format("_holePosition: {0}, {1}", position.x, position.y));
  if (!Readable(*originalTexture)) {
    engine::Log::Error("Texture is not readable. Please enable 'Read/Write Enabled' in the texture import settings.");
    return;
  }
  // Starting from a new copy each time keeps earlier holes from piling up and leaves the original
  // untouched.
  hole_ = std::make_shared<Utilities::Texture2D>(*originalTexture);
  if (shouldMakeAhole) {
    ToogleOverlay(true);
    const Vector2 screen = ScreenSize();
    const Vector2 texture{static_cast<float>(hole_->width), static_cast<float>(hole_->height)};
    const float sx = texture.x / screen.x;
    const float sy = texture.y / screen.y;
    if (holeShape == HoleShape::Box) {
      const HoleBounds b = BoxBounds(position, box, padding, screen, texture);
      ClearBox(*hole_, b);
      engine::Log::Info(fmt::format("x: {0} - {1} >>> y: {2} - {3}", b.xs, b.xe, b.ys, b.ye));
      // Converted back from the whole-pixel bounds, not from the requested box, so the panels line
      // up with the pixels really cleared.
      holeOnScreen_ = Rect::MinMax(static_cast<float>(b.xs) / sx, static_cast<float>(b.ys) / sy,
                                   static_cast<float>(b.xe) / sx, static_cast<float>(b.ye) / sy);
    } else {
      // The larger scale is used when the axes differ: radius 100 with scales 0.5 and 0.25 gives
      // 50 before padding.
      const float r = radius * std::max(sx, sy) + padding;
      ClearCircle(*hole_, {position.x * sx, position.y * sy}, r);
      // The shades frame the circle's square.
      holeOnScreen_ = Rect::MinMax((position.x * sx - r) / sx, (position.y * sy - r) / sy, (position.x * sx + r) / sx,
                                   (position.y * sy + r) / sy);
    }
    PlaceShades(holeOnScreen_);
    engine::Log::Info("DONE making a hole");
    if (!shouldShowFingerAnim) return;
  } else {
    ToogleOverlay(false);
    if (!shouldShowFingerAnim) return;
  }
  if (!fingerAnim) return;
  fingerAnim->SetActive(true);
  // Centres the finger on the box: without padding, a box 100 high at y 300 and a finger 40 high
  // give 330, so both have their middle at 350.
  const float y = position.y + (box.y + 2 * padding - HEIGHT_ANIM_FINGER) * 0.5f;
  float x = 0;
  if (fingerAnimLeft) {
    // With the pivot Start sets at the left edge, the negative scale makes the finger extend
    // leftwards from x.
    fingerAnim->transform->SetLocalScale({-1, 1, 1});
    x = position.x - padding - OFFSET_ANIM_FINGER;
  } else {
    fingerAnim->transform->SetLocalScale({1, 1, 1});
    x = position.x + box.x + 2 * padding + OFFSET_ANIM_FINGER;
  }
  if (auto* finger = fingerAnim->GetComponent<engine::RectTransform>())
    finger->SetAnchoredPosition({scaleFactor * x, scaleFactor * y});
  engine::Log::Info(fmt::format("Show finger anim at {0} - {1}", scaleFactor * x, scaleFactor * y));
}

void HoleInImage::PlaceShades(std::optional<Rect> hole) {
  // In canvas units of the overlay, which stretches over the screen.
  const Vector2 screen = ScreenSize();
  const float k = scaleFactor > 0 ? scaleFactor : 1.0f;
  const Rect h = hole ? *hole : Rect(0, 0, 0, 0);
  const float W = screen.x * k, H = screen.y * k;
  // Clamping a hole that reaches past the screen edge makes the panel on that side empty instead
  // of negative in size.
  const float x0 = std::clamp(h.xMin() * k, 0.0f, W), x1 = std::clamp(h.xMax() * k, 0.0f, W);
  const float y0 = std::clamp(h.yMin() * k, 0.0f, H), y1 = std::clamp(h.yMax() * k, 0.0f, H);
  // The side panels take the full height and the other two just the hole's width, so none overlap
  // and darken twice. For a hole from (90, 100) to (310, 200) on a 1000 by 600 screen at scale 1,
  // the panels are x 0-90, x 310-1000, and between them y 0-100 and y 200-600.
  const std::array<Rect, 4> parts = hole ? std::array<Rect, 4>{Rect::MinMax(0, 0, x0, H), Rect::MinMax(x1, 0, W, H),
                                                               Rect::MinMax(x0, 0, x1, y0), Rect::MinMax(x0, y1, x1, H)}
                                         : std::array<Rect, 4>{Rect(0, 0, W, H), Rect(), Rect(), Rect()};
  for (std::size_t i = 0; i < shades.size(); ++i) {
    if (!shades[i]) continue;
    // With both anchors on one point, the size delta below is the panel's actual size.
    shades[i]->SetAnchors({0, 0}, {0, 0});
    shades[i]->SetPivot({0, 0});
    shades[i]->SetAnchoredPosition({parts[i].x, parts[i].y});
    shades[i]->SetSizeDelta({parts[i].width, parts[i].height});
    shades[i]->gameObject->SetActive(parts[i].width > 0 && parts[i].height > 0);
  }
}

bool AlphaRaycastFilter::IsRaycastLocationValid(Vector2 screen, const engine::Camera*) const {
  // True means the overlay catches the tap. That is also the answer without a hole and for points
  // outside the texture.
  if (!overlay || !overlay->holeTexture()) return true;
  const auto& t = *overlay->holeTexture();
  const Vector2 size = ScreenSize();
  const int x = static_cast<int>(screen.x * static_cast<float>(t.width) / size.x);
  const int y = static_cast<int>(screen.y * static_cast<float>(t.height) / size.y);
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return true;
  const std::size_t row = static_cast<std::size_t>(t.height - 1 - y);
  const std::uint8_t a = t.pixels[(row * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4 + 3];
  // At the default threshold of 0.1, alpha 25 (about 0.098) lets the tap through and 26 (about
  // 0.102) catches it.
  return static_cast<float>(a) / 255.0f >= threshold;
}
