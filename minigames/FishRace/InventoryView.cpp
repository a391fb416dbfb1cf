/*
 * Shows the player's fish in a grid of slots and carries out what is chosen there: racing,
 * releasing, resetting a cooldown or picking a fish to upgrade. CallApi loads the fish kinds and
 * the stable into two shared assets, RefeshView maps the stable onto the slots, and OnFishSelected
 * fills the detail view, whose callbacks lead to StartRace and the upgrade marks. Reloads,
 * releases and resets end in CallApi again, so the slots follow the server's list. currentFishId
 * holds the selection, with -1 for none, and three flags keep a start, a release and the
 * tutorial's fish request from being repeated.
 */
#include "minigames/FishRace/InventoryView.h"

#include <fmt/format.h>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/tween/Tween.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/Formatter.h"
#include "minigames/FishRace/FishDetail.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/FishRace/RaceSupport.h"
#include "minigames/ResultPopups.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Records/MiniGameRecords.h"

namespace FishRace {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::EventListener;
using MiniGame::Payload;

// The cooldown is judged once, at the moment of mapping; from then on the slot's own Update counts
// the time down. The values are given by position, so their order must follow the struct's fields.
UIInventoryItemData UIInventoryItemData::MapData(const FishData& fish) {
  const auto now = Utilities::TimeUtils::GetNowTimeInUtc();
  return {fish.id, fish.infoId, fish.canUpgrade, fish.star, fish.LastRacedAtFinishDateTime(), fish.IsCooldown(now)};
}

// ---------------------------------------------------------------- a slot

void UIInventoryItemView::Start() {
  if (_btnClick) {
    engine::Ref<UIInventoryItemView> self(this);
    _btnClick->onClick.AddListener(this, [self] {
      if (self) self->OnTap();
    });
  }
  if (_vfxRefresh) _vfxRefresh->SetActive(false);
}

// A resting fish cannot be selected: the tap offers to reset its cooldown, passing the fish's id
// to the pop-up. For a rested one the slot marks itself first and then tells its owner, which
// clears the mark on the previously selected slot.
void UIInventoryItemView::OnTap() {
  if (!_data) return;
  if (_data->isOnCooldown) {
    if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
      frame->ShowPopup(MiniGame::PopupType::POPUP_RESET_FISH, {_data->id});
    }
    return;
  }
  Select(true);
  if (_onActionSelect) _onActionSelect(_data->id);
}

void UIInventoryItemView::Select(bool on) {
  if (stateSelectNormal) stateSelectNormal->SetState(on);
  UpdateInteractable();
}

// An empty or already selected slot takes no clicks, nor does one carrying an upgrade mark. A
// cooldown does not disable the button, because OnTap needs that click to offer the reset.
void UIInventoryItemView::UpdateInteractable() {
  if (!_btnClick) return;
  const bool selected = stateSelectNormal && stateSelectNormal->currentStateIndex == 1;
  if (!_data || selected) {
    _btnClick->SetInteractable(false);
    return;
  }
  const bool upgrading = (stateSelectableToUpgrade && stateSelectableToUpgrade->currentStateIndex != 0) ||
                         (stateSelectedToUpgrade && stateSelectedToUpgrade->currentStateIndex != 0);
  _btnClick->SetInteractable(!upgrading);
}

// State 2 marks a fish that fits and 1 one that does not; 0, set by ClearData, means no upgrade is
// being chosen. UpdateInteractable treats 1 and 2 alike and turns the button off.
void UIInventoryItemView::SelectableToUpgrade(bool valid) {
  if (stateSelectableToUpgrade) stateSelectableToUpgrade->SetState(valid ? 2 : 1);
}

// A fish fits when it has the same kind and star count as the one being upgraded and is not
// resting. For a fish of kind 3 with 2 stars, a rested kind 3 with 2 stars is marked as fitting,
// and one with 1 star is not. The fish being upgraded carries its own mark on top.
// UpdateInteractable comes last because it reads the states set here.
void UIInventoryItemView::UpdateStateSelectToUpgrade(int idFishToUpdrade, int idFishInfo, int currentStarFishToUpgrade) {
  if (!_data) return;
  const bool eligible = _data->star == currentStarFishToUpgrade && _data->infoId == idFishInfo && !_data->isOnCooldown;
  SelectableToUpgrade(eligible);
  if (stateSelectedToUpgrade) stateSelectedToUpgrade->SetState(_data->id == idFishToUpdrade);
  UpdateInteractable();
}

