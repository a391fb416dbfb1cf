#pragma once
// The harvest's reward animation: each harvested unit flies as a small
// ingredient icon from the spot, hops a short random way, flies to the
// bear, fades and goes back to its pool; one text per ingredient ("Harvested
// 5x Rice") floats up. The bear leaves its harvesting pose 0.15 s per unit
// after the start. Icons and texts come from pools; a full pool is emptied
// at once rather than grown.
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "server/Records/IslandRecords.h"

class TapToDirectBear;
class IngredientTextAnimController;

struct HarvestIngredientItem {
  std::string ingredientName;
  int ingredientID = 0;
  std::string ingredientSprite;
};

// Ingredient id -> flying icon, authored with the art.
struct HarvestIngredientsHandler {
  std::vector<HarvestIngredientItem> harvestIngredientItems;
};

class FlyingHarvestItem : public engine::Component, public engine::IPoolable {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRen;
  engine::Vector2 _targetSize{0.25f, 0.25f};

  // Grows with every spawn, so a late return to the pool only takes back
  // the flight it was meant for.
  unsigned generation = 0;

  void SetSpriteByType(const std::string& sprite);
  void FadeOut();
  void SetAlphaToOne();
  void OnSpawned() override { ++generation; }
  void OnDespawned() override { StopTweens(); }
  void OnDestroy() override { StopTweens(); }

 private:
  void StopTweens();
};

class FlyingIngredientText_Item : public engine::Component, public engine::IPoolable {
 public:
  engine::Ref<engine::Text> text;
  unsigned generation = 0;

  void OnSpawned() override { ++generation; }
  // "{verb} {amount}x {name}", blue for a fish-race catch.
  void Init(const std::string& action, const std::string& type, const std::string& name, int amount);
  void FadeOut();
  void SetAlphaToOne();
  void OnDespawned() override { StopTweens(); }
  void OnDestroy() override { StopTweens(); }

  static std::string TextOf(const std::string& action, const std::string& type, const std::string& name, int amount);

 private:
  void StopTweens();
};

class HarvestFlyingAnimController : public engine::Component {
 public:
  static constexpr float Spread = 1.2f;
  static constexpr float FlyingDuration0 = 0.1f;
  static constexpr float FlyingDuration1 = 1.0f;
  static constexpr float Interval = 0.012f;
  static constexpr float BearReleasePerUnit = 0.15f;
  static constexpr float TextStep = 0.24f;
  static constexpr float TextDelay = 0.8f;
  static constexpr float ReturnToPoolSeconds = 2.0f;

  std::shared_ptr<const HarvestIngredientsHandler> harvestIngredientsHandler;
  engine::Ref<engine::Transform> itemHarvest;
  engine::Ref<TapToDirectBear> tapToDirectBear;
  engine::Ref<engine::ObjectPool> flyingHarvestItemPool;
  engine::Ref<IngredientTextAnimController> ingredientTextAnimCtrl;  // optional: no texts without it
  engine::Ease easeType1 = engine::Ease::OutQuad;
  engine::Ease easeType2 = engine::Ease::InOutQuad;
  std::vector<IngredientGotFromHarvest> ingredientsFinal;
  engine::Ref<engine::Transform> startingPointForFlying;

  void OnDestroy() override { ingredientsFinal.clear(); }

  // Plays the whole animation for the grouped yield (copied at the call).
  void PlayHarvestAnimation(const std::vector<IngredientGotFromHarvest>& lines);
  std::string LoadIngredientSpriteById(int id) const;
  void DeSpawnAllItems();

 private:
  engine::Routine FlyIcons(std::vector<IngredientGotFromHarvest> units);
  void FlyOne(const std::string& sprite);
};

class IngredientTextAnimController : public engine::Component {
 public:
  static constexpr float DURATION_FLY_UP = 1.5f;

  engine::Ref<engine::Transform> startingPointForFlying, endingPointForFlying;
  engine::Ref<engine::ObjectPool> textAnimPool;
  engine::Ease easeType2 = engine::Ease::OutQuad;
  std::string harvestOrFish = "Harvested";

  void DoAnimationTextFlying(const std::string& name, int amount, const std::string& type);
  void DeSpawnAllItems();

 private:
  // The lines of one harvest float on rows of their own, each a text's
  // height below the one before, so they never lie over each other; the
  // rows start over once every text in flight has arrived.
  float lastArrival_ = 0;
  int nextRow_ = 0;
};
