/*
 * Lets the pointer place, select, move, turn and delete furniture on the grids. Update handles
 * presses, taps and drags of placed pieces, while drags of new pieces come in through
 * onDragNewObject and onDropNewObject; the drag flags keep the two apart. Both kinds of drag share
 * one pair of temporary objects, a copy that follows the pointer and an outline that snaps to the
 * grid, and on drop the outline's position and active state tell where the piece goes. The area
 * last found under the pointer is remembered, and turning and deleting work on it.
 */
#include "cabin/OlderEditor.h"

#include "cabin/Decoration.h"
#include "engine/Assets.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Cabin {

using engine::Vector2;
using engine::Vector3;

void EditDecorationUI::Start() {
  // The listeners test this reference before use, so a click after the panel is gone does nothing.
  // They read the callbacks at click time, so DecorManager may set them before or after this runs.
  engine::Ref<EditDecorationUI> self(this);
  if (_rorateButton) {
    _rorateButton->onClick.AddListener(this, [self] {
      if (self && self->onRotateClick) self->onRotateClick();
    });
  }
  if (_deleteButton) {
    _deleteButton->onClick.AddListener(this, [self] {
      if (self && self->onDeleteClick) self->onDeleteClick();
    });
  }
}

void DecorManager::Start() {
  if (!_mainCamara) _mainCamara = engine::Camera::main();
  engine::Ref<DecorManager> self(this);
  if (_editDecorationUI) {
    _editDecorationUI->onDeleteClick = [self] {
      if (self) self->deleteSelectedObject();
    };
    _editDecorationUI->onRotateClick = [self] {
      if (self) self->rotateSelectedObject();
    };
    _editDecorationUI->gameObject->SetActive(false);
  }
}

Vector3 DecorManager::PointerWorld() const {
  const Vector3 screen = engine::Input::mousePosition();
  if (!_mainCamara) return {screen.x, screen.y, 0};
  // The depth is the camera's distance to the plane z = 0, where the grids are tested: a camera at
  // z = -10 gives 10. Without a camera, screen coordinates stand in for world ones.
  Vector3 w = _mainCamara->ScreenToWorldPoint({screen.x, screen.y, -_mainCamara->transform->position().z});
  w.z = 0;
  return w;
}

void DecorManager::Update() {
  // While a new piece is dragged in, its own handlers do the work; running on here could select or
  // move a placed piece at the same time.
  if (engine::EventSystem::IsPointerOverUI() || _isDragFromUI) return;
  const Vector3 screen = engine::Input::mousePosition();
  const Vector3 world = PointerWorld();
  if (engine::Input::GetMouseButtonDown(0)) {
    _mouseDownPosition = screen;
    // Pressing anywhere but on the selected piece drops the selection. The lookup also updates the
    // remembered area as a side effect.
    if (_selectedObject && getDecoratedObjectUnderMouse(world) != _selectedObject.get()) delectSelectedObject();
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    if (!_isDragging) {
      checkAndSelectDecoration(world);
    } else if (_selectedObject) {
      // The flags are cleared before the drop, and the piece is selected again after it, because
      // onDropSelectedObject leaves it with its normal look and the panel was hidden when the drag
      // began.
      _isDragging = false;
      _isDragFromMoveObject = false;
      onDropSelectedObject();
      selectDecorObject(_selectedObject.get());
    }
    _isDragging = false;
    return;
  }
  if (engine::Input::GetMouseButton(0) && _selectedObject) {
    if (!_isDragging) {
      const Vector2 moved{screen.x - _mouseDownPosition.x, screen.y - _mouseDownPosition.y};
      // The squared distance must exceed 1 for a press to become a drag: a move of (1, 0) still
      // counts as a tap, (1, 1) gives 2 and starts the drag.
      if (moved.SqrMagnitude() <= 1.0f) return;
      _isDragging = true;
      _isDragFromMoveObject = true;
      if (_editDecorationUI) _editDecorationUI->gameObject->SetActive(false);
    }
    onDragSelectedObject();
  }
}

// Finds the area by its collider first, then tests the footprints of the pieces listed there, the
// first match winning. The area is remembered even when no piece is hit; when no area is hit, the
// former one stays.
DecorationObject* DecorManager::getDecoratedObjectUnderMouse(Vector3 worldPoint) {
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({worldPoint.x, worldPoint.y});
  auto* area = hit != nullptr ? hit->gameObject->GetComponent<DecorableGroupObject>() : nullptr;
  if (area == nullptr) return nullptr;
  _currentDecorableMaskObject = area;
  for (DecorationObject* item : area->DecoratedList()) {
    if (item->isPointInRectangle(worldPoint)) return item;
  }
  return nullptr;
}

