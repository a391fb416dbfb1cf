#pragma once
// The characters standing or walking on an island ("units"): every few
// seconds one of them, picked at random, shows a chat icon for a while (at
// most one at a time, none during the island tutorials). CustomerMove is
// the base of everything that walks and can be paused while a statement or
// a direction is shown.
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "frame/Input/GameNode.h"

namespace GameController {

class CustomerMove : public engine::Component {
 public:
  virtual void PauseCustomer() {}
  virtual void UnPauseCustomer() {}
};

}  // namespace GameController

namespace GameNode {

class UnitNode : public Node {
 public:
  engine::Ref<engine::GameObject> _chatIcon;
  engine::Ref<GameController::CustomerMove> _customerMove;  // optional
  bool _isCanOpenStatement = false;

  // The chat icon shows exactly while the unit can open a statement.
  void InitNode(bool canSeeStatement);
  void Bear_HandleClicking() { Click(); }
  void UnPauseCustomer();
  void Click() override {}
};

}  // namespace GameNode

namespace GameController {

class UnitController : public engine::Component {
 public:
  std::vector<engine::Ref<GameNode::UnitNode>> _unitNodesList;
  float timerToShowPopup = 5.0f;  // seconds between picks
  float timerToDisActivePopup = 3.0f;  // seconds an icon stays up
  engine::Ref<GameNode::UnitNode> _currentPopupUnit;
  bool unitIsShowing = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void HideAllPopups();
  void ShowARandomUnit();
  void DeActiveStatementPopup();
  void SetUnitShowing() { unitIsShowing = true; }
  void OnCloseStatementView();

 private:
  engine::Routine PickLoop();
  bool listening_ = false;
};

}  // namespace GameController
