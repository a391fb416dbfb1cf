/*
 * Turns one package record into a cell's labels, buttons and countdown, and carries a press
 * through to a purchase. SetData fills the cell and settles its state. Press_Button or BuyTickets
 * checks the local balance, the shared confirm pop-up holds the chosen purchase as its yes action,
 * and Buy or BuyWithMoney makes the server calls. PremiumShopBuySuccess then reaches the listening
 * cells, and a cell counts the purchase when the id is its own. Callbacks that touch the cell hold
 * a Ref to it and test it first, since it may be gone when they run.
 */
#include "shops/PremiumShopCellView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Engine.h"
#include "engine/Timers.h"
#include "engine/platform/Toast.h"
#include "engine/store/StoreService.h"
#include "frame/Buttons/Button_.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/Formatter.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "shops/MoreFreePearlWatchingAd.h"
#include "shops/PremiumShopView.h"

using Utilities::Formatter;
using Cate = GameData::CatePremiumShopID;

namespace {

constexpr int kFreePearls = static_cast<int>(IAP_PremiumShopPackageID::Pearls_FREE_Daily);
constexpr const char* kPearlSprite = "<sprite name=\"pearl\">";
constexpr const char* kShellSprite = "<sprite name=\"shell\">";

// The text's whole number; empty or unreadable text keeps the old value.
void ParsePrice(const std::string& text, int& price) {
  if (text.empty()) return;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must reach the end of the text: "1200" is read as 1200, while "1,200" stops at the
  // comma and leaves the price as it was.
  if (error == std::errc() && end == text.data() + text.size()) price = value;
  else engine::Log::Warning("Premium shop: the price \"" + text + "\" is not a whole number");
}

// Parts of the layout are optional, so this helper and SetText pass over a reference that is not
// set.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// The server counts its limits by the UTC day, week (from Monday) and month,
// so the countdowns run to the ends of those, wherever the device is.
Utilities::LocalDateTime UtcNow() {
  // The UTC clock reading is put into the local-time type as it is, with no zone shift, because
  // the countdown helpers are called with that type.
  return Utilities::LocalDateTime{Utilities::TimeUtils::GetNowTimeInUtc().time_since_epoch()};
}

}  // namespace

// ---------------------------------------------------------------- the package record

std::string PurchasePackage::Currency() const {
  if (purchasePackageID == kFreePearls) return CurrencyFree;
  // Ids 11 to 13 are the skip-ad tickets and 15 to 18 the shells. Id 14 is in neither range and,
  // like 19 to 21, gets the layout's word.
  if ((purchasePackageID >= 11 && purchasePackageID <= 13) || (purchasePackageID >= 15 && purchasePackageID <= 18)) {
    return CurrencyPearl;
  }
  return currency;
}

std::string PurchasePackage::ConfirmName(int packageId) {
  switch (static_cast<IAP_PremiumShopPackageID>(packageId)) {
    case IAP_PremiumShopPackageID::SkipAd_PEARL_5Tickets: return "5 tickets";
    case IAP_PremiumShopPackageID::SkipAd_PEARL_25Tickets: return "25 tickets";
    case IAP_PremiumShopPackageID::SkipAd_PEARL_125Tickets: return "125 tickets";
    case IAP_PremiumShopPackageID::Shells_PEARL_100K: return "100K shells";
    case IAP_PremiumShopPackageID::Shells_PEARL_280K: return "280K shells";
    case IAP_PremiumShopPackageID::Shells_PEARL_650K: return "650K shells";
    case IAP_PremiumShopPackageID::Shells_PEARL_1M5: return "1,53M shells";
    default: return {};
  }
}

std::string PurchasePackage::TicketConfirmName(int packageId) {
  switch (static_cast<IAP_PremiumShopPackageID>(packageId)) {
    case IAP_PremiumShopPackageID::MiniGTicket_PEARL_SHELL_5Tickets: return "5 tickets";
    case IAP_PremiumShopPackageID::MiniGTicket_PEARL_SHELL_25Tickets: return "25 tickets";
    case IAP_PremiumShopPackageID::MiniGTicket_PEARL_SHELL_50Tickets: return "50 tickets";
    default: return {};
  }
}

