#pragma once
#include <string>
#include <string_view>
#include <vector>

// The place a shop sells for: its view, its category ids and its slots, as
// content/client/furniture_places.json gives them.
struct FurnitureSlot {
  int tab = 0;          // 2, 3 or 4
  int toggle = 0;       // left toggle of the slot
  int categoryId = 0;   // the child category whose first item the slot holds
  bool attribute = false;
  std::string caption;
};
struct FurniturePlace {
  bool restaurant = true;
  int tableTab = 16;    // tab 0's category: its detail's back button returns to tab 0
  int firstTabId = 16;  // tabs 0 and 1 are grids
  int secondTabId = 17;
  int wallId = 189;     // the wall and floor pieces, whose style changes are shown at once
  int floorId = 190;
  std::vector<FurnitureSlot> slots;
  static const FurniturePlace& Restaurant();
  static const FurniturePlace& Kitchen();
  // The place `which` ("restaurant" or "kitchen") from the text of the places
  // file; a malformed text throws std::runtime_error saying what is wrong.
  static FurniturePlace Read(std::string_view text, std::string_view which);
};
