#pragma once
// Parts of the restaurant and the world map that the cabin stands on, built
// here as far as the cabin uses them: a looping sprite-frame animator, a
// staff bear's skin with its frame animator (the staff bears' own) and
// equipped accessories, and the base of pausable movers.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "frame/Animation/Staff_AutoAnim.h"

namespace engine {
class SpriteRenderer;
}

namespace Cabin {

// Loops its frames on a world sprite: after one frame time the frames show
// in order, each for the frame time, the frame at index (hold - 1) for
// twice as long.
class AutoAnimation : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Init(int mframeLastLonger, float mTimeForAFrame);
  // New frames; the loop starts again from frame 0.
  void ApplySprites(std::vector<std::string> sprites);
  const std::vector<std::string>& frames() const { return frames_; }
  // -1 before the first frame shows.
  int frameIndex() const { return index_; }

  void Update() override;

 private:
  int hold_ = 0;
  float secondsPerFrame_ = 0.35f;
  std::vector<std::string> frames_;
  int index_ = -1;
  float timer_ = 0;
};

// The bear walks with the staff bears' animator, on its idle and walking lists.
using GameController::StaffController::Staff_AutoAnim;

// One staff member's look: its animator, and the accessories it wears.
class AccessoriesSkin : public engine::Component {
 public:
  engine::Ref<Staff_AutoAnim> anim;
  // Accessory ids this member can wear (none are drawn on the placeholder art).
  std::vector<int> accessoryIds;
  std::vector<int> applied;

  Staff_AutoAnim* GetAutoAnim() const { return anim.get(); }
  // Wears, in order, each of the ids this member has.
  void ApplyAccessoryByIds(const std::vector<int>& ids);
};

// The base of movers that a scene may hold still and let go again.
class CustomerMove : public engine::Component {
 public:
  virtual void PauseCustomer() {}
  virtual void UnPauseCustomer() {}
};

}  // namespace Cabin
