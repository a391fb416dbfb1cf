#pragma once
// A harvest island's spot. It shows the island's ingredients ready (fruit)
// or gone (no fruit) with a countdown to the next harvest; a tap harvests,
// opens the paid refresh while it cools down, or sends the bear along the
// paw trail during the guidance.
//
// Nothing is credited before the server says so: a harvest plays its
// rewards, starts the cooldown and stamps the harvest time only once the
// server has accepted it, and a refused harvest leaves the spot as it was
// with the server's reason. Every way a call can fail leaves the spot
// taking taps again.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Timers.h"
#include "engine/ui/Text.h"
#include "frame/Animation/SpriteAnim.h"
#include "server/Records/IslandRecords.h"

class DataManager;
class HarvestManager;
class HarvestFlyingAnimController;

class HarvestItem : public engine::Component {
 public:
  static constexpr float ButtonAnimTime = 0.12f;
  static constexpr float SecondsPerUnitDarkening = 0.14f;
  static constexpr float RefreshCompletionSeconds = 1.2f;
  static constexpr float CountdownDelayAfterHarvest = 2.0f;

  engine::Ref<HarvestManager> harvestManager;
  engine::Ref<HarvestFlyingAnimController> flyingAnimController;
  engine::Ref<engine::Text> coolDownTxt;
  engine::Ref<engine::GameObject> countDownGroup;
  bool harvestable = false;
  std::vector<engine::Ref<engine::GameObject>> fruits;
  std::vector<engine::Ref<engine::GameObject>> notFruits;
  std::vector<IngredientGotFromHarvest> tutorialIngredients;
  engine::Ref<SpriteAnim> animSmokeEffect;
  double timeRemainingInSecond = 0;
  bool timerIsRunning = false;
  std::string refreshText;
  bool clicked = false;
  bool isRefreshing = false;
  bool isEnabled = true;
  std::vector<IngredientGotFromHarvest> harvestedItems;
  bool _isStep40HarvestingTutorial = false;
  engine::Ref<DataManager> dataManager;
  // During a tutorial, the next tap starts the paw pulse instead of harvesting.
  bool IsIslandTutorialClicked = false;
  // The spot counts down to its next harvest (entered by a cooldown
  // decision or an accepted harvest, left by a refresh or the end of the count).
  bool coolingDown = false;
  // A harvest call is on its way to the server.
  bool harvestInFlight = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // ---- taps
  void HarvestItem_HandleClicking();
  static void Press_(engine::Transform* target, std::function<void()> action);
  void ClickAnimPlayed_ThenProcess();
  void DoHarvesting();
  void Waiting_ShowHarvestView();
  void CallApiTo_DoHarvest();

  // ---- the yield and the state
  void PrepareHarvestItems(bool canSetHarvestable);
  void PrepareHarvestItems_Tutorial();
  void SetItemToModeCanHarvest();
  void InitStateToCanHarvest();
  void UpdateBearAndPaws();
  static std::vector<IngredientGotFromHarvest> GroupById(const std::vector<IngredientGotFromHarvest>& lines);

  // ---- the countdown
  void ShowCountDownAfterHarvesting(float wait);
  void WaitShortTime_BeforeStartCountDown(float wait);
  void StartCountDownInUpdate();
  void SetRefreshText();
  void DisplayTime();
  void DarkenedUntilHarvestingIsDone(float wait);
  void ShowOnlyFruit();
  void ShowOnlyNoFruit();
  // The countdown's first line for an island ("Harvest refresh", "Fishing refresh" or empty).
  static std::string RefreshTextOf(int islandId);

  void ReloadDataForItem();

  // ---- message handlers
  void CostPaid_DoRefreshHarvestItem();
  void SetRefreshingTo_True() { isRefreshing = true; }
  void ResetClicked() { clicked = false; }
  void EnableHarvestForce_Tutorial() { isEnabled = true; }
  void OnRefreshFailed();

  // ---- tutorial hooks
  void Tutorial_DoHarvesting();
  void Tutorial_PlayingIngredientFlying();
  void Tutorial_PlayingIngredientFlying_Second();
  void Tutorial_ShowCountDownAfterHarvesting(float wait);
  void Tutorial_EnableHarvestClickingInBenjiIsland();
  void Tutorial_PrepareForSecondHarvesting_Step39();
  void Tutorial_PrepareForSecondHarvesting_Step40();

  void BearNavigation_ReachedHarvestSpot();
  void ManagerCallThisItem_ToCoolDownState(double seconds);
  void Testing_IngredientTextAnim() {}

 private:
  Map::IslandId islandId() const;
  void OnHarvestAccepted(const std::vector<IngredientGotFromHarvest>& lines);
  void OnHarvestRefused(const std::string& message);
  void ReleaseSpotAndBear();
  bool TutorialRunning() const;
  void ShowFruitNextFrame();
  engine::Routine FruitNextFrame();
  engine::Routine ReopenAfter(float seconds);
  bool listening_ = false;
  engine::TimerHandle countdownStart_;
};
