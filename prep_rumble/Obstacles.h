#pragma once
// The obstacles: potato, caramel, ice cube and butter objects (an
// ObstacleItem with, beside it, the caramel's sticky contact, the ice cube's
// freezing contact or the butter's neighbour tracking); the jelly, a state of
// an ingredient icon, is in Jelly.h. A hit clears a potato, caramel or ice
// cube; a butter needs two hits at least 1 s apart. A cleared obstacle
// scores, counts for the orders and is replaced by one of its kind.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Timers.h"
#include "engine/physics/Physics2D.h"
#include "engine/window/ToggleWindow.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace PrepRumble {

class RumbleGameManager;
class RumbleSpawningManager;
class IngredientItem;
class IceCollider;
class Butter;

class ObstacleItem : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> sr;
  ObstacleType type = ObstacleType::None;
  int score = 0;
  engine::Ref<engine::GameObject> explosionEffect;
  int explosionCount = 0;
  engine::Ref<IceCollider> iceCollider;
  engine::Ref<Butter> butter;
  std::vector<engine::Ref<IngredientItem>> frozenItems;
  engine::Ref<RumbleGameManager> gameManager;
  engine::Ref<RumbleSpawningManager> _spawningManager;
  bool _destroyCalled = false;
  bool _isExploded = false;

  void Start() override;
  void OnDestroy() override;

  void InitManager(RumbleGameManager* manager, RumbleSpawningManager* spawningManager);
  void Explode();
  void HandleExplosionFromClearance() { Explode(); }
  void HandleExplosionFromLinkage() { Explode(); }
  void DestroyByExplosion();
  void ProcessExplosionForButter();
  void ShowExplosionBg();
  void HideExplosionBg();
  void AddItemToFrozenList(IngredientItem* item);
  void IceCubeDestroyShouldUnFrozenItems();
  void CaramelDestroyShouldUnFreezeItems();
  void HideObstacleObj();

 private:
  engine::Routine ResetExploded();
  engine::Routine DestroyDelayCo();
};

class StickyCollider : public engine::Component, public engine::ICollisionStay2DHandler {
 public:
  bool collisionEnabled = false;
  void Awake() override;
  void OnDestroy() override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;

 private:
  engine::TimerHandle enable_;
};

class IceCollider : public engine::Component, public engine::ICollisionStay2DHandler {
 public:
  engine::Ref<ObstacleItem> obstacleItem;
  bool _collisionEnabled = false;
  bool _isExploded = false;
  void Awake() override;
  void OnDestroy() override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void SetToExplode() { _isExploded = true; }

 private:
  engine::Routine EnableLater();
};

class Butter : public engine::Component, public engine::ICollisionStay2DHandler, public engine::ICollisionExit2DHandler {
 public:
  engine::Ref<ObstacleItem> obstacleItem;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::string halfButterSprite;
  engine::Ref<engine::Collider2D> bigCol;
  engine::Ref<engine::Collider2D> smallCol;
  bool collisionEnabled = false;

  void Awake() override;
  void OnDestroy() override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;
  void ChangeToHalfSprite();
  void ChangeToSmallerCol();

 private:
  engine::Routine EnableLater();
};

}  // namespace PrepRumble
