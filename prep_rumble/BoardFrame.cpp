// The board frame and the small parts around it: the backdrop, the canvas
// image kept over a board object, the viewport fit and the flying pictures.
#include "prep_rumble/BackdropController.h"
#include "prep_rumble/CanvasPosition.h"
#include "prep_rumble/FlyingItem.h"
#include "prep_rumble/FlyingObstacle.h"
#include "prep_rumble/FrameItem.h"
#include "prep_rumble/SpriteFitViewport.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace PrepRumble {

// ---------------------------------------------------------------- frame

void FrameItem::Start() {
  HideSpawnContainer();
  // A spawn point may be asked for before Start runs, and the bag is filled then; filling it again
  // here would put every point in twice.
  if (!cached_) CopyToCache();
}

void FrameItem::HideSpawnContainer() {
  if (spawnPositionContainer && spawnPositionContainer->activeInHierarchy()) spawnPositionContainer->SetActive(false);
}

// Appends without clearing, so it belongs only where the bag is empty; otherwise some points would
// be drawn more often than others in a pass.
void FrameItem::CopyToCache() {
  cached_ = true;
  for (const auto& point : obstacleSpawnPoints) _obstacleSpawnPointsCache.push_back(point);
}

// Picks a random entry and removes it, so points A, B and C come out once each in three draws, in
// any order. A drawn marker that no longer exists gives nullopt, although other points may remain
// for the next call.
std::optional<engine::Vector3> FrameItem::GetASpawnPointOfObstacle() {
  if (!cached_) CopyToCache();
  // A frame without obstacle points has nothing to give; asking again never
  // reaches past the end of the bag.
  if (_obstacleSpawnPointsCache.empty()) CopyToCache();
  if (_obstacleSpawnPointsCache.empty()) return std::nullopt;
  const int index = engine::Random::Range(0, static_cast<int>(_obstacleSpawnPointsCache.size()));
  const engine::Ref<engine::Transform> point = _obstacleSpawnPointsCache[static_cast<std::size_t>(index)];
  _obstacleSpawnPointsCache.erase(_obstacleSpawnPointsCache.begin() + index);
  // The refill follows the last draw at once, so a new pass may begin with the very point that
  // ended the previous one.
  if (_obstacleSpawnPointsCache.empty()) CopyToCache();
  if (!point) return std::nullopt;
  return point->position();
}

// Missing markers are skipped, so the result can be shorter than itemRefillSpawnPoints and its
// indexes need not match that list.
std::vector<engine::Vector3> FrameItem::RefillPoints() const {
  std::vector<engine::Vector3> out;
  out.reserve(itemRefillSpawnPoints.size());
  for (const auto& point : itemRefillSpawnPoints) {
    if (point) out.push_back(point->position());
  }
  return out;
}

// Turns the sprite back on as well, which undoes an earlier HideSprite.
void FrameItem::Active() {
  if (sr && !sr->enabled()) sr->SetEnabled(true);
  gameObject->SetActive(true);
}

// Only the picture goes; the object stays active, unlike after DeActive.
void FrameItem::HideSprite() {
  if (sr) sr->SetEnabled(false);
}

void FrameItem::DeActive() { gameObject->SetActive(false); }

// ---------------------------------------------------------------- backdrop

void BackdropController::Start() { ChangeToNormal(); }

void BackdropController::ChangeToDark() {
  dark = true;
  if (feverTransition) feverTransition->Begin();
}

void BackdropController::ChangeToNormal() {
  dark = false;
  if (normalTransition) normalTransition->Begin();
}

void BackdropController::Update() {
  if (!look) return;
  // The two looks: the plain backdrop and a dimmed one for fever mode,
  // blended over their transitions.
  const engine::TransitionPlayer* playing = dark ? feverTransition.get() : normalTransition.get();
  // With no transition playing t is 1, so the look rests at the end of the one last asked for.
  float t = playing != nullptr && playing->isPlaying() ? std::clamp(playing->normalizedTime(), 0.0f, 1.0f) : 1.0f;
  const float darkness = dark ? t : 1.0f - t;
  // Halfway into fever mode t is 0.5, which gives a brightness of 1 - 0.45 * 0.5 = 0.775. At the
  // end it is 0.55, with blue raised by 1.15 to about 0.63.
  const float v = 1.0f - 0.45f * std::clamp(darkness, 0.0f, 1.0f);
  look->color = {v, v, v * (dark ? 1.15f : 1.0f), 1.0f};
}