void UIInventoryItemView::PlayAnimRefresh() {
  if (_vfxRefresh) _vfxRefresh->SetActive(true);
}

void UIInventoryItemView::SetData(const UIInventoryItemData& data, std::function<void(int)> onSelect) {
  // Must be compared before _isCoolDown is overwritten below: the effect belongs to the change
  // from resting to rested. ClearData leaves _isCoolDown alone, so the comparison still works
  // after the clearing that UIInventoryView::RefeshView does before refilling the slots.
  if (_isCoolDown && !data.isOnCooldown) PlayAnimRefresh();
  _data = data;
  _isCoolDown = data.isOnCooldown;
  _onActionSelect = std::move(onSelect);
  RefeshView();
}

void UIInventoryItemView::RefeshView() {
  if (!_data) {
    engine::Log::Error("No data assigned to refresh the view.");
    return;
  }
  if (stateUpgradable) stateUpgradable->SetState(_data->hasUpgrade);
  if (stateLevel) stateLevel->SetState(_data->star);
  if (_imgIcon) {
    const std::string sprite = _skinAsset != nullptr ? _skinAsset->GetFishSpriteById(_data->infoId, _data->star) : std::string();
    _imgIcon->sprite = (sprite);
    _imgIcon->SetEnabled(!sprite.empty());
    // An animated ClearData shrinks the icon to zero, so a reused slot needs its scale put back or
    // the new fish would stay invisible.
    _imgIcon->transform->SetLocalScale({1, 1, 1});
  }
  // Switches on the countdown in Update. The end time is stored only for a resting fish, the one
  // case in which Update reads it.
  countDown = _data->isOnCooldown;
  if (stateExhausted) stateExhausted->SetState(_data->isOnCooldown);
  if (_data->isOnCooldown) _lastRacedAt = _data->last_raced_at_Finish;
  UpdateInteractable();
}

// stateLevel is left out of the list because, with the animation, the stars stay until the icon
// has finished shrinking and are then cleared by the tween's callback. Without the animation, or
// without an icon, they are cleared at once.
void UIInventoryItemView::ClearData(bool playAnim) {
  for (const auto& state : {stateExhausted, stateUpgradable, stateSelectableToUpgrade, stateSelectedToUpgrade,
                            stateSelectNormal}) {
    if (state) state->SetState(0);
  }
  _data.reset();
  _onActionSelect = nullptr;
  countDown = false;
  _lastRacedAt.reset();
  if (_imgIcon) {
    if (playAnim) {
      engine::Ref<StateView> level = stateLevel;
      engine::Tweens::Scale(_imgIcon->transform, 0.0f, DURATION_ANIM_CLEAR_DATA).OnComplete([level] {
        if (level) level->SetState(0);
      });
    } else {
      _imgIcon->SetEnabled(false);
      if (stateLevel) stateLevel->SetState(0);
    }
  } else if (stateLevel) {
    stateLevel->SetState(0);
  }
  // Comes after _data is emptied, which is what makes it turn the button off.
  UpdateInteractable();
}

void UIInventoryItemView::Update() {
  if (!countDown || !_data) return;
  const auto now = Utilities::TimeUtils::GetNowTimeInUtc();
  // Despite its name, _lastRacedAt holds the time the rest ends, so the difference is the time
  // left: an end at 12:00:00 seen at 11:58:30 leaves 1 min 30 s. A missing time counts as nothing
  // left and ends the rest at once.
  const Utilities::TimeSpan remaining = _lastRacedAt ? *_lastRacedAt - now : Utilities::TimeSpan{0};
  if (remaining > Utilities::TimeSpan{0}) {
    if (_tmpExhauted) {
      _tmpExhauted->SetText("Fish is exhausted!\n\nRest time ends in\n" +
                            Utilities::TimeUtils::FormatTimeToHourMinuteSecond(remaining));
    }
    return;
  }
  // Cleared before the fish is unlocked, so the unlock happens once and not on each later frame.
  countDown = false;
  if (stateExhausted) stateExhausted->SetState(0);
  if (_playDataAsset) _playDataAsset->UnlockFish(_data->id);
}

// ---------------------------------------------------------------- the stable

void UIInventoryView::Start() {
  if (_btnBack) {
    _btnBack->onClick.AddListener(this, [] {
      if (GameManager* manager = GameManager::Current()) manager->ShowViewLevelSelect();
    });
  }
}

