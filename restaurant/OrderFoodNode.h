#pragma once
// The order bubble above a customer's head: the ordered recipe's picture in
// an order bubble, an icon when the server says it cannot be served yet, and
// an angry face for 3 s when the customer leaves angry. A tap on it does
// nothing.
#include <string>

#include "engine/Object.h"
#include "engine/Timers.h"
#include "frame/Buttons/MapNode.h"

namespace engine {
class Image;
}

class OrderFoodNode : public Map::MapNode {
 public:
  static constexpr float TIME_SHOW_ANGRY = 3.0f;

  engine::Ref<engine::GameObject> bubbleOrder;
  engine::Ref<engine::GameObject> bubbleAngry;
  engine::Ref<engine::GameObject> invalidIcon;
  engine::Ref<engine::Image> recipeImage;

  void LoadRecipeImage(int idRecipe);
  void ShowOrder();
  void ShowAngry();
  void Show();
  void Hide();
  void Reset();
  void ShowInvalidIcon();
  void HideInvalidIcon();

 private:
  engine::TimerHandle hideAngry_;
};
