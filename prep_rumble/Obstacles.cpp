/*
 * Carries an obstacle from its registration to its removal and handles what it does to icons that
 * touch it. InitManager enters it with the spawner, Explode takes a hit, and DestroyByExplosion
 * starts the coroutine that scores, requests a replacement and destroys the object. OnDestroy then
 * undoes the obstacle's effect on icons, whatever caused the removal. The caramel, ice and butter
 * contacts wait 1 s after Awake before they act, and they affect plain icons only.
 */
#include "prep_rumble/Obstacles.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Sound/AudioConstant.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSound.h"
#include "prep_rumble/RumbleSpawningManager.h"

namespace PrepRumble {

using Audio = Sound::AudioConstant;

namespace {
constexpr float kEnableAfterSeconds = 1.0f;
// Clearing takes two steps: 0.2 s with the explosion effect showing, then 0.1 s inactive before
// the object is destroyed, 0.3 s in all.
constexpr float kClearSeconds = 0.2f;
constexpr float kGoneAfterSeconds = 0.1f;
constexpr float kButterRearmSeconds = 1.0f;

// The icon of a contact's other side, when it is a plain icon.
IngredientItem* PlainIcon(const engine::Collision2D& collision) {
  // Icons turned to jelly carry the obstacle tag, so they give null here and cannot be stuck,
  // frozen or listed as butter neighbours.
  if (collision.gameObject == nullptr || !collision.gameObject->CompareTag(RumbleTags::Item)) return nullptr;
  return collision.gameObject->GetComponent<IngredientItem>();
}
}  // namespace

// ---------------------------------------------------------------- ObstacleItem

void ObstacleItem::Start() {
  explosionCount = 0;
  HideExplosionBg();
}

// Must run for the obstacle to score, be replaced and count toward the limits, since both managers
// are set here. Without a spawning manager the object is simply shown.
void ObstacleItem::InitManager(RumbleGameManager* manager, RumbleSpawningManager* spawningManager) {
  gameManager = manager;
  _spawningManager = spawningManager;
  if (spawningManager != nullptr) spawningManager->AddToListOfObstacle(this);
  // An obstacle that finishes loading after the board was put away stays hidden with it.
  gameObject->SetActive(spawningManager == nullptr || !spawningManager->boardHidden());
}

void ObstacleItem::OnDestroy() {
  if (_spawningManager) {
    auto& list = _spawningManager->allObstacles;
    // Empty references are dropped in the same pass. The caramel leaves the list before
    // UnFreezeItems is called.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<ObstacleItem>& o) { return !o || o.get() == this; }),
               list.end());
    if (type == ObstacleType::Caramel) _spawningManager->UnFreezeItems();
  }
  if (type == ObstacleType::Ice) IceCubeDestroyShouldUnFrozenItems();
}

void ObstacleItem::Explode() {
  // Several blast circles can touch one obstacle; the flag makes them count as a single hit. Only
  // butter clears it again, through ResetExploded.
  if (_isExploded) return;
  _isExploded = true;
  if (gameManager) gameManager->SpawnDestroyAnimAtPosition(transform->position());
  switch (type) {
    case ObstacleType::Caramel:
      PlaySound(Audio::PrepRumble_Caramel_Destroyed);
      if (_spawningManager) _spawningManager->ResetLinkageCount();
      DestroyByExplosion();
      break;
    case ObstacleType::Potato:
      PlaySound(Audio::PrepRumble_Potato_Destroyed);
      if (_spawningManager) _spawningManager->ResetLinkageCount();
      DestroyByExplosion();
      break;
    case ObstacleType::Butter:
      ProcessExplosionForButter();
      break;
    case ObstacleType::Ice:
      PlaySound(Audio::PrepRumble_Ice_Destroyed);
      // The cube stays on the board for another 0.2 s, and its collider has a flag of its own that
      // must be set to stop it freezing more icons in that time.
      if (iceCollider) iceCollider->_isExploded = true;
      DestroyByExplosion();
      break;
    default:
      break;  // stays marked as hit
  }
}

// The first hit halves the butter and the second clears it. With a hit at 0 s, one at 0.5 s is
// ignored because _isExploded is still set; the flag drops at 1 s, so a hit at 1.2 s raises the
// count to 2 and destroys it.
void ObstacleItem::ProcessExplosionForButter() {
  ++explosionCount;
  if (explosionCount == 1) {
    if (butter) butter->ChangeToHalfSprite();
    engine::Routines::Run(ResetExploded(), this);
    return;
  }
  PlaySound(Audio::PrepRumble_Butter_Destroyed);
  DestroyByExplosion();
}

engine::Routine ObstacleItem::ResetExploded() {
  co_await engine::WaitForSeconds{kButterRearmSeconds};
  _isExploded = false;
}

void ObstacleItem::DestroyByExplosion() {
  ShowExplosionBg();
  engine::Routines::Run(DestroyDelayCo(), this);
}

