#pragma once
// The backdrop that covers the screen and darkens in fever mode.
#include "engine/Object.h"
#include "engine/window/ToggleWindow.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace PrepRumble {

class BackdropController : public engine::Component {
 public:
  engine::Ref<engine::TransitionPlayer> normalTransition;
  engine::Ref<engine::TransitionPlayer> feverTransition;
  engine::Ref<engine::SpriteRenderer> look;  // what the two transitions tint
  bool dark = false;                         // the look last asked for

  void Start() override;
  void ChangeToDark();
  void ChangeToNormal();
  void Update() override;
};

}  // namespace PrepRumble
