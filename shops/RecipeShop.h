#pragma once
// The names the recipe shop's parts share (shops/ShopView.h and the panels,
// cells and windows in their own headers): the item record they pass around,
// a sub-category with its items, a tab's remembered state, and the shop's
// texts and small helpers.
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "server/Records/ShopRecords.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

using ShopItemRef = std::shared_ptr<ItemsInShop>;

// A sub-category of the recipes or ingredients tab with its items.
struct ShopSubCategory {
  CategoryInShop category;
  std::vector<ShopItemRef> items;
};

// What a tab showed when the player left it.
struct ShopViewStateData {
  int currentSubCateId = 0;
  int currentPage = 0;
  int itemIdDetail = -1;
  std::shared_ptr<DetailOfShopItemData> data;  // the open detail, or none
};

namespace recipeshop {
inline constexpr const char* kShellSprite = "<sprite name=\"shell\">";
inline constexpr const char* kNotEnoughShells = "Not enough shells!";
// Shown instead of a price when the game's configuration has none for it.
inline constexpr const char* kNoPrice = "This item has no price yet. Please try again later.";

// A requirement's description with every "{?}" replaced.
std::string FillPlaceholder(const std::string& description, const std::string& value);
// "shells" in a text becomes the shell icon.
std::string ReplaceTextOfShell(const std::string& text);
// The message that says why a locked item cannot be unlocked, and the player
// level it needs (0 for none).
struct LockedReason {
  std::string message;
  int level = 0;
};
LockedReason WhyLocked(const DetailOfShopItemData& data);

// The shop's parts may be missing (a prefab without them): these do nothing then.
void SetText(engine::Text* text, std::string value);
void SetShown(engine::GameObject* go, bool on);
void SetSprite(engine::Image* image, const std::string& sprite);  // preserved aspect, white tint
// The shell icon and the short form of the price.
std::string ShellPrice(long long price);
}  // namespace recipeshop

// The rarity sticker sprites every panel and cell shares.
std::string RaritySprite(const std::string& rarity, const char* common, const char* rare, const char* uncommon);
