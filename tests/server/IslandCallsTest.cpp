// Island calls against the local game server: what goes out on the wire,
// which intro makes a harvest the tutorial's, what the answers write and who
// hears of them, and the server's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "frame/ViewId.h"
#include "server/APICaller.h"
#include "frame/IntroState.h"
#include "tests/support/server/ProgressLog.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using Condition = PlayerProgress::Condition;
using Map::IslandId;
using Preview = std::vector<IngredientGotFromHarvest>;

// Wednesday 2023-11-15 12:00:00 UTC.
constexpr std::int64_t kNow = 1'700'049'600;
// The enumerator values are the ids used in the request paths: 1 for this island, 2 for the ranch
// and 4 for the store.
constexpr IslandId kFuji = IslandId::KavraFujiSan;     // harvest island: rice, wasabi, rare every third
constexpr IslandId kRanch = IslandId::BenjiRanch;
constexpr IslandId kStore = IslandId::InconvenientStore;
constexpr IslandId kLocked = IslandId::TropicalParadise;  // not unlocked for a new player
constexpr int kSnowMushroom = 63;  // Kavra Fuji San's rare ingredient
// The fish expected in a preview that asks for one, and expected to be absent from an ordinary
// preview.
constexpr int kTutorialFish = 226;

// Runs the calls with a fixed server clock, an intro controller that follows intro messages, and a
// log of the progress conditions reported.
class IslandCallsTest : public servertest::ServerTest {
 protected:
  IslandCallsTest() {
    // The clock never moves on, so a harvest cooldown cannot run out by itself during a test and
    // times in the answers can be compared exactly.
    server_.SetClock([] { return kNow; });
    ddol_->IntroController = serviceObject_->AddComponent<IntroState>();
  }

  // Tells whether the success callback ran; a refused harvest gives false. Waiting for idle
  // matters twice: a refusal has no callback to wait for, and the callback refers to a local that
  // is gone once this returns.
  bool Harvest(IslandId island) {
    bool done = false;
    api_->HarvestAtIsland(island, [&](const auto&) { done = true; });
    EXPECT_TRUE(PumpUntilIdle());
    return done;
  }

  // Intros are started and ended by message, the same way the intro controller learns of them, so
  // no test sets its state directly.
  static void StartIntro(ViewId id) { engine::Messenger::Broadcast<ViewId>(UIEvent::StartIntro, id); }
  static void EndIntro() { engine::Messenger::Broadcast(UIEvent::EndIntro); }

  servertest::ProgressLog progress;
};

// Many of these calls pass null callbacks, so the operations have to cope without them. Both
// refresh flags are sent even when false: an ad gives 1 and 0, shells give 0 and 1, and paying
// with pearls is expressed by 0 and 0.
TEST_F(IslandCallsTest, EachOperationSendsItsVerbPathAndFieldsInOrder) {
  SignIn();
  ExpectWire({
      {"island list", [&] { api_->GetIslands(nullptr, nullptr); }, "GET", "/api/world-map/islands", "", {}},
      {"visit", [&] { api_->SaveIslandsVisiting(kRanch); }, "PATCH", "/api/world-map/islands/2", "", {}},
      {"harvest", [&] { api_->HarvestAtIsland(kFuji, nullptr); }, "PATCH", "/api/world-map/islands/1/harvest", "",
       {{"is_tutorial", "0"}}},
      {"harvest refresh after an ad", [&] { api_->RefreshHarvest(kFuji, true, false, nullptr); }, "PATCH",
       "/api/world-map/islands/1/harvest/refresh", "", {{"watched_ad", "1"}, {"use_shell", "0"}}},
      {"harvest refresh for shells", [&] { api_->RefreshHarvest(kRanch, false, true, nullptr); }, "PATCH",
       "/api/world-map/islands/2/harvest/refresh", "", {{"watched_ad", "0"}, {"use_shell", "1"}}},
      {"harvest preview", [&] { api_->GetIngredientForHarvest(kFuji, nullptr); }, "GET",
       "/api/world-map/islands/1/harvest/detail", "", {}},
      {"tutorial harvest preview", [&] { api_->GetIngredientForHarvest_Tutorial(kFuji, nullptr); }, "GET",
       "/api/world-map/islands/1/harvest/detail", "must_include_rare=true&must_include_fish=true", {}},
      {"store", [&] { api_->GetIslandStoreData(kStore, nullptr); }, "GET", "/api/world-map/islands/4/shop", "", {}},
      {"store purchase", [&] { api_->BuyItemAtIslandStore(kStore, 101, nullptr, nullptr); }, "PATCH",
       "/api/world-map/islands/4/shop/101/buy", "", {}, 2},
      {"store refresh for pearls", [&] { api_->RefreshIslandStore(kStore, false, false, nullptr); }, "PATCH",
       "/api/world-map/islands/4/shop/refresh", "", {{"watched_ad", "0"}, {"use_shell", "0"}}},
  });
}

