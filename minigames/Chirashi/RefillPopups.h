#pragma once
// The refill pop-ups of Vedovere Zizozi. An empty limited plate opens its
// ingredient's pop-up, which asks for a short gesture; once it is done a
// completion effect plays, the pop-up closes and dispatches ITEM_REFILL
// with the ingredient, and the plate fills up. The round's clock runs on
// meanwhile. A pop-up closed before its gesture is done dispatches nothing;
// the next showing starts the gesture over.
//
// Pointer positions are screen pixels (the world of the scene's canvas);
// taps are timed on real time, in milliseconds.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Animation/AutoDeactive.h"
#include "frame/Input/DragComponents.h"
#include "frame/Widgets/StateView.h"
#include "minigames/Chirashi/IngredientItem.h"
#include "minigames/UIGameManager.h"

namespace Chirashi {

// Real time in milliseconds, for tap and stroke timing.
std::int64_t NowMs();
// The Chirashi tutorial's current step; -1 without its view.
int ChirashiTutorialStep();

// What every refill pop-up shares: its completion effect and the refill it announces.
class RefillPopupBase : public MiniGame::UIPopupBase {
 public:
  engine::Ref<AutoDeactive> _vfx;

  // The effect's end hides the pop-up and announces the refill of item.
  void WireCompletion(IngredientItem item);
  // The gesture is done: the effect plays.
  void Complete();
  bool completing() const { return _vfx && _vfx->gameObject->activeSelf(); }
  // Input reaches the pop-up (its fade-in is over).
  bool takesInput() const;
};

// ---------------------------------------------------------------- pouring

class PopupRefillingSauce : public RefillPopupBase, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr float minValueAmount = 0.75f;
  static constexpr float maxValueAmount = 0.85f;
  static constexpr int kTutorialStepToTiltBack = 6;

  IngredientItem _type = IngredientItem::None;
  engine::Ref<StateView> _bowlState;   // 0 upright, 1 tilted
  engine::Ref<StateView> _waterState;  // 0 nothing, 1 starts to flow, 2 flowing
  engine::Ref<engine::Image> _imgFill;
  float _fillTime = 2.5f;
  engine::Ref<engine::GameObject> _hintSwipeUp, _hintSwipeDown;
  engine::Ref<engine::GameObject> _goError;
  float swipeThreshold = 50.0f;
  engine::Vector2 startTouchPosition, endTouchPosition;
  bool swipeDetected = false;

  void Show(const MiniGame::Payload& param) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void ToogleHintUp(bool value);
  void ToogleHinDown(bool value);
  bool IsSwipeUp() const;
  bool IsSwipeDown() const;
  void UpdateAction(bool up);
  void ResetState();
  void Replay();

 protected:
  void OnStartUp() override;

 private:
  void OnFillStep();
  engine::Routine FlowAfterDelay();
  engine::RoutineHandle _co;
};

// ---------------------------------------------------------------- chopping

class PopupRefillingOnion : public RefillPopupBase, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr int MAX_TAP = 6;
  static constexpr std::int64_t THRESHOLD_TIME_TAP = 200;
  static constexpr float THRESHOLD_DISTANCE_TAP = 50.0f;

  engine::Ref<StateView> _stateOnion;  // 0 whole, 1 to 6 chopped
  engine::Ref<engine::GameObject> _knife;
  std::vector<engine::Vector3> _pos;  // 7 knife places, local
  int _currentTap = MAX_TAP;
  bool _blockTap = false;
  bool _isStart = false;
  engine::Vector2 lastTouch;
  std::int64_t lastTimeTouch = 0;
  float knifeOffsetEnd = -140.0f;

  void OnEnable() override;
  void Show(const MiniGame::Payload& param) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void Chop();

 private:
  engine::Routine UnblockAfter(float seconds);
};

class PopupTruffleGarlic : public RefillPopupBase,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IDragHandler {
 public:
  static constexpr int MAX_TRIGGER_GAME_1 = 6;
  static constexpr int MAX_TRIGGER_GAME_2 = 4;
  static constexpr std::int64_t THRESHOLD_TIME_TAP = 200;
  static constexpr float THRESHOLD_DISTANCE_TAP = 50.0f;
  static constexpr float kKnifeDown = -120.0f;

  engine::Ref<StateView> _stateOnion;
  engine::Ref<engine::GameObject> _knife;
  std::vector<engine::Vector3> _pos;
  engine::Ref<engine::GameObject> _game1, _game2;
  engine::Ref<engine::GameObject> _game2Main1, _game2Main2, _game2Main3, _game2Main5;
  engine::Ref<engine::Image> _game2Main4;
  engine::Ref<engine::Transform> _trTrigger;
  engine::Ref<engine::GameObject> truffle;
  engine::Vector3 posGame1, posGame2Main1, posGame2Main3;
  bool _topTrigger = false, _downTrigger = false;
  float _distanceTrigger = 50.0f;
  bool _isGame2 = false;
  bool _blockTap = false;
  int _currentTriggerCount = MAX_TRIGGER_GAME_1;
  engine::Vector3 offset;
  engine::Vector2 lastTouch;
  std::int64_t lastTimeTouch = 0;

  void Show(const MiniGame::Payload& param) override;
  void Hide(bool force) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  // Records the three starting places from where the parts are now.
  void SetUp();
  void Chop();

 protected:
  void OnStartUp() override;

 private:
  void ChangePhase();
  engine::Routine ReadyAfter(float seconds);
};

// ---------------------------------------------------------------- grating

