#pragma once
// One package of the premium shop: its name, description, price (or
// "Claim" / "More" for the free daily pearls), the counter of purchases
// left out of its limit, and the countdown until a limited package can be
// bought again. A purchase is checked against the local balance, confirmed
// in the shop's confirm pop-up, and made with two server calls: a
// transaction, then the payment in "pearl", "shell", "free" or "money" (a
// money package is first bought in the store, whose receipt goes with the
// payment). The server credits the goods; the client refreshes its
// currencies from the server and takes nothing off locally.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Utilities/TimeUtils.h"
#include "server/Records/PremiumShopRecords.h"

class PremiumShopView;

// The package ids the shop's cells name.
enum class IAP_PremiumShopPackageID : int {
  Pearls_FREE_Daily = 4,
  SkipAd_PEARL_5Tickets = 11,
  SkipAd_PEARL_25Tickets = 12,
  SkipAd_PEARL_125Tickets = 13,
  Shells_PEARL_100K = 15,
  Shells_PEARL_280K = 16,
  Shells_PEARL_650K = 17,
  Shells_PEARL_1M5 = 18,
  MiniGTicket_PEARL_SHELL_5Tickets = 19,
  MiniGTicket_PEARL_SHELL_25Tickets = 20,
  MiniGTicket_PEARL_SHELL_50Tickets = 21,
};

// The package a cell sells, from the shop's layout.
struct PurchasePackage {
  static constexpr const char* CurrencyPearl = "pearl";
  static constexpr const char* CurrencyShell = "shell";
  static constexpr const char* CurrencyFree = "free";
  static constexpr const char* CurrencyMoney = "money";

  int purchasePackageID = 0;
  std::string currency;

  PurchasePackage() = default;
  PurchasePackage(int id, std::string currency_) : purchasePackageID(id), currency(std::move(currency_)) {}

  // The currency word for the server: "free" for the free daily pearls,
  // "pearl" for the skip-ad and shell packages, else the layout's word.
  std::string Currency() const;
  // The name in the single-button confirm message (empty for packages it
  // does not name) and in the two-button one.
  static std::string ConfirmName(int packageId);
  static std::string TicketConfirmName(int packageId);
};

class ConfirmBuyingPS : public engine::Component {
 public:
  static constexpr float TurnOffDelay = 0.15f;

  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<engine::Text> messageTxt;
  engine::Ref<engine::Button> yesButton;
  engine::Ref<engine::RectTransform> yesButtonRect;

  // One pending yes action; a later show replaces it. A click plays
  // "ButtonClick", locks the button, runs the press feedback, then yes, and
  // turns the pop-up off TurnOffDelay seconds later.
  void ShowConfirm_BuyOrUpgrade(const std::string& message, std::function<void()> yes);
  void TurnOff();
};

class PremiumShopCellView : public engine::Component {
 public:
  using Item = GameData::PremiumShopItem;
  using LimitType = Item::SHOP_LIMIT_ITEM_TYPE;

  engine::Ref<PremiumShopView> premiumShopView;
  PurchasePackage purchasePackage;
  engine::Ref<engine::Text> labelTxt, descTxt, priceTxt, price2Txt;
  engine::Ref<engine::GameObject> specialBuyGo;
  int cateID = 0;
  engine::Ref<engine::GameObject> redDot;
  engine::Ref<engine::GameObject> firstButtonContainer, secondButtonContainer;
  bool claimed = false;
  int pricePearl = 0;
  int priceShell = 0;
  engine::Ref<engine::Transform> startPointOfFlying;
  engine::Ref<engine::GameObject> _goOnce, _goDailyBuy, _goWeeklyBuy, _goMonthlyBuy;
  engine::Ref<engine::GameObject> _goBtnBuy, _goCooldown;
  engine::Ref<engine::Text> _tmpCooldown;
  engine::Ref<engine::GameObject> _goLimitCounter;
  engine::Ref<engine::Text> _tmpLeftLimitCounter;
  engine::Ref<engine::GameObject> content;  // everything an item shows; hidden while the cell has none

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetData(const Item& item);
  // No item for this cell: it stays empty.
  void ShowEmpty();
  bool hasItem() const { return hasItem_; }
  const Item& item() const { return _cacheItemData; }
  bool isCoolingDown() const { return _isCoolDown; }
  double timeCoolDown() const { return _timeCoolDown; }

  void Press_Button(engine::RectTransform* rect);
  void MGTicket_BuyByPearls(engine::RectTransform* rect);
  void MGTicket_BuyByShells(engine::RectTransform* rect);
  void BuyPack(int shellPrice, int pearlPrice);

  void ShowOneButton();
  void ShowTwoButtons();
  void UpdateStateByType(LimitType kind, bool cooling);
  void CooldownByType(LimitType kind);
  void changeState();

 private:
  int packageId() const;
  // One of the two buttons of a mini-game ticket package.
  void BuyTickets(engine::RectTransform* rect, bool withShells);
  void Buy(const std::string& currency);
  void BuyWithMoney();
  void OnBuySuccess(int packageId);
  // A package at its limit: the player is told so, and true.
  bool RefusedAtLimit() const;
  // A purchase of this cell's package counts against its limit at once: at
  // the limit the cell hides or waits for the limit's period.
  void CountPurchase();

  Item _cacheItemData;
  bool hasItem_ = false;
  bool _isCoolDown = false;
  double _timeCoolDown = 0;
  float _timeCurrent = 0;
  bool listening_ = false;
};
