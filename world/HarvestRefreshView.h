#pragma once
// The harvest-refresh view (50001): a tap on a spot that is cooling down
// shows the time left and offers to end the cooldown at once for pearls,
// for shells, or for a rewarded ad (or a skip-ad ticket in its place). A
// paid refresh is confirmed in RefreshConfirmWindow, which the island store
// view uses for its own refresh in the same way. The currency is lowered
// only once the server has accepted the refresh; an ad watched for a
// refresh the server then refused still counts: the next "watch" on that
// island asks the server again without another ad.
#include <set>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"
#include "server/Records/IslandId.h"

class SkipAdWindowController;
class HarvestRefreshView;
namespace Island {
class IslandStoreView;
}

struct HarvestViewData {
  double TimeRemainingInSecond = 0;
  Map::IslandId IslandId{};
  std::string IslandName;
};

class RefreshConfirmWindow : public engine::Component {
 public:
  static constexpr float CloseDelay = 0.1f;

  engine::Ref<HarvestRefreshView> harvestView;
  engine::Ref<Island::IslandStoreView> islandStoreView;
  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<engine::Text> questionText;
  engine::Ref<engine::GameObject> parentOfYesButton;
  engine::Ref<engine::Button> yesButton;
  engine::Ref<engine::RectTransform> yesButtonRect;

  void ShowWindow_ConfirmBuyingRefresh(const std::string& message, std::function<void()> yesAction);
  void ShowNotEnoughPearlMessage() { ShowShortage("Not enough pearls!"); }
  void ShowNotEnoughShellsMessage() { ShowShortage("Not enough shells!"); }
  void HideThisWindow();

 private:
  void ShowShortage(const std::string& message);
  void OnYes(const std::function<void()>& yesAction);
};

class HarvestRefreshView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* kDataKey = "HarvestViewData";
  static constexpr float CloseDelay = 0.12f;
  static constexpr float ShellYesLockSeconds = 0.5f;

  engine::Ref<engine::ToggleWindow> mainWindow;  // the panel; `window` is the backdrop
  engine::Ref<engine::Text> coolDownTimeTxt;
  engine::Ref<engine::Text> islandLabelTypeTxt;
  engine::Ref<engine::Text> shellCostRefreshHarvestItem;
  engine::Ref<engine::Text> pearlCostRefreshHarvestItem;
  engine::Ref<engine::Image> harvestStoreImg;
  std::string harvestIcon, fishingIcon;
  double timeRemainingInSecond = 0;
  engine::Ref<RefreshConfirmWindow> harvestViewConfirmWindow;
  engine::Ref<SkipAdWindowController> skipAdWindowController;
  bool timerIsRunning = false;
  engine::Ref<engine::Button> btnRefreshByShell, btnRefreshByPearl;
  Map::IslandId islandId{};
  std::string islandName;
  engine::Ref<engine::GameObject> canWatchAdPanel, canNotWatchAdPanel;
  // The ad button's caption: "Watch ad", or "Refresh (ad watched)" while a
  // watched ad waits for the server.
  engine::Ref<engine::Text> watchAdCaption;
  // Islands whose refresh was paid for by an ad or a ticket that the server
  // has not accepted yet (the view lives for the whole run).
  std::set<int> watchedAdIslands;

  ViewId Id() const override { return ViewId::HarvestRefreshView; }
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void Init();
  void Press_CloseHarvest(engine::RectTransform* rect);
  void Press_Refresh_ByPearl(engine::RectTransform* rect);
  void Press_Refresh_ByShells(engine::RectTransform* rect);
  void Press_Refresh_ByWatchingAd(engine::RectTransform* rect);
  void CloseThisViewCore();
  void WatchAd();
  void UseTicket();

  // The countdown heading, the type label and which icon, by island.
  struct IslandLook {
    std::string heading;
    std::string label;  // empty: the label stays as it is
    bool fishing = false;
  };
  static IslandLook LookOf(Map::IslandId id);

 private:
  void RewardStep();
  void HandleRefreshDone(Map::IslandId island);
  void RestorePanels();
  void ShowAdCaption();
  void WriteCountdown();
};
