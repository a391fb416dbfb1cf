/*
 * Prepares a round's orders, counts the play towards them and ends the round once all are done.
 * RoundManager finds the round the selector points at and hands its orders to OrderManager, which
 * links each one back to itself and clears its count. Board events then enter through the Check
 * and Collect methods, which advance the matching orders and pass them to the interface. An order
 * that completes calls back into CheckIfWinRound, which counts after a short wait. The lists share
 * their Order objects, so progress is written into the round's own data and must be reset before
 * each play.
 */
#include "prep_rumble/Orders.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Utilities/RandomBy.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSound.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "prep_rumble/RumbleUIManager.h"

namespace PrepRumble {

using Audio = Sound::AudioConstant;

// ---------------------------------------------------------------- Order

void Order::SetIsCompleted(bool value) {
  // Stored before the check starts, so this order is among those counted.
  isCompleted = value;
  if (value && orderManager) orderManager->CheckIfWinRound();
}

void Order::ItemCollected() {
  // Lets callers such as CollectFeverMode pass in a finished order without counting it further.
  if (isCompleted) return;
  currentAmount += 1;
  // With amount 3, three calls leave 2, 1 and 0, and the third completes the order. The clamp
  // keeps an order of amount 0 from showing -1.
  remain = std::max(amount - currentAmount, 0);
  if (amount - currentAmount <= 0) SetIsCompleted(true);
}

void Order::ResetOrder() {
  isCompleted = false;
  currentAmount = 0;
  // Remain is 0, not the full amount, until the first item is collected; a starting display has to
  // read amount.
  remain = 0;
}

// ---------------------------------------------------------------- OrderManager

void OrderManager::SetOrderByRoundManager(const std::vector<std::shared_ptr<Order>>& list) {
  orders = list;
  ResetCompleteOfOrders();
}

void OrderManager::ResetCompleteOfOrders() {
  for (const auto& order : orders) {
    // The link must be in place before play, since SetIsCompleted skips the win check without it.
    order->orderManager = this;
    order->ResetOrder();
  }
}

void OrderManager::CheckOrderTypeOfScore(int score) {
  for (const auto& order : orders) {
    if (order->orderType != OrderType::Score || order->isCompleted) continue;
    // The score is the running total, not a gain. The bar is refreshed before the test so it also
    // makes the step that completes the order.
    if (uiManager) uiManager->ReduceOrderTypeOfScore(score, order->amount);
    if (score >= order->amount) {
      order->SetIsCompleted(true);
      if (uiManager) uiManager->ShowOrderComplete(*order);
    }
  }
}

void OrderManager::CheckOrderTypeOfItemCleared(IngredientType type, engine::Vector3 pos) {
  for (const auto& order : orders) {
    if (order->orderType != OrderType::ItemCleared || order->ingredientType != type || order->isCompleted) continue;
    // The flight starts while the order still has its old count; the display call after
    // ItemCollected sees the new one.
    if (uiManager) uiManager->AnimateFlyingItem(*order, pos);
    order->ItemCollected();
    if (uiManager) uiManager->ShowRemainItemAndComplete(*order);
  }
}

void OrderManager::CheckOrderTypeOfLinkageCompleted() {
  for (const auto& order : orders) {
    if (order->orderType != OrderType::LinkageCompleted || order->isCompleted) continue;
    order->ItemCollected();
    if (uiManager) uiManager->ReduceOrderTypeOfLinkageCompleted(*order);
  }
}

void OrderManager::CollectObstacleCleared(ObstacleType type, engine::Vector3 startPos) {
  for (const auto& order : orders) {
    // Compared with the kind drawn at setup, not with the authored obstacleType, which may be a
    // mix.
    if (order->orderType != OrderType::ObstacleCleared || order->ChosenObstacleType != type) continue;
    if (uiManager) uiManager->AnimateFlyingObstacle(*order, type, startPos);
    order->ItemCollected();
    if (uiManager) uiManager->ShowRemainObstacleCountAndComplete(*order);
  }
}

void OrderManager::CheckOrderTypeOfMaxComboCompleted(int comboCount) {
  for (const auto& order : orders) {
    // A threshold on one combo, not a sum: with amount 5, a combo of 7 completes the order and two
    // combos of 3 do not.
    if (order->orderType != OrderType::ComboX || comboCount < order->amount) continue;
    order->SetIsCompleted(true);
    if (uiManager) uiManager->ShowOrderComplete(*order);
  }
}

void OrderManager::CheckOrderTypeOfMaxItemInLinkage(int itemDestroyedCount) {
  for (const auto& order : orders) {
    if (order->orderType != OrderType::MaxItemInLinkage || order->isCompleted) continue;
    if (itemDestroyedCount >= order->amount) {
      order->SetIsCompleted(true);
      if (uiManager) uiManager->ShowOrderComplete(*order);
    }
  }
}

void OrderManager::CollectFeverMode() {
  for (const auto& order : orders) {
    if (order->orderType != OrderType::FeverMode) continue;
    order->ItemCollected();
    if (uiManager) uiManager->ReduceOrderTypeOfFeverMode(*order);
  }
}

void OrderManager::CheckOrderTypeOfClearance(engine::Vector3 pos) {
  for (const auto& order : orders) {
    if (order->orderType != OrderType::SweepClearance) continue;
    order->ItemCollected();
    if (uiManager) uiManager->ReduceOrderTypeOfClearance(*order, pos);
  }
}

void OrderManager::CheckIfWinRound() { engine::Routines::Run(WinCheck(), this); }

int OrderManager::CompletedCount() const {
  return static_cast<int>(std::count_if(orders.begin(), orders.end(), [](const auto& o) { return o->isCompleted; }));
}

engine::Routine OrderManager::WinCheck() {
  co_await engine::WaitForSeconds{kWinCheckDelay};
  // Counted after the wait, so orders finished within the same 0.3 s are included.
  const int done = CompletedCount();
  if (done < static_cast<int>(orders.size())) {
    PlaySound(Audio::PrepRumble_An_Order_Done);
    co_return;
  }
  // Two orders finishing close together start two checks, and both can find everything done; this
  // stops one that comes after the job is marked done.
  if (gameManager && gameManager->isJobDone) co_return;
  if (uiManager) uiManager->EndGameByCompletingAllOrders();
}

// ---------------------------------------------------------------- RoundManager

int RoundManager::selectedRound() const { return roundSelector ? roundSelector->selectingRoundIdStartsFrom0 : 0; }

void RoundManager::GetCurrentRoundAndSetup() {
  if (uiManager) uiManager->SetRoundText_ForDebug();
  const int index = selectedRound();
  for (Round& round : rounds) {
    if (round.roundIndex != index) continue;
    for (const auto& order : round.orders) {
      if (order->orderType == OrderType::ObstacleCleared) {
        // The result goes into a separate field, so the authored mix survives and a replay draws
        // again. ResetOrder leaves the drawn kind alone, so it outlasts Apply.
        order->ChosenObstacleType = GetObstacleTypeAmongTwoOrThreeOptions(order->obstacleType);
      }
    }
    Apply(round);
  }
}

void RoundManager::GetTutorialRoundAndSetup() { Apply(tutorialRound); }

void RoundManager::Apply(const Round& round) {
  if (orderManager) orderManager->SetOrderByRoundManager(round.orders);
  if (spawningManager) {
    spawningManager->frameTypeShouldActive = round.frameType;
    spawningManager->MaxItem = round.maxItem;
  }
}

ObstacleType RoundManager::PickFromMix(ObstacleType type, int r) {
  using O = ObstacleType;
  struct Mix {
    O mix;
    O kinds[3];
  };
  // Mixes of two kinds fill the last slot with None, which PickFromMix treats as no choice.
  static constexpr Mix kMixes[] = {
      {O::PotatoCaramel, {O::Potato, O::Caramel, O::None}},
      {O::ButterIce, {O::Butter, O::Ice, O::None}},
      {O::ButterJelly, {O::Butter, O::Jelly, O::None}},
      {O::PotatoCaramelButter, {O::Potato, O::Caramel, O::Butter}},
      {O::PotatoCaramelIce, {O::Potato, O::Caramel, O::Ice}},
      {O::PotatoCaramelJelly, {O::Potato, O::Caramel, O::Jelly}},
      {O::CaramelButterIce, {O::Caramel, O::Butter, O::Ice}},
      {O::PotatoButterIce, {O::Potato, O::Butter, O::Ice}},
      {O::PotatoButterJelly, {O::Potato, O::Butter, O::Jelly}},
      {O::CaramelButterJelly, {O::Caramel, O::Butter, O::Jelly}},
      {O::PotatoIceJelly, {O::Potato, O::Ice, O::Jelly}},
      {O::CaramelIceJelly, {O::Caramel, O::Ice, O::Jelly}},
      {O::ButterIceJelly, {O::Butter, O::Ice, O::Jelly}},
  };
  for (const Mix& m : kMixes) {
    if (m.mix != type) continue;
    // Draws count from 1: for ButterIce, 1 gives Butter, 2 gives Ice and 3 meets None, so the mix
    // itself comes back.
    if (r < 1 || r > 3 || m.kinds[r - 1] == O::None) return type;
    return m.kinds[r - 1];
  }
  return type;
}

ObstacleType RoundManager::GetObstacleTypeAmongTwoOrThreeOptions(ObstacleType type) {
  using O = ObstacleType;
  // The number of kinds selects the random source. A draw among three on a mix of two could hit
  // the None slot and leave the order waiting for a mix.
  switch (type) {
    case O::PotatoCaramel:
    case O::ButterIce:
    case O::ButterJelly:
      return PickFromMix(type, Utilities::RandomBy::RandomAmongTwoValues());
    case O::PotatoCaramelButter:
    case O::PotatoCaramelIce:
    case O::PotatoCaramelJelly:
    case O::CaramelButterIce:
    case O::PotatoButterIce:
    case O::PotatoButterJelly:
    case O::CaramelButterJelly:
    case O::PotatoIceJelly:
    case O::CaramelIceJelly:
    case O::ButterIceJelly:
      return PickFromMix(type, Utilities::RandomBy::RandomAmongThreeValues());
    default:
      return type;
  }
}

void RoundManager::UpdateBackground() {
  if (_backgroundSpriteRenderer) _backgroundSpriteRenderer->sprite = getBackgroundByRound(selectedRound(), false);
}

std::string RoundManager::getBackgroundByRound(int level, bool isBackdrop) const {
  // The level counts from zero: 39 is the player's round 40 and the last of the first band, 40
  // opens the second.
  if (level < 40) return isBackdrop ? _backgroundLv1To40_backdrop : _backgroundLv1To40;
  if (level < 80) return isBackdrop ? _backgroundLv41To80_backdrop : _backgroundLv41To80;
  return isBackdrop ? _backgroundLv81ToEnd_backdrop : _backgroundLv81ToEnd;
}

// ---------------------------------------------------------------- reward tiles

void Reward::Setup() {
  // The tile's texts are fixed per name; an unknown name leaves the tile as it was built.
  if (rewardName == "WhiteTruffle") {
    if (rewardImg) rewardImg->sprite = whiteTruffleSprite;
    if (nameText) nameText->SetText("White\ntruffle");
    if (amountText) amountText->SetText("");
  } else if (rewardName == "Seashell") {
    if (rewardImg) rewardImg->sprite = seashellSprite;
    if (nameText) nameText->SetText("Seashell");
    if (amountText) amountText->SetText("5");
  } else if (rewardName == "Coin") {
    if (rewardImg) rewardImg->sprite = coinSprite;
    if (nameText) nameText->SetText("Coin");
    if (amountText) amountText->SetText("100");
  }
}

void RewardManager::Start() {
  for (const auto& reward : rewards) {
    if (reward) reward->Setup();
  }
}

}  // namespace PrepRumble