class PopupRefillingIkura : public RefillPopupBase {
 public:
  static constexpr int MAX_ACTION = 6;

  engine::Ref<StateView> _stateOnion;  // 0 to 6
  engine::Ref<DragObject> _dragObject;
  engine::Ref<engine::Transform> _trTrigger;
  bool _leftTrigger = false, _rightTrigger = false;
  float _distanceTrigger = 50.0f;
  engine::Ref<engine::Image> _imgMain;
  engine::Vector3 posStart;      // the trigger's local start
  engine::Vector3 posStartDrag;  // the dragged object's start, local to its parent
  int _currentTap = MAX_ACTION;
  bool isTrigger = false;

  void Show(const MiniGame::Payload& param) override;
  void OnProcessDrag();

 protected:
  void OnStartUp() override;
};

// ---------------------------------------------------------------- stirring

// Stirring around an object: turns in the drawn direction count, the rest
// turns the object without counting; the stirring sound pauses while the
// finger rests.
class StirringGesture {
 public:
  static constexpr float IDLE_DURATION_THRESHOLD = 0.2f;

  engine::Vector2 initialDragPosition;
  float lastAngle = 0;
  float accumulatedAngle = 0;
  bool clockwise = true;
  bool isHolding = false;
  float idleTimer = 0;

  // The pointer's angle around the centre, in degrees.
  static float AngleAround(engine::Vector2 pointer, engine::Vector3 centre);
  // a - last brought into (-180, 180].
  static float DeltaAngle(float a, float last);
  // Clockwise or not, with equal chance.
  void DrawDirection();
};

class PopupRefillingMix : public RefillPopupBase,
                          public engine::IPointerDownHandler,
                          public engine::IDragHandler,
                          public engine::IPointerUpHandler {
 public:
  static constexpr float DELAY_BEFORE_SHOW_HINT_GAME_1 = 0.6f;
  static constexpr float DELAY_BETWEEN_EACH_SCALE_ANIM = 0.2f;
  static constexpr float DURATION_SCALE_ANIM = 0.4f;
  static constexpr int MAX_STEP_GAME_1 = 3;
  static constexpr int MAX_STEP_GAME_2 = 3;

  engine::Ref<engine::Button> _btnWhite, _btnRed, _btnOrange;
  engine::Ref<engine::GameObject> _whiteCenter, _redCenter, _orangeCenter;
  engine::Ref<engine::GameObject> _foodMixCenter, _gointermediary, _goError;
  engine::Ref<engine::Transform> _mainGameobject;
  engine::Ref<engine::GameObject> _goClockwise, _goAntiClockwise, _goGame2;
  engine::Ref<engine::Image> _imgFill;
  bool _triggerGame2 = false;
  std::vector<int> shuffledIds;
  bool _isBlockSelectMeat = false;
  int currentStepGame1 = 0;
  int currentStepGame2 = 0;
  StirringGesture stir;

  void Show(const MiniGame::Payload& param) override;
  void Hide(bool force) override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  engine::Button* GetButtonById(int id) const;
  engine::GameObject* GetFoodCenterById(int id) const;
  static std::vector<int> ShuffleList(const std::vector<int>& list);
  void SetupGame();
  void ShowHintGame1(float offset);
  void ShowHintGame2();
  void OnItemClick(int id);

 protected:
  void OnStartUp() override;

 private:
  engine::Routine ShowCentreAfter(int id);
};

class PopupRefillingSpicyLobster : public RefillPopupBase,
                                   public engine::IPointerDownHandler,
                                   public engine::IDragHandler,
                                   public engine::IPointerUpHandler {
 public:
  static constexpr int MAX_STEP = 2;

  engine::Ref<engine::Transform> _mainGameobject;
  engine::Ref<engine::GameObject> _goClockwise, _goAntiClockwise;
  engine::Ref<engine::Image> _imgFill;
  int currentStep = 0;
  StirringGesture stir;

  void Show(const MiniGame::Payload& param) override;
  void Hide(bool force) override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void ShowHintGame2();

 protected:
  void OnStartUp() override;
};

// ---------------------------------------------------------------- slicing

class PopupRefilingSalmonItem : public engine::Component,
                                public engine::IPointerDownHandler,
                                public engine::IDragHandler,
                                public engine::IPointerUpHandler {
 public:
  static constexpr float DURATION_ANIM_SLASH = 0.3f;
  static constexpr std::int64_t THRESHOLD_TIME_SLICE = 1000;

  std::vector<engine::Ref<engine::Transform>> tracePoints;
  float tolerance = 20.0f;
  std::vector<int> matchedPoints;
  int REQUIRED_MATCH_TRACE_POINTS = 3;
  int effectLineDuration = 1;
  engine::Ref<engine::GameObject> _goMain;
  engine::Ref<engine::Image> _imgLine;
  engine::Ref<engine::Image> _imgSlash;  // optional
  std::function<void()> OnFishish;
  std::int64_t lastTimeTouch = 0;
  bool _isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void CheckTracePoint(engine::Vector2 p);
  void OnAllTracePointsMatched();
  void OnSlice();
  void ResetMatchedPoints();
};

class PopupRefillingProtein : public RefillPopupBase {
 public:
  IngredientItem type = IngredientItem::None;
  std::vector<engine::Ref<PopupRefilingSalmonItem>> items;
  engine::Ref<StateView> _stateView;  // pieces sliced
  int currentState = 0;

  void Show(const MiniGame::Payload& param) override;
  void OnFinish();

 protected:
  void OnStartUp() override;
};

}  // namespace Chirashi
