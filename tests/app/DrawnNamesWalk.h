#pragma once
// The drawn-names walk's fixture: the program played headless through a
// table of stops, drawn as the window draws it (on the offscreen software
// target), and every sprite or image name drawn on the way must have a
// picture in the art catalogue. A failure lists, per stop, the names drawn
// without one.
//
// A stop says where it is (for the report) and how to get there from the
// stop before it, as a player would (taps on what is shown). Everything
// drawn while getting there counts for that stop. With KAVRA_WALK_SHOTS=DIR
// in the environment, each stop's last frame is saved as DIR/<test>-NN.png,
// to look at (Look() saves what shows on the way too). A walk of views
// (viewsOnly_) counts only the names their canvases drew: the scene behind
// them is its own walk's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/desktop/Picture.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Screen.h"
#include "frame/Views/BaseView.h"
#include "server/DataManager.h"
#include "tests/app/JourneyFixture.h"

namespace journey {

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
  using JourneyTest::ActiveSceneName;
  using JourneyTest::ActiveView;
  using JourneyTest::Click;
  using JourneyTest::data;
  using JourneyTest::Frames;
  using JourneyTest::InRestaurantWithHud;
  using JourneyTest::IsActive;
  using JourneyTest::Launch;
  using JourneyTest::PumpUntil;
  using JourneyTest::ReachSignIn;
  using JourneyTest::Restart;
  using JourneyTest::serverDir;
  using JourneyTest::SignInByEmail;
  using JourneyTest::Tap;
  using JourneyTest::api;
  using JourneyTest::server_;
  using JourneyTest::views;
  using testsupport::EngineTest::eng;
  engine::Engine& engine() { return eng(); }

  // Draws the frame as it is now (between the frames a stop runs through a
  // player's hand, engine::InputDriver, which are not drawn by themselves).
  void Draw() { target_.Draw(); }

  // What a press at a screen point reaches, top first, and the views up:
  // for the report of a tap or a swipe that did nothing.
  static std::string WhatAPressReaches(engine::Vector2 at) {
    std::string out = "the press reaches:";
    for (const engine::RaycastResult& hit : engine::EventSystem::RaycastAll(at)) {
      if (hit.gameObject) out += " " + hit.gameObject->name;
    }
    out += "; views up:";
    for (Utilities::UI_Manager_System::BaseView* view :
         engine::Object::FindObjectsOfType<Utilities::UI_Manager_System::BaseView>()) {
      if (view->gameObject->activeInHierarchy()) out += " " + std::string(ToString(view->Id()));
    }
    return out;
  }

  // Whether a tap at the part's middle reaches it first and it takes taps:
  // nothing shown over it, its canvas taking taps, its button enabled.
  static bool TapReaches(engine::GameObject* part) {
    if (part == nullptr || !part->activeInHierarchy()) return false;
    const auto hits = engine::EventSystem::RaycastAll(engine::InputDriver::ScreenPointOf(part));
    if (hits.empty() || !hits.front().gameObject) return false;
    bool onIt = false;
    for (const engine::Transform* t = hits.front().gameObject->transform; t != nullptr && !onIt; t = t->parent()) {
      onIt = t->gameObject == part;
    }
    const auto* button = part->GetComponent<engine::Selectable>();
    return onIt && (button == nullptr || button->IsInteractable());
  }

  // A finger's swipe across the room at this height (a fraction of the
  // screen's): to the left brings the kitchen, to the right the dining room.
  // A swipe that did not take (a customer or a shell under the finger takes
  // the press) is swiped again, as a player would, and reported; the third fails.
  void SwipeTo(bool kitchen, float height) {
    const float y = kHeight * height;
    const float left = kWidth * 0.15f, right = kWidth * 0.85f;
    const engine::Vector2 from{kitchen ? right : left, y}, to{kitchen ? left : right, y};
    for (int swipe = 1;; ++swipe) {
      const std::string reaches = WhatAPressReaches(from);
      engine::InputDriver(eng()).Drag(from, to, 12);
      if (PumpUntil([&] { return data().isAtKitchen == kitchen; }, 60)) return;
      ASSERT_LT(swipe, 3) << "three swipes did not bring the " << (kitchen ? "kitchen" : "dining room") << "; "
                          << reaches;
      std::cout << "a swipe did not bring the " << (kitchen ? "kitchen" : "dining room") << "; " << reaches << "\n";
    }
  }

  // One place of the walk.
  struct Stop {
    std::string where;
    // Gets there from the stop before; a fatal failure ends the walk.
    std::function<void(DrawnNamesWalk&)> reach;
  };

  // Draws the frame as it is now and, with KAVRA_WALK_SHOTS set, saves it (a
  // stop's last frame is saved by itself; this is for what shows on the way).
  void Look() {
    target_.Draw();
    if (const char* dir = std::getenv("KAVRA_WALK_SHOTS"); dir != nullptr && *dir != '\0') {
      std::string why;
      const std::string path = std::string(dir) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() +
                               "-" + std::to_string(++shots_ + 10) + ".png";
      EXPECT_TRUE(target_.SavePng(path, why)) << why;
    }
  }

  // The names drawn since the last call, with whether each had a picture.
  std::map<std::string, bool, std::less<>> TakeDrawnNames() {
    Look();
    auto names = target_.renderer().drawnNames();
    if (viewsOnly_) {
      std::erase_if(names, [this](const auto& n) { return !target_.renderer().drawnCanvasNames().contains(n.first); });
    }
    target_.renderer().ClearDrawnNames();
    return names;
  }

  // Walks the stops in order; fails on every name drawn without a picture,
  // listed per stop, and on a stop where nothing was drawn.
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
      if (!here.empty()) missing += "\n  " + stop.where + ":" + here;
      EXPECT_FALSE(names.empty()) << "nothing was drawn";
      if (HasFatalFailure()) break;
    }
    EXPECT_TRUE(missing.empty()) << "drawn without a picture:" << missing;
  }

  static constexpr int kWidth = 360, kHeight = 640;

 protected:
  // Only the names the views' canvases drew count.
  bool viewsOnly_ = false;

 private:
  engine::desktop::OffscreenTarget target_{kWidth, kHeight};
  int frame_ = 0;
  int shots_ = 0;
};

}  // namespace journey
