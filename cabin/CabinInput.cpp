// The cabin editor's pointer input (the input half of CabinGameManager):
// once a frame it reads the primary pointer. Outside the editor only a long
// press acts: held 0.45 s on a piece of furniture it selects it and opens
// the editor on its room. In the editor a press selects at once, a move of
// more than a pixel drags the selection with an outline on the cell it
// would land on (green where it fits, red where not), and the release drops
// it there or leaves it where it was. Furniture is also dragged in from the
// storage bar, turned to its next direction that fits, and sent back to
// storage. Every change is written into the decoration model at once.
#include <fmt/format.h>

#include <algorithm>

#include "cabin/CabinGameManager.h"
#include "cabin/CabinServices.h"
#include "cabin/Cameras.h"
#include "cabin/Catalogue.h"
#include "cabin/PlayerData.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Sound/AudioConstant.h"

namespace Cabin {

using engine::Vector2;
using engine::Vector3;
using MiniGame::EventDispatcher;
using MiniGame::EventId;
using Sound::AudioConstant;

namespace {

Vector3 WorldPointer(const engine::Camera* camera) {
  const Vector3 screen = engine::Input::mousePosition();
  if (camera == nullptr) return {screen.x, screen.y, 0};
  Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform->position().z});
  world.z = 0;
  return world;
}

}  // namespace

std::vector<engine::RaycastResult> CabinGameManager::GetEventSystemRaycastResults() const {
  const Vector3 screen = engine::Input::mousePosition();
  return engine::EventSystem::RaycastAll({screen.x, screen.y});
}

// The canvases' graphics are the UI layer of this engine: a hit on any of
// them is the pointer over the UI.
bool CabinGameManager::IsPointerOverUIElement(const std::vector<engine::RaycastResult>& hits) {
  return std::any_of(hits.begin(), hits.end(), [](const engine::RaycastResult& hit) { return hit.isUI(); });
}

bool CabinGameManager::IsPointerOverUIObject() const { return IsPointerOverUIElement(GetEventSystemRaycastResults()); }

void CabinGameManager::InputLoop() {
  if (!engine::Input::GetMouseButton(0) && !engine::Input::GetMouseButtonUp(0)) pressOnRooms_ = false;
  // The release that ends a drag is always taken, so a drop over the bar
  // does not leave the dragged copy hanging until the next press.
  const bool endsDrag = _isDragging && engine::Input::GetMouseButtonUp(0);
  if (!endsDrag) {
    if (IsPointerOverUIObject()) {
      Utilities::DebugUtil::LogW("Cabin: the pointer is over the UI");
      return;
    }
    engine::GameObject* selected = engine::EventSystem::currentSelectedGameObject();
    if (selected != nullptr && !selected->CompareTag(TAG_VALID_TOUCH_AREA)) {
      Utilities::DebugUtil::LogW("Cabin: a UI element is selected");
      return;
    }
  }
  if (_isDragFromStorage) {
    UpdateDragging();
    return;
  }
  currentMousePos = WorldPointer(MainCam());
  if (engine::Input::GetMouseButtonDown(0)) {
    pressOnRooms_ = true;
    lastMousePosition = engine::Input::mousePosition();
    _isHoldTriggered = false;
    _mouseHoldTime = 0;
    CheckToDeselectDecoration(currentMousePos);
  }
  // A press that began on the UI (a button, the storage bar) is the UI's:
  // its hold and its release do nothing to the rooms.
  if (!pressOnRooms_) return;
  if (engine::Input::GetMouseButtonUp(0)) pressOnRooms_ = false;
  if (engine::Input::GetMouseButton(0)) {
    _mouseHoldTime += engine::Time::deltaTime();
    if (!_selectedDecor && !_isHoldTriggered && (isEditorMode || _mouseHoldTime >= HOLD_THRESHOLD)) {
      DecorationObject* item = CheckToSelectDecoration(currentMousePos);
      _isHoldTriggered = true;
      if (item != nullptr && _currentDecorGroup) {
        const int room = _currentDecorGroup->roomIdx;
        if (cameraController) cameraController->MoveToRoom(room, false);
        EventDispatcher::Dispatch(EventId::EDITOR_MODE_OPEN, {room, false});
      }
    }
  }
  if (!isEditorMode) return;
  if (engine::Input::GetMouseButtonUp(0)) {
    if (!_isHoldTriggered && !_isDragging) CheckToSelectDecoration(currentMousePos);
    _mouseHoldTime = 0;
    if (_selectedDecor) {
      UpdateDragging();
    } else {
      EventDispatcher::Dispatch(EventId::POPUP_STORAGE_PLAY_ANIM_DOWN);
    }
  }
  if (!_selectedDecor || !engine::Input::GetMouseButton(0)) return;
  if (!_isDragging) {
    const Vector3 now = engine::Input::mousePosition();
    const Vector2 moved{now.x - lastMousePosition.x, now.y - lastMousePosition.y};
    if (moved.SqrMagnitude() <= 1.0f) return;
    PlayCabinSound(AudioConstant::Sfx_Pop);
    _isDragging = true;
    EventDispatcher::Dispatch(EventId::HIDE_ROTATE_AND_STORE_BUTTON);
    EventDispatcher::Dispatch(EventId::POPUP_STORAGE_PLAY_ANIM_DOWN);
  }
  OnDragSelectedObject();
}

