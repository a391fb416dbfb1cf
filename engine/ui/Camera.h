#pragma once
// A 2D orthographic camera: it looks along +z from its position and shows
// 2 x orthographicSize world units from the bottom to the top of the screen,
// aspect times that across. Its rotation is not used. This is what screen to
// world conversion (pointer input, effects flying to the HUD) needs; the
// renderer draws through it.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 5.0f;

  // Screen width over height.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // A screen point (pixels, z = distance in front of the camera) to the world.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // A world point to the screen (z = its distance in front of the camera).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The same with the screen as 0..1 on both axes.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

  // The enabled camera tagged "MainCamera", else the first enabled camera; null without one.
  static Camera* main();

  // Overrides call these: they make the camera known to Camera::main and the pointer.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
