/*
 * Turns held touches, or the mouse button, into the list of fingers a gesture acts on, and
 * measures that list. The first request in a frame reads the input, refreshes one track per held
 * pointer and copies the tracks that pass the filters into current_; later requests in that frame
 * get the same copy, so a changed filter setting shows only from the next frame. The centre
 * functions average such a list, and ConvertDelta turns the step between two screen points into a
 * world step.
 */
#include "engine/input/Fingers.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"

namespace engine {

void FingerFilter::AddFinger(int id) {
  if (std::find(added_.begin(), added_.end(), id) == added_.end()) added_.push_back(id);
}

void FingerFilter::RemoveFinger(int id) { added_.erase(std::remove(added_.begin(), added_.end(), id), added_.end()); }

void FingerFilter::RemoveAllFingers() { added_.clear(); }

std::vector<GestureFinger> FingerFilter::UpdateAndGetFingers() {
  const int frame = Time::frameCount();
  if (frame == frame_) return current_;
  frame_ = frame;

  // The pointers down now: the fingers on the screen, else the mouse's left button.
  struct Down {
    int id;
    Vector2 position;
  };
  std::vector<Down> down;
  for (const Touch& t : Input::touches()) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    down.push_back({t.fingerId, t.position});
  }
  if (down.empty() && Input::mousePresent() && Input::GetMouseButton(0)) {
    const Vector3 m = Input::mousePosition();
    down.push_back({EventSystem::kMousePointerId, {m.x, m.y}});
  }

  for (const Down& d : down) {
    auto it = tracks_.find(d.id);
    if (it == tracks_.end()) {
      Track track;
      track.last = d.position;
      track.now = d.position;
      // Tested only when the pointer first appears, so a drag that later slides onto or off a
      // graphic keeps its first answer.
      track.overGui = EventSystem::IsPointerOverUI(d.id);
      track.seenFrame = frame;
      tracks_.emplace(d.id, track);
    } else {
      // The old position must move to last before now is overwritten; otherwise the finger would
      // seem to stand still.
      it->second.last = it->second.now;
      it->second.now = d.position;
      it->second.seenFrame = frame;
    }
  }
  for (auto it = tracks_.begin(); it != tracks_.end();) {
    // A track not refreshed this frame belongs to a lifted pointer. Dropping it lets a reused id
    // start afresh.
    it = it->second.seenFrame == frame ? std::next(it) : tracks_.erase(it);
  }

  current_.clear();
  for (const auto& [id, track] : tracks_) {
    if (ignoreStartedOverGui && track.overGui) continue;
    if (filter == Filter::ManuallyAddedFingers && std::find(added_.begin(), added_.end(), id) == added_.end()) continue;
    current_.push_back({id, track.now, track.last, track.overGui});
  }
  // An exact match, not a minimum: with 2 required, three fingers give an empty list.
  if (requiredFingerCount > 0 && static_cast<int>(current_.size()) != requiredFingerCount) current_.clear();
  return current_;
}

namespace {
Vector2 Mean(const std::vector<GestureFinger>& fingers, bool last) {
  if (fingers.empty()) return {};
  Vector2 sum{};
  for (const GestureFinger& f : fingers) sum = sum + (last ? f.lastScreenPosition : f.screenPosition);
  return sum * (1.0f / static_cast<float>(fingers.size()));
}
}  // namespace

Vector2 ScreenCenter(const std::vector<GestureFinger>& fingers) { return Mean(fingers, false); }
Vector2 LastScreenCenter(const std::vector<GestureFinger>& fingers) { return Mean(fingers, true); }

Vector3 ScreenDepth::ConvertDelta(Vector2 from, Vector2 to) const {
  const Camera* cam = camera ? camera.get() : Camera::main();
  if (cam == nullptr) return {};
  const Vector3 a = cam->ScreenToWorldPoint({from.x, from.y, distance});
  const Vector3 b = cam->ScreenToWorldPoint({to.x, to.y, distance});
  return b - a;
}

}  // namespace engine
