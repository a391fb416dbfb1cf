#pragma once
// Golden shell bags: now and then a bag shows up on the restaurant floor;
// tapping it opens the golden shells view (40011), which pays the bag's
// shells for an unskippable ad once the server has agreed.
//
// The manager spawns a bag every GOLDEN_SHELLS interval, at most MAX at
// once, each going again after its expiry; none once today's bag was
// claimed, until "NewDay". The points are used without repetition until
// each was used once. The time of the last spawn is kept on the device (per
// player), so a return to the restaurant waits only what is left of the
// interval; a player who never had one waits the full interval.
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"

class RewardWindow;
class GoldenShellBag;

class GoldenShellsManager : public engine::Component {
 public:
  static constexpr float kStartDelay = 3.0f;
  static constexpr float kDestroyDelay = 0.22f;
  static constexpr float kClaimedDelay = 0.3f;

  // Makes one bag object under parent (the manager fills in its manager).
  std::function<engine::GameObject*(engine::Transform* parent)> goldenBagPrefab;
  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  std::vector<engine::Ref<engine::Transform>> _spawnPositionCache;
  std::vector<engine::Ref<GoldenShellBag>> spawnedBags;
  engine::Ref<GoldenShellBag> SelectingBag;
  engine::RoutineHandle _spawnCoroutine;
  float spawnIntervalMinutes = 0;
  float maxBags = 0;
  float bagExpirationMinutes = 0;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void SpawnGoldenBag();
  engine::Transform* RandomAPoint();
  void CheckCopyPointsToCache();
  // The selected bag was paid: it leaves the floor at once and goes after its effect.
  void SelectingBag_WasUsed();
  void ResetGoldenBagClaimStatus();

  engine::Routine StartCo();
  engine::Routine SpawnGoldenBagsCo_(float initialDelay);
  engine::Routine DestroyBagAfterTime(engine::Ref<GoldenShellBag> bag, float delay);
  // The seconds to the first bag of a visit: the interval less what has
  // passed since the last spawn; 0 or less means one comes at once.
  static float InitialDelay(float intervalMinutes, float secondsSinceLastSpawn) {
    return intervalMinutes * 60.0f - secondsSinceLastSpawn;
  }

 private:
  bool listening_ = false;
};

class GoldenShellBag : public engine::Component, public engine::IPointerClickHandler {
 public:
  static constexpr float ButtonAnimTime = 0.12f;

  engine::Ref<GoldenShellsManager> _gsm;
  engine::Ref<engine::GameObject> destroyFXGo;

  void OnEnable() override;
  void OnPointerClick(engine::PointerEventData& e) override;

  void TapToCollectBag();
  // Grows the object to 1.2 times its size and back, then runs action.
  static void Press_(engine::GameObject* go, std::function<void()> action);
  void SetManager(GoldenShellsManager* manager) { _gsm = manager; }
  void PlayDestroyFx();
};

namespace GameView {

class GoldenShellsView : public Utilities::UI_Manager_System::BaseView {
 public:
  engine::Ref<engine::ToggleWindow> mainWindow;
  engine::Ref<RewardWindow> rewardWindow;
  engine::Ref<engine::Button> watchAdButton;
  engine::Ref<engine::GameObject> canWatchAdPanel;
  engine::Ref<engine::GameObject> canNotWatchAdPanel;
  engine::Ref<engine::Text> shellsText;
  // An ad was watched and its claim has not yet gone through: the next
  // press asks the server again without a second ad.
  bool adWatchedUnclaimed = false;
  bool claiming = false;

  ViewId Id() const override { return ViewId::GoldenShellsView; }
  void Awake() override;
  void Initialize(const ViewParams& params_) override;

  void Press_ClaimByUnSkippableAd(engine::RectTransform* buttonRect);
  void ShowAd();
  void GrantReward();
  void FailedToShowAd();
  void Reward_();
  void PressButton_LeaveIt(engine::RectTransform* buttonRect);

 private:
  void SetInteractable(bool on);
  void ShowPanels(bool canWatch);
};

}  // namespace GameView
