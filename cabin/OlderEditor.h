#pragma once
// A first, simpler decoration editor: it drops copies of decoration
// templates onto the grids, selects a placed decoration with a tap, moves it
// by dragging, turns and deletes it, with a small floating panel for the
// last two. It keeps no pools, saves nothing and talks to no server;
// nothing in the game places it, so it only works where a scene holds it.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Camera;
class RectTransform;
}  // namespace engine

namespace Cabin {

class DecorableGroupObject;
class DecorationObject;
class DragDropButton;

class EditDecorationUI : public engine::Component {
 public:
  engine::Ref<engine::Button> _rorateButton;
  engine::Ref<engine::Button> _deleteButton;
  std::function<void()> onRotateClick;
  std::function<void()> onDeleteClick;

  void Start() override;
};

class DecorManager : public engine::Component {
 public:
  std::vector<engine::Ref<DragDropButton>> _buttons;
  // Prefab keys of the decoration templates.
  std::vector<std::string> _itemPrefabs;
  engine::Ref<EditDecorationUI> _editDecorationUI;
  static constexpr float ITEM_Z = 0.0f;
  engine::Ref<DecorableGroupObject> _currentDecorableMaskObject;
  engine::Ref<DecorationObject> _draggingObject;
  engine::Ref<DecorationObject> _placeHoderObject;
  engine::Ref<DecorationObject> _selectedObject;
  engine::Vector3 _mouseDownPosition;
  bool _isDragging = false;
  bool _isDragFromUI = false;
  bool _isDragFromMoveObject = false;
  engine::Ref<engine::Camera> _mainCamara;

  void onDragNewObject(int itemIndex);
  void onDropNewObject(int id);
  void rotateSelectedObject();
  void deleteSelectedObject();
  void selectDecorObject(DecorationObject* item);
  void delectSelectedObject();
  void checkAndSelectDecoration(engine::Vector3 worldPoint);
  DecorationObject* getDecoratedObjectUnderMouse(engine::Vector3 worldPoint);
  void moveSelectedObject(engine::Vector3 worldPoint);
  DecorationObject* createDecorObject(int index);
  DecorationObject* cloneNewObject(const DecorationObject* item);
  void destroyDecorObject(DecorationObject* item);
  void onDragSelectedObject();
  void onDropSelectedObject();

  void Start() override;
  void Update() override;

 private:
  engine::Vector3 PointerWorld() const;
  void PlacePanel();
};

}  // namespace Cabin