void DecorManager::checkAndSelectDecoration(Vector3 worldPoint) {
  if (DecorationObject* item = getDecoratedObjectUnderMouse(worldPoint)) selectDecorObject(item);
}

// Puts the panel at the bottom centre of the selected piece, going from world to screen to this
// object's own rectangle. Both this object and the panel need a RectTransform; otherwise the panel
// stays where it was.
void DecorManager::PlacePanel() {
  if (!_editDecorationUI || !_selectedObject) return;
  auto* panel = dynamic_cast<engine::RectTransform*>(_editDecorationUI->transform);
  auto* own = dynamic_cast<engine::RectTransform*>(transform);
  if (panel == nullptr || own == nullptr || !_mainCamara) return;
  const Vector3 screen = _mainCamara->WorldToScreenPoint(_selectedObject->getCenterBottomWorldPoint());
  Vector2 local;
  if (own->ScreenPointToLocalPoint({screen.x, screen.y}, nullptr, local)) panel->SetLocalPosition({local.x, local.y, 0});
}

void DecorManager::selectDecorObject(DecorationObject* item) {
  if (item == nullptr) return;
  if (_selectedObject && _selectedObject.get() != item) _selectedObject->setAsNormal();
  _selectedObject = item;
  item->setAsSelected(true);
  if (_editDecorationUI) _editDecorationUI->gameObject->SetActive(true);
  PlacePanel();
}

void DecorManager::delectSelectedObject() {
  if (_selectedObject) _selectedObject->setAsNormal();
  _selectedObject = nullptr;
  if (_editDecorationUI) _editDecorationUI->gameObject->SetActive(false);
}

void DecorManager::moveSelectedObject(Vector3 worldPoint) {
  if (_selectedObject) _selectedObject->transform->SetPosition(worldPoint);
}

DecorationObject* DecorManager::createDecorObject(int index) {
  if (index < 0 || index >= static_cast<int>(_itemPrefabs.size())) return nullptr;
  engine::GameObject* go = engine::Assets::Instantiate(_itemPrefabs[static_cast<std::size_t>(index)]);
  DecorationObject* item = go != nullptr ? go->GetComponent<DecorationObject>() : nullptr;
  // The key is kept on the piece because cloneNewObject builds its copies from it and gives up
  // when it is empty.
  if (item != nullptr) item->templateKey = _itemPrefabs[static_cast<std::size_t>(index)];
  return item;
}

// Makes a fresh instance of the same prefab and carries over only the template key, position and
// direction. The caller gets the copy in its normal look, not yet listed in an area.
DecorationObject* DecorManager::cloneNewObject(const DecorationObject* item) {
  if (item == nullptr || item->templateKey.empty()) return nullptr;
  engine::GameObject* go = engine::Assets::Instantiate(item->templateKey);
  DecorationObject* copy = go != nullptr ? go->GetComponent<DecorationObject>() : nullptr;
  if (copy == nullptr) return nullptr;
  copy->templateKey = item->templateKey;
  go->transform->SetPosition(item->transform->position());
  copy->SetDirection(item->directionIndex);
  copy->setAsNormal();
  return copy;
}

void DecorManager::destroyDecorObject(DecorationObject* item) {
  if (item == nullptr) return;
  item->gameObject->SetActive(false);
  engine::Object::Destroy(item->gameObject);
}

// Moves the dragged copy with the pointer and puts the outline on the cell
// under it, coloured by whether `item` may stand there.
static void Follow(DecorationObject* dragged, DecorationObject* placeholder, const DecorationObject* item,
                   Vector3 p, engine::Ref<DecorableGroupObject>& area) {
  // A piece's position is its lower left corner, so half a cell is taken off to centre a 1x1 piece
  // on the pointer: a pointer at (3.7, 2.2) puts the corner at (3.2, 1.7).
  if (dragged != nullptr) dragged->transform->SetPosition({p.x - 0.5f, p.y - 0.5f, DecorManager::ITEM_Z});
  if (placeholder == nullptr) return;
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({p.x, p.y});
  auto* group = hit != nullptr ? hit->gameObject->GetComponent<DecorableGroupObject>() : nullptr;
  Vector3 snapped;
  if (group != nullptr && group->IsDecorSameTypeMask(item, {p.x, p.y, 0}, snapped)) {
    // The area changes only when it suits the item's kind, so it belongs to the cell the outline
    // shows. Elsewhere the outline is switched off, which the drop handlers read as nowhere to
    // place.
    area = group;
    placeholder->transform->SetPosition(snapped);
    placeholder->gameObject->SetActive(true);
    placeholder->setPlaceHolderAsPlacable(group->CanPlaceDecor(item, snapped));
  } else {
    placeholder->gameObject->SetActive(false);
  }
}

