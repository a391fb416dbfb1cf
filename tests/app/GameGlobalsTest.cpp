// The static state a test may leave behind (a quitting flag, the ship's
// travel, installed readers and clocks) is back to a fresh program's at the
// start of every test.
#include "tests/support/GameGlobals.h"

#include <gtest/gtest.h>

#include "frame/Singleton.h"
#include "frame/Widgets/WidgetParts.h"
#include "hud/ShipMenuView.h"
#include "server/DataManager.h"
#include "signin/OTPView.h"

namespace {

TEST(GameGlobalsTest, EveryFlagAndHookGoesBackToAFreshProgramsValue) {
  Singleton<>::Quitting = true;
  Widgets::PlayerReaders::userId = [] { return 7; };
  Widgets::PlayerReaders::itemImage = [](int, bool) { return std::string("x"); };
  DataManager::cameraIsMovingToShipPosition = true;
  DataManager::shipIsMoving = true;
  DataManager::travelTimeInSecond = 3;
  DataManager::moveShipTimeStartAt = 4;
  DataManager::shipFollowedPercent = 0.5;
  ShipMenuView::specialCustomerPresent = [](int) { return true; };
  OTPView::Clock = [] { return 9; };

  testsupport::ResetGameGlobals();

  EXPECT_FALSE(Singleton<>::Quitting);
  EXPECT_EQ(Widgets::PlayerReaders::UserId(), 0);
  EXPECT_EQ(Widgets::PlayerReaders::ItemImage(1, false), "");
  EXPECT_FALSE(DataManager::cameraIsMovingToShipPosition);
  EXPECT_FALSE(DataManager::shipIsMoving);
  EXPECT_EQ(DataManager::travelTimeInSecond, 0);
  EXPECT_EQ(DataManager::moveShipTimeStartAt, 0);
  EXPECT_EQ(DataManager::shipFollowedPercent, 0);
  EXPECT_FALSE(ShipMenuView::specialCustomerPresent);
  EXPECT_FALSE(OTPView::Clock);
}

}  // namespace
