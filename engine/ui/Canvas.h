#pragma once
// Canvases: the roots of UI trees.
//
// A screen-space overlay canvas covers the screen: its rect transform is
// driven each UI step (and by ForceUpdateCanvases) to the screen's size
// divided by the scale factor, scaled by the scale factor and centred, so
// its world space is screen pixels and everything below it is laid out in
// canvas units. A world-space canvas is placed like any object; the pointer
// reaches it through its event camera (worldCamera, else the main camera).
//
// Draw and hit order: overlay canvases above world-space ones; within each,
// higher sortingOrder above lower, and at equal order the later canvas in
// the hierarchy above the earlier. A nested canvas sorts with its parent
// canvas, in hierarchy order, unless it has overrideSorting, which makes it
// a group of its own with its own sortingOrder.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera;
class RectTransform;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // the event camera of a world-space canvas; empty: the main camera
  int sortingOrder = 0;
  bool overrideSorting = false;

  // Canvas units to screen pixels of an overlay canvas. A canvas scaler on the
  // same object sets it each UI step; without one it is what SetScaleFactor gave.
  float scaleFactor() const;
  void SetScaleFactor(float factor);

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The camera pointer hits on this canvas go through; null for overlay.
  Camera* eventCamera() const;
  RectTransform* rectTransform() const;
  // The sortingOrder this canvas draws with (a nested canvas without override: its parent's).
  int renderOrder() const;

  // The canvas an object's graphics draw on is the first enabled one on the
  // object or, with none, its parent's (Graphic::canvas): this is the first
  // on the object itself, null when none is enabled.
  static Canvas* EnabledOn(const GameObject& go);

  // Sizes the overlay canvases to the screen and rebuilds dirty layouts now.
  static void ForceUpdateCanvases();
  // Every graphic that is drawn, back to front (the renderer's order; the
  // pointer hits them front to back).
  static std::vector<Graphic*> GraphicsInDrawOrder();

  // Overrides call these: they make the canvas known to the UI step.
  void OnEnable() override;
  void OnDisable() override;

  // Sizes an overlay root canvas to the screen (done by every UI step).
  void DriveToScreen();

 private:
  float scaleFactor_ = 1.0f;
};

// Works out the scale factor of the canvas on its object from the screen.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;                      // ConstantPixelSize
  Vector2 referenceResolution{800.0f, 600.0f};   // ScaleWithScreenSize
  // 0 fits the reference width, 1 the reference height, between them a
  // geometric blend of the two.
  float matchWidthOrHeight = 0.0f;

  // The factor for a screen of the given size.
  float ComputeScaleFactor(float screenWidth, float screenHeight) const;
  // Applies it to the canvas on this object.
  void Apply() const;
};

// Lets the pointer reach the graphics of the canvas on its object (and of
// nested canvases that have no raycaster of their own). Disable it to make
// the canvas ignore the pointer.
class GraphicRaycaster : public Component {};

// Fades and locks a whole subtree. Effective values multiply (alpha) or
// combine (both flags must be on) over every enabled group from an object up
// to the root, stopping after a group that ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static float EffectiveAlpha(const GameObject* go);
  // The enabled groups on the object itself: their alphas multiplied, and
  // whether one of them ignores its parents' (the walk up stops there).
  static float AlphaOn(const GameObject& go, bool& ignoresParents);
  static bool EffectiveInteractable(const GameObject* go);
  static bool EffectiveBlocksRaycasts(const GameObject* go);
};

}  // namespace engine
