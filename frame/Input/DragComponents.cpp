/*
 * Turns pointer events into dragging. DragObject moves its own transform and passes each event on
 * to an optional callback. DragAndCloneObject stays put: a press instantiates the template into
 * _clone, drags move that clone, and the release destroys it and reports the position.
 */
#include "frame/Input/DragComponents.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"

namespace {
engine::Vector3 AtPointer(const engine::PointerEventData& e) { return {e.position.x, e.position.y, 0.0f}; }
}  // namespace

void DragObject::OnPointerDown(engine::PointerEventData& /*e*/) {
  if (OnStartAction) OnStartAction();
}

void DragObject::OnDrag(engine::PointerEventData& e) {
  transform->SetPosition(AtPointer(e));
  if (OnDragAction) OnDragAction();
}

void DragObject::OnPointerUp(engine::PointerEventData& /*e*/) {
  if (OnEndAction) OnEndAction();
}

void DragAndCloneObject::Awake() {
  _mainCamera = engine::Camera::main();
  if (!_mainCamera) engine::Log::Error("DragAndCloneObject: there is no main camera in the scene.", this);
  if (clonePrefab.empty()) engine::Log::Error("DragAndCloneObject: no clone template is assigned.", this);
}

// Resetting the reference after the destroy lets this run again harmlessly when no clone is left.
void DragAndCloneObject::DestroyClone() {
  if (_clone) engine::Object::Destroy(_clone.get());
  _clone.reset();
}

void DragAndCloneObject::OnPointerDown(engine::PointerEventData& e) {
  // The flag is tested on every pointer event, so switching it off in mid-drag removes the clone
  // at the next event, and that release does not reach OnRelease.
  if (!interactable) {
    DestroyClone();
    return;
  }
  if (clonePrefab.empty()) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);

  engine::GameObject* clone = engine::Assets::Instantiate(clonePrefab);
  if (clone == nullptr) {
    engine::Log::Error("DragAndCloneObject: the clone template \"" + clonePrefab + "\" is not a prefab.", this);
    return;
  }
  // The template's own rotation is kept; only its place is this object's.
  clone->transform->SetPosition(transform->position());
  clone->transform->SetParent(transform, true);
  clone->SetActive(true);
  auto* canvas = clone->GetComponent<engine::Canvas>();
  if (canvas == nullptr) canvas = clone->AddComponent<engine::Canvas>();
  // Without the override the clone would sort with its parent canvas and sortingOrder would have
  // no effect.
  canvas->overrideSorting = true;
  canvas->sortingOrder = kCloneSortingOrder;
  clone->transform->SetPosition(AtPointer(e));
  _clone = clone;
  if (OnStart) OnStart();
}

void DragAndCloneObject::OnDrag(engine::PointerEventData& e) {
  if (!interactable) {
    DestroyClone();
    return;
  }
  if (_clone) _clone->transform->SetPosition(AtPointer(e));
}

void DragAndCloneObject::OnPointerUp(engine::PointerEventData& e) {
  if (!interactable) {
    DestroyClone();
    return;
  }
  DestroyClone();
  // The clone is already given up when the callback runs, so the position is passed in. A press
  // that made no clone still gets here.
  if (OnRelease) OnRelease(AtPointer(e));
}
