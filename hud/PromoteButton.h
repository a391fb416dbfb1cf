#pragma once
// The promote bar of the ship HUD. Its fill shows how far the restaurant's
// customer clock is towards the next arrival; a press promotes the
// restaurant: it counts a PROMOTE_RESTAURANT mission step, brings the next
// customer 5 % of the arrival interval closer and floats a heart up from
// the button. While the live-streaming diva is in the restaurant the bar
// and the hearts take her colour (the diva state, which the HUD reads).
//
// Hearts come from one pool per state; a pool with every heart out takes
// them all back before the next. A heart keeps flying when the state
// changes under it and goes back to its own pool when its flight ends.
#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/pool/ObjectPool.h"

namespace GameView::PromoteBar {

class PromoteButton;

class PromoteHeart : public engine::Component {
 public:
  static constexpr float YPosition = -288.0f;
  static constexpr float X1Position = 0.0f;
  static constexpr float X2Position = 20.0f;
  static constexpr float X3Position = 40.0f;
  static constexpr float kFlightTime = 0.75f;
  static constexpr float kFlightSpread = 115.0f;

  float endPointY = 0.0f;
  engine::Ref<engine::RectTransform> thisRect;
  engine::Ref<engine::Image> thisImage;
  float fadeTime = 0.3f;
  engine::Vector3 increaseVector3{0.005f, 0.005f, 0.0f};
  engine::Ease tweenType = engine::Ease::OutCubic;
  engine::Ease fadeTweenType = engine::Ease::OutQuad;
  engine::Ease linearTweenType = engine::Ease::Linear;
  engine::Ref<PromoteButton> promoteButton;

  void OnDisable() override;

  void SetHeartPosition_WhenSpawning(int index);
  // Starts a flight from the template's scale and full colour.
  void InitPromoteHeart(PromoteButton* button, engine::Color colour);
  void MoveHeart();
  void FadeThisHeart();
  void FadeHeart_Completed();
};

class PromoteButton : public engine::Component {
 public:
  static constexpr float ButtonAnimTime = 0.02f;

  // The restaurant installs what a press does to its customer clock; empty
  // outside it, where a press still counts and floats a heart.
  static inline std::function<void()> promoteRestaurant;

  engine::Ref<engine::Image> _promoteBar;
  engine::Ref<engine::Button> _promoteBarBtn;
  engine::Ref<engine::ObjectPool> heartPool;
  engine::Color heartColor{1.0f, 0.42f, 0.55f, 1.0f};
  engine::Ref<engine::ObjectPool> heartPoolDiva;
  engine::Color heartDivaColor{0.74f, 0.36f, 1.0f, 1.0f};
  int currentIndex = -1;
  engine::Color heartColorMain = heartColor;
  engine::Ref<engine::ObjectPool> heartPoolMain;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetNormalState();
  void SetDivaState();
  // Takes back the hearts of the pool in use and gives the bar its colour.
  void Refresh();
  // Button interactable, bar empty.
  void InitPromoteBar();
  void UpdatePromoteBarProgress(float value);
  void Press_PromoteBtn(engine::RectTransform* buttonRect);
  // Scales the rect to 1.01 and back in ButtonAnimTime each, then runs action.
  static void Press_(engine::RectTransform* buttonRect, std::function<void()> action);

  PromoteHeart* SpawnAHeart();
  // Back to the pool it came from (a heart of the other state's pool too).
  void DeSpawnAHeart(engine::GameObject* heart);
  void DeSpawnAllHearts();

  bool IsDivaState() const { return diva_; }

 private:
  bool listening_ = false;
  bool diva_ = false;
};

}  // namespace GameView::PromoteBar
