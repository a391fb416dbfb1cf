#pragma once
// The fish stable: the player's fish in a grid of 30 slots, each with its
// picture, star level, upgrade mark and, while the fish rests, a countdown.
// A free fish opens its detail panel (race, upgrade, release); a resting one
// offers to end its rest for pearls. The stable loads from the server each
// time it opens or reloads, starts the race with a mini-game ticket or
// through the ticket pop-up, and plays the farewell of a released fish.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Utilities/TimeUtils.h"
#include "frame/Widgets/StateView.h"
#include "minigames/FishRace/FishData.h"
#include "minigames/UIGameManager.h"

namespace FishRace {

class UIFishDetailView;

struct UIInventoryItemData {
  int id = 0;
  int infoId = 0;
  bool hasUpgrade = false;
  int star = 0;
  std::optional<Utilities::DateTimeOffset> last_raced_at_Finish;
  bool isOnCooldown = false;

  static UIInventoryItemData MapData(const FishData& fish);
};

class UIInventoryItemView : public engine::Component {
 public:
  static constexpr float DURATION_ANIM_CLEAR_DATA = 1.0f;

  std::shared_ptr<PlayerDataAsset> _playDataAsset;
  const FishSkinAsset* _skinAsset = nullptr;
  engine::Ref<engine::Button> _btnClick;
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::GameObject> _vfxRefresh;
  engine::Ref<StateView> stateExhausted;           // 0 free, 1 resting
  engine::Ref<engine::Text> _tmpExhauted;
  engine::Ref<StateView> stateUpgradable;          // 0/1
  engine::Ref<StateView> stateSelectableToUpgrade; // 0 none, 1 not eligible, 2 eligible as food
  engine::Ref<StateView> stateSelectedToUpgrade;   // 0/1: the fish being upgraded
  engine::Ref<StateView> stateLevel;               // one state per star
  engine::Ref<StateView> stateSelectNormal;        // 0/1: selected
  std::optional<UIInventoryItemData> _data;
  std::function<void(int)> _onActionSelect;
  bool _isCoolDown = false;
  bool countDown = false;
  std::optional<Utilities::DateTimeOffset> _lastRacedAt;

  void Start() override;
  void Update() override;

  void OnTap();
  void Select(bool on);
  void UpdateInteractable();
  void SelectableToUpgrade(bool valid);
  void UpdateStateSelectToUpgrade(int idFishToUpdrade, int idFishInfo, int currentStarFishToUpgrade);
  void PlayAnimRefresh();
  void SetData(const UIInventoryItemData& data, std::function<void(int)> onSelect);
  void RefeshView();
  void ClearData(bool playAnim);
  int GetId() const { return _data ? _data->id : 0; }
};

class UIInventoryView : public MiniGame::UIViewBase {
 public:
  static constexpr int MAX_SLOT = 30;
  static constexpr const char* kSlotPrefab = "FishRaceStableSlot";

  std::shared_ptr<FishInfoAsset> _fishInfoAsset;
  std::shared_ptr<PlayerDataAsset> _playerDataAsset;
  const FishSkinAsset* _skinAsset = nullptr;
  engine::Ref<engine::Button> _btnBack;
  engine::Ref<engine::Text> _tmpShell;
  engine::Ref<engine::Text> _tmpQuatity;
  engine::Ref<UIFishDetailView> _uiFishDetailView;
  engine::Ref<engine::Transform> _trGroup;
  engine::Ref<engine::Transform> _trGoodbye;
  std::vector<engine::Ref<UIInventoryItemView>> _itemViews;
  int currentFishId = -1;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void Show(const MiniGame::Payload& param) override;
  void CallApi();
  void RefeshView();
  void CheckNoFish();
  void OnFishSelected(int idToSelect);
  void HighlightAvailableFishForUpgrade(int idFishToUpgrade);
  void StartRace(int fishId);
  void PlayAnimRelease(std::function<void()> OnAnimEnd);

  void OnReload(const MiniGame::Payload& payload);
  void OnRealease(const MiniGame::Payload& payload);
  void OnResetCoolDown(const MiniGame::Payload& payload);
  void OnRequestToSelectFirstAvailableFish();

  // A race start is waiting for the server.
  bool startingRace() const { return startingRace_; }

 private:
  UIInventoryItemView* SlotOf(int fishId) const;
  UIInventoryItemView* SlotAt(std::size_t index);
  // Whether a newcomer's empty stable should ask for the tutorial's fish.
  bool WantsTutorialFish() const;
  bool startingRace_ = false;
  bool releasing_ = false;
  bool askedTutorialFish_ = false;  // once per showing of the stable
};

}  // namespace FishRace
