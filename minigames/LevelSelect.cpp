/*
 * Runs a mini-game's level list and its star reward pop-up, two scrolling lists whose cells are
 * reused for other rows. Enabling the level view requests the levels; the reply is stored, the
 * star total refreshed and the list then fetches its cells through the delegate methods. A tap on
 * a level goes from the cell to the view and from there to the action handed to Show, with a
 * ticket window in between for game 3. Claiming a reward marks it in the pop-up's own list and
 * then dispatches an event that switches the level view's reward indicator.
 */
#include "minigames/LevelSelect.h"

#include <utility>

#include <fmt/format.h>

#include "engine/MessageBus.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/Services.h"
#include "frame/TutorialTargets.h"
#include "frame/Utilities/AssetUtil.h"
#include "frame/Utilities/Formatter.h"
#include "frame/Widgets/RewardWindow.h"
#include "minigames/ApiMapping.h"
#include "server/APICaller.h"
#include "server/DataManager.h"

namespace MiniGame {

namespace {
constexpr const char* BUTTON_SELECT_LEVEL_1 = "[tutorial-view] [button] Select Level 1";
}

// The first entry with the id wins, and an unknown id gives an empty string.
std::string BackgroundAsset::GetBackgroundSelectLevelByLevel(int id) const {
  for (const BackgroundnData& data : datas) {
    if (data.id == id) return data.backgroundSelectLevel;
  }
  return {};
}

// ---------------------------------------------------------------- a level cell

void UILevelSelectItemView::Awake() {
  if (!_btnSelect) return;
  engine::Ref<UILevelSelectItemView> self(this);
  // Added once per cell. The level is read from _data at the time of the tap, so a reused cell
  // reports the level it shows now.
  _btnSelect->onClick.AddListener(this, [self] {
    if (self && self->hasData && self->OnLevelSelect) self->OnLevelSelect(self->_data.id, self->_data.level);
  });
}

void UILevelSelectItemView::SetData(UILevelSelectView* view, const UILevelSelectItemData& data) {
  _UILevelSelectView = view;
  _data = data;
  hasData = true;
  RefreshCellView();
}

void UILevelSelectItemView::RefreshCellView() {
  if (!hasData) return;
  if (_tmpName) _tmpName->SetText(_data.levelName);
  if (_stateStar) _stateStar->SetState(_data.starCurrent);
  if (_imgBackground && _UILevelSelectView) {
    _imgBackground->sprite = (_UILevelSelectView->assetBackground.GetBackgroundSelectLevelByLevel(_data.backgroundId));
  }
}

// Compares with the stored level, so SetData has to come first. With currentLevel 3, levels 1 to 3
// are open (state 1) and level 4 is locked (state 0), without a name and not clickable.
void UILevelSelectItemView::SetStateView(int currentLevel) {
  const bool open = currentLevel >= _data.level;
  if (_state) _state->SetState(open ? 1 : 0);
  if (_tmpName) _tmpName->gameObject->SetActive(open);
  if (_btnSelect) _btnSelect->SetInteractable(open);
}

// ---------------------------------------------------------------- the view

void UILevelSelectView::Awake() {
  gameIdAsInt = gameId;
  engine::Ref<UILevelSelectView> self(this);
  if (_btnClose) _btnClose->onClick.AddListener(this, [self] { if (self) self->OnClickBtnClose(); });
  if (_btnMinusClose) {
    _btnMinusClose->onClick.AddListener(this, [self] { if (self) self->OnClickBtnCloseWindowMinusTicketToPlay(); });
  }
  if (_btnPlay) _btnPlay->onClick.AddListener(this, [self] { if (self) self->SelectLevel(); });
  if (btnStar) {
    btnStar->onClick.AddListener(this, [] {
      if (UIGameManager* frame = CurrentFrame()) {
        if (UIPopupBase* popup = frame->GetPopupBase(PopupType::POPUP_STAR_REWARDS)) popup->Show({});
      }
    });
  }
}

void UILevelSelectView::OnEnable() {
  // UpdateIndicatorStarRewards in the star reward pop-up dispatches these two events, and they are
  // heard only while this view is enabled. OnDisable has to name the same two pairs of event and
  // method.
  EventDispatcher::Subscribe(EventId::SHOW_NOTI_STAR_REWARD, EventListener::Of(this, &UILevelSelectView::ShowNotiReward));
  EventDispatcher::Subscribe(EventId::HIDE_NOTI_STAR_REWARD, EventListener::Of(this, &UILevelSelectView::HideNotiReward));
  // Every opening asks for the levels again.
  engine::Ref<UILevelSelectView> self(this);
  ApiMapping::GetListLevel(gameIdAsInt, [self](UILevelSelectData data) {
    if (self) self->SetData(std::move(data));
  });
}

void UILevelSelectView::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::SHOW_NOTI_STAR_REWARD,
                               EventListener::Of(this, &UILevelSelectView::ShowNotiReward));
  EventDispatcher::Unsubscribe(EventId::HIDE_NOTI_STAR_REWARD,
                               EventListener::Of(this, &UILevelSelectView::HideNotiReward));
}