engine::Routine ObstacleItem::DestroyDelayCo() {
  // Guards against a second call to DestroyByExplosion, which would score and renew the obstacle
  // twice.
  if (_destroyCalled) co_return;
  _destroyCalled = true;
  co_await engine::WaitForSeconds{kClearSeconds};
  const engine::Vector3 position = transform->position();
  if (gameManager) {
    gameManager->IncreaseScoreAndFever(score);
    gameManager->SpawnDestroyAnimAtPosition(position);
    if (gameManager->orderManager) gameManager->orderManager->CollectObstacleCleared(type, position);
  }
  // Requested while this obstacle is still in allObstacles; the placement waits at least 0.5 s,
  // longer than the 0.1 s left until destruction, so the old one is not counted against its
  // replacement.
  if (_spawningManager) _spawningManager->RenewObstacle(type);
  // Going inactive takes it out of sight and out of contact at once; the icons it holds are
  // released later, in OnDestroy.
  gameObject->SetActive(false);
  engine::Object::Destroy(gameObject, kGoneAfterSeconds);
}

void ObstacleItem::ShowExplosionBg() {
  if (explosionEffect) explosionEffect->SetActive(true);
}

void ObstacleItem::HideExplosionBg() {
  if (explosionEffect) explosionEffect->SetActive(false);
}

void ObstacleItem::AddItemToFrozenList(IngredientItem* item) {
  if (item == nullptr) return;
  if (std::find(frozenItems.begin(), frozenItems.end(), item) == frozenItems.end()) frozenItems.emplace_back(item);
}

// Frees just the icons this cube froze. Those already gone or thawed are skipped.
void ObstacleItem::IceCubeDestroyShouldUnFrozenItems() {
  for (const auto& item : frozenItems) {
    if (item && item->IsFrozen) item->UnFrozen();
  }
  frozenItems.clear();
}

void ObstacleItem::CaramelDestroyShouldUnFreezeItems() {
  if (_spawningManager) _spawningManager->UnFreezeItems();
}

void ObstacleItem::HideObstacleObj() { gameObject->SetActive(false); }

// ---------------------------------------------------------------- caramel

void StickyCollider::Awake() {
  engine::Ref<StickyCollider> self(this);
  // The timer dies with its owner, so it never acts on a caramel that is gone.
  enable_ = engine::Timers::Register(kEnableAfterSeconds, [self] {
    if (self) self->collisionEnabled = true;
  }, this);
}

void StickyCollider::OnDestroy() { enable_.Cancel(); }

// Stay contacts repeat while the two touch, so an icon that was already resting on the caramel
// when the first second ends is still caught.
void StickyCollider::OnCollisionStay2D(const engine::Collision2D& collision) {
  if (!collisionEnabled) return;
  if (IngredientItem* icon = PlainIcon(collision)) icon->StickWithCaramel();
}

// ---------------------------------------------------------------- ice cube

void IceCollider::Awake() { engine::Routines::Run(EnableLater(), this); }

engine::Routine IceCollider::EnableLater() {
  co_await engine::WaitForSeconds{kEnableAfterSeconds};
  _collisionEnabled = true;
}

void IceCollider::OnDestroy() { _collisionEnabled = false; }

void IceCollider::OnCollisionStay2D(const engine::Collision2D& collision) {
  if (!_collisionEnabled || _isExploded) return;
  IngredientItem* icon = PlainIcon(collision);
  // Skipping frozen icons keeps BeginFrozen from repeating on each contact and leaves an icon in
  // the list of the cube that froze it.
  if (icon == nullptr || icon->IsFrozen) return;
  icon->BeginFrozen();
  if (obstacleItem) obstacleItem->AddItemToFrozenList(icon);
}

// ---------------------------------------------------------------- butter

void Butter::Awake() { engine::Routines::Run(EnableLater(), this); }

engine::Routine Butter::EnableLater() {
  co_await engine::WaitForSeconds{kEnableAfterSeconds};
  collisionEnabled = true;
}

void Butter::OnDestroy() {
  // Clears the shared neighbour list as a whole; icons touching another butter are reported again
  // by its stay contacts.
  if (obstacleItem && obstacleItem->_spawningManager) obstacleItem->_spawningManager->ClearListAllItemSurroundButters();
}

void Butter::OnCollisionStay2D(const engine::Collision2D& collision) {
  if (!collisionEnabled) return;
  if (IngredientItem* icon = PlainIcon(collision)) icon->AddToListOfAllItemSurroundButters();
}

void Butter::OnCollisionExit2D(const engine::Collision2D& collision) {
  if (!collisionEnabled) return;
  // An icon that moves away must leave the list, or MultipleButterCo could turn it into butter at
  // a distance.
  if (IngredientItem* icon = PlainIcon(collision)) icon->RemoveFromListOfAllItemSurroundButters();
}

void Butter::ChangeToHalfSprite() {
  if (spriteRenderer) spriteRenderer->sprite = halfButterSprite;
  // The collider shrinks with the sprite, so contacts match the half butter.
  ChangeToSmallerCol();
}

void Butter::ChangeToSmallerCol() {
  if (bigCol) bigCol->SetEnabled(false);
  if (smallCol) smallCol->SetEnabled(true);
}

}  // namespace PrepRumble
