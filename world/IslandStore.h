#pragma once
// The island stores (islands 4, 6, 8, 10 and 15). A tap on the store spot
// (or the bear arriving at it) fetches the store's stock and opens the
// island store view (50002): special and normal slots, each selling a given
// quantity of one ingredient for shells, all at once, after a confirmation.
// A countdown runs to the store's next restock; the player may restock
// early for pearls, shells or a rewarded ad (or a skip-ad ticket).
//
// Every failure leaves the store usable: a failed fetch reopens the island
// with the server's reason, a failed purchase or restock changes nothing
// and says why, and an ad watched for a restock the server refused still
// counts for the next try.
#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "server/Records/IslandId.h"
#include "server/Records/IslandRecords.h"

class DataManager;
class IslandStoreManager;
class RefreshConfirmWindow;
class SkipAdWindowController;

namespace Island {

class IslandStoreView;

struct IslandStoreViewData {
  Map::IslandId IslandId{};
  IslandStoreData StoreData;
  IslandStoreViewData() = default;
  IslandStoreViewData(Map::IslandId id, IslandStoreData data) : IslandId(id), StoreData(std::move(data)) {}
};

// The store spot on a store island.
class IslandStoreItem : public engine::Component {
 public:
  static constexpr float ButtonAnimTime = 0.12f;

  engine::Ref<IslandStoreManager> storeManager;
  bool clicked = false;
  engine::Ref<DataManager> _dataManager;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void IslandStoreItem_HandleClicking();
  void BearNavigation_ReachedHarvestSpot();
  void ResetClicked() { clicked = false; }
  static void Press_(engine::Transform* target, std::function<void()> action);

 private:
  void OpenStore();
  bool listening_ = false;
};

// One slot button of the view.
class IslandStoreBtn : public engine::Component {
 public:
  engine::Ref<IslandStoreView> islandStoreView;
  engine::Ref<engine::Text> priceText, nameText, quantityText;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::GameObject> soldOutImg, topObj, bottomObj;
  engine::Ref<engine::Button> button;
  ItemAtIslandStore currentItemAtIslandStore;

  void OnClick();
  void SetInfo_v2(const ItemAtIslandStore& item);
  void SetInfos_v1(const ItemAtIslandStore& item);
};

class IslandStoreView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* kDataKey = "IslandStoreViewData";
  static constexpr const char* ShopRefresh = "Shop Refresh";
  static constexpr float CloseDelay = 0.12f;
  static constexpr float YesLockSeconds = 0.5f;
  static constexpr float RestockRereadSeconds = 1.0f;
  static constexpr const char* kStaleStock =
      "The store was restocked, but its new stock could not be read: close the store and open it again to see it.";

  std::shared_ptr<AllIngredientAssetsHandler> allIngredientAssetsHandler;
  Map::IslandId islandID{};
  IslandStoreData islandStoreData;
  // `window` (the base view's) is the view's panel.
  engine::Ref<engine::ToggleWindow> soldOutWindow, notEnoughShellWindow;
  engine::Ref<RefreshConfirmWindow> refreshConfirmWindow;
  engine::Ref<SkipAdWindowController> skipAdWindowController;
  engine::Ref<engine::Text> refreshTimeText;
  engine::Ref<engine::Text> shellCostRefreshHarvestItem, pearlCostRefreshHarvestItem;
  engine::Ref<engine::GameObject> hanamiBg, inconvenientStoreBg, toyFareBg, zeusBg, winterBg;
  std::vector<engine::Ref<IslandStoreBtn>> inconvenient_SpecialButtons, inconvenient_NormalButtons,
      winter_SpecialButtons, winter_NormalButtons, hanami_SpecialButtons, hanami_NormalButtons, toyFare_SpecialButtons,
      toyFare_NormalButtons, zeus_SpecialButtons, zeus_NormalButtons;
  engine::Ref<engine::ToggleWindow> confirmWindow;
  engine::Ref<engine::Button> yesButton, noButton;
  engine::Ref<engine::Text> confirmPurchaseMsgTxt;
  double timeRemainingInSecond = 0;
  bool timerIsRunning = false;
  engine::Ref<engine::Button> watchAdBtn;
  engine::Ref<engine::GameObject> canWatchAdPanel, canNotWatchAdPanel;
  engine::Ref<engine::Text> watchAdCaption;
  // Islands whose restock was paid for by an ad or a ticket that the server
  // has not accepted yet (the view lives for the whole run).
  std::set<int> watchedAdIslands;

  static void ShowWithParamIslandID(const IslandStoreViewData& data);

  ViewId Id() const override { return ViewId::IslandStoreView; }
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void CloseStoreView(engine::RectTransform* rect);
  void Press_RefreshByPearls();
  void Press_RefreshByShells();
  void Press_WatchAd();
  void Press_CloseConfirmWindow();
  void Hide_NotEnoughShellWindow();
  void Hide_SoldOutWindow();
  void Hide_ConfirmWindow();
  void CloseThisViewCore();
  void ShowConfirm_Purchase(const std::string& message, std::function<void()> yesAction,
                            std::function<void()> noAction);
  void ShowSoldOutWindow();
  void Show_NotEnoughShellWindow();

  // The island's slot buttons: special (true) or normal (false); empty for
  // an island without a store.
  std::vector<engine::Ref<IslandStoreBtn>>* ButtonsOf(Map::IslandId id, bool special);
  engine::GameObject* BackgroundOf(Map::IslandId id) const;

 private:
  void SetUp(bool fromParameters);
  void ShowStock();
  void StartCountdown();
  void FetchAgain();
  // The confirmation of a restock paid in shells or pearls, and its call.
  void ConfirmPaidRestock(const std::string& question, bool useShell, int cost);
  void HandleRefreshDone(Map::IslandId island);
  // After a restock: the new stock, read once more after RestockRereadSeconds when the first reading fails.
  void FetchRestockedStock(Map::IslandId island, bool mayRetry);
  void WatchAd();
  void UseTicket();
  void RewardStep();
  void RestorePanels();
  void WriteCountdown();
};

}  // namespace Island
