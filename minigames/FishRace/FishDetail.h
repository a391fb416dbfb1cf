#pragma once
// A fish's detail panel (name with stars, picture, description, speed and
// the next star's gain; race, upgrade, release and back), its upgrade page
// (a second fish of the same kind and star is fed to it), and the release,
// rest-reset and no-fish pop-ups.
#include <functional>
#include <memory>
#include <string>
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

struct FishDetailDataView {
  int id = 0;
  int infoId = 0;
  std::string name;
  std::string description;
  std::vector<float> attributeSpeed;
  int level = 0;  // the star index
  bool checkIsUpdate = false;
  bool isExhauted = false;

  // 0 for a negative star; the last entry for a star beyond the list.
  float GetSpeedByLevel(int levelCurrent) const;
  float GetSpeedCurrentLevel() const { return GetSpeedByLevel(level); }
  float GetSpeedNextLevel() const { return GetSpeedByLevel(level + 1); }
  // The fish stands at its kind's last star: there is no next star to show.
  bool IsMaxLevel() const;
};

// The gain of the next star as shown: rounded to a tenth, ties to the even tenth.
std::string SpeedGainText(float gain);
// A speed as shown ("Speed: 1.2").
std::string SpeedText(float speed);

struct UIFishDetailUpgradeData {
  int infoId = 0;
  int star = 0;
  int id = 0;
  float speed = 0;
  float nextSpeed = 0;
  static UIFishDetailUpgradeData MapData(const FishDetailDataView& detail);
};

class UIFishDetailUpgradeView : public engine::Component {
 public:
  const FishSkinAsset* _skinAsset = nullptr;
  std::shared_ptr<FishInfoAsset> _fishInfoAsset;
  std::shared_ptr<PlayerDataAsset> _playerDataAsset;
  engine::Ref<engine::Image> _imgIconLeft, _imgIconRight;
  engine::Ref<engine::Text> _tmpLeftStar, _tmpRightStar1, _tmpRightStar2, _tmpRightStar2_2;
  engine::Ref<engine::Text> _tmpDescription, _tmpSpeed, _tmpName;
  engine::Ref<engine::Button> _btnUpgrade;
  std::vector<engine::Ref<engine::Image>> _imgAnim;
  engine::Color _colorIdle{0.55f, 0.55f, 0.6f, 1.0f};
  engine::Color _colorMove{0.35f, 0.85f, 0.45f, 1.0f};
  engine::Ref<engine::Transform> _trUpgrade;
  engine::Ref<StateView> _stateUpgrade;
  engine::Ref<StateView> _stateIconLeft;
  engine::Ref<engine::Transform> _goStar;
  UIFishDetailUpgradeData _data;
  float _animeDuration = 0.5f;

  void Start() override;
  void OnEnable() override;
  void SetData(const UIFishDetailUpgradeData& data);
  void RefreshView();
  void OnUpgradeClick();
  void playAnimUpgrade();
  void PlayAnimArrow(engine::Image* arrow, float timeAnim, float timeDelay);

  bool upgrading() const { return upgrading_; }

 private:
  bool upgrading_ = false;
};

class UIFishDetailView : public engine::Component {
 public:
  const FishSkinAsset* _skinAsset = nullptr;
  engine::Ref<engine::GameObject> _goArrow;
  engine::Ref<StateView> _stateView;        // 0 hidden, 1 detail page, 2 upgrade page
  engine::Ref<StateView> _stateUpdateView;  // 0/1: the upgrade button area
  engine::Ref<StateView> _stateStarView;    // 0 current and next star, 1 top star
  engine::Ref<engine::Text> _tmpCurrentStar, _tmpNextStar, _tmpName, _tmpSpeed, _tmpSpeedBonus, _tmpDescription;
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::Button> _btnRace, _btnRelease, _btnUpgrade, _btnBack;
  engine::Ref<UIFishDetailUpgradeView> _upgradeView;
  FishDetailDataView data;
  bool hasData = false;
  std::function<void(int)> OnRace;
  std::function<void(int)> OnBeforeUpgrade;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void HideDetailsView();
  void SetData(const FishDetailDataView& detail, std::function<void(int)> onRace,
               std::function<void(int)> onBeforeUpgrade);
  void OnBtnBackClick();
  void OnBtnUpgradeClick();
  void OnBtnReleaseClick();
  void RefeshView();
  int page() const;
};

struct UIPopupReleaseData {
  int infoId = 0;
  std::string name;
  int level = 0;
};

class UIPopupReleaseView : public MiniGame::UIPopupBase {
 public:
  const FishSkinAsset* _skinAsset = nullptr;
  engine::Ref<engine::Button> _btnYes;
  engine::Ref<engine::Button> _btnNo;
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::Text> _tmpName, _tmpNameDup, _tmpDescription;
  engine::Ref<StateView> _levelState;

  void Show(const MiniGame::Payload& param) override;
  void OnNoClick() { Hide(false); }
  static std::string DescriptionText(int shells);

 protected:
  void OnStartUp() override;
};

class UIResetCooldown : public MiniGame::UIPopupBase {
 public:
  static constexpr const char* kNotEnoughPearls = "Not enough pearls!";
  static constexpr const char* kUnavailable = "Ending a rest is not available right now.";
  static constexpr const char* REFRESH_FISH_COOLDOWN_PRICE = "REFRESH_FISH_COOLDOWN_PRICE";

  engine::Ref<engine::Button> _btnBuy;
  engine::Ref<engine::Text> _tmpPrice;
  int fishIdToReset = 0;

  void Show(const MiniGame::Payload& param) override;
  void OnBuyClick();

 protected:
  void OnStartUp() override;
};

class UIPopupNoFish : public MiniGame::UIPopupBase {
 public:
  engine::Ref<engine::Text> _tmpTimeRefresh;
  Utilities::DateTimeOffset _lastRacedAt{};

  // param: {end of the shortest rest (Utilities::DateTimeOffset)}.
  void Show(const MiniGame::Payload& param) override;
  void Update() override;

 private:
  bool closing_ = false;
};

}  // namespace FishRace
