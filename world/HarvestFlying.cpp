/*
 * Turns a grouped harvest yield into timed flights of pooled icons and text lines. The icon
 * controller splits the lines into units, launches the icons from a routine and hands each line to
 * the text controller through timers. Both kinds of flight end alike: a tween arrives, the object
 * fades, and a delayed routine gives it back to its pool. Because a full pool can take an object
 * back earlier, the generation counter on each pooled object ties that delayed return to one
 * flight. Callbacks check their references again before use, since the island may have gone
 * meanwhile.
 */
#include "world/HarvestFlying.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Timers.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "world/IslandBear.h"

namespace {

// A spawn that follows the pool rule of these animations: a full pool gives
// every object back first.
engine::GameObject* SpawnFrom(engine::ObjectPool* pool, engine::Transform* at) {
  // Null means there was no pool or no object to spawn, and both callers then drop that one
  // flight. Without a start point the pool's own position serves.
  if (pool == nullptr) return nullptr;
  if (pool->spawnedCount() >= pool->capacity) pool->DespawnAll();
  const engine::Vector3 position = at != nullptr ? at->position() : pool->transform->position();
  engine::GameObject* go = pool->Spawn(position, pool->transform);
  if (go != nullptr) go->transform->SetPosition(position);
  return go;
}

// Returns the object to its pool later, unless it has been given back and
// spawned again for another flight meanwhile.
template <class Item>
engine::Routine DespawnLater(engine::Ref<engine::ObjectPool> pool, engine::Ref<Item> item, float seconds) {
  // The generation is read before the wait and compared after it. If an icon starts its flight at
  // generation 3, is taken back by a full pool and is spawned again as 4, the old routine sees 4
  // instead of 3 and leaves the new flight alone.
  const unsigned generation = item ? item->generation : 0;
  co_await engine::WaitForSeconds{seconds};
  if (!pool || !item || item->generation != generation) co_return;
  if (pool->IsSpawned(item->gameObject)) pool->Despawn(item->gameObject);
}

}  // namespace

// ---------------------------------------------------------------- pooled objects

void FlyingHarvestItem::SetSpriteByType(const std::string& sprite) {
  transform->SetLocalScale({_targetSize.x, _targetSize.y, 0});
  if (spriteRen) spriteRen->sprite = sprite;
}

// The tween holds a raw renderer pointer, so it is registered under that renderer as target;
// StopTweens can then end it when the object is despawned or destroyed.
void FlyingHarvestItem::FadeOut() {
  if (!spriteRen) return;
  engine::SpriteRenderer* renderer = spriteRen.get();
  engine::Tweens::To([renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; }, 0.0f,
                     0.1f)
      .SetEase(engine::Ease::Flash)
      .SetTarget(renderer);
}

// Needed after each spawn, because a pooled icon comes back with the alpha of 0 its last fade
// left.
void FlyingHarvestItem::SetAlphaToOne() {
  if (spriteRen) spriteRen->color.a = 1.0f;
}

// Movement runs on the transform and the fade on the renderer, so both targets have to be killed.
void FlyingHarvestItem::StopTweens() {
  engine::Tweens::Kill(transform);
  if (spriteRen) engine::Tweens::Kill(spriteRen.get());
}

std::string FlyingIngredientText_Item::TextOf(const std::string& action, const std::string& type,
                                              const std::string& name, int amount) {
  // An action of "Harvested" with 5 and "Rice" gives "Harvested 5x Rice"; the colour tags are put
  // around the whole finished line.
  std::string line = fmt::format("{0} {1}x {2}", action, amount, name);
  if (type == "fish-race") line = "<color=#6ba0e9>" + line + "</color>";
  return line;
}

void FlyingIngredientText_Item::Init(const std::string& action, const std::string& type, const std::string& name,
                                     int amount) {
  if (text) text->SetText(TextOf(action, type, name, amount));
}

void FlyingIngredientText_Item::FadeOut() {
  if (!text) return;
  engine::Text* label = text.get();
  engine::Tweens::To([label] { return label->alpha(); }, [label](float a) { label->SetAlpha(a); }, 0.0f, 0.1f)
      .SetEase(engine::Ease::Flash)
      .SetTarget(label);
}

