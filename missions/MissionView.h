#pragma once
// The tasks and achievements view (40013): two tabs, the daily tasks and
// the achievements, each a list of rows from the server that shows the
// progress and the reward, and lets the player claim a completed one.
// Both lists are read when the view opens and every 1.5 s while it is
// shown; a failed reading is logged and the next one goes out as usual.
// A claim shows the rewards the server granted, then reads both lists and
// the currencies again; a refused claim shows the server's message and the
// row stays as it was.
//
// Row states: 0 in progress, 1 claimable (completed, reward not received),
// 2 received. Only a claimable row's button can be pressed.
#include <functional>
#include <string>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/StateView.h"
#include "server/Records/TaskRecords.h"

class RewardWindow;

class MissionItemView : public engine::Component {
 public:
  std::function<void(int taskId)> ClickActionCallBack;
  engine::Ref<engine::Button> _btnMain;
  engine::Ref<StateView> _backgroundState, _iconRewardState, _rewardState;
  engine::Ref<engine::Text> _tmpDescription, _tmpProcess, _tmpReward;
  engine::Ref<engine::Image> _imgIcon;

  static int getStateByData(const MissionItemViewData& data);

  void Init(const MissionItemViewData& data);
  void OnClickAction();
  const MissionItemViewData& data() const { return _data; }
  int state() const { return getStateByData(_data); }

 private:
  MissionItemViewData _data;
};

class MissionView : public Utilities::UI_Manager_System::BaseView {
 public:
  struct MissionViewData {
    std::vector<MissionItemViewData> dailys;
    std::vector<MissionItemViewData> achievements;
  };
  static constexpr const char* RowPrefab = "MissionRow";
  static constexpr float kInterval = 1.5f;
  // The key of the repeating reading of both lists, every kInterval seconds while shown.
  static constexpr const char* PollKey = "MissionViewPoll";

  engine::Ref<engine::Text> _tmpTitle;
  engine::Ref<engine::Transform> _trContent;
  int _currentTab = 0;
  engine::Ref<StateView> _btnTaskState, _btnAchivementState;
  engine::Ref<StateView> _btnTaskReddot, _btnAchivementReddot;
  engine::Ref<engine::Button> _btnClose;
  engine::Ref<RewardWindow> rewardWindow;
  // Rows stack from the top of the content, this far apart (0: where they are).
  float rowStep = 0.0f;

  ViewId Id() const override { return ViewId::MissionView; }
  void Initialize(const ViewParams& params_) override;
  void OnEnable() override;
  void OnDisable() override;

  void GetDataByApi();
  void OnTabSelected(int tab);
  void Refresh();
  bool isTaskView() const { return _currentTab == 0; }
  void OnItemClick(int taskId);
  void ClaimTaskRewardCallBack(const std::vector<GameData::Reward>& rewards);

  const MissionViewData& viewData() const { return _viewData; }
  // The rows made so far; those past the current list are hidden.
  const std::vector<engine::Ref<MissionItemView>>& rows() const { return _items; }

  static bool AnyClaimable(const std::vector<MissionItemViewData>& rows);

 private:
  // A row whose claim is on its way takes no taps, and none either until a
  // list read after the claim's answer has come (an older reading still says
  // claimable): the row's list and id, to the first reading that counts
  // (kInFlight while the claim is unanswered).
  static constexpr int kInFlight = std::numeric_limits<int>::max();
  std::map<std::pair<bool, int>, int> _claiming;
  int _readings = 0;  // the lists' readings started so far
  bool Claiming(bool tasks, int taskId) const { return _claiming.count({tasks, taskId}) != 0; }
  void ListRead(bool tasks, int reading);

  std::vector<engine::Ref<MissionItemView>> _items;
  MissionViewData _viewData;
};
