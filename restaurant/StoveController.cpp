/*
 * Runs a stove's cooking cycle: PlayCookingAnimation records the customer and recipe and starts
 * the reveal tween, whose end leads through OnCookingDone and a short coroutine to ServeFood,
 * which signals the dish and frees the stove. The tween drives the dish material's clip value, and
 * its length is what times the cooking. Tweens are stopped by target: the reveal belongs to the
 * stove, the dish's move to its own transform, so each has to be killed separately. Delayed
 * callbacks hold a Ref to their component and test it before use.
 */
#include "restaurant/StoveController.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "frame/BroadCastEvent.h"
#include "frame/DDOL.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/Services.h"
#include "restaurant/KitchenController.h"
#include "restaurant/RestaurantNodes.h"
#include "server/APICaller.h"
#include "server/DataManager.h"

// ---------------------------------------------------------------- effects

void CookingEffect::HideEffectAnimation() {
  for (const auto* child : {&wooden, &american, &kawaii, &rustic, &jungle, &japanese}) {
    if (*child) (*child)->SetActive(false);
  }
}

void CookingEffect::PlayCookingEffectAnimation() {
  // Hiding every child first leaves at most one style showing; a style name without a matching
  // child shows nothing.
  HideEffectAnimation();
  const std::pair<const char*, engine::Ref<engine::GameObject>*> all[] = {
      {"Wooden", &wooden}, {"American", &american}, {"Kawaii", &kawaii},
      {"Jungle", &jungle}, {"Rustic", &rustic},     {"Japanese", &japanese}};
  for (const auto& [name, child] : all) {
    if (styleName == name && *child) (*child)->SetActive(true);
  }
}

void KitchenFoodCookingEffect::OnChangeClippingValue(float v) {
  // Without a material the dish's alpha stays untouched too, and ClippingValue reads 0.
  if (!cookingFxMat) {
    Utilities::DebugUtil::LogWarning("... cookingFxMat = null");
    return;
  }
  // For example, v = 0 gives alpha 0.25, 0.5 gives 0.625 and 1 gives full opacity.
  cookingFxMat->SetFloat(kClipProperty, v);
  // The placeholder dish shows how far it has cooked by its fading in.
  if (dish) dish->color.a = 0.25f + 0.75f * v;
}

float KitchenFoodCookingEffect::ClippingValue() const {
  return cookingFxMat ? cookingFxMat->GetFloat(kClipProperty) : 0.0f;
}

void KitchenFoodCookingEffect::InitEffect() {
  if (gameObject->activeSelf()) gameObject->SetActive(false);
  OnChangeClippingValue(0);
}

void KitchenFoodCookingEffect::OnDoCookingEffect() {
  if (!gameObject->activeSelf()) gameObject->SetActive(true);
  OnChangeClippingValue(0);
}

void KitchenFoodCookingEffect::MoveRecipeToTarget(engine::Vector3 target, std::function<void()> onComplete) {
  // The local position is remembered before the move, so the hidden dish can be put back on the
  // pan when the tween completes.
  const engine::Vector3 home = transform->localPosition();
  engine::Ref<KitchenFoodCookingEffect> self(this);
  engine::Tweens::Move(transform, target, kMoveSeconds).OnComplete([self, home, onComplete] {
    if (!self) return;
    self->gameObject->SetActive(false);
    self->transform->SetLocalPosition(home);
    if (onComplete) onComplete();
  });
}

void KitchenFoodCookingEffect::Cancel() { engine::Tweens::Kill(transform); }

// ---------------------------------------------------------------- the stove

int StoveController::StoveId() const { return kitchenFo ? static_cast<int>(kitchenFo->furnitureID) : -1; }

// A stove that is hidden, itself or through a parent, does not count as available even when it has
// no customer.
bool StoveController::IsAvailable() const { return IsNotServingAnyone() && gameObject->activeInHierarchy(); }

void StoveController::Awake() {
  RequestAttribute();
  HideEffects();
  if (_serveFoodNode) _serveFoodNode->gameObject->SetActive(false);
}

void StoveController::OnEnable() {
  // The flag pairs each registration with one removal, so a repeated enable does not add a second
  // listener.
  if (listening_) return;
  engine::Messenger::AddListener(BuyItemEvent::StoveUpgradeSuccess, this, &StoveController::OnStoveUpgradeSuccess);
  listening_ = true;
}

