// The drawn-names walk: the program is played headless through the views
// and scenes of kStops, drawn as the window draws it (on the offscreen
// software target), and every sprite or image name drawn on the way must
// have a picture in the art catalogue. A failure lists, per stop, the names
// drawn without one.
//
// To walk your views and scenes too, add a row to Stops(): where it is (for
// the report) and how to get there from the stop before it, as a player
// would (taps on what is shown; JourneyTest has the sign-in and the
// restaurant). Everything drawn while getting there counts for that stop.
// With KAVRA_WALK_SHOTS=DIR in the environment, each stop's last frame is
// saved as DIR/NN.png, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Screen.h"
#include "tests/app/JourneyFixture.h"

namespace journey {
namespace {

class DrawnNamesWalk : public JourneyTest {
 protected:
  DrawnNamesWalk() {
    engine::Screen::SetSize(kWidth, kHeight);
    target_.renderer().SetRecordNames(true);
    // Every other frame is drawn: enough to see what shows, at half the cost.
    afterFrame_ = [this] {
      if (++frame_ % 2 == 0) target_.Draw();
    };
  }

 public:
  // What a stop may use to get there.
  using JourneyTest::ActiveView;
  using JourneyTest::Click;
  using JourneyTest::Frames;
  using JourneyTest::InRestaurantWithHud;
  using JourneyTest::IsActive;
  using JourneyTest::Launch;
  using JourneyTest::PumpUntil;
  using JourneyTest::ReachSignIn;
  using JourneyTest::SignInByEmail;
  using JourneyTest::Tap;

  // The names drawn since the last call, with whether each had a picture.
  std::map<std::string, bool, std::less<>> TakeDrawnNames() {
    target_.Draw();
    if (const char* dir = std::getenv("KAVRA_WALK_SHOTS"); dir != nullptr && *dir != '\0') {
      std::string why;
      const std::string path = std::string(dir) + "/" + std::to_string(++shots_ + 10) + ".png";
      EXPECT_TRUE(target_.SavePng(path, why)) << why;
    }
    auto names = target_.renderer().drawnNames();
    target_.renderer().ClearDrawnNames();
    return names;
  }

  static constexpr int kWidth = 360, kHeight = 640;

 private:
  engine::desktop::OffscreenTarget target_{kWidth, kHeight};
  int frame_ = 0;
  int shots_ = 0;

};

struct Stop {
  const char* where;
  // Gets there from the stop before; a fatal failure ends the walk.
  std::function<void(DrawnNamesWalk&)> reach;
};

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

TEST_F(DrawnNamesWalk, EveryNameDrawnOnTheWayHasAPicture) {
  std::string missing;
  for (const Stop& stop : Stops()) {
    SCOPED_TRACE(stop.where);
    stop.reach(*this);
    const auto names = TakeDrawnNames();
    std::string here;
    for (const auto& [name, pictured] : names) {
      if (!pictured) here += "\n    \"" + name + "\"";
    }
    if (!here.empty()) missing += "\n  " + std::string(stop.where) + ":" + here;
    EXPECT_FALSE(names.empty()) << "nothing was drawn";
    if (HasFatalFailure()) break;
  }
  EXPECT_TRUE(missing.empty()) << "drawn without a picture:" << missing;
}

}  // namespace
}  // namespace journey
