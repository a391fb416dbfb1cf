/*
 * Answers picture and name lookups by scanning the catalogue vectors for an id. The public methods
 * all go through FindFirst, directly or by way of StyleSprite or GetImages, and turn a miss into
 * an empty string or a null pointer. Nothing is cached or changed, so edits to a catalogue show at
 * the next call.
 */
#include "server/Catalogues/AssetCatalogues.h"

namespace {

// The result points into the caller's vector, so it dangles once that vector is resized or
// destroyed.
template <class Entry, class Pred>
const Entry* FindFirst(const std::vector<Entry>& entries, Pred pred) {
  for (const Entry& entry : entries) {
    if (pred(entry)) return &entry;
  }
  return nullptr;
}

// Shared by kitchen and restaurant, whose entry types have the same field names but different
// enums.
template <class Furniture>
std::string StyleSprite(const std::vector<Furniture>& assets, int furnitureId, std::string_view styleName) {
  const auto* furniture = FindFirst(assets, [&](const Furniture& f) {
    // The enum values are the server's ids, so the cast allows a direct comparison, even with an
    // id no enumerator has.
    return static_cast<int>(f.furnitureName) == furnitureId;
  });
  if (furniture == nullptr) return {};
  // Matching is by exact text, case included: "wooden" does not find "Wooden".
  const auto* style = FindFirst(furniture->allFurnitureWithStyle,
                                [&](const auto& s) { return GameData::ToString(s.styleName) == styleName; });
  return style != nullptr ? style->styleSprite : std::string();
}

}  // namespace

std::string AllIngredientAssetsHandler::GetImage(int ingredientID, bool shouldUseSpriteBig) const {
  const IngredientAsset* entry =
      FindFirst(allIngredientAssets, [&](const IngredientAsset& a) { return a.id == ingredientID; });
  if (entry == nullptr) return {};
  // && binds tighter than ?:, so the big sprite needs both the request and a non-empty name.
  return shouldUseSpriteBig && !entry->spriteBig.empty() ? entry->spriteBig : entry->sprite;
}

std::string AllIngredientAssetsHandler::GetName(int ingredientID, bool /*shouldUseSpriteBig*/) const {
  const IngredientAsset* entry =
      FindFirst(allIngredientAssets, [&](const IngredientAsset& a) { return a.id == ingredientID; });
  return entry != nullptr ? entry->name : std::string();
}

std::string AllRecipeAssetsHandler::GetImage(int recipeID) const {
  const RecipeAsset* entry = FindFirst(allRecipeAssets, [&](const RecipeAsset& a) { return a.recipeID == recipeID; });
  return entry != nullptr ? entry->recipeSprite : std::string();
}

const std::vector<std::string>* AllCustomerAssetsHandler::GetImages(int id, bool shouldUseSpecial) const {
  const CustomerAsset* entry = FindFirst(allIngredientAssets, [&](const CustomerAsset& a) { return a.id == id; });
  if (entry == nullptr) return nullptr;
  // Only presence is tested: a present but empty array is returned as is, and GetImageDefault then
  // gives an empty name instead of falling back to the idle sprites.
  if (shouldUseSpecial && entry->spriteSpecials.has_value()) return &*entry->spriteSpecials;
  return &entry->spriteIdles;
}

std::string AllCustomerAssetsHandler::GetImageDefault(int id, bool shouldUseSpecial) const {
  const std::vector<std::string>* sprites = GetImages(id, shouldUseSpecial);
  return sprites != nullptr && !sprites->empty() ? sprites->front() : std::string();
}

std::string KitchenFurnitureAssetsHandler::GetStyleSprite(int furnitureId, std::string_view styleName) const {
  return StyleSprite(furnitureAssets, furnitureId, styleName);
}

std::string RestaurantFurnitureAssetsHandler::GetStyleSprite(int furnitureId, std::string_view styleName) const {
  return StyleSprite(furnitureAssets, furnitureId, styleName);
}
