#pragma once
// The spine of the Prep Rumble scene. It turns the icons' pointer events into
// a link of same-ingredient icons (each new icon less than connectRange from
// the last, going back over the second-to-last drops the last), draws the
// link line, and on release drops a short link or destroys a link of three
// or more one icon after the other (i x 0.07 s), scores it, reports it to the
// orders, asks for a refill and for obstacle growth and, from seven icons, a
// Clearance Sweep. It keeps the score, the combo with its 3 s window, the
// fever value with its decay and fever mode (every gain tripled), the round's
// flags that the other parts read, and starts, closes and leaves a round.
//
// Everything runs on game time: at time scale 0 (the pause) every wait and
// the combo clock stand still.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "frame/Singleton.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class Camera;
class PointerEventData;
class LineRenderer;
class ObjectPool;
}  // namespace engine

namespace PrepRumble {

class IngredientItem;
class RoundManager;
class OrderManager;
class RumbleUIManager;
class RumbleSpawningManager;
class RumbleRoundSelector;
class PrepRumbleAdLoader;
class BackdropController;

class RumbleGameManager : public Singleton<RumbleGameManager> {
 public:
  static constexpr int ItemDestroyCount = 3;
  static constexpr int ClearanceSpawnCount = 7;
  static constexpr float DelayTimeBetweenItemDestroy = 0.07f;
  static constexpr float ComboDuration = 3.0f;
  static constexpr float TimeBetweenDecreaseFeverFill = 2.0f;
  static constexpr float FeverGainDelay = 0.15f;
  static constexpr int Thousand = 1000;
  static constexpr int FeverModeMultiple = 3;
  static constexpr float SweepRefillDelay = 0.5f;

  engine::Ref<PrepRumbleAdLoader> adLoader;
  engine::Ref<RoundManager> roundManager;
  engine::Ref<OrderManager> orderManager;
  engine::Ref<RumbleUIManager> uiManager;
  engine::Ref<RumbleSpawningManager> spawningManager;
  engine::Ref<RumbleRoundSelector> roundSelector;
  float connectRange = 1.5f;
  IngredientType selectedId = IngredientType::None;
  engine::Ref<engine::LineRenderer> lineRenderer;
  std::vector<engine::Ref<IngredientItem>> selectItems;
  int playTimePlayerHave = 60;
  engine::Ref<engine::ObjectPool> destroyAnimPool;
  engine::Ref<BackdropController> backdropController;
  int comboCount = 0;
  bool tutorialWasPlayed = false;

  int PlayTime = 0;
  bool isTimeUp = false;
  bool IsPausing = false;
  bool IsFeverMode = false;
  int StarCount = 0;
  bool isJobDone = false;
  // The round's result is settled: its stars were submitted (or found to be
  // none), or the player left it. A later all-orders end changes nothing.
  bool resultSettled = false;

  // The scene's manager, when there is one (no instance is made for it).
  static RumbleGameManager* Current();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // ---- input
  void ItemDown(IngredientItem* item);
  void ItemEnter(IngredientItem* item);
  void ItemUp();
  void CancelLinkageByTimesUp() { ItemUp(); }
  // The pointer's way while it holds a link. A fast drag moves the pointer
  // over several icons between two frames, and the pointer events see only
  // where it is once a frame; the way between is walked here, edge by edge
  // of the icons it crosses, so every icon it crossed is offered to the link
  // in the order it was crossed (the usual link rules decide which join).
  void BeginPointerTrace(const engine::PointerEventData& press, IngredientItem* pressed);
  // Walks the pointer's way up to `to` (screen pixels) when it is the pointer
  // that holds the link; false when no way is being followed for it.
  bool TracePointerTo(int pointerId, engine::Vector2 to);

  // ---- link
  void AddToListOfSelectItem(IngredientItem* item);
  void RemoveItemFromSelected(IngredientItem* item);
  void RemoveItemFromAllItemsAndSelectedItems(IngredientItem* item);
  void ShowTimerAtLastItemCo();
  void ShowLinkageTimerAtLastItem();
  void ResetLinkage();
  void ResetLine();
  void LineUpdate();
  static void HideTheHighlight();
  void CheckToSpawnClearance();
  bool aLinkageIsOpened() const { return _aLinkageIsOpened; }

  // ---- destruction
  void InstantiateDestroyAnim(engine::Vector3 position);
  void SpawnDestroyAnimAtPosition(engine::Vector3 position);
  void ResetPool();

  // ---- score and combo
  // ((n - 3) x 0.1 + 1) x n x 1000 in single precision, rounded half to even.
  static int LinkScore(int itemCount);
  // (count x 0.1 + 1) x (3 in fever mode, else 1) x 1000, the same way.
  static int ComboBonus(int count, bool fever);
  void AddScore(int itemCount);
  void IncreaseScoreAndFever(int value);
  void AddScoreByClearingObstacle(int obstacleScore) { IncreaseScoreAndFever(obstacleScore); }
  void ScoreAndCheckOrderOfObstacleAndShowDestroyFx(engine::Vector3 position, int obstacleScore);
  void RefillItemWasDestroyByExplosion(int count);
  void CheckCombo(bool isClearance);
  void CreateANewLinkAndStartCountDown(bool isClearance);
  void CalculateComboScore();
  void StopCount3SecCoroutine();
  void ResetComboCount() { comboCount = 0; }
  int score() const { return _score; }

  // ---- fever
  void DoFeverMode();
  void DecreaseFeverFillBySeconds();
  void StopDecreaseFeverFill();
  void ResetCurrentFever() { _currentFever = 0; }
  void BackdropReturnNormal();
  float currentFever() const { return _currentFever; }
  void SetCurrentFever(float value) { _currentFever = value; }

  // ---- round
  void DoRetryGame();
  void ResetGame();
  void SetTimePlayerHave() { PlayTime = playTimePlayerHave; }
  static void ResetTimeScale();
  void TimeIsUpProcess();
  void CancelIceRoutine();
  void HideAllFramesAtEndGame();
  bool TimesUpCheckConditionWin_SetStarCount();
  void ReturnToSelectRounds(engine::Transform* rect);
  void ShowListRound();
  void PlayHandAnim(bool tutorialPlayed);
  void StartGameByShowingRoundSelector();
  void Tutorial_ShowPawHandAnimation();
  void EndTutorial();

 protected:
  void OnAwake() override;

 private:
  engine::Routine DestroyItemsWhenItemUp(std::vector<engine::Ref<IngredientItem>> items);
  engine::Routine PlayEffectAndDestroyItem(engine::Ref<IngredientItem> item, float delay);
  engine::Routine IncreaseFeverBar(int newScore);
  engine::Routine ComboCountdown();
  engine::Routine DecreaseFeverFill();
  engine::Routine RefillAfterSweep(int count);
  void EndPointerTrace();

  bool _aLinkageIsOpened = false;
  engine::RoutineHandle _count3SecCoroutine;
  float _currentFever = 0;
  engine::RoutineHandle _decreaseFillCo;
  float _lastTimeMadeLink = 0;
  int _score = 0;
  bool listening_ = false;

  // The pointer that holds the link, where its way was last walked to, the
  // camera it sees the board through and what it was over there.
  struct PointerTrace {
    bool active = false;
    int pointerId = 0;
    engine::Vector2 at;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> over;
  };
  PointerTrace trace_;
};

}  // namespace PrepRumble
