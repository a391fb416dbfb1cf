#pragma once
// The names both furniture shops share (shops/FurnitureShopView.h and the
// panels, cells and windows in their own headers): the item record they pass
// around, the texts they show, the picture lookups in the furniture
// catalogues and the upgrade price.
#include <memory>
#include <string>

#include "server/Catalogues/AssetCatalogues.h"
#include "server/Records/FurnitureRecords.h"
#include "shops/RecipeShop.h"

namespace engine {
class Image;
}  // namespace engine

using FurnitureItemRef = std::shared_ptr<GameData::Furniture::FurnitureItem>;

namespace furnitureshop {
inline constexpr const char* kWooden = "Wooden";
using recipeshop::kNotEnoughShells;
using recipeshop::ShellPrice;
// Shown instead of an upgrade price when the game's configuration has no ratio for it.
inline constexpr const char* kNoPrice = "This upgrade has no price yet. Please try again later.";
// Shown for a refused call whose answer carries no message.
inline constexpr const char* kCallFailed = "That did not work. Please try again.";

// Which catalogues a picture lookup searches, and how.
struct PictureSearch {
  bool restaurant = true;
  bool kitchen = true;           // only when the restaurant search found nothing (or is off)
  bool emptyIsWooden = false;    // an empty style name is taken as "Wooden"
  bool onlyWithSprite = false;   // style entries without a sprite are skipped
};
// The furniture catalogues of the art.
const RestaurantFurnitureAssetsHandler& RestaurantCatalogue();
const KitchenFurnitureAssetsHandler& KitchenCatalogue();
// The sprite of a furniture id in a style name: every entry with that id and
// exactly that style name matches and the last match wins; empty for none.
std::string FindPicture(int furnitureId, const std::string& styleName, const PictureSearch& search);
// Sets the image's sprite when there is a match (kept aspect, opaque white);
// without one the image keeps its sprite. True when it matched.
bool LookUpPicture(engine::Image* image, int furnitureId, const std::string& styleName, const PictureSearch& search);

// The upgrade price at a star: the base price times the ratio of the next
// star, truncated; -1 when that ratio is not configured (0 or missing).
int UpgradePrice(const GameData::Furniture::FurnitureItem& item, float ratioNextStar);

// The texts of one attribute row.
struct AttributeTexts {
  std::string current;
  std::string next;
};
// The upgrade page's row (the detail panel).
AttributeTexts FunctionalTexts(float incentiveCurrent, float incentiveNext, const std::string& name, float current,
                               float next);
// The decoration panels' row.
AttributeTexts DecorateTexts(const std::string& name, float current, float next);
// The next value's text from the change.
std::string NextAttributeText(const std::string& name, float change);
}  // namespace furnitureshop
