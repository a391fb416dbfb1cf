#pragma once
// The ingredients of a Vedovere Zizozi round, the groups the level table
// limits them by, and the refill pop-up that restocks each one's plate.
#include <optional>
#include <string_view>
#include <vector>

#include "minigames/UIGameManager.h"

namespace Chirashi {

enum class IngredientItem : int {
  None = 0,
  Ikura = 1,
  Spicy_Lobster = 2,
  Truffle_Garlic = 3,
  Salmon_Slices = 4,
  Spring_onion = 5,
  Chirashi_Mix = 6,
  Tamago = 7,
  Unagi = 8,
  Mentaiko_Sauce = 9,
  Kabayaki_Sauce = 10,
  Wasabi_Sauce = 11,
  Sanshoku_Sauce = 12,
  Umami_Sauce = 13,
};

// Every ingredient but None, in value order.
const std::vector<IngredientItem>& AllIngredients();

// The enum's own spelling ("Salmon_Slices"); "None" for anything unknown.
std::string_view IngredientName(IngredientItem item);
// The ingredient of a spelling; none for a text that names none.
std::optional<IngredientItem> IngredientFromName(std::string_view name);
// What the player reads ("Salmon slices").
std::string_view IngredientDisplayName(IngredientItem item);

// The pop-up that refills the ingredient's plate; none for None.
std::optional<MiniGame::PopupType> RefillPopupOf(IngredientItem item);

// The Chirashi tutorial's view (30007) is the running intro.
bool IsChirashiTutorialRunning();

}  // namespace Chirashi