void UIInventoryView::OnEnable() {
  EventDispatcher::Subscribe(EventId::RELEASE, EventListener::Of(this, &UIInventoryView::OnRealease));
  EventDispatcher::Subscribe(EventId::RELOAD, EventListener::Of(this, &UIInventoryView::OnReload));
  EventDispatcher::Subscribe(EventId::RESET_COOLDOWN, EventListener::Of(this, &UIInventoryView::OnResetCoolDown));
  engine::Messenger::AddListener(TutorialEvent::FishRace_SelectFirstAvailableFish, this,
                                 &UIInventoryView::OnRequestToSelectFirstAvailableFish);
}

// Mirrors OnEnable, including the tutorial's request, which comes through the Messenger and not
// the EventDispatcher and so needs its own removal.
void UIInventoryView::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::RELEASE, EventListener::Of(this, &UIInventoryView::OnRealease));
  EventDispatcher::Unsubscribe(EventId::RELOAD, EventListener::Of(this, &UIInventoryView::OnReload));
  EventDispatcher::Unsubscribe(EventId::RESET_COOLDOWN, EventListener::Of(this, &UIInventoryView::OnResetCoolDown));
  engine::Messenger::RemoveListener(TutorialEvent::FishRace_SelectFirstAvailableFish, this,
                                    &UIInventoryView::OnRequestToSelectFirstAvailableFish);
}

// Starts each visit with no selection and no request marked as pending. The slots are emptied
// before the request goes out, so fish from the last visit are not on screen while the reply is
// awaited.
void UIInventoryView::Show(const Payload&) {
  UIViewBase::Show({});
  if (_uiFishDetailView) _uiFishDetailView->HideDetailsView();
  currentFishId = -1;
  startingRace_ = false;
  releasing_ = false;
  askedTutorialFish_ = false;
  for (const auto& slot : _itemViews) {
    if (slot) slot->ClearData(false);
  }
  CallApi();
}

void UIInventoryView::CallApi() {
  engine::Ref<UIInventoryView> self(this);
  FishRace_ApiMapping::GetListFish(
      [self](std::vector<ApiFishData> kinds) {
        if (self && self->_fishInfoAsset) self->_fishInfoAsset->ConverApiFishData(kinds);
      },
      [self](std::vector<ApiFishData> stable) {
        if (!self) return;
        if (self->_playerDataAsset) self->_playerDataAsset->ConverApiFishData(stable);
        self->RefeshView();
        if (self->WantsTutorialFish()) {
          // Set before the request, so the CallApi that follows the reply cannot ask again even if
          // the stable is still empty; otherwise the two calls could go round without end.
          self->askedTutorialFish_ = true;
          FishRace_ApiMapping::GetTutorialFish([self] {
            if (self) self->CallApi();
          });
        }
      });
}

// The Fish Race tutorial gives a newcomer the first fish when its first round
// begins. Until that tutorial is in the game, choosing race 1 with an empty
// stable asks for the fish the same way, so a new player has a fish to race;
// while the tutorial runs it asks on its own.
bool UIInventoryView::WantsTutorialFish() const {
  return !askedTutorialFish_ && _playerDataAsset && _playerDataAsset->_iventoryFishData.empty() &&
         _playerDataAsset->levelCurrent == 1 && !FishRaceTutorialRuns();
}

// Creates slots up to the index on first use and keeps them for later refreshes. The assets are
// assigned here because the slot needs _skinAsset for its icon and _playDataAsset for unlocking.
// The result is null when the prefab gives no object or lacks the slot component, and callers must
// check for it.
UIInventoryItemView* UIInventoryView::SlotAt(std::size_t index) {
  while (_itemViews.size() <= index) {
    engine::GameObject* go = engine::Assets::Instantiate(kSlotPrefab, _trGroup ? _trGroup.get() : transform);
    auto* slot = go != nullptr ? go->GetComponent<UIInventoryItemView>() : nullptr;
    if (slot == nullptr) return nullptr;
    slot->_playDataAsset = _playerDataAsset;
    slot->_skinAsset = _skinAsset;
    go->name = fmt::format("Slot {}", _itemViews.size() + 1);
    _itemViews.emplace_back(slot);
  }
  return _itemViews[index].get();
}

UIInventoryItemView* UIInventoryView::SlotOf(int fishId) const {
  for (const auto& slot : _itemViews) {
    if (slot && slot->_data && slot->_data->id == fishId) return slot.get();
  }
  return nullptr;
}