DecorationObject* CabinGameManager::GetDecorUnderMousePos(Vector3 worldPoint) {
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({worldPoint.x, worldPoint.y}, LayerMask);
  if (hit == nullptr) return nullptr;
  auto* area = hit->gameObject->GetComponent<DecorableGroupObject>();
  if (area == nullptr) return nullptr;
  for (DecorationObject* item : area->DecoratedList()) {
    if (item->isPointInRectangle(worldPoint)) {
      _currentDecorGroup = area;
      return item;
    }
  }
  return nullptr;
}

DecorationObject* CabinGameManager::CheckToSelectDecoration(Vector3 worldPoint) {
  DecorationObject* item = GetDecorUnderMousePos(worldPoint);
  if (item != nullptr) {
    SelectDecor(item, false);
    PlayCabinSound(AudioConstant::Sfx_click_button);
  }
  return item;
}

void CabinGameManager::CheckToDeselectDecoration(Vector3 worldPoint) {
  DecorationObject* under = GetDecorUnderMousePos(worldPoint);
  if (under != _selectedDecor.get()) DeselectSelectedDecor(true);
}

void CabinGameManager::SelectDecor(DecorationObject* item, bool isNewDecor) {
  if (item == nullptr) return;
  if (_selectedDecor && _selectedDecor.get() != item) _selectedDecor->setAsNormal();
  _selectedDecor = item;
  Save(!isNewDecor);
  posTrack = item->transform->position();
  item->setAsSelected(true);
  if (!isEditorMode) engine::Haptics::Vibrate(engine::HapticStrength::Heavy);
  EventDispatcher::Dispatch(EventId::SHOW_ROTATE_AND_STORE_BUTTON);
}

void CabinGameManager::DeselectSelectedDecor(bool save) {
  if (!_selectedDecor) return;
  _selectedDecor->setAsNormal();
  if (save) Save(true);
  _selectedDecor = nullptr;
  _currentDecorGroup = nullptr;
  posTrack = kNoTrack;
  EventDispatcher::Dispatch(EventId::HIDE_ROTATE_AND_STORE_BUTTON);
}

// The release that ends the drag of a placed item; nothing while no such
// drag runs (a storage drag, a tap on the selection).
void CabinGameManager::UpdateDragging() {
  if (!_isDragging) return;
  _isDragging = false;
  if (!_selectedDecor) return;
  OnDropSelectedObject();
  SelectDecor(_selectedDecor.get(), false);
}

