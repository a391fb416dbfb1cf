#pragma once
// Fitting the game to the phone's screen: the safe-area frame, the stored
// screen size, camera sizes from the screen or from a group of objects.
#include "engine/Object.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

// Keeps a UI rectangle inside the screen's safe area (clear of notches):
// its anchors become the safe rectangle as fractions of the screen.
class SafeArea : public engine::Component {
 public:
  engine::Vector2 maxAnchor{1, 1};
  engine::Vector2 minAnchor{0, 0};
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Rect safeArea;  // pixels

  void Awake() override;
};

namespace Utilities {

// Stores the screen size in pixels for components that read it later.
class ScreenSpecs : public engine::Component {
 public:
  static inline float ScreenHeight = 0.0f;
  static inline float ScreenWidth = 0.0f;

  void Awake() override;
};

// Sizes the main camera from the stored screen size, so that
// desiredUnitSize units fit across the screen.
class CameraSizeController : public engine::Component {
 public:
  float desiredUnitSize = 100.0f;
  engine::Ref<engine::Camera> mainCamera;

  void Start() override;
};

namespace Utils {

// Sizes the camera on its object to show the full height of a group.
class CameraFitHeight : public engine::Component {
 public:
  engine::Ref<engine::GameObject> container;

  void Awake() override;
};

}  // namespace Utils
}  // namespace Utilities

class CameraUtils {
 public:
  // 2 x the orthographic size; -1 with a warning for a camera that is not orthographic.
  static float GetOrthographicCameraHeight(const engine::Camera* camera);
  // The height times the aspect; -1 with a warning for a camera that is not orthographic.
  static float GetOrthographicCameraWidth(const engine::Camera* camera);
};
