// The mini-games' event dispatcher, the end-of-round jingle and the
// tutorial-at-level test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "engine/MessageBus.h"
#include "frame/IntroState.h"
#include "minigames/EventDispatcher.h"
#include "tests/support/EngineFixture.h"

namespace {

using MiniGame::EventDispatcher;
using MiniGame::EventListener;
using MiniGame::Payload;

// Writes each call to a log shared by the listeners of a test, as the tag and the first payload
// value, so one vector shows who ran, in which order and with what: a dispatch of 6 heard by A
// gives "A:6".
class Listener : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::string tag;
  bool leaveOnFirstCall = false;
  void Heard(const Payload& payload) {
    log->push_back(tag + ":" + std::to_string(MiniGame::PayloadAt<int>(payload, 0, -1)));
    // Leaves from inside its own call, with a newly built EventListener that has to compare equal
    // to the subscribed one. The event name is fixed, so a leaving listener must be subscribed to
    // "E".
    if (leaveOnFirstCall) EventDispatcher::Unsubscribe("E", EventListener::Of(this, &Listener::Heard));
  }
};

// The listeners hold a pointer to this fixture's log, while the dispatcher is reached through
// static calls. The tests that use "E" therefore take their listeners off again before they end.
class EventsTest : public testsupport::EngineTest {
 protected:
  Listener* Make(const std::string& tag, bool leave = false) {
    auto* l = engine::GameObject::Create(tag)->AddComponent<Listener>();
    l->log = &log;
    l->tag = tag;
    l->leaveOnFirstCall = leave;
    return l;
  }
  // Builds a new EventListener on each call, so unsubscribing with it works by equality of object
  // and method, not by identity.
  static EventListener Of(Listener* l) { return EventListener::Of(l, &Listener::Heard); }
  std::vector<std::string> log;
};

TEST_F(EventsTest, ListenersRunInSubscriptionOrderAndLeaveByTheLastEqualSubscription) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  EventDispatcher::Subscribe("E", Of(a));
  EventDispatcher::Subscribe("E", Of(b));
  EventDispatcher::Dispatch("E", {6});
  EXPECT_EQ(log, (std::vector<std::string>{"A:6", "B:6"}));
  log.clear();
  EventDispatcher::Subscribe("E", Of(a));  // twice: runs twice
  EventDispatcher::Dispatch("E", {7});
  EXPECT_EQ(log, (std::vector<std::string>{"A:7", "B:7", "A:7"}));

  log.clear();
  // The list is A, B, A here. Dropping the last A leaves A, B and the log "A:1", "B:1"; dropping
  // the first would give "B:1", "A:1".
  EventDispatcher::Unsubscribe("E", Of(a));  // a fresh listener for the same handler
  EventDispatcher::Dispatch("E", {1});
  EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:1"})) << "the last subscription of A went";

  EventDispatcher::Unsubscribe("E", Of(Make("C")));  // never subscribed: nothing changes
  EXPECT_EQ(EventDispatcher::ListenerCount("E"), 2);
  EventDispatcher::Unsubscribe("E", Of(a));
  EventDispatcher::Unsubscribe("E", Of(b));
  EXPECT_FALSE(EventDispatcher::HasEvent("E")) << "the name goes with its last listener";
  log.clear();
  EventDispatcher::Dispatch("E", {2});
  EventDispatcher::Dispatch("NOBODY", {});
  EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, AListenerThatLeavesDuringADispatchDoesNotStopTheOthers) {
  // First shortens the list while it is being walked. Second then moves from place 1 to place 0,
  // where a plain index loop would step over it.
  Listener* first = Make("First", true);
  Listener* second = Make("Second");
  EventDispatcher::Subscribe("E", Of(first));
  EventDispatcher::Subscribe("E", Of(second));
  EventDispatcher::Dispatch("E", {3});
  EXPECT_EQ(log, (std::vector<std::string>{"First:3", "Second:3"}));
  log.clear();
  EventDispatcher::Dispatch("E", {4});
  EXPECT_EQ(log, (std::vector<std::string>{"Second:4"}));
  EventDispatcher::Unsubscribe("E", Of(second));
}

TEST_F(EventsTest, ADestroyedListenerIsSkippedAndForgotten) {
  Listener* gone = Make("Gone");
  EventDispatcher::Subscribe("GONE", Of(gone));
  engine::Object::Destroy(gone->gameObject);
  // Gives the destruction a frame to take effect. Nobody calls Unsubscribe, yet the name has to be
  // gone once the dispatch below is over.
  eng().Step(1.0f / 60);
  EventDispatcher::Dispatch("GONE", {5});
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(EventDispatcher::HasEvent("GONE"));
}

TEST(EndGameSound, ByStars) {
  // One and two stars share a sound; 4 and -1 probe just past both ends of the range 0 to 3.
  const std::pair<int, std::string> cases[] = {
      {0, "[Common]Star0"}, {1, "[Common]Star1_2"}, {2, "[Common]Star1_2"}, {3, "[Common]Star3"}, {4, ""}, {-1, ""}};
  for (const auto& [stars, name] : cases) EXPECT_EQ(MiniGame::SoundMinigameUtils::EndGameSoundName(stars), name) << stars;
}

class TutorialLevelTest : public testsupport::EngineTest {
 protected:
  TutorialLevelTest() {
    auto* go = engine::GameObject::Create("DDOL");
    ddol = go->AddComponent<DDOL>();
    intro = go->AddComponent<IntroState>();
    // Wired by hand, because no scene is loaded here that could set the reference.
    ddol->IntroController = intro;
  }
  DDOL* ddol = nullptr;
  IntroState* intro = nullptr;
};

TEST_F(TutorialLevelTest, TheRunningIntroAndItsStartLevel) {
  constexpr int kFishRace = static_cast<int>(ViewId::Tutorial_FishRace);
  EXPECT_FALSE(MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(kFishRace, {1})) << "no intro runs";
  EXPECT_FALSE(MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(-1, {1})) << "none is not a tutorial";

  // Starts the intro without parameters, so its start level counts as 1: the list {1} matches and
  // {6, 11} does not.
  engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::Tutorial_FishRace);
  EXPECT_TRUE(MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(kFishRace, {1})) << "no parameters: level 1";
  EXPECT_FALSE(MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(kFishRace, {6, 11}));
  // The given start level takes the place of the default 1. Being anywhere in the list is enough,
  // as 11 is in {6, 11}.
  intro->SetCurrentIntroParams({{"mini_game_level_start", 11}});
  EXPECT_TRUE(MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(kFishRace, {6, 11}));
  // Level 11 matches but the running intro is another one, so both conditions have to hold.
  EXPECT_FALSE(MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(static_cast<int>(ViewId::Tutorial_Chirashi), {11}));

  engine::Messenger::Broadcast(UIEvent::EndIntro);
  EXPECT_FALSE(MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(kFishRace, {1, 6, 11}));
  EXPECT_TRUE(intro->currentIntro()._params.empty()) << "the parameters end with their intro";
}

}  // namespace
