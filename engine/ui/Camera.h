#pragma once
// A 2D orthographic camera: it looks along +z from its position and shows
// 2 x orthographicSize world units from the bottom to the top of its
// viewport, aspect times that across. Its rotation is not used.
//
// Several cameras may be on at once (a world camera and a map camera, a
// room seen twice): each draws into its viewport (`rect`, fractions of the
// screen) the sprites, lines and particles on the layers of its cullingMask,
// lowest depth first; screen-space canvases come after every camera. The
// pointer reaches world colliders through the topmost camera whose viewport
// holds the point (see PhysicsRaycaster2D).
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 5.0f;
  // The layers it shows (bit n for layer n).
  int cullingMask = ~0;
  // Cameras draw from the lowest depth up; equal depths in the order they were enabled.
  float depth = 0;
  // Where on the screen it draws, as fractions (0, 0, 1, 1: the whole screen).
  Rect rect{0, 0, 1, 1};

  // Viewport width over height.
  float aspect() const;
  // The viewport's size in pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  // The viewport in screen pixels.
  Rect pixelRect() const;
  bool ContainsScreenPoint(Vector2 screen) const;

  // A screen point (pixels, z = distance in front of the camera) to the world.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // A world point to the screen (z = its distance in front of the camera).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The same with the viewport as 0..1 on both axes.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  // The world rectangle it shows.
  Rect worldRect() const;

  // The enabled camera tagged "MainCamera", else the first enabled camera; null without one.
  static Camera* main();
  // Every enabled camera, lowest depth first.
  static std::vector<Camera*> allCameras();
  // A new object "Main Camera", tagged "MainCamera", at (0, 0, -10), with an
  // orthographic camera of this half-height: what a 2D scene starts from.
  static Camera* CreateMain(float orthographicSize);

  // Overrides call these: they make the camera known to Camera::main and the pointer.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
