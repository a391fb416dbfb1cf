// The drawn-names walk through the sign-in and the restaurant's HUD
// (tests/app/DrawnNamesWalk.h): every sprite or image name drawn on the way
// must have a picture in the art catalogue.
//
// To walk your views and scenes too, add a row to Stops(): where it is (for
// the report) and how to get there from the stop before it, as a player
// would (taps on what is shown; JourneyTest has the sign-in and the
// restaurant), or walk an area of your own in a file of its own.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Object.h"
#include "tests/app/DrawnNamesWalk.h"

namespace journey {
namespace {

using Stop = DrawnNamesWalk::Stop;

// The walk, in order: each stop starts where the one before it left off.
const std::vector<Stop>& Stops() {
  static const std::vector<Stop> stops = {
      {"the splash and the sign-in view",
       [](DrawnNamesWalk& w) {
         w.Launch();
         ASSERT_TRUE(w.ReachSignIn());
         w.Frames(60);
       }},
      {"the e-mail sign-in and the restaurant with the HUD",
       [](DrawnNamesWalk& w) {
         w.SignInByEmail("walker@example.com");
         ASSERT_TRUE(w.PumpUntil([&] { return w.InRestaurantWithHud(); }, 2400));
         w.Frames(240);
       }},
      {"the HUD's left and right menus",
       [](DrawnNamesWalk& w) {
         for (const char* menu : {"BtnLeftMenu", "BtnRightMenu"}) {
           engine::GameObject* button = engine::GameObject::Find(menu);
           ASSERT_NE(button, nullptr) << menu;
           w.Tap(button);
           w.Frames(90);
         }
       }},
      {"the settings view",
       [](DrawnNamesWalk& w) {
         engine::GameObject* settings = engine::GameObject::Find("BtnSetting");
         ASSERT_NE(settings, nullptr);
         w.Tap(settings);
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::MainSettingView); }, 300));
         w.Frames(90);
       }},
  };
  return stops;
}

TEST_F(DrawnNamesWalk, EveryNameDrawnOnTheWayHasAPicture) { Walk(Stops()); }

}  // namespace
}  // namespace journey
