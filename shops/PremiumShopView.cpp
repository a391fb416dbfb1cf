/*
 * Runs the premium shop screen: it loads the packages, shows one category at a time as a lit tab
 * with its list of cells, and answers the purchase messages with a loading cover or a reward
 * window. Data goes from GetPremiumShop into shopData and from there through ShowCate into the
 * cells, which are refilled at each change of tab. Callbacks that use the view hold a Ref and test
 * it, as it may be gone when they run. Pearl flights are routines owned by the view, and a small
 * button component opens the screen from elsewhere.
 */
#include "shops/PremiumShopView.h"

#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/platform/Toast.h"
#include "engine/tween/Tween.h"
#include "frame/Buttons/Button_.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadingPopupView.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/RewardWindow.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "ads/AdsManager.h"
#include "shops/MoreFreePearlWatchingAd.h"
#include "engine/pool/ObjectPool.h"
#include "shops/PremiumShopCellView.h"

using GameData::PremiumShopCate;
using GameData::PremiumShopItem;
using Cate = GameData::CatePremiumShopID;

namespace {

constexpr int kFreePearlsPackage = static_cast<int>(IAP_PremiumShopPackageID::Pearls_FREE_Daily);
constexpr Cate kAllCates[] = {Cate::Bundles, Cate::Shells, Cate::Pearls, Cate::MiniGameTicket, Cate::GachaponToken,
                              Cate::SkipAds};

// An enum value can hold a number that is none of the listed categories, so a category from
// outside is checked here before it is used.
bool IsCate(int id) {
  for (Cate c : kAllCates) {
    if (static_cast<int>(c) == id) return true;
  }
  return false;
}

// One pearl's flight from its start to the counter.
engine::Routine FlyOnePearl(engine::Ref<PremiumShopView> view, int index, engine::Vector3 start,
                            std::function<void()> endAction, const bool* playing) {
  if (!view || !*playing || !view->flyingItemsPool) co_return;
  // The spread is sideways only: a start x of 100 with a spread of 20 gives an x between 80 and
  // 120.
  const engine::Vector3 from{start.x + engine::Random::Range(-view->spread, view->spread), start.y, start.z};
  engine::GameObject* pearl = view->flyingItemsPool->Spawn(from, view->transform);
  if (pearl == nullptr) co_return;
  engine::Ref<engine::GameObject> item(pearl);
  // The pearls leave one after another: index 0 does not wait, index 1 waits one FlyingWait.
  co_await engine::WaitForSeconds{static_cast<float>(index) * PremiumShopView::FlyingWait};
  // The view or the pearl may have been destroyed during the wait.
  if (!view || !item) co_return;
  item->SetActive(true);
  const engine::Vector3 to = view->pearlEndPosition ? view->pearlEndPosition->position() : from;
  engine::Ref<engine::ObjectPool> pool = view->flyingItemsPool;
  engine::Tweens::Move(item->transform, to, PremiumShopView::FlyingDuration)
      .SetEase(engine::Ease::InOutQuad)
      .OnComplete([item, pool, endAction] {
        // The callback holds its own references to the pearl and the pool, so the pearl can go
        // back even when the view is gone. Without a pool it is just hidden.
        if (pool && item) pool->Despawn(item.get());
        else if (item) item->SetActive(false);
        // Runs once for each pearl that lands, so an end action must bear being called several
        // times.
        if (endAction) endAction();
      });
}

}  // namespace

// ---------------------------------------------------------------- tabs and lists

void PremiumCategoryItem::On() {
  if (offImage) offImage->SetActive(false);
  IsOn = true;
}

void PremiumCategoryItem::Off() {
  if (offImage) offImage->SetActive(true);
  IsOn = false;
}

void PremiumCategoryItem::ToggleRedDot(bool on) {
  if (redDot) redDot->SetState(on);
}

void PremiumShopScrollerByCate::Show(const std::vector<PremiumShopItem>& items) {
  gameObject->SetActive(true);
  if (items.size() > psCells.size()) {
    engine::Log::Warning(fmt::format("Premium shop: {} packages for {} cells; the last {} are not shown", items.size(),
                                     psCells.size(), items.size() - psCells.size()));
  }
  // Goes over the cells and not the items, so cells left over are cleared of the package they
  // showed before. Six items for four cells fill the four and drop the last two.
  for (std::size_t i = 0; i < psCells.size(); ++i) {
    if (!psCells[i]) continue;
    if (i < items.size()) psCells[i]->SetData(items[i]);
    else psCells[i]->ShowEmpty();
  }
}

void PremiumShopScrollerByCate::Hide() { gameObject->SetActive(false); }

// ---------------------------------------------------------------- the view

PremiumCategoryItem* PremiumShopView::TabOf(Cate cate) const {
  switch (cate) {
    case Cate::Bundles: return bundleCateItem.get();
    case Cate::Shells: return shellCateItem.get();
    case Cate::Pearls: return pearlCateItem.get();
    case Cate::MiniGameTicket: return ticketCateItem.get();
    case Cate::GachaponToken: return gachaponTokenCateItem.get();
    case Cate::SkipAds: return skipAdCateItem.get();
  }
  // Callers test for null, so a category without a tab or a list is passed over.
  return nullptr;
}

