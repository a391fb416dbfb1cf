#pragma once
// Small scene parts the restaurant is built from: the variants of the
// tappable world node (frame/Input/GameNode.h), the unlock effect of a
// furniture piece just bought, and the cooked dish shown over a stove.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"
#include "frame/Input/GameNode.h"

namespace engine {
class SpriteRenderer;
}
class StoveController;

// Loads the scene of build index 1 on a tap (not after a hold or while a pop-up is open).
class GoToNode : public GameNode::Node {
 public:
  static constexpr int kSceneBuildIndex = 1;
  void Click() override;
};

// A tap only marks the UI as showing; the merchant's view opens elsewhere.
class UniqueMerchantNode : public GameNode::Node {
 public:
  void Click() override;
};

class DoorNode : public GameNode::Node {
 public:
  void Click() override {}
};

// The appear effect of a furniture piece: shown when the piece is bought,
// never for a piece shown when the restaurant loads.
class FurnitureUnlockEvent : public engine::Component {
 public:
  void Init();
  void PlayAnimation();
};

// The dish icon over a stove while it cooks. The stove hands the dish over
// by itself; a press on it does nothing.
class ServeFoodNode : public engine::Component {
 public:
  engine::Ref<StoveController> stoveController;
  std::vector<engine::Ref<engine::SpriteRenderer>> recipeSprites;
  std::string tutorialRecipeSprite;
  bool _isCanPress = false;

  void InitServeFoodNode(int recipeIDServing);
  void LoadRecipeImage(int recipeIDServing);
  void Enable_CanPressServeFood() { _isCanPress = true; }
  void Click() {}
  void Tutorial_PutARecipeOnStove();
  void Tutorial_HideRecipe();
};
