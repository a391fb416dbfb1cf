#pragma once
// The play screen's parts: the rice bowl with one picture layer per
// ingredient (a portion added right after another can merge into that one's
// picture: a double portion), the ingredient plates that the player drags
// copies from and that keep the stock of limited ingredients, and the
// recipe strip that names the bowl's steps and ticks them off.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "frame/Animation/AutoDeactive.h"
#include "frame/Input/DragComponents.h"
#include "frame/Widgets/StateView.h"
#include "minigames/Chirashi/Content.h"
#include "minigames/EventDispatcher.h"

namespace Chirashi {

// ---------------------------------------------------------------- the bowl

class ChirashiBowlItemView : public engine::Component {
 public:
  IngredientItem _type = IngredientItem::None;
  std::vector<ChirashiItemRecipeData> _lisRecipe;
  engine::Ref<StateView> stateView;  // 0 hidden, 1 one portion, then the merged pictures

  // One portion when hidden; a layer already showing keeps its state.
  void AddRecipe(IngredientItem item);
  // The first merge rule naming item sets its state: true; false when none names it.
  bool CheckAndAddRecipe(IngredientItem item);
  void Clear();
  IngredientItem GetType() const { return _type; }
  // The picture the layer shows now; empty when hidden.
  std::string CurrentSprite() const;
};

class ChirashiBowlView : public engine::Component {
 public:
  std::vector<engine::Ref<ChirashiBowlItemView>> items;
  bool isCurrentDoubleItem = false;
  int itemIdx = 0;

  // Shows an accepted ingredient; last is the bowl's last ingredient (None
  // at the start of a bowl and after a theft).
  void AddItem(IngredientItem added, IngredientItem last);
  // Hides the first layer of lastIngredient and returns a copy of it as it
  // looked (an inactive picture at the layer's place, for the thief to
  // carry); null when no layer has it. Clears the double flag.
  engine::GameObject* RevertItem(IngredientItem lastIngredient);
  void Clear();
};

// ---------------------------------------------------------------- plates

class ChirashiItemStateView : public engine::Component {
 public:
  engine::Ref<StateView> _stateView;  // 0 full, 1 half, 2 empty
  int currentState = 0;
  int maxState = 2;

  void Start() override;
  void Refesh();
  void Take();
  void updateState(int state);
};

class ChirashiItemView : public engine::Component {
 public:
  IngredientItem _type = IngredientItem::None;
  engine::Ref<ChirashiItemStateView> _stateView;
  engine::Ref<DragAndCloneObject> _dragObject;
  engine::Ref<AutoDeactive> vfx;
  std::vector<int> stateValue{0, 2};  // t0, t1
  bool _isLimited = false;
  int current = 5;
  int max = 5;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnRefill(const MiniGame::Payload& params);
  // The drag widget's press, right after it spawned the dragged copy.
  void OnStartDraging();
  void UpdateView();
  void UpdateState();
  void Take();
  void TakeAll(bool forced);
  void Refresh();
  // Gives back n uses (a stolen portion), never above the full stock.
  void GiveBack(int n);
  IngredientItem GetIngredientType() const { return _type; }
  void SetLimited(bool value) { _isLimited = value; }
  bool isLimited() const { return _isLimited; }
};

// ---------------------------------------------------------------- the recipe strip

struct IconRecipe {
  IngredientItem type = IngredientItem::None;
  std::string icon;
};

struct ChirashiIconRecipeAsset {
  std::string iconDefault;
  std::vector<IconRecipe> icons;
  // The first entry's icon for the type, else the default.
  const std::string& GetIconByType(IngredientItem type) const;
};

class ChirashiRecipeItem : public engine::Component {
 public:
  const ChirashiIconRecipeAsset* _iconAsset = nullptr;
  engine::Ref<StateView> _checkState;  // 0 not done, 1 done
  engine::Ref<engine::Image> _imgIcon;
  IngredientItem type = IngredientItem::None;

  void Setup(IngredientItem item);
  void OnDone();
  void OnNotDone();
  bool done() const { return _checkState && _checkState->currentStateIndex == 1; }
};

class ChirashiRecipeList : public engine::Component {
 public:
  engine::Ref<ChirashiRecipeItem> _item;  // the template, hidden
  engine::Ref<engine::Transform> _parentGroup;
  std::vector<engine::Ref<ChirashiRecipeItem>> _itemsCache;
  int currentStep = 0;

  void Start() override;
  void Setup(const std::vector<IngredientItem>& steps);
  void NextStep();
  void Revert(bool isDouble);
  void Clear() { currentStep = 0; }

 private:
  ChirashiRecipeItem* MakeIcon();
};

}  // namespace Chirashi