PremiumShopScrollerByCate* PremiumShopView::ListOf(Cate cate) const {
  switch (cate) {
    case Cate::Bundles: return scrollerByCate_Bundle.get();
    case Cate::Shells: return scrollerByCate_Shell.get();
    case Cate::Pearls: return scrollerByCate_Pearl.get();
    case Cate::MiniGameTicket: return scrollerByCate_MinigameTicket.get();
    case Cate::GachaponToken: return scrollerByCate_GachaponToken.get();
    case Cate::SkipAds: return scrollerByCate_SkipAd.get();
  }
  return nullptr;
}

std::vector<PremiumShopItem> PremiumShopView::ItemsOf(Cate cate) const {
  const PremiumShopCate* found = nullptr;
  for (const PremiumShopCate& c : shopData) {
    // The search goes on after a match, so of two categories with the same id the last one counts.
    if (c.id == static_cast<int>(cate)) found = &c;
  }
  // A category the server did not send gives an empty list, which makes Show empty its cells.
  return found != nullptr ? found->items : std::vector<PremiumShopItem>{};
}

// Puts the screen into its resting state before the packages are asked for: windows closed, tabs
// and lists off. They stay off until OnShopLoaded lights one, so a failed load leaves no list
// open.
void PremiumShopView::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  // Kept because the category asked for is needed only later, when the server answers.
  params_ = params;
  APICaller* api = Api();
  if (api != nullptr) api->GetProfile_UpdateCurrency(nullptr);
  if (AdsManager* ads = Ads()) ads->LoadSkippableAd_IfNotReady();
  HideLoading(true);
  if (moreFreePearlWindow) moreFreePearlWindow->HideWindow();
  if (notEnoughShellW) notEnoughShellW->SetOnInstantly(false);
  if (notEnoughPearlW) notEnoughPearlW->SetOnInstantly(false);
  HideAllCategories();
  RefreshPearlsRedDot();
  if (api == nullptr) return;
  engine::Ref<PremiumShopView> self(this);
  api->GetPremiumShop(
      [self](std::vector<PremiumShopCate> shop) {
        if (self) self->OnShopLoaded(std::move(shop));
      },
      [](int, const std::string& message) {
        engine::Toast::Show("The premium shop could not be loaded: " + message + " Close it and try again.");
      });
}

void PremiumShopView::OnShopLoaded(std::vector<PremiumShopCate> shop) {
  shopData = std::move(shop);
  const auto cate = GetViewParam<Cate>(params_, CateParam);
  // Opened without a category, the shop starts on the bundles.
  if (params_.empty() || !params_.count(CateParam)) {
    HideAllCategories();
    if (PremiumCategoryItem* tab = TabOf(Cate::Bundles)) tab->On();
    ShowCate(Cate::Bundles);
    return;
  }
  HideAllCategories();
  // A category that was given but is of the wrong type or unknown leaves all tabs and lists off
  // instead of falling back to the bundles.
  if (!cate || !IsCate(static_cast<int>(*cate))) return;
  if (PremiumCategoryItem* tab = TabOf(*cate)) tab->On();
  ShowCate(*cate);
}

void PremiumShopView::GetDataByAPI() {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<PremiumShopView> self(this);
  api->GetPremiumShop([self](std::vector<PremiumShopCate> shop) {
    if (!self) return;
    self->shopData = std::move(shop);
    const Cate cate = IsCate(static_cast<int>(self->_catePremiumShopID)) ? self->_catePremiumShopID : Cate::Shells;
    self->HideAllCategories();
    if (PremiumCategoryItem* tab = self->TabOf(cate)) tab->On();
    self->ShowCate(cate);
  });
}

void PremiumShopView::HideAllCategories() {
  for (Cate c : kAllCates) {
    if (PremiumCategoryItem* tab = TabOf(c)) tab->Off();
    if (PremiumShopScrollerByCate* list = ListOf(c)) list->Hide();
  }
}

void PremiumShopView::ShowCate(Cate cate) {
  if (PremiumShopScrollerByCate* list = ListOf(cate)) list->Show(ItemsOf(cate));
}

void PremiumShopView::Press_Category(Cate cate, engine::RectTransform* rect) {
  PremiumCategoryItem* tab = TabOf(cate);
  // Pressing the tab that is already on does nothing, so its list is not filled again.
  if (tab == nullptr || tab->IsOn) return;
  // Remembered so that GetDataByAPI returns to this tab after a refresh.
  _catePremiumShopID = cate;
  HideAllCategories();
  ShowCate(cate);
  StopFlyingAnimations();
  engine::Ref<PremiumCategoryItem> pressed(tab);
  // The list has changed already; the tab is marked on once the press feedback has run.
  Button_::Press_(rect, [pressed] {
    if (pressed) pressed->On();
  });
}

