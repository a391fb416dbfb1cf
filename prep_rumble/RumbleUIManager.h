#pragma once
// The in-round interface and the round's visible life: the paw-hand intro,
// the round clock with its five-second warning, the score counter, the combo
// banner, the fever bar, the order chits (set up from the round's orders,
// refreshed as they count, with icons flying from the board to them), the
// pause, the end by completed orders or by time-up, the star submission and
// the hand-over to the success or fail window.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/window/ToggleWindow.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class ObjectPool;
class Text;
class Camera;
}  // namespace engine

namespace PrepRumble {

class RumbleRoundSelector;
class RumblePauseMenu;
class OrderManager;
class RumbleGameManager;
class RumbleSpawningManager;
class RumbleFailedWindowController;
class RumbleSuccessWindowController;
class UIOrderController;
class LinkageTimer;
class TutorialUIManager;
class Order;

// The animated score text: 30 steps to every new value, 1/30 s apart.
class NumberCounter : public engine::Component {
 public:
  static constexpr float Duration = 1.0f;
  static constexpr int CountFPS = 30;
  static constexpr const char* NumberFormat = "N0";

  engine::Ref<engine::Text> counterText;
  int _value = 0;
  engine::RoutineHandle coroutineHandle;
  float multiple = 30.0f;
  float waitTime = 1.0f / 30.0f;

  void SetValue(int value);
  void UpdateText(int newValue);
  void ResetScoreText();
  int value() const { return _value; }

 private:
  engine::Routine CountText(int start, int newValue);
};

class RumbleUIManager : public engine::Component {
 public:
  static constexpr float FeverModeDuration = 6.0f;
  static constexpr float FeverDrainDelay = 0.7f;
  static constexpr float FeverFillSeconds = 0.5f;
  static constexpr float TimesUpBannerAt = 0.5f;
  static constexpr float TimesUpBannerSeconds = 2.5f;
  static constexpr float WinAfterTimesUp = 0.65f;
  static constexpr float JobsDoneWinWait = 1.5f;

  engine::Ref<RumbleRoundSelector> roundSelector;
  engine::Ref<RumblePauseMenu> pauseMenu;
  engine::Ref<OrderManager> orderManager;
  engine::Ref<RumbleGameManager> gameManager;
  engine::Ref<RumbleSpawningManager> spawningManager;
  engine::Ref<engine::CanvasGroup> gamePlayCg;
  engine::Ref<engine::CanvasGroup> pawHandCg;
  engine::Ref<engine::Animator> pawHandAnimator;
  engine::Ref<engine::Animator> fiveSecAnimator;
  engine::Ref<engine::Animator> timesUpAnimator;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::TransitionPlayer> hidePawTransition;
  engine::Ref<engine::ToggleWindow> comboWindow;
  engine::Ref<engine::Text> comboText;
  engine::Ref<NumberCounter> scoreCounter;
  engine::Ref<engine::ToggleWindow> jobsDoneWindow;
  engine::Ref<RumbleFailedWindowController> failedWindowController;
  engine::Ref<RumbleSuccessWindowController> successWindowController;
  engine::Ref<engine::Image> feverFillImg;
  engine::Ref<engine::Image> feverMeterGlow;
  engine::Ref<engine::Animator> feverMarqueeAnim;
  engine::Ref<engine::Text> roundText;
  engine::Ref<engine::GameObject> feverMarqueeBg;
  engine::Ref<engine::Animator> feverTitleAnim;
  engine::Ref<engine::TransitionPlayer> ballTransition;
  std::vector<engine::Ref<UIOrderController>> uiOrders;
  std::string caramelSprite, potatoSprite, butterSprite, iceCubeSprite, jellySprite;
  engine::Ref<engine::GameObject> Environment;
  std::vector<std::string> ingredientSprites;  // by IngredientType, Beef to Yuzu
  engine::Ref<engine::ObjectPool> flyingItemsPool, flyingObstaclePool, flyingClearancePool;
  engine::Ease easeType = engine::Ease::InOutQuad;
  float flyingDuration = 0.6f;
  float spread = 0.3f;
  engine::Ref<engine::GameObject> leftStar, middleStar, rightStar;
  engine::Ref<engine::TransitionPlayer> leftStarTransition, middleStarTransition, rightStarTransition;
  engine::Ref<LinkageTimer> linkageTimer;
  engine::Ref<TutorialUIManager> tutorialUIManager;
  engine::Ref<engine::Camera> worldCamera;  // turns a chit's place on the screen into the board's world
  engine::RoutineHandle _timeCoroutine;
  engine::RoutineHandle _timesUpActionCo;

