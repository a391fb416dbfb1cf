#pragma once
// Parts of the restaurant and the world map that the cabin stands on, built
// here as far as the cabin uses them: a looping sprite-frame animator, a
// staff bear's skin with its walk and idle frames and equipped accessories,
// and the base of pausable movers.
#include <string>
#include <vector>

#include "engine/Object.h"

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

// A staff bear's frame animator: an idle and a walking cycle.
class Staff_AutoAnim : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> renderer;
  std::vector<std::string> idleSprites;
  std::vector<std::string> walkingSprites;
  float secondsPerFrame = 0.2f;

  void Idle() { Play(idleSprites, false); }
  void Walking() { Play(walkingSprites, true); }
  bool isWalking() const { return walking_; }

  void Update() override;

 private:
  void Play(const std::vector<std::string>& sprites, bool walking);
  const std::vector<std::string>* current_ = nullptr;
  bool walking_ = false;
  int index_ = 0;
  float timer_ = 0;
};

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