// ---------------------------------------------------------------- the confirm pop-up

void ConfirmBuyingPS::ShowConfirm_BuyOrUpgrade(const std::string& message, std::function<void()> yes) {
  if (yesButton) {
    yesButton->SetInteractable(true);
    // Listeners add up, so the earlier action is removed first; otherwise one click would run both
    // purchases.
    yesButton->onClick.RemoveAllListeners();
    yesButton->gameObject->SetActive(true);
    engine::Ref<ConfirmBuyingPS> self(this);
    yesButton->onClick.AddListener(this, [self, yes = std::move(yes)] {
      if (!self) return;
      if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);
      // Locked at the first click, so a second click during the press feedback does not run the
      // action twice.
      if (self->yesButton) self->yesButton->SetInteractable(false);
      Button_::Press_(self->yesButtonRect.get(), [self, yes] {
        // The purchase goes ahead even if the pop-up has been destroyed meanwhile; only the
        // closing below needs it.
        if (yes) yes();
        if (!self) return;
        engine::Timers::Register(
            TurnOffDelay, [self] { if (self) self->TurnOff(); }, self.get());
      });
    });
  }
  if (messageTxt) messageTxt->SetText(message);
  if (window) window->TurnOn();
}

// Closing also drops the pending action, so no listener from an earlier offer stays on the hidden
// button.
void ConfirmBuyingPS::TurnOff() {
  if (window) window->TurnOff();
  if (messageTxt) messageTxt->SetText("");
  if (yesButton) {
    yesButton->gameObject->SetActive(false);
    yesButton->onClick.RemoveAllListeners();
  }
}

// ---------------------------------------------------------------- the cell

int PremiumShopCellView::packageId() const {
  // What the player sees is what they buy: a cell showing another package
  // than its layout names buys the one it shows.
  return hasItem_ ? _cacheItemData.id : purchasePackage.purchasePackageID;
}

void PremiumShopCellView::OnEnable() {
  // Keeps a repeated OnEnable from registering twice, which would count one purchase two times.
  if (listening_) return;
  engine::Messenger::AddListener(UIEvent::PremiumShopBuySuccess, this, &PremiumShopCellView::OnBuySuccess);
  listening_ = true;
}

void PremiumShopCellView::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(UIEvent::PremiumShopBuySuccess, this, &PremiumShopCellView::OnBuySuccess);
  listening_ = false;
}

void PremiumShopCellView::ShowEmpty() {
  // From here on presses do nothing and purchases are not counted for this cell, although
  // _cacheItemData still holds the last package.
  hasItem_ = false;
  // Keeps Update from counting down, and then reloading the shop, for a package that is no longer
  // shown.
  _isCoolDown = false;
  gameObject->SetActive(true);
  SetActive(content, false);
}

