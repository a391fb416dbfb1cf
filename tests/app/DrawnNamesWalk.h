#pragma once
// The drawn-names walk's fixture, shared by the walks of each area: the
// program played headless, drawn as the window draws it (on the offscreen
// software target), with the renderer recording every sprite or image name
// it resolves. Walk() plays a table of stops in order and fails with the
// list, per stop, of every name drawn without a picture in the art
// catalogue.
//
// A stop is where it is (for the report) and how to get there from the stop
// before it, as a player would (taps on what is shown); everything drawn
// while getting there counts for that stop. With KAVRA_WALK_SHOTS=DIR in the
// environment, each stop's last frame is saved as DIR/TEST-NN.png, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/desktop/Picture.h"
#include "engine/ui/Screen.h"
#include "tests/app/JourneyFixture.h"

namespace journey {

class DrawnNamesWalk;

struct Stop {
  const char* where;
  // Gets there from the stop before; a fatal failure ends the walk.
  std::function<void(DrawnNamesWalk&)> reach;
};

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

  // Plays the stops in order; fails with every name drawn without a picture.
  void Walk(const std::vector<Stop>& stops) {
    std::string missing;
    for (const Stop& stop : stops) {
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
  using JourneyTest::api;
  using JourneyTest::eng;
  using JourneyTest::serverDir;
  using JourneyTest::server_;
  using JourneyTest::views;

  // Draws the frame as it is now (between the frames a stop runs through a
  // player's hand, engine::InputDriver, which are not drawn by themselves).
  void Draw() { target_.Draw(); }

  // The names drawn since the last call, with whether each had a picture.
  std::map<std::string, bool, std::less<>> TakeDrawnNames() {
    target_.Draw();
    if (const char* dir = std::getenv("KAVRA_WALK_SHOTS"); dir != nullptr && *dir != '\0') {
      std::string why;
      const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      const std::string path = std::string(dir) + "/" + test + "-" + std::to_string(++shots_ + 10) + ".png";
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

}  // namespace journey
