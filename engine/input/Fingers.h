#pragma once
// Fingers as a drag gesture reads them: which pointers count, where their
// centre is now and was a frame ago, and what a movement on the screen is
// in the world.
//
// A FingerFilter follows the pointers from frame to frame: every touch, or
// the mouse's left button while no finger is on the screen. A pointer that
// went down over a UI graphic is left out by default, so dragging a button
// or a scroll list does not drag the world under it. Ask it once per frame
// (asking again in the same frame gives the same fingers).
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera;

struct GestureFinger {
  int id = 0;  // the touch's finger id, or EventSystem::kMousePointerId
  Vector2 screenPosition;
  Vector2 lastScreenPosition;  // a frame ago (where it went down, in its first frame)
  bool startedOverGui = false;
};

class FingerFilter {
 public:
  enum class Filter { AllFingers, ManuallyAddedFingers };
  Filter filter = Filter::AllFingers;
  bool ignoreStartedOverGui = true;
  // Only this many fingers at once count (0: any number).
  int requiredFingerCount = 0;

  // For ManuallyAddedFingers: the pointers that count.
  void AddFinger(int id);
  void RemoveFinger(int id);
  void RemoveAllFingers();

  // The fingers that count this frame.
  std::vector<GestureFinger> UpdateAndGetFingers();

 private:
  struct Track {
    Vector2 last;
    Vector2 now;
    bool overGui = false;
    int seenFrame = -1;
  };
  std::map<int, Track> tracks_;
  std::vector<int> added_;
  std::vector<GestureFinger> current_;
  int frame_ = -1;
};

// The mean screen position of the fingers, now and a frame ago (zero without fingers).
Vector2 ScreenCenter(const std::vector<GestureFinger>& fingers);
Vector2 LastScreenCenter(const std::vector<GestureFinger>& fingers);

// How a screen movement becomes a world movement: through a camera (the
// main camera when none is set), at a distance in front of it. For the
// orthographic cameras of this game the distance does not change the result.
struct ScreenDepth {
  Ref<Camera> camera;
  float distance = 0.0f;

  // The world movement of a pointer going from `from` to `to` on the screen
  // (zero without a camera).
  Vector3 ConvertDelta(Vector2 from, Vector2 to) const;
};

}  // namespace engine
