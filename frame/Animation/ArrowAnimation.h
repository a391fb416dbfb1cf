#pragma once
// A chasing-arrows hint: the arrows light up one after another, each fading
// in and then out, over and over. Built once, before the first frame; the
// repeating part stops for good when the object deactivates.
#include <vector>

#include "engine/Object.h"

namespace engine {
class Image;
}

class ArrowAnimation : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> arrowImages;
  static constexpr float FADE_IN_DURATION = 0.1f;
  static constexpr float FADE_OUT_DURATION = 0.2f;
  static constexpr float INTERVAL = 0.05f;

  void Start() override;
  void OnDisable() override;
};