void StoveController::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(BuyItemEvent::StoveUpgradeSuccess, this, &StoveController::OnStoveUpgradeSuccess);
  listening_ = false;
}

void StoveController::RequestAttribute() {
  APICaller* api = Api();
  // StoveId is -1 without a furniture object, and there is then nothing to ask the server for.
  if (api == nullptr || StoveId() < 0) return;
  engine::Ref<StoveController> self(this);
  // A failed request changes nothing: the stove keeps its star and attribute.
  api->GetStove_ReducePrepTime(StoveId(), [self](const GameData::Furniture::Attribute& attribute) {
    if (!self) return;
    self->currentStar = attribute.star;
    self->reducePrepTime = attribute.value;
  });
}

void StoveController::OnStoveUpgradeSuccess(int stoveID, int star) {
  // The event names one stove, so others ignore it, as does a stove already at that star. The new
  // star is not taken from the event but from the server's answer, together with the matching
  // attribute.
  if (stoveID == StoveId() && star != currentStar) RequestAttribute();
}

void StoveController::BroadCastEvent_StoveUpgradeSuccess(int stoveID, int star) {
  Utilities::BroadCastEvent::EventStoveUpgradeSuccess(stoveID, star);
}

void StoveController::HideEffects() {
  if (fireCookingEffect) fireCookingEffect->HideEffectAnimation();
  if (smokeCookingEffect) smokeCookingEffect->HideEffectAnimation();
}

void StoveController::SetStoveServingToTheCustomer(engine::PoolRef<NormalCustomer> customer) {
  // The object is read before the move below empties the parameter. The plain Ref marks the stove
  // as taken, while the PoolRef identifies the visit that the served dish is announced with.
  customerThisStoveIsServing = customer.object();
  cookingFor_ = std::move(customer);
}

void StoveController::InitStove_FirstTimeOfGame() {
  if (kitchenFoodCookingEffect) kitchenFoodCookingEffect->InitEffect();
  SetCustomerThisStoveServingNull();
}

void StoveController::ChangeStyle(const std::string& styleName) {
  // The effects only store the name; a new style becomes visible at the next
  // PlayCookingEffectAnimation.
  stoveStyleName = styleName;
  if (fireCookingEffect) fireCookingEffect->OnChange_CookingEffectStyle(styleName);
  if (smokeCookingEffect) smokeCookingEffect->OnChange_CookingEffectStyle(styleName);
}

void StoveController::PlayCookingAnimation(engine::PoolRef<NormalCustomer> customer, int recipeId) {
  SetStoveServingToTheCustomer(std::move(customer));
  recipeIDServing = recipeId;
  if (_serveFoodNode) _serveFoodNode->InitServeFoodNode(recipeId);
  // The position is set for each dish, so one that was moved towards its target earlier starts on
  // the pan again. The Rustic stove holds its dish 1.3 units higher.
  if (kitchenFoodCookingEffect) {
    kitchenFoodCookingEffect->transform->SetLocalPosition(stoveStyleName == RusticStyle ? engine::Vector3{0, 1.3f, 0}
                                                                                        : engine::Vector3{0, 0, 0});
  }
  if (stoveStyleName == RusticStyle) {
    if (rusticStove) rusticStove->SetActive(false);
    if (rusticStoveOpen) rusticStoveOpen->SetActive(true);
  }
  if (fireCookingEffect) fireCookingEffect->PlayCookingEffectAnimation();
  if (smokeCookingEffect) smokeCookingEffect->PlayCookingEffectAnimation();
  if (kitchenFoodCookingEffect) kitchenFoodCookingEffect->OnDoCookingEffect();

  const DataManager* data = Data();
  // The attribute is added with its sign: 5 s with -1.5 cooks for 3.5 s, while 3 s with -4 gives
  // -1 and takes the immediate branch below.
  finalCookingTime = CookingSeconds(data != nullptr ? data->cookingTime : 0.0f, reducePrepTime);
  // An earlier reveal still running would otherwise go on writing the clip value alongside the new
  // one.
  engine::Tweens::Kill(this);
  // A dish that needs no time (the attribute outweighs the cooking time) is
  // done at once; it is still handed over the usual 0.5 s later.
  if (finalCookingTime <= 0) {
    // No tween runs in this branch, so the dish is set to fully revealed by hand.
    if (kitchenFoodCookingEffect) kitchenFoodCookingEffect->OnChangeClippingValue(1);
    OnCookingDone();
    return;
  }
  engine::Ref<StoveController> self(this);
  RevealDish(finalCookingTime, [self] {
    if (self) self->OnCookingDone();
  });
}

