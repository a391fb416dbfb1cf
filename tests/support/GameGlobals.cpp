#include "tests/support/GameGlobals.h"

// Only inline static members are reset here, so this file needs no game
// library: each test binary links the ones it uses.
#include "engine/art/InstalledArt.h"
#include "frame/DeveloperSettings.h"
#include "frame/Singleton.h"
#include "frame/Utilities/TimeUtils.h"
#include "frame/Widgets/WidgetParts.h"
#include "hud/ShipMenuView.h"
#include "server/DataManager.h"
#include "signin/OTPView.h"

namespace testsupport {

void ResetGameGlobals() {
  Singleton<>::Quitting = false;
  Widgets::PlayerReaders::Reset();
  DataManager::cameraIsMovingToShipPosition = false;
  DataManager::shipIsMoving = false;
  DataManager::travelTimeInSecond = 0;
  DataManager::moveShipTimeStartAt = 0;
  DataManager::shipFollowedPercent = 0;
  ShipMenuView::specialCustomerPresent = nullptr;
  GameView::PromoteBar::PromoteButton::promoteRestaurant = nullptr;
  OTPView::Clock = nullptr;
  Utilities::TimeUtils::Clock = nullptr;
  DeveloperSettings::unlockAllIslands = false;
  engine::art::InstalledArt::Install(nullptr);
}

}  // namespace testsupport