  void Awake() override;
  void OnDestroy() override;

  void HideObjectsNeeded();
  void HideAllCanvasGroups();
  void InitGame();

  // ---- round start
  void ShowingRoundSelector();
  void ShowPawHandAnim();
  void ShowGamePlay();
  void ShowGamePlayForReal();
  void ShowOrderAndAddTypeToSpawner();
  void StartTimer(float delayTime);
  void ShowTutorialWindow();
  void SetRoundText_ForDebug();

  // ---- during the round
  void SetScoreTo(int score);
  void ResetScoreToZero();
  void ShowCombo(int combo);
  void UpdateFeverFill(float percent);
  void FeverModeLastForShortDuration();
  void FeverModeReturnToNormal();
  void HideFeverMode();
  void KillDoFillAmount();
  void FirstShowLinkageTimer(engine::GameObject* obj);
  void ShowLinkageTimerAtPosition(engine::GameObject* obj);
  void HideLinkageTimer();
  void ShowOrderComplete(const Order& order);
  void ShowRemainItemAndComplete(const Order& order);
  void ShowRemainObstacleCountAndComplete(const Order& order);
  void ReduceOrderTypeOfLinkageCompleted(const Order& order);
  void ReduceOrderTypeOfFeverMode(const Order& order);
  void ReduceOrderTypeOfClearance(const Order& order, engine::Vector3 pos);
  void ReduceOrderTypeOfScore(int currentScore, int totalScore);
  void AnimateFlyingItem(const Order& order, engine::Vector3 pos);
  void AnimateFlyingObstacle(const Order& order, ObstacleType type, engine::Vector3 pos);
  void AnimateFlyingItem(IngredientType type, engine::Vector3 start, engine::Vector3 end);
  void AnimateFlyingObstacle(ObstacleType type, engine::Vector3 start, engine::Vector3 end);
  void AnimateFlyingClearance(engine::Vector3 start, engine::Vector3 end);
  engine::GameObject* InstantiateFlyingItem(engine::Vector3 start);
  engine::GameObject* InstantiateFlyingObstacle(engine::Vector3 start);
  engine::GameObject* InstantiateFlyingClearance(engine::Vector3 start);
  void ResetFlyingItemPool();
  void ResetFlyingObstaclePool();
  void ResetFlyingClearancePool();
  std::string GetSpriteForItemOrder(IngredientType type) const;
  std::string GetSprite(ObstacleType type) const;
  void PauseGame();
  void ClosePauseAndContinuePlaying(engine::Transform* rect);
  void Press_BtnToPremiumShop(engine::Transform* rect);

  // ---- round end
  void EndGameByCompletingAllOrders();
  void PlayFinishedRound_CallApiToSaveStarsAndGetReward(int roundIDStartsFrom1, int star);
  void ShowJobsDone();
  void ShowJobDone_ThenShowWin();
  void UIShowFail();
  void ActiveFiveSeconds();
  void ActiveTimesUpAnim();
  void HideFiveSecObject();
  void HideTimesUpAnim();
  void HideAllStars();
  void KillTimeCo();
  void SetTime(int t);
  // The clock's text: "0" at or below 0, else at least two digits.
  static std::string TimeText(int t);
  // Star submissions sent in this scene (every round's, in order).
  int submissions() const { return submissions_; }

 private:
  engine::Routine ManageEnvironment();
  engine::Routine PawHandIntro();
  engine::Routine PawIdleLater();
  engine::Routine TimeCo(float delayTime);
  engine::Routine TimesUpActionCo();
  engine::Routine UIShowWinCo_(float waitTime);
  engine::Routine PlayStarAnimation();
  void SetObstacleOrderInUI(UIOrderController& chit, ObstacleType chosen, int amount);
  // The world point under a chit's type picture.
  engine::Vector3 ChitWorldPoint(const UIOrderController& chit) const;
  void Fly(engine::GameObject* icon, engine::ObjectPool* pool, engine::Vector3 end);
  int submissions_ = 0;
  engine::RoutineHandle pawRoutine_;
};

}  // namespace PrepRumble
