#pragma once
// The ship HUD's prefab (view 40000) and its catalogue entry.
#include "frame/Views/ViewAssets.h"

struct HudViewPrefabs {
  static constexpr const char* ShipMenu = "ShipMenuView";
  // The promote bar's hearts, normal and in the diva's state.
  static constexpr const char* PromoteHeart = "PromoteHeart";
  static constexpr const char* PromoteHeartDiva = "PromoteHeartDiva";
};

// Registers the HUD prefab (with the promote bar's hearts) and adds view 40000 to the catalogue.
void RegisterHudView(Utilities::UI_Manager_System::ViewAssets& assets);