void UIInventoryView::RefeshView() {
  CheckNoFish();
  // Rounds MAX_SLOT up to full rows of three by integer division: 10 would give 12 / 3 * 3 = 12,
  // and 9 would give 11 / 3 * 3 = 9.
  const int slots = (MAX_SLOT + 2) / 3 * 3;
  // A named object, so that the reference below binds to an existing vector in both cases and the
  // stable is not copied.
  const std::vector<FishData> empty;
  const std::vector<FishData>& stable = _playerDataAsset ? _playerDataAsset->_iventoryFishData : empty;
  if (_tmpQuatity) _tmpQuatity->SetText(fmt::format("{0}/{1}", stable.size(), slots));
  for (const auto& slot : _itemViews) {
    if (slot) slot->ClearData(false);
  }
  engine::Ref<UIInventoryView> self(this);
  for (int i = 0; i < slots; ++i) {
    UIInventoryItemView* slot = SlotAt(static_cast<std::size_t>(i));
    if (slot == nullptr) break;
    slot->gameObject->SetActive(true);
    if (static_cast<std::size_t>(i) < stable.size()) {
      slot->SetData(UIInventoryItemData::MapData(stable[static_cast<std::size_t>(i)]), [self](int id) {
        if (self) self->OnFishSelected(id);
      });
    } else {
      slot->ClearData(false);
    }
  }
  engine::Log::Info(fmt::format("Refresh, select fish: {0}", currentFishId));
  // The clearing above removed the selection mark, so the current fish is selected again, which
  // also brings the detail view up to date. With -1 this only writes a log line.
  OnFishSelected(currentFishId);
}

// Shows the pop-up only when the stable has fish and all of them are resting; the first rested one
// ends the search. The pop-up receives the earliest end of rest: with 10, 4 and 7 minutes left it
// is the fish with 4. One reading of the clock serves the whole loop, so the times are compared at
// the same moment. The early return on an empty stable also guarantees that soonest is set after
// the loop.
void UIInventoryView::CheckNoFish() {
  if (!_playerDataAsset || _playerDataAsset->_iventoryFishData.empty()) return;
  const auto now = Utilities::TimeUtils::GetNowTimeInUtc();
  const FishData* soonest = nullptr;
  for (const FishData& fish : _playerDataAsset->_iventoryFishData) {
    if (!fish.IsCooldown(now)) return;
    if (soonest == nullptr || fish.RemainingTime(now) < soonest->RemainingTime(now)) soonest = &fish;
  }
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
    frame->ShowPopup(MiniGame::PopupType::POPUP_NO_FISH,
                     {soonest->LastRacedAtFinishDateTime().value_or(Utilities::TimeUtils::GetNowTimeInUtc())});
  }
}

void UIInventoryView::OnFishSelected(int idToSelect) {
  // Skipped when the same fish is chosen again, as after a refresh, so its mark is not taken off
  // and put back.
  if (currentFishId != -1 && idToSelect != currentFishId) {
    if (UIInventoryItemView* slot = SlotOf(currentFishId)) slot->Select(false);
  }
  if (idToSelect == -1) {
    engine::Log::Info("Deselect current fish");
    return;
  }
  currentFishId = idToSelect;
  if (UIInventoryItemView* slot = SlotOf(idToSelect)) slot->Select(true);
  if (!_playerDataAsset) {
    engine::Log::Error(fmt::format("Cannot select fish {0}: FISH INVENTORY IS NULL.", idToSelect));
    return;
  }
  const FishData* fish = _playerDataAsset->FindFish(idToSelect);
  if (fish == nullptr) {
    engine::Log::Error(fmt::format("Cannot select fish {0}: CANNOT FOUND IN INVENTORY.", idToSelect));
    return;
  }
  // Both ids go into the shared player asset, not just this view: the ad path of StartRace takes
  // the fish to race from fishSelectId.
  _playerDataAsset->fishSelectId = idToSelect;
  _playerDataAsset->fishSelectInfoId = fish->infoId;
  FishDetailDataView detail;
  detail.id = fish->id;
  detail.infoId = fish->infoId;
  // A kind missing from the info asset leaves the name, description and speed at their defaults;
  // the detail view still opens with the fish's own values.
  if (const FishInfoData* info = _fishInfoAsset ? _fishInfoAsset->GetInfoById(fish->infoId) : nullptr) {
    detail.name = info->name;
    detail.description = info->description;
    detail.attributeSpeed = info->attributeSpeed;
  }
  detail.level = fish->star;
  detail.checkIsUpdate = fish->canUpgrade;
  detail.isExhauted = fish->IsCooldown();
  if (_uiFishDetailView) {
    engine::Ref<UIInventoryView> self(this);
    _uiFishDetailView->SetData(
        detail,
        [self](int id) {
          if (self) self->StartRace(id);
        },
        [self](int id) {
          if (self) self->HighlightAvailableFishForUpgrade(id);
        });
  }
}

