/*
 * Shows what is in the bowl, how much each plate still holds and how far the recipe has come. A
 * portion goes first to the layer of the ingredient before it, which may merge the two, and
 * otherwise to its own layer; a theft copies a layer's picture and hides the layer. A plate's
 * count falls through Take or TakeAll, passes through UpdateView to the stock picture, and at zero
 * a new drag opens the refill pop-up, whose ITEM_REFILL event brings the stock back. Bowl and
 * strip don't call each other: their caller must keep both in step.
 */
#include "minigames/Chirashi/Bowl.h"

#include <algorithm>

#include "engine/MessageBus.h"
#include "engine/ui/RectTransform.h"
#include "frame/Events.h"
#include "minigames/Chirashi/GamePlayView.h"

namespace Chirashi {

namespace {

void NextTutorialStep() {
  if (IsChirashiTutorialRunning()) engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
}

}  // namespace

// ---------------------------------------------------------------- bowl layers

void ChirashiBowlItemView::AddRecipe(IngredientItem) {
  if (!stateView) return;
  // State 0 alone moves to 1, so a layer that shows a merged picture isn't set back to a single
  // portion.
  if (stateView->currentStateIndex == 0) stateView->SetState(1);
}

bool ChirashiBowlItemView::CheckAndAddRecipe(IngredientItem item) {
  // Rules are tried in list order and the first match decides. A match counts as merged even when
  // there is no state view to show it.
  for (const ChirashiItemRecipeData& rule : _lisRecipe) {
    if (rule.type != item) continue;
    if (stateView) stateView->SetState(rule.state);
    return true;
  }
  return false;
}

void ChirashiBowlItemView::Clear() {
  if (stateView) stateView->SetState(0);
}

std::string ChirashiBowlItemView::CurrentSprite() const {
  if (!stateView) return {};
  const int state = stateView->currentStateIndex;
  // State 0 is the hidden child and has no picture to report. The upper bound guards the index
  // before it is turned into an unsigned one.
  if (state <= 0 || state >= static_cast<int>(stateView->stateChildren.size())) return {};
  engine::GameObject* child = stateView->stateChildren[static_cast<std::size_t>(state)].get();
  auto* image = child != nullptr ? child->GetComponent<engine::Image>() : nullptr;
  return image != nullptr ? image->sprite : std::string();
}

// ---------------------------------------------------------------- the bowl

void ChirashiBowlView::AddItem(IngredientItem added, IngredientItem last) {
  // With no last ingredient there is nothing to merge into, so the portion goes straight to its
  // own layer.
  if (last != IngredientItem::None) {
    isCurrentDoubleItem = false;
    bool merged = false;
    for (const auto& layer : items) {
      if (layer && layer->GetType() == last) merged = layer->CheckAndAddRecipe(added);
    }
    // The older layer's picture now stands for both portions. Returning here keeps the added
    // ingredient's own layer as it is and leaves itemIdx alone.
    if (merged) {
      isCurrentDoubleItem = true;
      return;
    }
  }
  for (const auto& layer : items) {
    if (!layer || layer->GetType() != added) continue;
    layer->AddRecipe(added);
    // Later siblings are drawn over earlier ones, so the newest layer lands on top: the third
    // unmerged portion since Clear gets index 2.
    layer->transform->SetSiblingIndex(itemIdx);
    itemIdx += 1;
  }
}

engine::GameObject* ChirashiBowlView::RevertItem(IngredientItem lastIngredient) {
  isCurrentDoubleItem = false;
  for (const auto& layer : items) {
    if (!layer || layer->GetType() != lastIngredient) continue;
    // The copy: the layer's picture as it is now, where the layer is.
    const std::string sprite = layer->CurrentSprite();
    // Position and anchors depend on the parent, so the copy is made under the layer's own parent
    // and takes over its values. A layer with a plain transform gives a copy with the default
    // placing.
    auto* source = dynamic_cast<engine::RectTransform*>(layer->transform);
    engine::GameObject* copy =
        engine::GameObject::CreateWith<engine::RectTransform>("StolenPortion", layer->transform->parent());
    auto* rect = static_cast<engine::RectTransform*>(copy->transform);
    if (source != nullptr) {
      rect->SetAnchors(source->anchorMin(), source->anchorMax());
      rect->SetPivot(source->pivot());
      rect->SetSizeDelta(source->sizeDelta());
      rect->SetAnchoredPosition(source->anchoredPosition());
    }
    auto* image = copy->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    // This must follow the reading of the sprite: once the layer is in state 0, CurrentSprite
    // returns an empty string.
    layer->Clear();
    return copy;
  }
  return nullptr;
}

void ChirashiBowlView::Clear() {
  itemIdx = 0;
  isCurrentDoubleItem = false;
  for (const auto& layer : items) {
    if (layer) layer->Clear();
  }
}

// ---------------------------------------------------------------- plate looks

void ChirashiItemStateView::Start() { Refesh(); }

void ChirashiItemStateView::Refesh() {
  if (_stateView) _stateView->SetState(currentState);
}

void ChirashiItemStateView::Take() { updateState(currentState + 1); }

void ChirashiItemStateView::updateState(int state) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  currentState = std::clamp(state, 0, std::max(0, maxState));
  Refesh();
}