void DecorManager::onDragNewObject(int itemIndex) {
  if (_isDragFromMoveObject) return;
  _isDragFromUI = true;
  delectSelectedObject();
  // The first call of a drag creates the copy and the outline; later calls find them and only move
  // them. The drop must clear both references, or the next drag would reuse the old pieces.
  if (!_draggingObject) {
    _draggingObject = createDecorObject(itemIndex);
    if (_draggingObject) _draggingObject->setAsNormal();
    _placeHoderObject = createDecorObject(itemIndex);
    if (_placeHoderObject) _placeHoderObject->setAsPlaceHolder();
  }
  Follow(_draggingObject.get(), _placeHoderObject.get(), _placeHoderObject.get(), PointerWorld(),
         _currentDecorableMaskObject);
}

void DecorManager::onDropNewObject(int) {
  _isDragFromUI = false;
  destroyDecorObject(_draggingObject.get());
  _draggingObject = nullptr;
  DecorationObject* placeholder = _placeHoderObject.get();
  // An outline that is visible may still be coloured as not placeable, so the fit is tested again
  // here.
  if (placeholder != nullptr && placeholder->gameObject->activeSelf() && _currentDecorableMaskObject &&
      _currentDecorableMaskObject->CanPlaceDecor(placeholder, placeholder->transform->position())) {
    // The placed piece is cloned from the outline to take its snapped position, so the outline is
    // destroyed only afterwards.
    DecorationObject* placed = cloneNewObject(placeholder);
    if (placed != nullptr) {
      _currentDecorableMaskObject->addDecorationObject(placed);
      selectDecorObject(placed);
    }
  }
  destroyDecorObject(placeholder);
  _placeHoderObject = nullptr;
}

void DecorManager::onDragSelectedObject() {
  DecorationObject* selected = _selectedObject.get();
  if (selected == nullptr) return;
  if (!_draggingObject) {
    _draggingObject = cloneNewObject(selected);
    _placeHoderObject = cloneNewObject(selected);
    if (_placeHoderObject) _placeHoderObject->setAsPlaceHolder();
    // The original is hidden but not moved during the drag, so a refused drop just shows it again
    // at its old place.
    selected->gameObject->SetActive(false);
  }
  Follow(_draggingObject.get(), _placeHoderObject.get(), selected, PointerWorld(), _currentDecorableMaskObject);
}

void DecorManager::onDropSelectedObject() {
  DecorationObject* selected = _selectedObject.get();
  destroyDecorObject(_draggingObject.get());
  _draggingObject = nullptr;
  if (DecorationObject* placeholder = _placeHoderObject.get()) {
    const Vector3 at = placeholder->transform->position();
    if (selected != nullptr && placeholder->gameObject->activeSelf() && _currentDecorableMaskObject &&
        _currentDecorableMaskObject->CanPlaceDecor(selected, at)) {
      moveSelectedObject(at);
    }
    destroyDecorObject(placeholder);
    _placeHoderObject = nullptr;
  }
  if (selected != nullptr) {
    selected->gameObject->SetActive(true);
    selected->setAsNormal();
  }
}

void DecorManager::rotateSelectedObject() {
  DecorationObject* item = _selectedObject.get();
  if (item == nullptr || !_currentDecorableMaskObject) return;
  const int next = item->directionIndex + 1;
  if (_currentDecorableMaskObject->canRotate(item, next)) {
    // A refused turn keeps the direction and only tints the border a faint red.
    item->selectDirection(next);
  } else if (item->_border) {
    item->_border->color = {1, 0, 0, 0.2f};
  }
}

void DecorManager::deleteSelectedObject() {
  DecorationObject* item = _selectedObject.get();
  if (item == nullptr) return;
  if (_currentDecorableMaskObject) _currentDecorableMaskObject->removeDecorationObject(item);
  // Deselecting still calls setAsNormal on the piece and clears _selectedObject, so it comes
  // before the destruction, which uses the local pointer.
  delectSelectedObject();
  destroyDecorObject(item);
}

}  // namespace Cabin