// Kind and star are read once from the chosen fish and compared by each slot with its own data. An
// id that is not in the stable changes no marks.
void UIInventoryView::HighlightAvailableFishForUpgrade(int idFishToUpgrade) {
  const FishData* fish = _playerDataAsset ? _playerDataAsset->FindFish(idFishToUpgrade) : nullptr;
  if (fish == nullptr) return;
  const int kind = fish->infoId;
  const int star = fish->star;
  for (const auto& slot : _itemViews) {
    if (slot) slot->UpdateStateSelectToUpgrade(idFishToUpgrade, kind, star);
  }
}

namespace {

// The race view is shown first and the configuration is requested after it. The event carries
// levelCurrent, whereas the server calls in StartRace send levelIdCurrent; the two are separate
// fields and not interchangeable. Without player data, level 0 is sent.
void ShowRace(const std::shared_ptr<PlayerDataAsset>& player) {
  MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
  if (frame == nullptr) return;
  frame->ShowView(MiniGame::ViewType::GamePlay);
  EventDispatcher::Dispatch(EventId::LOAD_GAME_CONFIG, {player ? player->levelCurrent : 0});
}

}  // namespace

void UIInventoryView::StartRace(int fishId) {
  // One start at a time: a second tap while the first waits for the server sends nothing.
  if (startingRace_) return;
  DataManager* data = Data();
  engine::Ref<UIInventoryView> self(this);
  // The callbacks hold the asset itself, so the race can still be opened with the right level if
  // the view has gone by the time the reply comes.
  std::shared_ptr<PlayerDataAsset> player = _playerDataAsset;
  if (data != nullptr && data->miniGameTicket > 0) {
    // Both replies clear the flag again. A path that missed this would block further starts until
    // the next Show.
    startingRace_ = true;
    FishRace_ApiMapping::PlayFishRace(
        fishId, PlayMiniGameType::TYPE_MINI_GAME_TICKET,
        [self, player] {
          if (self) self->startingRace_ = false;
          // Passes the new count and then the present one: with 3 tickets the call is (2, 3). It
          // runs only after the server has accepted the start, so a refused one costs no ticket
          // here.
          if (DataManager* d = Data()) d->UpdateMiniGameTicket(d->miniGameTicket - 1, d->miniGameTicket);
          ShowRace(player);
        },
        [self] {
          if (self) self->startingRace_ = false;
        },
        player ? player->levelIdCurrent : 0);
    return;
  }
  // Without a ticket the start is split into two steps given to the pop-up. This one asks the
  // server and calls the step it is handed only on success; the flag is checked again because the
  // pop-up may trigger it more than once. onPlayGame then lowers the remaining ad count and opens
  // the race.
  MiniGame::StartPlayStep onStartPlayGame = [self, player](MiniGame::PlayStep next) {
    if (!self || self->startingRace_) return;
    self->startingRace_ = true;
    FishRace_ApiMapping::PlayFishRace(
        player ? player->fishSelectId : 0, PlayMiniGameType::TYPE_AD,
        [self, next] {
          if (self) self->startingRace_ = false;
          if (next) next();
        },
        [self] {
          if (self) self->startingRace_ = false;
        },
        player ? player->levelIdCurrent : 0);
  };
  MiniGame::PlayStep onPlayGame = [player] {
    if (DataManager* d = Data()) d->watchAdForMnGameTicketRemain -= 1;
    ShowRace(player);
  };
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
    frame->ShowPopup(MiniGame::PopupType::POPUP_BUYTICKET, {onStartPlayGame, onPlayGame});
  }
}

