/*
 * Reads an item's limit texts and counters to tell whether it is hidden, cooling down or due to
 * leave the shop.
 */
#include "server/Records/PremiumShopRecords.h"

namespace GameData {

PremiumShopItem::SHOP_LIMIT_ITEM_TYPE PremiumShopItem::GetLimitItemType() const {
  if (purchase_limit_type == "once") return SHOP_LIMIT_ITEM_TYPE::Once;
  if (purchase_limit_type == "daily") return SHOP_LIMIT_ITEM_TYPE::Daily;
  if (purchase_limit_type == "weekly") return SHOP_LIMIT_ITEM_TYPE::Weekly;
  if (purchase_limit_type == "monthly") return SHOP_LIMIT_ITEM_TYPE::Monthly;
  // An empty or unrecognised text, also one in other letter case, counts as no limit type.
  return SHOP_LIMIT_ITEM_TYPE::None;
}

// canBuy outranks the text: a buyable item is not hidden.
bool PremiumShopItem::NotShowItem() const { return !canBuy && purchase_limit_reach == "hidden"; }

bool PremiumShopItem::IsCooldown() const { return !canBuy && purchase_limit_reach == "cooldown"; }

bool PremiumShopItem::IsNotShowByPurchaseLimit() {
  if (purchase_left > 0) {
    --purchase_left;
    return false;
  }
  // A negative count is not lowered and keeps the item shown.
  if (purchase_left < 0) return false;
  // Nothing left: a periodic limit comes back with its period, any other stays hidden.
  const SHOP_LIMIT_ITEM_TYPE type = GetLimitItemType();
  return type != SHOP_LIMIT_ITEM_TYPE::Daily && type != SHOP_LIMIT_ITEM_TYPE::Weekly &&
         type != SHOP_LIMIT_ITEM_TYPE::Monthly;
}

}  // namespace GameData
