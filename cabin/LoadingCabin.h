#pragma once
// An animated loading screen for the cabin: two background strips scroll
// endlessly to the left, a row of images pops in one after another over the
// loading time (the first at once, each once), and a bear turns to face left and right in turns. Nothing
// in the game shows it; it runs whenever its object is active.
#include <vector>

#include "engine/Object.h"
#include "minigames/UIGameManager.h"

namespace engine {
class RectTransform;
}

namespace Cabin {

class LoadingCabin : public MiniGame::UIViewBase {
 public:
  float timeLoadingDuration = 5.0f;
  engine::Ref<engine::RectTransform> bear;
  engine::Ref<engine::RectTransform> bg1;
  engine::Ref<engine::RectTransform> bg2;
  float bgSpeed = 100.0f;
  float bgWidth = 0;
  std::vector<engine::Ref<engine::GameObject>> loadingImages;
  float rotationSpeed = 100.0f;
  float scaleSpeed = 2.0f;
  float scaleAmount = 1.2f;
  float elapsedTime = 0;
  int currentImageIndex = 0;
  bool flipBear = false;
  int flipMax = 3;
  int flipCount = 1;

  void Start() override;
  void Update() override;

 private:
  void PopIn(engine::GameObject* image);
  int shown_ = 0;
};

}  // namespace Cabin
