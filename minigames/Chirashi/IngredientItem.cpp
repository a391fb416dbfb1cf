/*
 * Turns an ingredient value into its spelling, display text and refill pop-up, and a spelling back
 * into its value, all from one constant table. Lookups by value share a linear search, and their
 * callers turn its null result into a fallback of their own. None has no row, so the two spelling
 * functions deal with it outside the table. The table is fixed at compile time, so these calls may
 * come in any order; the tutorial check is the one function that reads live state.
 */
#include "minigames/Chirashi/IngredientItem.h"

#include <array>

#include "frame/DDOL.h"
#include "frame/IntroState.h"

namespace Chirashi {

namespace {

using MiniGame::PopupType;

struct Entry {
  IngredientItem item;
  std::string_view name;
  std::string_view display;
  PopupType refill;
};

// The rows follow enum order, which AllIngredients passes on to its callers. Keep the size equal
// to the number of rows: a size left too high still compiles and pads the table with a zeroed
// entry whose item equals None, so Find(None) would no longer return null.
constexpr std::array<Entry, 13> kEntries{{
    {IngredientItem::Ikura, "Ikura", "Ikura", PopupType::POPUP_REFILL_IKUMA},
    {IngredientItem::Spicy_Lobster, "Spicy_Lobster", "Spicy lobster", PopupType::POPUP_REFILL_SPICYLOBSTER},
    {IngredientItem::Truffle_Garlic, "Truffle_Garlic", "Truffle garlic", PopupType::POPUP_REFILL_TRUFLEGARLIC},
    {IngredientItem::Salmon_Slices, "Salmon_Slices", "Salmon slices", PopupType::POPUP_REFILL_SALMON},
    {IngredientItem::Spring_onion, "Spring_onion", "Spring onion", PopupType::POPUP_REFILL_ONION},
    {IngredientItem::Chirashi_Mix, "Chirashi_Mix", "Chirashi mix", PopupType::POPUP_REFILL_MIX},
    {IngredientItem::Tamago, "Tamago", "Tamago", PopupType::POPUP_REFILL_TAMAGO},
    {IngredientItem::Unagi, "Unagi", "Unagi", PopupType::POPUP_REFILL_UNAGI},
    {IngredientItem::Mentaiko_Sauce, "Mentaiko_Sauce", "Mentaiko sauce", PopupType::POPUP_REFILL_SAUCE_MENTAIKO},
    {IngredientItem::Kabayaki_Sauce, "Kabayaki_Sauce", "Kabayaki sauce", PopupType::POPUP_REFILL_SAUCE_KABAYAKI},
    {IngredientItem::Wasabi_Sauce, "Wasabi_Sauce", "Wasabi sauce", PopupType::POPUP_REFILL_SAUCE_WASABI},
    {IngredientItem::Sanshoku_Sauce, "Sanshoku_Sauce", "Sanshoku sauce", PopupType::POPUP_REFILL_SAUCE_SANSHOKU},
    {IngredientItem::Umami_Sauce, "Umami_Sauce", "Umami sauce", PopupType::POPUP_REFILL_SAUCE_UMAMI},
}};

const Entry* Find(IngredientItem item) {
  for (const Entry& e : kEntries) {
    if (e.item == item) return &e;
  }
  return nullptr;
}

}  // namespace

const std::vector<IngredientItem>& AllIngredients() {
  static const std::vector<IngredientItem> all = [] {
    std::vector<IngredientItem> out;
    for (const Entry& e : kEntries) out.push_back(e.item);
    return out;
  }();
  return all;
}

std::string_view IngredientName(IngredientItem item) {
  const Entry* e = Find(item);
  return e != nullptr ? e->name : "None";
}

std::optional<IngredientItem> IngredientFromName(std::string_view name) {
  // Matched by hand because the table has no such row. The match is exact: "Salmon_Slices" is
  // found, while the display text "Salmon slices" gives nullopt.
  if (name == "None") return IngredientItem::None;
  for (const Entry& e : kEntries) {
    if (e.name == name) return e.item;
  }
  return std::nullopt;
}

std::string_view IngredientDisplayName(IngredientItem item) {
  const Entry* e = Find(item);
  return e != nullptr ? e->display : "";
}

std::optional<MiniGame::PopupType> RefillPopupOf(IngredientItem item) {
  const Entry* e = Find(item);
  if (e == nullptr) return std::nullopt;
  return e->refill;
}

bool IsChirashiTutorialRunning() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr && ddol->IntroController &&
         ddol->IntroController->currentIntroId() == ViewId::Tutorial_Chirashi;
}

}  // namespace Chirashi
