/*
 * Checks that senders put the right id and argument types on the message bus, and that a component
 * listening by name reacts to it. The bus is static and outlives a test, so the fixture empties it
 * on both sides of the engine's life. A table covers the sender functions one by one; single tests
 * then cover mismatched signatures, enum arguments, messages nobody hears and messages with
 * several listeners. The last group drives EventChecker, which keeps a list of objects hidden
 * until its message arrives and hides them again when disabled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Object.h"
#include "frame/BroadCastEvent.h"
#include "frame/ChangeActions.h"
#include "frame/EventChecker.h"
#include "frame/Events.h"
#include "frame/MiniGameId.h"
#include "frame/ViewId.h"

namespace {

using engine::Messenger;
using engine::MessengerException;
using ::testing::ElementsAre;
using Utilities::BroadCastEvent;

// std::to_string would turn a bool into 1 or 0; words keep it distinct from an int in the expected
// texts.
std::string Str(bool b) { return b ? "true" : "false"; }

// One typed sender: the listener it must reach (with the exact argument
// types), the call, and what the listener must have seen.
struct SenderCase {
  // Only labels a failure; it often differs from the id, which is what the bus matches.
  const char* name;
  const char* id;
  // Registers the listener when called. The listener goes on writing to the string it is given, so
  // that string must outlive any broadcast that can reach it.
  std::function<void(std::string& seen)> listen;
  std::function<void()> send;
  // The word "called", then each argument after a space. A listener that is never reached leaves
  // the text empty.
  const char* expected;
};

// The text of an argument: a named event shows its fields in their order.
std::string Text(bool v) { return Str(v); }
std::string Text(int v) { return std::to_string(v); }
// The order here is what the expected texts rely on: 12, "Wooden", true, 3, 40 becomes "12 Wooden
// true 3 40", so a sender that swaps furniture and style ids is caught.
std::string Text(const FurnitureStyleChange& v) {
  return Text(v.furnitureId) + " " + v.styleName + " " + Str(v.isStayInRestaurant) + " " + Text(v.styleID) + " " +
         Text(v.incentiveShellReward);
}
// The style id comes before the reward: 5, "Gold", 7, 90 becomes "5 Gold 7 90".
std::string Text(const FurnitureBought& v) {
  return Text(v.furnitureID) + " " + v.currFurnitureStyleName + " " + Text(v.itemIncentiveStyleID) + " " +
         Text(v.incentiveShellReward);
}
std::string Text(const DecorateStyleChoice& v) { return Text(v.furnitureID) + " " + v.styleName; }
std::string Text(const StoveUpgrade& v) { return Text(v.stoveID) + " " + Text(v.star); }
std::string Text(const StaffRestChange& v) { return Text(v.staffID) + " " + Str(v.isResting); }
std::string Text(const StaffLevelChange& v) { return Text(v.staffID) + " " + Text(v.newLevelID); }

// Makes the listen step of a table row. Nothing is registered until the returned function is
// called, which matters because the table is built once while the bus is emptied before each row.
// A must name the sender's argument types exactly. Text overloads from this namespace have to be
// declared above, or the call in the template will not find them.
template <class... A>
std::function<void(std::string&)> Listen(const char* id) {
  return [id](std::string& seen) {
    Messenger::AddListener<A...>(id, [&seen](A... args) {
      // Starts the text afresh on each delivery; the fold below then appends the arguments from
      // left to right. With an empty A only "called" remains.
      seen = "called";
      ((seen += " " + Text(args)), ...);
    });
  };
}

// The engine sits in an optional so that it can be created after the first Cleanup and destroyed
// before the second.
class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Listeners belong to the bus and not to an engine, so those of an earlier test could still be
    // registered here.
    Messenger::Cleanup();
    engine::Log::SetConsoleOutput(false);
    eng.emplace();
  }
  void TearDown() override {
    // The engine goes first, so that whatever its objects do on the bus while being torn down is
    // still followed by the Cleanup.
    eng.reset();
    Messenger::Cleanup();
  }
  std::optional<engine::Engine> eng;
};

TEST_F(EventsTest, EveryTypedSenderDeliversItsIdWithItsArgumentTypes) {
  // Ids are written out as text and not taken from the typed constants, so a changed id fails its
  // row. Spelling matters: the sender named DecreaseNumberTapToChase sends an id with "Tab". The
  // StartsToHangout senders take no argument but deliver true, so their listeners need a bool.
  const std::vector<SenderCase> cases = {
      {"ChangeFurnitureStyle", "ChangeFurnitureStyle", Listen<FurnitureStyleChange>("ChangeFurnitureStyle"),
       [] { BroadCastEvent::ChangeFurnitureStyle(12, "Wooden", true, 3, 40); }, "called 12 Wooden true 3 40"},
      {"Broadcast_GoodAlert", "GoodAlert", Listen<bool>("GoodAlert"), [] { BroadCastEvent::Broadcast_GoodAlert(true); },
       "called true"},
      {"Broadcast_BadAlert", "BadAlert", Listen<bool>("BadAlert"), [] { BroadCastEvent::Broadcast_BadAlert(false); },
       "called false"},
      {"ShowFurnitureAfterBuying", "ShowFurnitureItemAfterBuy", Listen<FurnitureBought>("ShowFurnitureItemAfterBuy"),
       [] { BroadCastEvent::ShowFurnitureAfterBuying(5, "Gold", 7, 90); }, "called 5 Gold 7 90"},
      {"Decorate_ChangeStyle_InUI", "ChangeDecorateStyleButtonView",
       Listen<DecorateStyleChoice>("ChangeDecorateStyleButtonView"),
       [] { BroadCastEvent::Decorate_ChangeStyle_InUI(8, "Marble"); }, "called 8 Marble"},
      {"ShowMessage_NotEnoughShell_InView", "NotEnoughMoney", Listen<>("NotEnoughMoney"),
       [] { BroadCastEvent::ShowMessage_NotEnoughShell_InView(); }, "called"},
      {"RefreshMissionView", "MissionViewChange", Listen<>("MissionViewChange"),
       [] { BroadCastEvent::RefreshMissionView(); }, "called"},
      {"MiniGameTicketWasChanged", "MiniGameTicketChanged", Listen<>("MiniGameTicketChanged"),
       [] { BroadCastEvent::MiniGameTicketWasChanged(); }, "called"},
      {"SkipAdTicketWasChanged", "SkipAdTicketChanged", Listen<>("SkipAdTicketChanged"),
       [] { BroadCastEvent::SkipAdTicketWasChanged(); }, "called"},
      {"EventStoveUpgradeSuccess", "StoveUpgradeSuccess", Listen<StoveUpgrade>("StoveUpgradeSuccess"),
       [] { BroadCastEvent::EventStoveUpgradeSuccess(2, 4); }, "called 2 4"},
      {"Event_CostPaid_DoRefreshHarvestItem", "CostPaid_DoRefreshHarvestItem",
       Listen<>("CostPaid_DoRefreshHarvestItem"), [] { BroadCastEvent::Event_CostPaid_DoRefreshHarvestItem(); },
       "called"},
      {"Event_SetRefresh_ToPreventClicking", "SetRefresh_ToPreventClicking", Listen<>("SetRefresh_ToPreventClicking"),
       [] { BroadCastEvent::Event_SetRefresh_ToPreventClicking(); }, "called"},
      {"Event_DoCooldownHarvestItem", "HarvestItem_DoCooldown", Listen<>("HarvestItem_DoCooldown"),
       [] { BroadCastEvent::Event_DoCooldownHarvestItem(); }, "called"},
      {"Event_ResetClickOnHarvestItem_OrStoreItem", "Island_ResetClickOnHarvestOrStoreItem",
       Listen<>("Island_ResetClickOnHarvestOrStoreItem"),
       [] { BroadCastEvent::Event_ResetClickOnHarvestItem_OrStoreItem(); }, "called"},
      {"PostBirdClosingHisView", "ClosingPostBirdView", Listen<bool>("ClosingPostBirdView"),
       [] { BroadCastEvent::PostBirdClosingHisView(true); }, "called true"},
      {"RefreshNotiIsland", "RefreshNotiIsland", Listen<>("RefreshNotiIsland"),
       [] { BroadCastEvent::RefreshNotiIsland(); }, "called"},
      {"RewardableMission", "RewardableMission", Listen<bool>("RewardableMission"),
       [] { BroadCastEvent::RewardableMission(false); }, "called false"},
      {"EventPlayShellAnimation", "PlayShellAnimation", Listen<>("PlayShellAnimation"),
       [] { BroadCastEvent::EventPlayShellAnimation(); }, "called"},
      {"MapDataLoaded_SetShipPosition_IslandState", "MapDataLoaded_SetShipPosition_SetIslandState",
       Listen<>("MapDataLoaded_SetShipPosition_SetIslandState"),
       [] { BroadCastEvent::MapDataLoaded_SetShipPosition_IslandState(); }, "called"},
      {"EventNewTrashSpawned", "NewTrashSpawned", Listen<>("NewTrashSpawned"),
       [] { BroadCastEvent::EventNewTrashSpawned(); }, "called"},
      {"EventStaffRestStateChanged", "StaffRestStateChanged", Listen<StaffRestChange>("StaffRestStateChanged"),
       [] { BroadCastEvent::EventStaffRestStateChanged(4, true); }, "called 4 true"},
      {"EventIntroPlayedDone_Skipper", "IntroDone_Skipper", Listen<>("IntroDone_Skipper"),
       [] { BroadCastEvent::EventIntroPlayedDone_Skipper(); }, "called"},
      {"EventIntroPlayedDone_DivaDaisyStartsToHangout", "IntroDoneDiva", Listen<bool>("IntroDoneDiva"),
       [] { BroadCastEvent::EventIntroPlayedDone_DivaDaisyStartsToHangout(); }, "called true"},
      {"EventIntroPlayedDone_CrankyStartsToHangout", "IntroDoneCranky", Listen<bool>("IntroDoneCranky"),
       [] { BroadCastEvent::EventIntroPlayedDone_CrankyStartsToHangout(); }, "called true"},
      {"EventIntroPlayedDone_GreedyStartsToHangout", "IntroDoneGreedyCrowly", Listen<bool>("IntroDoneGreedyCrowly"),
       [] { BroadCastEvent::EventIntroPlayedDone_GreedyStartsToHangout(); }, "called true"},
      {"EventIntroPlayedDone_BullyStartsToHangout", "IntroDoneBrutus", Listen<bool>("IntroDoneBrutus"),
       [] { BroadCastEvent::EventIntroPlayedDone_BullyStartsToHangout(); }, "called true"},
      {"EventIntroPlayedDone_TomDravsyStartsToHangout", "IntroDoneDravsy", Listen<bool>("IntroDoneDravsy"),
       [] { BroadCastEvent::EventIntroPlayedDone_TomDravsyStartsToHangout(); }, "called true"},
      {"EventTo_DecreaseNumberTapToChaseOfTroubleMaker", "DecreaseNumberTabToChaseTroubleMaker",
       Listen<int>("DecreaseNumberTabToChaseTroubleMaker"),
       [] { BroadCastEvent::EventTo_DecreaseNumberTapToChaseOfTroubleMaker(2); }, "called 2"},
      {"EventTo_NewShellSpawnedInRestaurant", "NewShellSpawnedInRestaurant", Listen<>("NewShellSpawnedInRestaurant"),
       [] { BroadCastEvent::EventTo_NewShellSpawnedInRestaurant(); }, "called"},
      {"EventTo_StaffLevelUp", "StaffLevelUp", Listen<StaffLevelChange>("StaffLevelUp"),
       [] { BroadCastEvent::EventTo_StaffLevelUp(3, 11); }, "called 3 11"},
      {"EventTo_ResetNumberTapToChaseOfTroubleMaker", "ResetNumberTapToChaseOfTroubleMaker",
       Listen<int>("ResetNumberTapToChaseOfTroubleMaker"),
       [] { BroadCastEvent::EventTo_ResetNumberTapToChaseOfTroubleMaker(6); }, "called 6"},
      {"EventNewDay", "NewDay", Listen<>("NewDay"), [] { BroadCastEvent::EventNewDay(); }, "called"},
      {"BroadcastEvent_PremiumShopBuySuccess", "PremiumShopBuySuccess", Listen<int>("PremiumShopBuySuccess"),
       [] { BroadCastEvent::BroadcastEvent_PremiumShopBuySuccess(51); }, "called 51"},
      {"BroadcastEvent_PremiumShopBuyComplete", "PremiumShopBuyComplete", Listen<>("PremiumShopBuyComplete"),
       [] { BroadCastEvent::BroadcastEvent_PremiumShopBuyComplete(); }, "called"},
  };
  for (const auto& c : cases) {
    // All rows fail on the same lines, so the trace is what tells which sender was at fault.
    SCOPED_TRACE(c.name);
    // Drops the listener of the previous row, which still refers to that row's string, now out of
    // scope.
    Messenger::Cleanup();
    std::string seen;
    c.listen(seen);
    // A sender with another id would leave the listener silent; other types would throw.
    EXPECT_NO_THROW(c.send());
    EXPECT_EQ(seen, c.expected);
    // Sending does not use up the listener, and the sender must not have added one of its own.
    EXPECT_EQ(Messenger::ListenerCount(c.id), 1);
  }
}

// The typed ids do not compile with other types; a listener by the id's text
// (a string id) still meets them on the bus and is checked at run time.
TEST_F(EventsTest, ListenerWithAnotherSignatureMakesTheSenderThrow) {
  // Using .text gives up the compile-time check of the typed id, which is the only way to register
  // a wrong signature here.
  Messenger::AddListener(RestaurantEvent::GoodAlert.text, [](int) {});
  EXPECT_THROW(BroadCastEvent::Broadcast_GoodAlert(true), MessengerException);
  // The sender passes one StoveUpgrade value, so a listener with separate parameters cannot match,
  // however similar the contents.
  Messenger::AddListener(BuyItemEvent::StoveUpgradeSuccess.text, [](int, bool) {});
  EXPECT_THROW(BroadCastEvent::EventStoveUpgradeSuccess(1, 2), MessengerException);
}

TEST_F(EventsTest, EnumArgumentsTravelWithTheirOwnTypes) {
  std::vector<std::string> seen;
  Messenger::AddListener(BuyItemEvent::ShellChanged, [&](Listener::ShellChangeAction a) {
    seen.push_back("shell " + std::to_string(static_cast<int>(a)));
  });
  Messenger::AddListener(UIEvent::StartIntro, [&](ViewId v) { seen.push_back("intro " + std::to_string(static_cast<int>(v))); });
  // Game and level travel together in one struct, so this id has a single argument.
  Messenger::AddListener(TutorialEvent::MiniGame_PlayLevel, [&](const MiniGameLevelStart& start) {
    seen.push_back("level " + std::to_string(static_cast<int>(start.game)) + "-" + std::to_string(start.level));
  });
  Messenger::Broadcast(BuyItemEvent::ShellChanged, Listener::ShellChangeAction::Spending);
  Messenger::Broadcast(UIEvent::StartIntro, ViewId::Tutorial_FishRace);
  Messenger::Broadcast(TutorialEvent::MiniGame_PlayLevel, MiniGameLevelStart{API::MiniGame::Id::CHIRASHI, 21});
  // Pins the numeric values too: Spending is 1, Tutorial_FishRace is 30005 and CHIRASHI is 3,
  // followed by level 21. Renumbering an enum breaks this line.
  EXPECT_THAT(seen, ElementsAre("shell 1", "intro 30005", "level 3-21"));
  // An enum of another kind, or its plain number, is another signature.
  EXPECT_THROW(Messenger::Broadcast(BuyItemEvent::ShellChanged.text, Listener::PearlChangeAction::Spending),
               MessengerException);
  EXPECT_THROW(Messenger::Broadcast(UIEvent::StartIntro.text, 30005), MessengerException);
}

TEST_F(EventsTest, WeakConnectWithoutListenerDoesNothing) {
  // Guards the premise: with a listener left on the bus, the broadcast below would prove nothing.
  ASSERT_FALSE(Messenger::HasListener(UIEvent::WeakConnect));
  EXPECT_NO_THROW(Messenger::Broadcast(UIEvent::WeakConnect, true));
  // A broadcast that finds nobody must not leave an entry behind for its id.
  EXPECT_FALSE(Messenger::HasListener(UIEvent::WeakConnect));
}

TEST_F(EventsTest, ShowLabelReachesEveryListenerInOneCall) {
  // Each label holder hears every key and shows itself only for its own.
  const std::vector<std::string> keys = {"shell", "pearl", "ticket"};
  std::vector<std::string> heard;
  std::vector<std::string> shown;
  for (const auto& key : keys) {
    // Each listener owns a copy of its key, while heard and shown are shared, so both lists show
    // who reacted and in what order.
    Messenger::AddListener(LiteralEvent::ShowLabel, [&, key](std::string k) {
      heard.push_back(key);
      if (k == key) shown.push_back(key);
    });
  }
  // The literal arrives as the std::string that the listeners take; a bare character pointer would
  // be another signature.
  Messenger::Broadcast(LiteralEvent::ShowLabel, "pearl");
  // All three are called, in the order they were added, though only one key matches.
  EXPECT_THAT(heard, ElementsAre("shell", "pearl", "ticket"));
  EXPECT_THAT(shown, ElementsAre("pearl"));
}

// Supplies a checker on its own holder object that controls two others. Holder and targets are
// separate, so hiding the targets does not switch off the checker.
class EventCheckerTest : public EventsTest {
 protected:
  void SetUp() override {
    // Comes first because it creates the engine in which the objects below live.
    EventsTest::SetUp();
    a = engine::GameObject::Create("a");
    b = engine::GameObject::Create("b");
    // Scene data is in place before the checker first becomes active.
    holder = engine::GameObject::Create("checker");
    // While the holder is inactive the component is not enabled, so the name and the list can be
    // filled in before it registers its listener.
    holder->SetActive(false);
    checker = holder->AddComponent<EventChecker>();
    checker->eventName = "ShowTreasure";
    checker->gos = {a, b};
    holder->SetActive(true);
  }
  // Not the opposite of Hidden: with one object on and the other off, both return false, so a
  // half-done change fails either check.
  bool Shown() const { return a->activeSelf() && b->activeSelf(); }
  bool Hidden() const { return !a->activeSelf() && !b->activeSelf(); }

  engine::GameObject* a = nullptr;
  engine::GameObject* b = nullptr;
  engine::GameObject* holder = nullptr;
  EventChecker* checker = nullptr;
};

TEST_F(EventCheckerTest, ObjectsStayHiddenUntilTheMessageArrives) {
  eng->RunFrames(1);
  EXPECT_TRUE(Hidden());
  // Time alone must not reveal the objects, so two seconds' worth of frames at 60 per second go by
  // without a message.
  eng->RunFrames(120);
  EXPECT_TRUE(Hidden());
  Messenger::Broadcast("ShowTreasure");
  EXPECT_TRUE(Shown());
}

TEST_F(EventCheckerTest, DisablingHidesAgainAndStopsListening) {
  eng->RunFrames(1);
  Messenger::Broadcast("ShowTreasure");
  ASSERT_TRUE(Shown());

  holder->SetActive(false);
  EXPECT_TRUE(Hidden());
  // Removal has to happen on disabling; otherwise the next broadcast would show the objects of an
  // inactive checker.
  EXPECT_FALSE(Messenger::HasListener("ShowTreasure"));
  Messenger::Broadcast("ShowTreasure");
  EXPECT_TRUE(Hidden());

  // Active again: hidden until the next message.
  holder->SetActive(true);
  // The earlier message is not remembered: enabling starts again from the hidden state.
  eng->RunFrames(1);
  EXPECT_TRUE(Hidden());
  Messenger::Broadcast("ShowTreasure");
  EXPECT_TRUE(Shown());
}

TEST_F(EventCheckerTest, RemovesWhatItAddedEvenWhenTheNameChanged) {
  eng->RunFrames(1);
  // With this one the id has two listeners, so a count of 1 afterwards shows that the checker
  // removed its own and nothing else.
  Messenger::AddListener("ShowTreasure", [] {});  // someone else on the same id
  // The name changes while the checker is registered under the old one, so it must remove by the
  // name it used when adding.
  checker->eventName = "SomethingElse";
  checker->SetEnabled(false);
  EXPECT_EQ(Messenger::ListenerCount("ShowTreasure"), 1);
  EXPECT_FALSE(Messenger::HasListener("SomethingElse"));
}

TEST_F(EventCheckerTest, MessageWithArgumentsLeavesItDeafWithoutBreakingOthers) {
  // SetUp has already enabled the checker under another name; it has to be off while the new name
  // is set, so that the next enabling registers with it.
  holder->SetActive(false);
  int alerts = 0;
  // Added first, this listener fixes the id's signature as one bool, so the checker's listener
  // without arguments is refused.
  Messenger::AddListener(RestaurantEvent::GoodAlert, [&](bool) { ++alerts; });
  checker->eventName = RestaurantEvent::GoodAlert;
  holder->SetActive(true);  // the engine logs the refused listener
  eng->RunFrames(1);
  BroadCastEvent::Broadcast_GoodAlert(true);
  // The refusal concerns the checker alone: the bool listener is still reached exactly once.
  EXPECT_EQ(alerts, 1);
  EXPECT_TRUE(Hidden());
  holder->SetActive(false);  // nothing to remove: the other listener stays
  EXPECT_EQ(Messenger::ListenerCount(RestaurantEvent::GoodAlert), 1);
}

TEST_F(EventCheckerTest, DestroyedObjectsInTheListAreSkipped) {
  eng->RunFrames(1);
  engine::Object::Destroy(a);
  // Lets the engine finish the destruction before the message arrives, while the checker's list
  // still has its entry for the object.
  eng->RunFrames(1);
  EXPECT_NO_THROW(Messenger::Broadcast("ShowTreasure"));
  // Only b is examined. Shown would read the destroyed object through a.
  EXPECT_TRUE(b->activeSelf());
}

}  // namespace
