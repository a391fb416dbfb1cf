#pragma once
// Rounds and orders. A round is played on one frame with a number of
// distinct ingredient types and one order per chit. The order manager runs
// the per-type checks the board calls as things happen, and 0.3 s after an
// order completes checks whether every order is done, which ends the round
// early with three stars. The round manager sets up the chosen round (and
// draws, for an obstacle order of a mix, the one kind that counts) and shows
// the round's background band.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace PrepRumble {

class OrderManager;
class RumbleUIManager;
class RumbleRoundSelector;
class RumbleSpawningManager;
class RumbleGameManager;

// An authored order with its run-time count (reset at every round start).
class Order {
 public:
  OrderType orderType = OrderType::Score;
  IngredientType ingredientType = IngredientType::None;
  ObstacleType obstacleType = ObstacleType::None;
  int amount = 0;
  engine::Ref<OrderManager> orderManager;
  int currentAmount = 0;
  int remain = 0;
  bool isCompleted = false;
  ObstacleType ChosenObstacleType = ObstacleType::None;

  int Remain() const { return remain; }
  bool IsCompleted() const { return isCompleted; }
  // Stores the value; true also starts the manager's all-complete check.
  void SetIsCompleted(bool value);
  void ItemCollected();
  void ResetOrder();
};

struct Round {
  int roundIndex = 0;  // zero-based: the player's round n is n - 1
  FrameType frameType = FrameType::LevelUnder20;
  int maxItem = 4;
  std::vector<std::shared_ptr<Order>> orders;
};

class OrderManager : public engine::Component {
 public:
  static constexpr float kWinCheckDelay = 0.3f;

  engine::Ref<RumbleUIManager> uiManager;
  engine::Ref<RumbleGameManager> gameManager;
  std::vector<std::shared_ptr<Order>> orders;

  void OnDestroy() override { orders.clear(); }

  void SetOrderByRoundManager(const std::vector<std::shared_ptr<Order>>& list);
  void ResetCompleteOfOrders();
  void CheckOrderTypeOfScore(int score);
  void CheckOrderTypeOfItemCleared(IngredientType type, engine::Vector3 pos);
  void CheckOrderTypeOfLinkageCompleted();
  void CollectObstacleCleared(ObstacleType type, engine::Vector3 startPos);
  void CheckOrderTypeOfMaxComboCompleted(int comboCount);
  void CheckOrderTypeOfMaxItemInLinkage(int itemDestroyedCount);
  void CollectFeverMode();
  void CheckOrderTypeOfClearance(engine::Vector3 pos);
  void CheckIfWinRound();
  int CompletedCount() const;

 private:
  engine::Routine WinCheck();
};

class RoundManager : public engine::Component {
 public:
  engine::Ref<RumbleRoundSelector> roundSelector;
  engine::Ref<OrderManager> orderManager;
  engine::Ref<RumbleUIManager> uiManager;
  engine::Ref<RumbleSpawningManager> spawningManager;
  Round tutorialRound;
  engine::Ref<engine::SpriteRenderer> _backgroundSpriteRenderer;
  std::string _backgroundLv1To40, _backgroundLv41To80, _backgroundLv81ToEnd;
  std::string _backgroundLv1To40_backdrop, _backgroundLv41To80_backdrop, _backgroundLv81ToEnd_backdrop;
  std::vector<Round> rounds;

  void GetCurrentRoundAndSetup();
  void GetTutorialRoundAndSetup();
  static ObstacleType GetObstacleTypeAmongTwoOrThreeOptions(ObstacleType type);
  // The kind picked by the r-th draw (1, 2 or 3) of a named mix; the value itself otherwise.
  static ObstacleType PickFromMix(ObstacleType type, int r);
  void UpdateBackground();
  std::string getBackgroundByRound(int level, bool isBackdrop) const;
  int selectedRound() const;

 private:
  void Apply(const Round& round);
};

class Reward : public engine::Component {
 public:
  std::string rewardName;
  engine::Ref<engine::Image> rewardImg;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> amountText;
  std::string whiteTruffleSprite, seashellSprite, coinSprite;
  void Setup();
};

class RewardManager : public engine::Component {
 public:
  std::vector<engine::Ref<Reward>> rewards;
  void Start() override;
};

}  // namespace PrepRumble
