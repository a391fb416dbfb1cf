/*
 * Switches one ingredient icon between its plain look and its jelly state by swapping two sprites,
 * two colliders and the tag on the icon's object. Change makes the swap one way; DestroyJelly
 * scores the hit, asks the spawner for a replacement and ends in ChangeBackToItem, which restores
 * the plain icon on the same object. Contact code elsewhere reads the tag, so it has to move
 * together with the sprite and collider. OnDestroy takes the icon out of the managers' lists.
 */
#include "prep_rumble/Jelly.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Sound/AudioConstant.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSound.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "prep_rumble/RumbleTypes.h"

namespace PrepRumble {

using Audio = Sound::AudioConstant;

void Jelly::Awake() {
  if (jellySprite) jellySprite->gameObject->SetActive(false);
  if (jellyCol) jellyCol->SetEnabled(false);
}

void Jelly::Start() {
  if (ingredientItem) gameManager = ingredientItem->gameManager;
  SetEnabled(false);
}

void Jelly::Change(const std::string& sprite) {
  // Covers a call that comes before Start has cached the manager.
  if (!gameManager && ingredientItem) gameManager = ingredientItem->gameManager;
  ChangeToJellySprite(sprite);
  ChangeToJellyCollider();
  if (shadowRenderer) shadowRenderer->sprite = shadowJellySprite;
  if (scaleToJelly) scaleToJelly->Begin();
}

void Jelly::ChangeToJellySprite(const std::string& sprite) {
  if (itemSprite) itemSprite->gameObject->SetActive(false);
  if (jellySprite) {
    jellySprite->sprite = sprite;
    jellySprite->gameObject->SetActive(true);
  }
  ChangeToObstacleTag();
}

void Jelly::ChangeToObstacleTag() {
  // With this tag the icon is a target for LinkageTrigger and is passed over by the caramel, ice
  // and butter contacts, which look for RumbleTags::Item.
  if (ingredientItem) ingredientItem->gameObject->tag = RumbleTags::Obstacle;
}

void Jelly::ChangeToJellyCollider() {
  if (itemCol) itemCol->SetEnabled(false);
  if (jellyCol) jellyCol->SetEnabled(true);
}

void Jelly::DestroyJelly() {
  PlaySound(Audio::PrepRumble_Jelly_Destroyed);
  if (!gameManager && ingredientItem) gameManager = ingredientItem->gameManager;
  if (gameManager) {
    const engine::Vector3 position = transform->position();
    gameManager->IncreaseScoreAndFever(Score);
    gameManager->SpawnDestroyAnimAtPosition(position);
    if (gameManager->orderManager) gameManager->orderManager->CollectObstacleCleared(ObstacleType::Jelly, position);
    if (gameManager->spawningManager) gameManager->spawningManager->ResetLinkageCount();
    // This only starts a delayed placement: RenewJellyCo waits at least 0.3 s, so ChangeBackToItem
    // below has already cleared becameJelly, and this icon no longer counts as a jelly when the
    // limit is checked.
    RenewJelly();
  } else if (engine::Application::isDebugBuild()) {
    engine::Log::Warning("DestroyJelly(), gameManager == null");
  }
  ChangeBackToItem();
}

void Jelly::ChangeBackToItem() {
  if (gameManager && gameManager->spawningManager) {
    gameManager->spawningManager->ResetLinkageCount();
  } else if (engine::Application::isDebugBuild()) {
    engine::Log::Warning("ChangeBackToItem(), gameManager == null");
  }
  if (jellyScaleToItem) jellyScaleToItem->Begin();
  if (ingredientItem) {
    ingredientItem->ItemGonnaBeDestroy = false;
    ingredientItem->becameJelly = false;
  }
  if (itemCol) itemCol->SetEnabled(true);
  if (jellyCol) jellyCol->SetEnabled(false);
  if (itemSprite) itemSprite->gameObject->SetActive(true);
  if (jellySprite) jellySprite->gameObject->SetActive(false);
  ChangeToItemTag();
}

void Jelly::ChangeToItemTag() {
  if (ingredientItem) ingredientItem->gameObject->tag = RumbleTags::Item;
}

void Jelly::RenewJelly() {
  if (gameManager && gameManager->spawningManager) gameManager->spawningManager->RenewObstacle(ObstacleType::Jelly);
}

void Jelly::SelfRemoveFromAllItemAndSelected() {
  if (gameManager && ingredientItem) gameManager->RemoveItemFromAllItemsAndSelectedItems(ingredientItem.get());
}

void Jelly::RemoveReference() {
  SelfRemoveFromAllItemAndSelected();
  if (gameManager && gameManager->spawningManager) {
    gameManager->spawningManager->ItemDestroyRemoveFromSurroundingList(gameObject);
  }
}

void Jelly::OnDestroy() { RemoveReference(); }

}  // namespace PrepRumble
