#pragma once
// The ship HUD's prefab (view 40000) and its catalogue entry.
#include "frame/Views/ViewAssets.h"

struct HudViewPrefabs {
  static constexpr const char* ShipMenu = "ShipMenuView";
};

// Registers the HUD prefab and adds view 40000 to the catalogue.
void RegisterHudView(Utilities::UI_Manager_System::ViewAssets& assets);
