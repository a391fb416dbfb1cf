/*
 * Draws two server lists into one pool of reusable rows and keeps them current by polling. Each
 * poll takes a number shared by its two requests, and each answer replaces its own list, updates
 * that tab's red dot and redraws the current tab. A press on a claimable row goes from the row
 * through its callback to the view, which locks that row, sends the claim and then starts a new
 * poll. The poll numbers decide when the lock ends, so an answer that was already on its way
 * cannot reopen the row.
 */
#include "missions/MissionView.h"

#include <algorithm>
#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/platform/Toast.h"
#include "engine/ui/RectTransform.h"
#include "frame/Services.h"
#include "frame/Utilities/Formatter.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/RewardWindow.h"
#include "frame/Widgets/WidgetParts.h"
#include "server/APICaller.h"

using Utilities::Formatter;

namespace {

std::string Short(int value) { return Formatter::ShortenNumber(static_cast<float>(value)); }

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty, because an empty one is found
// at every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

}  // namespace

// ---------------------------------------------------------------- a row

int MissionItemView::getStateByData(const MissionItemViewData& data) {
  // Received is tested first, so a row that is both completed and received counts as 2 and cannot
  // be claimed again.
  if (data.isRewardReceived) return 2;
  if (data.isCompleted) return 1;
  return 0;
}

void MissionItemView::Init(const MissionItemViewData& data) {
  _data = data;
  if (_tmpDescription) {
    _tmpDescription->SetText(ReplaceAll(data.taskDescription, "{?}", std::to_string(data.maxProcess)));
  }
  const int state = getStateByData(data);
  for (const auto& view : {_backgroundState, _iconRewardState, _rewardState}) {
    if (view) view->SetState(state);
  }
  if (_btnMain) _btnMain->SetInteractable(state == 1);
  if (_tmpProcess) {
    // Progress is capped at the goal: 12 of 10 is shown as 10/10.
    _tmpProcess->SetText(Short(std::min(data.currentProcess, data.maxProcess)) + "/" + Short(data.maxProcess));
  }
  if (_tmpReward) _tmpReward->SetText("+ " + Short(data.reward.quantity) + " ");
  if (_imgIcon) {
    const std::string sprite = Widgets::PlayerReaders::ItemImage(data.reward.item_id, false);
    _imgIcon->sprite = sprite;
    // An item without a sprite name hides its icon object instead of showing an empty image.
    _imgIcon->gameObject->SetActive(!sprite.empty());
  }
}

void MissionItemView::OnClickAction() {
  if (!ClickActionCallBack || getStateByData(_data) != 1) return;
  // One claim per press: the row takes taps again when the lists come back.
  if (_btnMain) _btnMain->SetInteractable(false);
  ClickActionCallBack(_data.taskId);
}

// ---------------------------------------------------------------- the view

bool MissionView::AnyClaimable(const std::vector<MissionItemViewData>& rows) {
  return std::any_of(rows.begin(), rows.end(),
                     [](const MissionItemViewData& row) { return MissionItemView::getStateByData(row) == 1; });
}

void MissionView::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  if (rewardWindow) rewardWindow->SetOnInstantly(false);
  // The tab is drawn first from whatever lists are already held; the reading started next redraws
  // it when its answers arrive.
  OnTabSelected(_currentTab);
  GetDataByApi();
}

void MissionView::OnEnable() {
  // A failed reading does not stop the next ones; only hiding the view does.
  InvokeRepeating(PollKey, [this] { GetDataByApi(); }, kInterval, kInterval);
}

void MissionView::OnDisable() { CancelInvoke(PollKey); }

void MissionView::GetDataByApi() {
  APICaller* api = Api();
  if (api == nullptr) return;
  // The answers may come after the view is gone, so the callbacks hold a checked reference instead
  // of a bare this.
  engine::Ref<MissionView> self(this);
  const int reading = ++_readings;
  api->GetTaskData(
      [self, reading](GameData::TaskData data) {
        if (!self) return;
        // Locks are released before Refresh, because Refresh disables the button of each row that
        // still has one.
        self->ListRead(true, reading);
        self->_viewData.dailys = data.MapDataView();
        if (self->_btnTaskReddot) self->_btnTaskReddot->SetState(AnyClaimable(self->_viewData.dailys));
        self->Refresh();
      },
      nullptr);
  api->GetAchievementData(
      [self, reading](GameData::TaskData data) {
        if (!self) return;
        self->ListRead(false, reading);
        self->_viewData.achievements = data.MapDataView();
        if (self->_btnAchivementReddot) {
          self->_btnAchivementReddot->SetState(AnyClaimable(self->_viewData.achievements));
        }
        self->Refresh();
      },
      nullptr);
}

