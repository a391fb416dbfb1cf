/*
 * Runs one ink blot from its throw to its removal. ThrowItOnGround picks a look, pushes the body
 * in a random direction and lists the blot in the dirt registry, and a coroutine later brings it
 * to rest. Touching a customer leaves the blot in place, while a tap or the sweeper ends it
 * through DestroyThisShell. That method sets removed_, which the tap and trigger paths check so
 * that a blot ends only once.
 */
#include "specials/InkOnGroundItem.h"

#include "engine/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "restaurant/SpecialCustomer.h"
#include "floor/ShellOnGround.h"
#include "specials/SpecialCustomerChasable.h"
#include "staff/InkAndTrashController.h"

using GameController::StaffController::InkAndTrashController;

void InkOnGroundItem::Awake() {
  if (button) button->onClick.AddListener(this, [this] { TapOnInk(); });
}

void InkOnGroundItem::OnEnable() {
  if (destroyFx) destroyFx->SetActive(false);
}

void InkOnGroundItem::ThrowItOnGround(int inkIndex) {
  ChooseOneInkToActive(inkIndex);
  if (rb) rb->SetGravityScale(gravity);
  ThrowItem();
  if (InkAndTrashController* dirt = InkAndTrashController::Instance()) dirt->AddInkToList(gameObject);
}

void InkOnGroundItem::ChooseOneInkToActive(int inkIndex) {
  const engine::Ref<engine::GameObject>* looks[] = {&ink1, &ink2, &ink3};
  for (const auto* look : looks) {
    if (*look) (*look)->SetActive(false);
  }
  // An index outside 0 to 2 leaves all looks off, and shownLook then returns -1.
  if (inkIndex >= 0 && inkIndex < 3 && *looks[inkIndex]) (*looks[inkIndex])->SetActive(true);
}

int InkOnGroundItem::shownLook() const {
  const engine::Ref<engine::GameObject>* looks[] = {&ink1, &ink2, &ink3};
  for (int i = 0; i < 3; ++i) {
    if (*looks[i] && (*looks[i])->activeSelf()) return i;
  }
  return -1;
}

void InkOnGroundItem::ThrowItem() {
  engine::Vector2 direction = engine::Random::insideUnitCircle();
  const float length = direction.Magnitude();
  // Scales the random point to length 1 so that the throw's strength does not vary: (0.3, 0.4) has
  // length 0.5 and becomes (0.6, 0.8). A point almost at the centre gives no push, which avoids
  // dividing by zero.
  direction = length > 0.00001f ? direction * (1.0f / length) : engine::Vector2{};
  if (rb) rb->AddForce(direction * throwForce, engine::ForceMode2D::Impulse);
  if (gameObject->activeInHierarchy()) StartCoroutine(Settle());
}

engine::Routine InkOnGroundItem::Settle() {
  co_await engine::WaitForSeconds{landAfterSeconds};
  if (!rb) co_return;
  rb->SetVelocity({});
  // A kinematic body ignores gravity and forces. Zeroing the velocity alone would let the blot
  // start falling again.
  rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void InkOnGroundItem::Update() { ChangeSortingOrder(); }

void InkOnGroundItem::ChangeSortingOrder() {
  SetCharacterSortingOrder(transform->position().y < FrontBelowY ? FrontOrder : BehindOrder);
}

void InkOnGroundItem::SetCharacterSortingOrder(int order) {
  for (const auto& sprite : inkSprites) {
    // This runs every frame, so the order is written only when it differs.
    if (sprite && sprite->sortingOrder != order) sprite->sortingOrder = order;
  }
}

void InkOnGroundItem::OnTriggerEnter2D(engine::Collider2D* other) {
  // A removed blot still exists for DestroyDelay seconds and can be touched in that time.
  if (other == nullptr || removed_) return;
  if (other->CompareTag(SweeperTag)) {
    InkCleaned_BySweeper();
    return;
  }
  if (!other->CompareTag(CustomerTag) && !other->CompareTag(SpecialCustomerTag)) return;
  if (auto* target = other->gameObject->GetComponent<CollideWithTroubleMaker>()) target->WasChaseOutByInk();
}

void InkOnGroundItem::TapOnInk() {
  if (removed_) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->PlaySfx_DestroyInk();
  // The action runs later, when the blot may already be destroyed, hence the checked reference.
  // removed_ is not set yet, so a sweeper that arrives during the press wins and no shell appears.
  engine::Ref<InkOnGroundItem> self(this);
  Press_(gameObject, [self] {
    if (self) self->SpawnShellByInk_AndDespawn();
  });
}

void InkOnGroundItem::Press_(engine::GameObject* target, std::function<void()> action) {
  SpecialCustomer::Press(target, std::move(action), PressScale, ButtonAnimTime);
}

void InkOnGroundItem::SpawnShellByInk_AndDespawn() {
  // One shell per blot, however often it was tapped during the press.
  if (removed_) return;
  if (destroyFx) destroyFx->SetActive(true);
  if (ShellOnGroundPoolManager* shells = ShellOnGroundPoolManager::Instance()) {
    const engine::Vector3 at = transform->position();
    if (ShellOnGroundItem* shell = shells->SpawnShell_({at.x + engine::Random::Range(-0.1f, 0.1f), at.y + 0.1f, at.z})) {
      shell->ShellMade_ByInkFromCranky(visitId);
    }
  }
  DestroyThisShell();
}

void InkOnGroundItem::InkCleaned_BySweeper() {
  if (destroyFx) destroyFx->SetActive(true);
  DestroyThisShell();
}

void InkOnGroundItem::DestroyThisShell() {
  if (removed_) return;
  removed_ = true;
  if (button) button->SetInteractable(false);
  // Leaves the registry at once, while the object stays a moment longer for destroyFx to be seen.
  if (InkAndTrashController* dirt = InkAndTrashController::Instance()) dirt->RemoveInkFromList(gameObject);
  engine::Object::Destroy(gameObject, DestroyDelay);
}