void StoveController::RevealDish(float seconds, std::function<void()> done) {
  engine::Ref<StoveController> self(this);
  engine::Tweens::To(
      [self] {
        // With no dish effect the getter answers 0 and the setter does nothing, but the tween
        // still runs its full time, so cooking ends on schedule without the visuals.
        return self && self->kitchenFoodCookingEffect ? self->kitchenFoodCookingEffect->ClippingValue() : 0.0f;
      },
      [self](float v) {
        if (self && self->kitchenFoodCookingEffect) self->kitchenFoodCookingEffect->OnChangeClippingValue(v);
      },
      1.0f, seconds)
      .SetEase(engine::Ease::Linear)
      .SetTarget(this)
      .OnComplete(std::move(done));
}

void StoveController::OnCookingDone() {
  if (stoveStyleName == RusticStyle) {
    if (rusticStove) rusticStove->SetActive(true);
    if (rusticStoveOpen) rusticStoveOpen->SetActive(false);
  }
  HideEffects();
  if (_serveFoodNode) _serveFoodNode->Enable_CanPressServeFood();
  // Any earlier wait is stopped before its handle is overwritten, so one hand-over at most is
  // pending.
  _waitToServeCustomer.Stop();
  _waitToServeCustomer = StartCoroutine(WaitToServe());
}

engine::Routine StoveController::WaitToServe() {
  co_await engine::WaitForSeconds{DELAY_TO_SERVE};
  ServeFood();
}

void StoveController::ServeFood() {
  // ServeFood is public and may run before the delay is over; stopping the wait keeps it from
  // serving the same dish again.
  _waitToServeCustomer.Stop();
  if (kitchenFoodCookingEffect) {
    // Without a target transform the dish heads for the stove's own position.
    const engine::Vector3 target = _targetToMoveRecipe ? _targetToMoveRecipe->position() : transform->position();
    kitchenFoodCookingEffect->MoveRecipeToTarget(target);
  }
  DDOL* ddol = DDOL::Instance();
  const bool firstTutorial = ddol != nullptr && ddol->IntroController &&
                             ddol->IntroController->currentIntroId() == ViewId::Tutorial_BuyFurnitureIngredient;
  // The dish is announced with the visit it was cooked for: a pooled object
  // that has become another customer meanwhile is not that visit.
  if (!firstTutorial && customerThisStoveIsServing) onDishServed.Invoke(DishServed{this, cookingFor_, recipeIDServing});
  // The recipe and the customer are cleared after the signal, because the announcement carries the
  // recipe and is made only while a customer is set.
  recipeIDServing = 0;
  // An inactive stove skips the whole reset: it keeps its customer, and so stays unavailable,
  // until something else clears it.
  if (gameObject->activeInHierarchy()) {
    SetCustomerThisStoveServingNull();
    HideEffects();
    if (kitchenFoodCookingEffect) {
      kitchenFoodCookingEffect->InitEffect();
      kitchenFoodCookingEffect->Cancel();
    }
    engine::Tweens::Kill(this);
    _waitToServeCustomer.Stop();
    if (_serveFoodNode) _serveFoodNode->gameObject->SetActive(false);
  } else {
    Utilities::DebugUtil::LogWarning(fmt::format("{0} - MakeStoveIsAvailable() at {1}, BUT table gameObject.activeInHierarchy: {2}",
                                                 gameObject->name, engine::Time::time(), gameObject->activeInHierarchy()));
  }
}

void StoveController::Tutorial_PlayCookingAnim() {
  if (!kitchenFoodCookingEffect) return;
  kitchenFoodCookingEffect->OnDoCookingEffect();
  engine::Ref<StoveController> self(this);
  // The tutorial's reveal ends by hiding the effects instead of going through OnCookingDone, so no
  // hand-over follows and no customer or recipe is needed.
  RevealDish(TUTORIAL_COOKING_TIME, [self] {
    if (self) self->HideEffects();
  });
}