TEST_F(IslandCallsTest, OnlyTheFishRaceTutorialMakesAHarvestTheTutorialsAsReadWhenTheRequestIsBuilt) {
  SignIn();
  // The two view ids let the running intro change between sending and answering. The last two
  // cases differ in just that: a tutorial that has ended still gives "1", and one that started too
  // late gives "0".
  struct Case {
    const char* name;
    ViewId runningWhenSent;    // None: no intro
    ViewId runningWhenAnswered;
    const char* isTutorial;
  };
  const Case cases[] = {
      {"no intro", ViewId::None, ViewId::None, "0"},
      {"the Fish Race tutorial", ViewId::Tutorial_FishRace, ViewId::Tutorial_FishRace, "1"},
      {"the harvesting tutorial", ViewId::TutorialHarvesting, ViewId::TutorialHarvesting, "0"},
      {"the Fish Race tutorial ends before the answer", ViewId::Tutorial_FishRace, ViewId::None, "1"},
      {"the Fish Race tutorial starts before the answer", ViewId::None, ViewId::Tutorial_FishRace, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends whatever intro the previous case left running, so that a case with None really starts
    // without one.
    EndIntro();
    if (c.runningWhenSent != ViewId::None) StartIntro(c.runningWhenSent);
    server_.ClearReceived();
    // The intro is switched right after this call with no pumping in between, so the request is
    // already built while its answer has not been handled yet.
    api_->HarvestAtIsland(kFuji, nullptr);
    if (c.runningWhenAnswered == ViewId::None) EndIntro();
    else StartIntro(c.runningWhenAnswered);
    ASSERT_TRUE(PumpUntilIdle());
    // Only what was sent is checked. Whether the server accepts the repeated harvest of the same
    // island makes no difference here.
    const auto sent = server_.received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields, (Fields{{"is_tutorial", c.isTutorial}}));
  }
}

