#pragma once
// The wiki's prefab (view 40012) and its accessory slot. Canvas units on the
// 1080 x 1920 portrait reference: the title and close button on top, the
// three tabs (staff, customers, specials) below them, the bar of a staff
// member's pages (back, detail, accessories) under the tabs, and the panels
// in one place beneath; the small windows over everything.
#include "frame/Views/ViewAssets.h"

struct WikiViewPrefabs {
  static constexpr const char* Wiki = "WikiView";
};

void RegisterWikiViews(Utilities::UI_Manager_System::ViewAssets& assets);
