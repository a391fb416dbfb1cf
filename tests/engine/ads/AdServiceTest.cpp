// The ad network's stand-in: initialisation, loads that fill or find no ad,
// shows that end the way the script or the panel says, and a unit that
// holds one loaded ad at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ui/Selectable.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ads::AdService;
using engine::ads::CompletionState;
using engine::ads::ShowOutcome;

class AdServiceTest : public testsupport::EngineTest {
 protected:
  // The service is used through static functions, so its state outlives a fixture object.
  // Resetting on both sides keeps scripted outcomes, loaded ads and request counts from leaking
  // between tests.
  AdServiceTest() { AdService::Reset(); }
  ~AdServiceTest() override { AdService::Reset(); }

  void Initialise() {
    bool done = false;
    // The callback writes to a local by reference, so the frames that deliver it have to run
    // before this helper returns.
    AdService::Initialize("game", false, {.onComplete = [&] { done = true; }, .onFailed = nullptr});
    eng().RunFrames(2);
    ASSERT_TRUE(done);
  }
  void Load(const std::string& unit) {
    // Results come through the callbacks rather than a return value. Both outcomes are written to
    // events as text, so a test can compare what happened and in which order.
    AdService::Load(unit, {.onLoaded = [this](const std::string&) { events.push_back("loaded"); },
                           .onFailed = [this](const std::string&, engine::ads::LoadError e, const std::string&) {
                             events.push_back(std::string("no ad: ") + engine::ads::ToString(e));
                           }});
    eng().RunFrames(2);
  }
  engine::ads::ShowListener Listener() {
    // The callbacks hold this fixture and add to the same list as Load, so loads and shows share
    // one history.
    return {.onFailure = [this](const std::string&, engine::ads::ShowError e,
                                const std::string&) { events.push_back(std::string("failed: ") + engine::ads::ToString(e)); },
            .onStart = [this](const std::string&) { events.push_back("started"); },
            .onClick = nullptr,
            .onComplete = [this](const std::string&, CompletionState s) {
              events.push_back(std::string("ended: ") + engine::ads::ToString(s));
            }};
  }

  std::vector<std::string> events;
};

TEST_F(AdServiceTest, NothingWorksBeforeInitialisationAndAnUnsupportedDeviceNeverInitialises) {
  // Load runs its own frames before Show is called, which fixes the order of the two errors
  // expected below.
  Load("unit");
  AdService::Show("unit", Listener());
  eng().RunFrames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"no ad: NOT_INITIALIZED", "failed: NOT_INITIALIZED"}));

  // Support has to be switched off before Initialize, whose failure message is then the one sign
  // of the refusal.
  AdService::SetSupported(false);
  std::string why;
  AdService::Initialize("game", false, {.onComplete = nullptr, .onFailed = [&](const std::string& m) { why = m; }});
  eng().RunFrames(2);
  EXPECT_FALSE(AdService::isInitialized());
  EXPECT_EQ(why, "Ads are not supported here.");
}

TEST_F(AdServiceTest, AShowUsesUpTheLoadedAdUnlessItFails) {
  Initialise();
  // The scripted miss covers one load: the second Load below fills without the script being
  // changed back.
  AdService::ScriptLoad(false);
  Load("unit");
  EXPECT_EQ(events.back(), "no ad: NO_FILL");
  AdService::Show("unit", Listener());
  eng().RunFrames(2);
  EXPECT_EQ(events.back(), "failed: NOT_READY");

  Load("unit");
  ASSERT_TRUE(AdService::hasLoadedAd("unit"));
  // A failed show leaves the ad loaded, which the next show in this test relies on.
  AdService::ScriptShow(ShowOutcome::Fail);
  AdService::Show("unit", Listener());
  eng().RunFrames(3);
  EXPECT_EQ(events.back(), "failed: VIDEO_PLAYER_ERROR");
  EXPECT_TRUE(AdService::hasLoadedAd("unit")) << "kept for another try";

  // Cleared so that the comparison below sees this show's events and nothing earlier.
  events.clear();
  AdService::ScriptShow(ShowOutcome::Skip);
  // There is no new Load here: this plays the ad kept after the failure. Being skipped after it
  // started does use the ad up.
  AdService::Show("unit", Listener());
  eng().RunFrames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "ended: SKIPPED"}));
  EXPECT_FALSE(AdService::hasLoadedAd("unit"));
  // Requests are counted whether or not they succeed: two loads (no fill, filled) and three shows
  // (not ready, failed, skipped).
  EXPECT_EQ(AdService::loadRequests("unit"), 2);
  EXPECT_EQ(AdService::showRequests("unit"), 3);
}

TEST_F(AdServiceTest, ThePanelPlaysTheAdAndEndsItAsThePlayerChoosesOrAtItsEnd) {
  Initialise();
  Load("rewarded");
  AdService::Show("rewarded", Listener());
  // No outcome is scripted in this test, so the panel decides the end. It exists as soon as Show
  // returns, before a frame has run, while the start is checked after frames have passed.
  ASSERT_NE(AdService::panel(), nullptr);
  ASSERT_NE(AdService::button(ShowOutcome::Skip), nullptr);
  eng().RunFrames(2);
  EXPECT_EQ(events.back(), "started");
  // Invoking the button's click stands for the player's press; the panel is checked for being gone
  // after the frames that follow.
  AdService::button(ShowOutcome::Skip)->onClick.Invoke();
  eng().RunFrames(2);
  EXPECT_EQ(AdService::panel(), nullptr);
  EXPECT_EQ(events.back(), "ended: SKIPPED");

  // An unskippable ad has no skip, and one left alone plays to its end.
  Load("unskippable");
  AdService::Show("unskippable", Listener(), false);
  ASSERT_NE(AdService::panel(), nullptr);
  EXPECT_EQ(AdService::button(ShowOutcome::Skip), nullptr);
  // Stops half a second before the ad's end; the further second then goes half a second past it,
  // so the test does not hang on the exact frame.
  eng().RunSeconds(AdService::kPlaySeconds - 0.5f);
  EXPECT_NE(AdService::panel(), nullptr) << "still playing";
  eng().RunSeconds(1.0f);
  EXPECT_EQ(AdService::panel(), nullptr);
  EXPECT_EQ(events.back(), "ended: COMPLETED");
}

}  // namespace