void PremiumShopView::RefreshPearlsRedDot() {
  DataManager* data = Data();
  // Without a data manager the dot is off, as nothing is known about today's claim.
  if (pearlCateItem) pearlCateItem->ToggleRedDot(data != nullptr && !data->profileData.isFreePearlClaimedToday);
}

void PremiumShopView::OnEnable() {
  if (listening_) return;
  engine::Messenger::AddListener(UIEvent::PremiumShopBuyProcess, this, &PremiumShopView::OnBuyProcess);
  engine::Messenger::AddListener(UIEvent::PremiumShopBuySuccess, this, &PremiumShopView::OnBuySuccess);
  engine::Messenger::AddListener(UIEvent::PremiumShopBuyError, this, &PremiumShopView::OnBuyError);
  listening_ = true;
}

void PremiumShopView::OnDisable() {
  // Comes before the listener check, so flights are stopped even when no listener was registered.
  StopFlyingAnimations();
  if (!listening_) return;
  engine::Messenger::RemoveListener(UIEvent::PremiumShopBuyProcess, this, &PremiumShopView::OnBuyProcess);
  engine::Messenger::RemoveListener(UIEvent::PremiumShopBuySuccess, this, &PremiumShopView::OnBuySuccess);
  engine::Messenger::RemoveListener(UIEvent::PremiumShopBuyError, this, &PremiumShopView::OnBuyError);
  listening_ = false;
}

void PremiumShopView::OnBuyProcess(std::string /*packageId*/) { ShowLoading(false); }

void PremiumShopView::OnBuySuccess(int packageId) {
  HideLoading(false);
  // Other packages show their goods in the reward window; for the free pearls the cell plays a
  // flight instead.
  if (packageId != kFreePearlsPackage) {
    DataManager* data = Data();
    if (rewardWindow && data != nullptr) rewardWindow->ShowRewards(data->purchasedRewards);
    return;
  }
  for (PremiumShopCate& c : shopData) {
    for (PremiumShopItem& item : c.items) {
      // Marks the stored list too, because cells are refilled from it at a change of tab and would
      // otherwise show "Claim" again until the next load.
      if (item.id == kFreePearlsPackage) item.today_was_claimed = true;
    }
  }
  RefreshPearlsRedDot();
}

void PremiumShopView::OnBuyError() { HideLoading(false); }

void PremiumShopView::ShowNotEnoughPearlsW() {
  if (notEnoughPearlW) notEnoughPearlW->TurnOn();
}

void PremiumShopView::ShowNotEnoughShellsW() {
  if (notEnoughShellW) notEnoughShellW->TurnOn();
}

void PremiumShopView::TurnOnMoreFreePearlWindow() {
  if (moreFreePearlWindow) moreFreePearlWindow->ShowWindow();
}

void PremiumShopView::Press_NoThanksMorePearls(engine::RectTransform* rect) {
  // The window is held by itself, so closing it does not depend on the view still being there.
  engine::Ref<MoreFreePearlWatchingAd> window = moreFreePearlWindow;
  Button_::Press_(rect, [window] {
    if (window) window->HideWindow();
  });
}

void PremiumShopView::PlayAnimationPearlsFlying(int amount, engine::Vector3 startPosition,
                                                std::function<void()> endAction) {
  // Set before the routines are made, since FlyOnePearl gives up when it finds the flag false. An
  // amount of zero starts no flight, and the end action is then not called.
  _playingFlyingAnimation = true;
  for (int i = 0; i < amount; ++i) {
    // The routine reads the flag through a pointer into this view, so the view is its owner and
    // the routine ends with it.
    lastFlight_ = engine::Routines::Run(FlyOnePearl(this, i, startPosition, endAction, &_playingFlyingAnimation),
                                        this, engine::StopWhen::OwnerDestroyedOrInactive);
  }
}

void PremiumShopView::StopFlyingAnimations() {
  _playingFlyingAnimation = false;
  if (lastFlight_.IsRunning()) lastFlight_.Stop();
}

void PremiumShopView::ShowLoading(bool force) {
  if (_loadingView) _loadingView->Show(force);
}

void PremiumShopView::HideLoading(bool force) {
  if (_loadingView) _loadingView->Hide(force);
}

void PremiumShopView::Press_Close(engine::RectTransform* rect) {
  engine::Ref<PremiumShopView> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    if (ViewManager* views = Views()) views->Hide(self.get());
  });
}

// ---------------------------------------------------------------- the way in from other screens

void BuyItemAction::Start() {
  // On an object without a button this component does nothing.
  if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, [this] { BtnToPremiumShop(); });
}

void BuyItemAction::BtnToPremiumShop() {
  // The category travels as a view parameter, which Initialize stores and OnShopLoaded reads once
  // the packages have arrived.
  if (ViewManager* views = Views()) views->Show(ViewId::PremiumShop, {{PremiumShopView::CateParam, cate}});
}