// ---------------------------------------------------------------- plates

void ChirashiItemView::Awake() {
  // The callbacks below hold this reference and test it, so one that fires after the plate is gone
  // does nothing.
  engine::Ref<ChirashiItemView> self(this);
  if (vfx) {
    vfx->onComplete = [self] {
      if (!self) return;
      self->current = self->max;
      self->UpdateView();
    };
  }
  current = max;
  UpdateView();
  if (_dragObject) {
    _dragObject->OnStart = [self] {
      if (self) self->OnStartDraging();
    };
  }
}

// Being switched on fills the plate again, whatever it held before. The subscription lasts just as
// long as the plate is enabled; OnDisable removes it with a listener built from the same object
// and method.
void ChirashiItemView::OnEnable() {
  current = max;
  UpdateView();
  MiniGame::EventDispatcher::Subscribe(MiniGame::EventId::ITEM_REFILL,
                                       MiniGame::EventListener::Of(this, &ChirashiItemView::OnRefill));
}

void ChirashiItemView::OnDisable() {
  MiniGame::EventDispatcher::Unsubscribe(MiniGame::EventId::ITEM_REFILL,
                                         MiniGame::EventListener::Of(this, &ChirashiItemView::OnRefill));
}

void ChirashiItemView::OnRefill(const MiniGame::Payload& params) {
  // The event's first value names the ingredient, so plates of other kinds ignore it. The None
  // test stops a plate without an ingredient from matching an event that carries None.
  if (MiniGame::PayloadAt<IngredientItem>(params, 0) != _type || _type == IngredientItem::None) return;
  // The stock is full again when the effect ends.
  if (vfx) {
    // Switching the effect on is all that happens now; the onComplete set in Awake restores the
    // count later.
    vfx->gameObject->SetActive(true);
  } else {
    current = max;
    UpdateView();
  }
  NextTutorialStep();
}

void ChirashiItemView::OnStartDraging() {
  auto* play = MiniGame::FrameView<UIGamePlayView>(MiniGame::ViewType::GamePlay);
  // A plate with stock left lets the drag go on. Unlimited plates pass here too, since Take
  // doesn't lower their count.
  if ((play != nullptr && play->isPaused()) || current > 0) return;
  // Empty: the dragged copy is thrown away and the refill pop-up asked for.
  if (const auto popup = RefillPopupOf(_type)) {
    if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowPopup(*popup);
  }
  // Stays off until the next UpdateView, for example when the refill effect ends.
  if (_dragObject) _dragObject->interactable = false;
  NextTutorialStep();
}

void ChirashiItemView::UpdateView() {
  UpdateState();
  // Switched on even at zero stock: the press on an empty plate has to reach OnStartDraging, which
  // asks for the refill.
  if (_dragObject) _dragObject->interactable = true;
}

void ChirashiItemView::UpdateState() {
  if (!_stateView) return;
  // With the default thresholds 0 and 2, a stock of 5 to 3 looks full, 2 or 1 half and 0 empty. A
  // missing second value falls back to the first, which leaves no half look.
  const int t0 = stateValue.size() > 0 ? stateValue[0] : 0;
  const int t1 = stateValue.size() > 1 ? stateValue[1] : t0;
  int state = 2;
  if (current > t1) {
    state = 0;
  } else if (current > t0) {
    state = 1;
  }
  _stateView->updateState(state);
}

void ChirashiItemView::Take() {
  if (!_isLimited) return;
  current -= 1;
  UpdateView();
}

void ChirashiItemView::TakeAll(bool forced) {
  // forced empties an unlimited plate as well, which Take can't do.
  if (!_isLimited && !forced) return;
  current = 0;
  UpdateView();
}

void ChirashiItemView::Refresh() {
  current = max;
  UpdateView();
}

void ChirashiItemView::GiveBack(int n) {
  if (!_isLimited || n <= 0) return;
  // With a full stock of 5, giving 2 back to a plate that holds 4 ends at 5.
  current = std::min(max, current + n);
  UpdateView();
}

// ---------------------------------------------------------------- the recipe strip

const std::string& ChirashiIconRecipeAsset::GetIconByType(IngredientItem type) const {
  // The result refers into this asset, so it stays valid only while the asset and its list are
  // unchanged.
  for (const IconRecipe& entry : icons) {
    if (entry.type == type) return entry.icon;
  }
  return iconDefault;
}