// Stores the package first, since the later steps and the press handlers read it back, and ends in
// UpdateStateByType, which chooses between the buy button and the countdown. CountPurchase calls
// this again with a changed copy, so a second run for the same package has to redraw the cell
// completely.
void PremiumShopCellView::SetData(const Item& item) {
  _cacheItemData = item;
  hasItem_ = true;
  if (item.id != purchasePackage.purchasePackageID) {
    engine::Log::Warning(fmt::format("Premium shop: the cell for package {} shows package {}",
                                     purchasePackage.purchasePackageID, item.id));
  }
  // Shown again at every opening it is still for sale, also after a
  // cooldown or limit hid it at an earlier one.
  gameObject->SetActive(true);
  SetActive(content, true);
  if (item.NotShowItem()) {
    gameObject->SetActive(false);
    return;
  }
  if (item.cateID == static_cast<int>(Cate::Pearls) && item.id == kFreePearls && premiumShopView &&
      premiumShopView->moreFreePearlWindow) {
    // The ad window takes its pearl amount from the quantity of the free daily package, so it is
    // set whenever that cell is filled.
    premiumShopView->moreFreePearlWindow->pearlToWatchAd = item.quantity;
  }
  cateID = item.cateID;
  claimed = item.today_was_claimed;
  // Only a paid package with a limit of two or more and something left shows the counter: a limit
  // of 5 with 3 left reads "3/5", while a limit of 1 shows none.
  const bool showCounter = item.is_free != 1 && item.purchase_limit >= 2 && item.purchase_left > 0;
  SetActive(_goLimitCounter, showCounter);
  if (showCounter) SetText(_tmpLeftLimitCounter, fmt::format("{}/{}", item.purchase_left, item.purchase_limit));
  SetActive(specialBuyGo, item.is_special == 1);
  SetText(labelTxt, item.itemName);
  SetText(descTxt, item.description);
  SetActive(redDot, false);
  // One button is the default at each fill, so a cell that showed tickets before loses its second
  // button.
  ShowOneButton();
  ParsePrice(item.price_pearl, pricePearl);
  ParsePrice(item.price_shell, priceShell);

  if (item.is_free == 1) {
    SetText(priceTxt, claimed ? "More" : "Claim");
    SetActive(redDot, !claimed);
    if (item.id == kFreePearls) {
      // Claimed today, the daily pearls still offer "More" (pearls for an ad)
      // at every opening rather than a countdown.
      UpdateStateByType(item.GetLimitItemType(), false);
      return;
    }
  } else if (item.cateID == static_cast<int>(Cate::MiniGameTicket)) {
    ShowTwoButtons();
    SetText(priceTxt, fmt::format("{}{}", pricePearl, kPearlSprite));
    SetText(price2Txt, Formatter::ShortenNumber(static_cast<float>(priceShell)) + kShellSprite);
  } else if (pricePearl >= 1) {
    SetText(priceTxt, fmt::format("{}{}", pricePearl, kPearlSprite));
  } else if (priceShell >= 1) {
    SetText(priceTxt, Formatter::ShortenNumber(static_cast<float>(priceShell)) + kShellSprite);
  } else {
    // With neither a pearl nor a shell price, the package is sold for money and its price text is
    // shown as it came.
    SetText(priceTxt, item.price_money);
  }
  UpdateStateByType(item.GetLimitItemType(), item.IsCooldown());
}

void PremiumShopCellView::ShowOneButton() {
  SetActive(firstButtonContainer, true);
  SetActive(secondButtonContainer, false);
}

void PremiumShopCellView::ShowTwoButtons() {
  SetActive(firstButtonContainer, true);
  SetActive(secondButtonContainer, true);
}

// Shows the badge of the limit type and swaps the buy button for the countdown while the package
// is cooling.
void PremiumShopCellView::UpdateStateByType(LimitType kind, bool cooling) {
  SetActive(_goOnce, kind == LimitType::Once);
  SetActive(_goDailyBuy, kind == LimitType::Daily);
  SetActive(_goWeeklyBuy, kind == LimitType::Weekly);
  SetActive(_goMonthlyBuy, kind == LimitType::Monthly);
  if (kind == LimitType::Once && cooling) {
    // A one-time package has no next period to wait for, so the whole cell goes rather than
    // showing a countdown.
    gameObject->SetActive(false);
    return;
  }
  SetActive(_goBtnBuy, !cooling);
  SetActive(_goCooldown, cooling);
  _isCoolDown = cooling;
  if (cooling) CooldownByType(kind);
}

