#pragma once
// What the cabin reaches of the service object: sounds, the running intro
// and the tutorial targets. Each does nothing (or answers "none") without
// the service object or that service.
#include <string>
#include <string_view>

#include "frame/ViewId.h"

namespace engine {
class GameObject;
}

namespace Cabin {

// The cabin tutorial's view id.
inline constexpr ViewId kCabinTutorial = ViewId::Tutorial_Cabin;

// Tutorial target names the cabin registers.
inline constexpr const char* CABIN_BUTTON_STORAGE_FIRST_ITEM = "[tutorial-view] [button] Storage FIRST ITEM";
inline constexpr const char* CABIN_BUTTON_FIRST_PLACED_ITEM = "[tutorial-view] FIRST PLACED ITEM";
inline constexpr const char* CABIN_BUTTON_FURNITURE = "[tutorial-view] [button] Cabin Furniture";
inline constexpr const char* CABIN_SHOP_ALL_THEMES = "[tutorial-view]  Cabin Shop All Themes";
inline constexpr const char* CABIN_SHOP_ITEM_1 = "[tutorial-view] [UIShopItemView] Item 1";
inline constexpr const char* CABIN_BUTTON_SHOP_BUY = "[tutorial-view] [button] Cabin Buy";
inline constexpr const char* CABIN_SHOP_INFO = "[tutorial-view] [button] Shop Info";
inline constexpr const char* CABIN_BUTTON_SHOP_CLOSE = "[tutorial-view] [button] Shop Close";
inline constexpr const char* CABIN_OPEN_STORAGE = "[tutorial-view] [button] Cabin Storage";
inline constexpr const char* CABIN_BUTTON_PANEL_LEFT_V2 = "[tutorial-view] [button] Cabin Panel Left V2";
inline constexpr const char* CABIN_STORAGE_ALL_THEMES = "[tutorial-view] Cabin Storage All Themes";
inline constexpr const char* CABIN_BUTTON_ROTATION = "[tutorial-view] [button] Cabin Rotation";
inline constexpr const char* CABIN_BUTTON_DELETE = "[tutorial-view] [button] Cabin Delete";
inline constexpr const char* CABIN_BUTTON_STORAGE_SHOW = "[tutorial-view] [button] Storage Close";
inline constexpr const char* CABIN_BUTTON_EXIT_EDIT_MODE = "[Button] Exit Edit mode";
inline constexpr const char* CABIN_BEAR = "Bear";

void PlayCabinSound(std::string_view name);
ViewId CurrentIntroId();
// Names the object and registers it as a tutorial highlight target.
void RegisterTutorialTarget(engine::GameObject* target, const std::string& name);
// Registers the object as a tutorial highlight target under name, keeping its own name.
void AddTutorialTarget(engine::GameObject* target, const std::string& name);

}  // namespace Cabin