void ChirashiRecipeItem::Setup(IngredientItem item) {
  type = item;
  // Icons are reused from one recipe to the next, so an old tick has to go first.
  OnNotDone();
  if (_imgIcon && _iconAsset != nullptr) _imgIcon->sprite = _iconAsset->GetIconByType(item);
}

void ChirashiRecipeItem::OnDone() {
  if (_checkState) _checkState->SetState(1);
}

void ChirashiRecipeItem::OnNotDone() {
  if (_checkState) _checkState->SetState(0);
}

void ChirashiRecipeList::Start() {
  if (_item) _item->gameObject->SetActive(false);
}

ChirashiRecipeItem* ChirashiRecipeList::MakeIcon() {
  if (!_item) return nullptr;
  // A copy of the template: the same parts, named alike.
  engine::GameObject* templ = _item->gameObject;
  auto* source = static_cast<engine::RectTransform*>(templ->transform);
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(
      "RecipeIcon", _parentGroup ? _parentGroup.get() : templ->transform->parent());
  auto* rect = static_cast<engine::RectTransform*>(go->transform);
  rect->SetSizeDelta(source->sizeDelta());
  auto* icon = go->AddComponent<ChirashiRecipeItem>();
  // Without the asset, Setup would leave the icon without a sprite.
  icon->_iconAsset = _item->_iconAsset;
  engine::GameObject* picture = engine::GameObject::CreateWith<engine::RectTransform>("Icon", go->transform);
  auto* pictureRect = static_cast<engine::RectTransform*>(picture->transform);
  pictureRect->SetSizeDelta(source->sizeDelta());
  icon->_imgIcon = picture->AddComponent<engine::Image>();
  icon->_imgIcon->raycastTarget = false;
  if (_item->_checkState) {
    // The check's states: nothing, then the tick of the template.
    auto* templCheck = static_cast<engine::RectTransform*>(_item->_checkState->transform);
    engine::GameObject* check = engine::GameObject::CreateWith<engine::RectTransform>("Check", go->transform);
    auto* checkRect = static_cast<engine::RectTransform*>(check->transform);
    checkRect->SetSizeDelta(templCheck->sizeDelta());
    checkRect->SetAnchoredPosition(templCheck->anchoredPosition());
    // The order of these two children matters: NotDone is state 0 and Done state 1, the numbers
    // OnNotDone and OnDone set. Both must exist before AutoReferenceChildren runs.
    engine::GameObject::CreateWith<engine::RectTransform>("NotDone", check->transform);
    engine::GameObject* tick = engine::GameObject::CreateWith<engine::RectTransform>("Done", check->transform);
    static_cast<engine::RectTransform*>(tick->transform)->SetSizeDelta(templCheck->sizeDelta());
    auto* tickImage = tick->AddComponent<engine::Image>();
    tickImage->sprite = "chirashi_tick";
    tickImage->raycastTarget = false;
    icon->_checkState = check->AddComponent<StateView>();
    icon->_checkState->AutoReferenceChildren();
  }
  return icon;
}

void ChirashiRecipeList::Setup(const std::vector<IngredientItem>& steps) {
  // Hiding first and showing as needed handles a shorter recipe: with five cached icons and three
  // steps, the last two stay hidden. currentStep is not touched here; Clear resets it.
  for (const auto& cached : _itemsCache) {
    if (cached) cached->gameObject->SetActive(false);
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i >= _itemsCache.size()) {
      ChirashiRecipeItem* made = MakeIcon();
      if (made == nullptr) return;
      _itemsCache.emplace_back(made);
    }
    ChirashiRecipeItem* icon = _itemsCache[i].get();
    if (icon == nullptr) continue;
    icon->gameObject->SetActive(true);
    icon->transform->SetSiblingIndex(static_cast<int>(i));
    icon->Setup(steps[i]);
  }
}

void ChirashiRecipeList::NextStep() {
  const int count = static_cast<int>(_itemsCache.size());
  if (currentStep >= 0 && currentStep < count && _itemsCache[static_cast<std::size_t>(currentStep)]) {
    _itemsCache[static_cast<std::size_t>(currentStep)]->OnDone();
  }
  // The step may equal count, which means that there is no further icon to tick.
  currentStep = std::clamp(currentStep + 1, 0, count);
  engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
}

void ChirashiRecipeList::Revert(bool isDouble) {
  const int count = static_cast<int>(_itemsCache.size());
  // From step 3 a double portion goes back to step 1: icon 0 stays ticked and the later ones lose
  // their ticks. The clamp stops the step at 0.
  currentStep = std::clamp(currentStep - (isDouble ? 2 : 1), 0, count);
  for (int i = 0; i < count; ++i) {
    ChirashiRecipeItem* icon = _itemsCache[static_cast<std::size_t>(i)].get();
    if (icon == nullptr) continue;
    if (i < currentStep) {
      icon->OnDone();
    } else {
      icon->OnNotDone();
    }
  }
}

}  // namespace Chirashi