void PremiumShopCellView::CooldownByType(LimitType kind) {
  using Utilities::DateTimeExtensions;
  const Utilities::LocalDateTime now = UtcNow();
  switch (kind) {
    case LimitType::Daily: _timeCoolDown = DateTimeExtensions::SecondsLeftNextDayFrom(now); break;
    case LimitType::Weekly: _timeCoolDown = DateTimeExtensions::SecondsLeftNextWeeklyFrom(now); break;
    case LimitType::Monthly: _timeCoolDown = DateTimeExtensions::SecondsLeftNextMonthlyFrom(now); break;
    // Other limit types have no period end to count to, so both time fields stay as they were.
    default: return;
  }
  // _timeCoolDown stays fixed from here while _timeCurrent grows by the frame time.
  _timeCurrent = 0;
}

void PremiumShopCellView::changeState() {
  SetActive(_goBtnBuy, true);
  SetActive(_goCooldown, false);
}

void PremiumShopCellView::Update() {
  if (!_isCoolDown) return;
  if (_timeCoolDown < _timeCurrent) {
    // Cleared before the shop is asked, so one request goes out instead of one on every frame
    // until the answer comes.
    _isCoolDown = false;
    _timeCurrent = 0;
    changeState();
    // The period is over: the shop reads the package's new state.
    if (premiumShopView) premiumShopView->GetDataByAPI();
    return;
  }
  _timeCurrent += engine::Time::deltaTime();
  // With 3600 seconds in total and 600 elapsed, 3000 are shown. The elapsed time may pass the
  // total within this frame, so the rest is held at zero and the next Update ends the countdown.
  const double left = std::max(0.0, _timeCoolDown - static_cast<double>(_timeCurrent));
  SetText(_tmpCooldown, "Refreshes in " + Utilities::TimeExtentions::ConverSecondFormat(static_cast<std::int32_t>(left)));
}

// Handles the single buy button. After the press feedback a shell price is looked at before a
// pearl price, and just the chosen one is passed to BuyPack with the other as zero. All checks run
// inside the callback, so they use the balance and the package as they are then.
void PremiumShopCellView::Press_Button(engine::RectTransform* rect) {
  engine::Ref<PremiumShopCellView> self(this);
  Button_::Press_(rect, [self] {
    if (!self || !self->hasItem_) return;
    DataManager* data = Data();
    if (data == nullptr) return;
    PremiumShopView* shop = self->premiumShopView.get();
    if (self->priceShell > 0) {
      // A balance equal to the price is enough.
      if (data->shell < self->priceShell) {
        if (shop) shop->ShowNotEnoughShellsW();
        return;
      }
      self->BuyPack(self->priceShell, 0);
      return;
    }
    if (self->pricePearl > 0) {
      if (data->pearl < self->pricePearl) {
        if (shop) shop->ShowNotEnoughPearlsW();
        return;
      }
      self->BuyPack(0, self->pricePearl);
      return;
    }
    // Neither price is above zero here. Free pearls already claimed lead to the ad window instead
    // of a second claim.
    if (self->packageId() == kFreePearls && self->claimed) {
      if (shop) shop->TurnOnMoreFreePearlWindow();
      return;
    }
    // Without a pearl or shell price, BuyPack itself tells a free claim from a store purchase.
    self->BuyPack(self->priceShell, self->pricePearl);
  });
}

bool PremiumShopCellView::RefusedAtLimit() const {
  const Item& item = _cacheItemData;
  // A limit of zero or less means unlimited. Otherwise the package passes only if it can be bought
  // and its count is not zero: with 0 left of 3 it is refused even while canBuy is true. The
  // message is part of the check, so call this only when a purchase is being tried.
  if (!hasItem_ || item.purchase_limit <= 0 || (item.canBuy && item.purchase_left != 0)) return false;
  engine::Toast::Show("You have reached this package's purchase limit.");
  return true;
}

void PremiumShopCellView::CountPurchase() {
  Item item = _cacheItemData;
  if (item.purchase_limit <= 0) return;
  // Held at zero, so a further success message cannot make the count negative. One left becomes 0,
  // canBuy turns false, and SetData redraws the cell from that.
  item.purchase_left = std::max(0, item.purchase_left - 1);
  if (item.purchase_left == 0) item.canBuy = false;
  SetData(item);
}

