#pragma once
// Measuring and searching groups of scene objects, and switching canvas
// groups on and off.
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"

class ViewUtils {
 public:
  // The extent in world units of everything drawn under parent (the object
  // and its active descendants): sprite bounds and rectangle corners. 0 when
  // nothing is there to measure.
  static float GetHeightOfParentFromAllChildren(const engine::GameObject* parent);
  static float GetWidthOfParentFromAllChildren(const engine::GameObject* parent);
  // (width, height); (0, 0) when any edge was never reached.
  static engine::Vector2 GetDimensionsOfParentFromAllChildren(const engine::GameObject* parent);

  // Appends every child whose name contains childName (case-sensitive), in
  // child order; with isRecursive depth first, each child before its own.
  static void GetChildWithName(const engine::Transform* parent, std::string_view childName, bool isRecursive,
                               std::vector<engine::Transform*>& result);

  // Appends the component of type T of every child that has one, in the same order.
  template <class T>
  static void GetChildWithType(const engine::Transform* parent, bool isRecursive, std::vector<T*>& result) {
    if (parent == nullptr) return;
    for (engine::Transform* child : std::vector<engine::Transform*>(parent->children())) {
      if (T* found = child->gameObject->GetComponent<T>()) result.push_back(found);
      if (isRecursive) GetChildWithType<T>(child, true, result);
    }
  }

  // The first canvas on the object or above it; null when there is none.
  static engine::Canvas* GetParentCanvas(const engine::GameObject* child);
};

class CanvasGroupUtil {
 public:
  // Shown: alpha 1, blocks raycasts, interactable. Hidden: alpha 0, neither.
  static void CgUtil(engine::CanvasGroup* canvasGroup, bool show);
};
