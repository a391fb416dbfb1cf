/*
 * Advances sprite frames by elapsed time, and keeps from a list of accessory ids just those a skin
 * owns. Applying sprites rewinds the loop that the per-frame update then drives.
 */
#include "cabin/StaffParts.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace Cabin {

void AutoAnimation::Init(int mframeLastLonger, float mTimeForAFrame) {
  hold_ = mframeLastLonger;
  secondsPerFrame_ = mTimeForAFrame;
}

void AutoAnimation::ApplySprites(std::vector<std::string> sprites) {
  frames_ = std::move(sprites);
  index_ = -1;
  timer_ = 0;
}

void AutoAnimation::Update() {
  if (frames_.empty() || secondsPerFrame_ <= 0) return;
  timer_ += engine::Time::deltaTime();
  // Catches up after a long frame and carries the remainder over. With 0.35 s a frame, three
  // frames and a hold of 2, they show at 0.35, 0.70 and 1.40 s.
  for (;;) {
    const bool held = index_ >= 0 && index_ == hold_ - 1;
    const float length = index_ < 0 ? secondsPerFrame_ : secondsPerFrame_ * (held ? 2.0f : 1.0f);
    if (timer_ < length) break;
    timer_ -= length;
    index_ = (index_ + 1) % static_cast<int>(frames_.size());
    if (spriteRenderer) spriteRenderer->sprite = frames_[static_cast<std::size_t>(index_)];
  }
}

void AccessoriesSkin::ApplyAccessoryByIds(const std::vector<int>& ids) {
  applied.clear();
  for (int id : ids) {
    if (std::find(accessoryIds.begin(), accessoryIds.end(), id) != accessoryIds.end()) applied.push_back(id);
  }
}

}  // namespace Cabin