// Sorts a purchase into one of three ways: a free claim goes straight to Buy, a money package is
// confirmed and then goes to the store, and the rest is confirmed and paid in pearls or shells.
// The free case comes before the limit check and the pop-up, so it needs neither.
void PremiumShopCellView::BuyPack(int shellPrice, int pearlPrice) {
  const int id = packageId();
  engine::Log::Info(fmt::format("Premium shop: buying package {} ({} shells, {} pearls)", id, shellPrice, pearlPrice));
  if (DataManager* data = Data()) data->transactionData.premiumShopPackageID = id;
  if (id == kFreePearls || _cacheItemData.is_free == 1) {
    if (claimed) return;
    Buy(PurchasePackage::CurrencyFree);
    return;
  }
  // Nothing starts for a package at its limit, least of all a store purchase.
  if (RefusedAtLimit()) return;
  PremiumShopView* shop = premiumShopView.get();
  ConfirmBuyingPS* confirm = shop != nullptr ? shop->confirmBuyingPS.get() : nullptr;
  // Without the pop-up nothing is bought, as the player could not agree to the price.
  if (confirm == nullptr) return;
  std::string name = PurchasePackage::ConfirmName(id);
  // The packages the confirm names do not list are named as the shop shows them.
  if (name.empty()) name = _cacheItemData.itemName;
  engine::Ref<PremiumShopCellView> self(this);
  // A money package is known by having no pearl or shell price above zero and a price text that is
  // not empty.
  if (shellPrice <= 0 && pearlPrice <= 0 && !_cacheItemData.price_money.empty()) {
    confirm->ShowConfirm_BuyOrUpgrade(fmt::format("Get {} for \n{}?", name, _cacheItemData.price_money), [self] {
      if (self) self->BuyWithMoney();
    });
    return;
  }
  std::string message;
  // The shell text is used only for a shell price alone: prices of 1200 shells and 0 pearls name
  // the shells, 0 shells and 30 pearls name the pearls.
  if (shellPrice <= 0 || pearlPrice != 0) {
    message = fmt::format("Get {} for \n{}{}?", name, pearlPrice, kPearlSprite);
  } else {
    message = "Get " + name + " for \n" + Formatter::AddNumberGroupdSeparator(shellPrice) + kShellSprite + "?";
  }
  // Settled from the package shown, not from the layout's id, and copied into the action. Id 15
  // gives "pearl" whatever the layout says; id 19 gives the layout's word.
  const std::string currency = PurchasePackage(id, purchasePackage.currency).Currency();
  confirm->ShowConfirm_BuyOrUpgrade(message, [self, currency] {
    if (self) self->Buy(currency);
  });
}

void PremiumShopCellView::MGTicket_BuyByPearls(engine::RectTransform* rect) { BuyTickets(rect, false); }

void PremiumShopCellView::MGTicket_BuyByShells(engine::RectTransform* rect) { BuyTickets(rect, true); }

void PremiumShopCellView::BuyTickets(engine::RectTransform* rect, bool withShells) {
  DataManager* data = Data();
  if (data == nullptr || !hasItem_) return;
  // The balance is checked before the press feedback, the single button's after it.
  if (RefusedAtLimit()) return;
  // Ticket packages carry both prices, so the button pressed decides which balance is compared.
  const bool enough = withShells ? data->shell >= priceShell : data->pearl >= pricePearl;
  if (!enough) {
    engine::Log::Info(withShells ? "Premium shop: not enough shells for the tickets"
                                 : "Premium shop: not enough pearls for the tickets");
    if (premiumShopView && withShells) premiumShopView->ShowNotEnoughShellsW();
    if (premiumShopView && !withShells) premiumShopView->ShowNotEnoughPearlsW();
    return;
  }
  data->transactionData.premiumShopPackageID = packageId();
  engine::Ref<PremiumShopCellView> self(this);
  Button_::Press_(rect, [self, withShells] {
    // The cell, the shop or its pop-up may have gone during the press feedback, so they are looked
    // up again.
    if (!self || !self->premiumShopView || !self->premiumShopView->confirmBuyingPS) return;
    std::string name = PurchasePackage::TicketConfirmName(self->packageId());
    if (name.empty()) name = self->_cacheItemData.itemName;
    const std::string price =
        withShells ? Formatter::ShortenNumber(static_cast<float>(self->priceShell)) + kShellSprite
                   : fmt::format("{}{}", self->pricePearl, kPearlSprite);
    const char* currency = withShells ? PurchasePackage::CurrencyShell : PurchasePackage::CurrencyPearl;
    self->premiumShopView->confirmBuyingPS->ShowConfirm_BuyOrUpgrade("Get " + name + " for \n" + price + "?",
                                                                   [self, currency] {
                                                                     if (self) self->Buy(currency);
                                                                   });
  });
}

