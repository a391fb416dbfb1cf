/*
 * Keeps a table's occupancy and plays its meal. PlayEatingAnim starts two things of equal length:
 * a tween that empties the dish and a timer that hides it and signals the end. The timer does not
 * free the table; the seat stays taken until Free, InitTable or another OnOccupied call changes
 * it.
 */
#include "restaurant/TableController.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "restaurant/RestaurantController.h"
#include "server/DataManager.h"

namespace {
std::string RecipeSprite(int recipeID) {
  const DataManager* data = Data();
  // An empty sprite name stands for missing data or a missing recipe asset.
  return data != nullptr && data->allRecipeAsset ? data->allRecipeAsset->GetImage(recipeID) : std::string();
}
}  // namespace

void TableController::OnDestroy() {
  if (_foodIcon) {
    _foodIcon->sprite.clear();
    _foodIcon->SetEnabled(false);
  }
}

void TableController::InitTable() {
  customerIsServingByThis = nullptr;
  // A cancelled meal is not announced, so a reset table sends no onMealFinished for its former
  // diner.
  meal_.Cancel();
  if (_foodIcon) _foodIcon->SetEnabled(false);
  OnChangeFoodIconMatValue(0);
}

void TableController::OnActiveTable() {
  InitTable();
  gameObject->SetActive(true);
}

bool TableController::IsAvailable() const { return !customerIsServingByThis && gameObject->activeInHierarchy(); }

int TableController::TableId() const { return restaurantFo ? static_cast<int>(restaurantFo->furnitureID) : -1; }

void TableController::LoadImageOfRecipe(int recipeID) {
  if (!_foodIcon) return;
  _foodIcon->sprite = RecipeSprite(recipeID);
  _foodIcon->SetEnabled(true);
}

void TableController::OnChangeFoodIconMatValue(float value) {
  if (!_foodIconMat) {
    if (engine::Application::isDebugBuild()) Utilities::DebugUtil::LogW(gameObject->name + " ... _foodIconMat = null");
    return;
  }
  _foodIconMat->SetFloat(kClipProperty, value);
  // The placeholder dish shows how much is left by its fading.
  if (_foodIcon) _foodIcon->color.a = 1.0f - 0.75f * value;
}

void TableController::PlayEatingAnim(int recipeID, engine::PoolRef<NormalCustomer> diner) {
  if (_foodIcon) {
    _foodIcon->sprite.clear();
    _foodIcon->SetEnabled(false);
  }
  LoadImageOfRecipe(recipeID);
  OnChangeFoodIconMatValue(0);
  // Replaces the animation of an earlier meal, which would compete for the same clip value.
  engine::Tweens::Kill(this);
  engine::Ref<TableController> self(this);
  engine::Tweens::To([self] { return self && self->_foodIconMat ? self->_foodIconMat->GetFloat(kClipProperty) : 0.0f; },
                     [self](float v) {
                       if (self) self->OnChangeFoodIconMatValue(v);
                     },
                     1.0f, EATING_TIME)
      .SetEase(engine::Ease::Linear)
      .SetTarget(this);
  // The meal ends for the customer who sat down to it; the listener tells one
  // who has left meanwhile, or took the seat after it, by the visit.
  meal_.Cancel();
  // The end of the meal comes from this timer and not from the tween, so it does not depend on the
  // material. The diner is captured here because customerIsServingByThis may have changed by then.
  meal_ = engine::Timers::Register(EATING_TIME, [self, diner] {
    if (!self) return;
    if (self->_foodIcon) self->_foodIcon->SetEnabled(false);
    self->onMealFinished.Invoke(MealFinished{self.get(), diner});
  }, this);
}