void FlyingIngredientText_Item::SetAlphaToOne() {
  if (text) text->SetAlpha(1.0f);
}

void FlyingIngredientText_Item::StopTweens() {
  engine::Tweens::Kill(transform);
  if (text) engine::Tweens::Kill(text.get());
}

// ---------------------------------------------------------------- the icons

std::string HarvestFlyingAnimController::LoadIngredientSpriteById(int id) const {
  // The first entry with the id wins. An unknown id or a missing table gives an empty sprite name,
  // and the icon still flies.
  if (!harvestIngredientsHandler) return {};
  for (const HarvestIngredientItem& item : harvestIngredientsHandler->harvestIngredientItems) {
    if (item.ingredientID == id) return item.ingredientSprite;
  }
  return {};
}

// Lines of 5 and 3 units become 8 icons, and the bear is released after 8 x 0.15 = 1.2 s. A line
// with quantity 0 adds no icon but still gets its text.
void HarvestFlyingAnimController::PlayHarvestAnimation(const std::vector<IngredientGotFromHarvest>& lines) {
  ingredientsFinal.clear();
  for (const auto& line : lines) {
    for (int i = 0; i < line.quantity; ++i) ingredientsFinal.push_back(line);
  }
  engine::Routines::Run(FlyIcons(ingredientsFinal), this);

  engine::Ref<TapToDirectBear> bear = tapToDirectBear;
  // The director and the delay are passed as arguments, not captured: a coroutine keeps its
  // parameters in its own frame, while the captures would go with the temporary lambda.
  engine::Routines::Run(
      [](engine::Ref<TapToDirectBear> director, float seconds) -> engine::Routine {
        co_await engine::WaitForSeconds{seconds};
        if (director) director->ResetHarvesting();
      }(bear, static_cast<float>(ingredientsFinal.size()) * BearReleasePerUnit),
      this);

  if (!ingredientTextAnimCtrl) return;
  engine::Ref<IngredientTextAnimController> texts = ingredientTextAnimCtrl;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const IngredientGotFromHarvest line = lines[k];
    // Text k appears k x 0.24 + 0.8 s after the start, so the third one comes at 1.28 s. Both
    // timers belong to the text controller and check it again before use.
    engine::Timers::Register(
        static_cast<float>(k) * TextStep,
        [texts, line] {
          if (!texts) return;
          engine::Timers::Register(
              TextDelay,
              [texts, line] {
                if (!texts) return;
                texts->DoAnimationTextFlying(line.ingredientName, line.quantity, line.type);
                if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_Pop);
              },
              texts.get());
        },
        texts.get());
  }
}

// Takes the units by value, so a new harvest or OnDestroy can clear ingredientsFinal while this
// routine is still waiting.
engine::Routine HarvestFlyingAnimController::FlyIcons(std::vector<IngredientGotFromHarvest> units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    // The gap before icon i is i x Interval: icon i starts 0.006 i (i + 1) s after the first.
    if (i > 0) co_await engine::WaitForSeconds{static_cast<float>(i) * Interval};
    FlyOne(LoadIngredientSpriteById(units[i].id));
  }
}