void CabinGameManager::OnDragSelectedObject() {
  DecorationObject* selected = _selectedDecor.get();
  if (selected == nullptr) return;
  if (!_draggingDecor) {
    _draggingDecor = CloneDecor(selected);
    if (_draggingDecor) _draggingDecor->setAsNormal();
    _placeHoderDecor = CloneDecor(selected);
    if (_placeHoderDecor) _placeHoderDecor->setAsPlaceHolder();
    selected->gameObject->SetActive(false);
  }
  const Vector3 p = WorldPointer(MainCam());
  if (_draggingDecor) _draggingDecor->transform->SetPosition({p.x - 0.5f, p.y - 0.5f, ITEM_Z});
  if (!_placeHoderDecor) return;
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({p.x, p.y}, LayerMask);
  DecorableGroupObject* area = hit != nullptr ? hit->gameObject->GetComponent<DecorableGroupObject>() : nullptr;
  Vector3 snapped;
  if (area != nullptr && area->IsDecorSameTypeMask(selected, {p.x, p.y, 0}, snapped)) {
    _placeHoderDecor->transform->SetPosition(snapped);
    _placeHoderDecor->gameObject->SetActive(true);
    const bool fits = _currentDecorGroup && _currentDecorGroup->CanPlaceDecor(selected, snapped);
    _placeHoderDecor->setPlaceHolderAsPlacable(fits);
  } else {
    _placeHoderDecor->gameObject->SetActive(false);
  }
}

void CabinGameManager::OnDropSelectedObject() {
  DecorationObject* selected = _selectedDecor.get();
  if (_draggingDecor) {
    DestroyDecor(_draggingDecor.get());
    _draggingDecor = nullptr;
  }
  if (_placeHoderDecor) {
    if (_placeHoderDecor->gameObject->activeSelf() && selected != nullptr) {
      const Vector3 at = _placeHoderDecor->transform->position();
      if (_currentDecorGroup && _currentDecorGroup->CanPlaceDecor(selected, at)) {
        MoveSelectedDecor(at);
        PlayCabinSound(AudioConstant::Cabin_Place_Furniture);
      } else {
        PlayCabinSound(AudioConstant::Cabin_Place_Furniture_Fail);
      }
    }
    DestroyDecor(_placeHoderDecor.get());
    _placeHoderDecor = nullptr;
  }
  if (selected != nullptr) {
    selected->gameObject->SetActive(true);
    selected->setAsNormal();
  }
  RebakeWalkableArea();
}

void CabinGameManager::MoveSelectedDecor(Vector3 worldPoint) {
  if (_selectedDecor) {
    _selectedDecor->transform->SetPosition(worldPoint);
    _selectedDecor->updateMainRenderer();
  }
}

void CabinGameManager::OnDragNewObject(int itemId, bool isWall) {
  _isDragFromStorage = true;
  DeselectSelectedDecor(true);
  if (!_draggingDecor) CreateDecor(itemId, isWall);
  const Vector3 p = WorldPointer(MainCam());
  if (_draggingDecor) _draggingDecor->transform->SetPosition({p.x - 0.5f, p.y - 0.5f, ITEM_Z});
  if (!_placeHoderDecor) return;
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({p.x, p.y}, LayerMask);
  DecorableGroupObject* area = hit != nullptr ? hit->gameObject->GetComponent<DecorableGroupObject>() : nullptr;
  Vector3 snapped;
  if (area != nullptr && area->IsDecorSameTypeMask(_placeHoderDecor.get(), {p.x, p.y, 0}, snapped)) {
    _currentDecorGroup = area;
    _placeHoderDecor->transform->SetPosition(snapped);
    _placeHoderDecor->gameObject->SetActive(true);
    _placeHoderDecor->setPlaceHolderAsPlacable(area->CanPlaceDecor(_placeHoderDecor.get(), snapped));
  } else {
    _placeHoderDecor->gameObject->SetActive(false);
  }
}