void UILevelSelectView::SetData(UILevelSelectData data) {
  _data = std::move(data);
  hasData = true;
  RefreshView();
}

void UILevelSelectView::Show(const Payload& param) {
  UIViewBase::Show(param);
  // An empty payload keeps the action and the title of the earlier showing and takes no tutorial
  // step. Otherwise the first element has to be the SelectLevelAction.
  if (param.empty()) return;
  actionSelectLevel = PayloadAt<SelectLevelAction>(param, 0);
  if (textTitle) {
    switch (gameId) {
      case 1: textTitle->SetText(TITLE_PREPRUMBLE); break;
      case 2: textTitle->SetText(TITLE_FISHRACE); break;
      case 3: textTitle->SetText(TITLE_CHIRASHI); break;
      default: textTitle->SetText(""); break;
    }
  }
  DDOL* ddol = DDOL::Instance();
  if (ddol != nullptr && ddol->IntroController && ddol->IntroController->currentIntroId() == ViewId::Tutorial_FishRace) {
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
  }
}

void UILevelSelectView::RefreshView() {
  if (_tmpStar) _tmpStar->SetText(fmt::format("{0}", _data.totalStar));
  if (indicatorHasStarReward) indicatorHasStarReward->SetActive(_data.hasRewardByStar);
  InitScrollerLevels();
}

void UILevelSelectView::InitScrollerLevels() {
  if (!hasData || !scrollerLevels) return;
  // The flag is set in GetNumberOfCells, when the list first asks for its size. From then on new
  // data only refreshes the cells, so the player keeps the scroll position; the jump to the
  // current level belongs to the first fill.
  if (isListLevelsInitialized) {
    scrollerLevels->ReloadDataKeepPosition();
    return;
  }
  scrollerLevels->ClearAll();
  scrollerLevels->SetDelegate(this, this);
  scrollerLevels->ReloadData();
  // Levels count from 1 and rows from 0: current level 5 jumps to row 4.
  scrollerLevels->JumpToDataIndex(_data.currentLevel - 1);
}

int UILevelSelectView::GetNumberOfCells(engine::RecyclingListView&) {
  isListLevelsInitialized = true;
  return static_cast<int>(_data.items.size());
}

float UILevelSelectView::GetCellViewSize(engine::RecyclingListView&, int) { return cellItemLevelWidth; }

// A reused cell still carries the callback, marks and name of its former row, so all of them are
// set again for each row. SetData comes before SetStateView, which compares with the level stored
// there.
engine::GameObject* UILevelSelectView::GetCellView(engine::RecyclingListView& list, int dataIndex, int) {
  engine::GameObject* go = list.GetCellView(kCellPrefab);
  auto* cell = go != nullptr ? go->GetComponent<UILevelSelectItemView>() : nullptr;
  if (cell == nullptr) return go;
  engine::Ref<UILevelSelectView> self(this);
  cell->OnLevelSelect = [self](int levelId, int levelIdx) {
    if (self) self->OnLevelSelect(levelId, levelIdx);
  };
  cell->SetData(this, _data.items[static_cast<std::size_t>(dataIndex)]);
  cell->SetStateView(_data.currentLevel);
  if (dataIndex == 0) {
    // The first row gets a fixed name and is registered with the tutorial under it, so that the
    // tutorial can find the button. The else branch replaces that name once the cell serves
    // another row.
    go->name = BUTTON_SELECT_LEVEL_1;
    DDOL* ddol = DDOL::Instance();
    if (ddol != nullptr && ddol->viewTutorialMappingController) {
      ddol->viewTutorialMappingController->AddMapper(go, BUTTON_SELECT_LEVEL_1);
    }
  } else {
    go->name = fmt::format("Level {}", _data.items[static_cast<std::size_t>(dataIndex)].level);
  }
  return go;
}

