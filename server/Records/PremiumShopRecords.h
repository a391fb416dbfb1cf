#pragma once
// The premium shop (pearls, shells, tickets and free packs) and the
// transaction of a purchase.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"
#include "frame/RewardItemData.h"

namespace GameData {

// The premium shop's category ids.
enum class CatePremiumShopID : int {
  Bundles = 51,
  Shells = 52,
  Pearls = 53,
  MiniGameTicket = 54,
  GachaponToken = 55,
  SkipAds = 56,
};

struct PremiumShopItem {
  // How often an item may be bought.
  enum class SHOP_LIMIT_ITEM_TYPE : int { None = 0, Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };

  std::string product_id;
  std::string itemName;
  int id = 0;
  int quantity = 0;
  int cateID = 0;
  std::string price_money;
  std::string price_shell;
  std::string price_pearl;
  int is_free = 0;
  int is_special = 0;
  bool today_was_claimed = false;
  std::string description;
  bool canBuy = false;
  int purchase_limit = 0;
  std::string purchase_limit_reach;  // "hidden" or "cooldown" once the limit is reached
  std::string purchase_limit_type;   // "once", "daily", "weekly" or "monthly"
  int purchase_left = 0;

  SHOP_LIMIT_ITEM_TYPE GetLimitItemType() const;
  bool NotShowItem() const;
  bool IsCooldown() const;
  // Called once after each completed purchase: counts one purchase off
  // purchase_left and answers whether the item should now leave the shop.
  bool IsNotShowByPurchaseLimit();

  static auto Fields() {
    using engine::json::Field;
    using T = PremiumShopItem;
    return std::tuple{Field("product_id", &T::product_id),
                      Field("itemName", "name", &T::itemName),
                      Field("id", &T::id),
                      Field("quantity", &T::quantity),
                      Field("cateID", "cat_id", &T::cateID),
                      Field("price_money", &T::price_money),
                      Field("price_shell", &T::price_shell),
                      Field("price_pearl", &T::price_pearl),
                      Field("is_free", &T::is_free),
                      Field("is_special", &T::is_special),
                      Field("today_was_claimed", "is_claimed_today", &T::today_was_claimed),
                      Field("description", &T::description),
                      Field("canBuy", "can_buy", &T::canBuy),
                      Field("purchase_limit", &T::purchase_limit),
                      Field("purchase_limit_reach", &T::purchase_limit_reach),
                      Field("purchase_limit_type", &T::purchase_limit_type),
                      Field("purchase_left", &T::purchase_left)};
  }
};

// One category of the premium-shop answer.
struct PremiumShopCate {
  std::string cateName;
  int id = 0;  // a CatePremiumShopID
  std::vector<PremiumShopItem> items;

  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("cateName", "name", &PremiumShopCate::cateName), Field("id", &PremiumShopCate::id),
                      Field("items", "premium_shop", &PremiumShopCate::items)};
  }
};

}  // namespace GameData

namespace IAP {

// The transaction the server opened for a premium-shop purchase.
struct TransactionData {
  int premiumShopPackageID = 0;
  int transactionIDUseForCancel = 0;
  std::string transactionIDUseForBuyItem;

  TransactionData() = default;
  TransactionData(int premiumShopPackageID_, int transactionIDUseForCancel_, std::string transactionIDUseForBuyItem_)
      : premiumShopPackageID(premiumShopPackageID_),
        transactionIDUseForCancel(transactionIDUseForCancel_),
        transactionIDUseForBuyItem(std::move(transactionIDUseForBuyItem_)) {}

  void Reset() {
    premiumShopPackageID = 0;
    transactionIDUseForCancel = 0;
    transactionIDUseForBuyItem.clear();
  }

  static auto Fields() {
    using engine::json::Field;
    using T = TransactionData;
    return std::tuple{Field("premiumShopPackageID", "premium_shop_package_id", &T::premiumShopPackageID),
                      Field("transactionIDUseForCancel", "id", &T::transactionIDUseForCancel),
                      Field("transactionIDUseForBuyItem", "transaction_id", &T::transactionIDUseForBuyItem)};
  }
};

// The answer of a completed purchase: what the package gave (the balances
// beside it are read again from the profile).
struct PurchaseAnswer {
  std::vector<RewardItemData> rewards;

  static auto Fields() { return std::tuple{engine::json::Field("rewards", &PurchaseAnswer::rewards)}; }
};

}  // namespace IAP
