#pragma once
// The premium shop (40006): pearls into shells, skip-ad tickets, gachapon
// tokens and mini-game tickets, shells into mini-game tickets, packages for
// money through the store, the free daily pearls and more free pearls for
// ads. Each opening reads the shop from the server and shows one category
// at a time behind a row of six tabs; the view hosts the package cells
// (shops/PremiumShopCellView.h), the confirm pop-up, the free-pearl window,
// the not-enough windows and the loading pop-up of a purchase.
//
// The view parameter "cate" (a GameData::CatePremiumShopID) names the
// category to open on; without it the shop opens on Bundles. The loading
// pop-up follows the purchase messages: "PremiumShopBuyProcess" shows it,
// "PremiumShopBuySuccess" and "PremiumShopBuyError" hide it. A completed
// purchase (but the free daily pearls, which fly to the counter) shows what
// it gave in the reward window.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/StateView.h"
#include "server/Records/PremiumShopRecords.h"

class LoadingPopupView;
class MoreFreePearlWatchingAd;
class ConfirmBuyingPS;
namespace engine {
class ObjectPool;
}  // namespace engine

class RewardWindow;
class PremiumShopCellView;

// One category tab.
class PremiumCategoryItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> offImage;  // shown while the tab is off
  engine::Ref<StateView> redDot;             // only the Pearls tab has one
  bool IsOn = false;

  void On();
  void Off();
  void ToggleRedDot(bool on);
};

// The package cells of one category, in display order; cell i shows item i.
class PremiumShopScrollerByCate : public engine::Component {
 public:
  std::vector<engine::Ref<PremiumShopCellView>> psCells;

  // Shows the list. Items beyond the cells are not shown (with a warning);
  // cells beyond the items stay empty.
  void Show(const std::vector<GameData::PremiumShopItem>& items);
  void Hide();
};

class PremiumShopView : public Utilities::UI_Manager_System::BaseView {
 public:
  using Cate = GameData::CatePremiumShopID;
  static constexpr float FlyingDuration = 0.5f;
  static constexpr float FlyingWait = 0.1f;
  static constexpr const char* CateParam = "cate";

  engine::Ref<engine::ToggleWindow> notEnoughShellW;
  engine::Ref<engine::ToggleWindow> notEnoughPearlW;
  engine::Ref<PremiumCategoryItem> shellCateItem, pearlCateItem, skipAdCateItem, ticketCateItem,
      gachaponTokenCateItem, bundleCateItem;
  engine::Ref<PremiumShopScrollerByCate> scrollerByCate_Shell, scrollerByCate_Pearl, scrollerByCate_SkipAd,
      scrollerByCate_MinigameTicket, scrollerByCate_GachaponToken, scrollerByCate_Bundle;
  engine::Ref<LoadingPopupView> _loadingView;
  engine::Ref<MoreFreePearlWatchingAd> moreFreePearlWindow;
  engine::Ref<ConfirmBuyingPS> confirmBuyingPS;
  engine::Ref<RewardWindow> rewardWindow;
  std::vector<GameData::PremiumShopCate> shopData;
  engine::Ref<engine::ObjectPool> flyingItemsPool;
  float spread = 0.0f;
  engine::Ref<engine::RectTransform> pearlEndPosition;

  ViewId Id() const override { return ViewId::PremiumShop; }
  float WalkInTime() const override { return 0.2f; }
  float WalkOutTime() const override { return 0.2f; }
  void Initialize(const ViewParams& params_) override;
  void OnEnable() override;
  void OnDisable() override;

  // The category a tab chose last (Shells before any).
  Cate currentCate() const { return _catePremiumShopID; }
  // The items of the last category with this id in shopData; none without one.
  std::vector<GameData::PremiumShopItem> ItemsOf(Cate cate) const;

  void ShowNotEnoughPearlsW();
  void ShowNotEnoughShellsW();
  void TurnOnMoreFreePearlWindow();
  void Press_NoThanksMorePearls(engine::RectTransform* rect);
  void PlayAnimationPearlsFlying(int amount, engine::Vector3 startPosition, std::function<void()> endAction);
  void StopFlyingAnimations();
  void ShowLoading(bool force);
  void HideLoading(bool force);
  void Press_Close(engine::RectTransform* rect);
  // A tab: nothing when it is on already; else its category shows at once
  // and the tab turns on after the press feedback.
  void Press_Category(Cate cate, engine::RectTransform* rect);
  // Reads the shop again and shows the category of the last tab.
  void GetDataByAPI();

  PremiumCategoryItem* TabOf(Cate cate) const;
  PremiumShopScrollerByCate* ListOf(Cate cate) const;

 private:
  void HideAllCategories();
  void ShowCate(Cate cate);
  void OnShopLoaded(std::vector<GameData::PremiumShopCate> shop);
  void OnBuyProcess(std::string packageId);
  void OnBuySuccess(int packageId);
  void OnBuyError();
  void RefreshPearlsRedDot();

  ViewParams params_;
  Cate _catePremiumShopID = Cate::Shells;
  engine::RoutineHandle lastFlight_;
  bool _playingFlyingAnimation = false;
  bool listening_ = false;
};

// Opens the premium shop on a category; put on a button of another screen.
class BuyItemAction : public engine::Component {
 public:
  GameData::CatePremiumShopID cate = GameData::CatePremiumShopID::Bundles;
  void Start() override;
  void BtnToPremiumShop();
};
