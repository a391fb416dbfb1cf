#pragma once
// A UI image's frames played on request, once or looping, with an end
// action or an awaitable result. The routine lives with the component: it
// goes on while the object is inactive and ends when the object is destroyed.
//
// One cycle: the first frame after one frame, each next one after
// `interval` seconds; the end action runs in the step that shows the last
// frame. Looping waits `interval` and one more frame before frame 0 again.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Task.h"

namespace engine {
class Image;
}

namespace Utilities {

class AutoAnimationUIOnceWithAction : public engine::Component {
 public:
  std::vector<std::string> sprites;
  float interval = 0.0f;  // seconds per frame after the first (scene data)
  engine::Ref<engine::Image> img;

  // Ignored while a play is running; onEnd runs at the end of every cycle.
  void PlayAnimation(bool isLoop, std::function<void()> onEnd = nullptr);
  // Restarts from frame 0 even while a play runs (the replaced play's result
  // never completes); true the first time the last frame is shown.
  engine::Task<bool> PlayAnimationAsync(bool isLoop);
  // Stops and shows the last frame.
  void Skip();
  // Stops and shows the first frame.
  void Reset();
  void Stop();

  bool isPlaying() const { return _co.IsRunning(); }
  int currentSprite() const { return _currentSprite; }

 private:
  engine::Routine Sequence(bool isLoop, std::function<void()> endAction);
  void Show(int index);
  int count() const { return static_cast<int>(sprites.size()); }

  int _currentSprite = 0;
  engine::RoutineHandle _co;
};

}  // namespace Utilities
