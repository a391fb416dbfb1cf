/*
 * Runs the cycle in which one unit at a time shows its chat icon. Start launches PickLoop, which
 * waits, shuffles the units, shows the first and later hides it. SetUnitShowing raises the flag
 * that makes the loop skip its turn, and OnCloseStatementView lowers it.
 */
#include "world/IslandUnits.h"

#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Utilities/ListUtils.h"
#include "server/DataManager.h"

namespace GameNode {

void UnitNode::InitNode(bool canSeeStatement) {
  _isCanOpenStatement = canSeeStatement;
  if (_chatIcon) _chatIcon->SetActive(canSeeStatement);
}

void UnitNode::UnPauseCustomer() {
  if (_customerMove) _customerMove->UnPauseCustomer();
}

}  // namespace GameNode

namespace GameController {

void UnitController::Start() {
  HideAllPopups();
  engine::Routines::Run(PickLoop(), this);
}

void UnitController::OnEnable() {
  if (listening_) return;
  engine::Messenger::AddListener(UIEvent::CloseStatementView, this, &UnitController::OnCloseStatementView);
  listening_ = true;
}

void UnitController::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(UIEvent::CloseStatementView, this, &UnitController::OnCloseStatementView);
  listening_ = false;
}

void UnitController::HideAllPopups() {
  for (auto& unit : _unitNodesList) {
    if (unit) unit->InitNode(false);
  }
}

void UnitController::ShowARandomUnit() {
  HideAllPopups();
  Utilities::ShuffleList::Shuffle(_unitNodesList);
  // An empty list or a null entry in front ends the turn without an icon; _currentPopupUnit then
  // keeps its previous value.
  if (_unitNodesList.empty() || !_unitNodesList.front()) return;
  _currentPopupUnit = _unitNodesList.front();
  _currentPopupUnit->InitNode(true);
}

void UnitController::DeActiveStatementPopup() {
  if (_currentPopupUnit) _currentPopupUnit->InitNode(false);
}

void UnitController::OnCloseStatementView() {
  // All units are resumed, since the message does not say which one was paused.
  for (auto& unit : _unitNodesList) {
    if (unit) unit->UnPauseCustomer();
  }
  unitIsShowing = false;
}

engine::Routine UnitController::PickLoop() {
  // The controller can be destroyed while the routine is suspended, so this reference is tested
  // after each wait before any member is used.
  engine::Ref<UnitController> self(this);
  while (self) {
    co_await engine::WaitForSeconds{self->timerToShowPopup + static_cast<float>(engine::Random::Range(0, 2))};
    if (!self) co_return;
    DataManager* data = Data();
    const bool tutorial = data != nullptr && (data->isPlayingTutorialHarvest || data->playingTutorialIslandTraveling);
    // Going back to the top means another full wait, so a blocked turn never spins.
    if (tutorial || self->unitIsShowing) continue;
    self->ShowARandomUnit();
    co_await engine::WaitForSeconds{self->timerToDisActivePopup};
    if (!self) co_return;
    self->DeActiveStatementPopup();
  }
}

}  // namespace GameController