void HarvestFlyingAnimController::FlyOne(const std::string& sprite) {
  engine::ObjectPool* pool = flyingHarvestItemPool.get();
  engine::GameObject* go = SpawnFrom(pool, startingPointForFlying.get());
  if (go == nullptr) return;
  auto* item = go->GetComponent<FlyingHarvestItem>();
  if (item != nullptr) {
    item->SetSpriteByType(sprite);
    item->SetAlphaToOne();
  }
  const engine::Vector3 from = go->transform->position();
  // The hop ends at a random point of a square reaching 1.2 units to each side of the start.
  const engine::Vector3 hop{from.x + engine::Random::Range(-Spread, Spread),
                            from.y + engine::Random::Range(-Spread, Spread), from.z};
  engine::Ref<HarvestFlyingAnimController> self(this);
  engine::Ref<engine::GameObject> icon(go);
  engine::Ref<engine::ObjectPool> poolRef(pool);
  engine::Transform* t = go->transform;
  engine::Tweens::Jump(t, hop, 1.0f, 1, FlyingDuration0).SetEase(easeType1).OnComplete([self, icon, poolRef, t] {
    if (!self || !icon) return;
    // The bear's point is read when the hop ends, not at launch, so an icon heads for where the
    // bear stands by then. Without a bear it stays where it landed.
    const engine::Vector3 target = self->tapToDirectBear && self->tapToDirectBear->bearHarvestPoint
                                       ? self->tapToDirectBear->bearHarvestPoint->position()
                                       : t->position();
    engine::Tweens::Move(t, target, FlyingDuration1).SetEase(self->easeType2).OnComplete([self, icon, poolRef] {
      if (!self || !icon) return;
      auto* flying = icon->GetComponent<FlyingHarvestItem>();
      if (flying == nullptr) return;
      flying->FadeOut();
      // The return waits 2 s, well beyond the 0.1 s fade, so an undisturbed icon is out of its
      // pool for about 0.1 + 1.0 + 2.0 = 3.1 s.
      engine::Routines::Run(DespawnLater(poolRef, engine::Ref<FlyingHarvestItem>(flying), ReturnToPoolSeconds),
                            self.get());
    });
  });
}

void HarvestFlyingAnimController::DeSpawnAllItems() {
  if (flyingHarvestItemPool) flyingHarvestItemPool->DespawnAll();
}

// ---------------------------------------------------------------- the texts

void IngredientTextAnimController::DoAnimationTextFlying(const std::string& name, int amount, const std::string& type) {
  engine::GameObject* go = SpawnFrom(textAnimPool.get(), startingPointForFlying.get());
  if (go == nullptr) return;
  if (auto* item = go->GetComponent<FlyingIngredientText_Item>()) {
    item->Init(harvestOrFish, type, name, amount);
    item->SetAlphaToOne();
  }
  const float now = engine::Time::time();
  // Texts started at 0, 0.24 and 0.48 s take rows 0, 1 and 2, as each starts before the last
  // arrival. A text started 1.5 s or more after the latest one begins again at row 0.
  if (now >= lastArrival_) nextRow_ = 0;
  const int row = nextRow_++;
  lastArrival_ = now + DURATION_FLY_UP;
  float rowHeight = 0;
  if (auto* rect = go->GetComponent<engine::RectTransform>()) {
    const auto c = rect->GetWorldCorners();
    // The height is measured in world units from two corners of the rect; without a rect it stays
    // 0 and the rows coincide.
    rowHeight = std::abs(c[1].y - c[0].y);
  }
  const engine::Vector3 below{0, -rowHeight * static_cast<float>(row), 0};
  go->transform->SetPosition(go->transform->position() + below);
  // Start and end are lowered by the same offset, so the rows keep their distance all the way.
  // Without an end point the offset cancels out and the text rests at its lowered start for the
  // 1.5 s.
  const engine::Vector3 end =
      (endingPointForFlying ? endingPointForFlying->position() : go->transform->position() - below) + below;
  engine::Ref<IngredientTextAnimController> self(this);
  engine::Ref<engine::GameObject> text(go);
  engine::Ref<engine::ObjectPool> pool = textAnimPool;
  engine::Tweens::Move(go->transform, end, DURATION_FLY_UP).SetEase(easeType2).OnComplete([self, text, pool] {
    if (!self || !text) return;
    auto* item = text->GetComponent<FlyingIngredientText_Item>();
    if (item == nullptr) return;
    item->FadeOut();
    engine::Routines::Run(DespawnLater(pool, engine::Ref<FlyingIngredientText_Item>(item),
                                       HarvestFlyingAnimController::ReturnToPoolSeconds),
                          self.get());
  });
}

void IngredientTextAnimController::DeSpawnAllItems() {
  if (textAnimPool) textAnimPool->DespawnAll();
}