// ---------------------------------------------------------------- canvas position

void CanvasPosition::LateUpdate() { Follow(); }

// Takes the object's position from world to viewport, then to pixels, then into the local space of
// the image's parent. A viewport x of 0.5 on a screen 1080 wide becomes pixel 540. The offset is
// added last and so is in the parent's units.
void CanvasPosition::Follow() {
  if (!SelectedObj || !canvasImage || !mainCamera) return;
  const engine::Vector3 viewport = mainCamera->WorldToViewportPoint(SelectedObj->transform->position());
  const engine::Vector2 screen{viewport.x * static_cast<float>(engine::Screen::width()),
                               viewport.y * static_cast<float>(engine::Screen::height())};
  auto* parent = dynamic_cast<engine::RectTransform*>(canvasImage->transform->parent());
  if (parent == nullptr) return;
  // An overlay canvas is drawn straight to the screen and needs no camera for the conversion; the
  // other render modes use the canvas's own.
  const engine::Camera* eventCamera = canvas && canvas->renderMode != engine::RenderMode::ScreenSpaceOverlay
                                          ? canvas->worldCamera.get()
                                          : nullptr;
  engine::Vector2 local;
  // If the point cannot be converted, the image keeps its last position.
  if (!parent->ScreenPointToLocalPoint(screen, eventCamera, local)) return;
  canvasImage->transform->SetLocalPosition({local.x + offset.x, local.y + offset.y, 0});
}

// ---------------------------------------------------------------- backdrop fit

void SpriteFitViewport::Start() { Fit(); }

// Scales the sprite until it covers the view on both axes. The viewport's top right corner serves
// as half the view's size, which holds for a camera centred on the world origin. With a corner of
// (9, 5), extents of (3, 2) and scale 1, sx is 1.5 and sy is 1.25; the larger is doubled to 3, so
// the extents become (9, 6).
void SpriteFitViewport::Fit() {
  if (!mainCamera || !spriteRenderer) return;
  const auto bounds = spriteRenderer->bounds();
  const engine::Vector3 corner = mainCamera->ViewportToWorldPoint({1, 1, 1});
  const engine::Vector3 scale = transform->localScale();
  if (bounds.extents.x <= 0 || bounds.extents.y <= 0) return;
  // The bounds already include the current scale, so multiplying by it lets a second Fit arrive at
  // the same size.
  const float sx = corner.x / (2.0f * bounds.extents.x) * scale.x;
  const float sy = corner.y / (2.0f * bounds.extents.y) * scale.y;
  const float s = std::max(sx, sy);
  transform->SetLocalScale({2 * s, 2 * s, 1});
}

// ---------------------------------------------------------------- flying icons

void FlyingItem::SetSpriteByType(IngredientType type) {
  const int i = static_cast<int>(type);
  // A type outside the sprite array leaves the current picture in place instead of reading past
  // its end.
  if (i < 0 || i >= kIngredientCount || !spriteRenderer) return;
  spriteRenderer->sprite = sprites[static_cast<std::size_t>(i)];
}

void FlyingObstacle::SetSpriteByType(ObstacleType type) {
  if (!spriteRenderer) return;
  switch (type) {
    case ObstacleType::Caramel: spriteRenderer->sprite = caramelSprite; break;
    case ObstacleType::Potato: spriteRenderer->sprite = potatoSprite; break;
    case ObstacleType::Butter: spriteRenderer->sprite = butterSprite; break;
    case ObstacleType::Ice: spriteRenderer->sprite = iceCubeSprite; break;
    case ObstacleType::Jelly: spriteRenderer->sprite = jellySprite; break;
    // Other obstacle types have no flying picture here, so the sprite stays as it was.
    default: break;
  }
}

}  // namespace PrepRumble