// Game 3 asks first: the ticket window opens with the level's name and background, and _btnPlay
// then calls SelectLevel. Game 2 goes straight on. Any other id only remembers the choice.
void UILevelSelectView::OnLevelSelect(int levelId, int levelIdx) {
  _levelId = levelId;
  _levelIdx = levelIdx;
  if (gameId == 3) {
    // levelIdx counts from 1, so level 1 is element 0. A levelIdx of 0 wraps round to a huge index
    // here, and the test below turns it away before it is used.
    const std::size_t at = static_cast<std::size_t>(levelIdx - 1);
    if (levelIdx >= 1 && at < _data.items.size()) {
      if (textMinusTitle) textMinusTitle->SetText(_data.items[at].levelName);
      if (_background) _background->sprite = (assetBackground.GetBackgroundSelectLevelByLevel(_data.items[at].backgroundId));
    }
    if (_windowMinusTicketToPlay) _windowMinusTicketToPlay->TurnOn();
  } else if (gameId == 2) {
    SelectLevel();
  }
}

void UILevelSelectView::SelectLevel() {
  if (actionSelectLevel) actionSelectLevel(_levelId, _levelIdx);
  if (_windowMinusTicketToPlay) _windowMinusTicketToPlay->TurnOff();
}

void UILevelSelectView::OnClickBtnCloseWindowMinusTicketToPlay() {
  if (_windowMinusTicketToPlay) _windowMinusTicketToPlay->TurnOff();
}

void UILevelSelectView::OnClickBtnClose() { EventDispatcher::Dispatch(EventId::BACK, {}); }

void UILevelSelectView::ShowNotiReward(const Payload&) {
  if (indicatorHasStarReward) indicatorHasStarReward->SetActive(true);
}

void UILevelSelectView::HideNotiReward(const Payload&) {
  if (indicatorHasStarReward) indicatorHasStarReward->SetActive(false);
}

// ---------------------------------------------------------------- star rewards

void StarRewardCellView::SetData(UIPopupStarRewards* popup, const RewardByStarData& reward, int index) {
  popupStartRewards = popup;
  rewardData = reward;
  dataIndex = index;
  if (starNumberTxt) starNumberTxt->SetText(fmt::format("{0}", reward.star));
  if (rewardQuantityTxt) {
    const int id = reward.rewardData.id;
    const int amount = reward.rewardData.quantity;
    rewardQuantityTxt->SetText(Utilities::AssetUtil::IsShell(id)
                                   ? "x" + Utilities::Formatter::ShortenNumber(static_cast<float>(amount))
                                   : fmt::format("x{0}", amount));
  }
  if (rewardIcon) {
    DataManager* data = Data();
    rewardIcon->sprite = (data != nullptr && data->allIngredientAsset
                              ? data->allIngredientAsset->GetImage(reward.rewardData.id, false)
                              : std::string());
  }
  if (redDot) redDot->SetActive(reward.ShouldShowNoti());
  if (tickIcon) tickIcon->SetActive(reward.WasClaimed());
  if (fillStar) fillStar->SetActive(reward.canClaim);
  if (dummyButton) {
    // SetData runs again each time the cell is reused. Without clearing the listeners first, one
    // tap would send the claim once for every time the cell was filled.
    dummyButton->onClick.RemoveAllListeners();
    engine::Ref<StarRewardCellView> self(this);
    dummyButton->onClick.AddListener(this, [self] {
      if (self) self->OnClickClaimReward();
    });
  }
}

