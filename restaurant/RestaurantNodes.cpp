/*
 * Taps on the world nodes are dropped during a hold or while DataManager reports an open UI;
 * otherwise they load a scene or raise that flag. With no DataManager the tap goes through. The
 * unlock effect and the dish icon work by switching their own object on and off.
 */
#include "restaurant/RestaurantNodes.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "restaurant/StoveController.h"
#include "server/DataManager.h"

void GoToNode::Click() {
  DataManager* data = Data();
  if (IsCallHoldFunction || (data != nullptr && data->isShowingUI)) return;
  if (data != nullptr) data->isShowingUI = false;
  engine::SceneManager::LoadSceneAsync(kSceneBuildIndex);
}

void UniqueMerchantNode::Click() {
  if (IsCallHoldFunction) {
    Utilities::DebugUtil::LogWarning("UniqueMerchantNode.Click() return 'cause IsCallHoldFunction = true");
    return;
  }
  DataManager* data = Data();
  if (data != nullptr && data->isShowingUI) {
    Utilities::DebugUtil::LogWarning("UniqueMerchantNode.Click() return 'cause DataManager.IsShowingUI = true");
    return;
  }
  // Raising the flag makes later taps on this node return early until something lowers it again.
  if (data != nullptr) data->isShowingUI = true;
}

void FurnitureUnlockEvent::Init() {
  if (gameObject->activeSelf()) gameObject->SetActive(false);
}

void FurnitureUnlockEvent::PlayAnimation() { gameObject->SetActive(true); }

void ServeFoodNode::InitServeFoodNode(int recipeIDServing) {
  _isCanPress = false;
  for (const auto& r : recipeSprites) {
    if (r) r->sprite.clear();
  }
  LoadRecipeImage(recipeIDServing);
}

void ServeFoodNode::LoadRecipeImage(int recipeIDServing) {
  const DataManager* data = Data();
  // With no recipe asset to ask, the name is empty: the renderers go blank, yet the object is
  // still shown.
  const std::string sprite =
      data != nullptr && data->allRecipeAsset ? data->allRecipeAsset->GetImage(recipeIDServing) : std::string();
  for (const auto& r : recipeSprites) {
    if (r) r->sprite = sprite;
  }
  gameObject->SetActive(true);
}

void ServeFoodNode::Tutorial_PutARecipeOnStove() {
  _isCanPress = false;
  // An empty tutorial sprite leaves the previous picture in place instead of clearing it.
  if (!tutorialRecipeSprite.empty()) {
    for (const auto& r : recipeSprites) {
      if (r) r->sprite = tutorialRecipeSprite;
    }
  }
  if (stoveController) stoveController->Tutorial_PlayCookingAnim();
  gameObject->SetActive(true);
}

void ServeFoodNode::Tutorial_HideRecipe() {
  gameObject->SetActive(false);
  for (const auto& r : recipeSprites) {
    if (r) r->sprite.clear();
  }
}