TEST_F(IslandCallsTest, AHarvestReportsItsProgressBeforeTheCallerHearsAndTheServerKeepsTheCooldown) {
  SignIn();
  // Both start values are ones that the checks below reject, so a callback that never ran could
  // not pass for a correct one.
  bool reminderArmed = true;
  int countedWhenCalledBack = -1;
  bool done = false;
  api_->HarvestAtIsland(kFuji, [&](const auto&) {
    // Read inside the callback, because afterwards it could no longer be told whether the progress
    // was reported before or after it.
    reminderArmed = !progress.Done(Condition::NoHarvestWithin5Mins);
    countedWhenCalledBack = progress.Sum(Condition::HarvestOrPurchase);
    done = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_FALSE(reminderArmed) << "the harvest reminder is off before the caller hears";
  EXPECT_EQ(countedWhenCalledBack, 1);

  // The island is cooling down now: the server refuses, and nothing is counted.
  EXPECT_FALSE(Harvest(kFuji));
  EXPECT_TRUE(Logged("Error api returns: Kavra Fuji San is not ready to harvest yet."));
  EXPECT_EQ(progress.Sum(Condition::HarvestOrPurchase), 1);

  // Paying for the refresh ends the cooldown on the server.
  const std::int64_t shells = ServerShells();
  bool refreshed = false;
  api_->RefreshHarvest(kFuji, false, true, [&] { refreshed = true; });
  ASSERT_TRUE(PumpUntil([&] { return refreshed; }));
  // The cost is checked against the server's own total, not the client's copy.
  EXPECT_EQ(ServerShells(), shells - 1000);
  // The clock has not moved, so this harvest can succeed only because the refresh ended the
  // cooldown.
  EXPECT_TRUE(Harvest(kFuji));
  // One for the first harvest and one for this one; neither the refused attempt nor the paid
  // refresh adds to the sum.
  EXPECT_EQ(progress.Sum(Condition::HarvestOrPurchase), 2);

  // A refresh with no cooldown to end is refused and its caller is not called.
  bool refreshedWithoutCooldown = false;
  // Nothing has been harvested on the ranch in this test, so it has no cooldown, and even a
  // watched ad is refused.
  api_->RefreshHarvest(kRanch, true, false, [&] { refreshedWithoutCooldown = true; });
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_FALSE(refreshedWithoutCooldown);
  EXPECT_TRUE(Logged("Error api returns: Benji Ranch can be harvested already."));
}

TEST_F(IslandCallsTest, TheVisitedIslandChangesOnlyAfterTheServerAgreed) {
  SignIn();
  // A known starting value that differs from the island asked for, so a change made too early
  // would be seen.
  data_->currentIslandId = kFuji;
  api_->SaveIslandsVisiting(kRanch);
  // No pumping has happened since the call, so the answer cannot have been handled yet.
  EXPECT_EQ(data_->currentIslandId, kFuji) << "not before the answer";
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(data_->currentIslandId, kRanch);

  struct Case {
    const char* name;
    IslandId island;
    const char* logged;
  };
  const Case refused[] = {
      {"a locked island", kLocked, "Error api returns: Tropical Paradise is locked."},
      {"an unknown island", static_cast<IslandId>(99), "Error api returns: Island not found."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    api_->SaveIslandsVisiting(c.island);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(data_->currentIslandId, kRanch) << "the previous island stays";
  }

  // The server keeps the visit: the island list marks it.
  std::vector<IslandData> islands;
  bool listed = false;
  api_->GetIslands(
      [&](std::vector<IslandData> list) {
        islands = std::move(list);
        listed = true;
      },
      nullptr);
  ASSERT_TRUE(PumpUntil([&] { return listed; }));
  std::vector<int> visiting;
  for (const IslandData& island : islands) {
    if (island.isVisiting) visiting.push_back(island.id);
  }
  // Exactly one island is marked, and it is the ranch: the visit moved the mark, and the two
  // refused visits did not move it again.
  EXPECT_EQ(visiting, std::vector<int>{2});
}

TEST_F(IslandCallsTest, TheIslandListReachesThePlayerDataOrTheCallersErrorAfterTheDefaultHandler) {
  SignIn();
  // Cleared first, so the island found below must have come from the loaded list.
  data_->currentIslandId = IslandId{};
  data_->LoadIslandData();
  ASSERT_TRUE(PumpUntil([&] { return !data_->islands.empty(); }));
  EXPECT_EQ(data_->currentIslandId, kFuji) << "the island a new player's ship visits";
  const auto fuji = std::find_if(data_->islands.begin(), data_->islands.end(),
                                 [](const IslandData& island) { return island.id == 1; });
  ASSERT_NE(fuji, data_->islands.end());
  EXPECT_EQ(fuji->name, "Kavra Fuji San");
  EXPECT_TRUE(fuji->isUnlocked);
  EXPECT_EQ(fuji->allIngredients.size(), 3u);

  // Makes the server answer the next list request with a status and a message of the test's
  // choosing, which must both reach the client.
  localserver::Failure down;
  down.status = 500;
  down.message = "The map is closed.";
  server_.InjectFailure("world-map/islands", down);
  int code = 0;
  bool loggedFirst = false;
  api_->GetIslands([](std::vector<IslandData>) { ADD_FAILURE() << "no list expected"; },
                   [&](int failed, const std::string&) {
                     // Checked inside the caller's error callback: the message is already in the
                     // log by then, so the default handler ran before it.
                     loggedFirst = Logged("Error api returns: The map is closed.");
                     code = failed;
                   });
  // A failure code is never 0 here, so the variable also serves as the sign that the error
  // callback ran.
  ASSERT_TRUE(PumpUntil([&] { return code != 0; }));
  EXPECT_EQ(code, 500);
  EXPECT_TRUE(loggedFirst);
}

TEST_F(IslandCallsTest, TheTutorialPreviewAsksForARareIngredientAndAFish) {
  SignIn();
  struct Case {
    const char* name;
    // Wraps the two preview calls in one signature, so the same checks run on both and the
    // tutorial's extra query is the only difference.
    std::function<void(APICaller::OnSuccess<Preview>)> call;
    bool rare;
    bool fish;
  };
  const std::vector<Case> cases = {
      {"ordinary", [&](auto done) { api_->GetIngredientForHarvest(kFuji, std::move(done)); }, false, false},
      {"tutorial", [&](auto done) { api_->GetIngredientForHarvest_Tutorial(kFuji, std::move(done)); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preview preview;
    bool done = false;
    c.call([&](Preview lines) {
      preview = std::move(lines);
      done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    // A set counts an id as 0 or 1 however many lines carry it, so the comparisons below test
    // presence and not quantity.
    std::set<int> ids;
    for (const IngredientGotFromHarvest& line : preview) ids.insert(line.id);
    EXPECT_TRUE(ids.count(61)) << "rice";
    // Compares presence with the expected flag, so the ordinary preview also fails if the rare
    // ingredient turns up unasked.
    EXPECT_EQ(ids.count(kSnowMushroom) == 1, c.rare);
    EXPECT_EQ(ids.count(kTutorialFish) == 1, c.fish);
    ASSERT_FALSE(preview.empty());
    EXPECT_EQ(preview[0].ingredientName, "Rice");
    EXPECT_EQ(preview[0].quantity, 5);
  }

  bool answered = false;
  // The store has nothing to harvest. Waiting for idle, not for the callback, is what allows the
  // test to see that it was not called.
  api_->GetIngredientForHarvest(kStore, [&](Preview) { answered = true; });
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_FALSE(answered);
  EXPECT_TRUE(Logged("Error api returns: There is nothing to harvest on Inconvenient Store."));
}

TEST_F(IslandCallsTest, AStorePurchaseCountsThenCallsBackWithoutWaitingForTheCurrencyRefresh) {
  SignIn();
  Island::IslandStoreData store;
  bool loaded = false;
  api_->GetIslandStoreData(kStore, [&](Island::IslandStoreData answer) {
    store = std::move(answer);
    loaded = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return loaded; }));
  // Six items are the two specials and the four normal slots checked below.
  EXPECT_EQ(store.itemsCount, 6);
  // Six hours after the fixed clock's 12:00.
  EXPECT_EQ(store.refreshAt, "2023-11-15T18:00:00.000Z");
  ASSERT_EQ(store.normalAndSpecialSlots.specials.size(), 2u);
  ASSERT_EQ(store.normalAndSpecialSlots.normals.size(), 4u);
  // A copy, so the price and quantity from before the purchase stay available when the store data
  // is loaded again.
  const ItemAtIslandStore slot = store.normalAndSpecialSlots.normals[0];
  EXPECT_EQ(slot.buyID, 101);
  ASSERT_GT(slot.quantity, 0);

  // Has to equal the server's total for this player, because the refreshed value is later compared
  // with 35000 less the price of the purchase.
  data_->shell = 35000;
  std::int64_t shellsWhenCalledBack = -1;
  bool refreshUnderWay = false;
  int countedWhenCalledBack = -1;
  bool bought = false;
  api_->BuyItemAtIslandStore(
      kStore, slot.buyID,
      [&] {
        shellsWhenCalledBack = data_->shell;
        // Looked up inside the callback, while the profile request is still open. Together with
        // the unchanged shell total, it shows that the caller is told before the refresh has
        // landed.
        refreshUnderWay = InFlight("me/profile");
        countedWhenCalledBack = progress.Sum(Condition::HarvestOrPurchase);
        bought = true;
      },
      [](int, const std::string& message) { ADD_FAILURE() << message; });
  ASSERT_TRUE(PumpUntil([&] { return bought; }));
  EXPECT_EQ(countedWhenCalledBack, 1);
  EXPECT_TRUE(refreshUnderWay) << "the refresh is started, not awaited";
  EXPECT_EQ(shellsWhenCalledBack, 35000);
  ASSERT_TRUE(PumpUntilIdle());
  // The price applies to a single item, and one purchase takes the slot's whole quantity. That is
  // also why buying the slot again below is refused as sold out.
  EXPECT_EQ(data_->shell, 35000 - slot.itemPrice * slot.quantity) << "the refresh brought the server's total";

  struct Case {
    const char* name;
    int buyId;
    int code;
    const char* message;
  };
  const Case refused[] = {
      {"sold out", slot.buyID, 400, "This item is sold out."},
      {"not in the store", 50, 404, "That item is not in the store."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    // Forgets the earlier requests, so the count below covers just this refused purchase.
    server_.ClearReceived();
    int code = 0;
    std::string message;
    bool loggedFirst = false;
    api_->BuyItemAtIslandStore(
        kStore, c.buyId, [] { ADD_FAILURE() << "refused purchase called back"; },
        [&](int failed, const std::string& text) {
          loggedFirst = Logged(std::string("Error api returns: ") + text);
          code = failed;
          message = text;
        });
    ASSERT_TRUE(PumpUntil([&] { return code != 0; }));
    // Lets any follow-up request go out before the requests are counted; a currency refresh would
    // make them two.
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(message, c.message);
    EXPECT_TRUE(loggedFirst) << "the default handler runs first";
    EXPECT_EQ(server_.received().size(), 1u) << "no currency refresh";
    EXPECT_EQ(progress.Sum(Condition::HarvestOrPurchase), 1);
  }

  // A paid restock fills the slot again.
  bool restocked = false;
  // Neither an ad nor shells, which is how the call asks to pay with pearls.
  api_->RefreshIslandStore(kStore, false, false, [&] { restocked = true; });
  ASSERT_TRUE(PumpUntil([&] { return restocked; }));
  // Reset before loading again; left at true, the wait below would end at once and the old store
  // data would be checked.
  loaded = false;
  api_->GetIslandStoreData(kStore, [&](Island::IslandStoreData answer) {
    store = std::move(answer);
    loaded = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return loaded; }));
  // Covers the slot that was bought out as well, whose quantity must be above 0 again.
  for (const ItemAtIslandStore& item : store.normalAndSpecialSlots.normals) EXPECT_GT(item.quantity, 0);
}

}  // namespace