void StarRewardCellView::OnClickClaimReward() {
  if (rewardData.WasClaimed() || !rewardData.canClaim) return;
  APICaller* api = Api();
  if (api == nullptr || !popupStartRewards) return;
  engine::Ref<StarRewardCellView> self(this);
  // The reply may come after the cell has moved to another row, so the index, the id, the pop-up
  // and the callback are copied now instead of being read from the cell later.
  const int index = dataIndex;
  const int rewardId = rewardData.userMiniGameRewardID;
  engine::Ref<UIPopupStarRewards> popup = popupStartRewards;
  auto onClaimed = onClaimedReward;
  api->ClaimMiniGameStarReward(popup->gameIdAsInt, rewardId, [self, popup, index, rewardId, onClaimed] {
    // The mark goes in first because onClaimed searches the whole list to decide whether the
    // indicator stays on, and the row just claimed must no longer count.
    if (popup) popup->MarkClaimed(index);
    // The cell may show another reward by now; its own marks change only when it does not.
    if (self && self->rewardData.userMiniGameRewardID == rewardId) {
      if (self->redDot) self->redDot->SetActive(false);
      if (self->tickIcon) self->tickIcon->SetActive(true);
      self->rewardData.claimedAt = "claimed";
    }
    if (onClaimed) onClaimed(index);
  });
}

void UIPopupStarRewards::Show(const Payload& param) {
  UIPopupBase::Show(param);
  gameIdAsInt = gameId;
  if (rewardWindow) rewardWindow->SetOnInstantly(false);
  GetListStarRewards();
}

void UIPopupStarRewards::GetListStarRewards() {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<UIPopupStarRewards> self(this);
  api->GetListStarRewards(gameIdAsInt, [self](std::vector<RewardByStarData> rewards) {
    if (!self) return;
    self->_rewards = std::move(rewards);
    self->hasRewards = true;
    self->InitScroller();
  });
}

// Unlike the level list, this one is rebuilt in full each time the rewards arrive.
void UIPopupStarRewards::InitScroller() {
  if (!hasRewards || !scroller) return;
  scroller->ClearAll();
  scroller->SetDelegate(this, this);
  scroller->ReloadData();
}

void UIPopupStarRewards::MarkClaimed(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < _rewards.size()) {
    _rewards[static_cast<std::size_t>(index)].claimedAt = "claimed";
  }
}

// One reward that asks for notice is enough to keep the indicator on; the hide event goes out when
// none does, and also for an empty list.
void UIPopupStarRewards::UpdateIndicatorStarRewards() {
  bool any = false;
  for (const RewardByStarData& reward : _rewards) any = any || reward.ShouldShowNoti();
  EventDispatcher::Dispatch(any ? EventId::SHOW_NOTI_STAR_REWARD : EventId::HIDE_NOTI_STAR_REWARD, {});
}

int UIPopupStarRewards::GetNumberOfCells(engine::RecyclingListView&) { return static_cast<int>(_rewards.size()); }

float UIPopupStarRewards::GetCellViewSize(engine::RecyclingListView&, int) { return cellHeight; }

engine::GameObject* UIPopupStarRewards::GetCellView(engine::RecyclingListView& list, int dataIndex, int) {
  engine::GameObject* go = list.GetCellView(kRowPrefab);
  auto* cell = go != nullptr ? go->GetComponent<StarRewardCellView>() : nullptr;
  if (cell == nullptr) return go;
  engine::Ref<UIPopupStarRewards> self(this);
  cell->onClaimedReward = [self](int index) {
    // The index is checked again because the list may have been replaced while the claim was under
    // way.
    if (!self || index < 0 || static_cast<std::size_t>(index) >= self->_rewards.size()) return;
    const RewardByStarData& reward = self->_rewards[static_cast<std::size_t>(index)];
    if (self->rewardWindow) {
      self->rewardWindow->ShowRewards({RewardItemData(reward.rewardData.id, "", reward.rewardData.quantity)});
    }
    self->UpdateIndicatorStarRewards();
  };
  // The row index goes along with the reward, since it is what comes back through MarkClaimed and
  // onClaimedReward.
  cell->SetData(this, _rewards[static_cast<std::size_t>(dataIndex)], dataIndex);
  return go;
}

}  // namespace MiniGame