// Plays the farewell, then credits the shells, then removes the fish. The goodbye takes 0.5 + 6 *
// 0.3 + 0.5 = 2.8 s, and the shell text rises for 1 s more, if both are assigned; a missing one is
// left out while the credit and the removal still run. currentFishId must stay unchanged until the
// end callback, which uses it to remove the fish before OnAnimEnd resets it.
void UIInventoryView::PlayAnimRelease(std::function<void()> OnAnimEnd) {
  if (_uiFishDetailView) _uiFishDetailView->HideDetailsView();
  if (_tmpShell) _tmpShell->SetText("");
  if (UIInventoryItemView* slot = SlotOf(currentFishId)) slot->ClearData(true);
  engine::Ref<UIInventoryView> self(this);
  auto credit = [self] {
    if (!self) return;
    DataManager* data = Data();
    const int shells = data != nullptr ? data->ShellFishRelease : 0;
    if (self->_tmpShell) {
      // The text ended 20 units higher after the previous release, so it is put back before it
      // rises again.
      self->_tmpShell->transform->SetLocalPosition({0, 0, 0});
      self->_tmpShell->gameObject->SetActive(true);
      self->_tmpShell->SetText("+" + Utilities::Formatter::AddNumberGroupdSeparator(shells) + " <sprite name=\"shell\">");
    }
    if (data != nullptr) data->UpdateShell(data->shell + shells, -1, Listener::ShellChangeAction::Earning);
    if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_Earn_Shell);
  };
  auto end = [self, OnAnimEnd] {
    if (!self) return;
    if (self->_tmpShell) self->_tmpShell->SetText("");
    if (self->_playerDataAsset) self->_playerDataAsset->RemoveFishById(self->currentFishId);
    if (OnAnimEnd) OnAnimEnd();
  };
  engine::Sequence farewell = engine::Tweens::CreateSequence();
  if (_trGoodbye) {
    engine::Transform* goodbye = _trGoodbye.get();
    goodbye->gameObject->SetActive(true);
    goodbye->SetLocalScale({0.8f, 0.8f, 0.8f});
    goodbye->SetLocalEulerZ(0);
    // Six alternating half-swings are an even number, so the sign is upright again when it starts
    // to shrink.
    farewell.Append(engine::Tweens::Scale(goodbye, 1.0f, 0.5f))
        .Append(engine::Tweens::LocalRotateZ(goodbye, 7.0f, 0.3f).SetLoops(6, engine::LoopType::Yoyo))
        .Append(engine::Tweens::Scale(goodbye, 0.0f, 0.5f));
  }
  farewell.AppendCallback(credit);
  if (_tmpShell) farewell.Append(engine::Tweens::LocalMoveY(_tmpShell->transform, 20.0f, 1.0f));
  // Linked to destruction and not to disabling, so hiding the view does not by itself cut the
  // sequence before the credit and the removal.
  farewell.AppendCallback(end).SetLink(gameObject, engine::LinkBehaviour::KillOnDestroy);
}

void UIInventoryView::OnReload(const Payload&) { CallApi(); }

void UIInventoryView::OnRealease(const Payload&) {
  // The flag stays set through the request and the whole animation, not just until the reply, so a
  // second release cannot begin while the first fish is still leaving.
  if (releasing_ || currentFishId == -1) return;
  releasing_ = true;
  engine::Ref<UIInventoryView> self(this);
  const int fishId = currentFishId;
  FishRace_ApiMapping::ReleaseFish(
      fishId,
      [self] {
        if (!self) return;
        self->PlayAnimRelease([self] {
          if (!self) return;
          self->releasing_ = false;
          self->currentFishId = -1;
          self->CallApi();
        });
      },
      [self] {
        // A refused release changes nothing; the player may try again.
        if (self) self->releasing_ = false;
      });
}

void UIInventoryView::OnResetCoolDown(const Payload& payload) {
  // The id comes with the event and not from the selection, because tapping a resting fish opens
  // the reset pop-up without selecting it. The price falls back to -1 when there is no DataManager
  // to read it from.
  const int fishId = MiniGame::PayloadAt<int>(payload, 0);
  DataManager* data = Data();
  const int price = data != nullptr ? data->GetConfigCore_Int(-1, UIResetCooldown::REFRESH_FISH_COOLDOWN_PRICE) : -1;
  engine::Ref<UIInventoryView> self(this);
  FishRace_ApiMapping::ResetCooldownFish(fishId, price, [self] {
    // The server took the pearls: the balances come from it again.
    if (APICaller* api = Api()) api->GetProfile_UpdateCurrency(nullptr);
    if (self) self->CallApi();
  });
}

// Takes the first rested fish in the stable's order and goes through the normal selection, so the
// detail view and the player asset are filled as after a tap. If all are resting, the selection
// stays as it was.
void UIInventoryView::OnRequestToSelectFirstAvailableFish() {
  if (!_playerDataAsset) return;
  const auto now = Utilities::TimeUtils::GetNowTimeInUtc();
  for (const FishData& fish : _playerDataAsset->_iventoryFishData) {
    if (!fish.IsCooldown(now)) {
      OnFishSelected(fish.id);
      return;
    }
  }
}

}  // namespace FishRace
