/*
 * Runs one icon on the board, from pointer input to its removal. Pointer events are filtered by
 * the icon's state and passed to the game manager, which keeps the selection and calls back into
 * the icon to show it. An icon leaves the board either by exploding, which reports its type to the
 * orders, or by being replaced with an obstacle prefab at the same place. Freezing is a stage
 * before the second way: a countdown turns the icon to ice unless it is stopped in time. Jelly is
 * the exception, since the icon stays and only stops taking input.
 */
#include "prep_rumble/BoardItems.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "frame/Events.h"
#include "frame/Sound/AudioConstant.h"
#include "prep_rumble/LinkTimer.h"
#include "prep_rumble/Jelly.h"
#include "prep_rumble/Obstacles.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSound.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "prep_rumble/RumbleUIManager.h"

namespace PrepRumble {

using Audio = Sound::AudioConstant;

namespace {
void SetOn(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void IngredientItem::OnEnable() {
  Hide();
  RandomRotation();
  // The flag pairs each registration with one removal in OnDisable, so enabling the icon again
  // does not add a second listener.
  if (!listening_) {
    engine::Messenger::AddListener(LiteralEvent::RumbleHideHighlight, this, &IngredientItem::HideHighlightAndResetList);
    listening_ = true;
  }
}

void IngredientItem::OnDisable() {
  if (listening_) {
    engine::Messenger::RemoveListener(LiteralEvent::RumbleHideHighlight, this,
                                      &IngredientItem::HideHighlightAndResetList);
    listening_ = false;
  }
}

// Takes the icon out of the manager's lists and the spawner's surrounding list, so that neither
// keeps an entry for a destroyed object.
void IngredientItem::OnDestroy() {
  SelfRemoveFromAllItemAndSelected();
  if (gameManager && gameManager->spawningManager) {
    gameManager->spawningManager->ItemDestroyRemoveFromSurroundingList(gameObject);
  }
}

bool IngredientItem::RoundStopsInput() const {
  return gameManager && (gameManager->isTimeUp || gameManager->IsPausing);
}

void IngredientItem::OnPointerDown(engine::PointerEventData& e) {
  if (becameJelly || ItemGonnaBeDestroy || !gameManager || RoundStopsInput()) return;
  // The local reference serves both calls, so the second does not depend on what the first does to
  // this icon's own member.
  engine::Ref<RumbleGameManager> manager = gameManager;
  manager->ItemDown(this);
  manager->BeginPointerTrace(e, this);
  PlayScaleUpAnim();
}

void IngredientItem::OnPointerEnter(engine::PointerEventData& e) {
  // The linking pointer's way since it was last seen ends here; walking it
  // offers this icon last, after every icon the pointer crossed on the way.
  if (gameManager && gameManager->TracePointerTo(e.pointerId, e.position)) return;
  OfferToLink();
}

// Checks the icon's state itself, because a caller that walks the pointer's way may reach icons
// that are jelly or about to go.
void IngredientItem::OfferToLink() {
  if (becameJelly || ItemGonnaBeDestroy || !gameManager || RoundStopsInput()) return;
  gameManager->ItemEnter(this);
}

void IngredientItem::OnPointerUp(engine::PointerEventData& e) {
  if (becameJelly || ItemGonnaBeDestroy || !IsSelected || !gameManager || RoundStopsInput()) return;
  engine::Ref<RumbleGameManager> manager = gameManager;
  // Icons crossed in the release's own frame still join before the link closes.
  manager->TracePointerTo(e.pointerId, e.position);
  // Asked again because the trace above can change the link, and this icon may no longer be part
  // of it.
  if (IsSelected) manager->ItemUp();
}

void IngredientItem::Hide() {
  SetOn(explosionEffect, false);
  SetOn(shadow, false);
  SetOn(highlight, false);
  SetOn(ice, false);
  if (linkageTrigger) linkageTrigger->gameObject->SetActive(false);
}

void IngredientItem::RandomRotation() { transform->SetLocalEulerZ(engine::Random::Range(0.0f, 360.0f)); }

void IngredientItem::SetGameManager(RumbleGameManager* manager) { gameManager = manager; }

void IngredientItem::SetIsSelected(bool value) {
  // The press animation plays only on selecting, while the shadow follows the value both ways.
  if (value) PlayScaleUpAnim();
  IsSelected = value;
  SetOn(shadow, value);
}

void IngredientItem::PlayScaleUpAnim() {
  if (iconPressTransition) iconPressTransition->Begin();
}

void IngredientItem::ShowHighlight() {
  if (highlight && !highlight->activeSelf()) highlight->SetActive(true);
}

void IngredientItem::HideHighlight() { SetOn(highlight, false); }

void IngredientItem::HideHighlightAndResetList() { HideHighlight(); }

void IngredientItem::ShowLinkageTrigger() {
  if (linkageTrigger) linkageTrigger->gameObject->SetActive(true);
}

void IngredientItem::ShowExplosionFx() {
  SetOn(shadow, false);
  SetOn(explosionEffect, true);
}

void IngredientItem::DestroyByExplosion() {
  ShowExplosionFx();
  engine::Routines::Run(ExplodeAndGo(), this);
}

// The pause lets the explosion effect show before the icon counts as cleared. The position is read
// after it, so the order check and the destroy animation use the place where the icon is by then.
// The object itself goes 0.1 s later.
engine::Routine IngredientItem::ExplodeAndGo() {
  co_await engine::WaitForSeconds{0.3f};
  const engine::Vector3 pos = transform->position();
  if (gameManager && gameManager->orderManager) gameManager->orderManager->CheckOrderTypeOfItemCleared(ingredientType, pos);
  if (gameManager) gameManager->SpawnDestroyAnimAtPosition(pos);
  PlaySound(Audio::PrepRumble_Item_Destroyed);
  engine::Object::Destroy(gameObject, 0.1f);
}

void IngredientItem::JellyExplode() {
  if (jelly) jelly->DestroyJelly();
}

void IngredientItem::DestroyJelly() {
  if (jelly) jelly->DestroyJelly();
}

void IngredientItem::StickWithCaramel() {
  // IsFreeze marks an icon held by caramel, IsFrozen one that is turning to ice. They are separate
  // flags, though both lock the body with the same constraints.
  if (IsFreeze) return;
  if (rigid) rigid->SetConstraints(engine::kFreezeAll);
  IsFreeze = true;
}

void IngredientItem::UnFreeze() {
  if (rigid) rigid->SetConstraints(engine::kConstraintsNone);
  IsFreeze = false;
}

// Starts the ice stage: the body is locked, the ice shown and the countdown begun. Jelly icons are
// left alone, and once time is up a running countdown is stopped and no new one starts.
void IngredientItem::BeginFrozen() {
  HideLinkageTimerWhenSelectingThis();
  if (becameJelly) return;
  if (gameManager && gameManager->isTimeUp) {
    KillIceRoutine();
    return;
  }
  if (rigid) rigid->SetConstraints(engine::kFreezeAll);
  SetOn(ice, true);
  // The old countdown is stopped first, so freezing an icon twice restarts the wait; otherwise two
  // countdowns would each turn it to ice.
  KillIceRoutine();
  _becomeIceCo = engine::Routines::Run(BecomeIceCountdown(), this);
  IsFrozen = true;
}

engine::Routine IngredientItem::BecomeIceCountdown() {
  co_await engine::WaitForSeconds{kFrozenSeconds};
  BecomeIce(false);
}

// Reverses BeginFrozen completely. Stopping the countdown matters most, since it would still
// replace the icon with ice after the body was released.
void IngredientItem::UnFrozen() {
  IsFrozen = false;
  SetOn(ice, false);
  if (rigid) rigid->SetConstraints(engine::kConstraintsNone);
  KillIceRoutine();
}

void IngredientItem::KillIceRoutine() {
  if (_becomeIceCo.IsRunning()) _becomeIceCo.Stop();
}

// Loads the obstacle in the background and removes the icon after destroyDelay without waiting for
// the load. An empty prefab name reaches this point when there is no spawning manager.
void IngredientItem::TurnIntoObstacle(const std::string& prefab, float destroyDelay) {
  const engine::Vector3 position = transform->position();
  engine::Ref<RumbleGameManager> manager = gameManager;
  engine::Ref<RumbleSpawningManager> spawner = manager ? manager->spawningManager : nullptr;
  auto op = engine::Assets::InstantiateAsync(prefab, transform->parent());
  // The icon may be destroyed before the load ends, so the callback captures the position and the
  // two managers by value and does not touch this.
  op->OnCompleted([position, manager, spawner](engine::InstantiateOperation& done) {
    // A failed load leaves the place empty until the refill fills it.
    if (done.status != engine::AsyncStatus::Succeeded || done.result == nullptr) return;
    done.result->transform->SetPosition(position);
    if (auto* obstacle = done.result->GetComponent<ObstacleItem>()) obstacle->InitManager(manager.get(), spawner.get());
  });
  engine::Object::Destroy(gameObject, destroyDelay);
}

void IngredientItem::BecomeIce(bool isFirstTimeSpawnIce) {
  HideLinkageTimerWhenSelectingThis();
  SetIsSelected(false);
  // Ice placed by the first spawn appears without sound or animation; ice from the countdown
  // passes false and gets both.
  if (!isFirstTimeSpawnIce) {
    PlaySound(Audio::PrepRumble_Item_Turn_Into_Ice);
    if (gameManager) gameManager->SpawnDestroyAnimAtPosition(transform->position());
  }
  const std::string prefab = gameManager && gameManager->spawningManager ? gameManager->spawningManager->iceCubeObstacle
                                                                         : std::string();
  TurnIntoObstacle(prefab, 0.1f);
}

void IngredientItem::BecomeButter() {
  HideLinkageTimerWhenSelectingThis();
  // Frozen icons already have a countdown to ice and jelly icons keep their form, so neither
  // becomes butter. The link timer is hidden before this check, so it goes even when the change is
  // refused.
  if (IsFrozen || becameJelly) return;
  SetIsSelected(false);
  if (gameManager) gameManager->SpawnDestroyAnimAtPosition(transform->position());
  const std::string prefab = gameManager && gameManager->spawningManager ? gameManager->spawningManager->butterObstacle
                                                                         : std::string();
  TurnIntoObstacle(prefab, 0.05f);
}

// Follows the same refusals as BecomeButter but plays no destroy animation and leaves the
// selection alone.
void IngredientItem::BecomeCaramel() {
  HideLinkageTimerWhenSelectingThis();
  if (IsFrozen || becameJelly) return;
  const std::string prefab = gameManager && gameManager->spawningManager ? gameManager->spawningManager->caramelObstacle
                                                                         : std::string();
  TurnIntoObstacle(prefab, 0.05f);
}

void IngredientItem::BecomePotato() {
  HideLinkageTimerWhenSelectingThis();
  if (IsFrozen || becameJelly) return;
  const std::string prefab = gameManager && gameManager->spawningManager ? gameManager->spawningManager->potatoObstacle
                                                                         : std::string();
  TurnIntoObstacle(prefab, 0.05f);
}

void IngredientItem::BecomeJellyItem(const std::string& sprite) {
  SetIsSelected(false);
  if (IsFrozen || becameJelly) return;
  if (jelly) jelly->Change(sprite);
  // From here on the pointer handlers ignore the icon, and the changes to butter, caramel or
  // potato are refused.
  becameJelly = true;
  if (jelly) jelly->SetEnabled(true);
  RumbleSpawningManager::PlaySoundObstacleSpawning();
}

void IngredientItem::HideLinkageTimerWhenSelectingThis() {
  // The condition spares the timer when it is shown at another icon.
  if (ShowingTimerAtThis && gameManager && gameManager->uiManager) gameManager->uiManager->HideLinkageTimer();
}

void IngredientItem::AddToListOfAllItemSurroundButters() {
  if (!gameManager || !gameManager->spawningManager) return;
  auto& list = gameManager->spawningManager->listOfAllItemSurroundButters;
  // An icon next to two butters is still listed once, which lets the removal below stop at the
  // first match.
  if (std::find(list.begin(), list.end(), gameObject) == list.end()) list.emplace_back(gameObject);
}

void IngredientItem::RemoveFromListOfAllItemSurroundButters() {
  if (!gameManager || !gameManager->spawningManager) return;
  auto& list = gameManager->spawningManager->listOfAllItemSurroundButters;
  auto it = std::find(list.begin(), list.end(), gameObject);
  if (it != list.end()) list.erase(it);
}

void IngredientItem::SelfRemoveFromAllItemAndSelected() {
  if (gameManager) gameManager->RemoveItemFromAllItemsAndSelectedItems(this);
}

void IngredientItem::HideItemObj() { gameObject->SetActive(false); }

void IngredientItem::FreezeForTutorial() {
  // A kinematic body is not moved by gravity or forces, and with its collider off the icon neither
  // pushes others nor is found by physics queries.
  if (rigid) rigid->SetBodyType(engine::RigidbodyType2D::Kinematic);
  if (thisCol) thisCol->SetEnabled(false);
}

}  // namespace PrepRumble