void MissionView::OnTabSelected(int tab) {
  _currentTab = tab;
  if (_btnTaskState) _btnTaskState->SetState(tab == 0 ? 1 : 0);
  if (_btnAchivementState) _btnAchivementState->SetState(tab != 0 ? 1 : 0);
  if (_tmpTitle) _tmpTitle->SetText(tab == 0 ? "Daily Task" : "Achievements");
  Refresh();
}

void MissionView::Refresh() {
  const std::vector<MissionItemViewData>& list = _currentTab == 0 ? _viewData.dailys : _viewData.achievements;
  // Rows destroyed elsewhere are dropped first, so that the index loop below can use each
  // remaining entry without a check.
  _items.erase(std::remove_if(_items.begin(), _items.end(), [](const auto& row) { return !row; }), _items.end());
  // All rows are hidden and only the needed ones shown again: with 5 rows made and a list of 3,
  // the last two stay hidden.
  for (const auto& row : _items) row->gameObject->SetActive(false);
  if (rowStep > 0 && _trContent) {
    auto* content = static_cast<engine::RectTransform*>(_trContent.get());
    // With a rowStep of 100 and 3 entries the content is 300 high and the rows sit at 0, -100 and
    // -200.
    content->SetSizeDelta({content->sizeDelta().x, rowStep * static_cast<float>(list.size())});
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i >= _items.size()) {
      engine::GameObject* made = engine::Assets::Instantiate(RowPrefab, _trContent ? _trContent.get() : transform);
      auto* row = made != nullptr ? made->GetComponent<MissionItemView>() : nullptr;
      if (row == nullptr) {
        engine::Log::Error("The tasks view could not make a row; the list is cut short");
        return;
      }
      _items.emplace_back(row);
    }
    MissionItemView* row = _items[i].get();
    row->gameObject->SetActive(true);
    if (rowStep > 0) {
      static_cast<engine::RectTransform*>(row->transform)->SetAnchoredPosition({0, -rowStep * static_cast<float>(i)});
    }
    engine::Ref<MissionView> self(this);
    row->ClickActionCallBack = [self](int id) {
      if (self) self->OnItemClick(id);
    };
    row->Init(list[i]);
    // This has to follow Init, which sets the button by the row's state alone and would enable a
    // row whose claim is still locked.
    if (Claiming(isTaskView(), list[i].taskId) && row->_btnMain) row->_btnMain->SetInteractable(false);
  }
}

// Releases the locks of one list that this reading is new enough to end. An unanswered claim holds
// kInFlight, which is above any reading number, so it stays. A claim answered when _readings is 7
// is stored as 8: an answer from reading 7 leaves it, one from reading 8 removes it.
void MissionView::ListRead(bool tasks, int reading) {
  std::erase_if(_claiming, [tasks, reading](const auto& entry) {
    return entry.first.first == tasks && entry.second <= reading;
  });
}

void MissionView::OnItemClick(int taskId) {
  APICaller* api = Api();
  // The tab is noted at the press, since the player may have switched to the other one by the time
  // the answer comes.
  const bool tasks = isTaskView();
  if (api == nullptr || Claiming(tasks, taskId)) return;
  _claiming[{tasks, taskId}] = kInFlight;
  engine::Ref<MissionView> self(this);
  // Answered, the row waits for the lists the answer reads again.
  const auto answered = [self, tasks, taskId] {
    if (self) self->_claiming[{tasks, taskId}] = self->_readings + 1;
  };
  api->ClaimTaskReward(
      tasks, taskId,
      [self, answered](std::vector<GameData::Reward> rewards) {
        // Must run before the callback below, which starts the next reading: the stored _readings
        // + 1 is then exactly that reading's number. In the other order the row would stay locked
        // for one more poll.
        answered();
        if (self) self->ClaimTaskRewardCallBack(rewards);
      },
      [self, answered](int, const std::string& message) {
        answered();
        // The message is shown even when the view is already gone; only the new reading needs the
        // view.
        engine::Toast::Show(message.empty() ? std::string("The reward could not be claimed.") : message);
        if (self) self->GetDataByApi();
      });
}

void MissionView::ClaimTaskRewardCallBack(const std::vector<GameData::Reward>& rewards) {
  std::vector<RewardItemData> lines;
  lines.reserve(rewards.size());
  for (const GameData::Reward& r : rewards) lines.emplace_back(r.item_id, r.info.name, r.quantity);
  if (rewardWindow) rewardWindow->ShowRewards(lines);
  GetDataByApi();
  if (APICaller* api = Api()) api->GetProfile_UpdateCurrency(nullptr);
}
