/*
 * Switches the parts of a customer's order bubble on and off, with the order and angry bubbles
 * excluding each other and a timer closing the angry face.
 */
#include "restaurant/OrderFoodNode.h"

#include "engine/Timers.h"
#include "engine/ui/Graphic.h"
#include "frame/Services.h"
#include "server/DataManager.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool value) {
  if (go) go->SetActive(value);
}
}  // namespace

void OrderFoodNode::LoadRecipeImage(int idRecipe) {
  if (!recipeImage) return;
  const DataManager* data = Data();
  recipeImage->sprite = data != nullptr && data->allRecipeAsset ? data->allRecipeAsset->GetImage(idRecipe) : std::string();
  recipeImage->preserveAspect = true;
  recipeImage->gameObject->SetActive(true);
}

void OrderFoodNode::ShowOrder() {
  gameObject->SetActive(true);
  SetActive(bubbleOrder, true);
  SetActive(bubbleAngry, false);
}

void OrderFoodNode::ShowAngry() {
  gameObject->SetActive(true);
  SetActive(bubbleOrder, false);
  SetActive(bubbleAngry, true);
  engine::Ref<OrderFoodNode> self(this);
  // Restarts the 3 s when the face is asked for again: without the cancel, the first timer would
  // close the second showing early.
  hideAngry_.Cancel();
  hideAngry_ = engine::Timers::Register(TIME_SHOW_ANGRY, [self] {
    if (self) self->Hide();
  }, this);
}

void OrderFoodNode::Show() { gameObject->SetActive(true); }

// Reset turns the recipe picture off too, and ShowOrder does not turn it back on, so a later order
// needs LoadRecipeImage again.
void OrderFoodNode::Hide() {
  gameObject->SetActive(false);
  Reset();
}

void OrderFoodNode::Reset() {
  // A face from an earlier showing must not hide a later order.
  hideAngry_.Cancel();
  SetActive(invalidIcon, false);
  SetActive(bubbleOrder, false);
  SetActive(bubbleAngry, false);
  if (recipeImage) recipeImage->gameObject->SetActive(false);
}

void OrderFoodNode::ShowInvalidIcon() { SetActive(invalidIcon, true); }
void OrderFoodNode::HideInvalidIcon() { SetActive(invalidIcon, false); }
