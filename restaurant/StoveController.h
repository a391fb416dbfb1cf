#pragma once
// A stove: free, or cooking for one seated customer. Cooking takes the
// player's cooking time plus the stove's own (signed) preparation-time
// attribute; fire and smoke of the stove's style show, the dish fills up,
// and 0.5 s after it is done the stove hands it over by itself: it announces
// the served dish on `onDishServed`, and whoever seated the customer lets it
// eat. Nobody taps the dish.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "engine/pool/PoolRef.h"
#include "engine/render/Material.h"

namespace engine {
class SpriteRenderer;
}
class KitchenFurnitureObject;
class NormalCustomer;
class ServeFoodNode;
class StoveController;

// A dish handed over: the stove, the visit of the customer it was cooked
// for (null once that visit ended) and the recipe.
struct DishServed {
  StoveController* stove = nullptr;
  engine::PoolRef<NormalCustomer> customer;
  int recipeId = 0;
};

// Fire under the pan or smoke above it: one child per style that has one.
class CookingEffect : public engine::Component {
 public:
  engine::Ref<engine::GameObject> wooden, american, kawaii, rustic, jungle, japanese;
  std::string styleName;

  void PlayCookingEffectAnimation();
  void HideAllSmokes() { HideEffectAnimation(); }
  void HideEffectAnimation();
  void OnChange_CookingEffectStyle(const std::string& name) { styleName = name; }
};

// The dish on the pan, revealed from 0 (nothing) to 1 (done) by "_ClipUvUp".
class KitchenFoodCookingEffect : public engine::Component {
 public:
  static constexpr const char* kClipProperty = "_ClipUvUp";
  static constexpr float kMoveSeconds = 0.1f;

  std::optional<engine::Material> cookingFxMat;
  engine::Ref<engine::SpriteRenderer> dish;  // what shows the reveal in the window

  void OnDisable() override { Cancel(); }

  void OnChangeClippingValue(float v);
  float ClippingValue() const;
  void InitEffect();
  void OnDoCookingEffect();
  void MoveRecipeToTarget(engine::Vector3 target, std::function<void()> onComplete = nullptr);
  void Cancel();
};

class StoveController : public engine::Component {
 public:
  static constexpr const char* RusticStyle = "Rustic";
  // Between the dish being done and the stove handing it over.
  static constexpr float DELAY_TO_SERVE = 0.5f;
  static constexpr float TUTORIAL_COOKING_TIME = 2.0f;

  engine::Ref<KitchenFurnitureObject> kitchenFo;
  engine::Ref<CookingEffect> fireCookingEffect;
  engine::Ref<CookingEffect> smokeCookingEffect;
  engine::Ref<KitchenFoodCookingEffect> kitchenFoodCookingEffect;
  engine::Ref<engine::Transform> _targetToMoveRecipe;
  engine::Ref<ServeFoodNode> _serveFoodNode;
  std::string stoveStyleName = "Wooden";
  engine::Ref<engine::GameObject> rusticStove;
  engine::Ref<engine::GameObject> rusticStoveOpen;
  engine::Ref<NormalCustomer> customerThisStoveIsServing;
  int recipeIDServing = 0;
  engine::RoutineHandle _waitToServeCustomer;
  int currentStar = 0;
  float reducePrepTime = 0;
  float finalCookingTime = 0;
  // Announced when the dish is handed over, to a customer still at the stove
  // (not during the first tutorial, whose dish nobody eats).
  engine::Signal<const DishServed&> onDishServed;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  int StoveId() const;
  bool IsNotServingAnyone() const { return !customerThisStoveIsServing; }
  bool IsAvailable() const;
  void PlayCookingAnimation(engine::PoolRef<NormalCustomer> customer, int recipeId);
  void SetStoveServingToTheCustomer(engine::PoolRef<NormalCustomer> customer);
  void SetCustomerThisStoveServingNull() { customerThisStoveIsServing = nullptr; }
  void InitStove_FirstTimeOfGame();
  void ChangeStyle(const std::string& styleName);
  void UnlockOrActiveStove() { gameObject->SetActive(true); }
  void ServeFood();
  void Tutorial_PlayCookingAnim();
  // Asks the server for the stove's star and preparation-time attribute.
  void RequestAttribute();
  void OnStoveUpgradeSuccess(int stoveID, int star);

  static void BroadCastEvent_StoveUpgradeSuccess(int stoveID, int star);
  // How long a dish cooks: the player's cooking time plus the attribute.
  static float CookingSeconds(float cookingTime, float reducePrepTime) { return cookingTime + reducePrepTime; }

 private:
  void OnCookingDone();
  // Reveals the dish from where it is to done in `seconds`, then runs done.
  void RevealDish(float seconds, std::function<void()> done);
  engine::Routine WaitToServe();
  void HideEffects();
  engine::PoolRef<NormalCustomer> cookingFor_;  // that customer's visit, so a reused object is not fed
  bool listening_ = false;
};