void PremiumShopCellView::Buy(const std::string& currency) {
  APICaller* api = Api();
  if (api == nullptr) return;
  // Copied now, because the cell may show another package or be gone when the transaction call
  // answers.
  const std::string product = _cacheItemData.product_id;
  // The payment is sent from the transaction call's callback, which keeps the two server calls in
  // order.
  api->IAP_CreateTransaction(packageId(), [product, currency] {
    if (APICaller* caller = Api()) caller->IAP_BuyPackage(product, currency);
  });
}

// Runs three steps, each started from the callback of the one before: the transaction, the store
// purchase, and the payment with the store's receipt. The callbacks hold copied strings and not
// the cell, so a purchase under way in the store is still reported to the server after the cell is
// gone.
void PremiumShopCellView::BuyWithMoney() {
  APICaller* api = Api();
  if (api == nullptr) return;
  const std::string product = _cacheItemData.product_id;
  const std::string price = _cacheItemData.price_money;
  api->IAP_CreateTransaction(packageId(), [product, price] {
    DataManager* data = Data();
    // Read only after the transaction call has answered; read earlier, it could be the id of an
    // older transaction.
    const std::string transaction = data != nullptr ? data->transactionData.transactionIDUseForBuyItem : std::string();
    engine::store::StoreService::Purchase(product, price, transaction, [product](const engine::store::Result& r) {
      using Outcome = engine::store::Result::Outcome;
      if (r.outcome == Outcome::Purchased) {
        if (APICaller* caller = Api()) caller->IAP_BuyPackage(product, PurchasePackage::CurrencyMoney, r.receipt);
        return;
      }
      // Nothing was bought: the shop goes back to how it was.
      if (r.outcome == Outcome::Failed) engine::Toast::Show("The purchase did not go through: " + r.error);
      // Sent for every outcome but a purchase, so that the shop takes its loading cover down. Only
      // a failure also shows a message.
      engine::Messenger::Broadcast(UIEvent::PremiumShopBuyError);
    });
  });
}

void PremiumShopCellView::OnBuySuccess(int id) {
  // Done before the id is compared, since the cover has to go whichever package was bought.
  if (premiumShopView) premiumShopView->HideLoading(false);
  if (!hasItem_ || id != packageId()) return;
  if (id == kFreePearls) {
    claimed = true;
    if (!premiumShopView) {
      engine::Log::Info("Premium shop: the free-pearl cell has no shop to fly its pearls in");
      return;
    }
    engine::Ref<PremiumShopCellView> self(this);
    const engine::Vector3 start = startPointOfFlying ? startPointOfFlying->position() : transform->position();
    // The button turns to "More" when a pearl lands, not when the flight starts. With two pearls
    // the callback can run twice, and setting the same text again changes nothing.
    premiumShopView->PlayAnimationPearlsFlying(2, start, [self] {
      if (!self) return;
      SetText(self->priceTxt, "More");
      SetActive(self->redDot, false);
    });
    return;
  }
  CountPurchase();
  if (APICaller* api = Api()) api->GetProfile_UpdateCurrency(nullptr);
}