void CabinGameManager::OnDropNewObject() {
  _isDragFromStorage = false;
  if (!_draggingDecor) return;
  engine::Log::Info("onDropNewObject");
  DestroyDecor(_draggingDecor.get());
  _draggingDecor = nullptr;
  DecorationObject* placeholder = _placeHoderDecor.get();
  if (placeholder != nullptr && placeholder->gameObject->activeSelf()) {
    const Vector3 at = placeholder->transform->position();
    if (_currentDecorGroup && _currentDecorGroup->CanPlaceDecor(placeholder, at)) {
      DecorationObject* placed = CloneDecor(placeholder);
      if (placed != nullptr) {
        placed->transform->SetPosition(at);
        _currentDecorGroup->addDecorationObject(placed);
        InitializePrefab(placed, placeholder->Id());
        SelectDecor(placed, true);
        PlayCabinSound(AudioConstant::Cabin_Place_Furniture);
        if (CurrentIntroId() == kCabinTutorial && placed->transform->childCount() > 0) {
          RegisterTutorialTarget(placed->transform->GetChild(0)->gameObject, CABIN_BUTTON_FIRST_PLACED_ITEM);
          engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
        }
      }
    } else {
      PlayCabinSound(AudioConstant::Cabin_Place_Furniture_Fail);
    }
  }
  if (placeholder != nullptr) DestroyDecor(placeholder);
  _placeHoderDecor = nullptr;
  RebakeWalkableArea();
}

DecorationObject* CabinGameManager::CreateDecor(int itemId, bool isWall) {
  const auto make = [&]() -> DecorationObject* {
    engine::GameObject* go = engine::Assets::Instantiate(isWall ? _prefabWall : _prefabFloor,
                                                         _itemParent ? _itemParent.get() : nullptr);
    DecorationObject* object = go != nullptr ? go->GetComponent<DecorationObject>() : nullptr;
    if (object != nullptr) InitializePrefab(object, itemId);
    return object;
  };
  _draggingDecor = make();
  if (_draggingDecor) _draggingDecor->setAsNormal();
  _placeHoderDecor = make();
  if (_placeHoderDecor) _placeHoderDecor->setAsPlaceHolder();
  return _draggingDecor.get();
}

// A new object of the item's kind with its catalogue data, facing the same
// way and standing in the same place, in the normal look.
DecorationObject* CabinGameManager::CloneDecor(const DecorationObject* item) {
  if (item == nullptr) return nullptr;
  engine::GameObject* go =
      engine::Assets::Instantiate(GetPrefabByDecorType(item->decorMask), _itemParent ? _itemParent.get() : nullptr);
  DecorationObject* copy = go != nullptr ? go->GetComponent<DecorationObject>() : nullptr;
  if (copy == nullptr) return nullptr;
  go->transform->SetPosition(item->transform->position());
  InitializePrefab(copy, item->Id());
  copy->SetDirection(item->directionIndex);
  copy->setAsNormal();
  return copy;
}

void CabinGameManager::DestroyDecor(DecorationObject* item) {
  if (item == nullptr) return;
  // Out of sight and out of the walkable-area bake at once; gone at the end of the frame.
  item->gameObject->SetActive(false);
  engine::Object::Destroy(item->gameObject);
}

void CabinGameManager::RotateSelectedDecor() {
  DecorationObject* item = _selectedDecor.get();
  if (item == nullptr || !_currentDecorGroup) return;
  const int n = item->GetMaxDirectionIndex();
  const int d = item->directionIndex;
  if (d >= n) return;
  for (int step = 1; step <= n; ++step) {
    const int candidate = (d + step) % n;
    if (_currentDecorGroup->canRotate(item, candidate)) {
      item->selectDirection(candidate);
      RebakeWalkableArea();
      return;
    }
  }
}

void CabinGameManager::DeleteSelectedDecor() {
  DecorationObject* item = _selectedDecor.get();
  if (item == nullptr) return;
  if (_playerData) _playerData->ReverDecor(item->Id(), item->transform->position());
  EventDispatcher::Dispatch(EventId::POPUP_STORAGE_REFRESH);
  if (_currentDecorGroup) _currentDecorGroup->removeDecorationObject(item);
  DeselectSelectedDecor(false);
  DestroyDecor(item);
  RebakeWalkableArea();
}

}  // namespace Cabin
