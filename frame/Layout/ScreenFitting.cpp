/*
 * Turns the screen's pixel size, or the measured height of a group, into anchors and orthographic
 * camera sizes. The values are computed once at start-up and not followed afterwards. ScreenSpecs
 * has to wake before CameraSizeController starts, because the controller reads the size stored
 * there.
 */
#include "frame/Layout/ScreenFitting.h"

#include "engine/Log.h"
#include "engine/ui/Screen.h"
#include "frame/Layout/ViewUtils.h"

void SafeArea::Awake() {
  if (!rectTransform) rectTransform = dynamic_cast<engine::RectTransform*>(transform);
  safeArea = engine::Screen::safeArea();
  const auto w = static_cast<float>(engine::Screen::width());
  const auto h = static_cast<float>(engine::Screen::height());
  // On a screen of 1000 x 2000 with a safe area from y 100 and 1800 high, the anchors run from (0,
  // 0.05) to (1, 0.95).
  minAnchor = {safeArea.x / w, safeArea.y / h};
  maxAnchor = {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h};
  if (rectTransform) rectTransform->SetAnchors(minAnchor, maxAnchor);
}

namespace Utilities {

void ScreenSpecs::Awake() {
  ScreenHeight = static_cast<float>(engine::Screen::height());
  ScreenWidth = static_cast<float>(engine::Screen::width());
}

void CameraSizeController::Start() {
  if (!mainCamera) {
    engine::Log::Warning("CameraSizeController: no camera to size.", this);
    return;
  }
  // Without a ScreenSpecs earlier in the scene there is no width to divide by.
  if (ScreenSpecs::ScreenWidth == 0.0f) {
    engine::Log::Warning("CameraSizeController: the screen size is not known yet.", this);
    return;
  }
  // The orthographic size is half the visible height, hence the 0.5. For 100 units on 1080 x 1920
  // it is about 88.9: 177.8 units high and, at the screen's aspect, 100 wide.
  mainCamera->orthographicSize = desiredUnitSize * ScreenSpecs::ScreenHeight / ScreenSpecs::ScreenWidth * 0.5f;
}

namespace Utils {

void CameraFitHeight::Awake() {
  auto* camera = GetComponent<engine::Camera>();
  if (camera == nullptr) return;
  // Only the size changes; the camera is not moved to the group's centre.
  camera->orthographicSize = ViewUtils::GetHeightOfParentFromAllChildren(container.get()) / 2.0f;
}

}  // namespace Utils
}  // namespace Utilities

namespace {
bool IsOrthographic(const engine::Camera* camera) {
  if (camera != nullptr && camera->orthographic) return true;
  engine::Log::Warning("CameraUtils: The camera is not orthographic.");
  return false;
}
}  // namespace

float CameraUtils::GetOrthographicCameraHeight(const engine::Camera* camera) {
  if (!IsOrthographic(camera)) return -1.0f;
  return 2.0f * camera->orthographicSize;
}

float CameraUtils::GetOrthographicCameraWidth(const engine::Camera* camera) {
  if (!IsOrthographic(camera)) return -1.0f;
  // Without the check above, the -1 of the height call would be multiplied by the aspect, and a
  // null camera would be dereferenced.
  return GetOrthographicCameraHeight(camera) * camera->aspect();
}
