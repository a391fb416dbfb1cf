#pragma once
// The two bounds of a link. LinkageTimer: a ring on the interface that shows
// when a link starts, follows the link's last icon and, after 3.1 s of game
// time (1 s green, 1 s yellow, 1.1 s red), releases the link as if the player
// had let go. LinkageTrigger: an icon's blast circle (radius 0.85 in the
// icon's units), live from its link's release until the icon is gone; it hits
// every obstacle and frees every jelly it touches.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/Physics2D.h"
#include "engine/window/ToggleWindow.h"

namespace engine {
class CircleCollider2D;
class Image;
}  // namespace engine

namespace PrepRumble {

class RumbleGameManager;
class CanvasPosition;
class IngredientItem;

class LinkageTimer : public engine::Component {
 public:
  static constexpr float kGreenSeconds = 1.0f;
  static constexpr float kYellowSeconds = 1.0f;
  static constexpr float kRedSeconds = 1.1f;

  engine::Ref<RumbleGameManager> gameManager;
  engine::Ref<engine::Image> fillImg;
  engine::Ref<CanvasPosition> canvasPosition;
  engine::Ref<engine::TransitionPlayer> fillAnim, yellowAnim, redAnim;
  engine::Ref<engine::ToggleWindow> rootWindow;
  engine::RoutineHandle timerCo;

  void Start() override;
  void Update() override;
  void ShowLinkageTimer(engine::GameObject* obj);
  void MoveToItemPosition(engine::GameObject* obj);
  void Hide();
  void StopTimer();
  void StopAnims();
  void DoFillAmount();
  void TimesUpAction();
  bool isCounting() const { return timerCo.IsRunning(); }

 private:
  engine::Routine TimerCo();
};

class LinkageTrigger : public engine::Component, public engine::ITriggerEnter2DHandler {
 public:
  static constexpr float Radius = 0.85f;

  engine::Ref<IngredientItem> ingredientItem;
  engine::Ref<engine::CircleCollider2D> col;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace PrepRumble
