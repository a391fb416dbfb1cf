/*
 * Exercises the game's player-data component against a throwaway preference store, so that nothing
 * from one test reaches the next. The fixture opens the store and builds the service object, and a
 * test then changes the component directly, through broadcast messages or through configuration
 * entries, and checks its fields. Listeners registered by the tests read the component while a
 * message is being delivered, which ties the order of field writes and broadcasts to the expected
 * values. Configuration tests fill the entry list by hand and then call the getters or setters,
 * since the setters copy values into fields only when called. Saving, loading and delayed work
 * need the engine to quit, restart or step through frames before their results can be checked.
 */
#include "server/DataManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/JsonRecord.h"
#include "engine/MessageBus.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "frame/BroadCastEvent.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Singleton.h"
#include "frame/ViewManager.h"
#include "server/Manager.h"
#include "server/Saver.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/TempFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"

namespace {

using engine::LogType;
using engine::Messenger;
using engine::PlayerPrefs;
using GameData::Saver;
using Listener::GachaponChangeAction;
using Listener::PearlChangeAction;
using Listener::ShellChangeAction;

// The service object's player data on a store of its own, built the way the
// game builds the service object (fields set before it wakes).
class DataManagerTest : public testsupport::EngineTest {
 protected:
  // Both old settings are read in the initializer list, before the body replaces the data path, so
  // the destructor can put back what was there before the test.
  DataManagerTest()
      : oldDataPath_(engine::Application::persistentDataPath()), wasDebug_(engine::Application::isDebugBuild()) {
    engine::Application::SetPersistentDataPath(folder_.path());
    // A non-fatal EXPECT is used because the fatal ASSERT macros return from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(PlayerPrefs::Open(folder_.File("prefs.sqlite")));
  }
  // This body runs before the members are destroyed, so the store is closed while folder_, which
  // holds its file, still exists. The process-wide path and debug flag are then restored for
  // whichever test runs next.
  ~DataManagerTest() override {
    PlayerPrefs::Close();
    engine::Application::SetPersistentDataPath(oldDataPath_);
    engine::Application::SetDebugBuild(wasDebug_);
  }

  // Builds the service object and returns its player data, leaving the root in serviceObject_. The
  // batch is declared first and therefore destroyed last, so beforeWake runs while it is still
  // open and can set fields that the waking code will see. Calling this again overwrites
  // serviceObject_, so a test that builds twice has to deal with the earlier object first.
  DataManager* MakeServices(const std::function<void(DataManager&)>& beforeWake = {}, bool withViews = false) {
    engine::BuildBatch batch;
    testsupport::ServiceObject services;
    serviceObject_ = services.root;
    auto* data = services.With<&DDOL::DataManager>();
    // Views are added on request only; otherwise views_ keeps its earlier value, which is null in
    // a fresh fixture, and must not be dereferenced.
    if (withViews) views_ = services.With<&DDOL::ViewManager>();
    if (beforeWake) beforeWake(*data);
    return data;
  }

  // Turns name and value pairs into configuration entries numbered from 1 in the order given.
  // Repeated names are kept as separate entries: two COOKING_TIME pairs become ids 1 and 2. The
  // tests about which entry wins depend on that order.
  static std::vector<ConfigDataChild> Configs(std::initializer_list<std::pair<const char*, const char*>> entries) {
    std::vector<ConfigDataChild> list;
    int id = 1;
    for (const auto& [name, value] : entries) list.push_back({name, id++, value});
    return list;
  }

  testsupport::TempFolder folder_;
  // Root made by the latest MakeServices call; tests use it to switch the whole object off and on
  // or to destroy it.
  engine::GameObject* serviceObject_ = nullptr;
  ViewManager* views_ = nullptr;

 private:
  // Settings found at construction, held only so that the destructor can restore them.
  std::string oldDataPath_;
  bool wasDebug_;
};

// ---------------------------------------------------------------- currencies

// What a counter sees when the message arrives: the action and both values.
template <class Action, class Value>
struct Heard {
  Action action;
  Value value;
  Value old;
};

// Checks how the previous value is chosen: -1 asks for the current amount, while another number is
// stored as given. Leaving out the action broadcasts Unknown.
TEST_F(DataManagerTest, ShellUpdatesKeepThePreviousValueAndBroadcastTheAction) {
  DataManager* data = MakeServices();
  std::vector<Heard<ShellChangeAction, std::int64_t>> heard;
  // The listener reads the fields during delivery, so the recorded numbers are right only if
  // UpdateShell writes both values before it broadcasts.
  Messenger::AddListener<ShellChangeAction>(BuyItemEvent::ShellChanged, [&](ShellChangeAction a) {
    heard.push_back({a, data->shell, data->oldShell});
  });

  // A direct assignment sends no message, which is why three updates give exactly three records.
  // It sets the 300 that the next call must report as the previous value.
  data->shell = 300;
  data->UpdateShell(500, -1);  // -1: the previous value is the current one
  data->UpdateShell(800, 100, ShellChangeAction::Earning);
  // Six billion is above the 32-bit limit of 2,147,483,647, so the amount must stay 64-bit all the
  // way through. With -1 the previous value is the 800 left by the call before.
  data->UpdateShell(6'000'000'000LL, -1, ShellChangeAction::Spending);

  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].action, ShellChangeAction::Unknown);
  EXPECT_EQ(heard[0].value, 500);
  EXPECT_EQ(heard[0].old, 300);
  EXPECT_EQ(heard[1].action, ShellChangeAction::Earning);
  EXPECT_EQ(heard[1].value, 800);
  EXPECT_EQ(heard[1].old, 100);  // the given previous value, whatever shell was
  EXPECT_EQ(heard[2].action, ShellChangeAction::Spending);
  EXPECT_EQ(heard[2].value, 6'000'000'000LL);
  EXPECT_EQ(heard[2].old, 800);
}

// Pearls and tokens follow the same rule for the previous value as shells, but each has its own
// message and action type. The listeners are separate, so a mixed-up broadcast would show as a
// wrong record count.
TEST_F(DataManagerTest, PearlAndTokenUpdatesCarryTheirOwnActions) {
  DataManager* data = MakeServices();
  std::vector<Heard<PearlChangeAction, int>> pearls;
  std::vector<Heard<GachaponChangeAction, int>> tokens;
  Messenger::AddListener<PearlChangeAction>(BuyItemEvent::PearlChanged, [&](PearlChangeAction a) {
    pearls.push_back({a, data->pearl, data->oldPearl});
  });
  Messenger::AddListener<GachaponChangeAction>(BuyItemEvent::GachaTokenChanged, [&](GachaponChangeAction a) {
    tokens.push_back({a, data->gachaponToken, data->oldGachaponToken});
  });

  // The 99 is there to be ignored: the next call passes 4 explicitly, so 4 and not 99 must become
  // the previous value. The call after that passes -1 and picks up the 10 just stored.
  data->pearl = 99;
  data->UpdatePearl(10, 4, PearlChangeAction::Spending);
  data->UpdatePearl(12, -1);
  data->gachaponToken = 3;
  data->UpdateGachaponToken(2, -1, GachaponChangeAction::Spending);
  // Zero is a real previous value and not a marker like -1. The count was 2 at this point, yet the
  // old value must read 0.
  data->UpdateGachaponToken(7, 0);

  ASSERT_EQ(pearls.size(), 2u);
  EXPECT_EQ(pearls[0].action, PearlChangeAction::Spending);
  EXPECT_EQ(pearls[0].value, 10);
  EXPECT_EQ(pearls[0].old, 4);
  EXPECT_EQ(pearls[1].action, PearlChangeAction::Unknown);
  EXPECT_EQ(pearls[1].old, 10);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].action, GachaponChangeAction::Spending);
  EXPECT_EQ(tokens[0].value, 2);
  EXPECT_EQ(tokens[0].old, 3);
  EXPECT_EQ(tokens[1].action, GachaponChangeAction::Unknown);
  EXPECT_EQ(tokens[1].value, 7);
  EXPECT_EQ(tokens[1].old, 0);
}

// Ticket messages carry no action, so the listeners take no argument and record the new and
// previous counts as a pair.
TEST_F(DataManagerTest, TicketUpdatesBroadcastTheirPlainMessages) {
  DataManager* data = MakeServices();
  std::vector<std::pair<int, int>> miniGame, skipAd;
  Messenger::AddListener(BuyItemEvent::MiniGameTicketChanged,
                         [&] { miniGame.emplace_back(data->miniGameTicket, data->oldMiniGameTicket); });
  Messenger::AddListener(BuyItemEvent::SkipAdTicketChanged,
                         [&] { skipAd.emplace_back(data->skipAdTicket, data->oldSkipAdTicket); });

  data->miniGameTicket = 2;
  // The count goes from 2 to 1 with -1 given, which yields the pair 1 and 2. The next call names 3
  // as the previous value although the count is 1, which yields 5 and 3.
  data->UpdateMiniGameTicket(1, -1);
  data->UpdateMiniGameTicket(5, 3);
  data->skipAdTicket = 4;
  data->UpdateSkipAdTicket(3, -1);

  EXPECT_EQ(miniGame, (std::vector<std::pair<int, int>>{{1, 2}, {5, 3}}));
  EXPECT_EQ(skipAd, (std::vector<std::pair<int, int>>{{3, 4}}));
}

// ---------------------------------------------------------------- configuration

TEST_F(DataManagerTest, ConfigGettersGiveTheirDefaultsWhenTheKeyIsMissing) {
  DataManager* data = MakeServices();
  // The lower-case name is a near miss on purpose: a lookup that ignored case would return 8 for
  // the cooking time instead of the default 5.
  data->configs = Configs({{"SOMETHING_ELSE", "99"}, {"cooking_time", "8"}});  // names match exactly
  struct Case {
    const char* name;
    std::function<int()> get;
    int expected;
  };
  // Most rows expect a default held by the getter itself. The last two go through the generic
  // reader, where the caller supplies the fallback as the first argument, so the -1 passed in is
  // the -1 expected back.
  const Case cases[] = {
      {"harvest cooldown", [&] { return data->GetHarvestCooldown_Hours(); }, 3},
      {"ad watches for a ticket", [&] { return data->GetMaxWatchAdForMiniGameTicket(); }, 1},
      {"ad watches for pearls", [&] { return data->GetMaxWatchAdForFreePearlsPurchase(); }, 1},
      {"ticket maximum", [&] { return data->GetMaxMiniGameTicket(); }, 1},
      {"customer wait", [&] { return data->GetMaxTimeCustomerWaitForOrder(); }, 15},
      {"cooking time", [&] { return data->Get_COOKING_TIME(); }, 5},
      {"trash reward", [&] { return data->Get_SHELL_REWARD_CLEAN_TRASH(); }, 1},
      {"sweeper intro level", [&] { return data->Get_LEVEL_TO_SHOW_SWEEPER_INTRO(); }, 6},
      {"server intro level", [&] { return data->Get_LEVEL_TO_SHOW_SERVER_INTRO(); }, 46},
      {"influencer intro level", [&] { return data->Get_LEVEL_TO_SHOW_INFLUENCER_INTRO(); }, 45},
      {"table price", [&] { return data->Get_TABLE_1_PRICE_Tutorial(); }, 15000},
      {"stove price", [&] { return data->Get_STOVE_1_PRICE_Tutorial(); }, 15000},
      {"sign-up reward", [&] { return data->Get_SIGNUP_REWARD_SHELL(); }, 35000},
      {"duplicated accessory",
       [&] { return data->GetConfigCore_Int(-1, Manager::ConfigureKey::SHELL_FOR_DUPLICATED_ACCESSORY); }, -1},
      {"fish cool-down",
       [&] { return data->GetConfigCore_Int(-1, Manager::ConfigureKey::PEARL_COST_REFRESH_FISH_COOLDOWN); }, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.get(), c.expected) << c.name;
  // The float reader takes no fallback here and gives zero for an unknown name.
  EXPECT_EQ(data->GetConfigCore_Float("MISSING"), 0.0f);

  // These setters return nothing; they store the result in public fields, so the fields are
  // checked after all four have run.
  data->Set_MAX_TRASH_SPAWN_CAPACITY();
  data->Set_TRASH_SPAWN_INTERVAL_SECONDS();
  data->Set_SHELL_FISH_RELEASE();
  data->Set_CUSTOMER_STAY_FOR_INCENTIVE_SECONDS();
  EXPECT_EQ(data->MaxTrashSpawnCapacity, 3);
  EXPECT_EQ(data->TrashSpawnIntervalSeconds, 30.0f);
  EXPECT_EQ(data->ShellFishRelease, 30);
  EXPECT_EQ(data->timeCustomerStayForIncentiveSec, 0.0f);
}

// Entries are considered in list order, and a later one replaces an earlier one only if it can be
// read as a whole int. The final block repeats the idea for the setters, including one that reads
// a fraction.
TEST_F(DataManagerTest, TheLastReadableEntryOfANameWins) {
  DataManager* data = MakeServices();
  struct Case {
    std::vector<const char*> values;
    int expected;
  };
  // An expected 5 means that no entry was usable, since 5 is the default cooking time. Where a
  // readable value stands before an unreadable one, as in 4 then abc, the earlier value has to
  // survive. One leading sign is accepted, but a plus followed by a minus is not.
  const Case cases[] = {
      {{"4", "7"}, 7},
      {{"7", "4"}, 4},
      {{" 8 "}, 8},          // surrounding spaces are fine
      {{"+9"}, 9},
      {{"-2"}, -2},
      {{"4", "abc"}, 4},     // not a number: as if the entry were missing
      {{"abc"}, 5},
      {{"3.5"}, 5},          // not a whole number
      {{"99999999999"}, 5},  // does not fit
      {{""}, 5},
      {{"6", "+-1"}, 6},
  };
  for (const Case& c : cases) {
    // Emptied for each case, because a readable value left over from the previous case would hide
    // a failed parse in the next.
    data->configs.clear();
    for (const char* v : c.values) data->configs.push_back({"COOKING_TIME", 1, v});
    EXPECT_EQ(data->Get_COOKING_TIME(), c.expected) << testing::PrintToString(c.values);
  }

  // The incentive name appears twice: 2.5 is readable and the later entry is not, so the field
  // must end at 2.5 and not at its default of zero.
  data->configs = Configs({{"TRASH_SPAWN_INTERVAL_SECONDS", "45"}, {"MAX_TRASH_SPAWN_CAPACITY", "8"},
                           {"SHELL_FISH_RELEASE", "12"}, {"CUSTOMER_STAY_FOR_INCENTIVE_SECONDS", "2.5"},
                           {"CUSTOMER_STAY_FOR_INCENTIVE_SECONDS", "bad"}});
  data->Set_TRASH_SPAWN_INTERVAL_SECONDS();
  data->Set_MAX_TRASH_SPAWN_CAPACITY();
  data->Set_SHELL_FISH_RELEASE();
  data->Set_CUSTOMER_STAY_FOR_INCENTIVE_SECONDS();
  EXPECT_EQ(data->TrashSpawnIntervalSeconds, 45.0f);
  EXPECT_EQ(data->MaxTrashSpawnCapacity, 8);
  EXPECT_EQ(data->ShellFishRelease, 12);
  EXPECT_EQ(data->timeCustomerStayForIncentiveSec, 2.5f);
}

// Zero, negative, missing and not-a-number values must all become 60 seconds, and the value
// finally stored is what gets logged.
TEST_F(DataManagerTest, KitchenIncentiveFallsBackToSixtySecondsAndIsLogged) {
  DataManager* data = MakeServices();
  struct Case {
    const char* value;  // nullptr: no entry
    float expected;
    const char* logged;
  };
  // The nan row matters because every ordering comparison with NaN is false, so a plain test for
  // zero or less would let it through. The 1e2 row shows that exponent notation is accepted and is
  // logged as 100.
  const Case cases[] = {
      {nullptr, 60, "---- KITCHEN_FURNITURE_INCENTIVE_SECONDS = 60"},
      {"0", 60, "---- KITCHEN_FURNITURE_INCENTIVE_SECONDS = 60"},
      {"-5", 60, "---- KITCHEN_FURNITURE_INCENTIVE_SECONDS = 60"},
      {"12.5", 12.5f, "---- KITCHEN_FURNITURE_INCENTIVE_SECONDS = 12.5"},
      {"1e2", 100, "---- KITCHEN_FURNITURE_INCENTIVE_SECONDS = 100"},
      {"nan", 60, "---- KITCHEN_FURNITURE_INCENTIVE_SECONDS = 60"},
  };
  for (const Case& c : cases) {
    data->configs.clear();
    // A null value adds nothing, so that case runs with an empty configuration, which differs from
    // an entry holding an empty text.
    if (c.value != nullptr) data->configs.push_back({"KITCHEN_FURNITURE_INCENTIVE_SECONDS", 1, c.value});
    data->Set_KITCHEN_FURNITURE_INCENTIVE_SECONDS();
    EXPECT_EQ(data->timeKitchenIncentiveSec, c.expected) << (c.value ? c.value : "missing");
    EXPECT_TRUE(Logged(c.logged, LogType::Log)) << c.logged;
  }
}

// Three outcomes are kept apart: a star from 1 to 5 with an entry gives its ratio, one without an
// entry gives 0, and a star outside the range gives a fixed fallback. That fallback is 15 for
// staff and 1 for the other three.
TEST_F(DataManagerTest, RatiosByStarReadTheirKeyInsideOneToFive) {
  DataManager* data = MakeServices();
  // One star per family is configured, so a getter that built the wrong key would find nothing and
  // return 0.
  data->configs = Configs({{"STAFF_UPGRADE_RATIO_2_STAR", "1.5"}, {"RECIPE_UPGRADE_RATIO_5_STAR", "3"},
                           {"FURNITURE_UPGRADE_RATIO_1_STAR", "0.75"}, {"ITEM_PRICE_RATIO_3_STAR", "2.25"}});
  struct Case {
    const char* name;
    std::function<float(int)> get;
    int star;
    float expected;
  };
  // These wrappers give the four getters one signature, so a single table can drive them. They
  // capture data by reference, which is fine because they do not outlive the test.
  auto staff = [&](int s) { return data->Staff_GetUpgradeRatioByStar(s); };
  auto recipe = [&](int s) { return data->Get_RECIPE_UPGRADE_RATIO_By_Star(s); };
  auto furniture = [&](int s) { return data->Get_FURNITURE_UPGRADE_RATIO_By_Star(s); };
  auto item = [&](int s) { return data->Get_ITEM_PRICE_RATIO_By_STAR(s); };
  const Case cases[] = {
      {"staff 2", staff, 2, 1.5f},       {"staff 1 missing", staff, 1, 0},  {"staff 0", staff, 0, 15},
      {"staff 6", staff, 6, 15},         {"recipe 5", recipe, 5, 3},        {"recipe 4 missing", recipe, 4, 0},
      {"recipe 6", recipe, 6, 1},        {"recipe 0", recipe, 0, 1},        {"furniture 1", furniture, 1, 0.75f},
      {"furniture 6", furniture, 6, 1},  {"item 3", item, 3, 2.25f},        {"item -1", item, -1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.get(c.star), c.expected) << c.name;
}

// Some entries hold a JSON object as their value, and its members are spread over several integer
// fields. Later entries replace earlier ones whole and are not merged member by member.
TEST_F(DataManagerTest, JsonValuedEntriesFillTheCostAndGoldenBagFields) {
  DataManager* data = MakeServices();
  data->configs = Configs({
      {"PEARL_COST", R"({"REFRESH_HARVEST_COOLDOWN_PRICE": 1, "REFRESH_ISLAND_STORE_PRICE": 2,
                        "MAKEUP_ATTENDANCE_PRICE": 3})"},
      {"PEARL_COST", R"({"REFRESH_HARVEST_COOLDOWN_PRICE": 10, "MAKEUP_ATTENDANCE_PRICE": 30})"},
      {"SHELL_COST", R"({"REFRESH_HARVEST_COOLDOWN_PRICE": 500, "REFRESH_ISLAND_STORE_PRICE": 700})"},
      {"GOLDEN_SHELLS", R"({"MAX": 3, "INTERVAL_MINUTES": 30, "EXPIRED_IN_MINUTES": 10, "SHELLS": 250})"},
  });
  data->SetPearlAndShell_Costs();
  data->SetGOLDEN_SHELLS();
  // The last entry wins as a whole: a member it leaves out reads 0.
  EXPECT_EQ(data->PearlCostRefreshHarvestItem, 10);
  // The first PEARL_COST entry gives 2 for this member and the second leaves it out. Merging would
  // keep the 2; replacing the entry as a whole gives 0.
  EXPECT_EQ(data->PearlCostRefreshIslandStore, 0);
  EXPECT_EQ(data->PearlCostMakeUpSignIn, 30);
  EXPECT_EQ(data->ShellCostRefreshHarvestItem, 500);
  EXPECT_EQ(data->ShellCostRefreshIslandStore, 700);
  EXPECT_EQ(data->MaxGoldBag, 3);
  EXPECT_EQ(data->GoldBagSpawnIntervalMinute, 30);
  EXPECT_EQ(data->GoldBagExpiredMinute, 10);
  EXPECT_EQ(data->ShellsFromGoldBag, 250);

  // A configuration without the names leaves the fields as they were.
  data->configs = Configs({{"COOKING_TIME", "5"}});
  // Run again without the names, the setters must leave 30, 700 and 250 in place. An absent entry
  // therefore differs from a present one with a member left out, which resets that member to 0.
  data->SetPearlAndShell_Costs();
  data->SetGOLDEN_SHELLS();
  EXPECT_EQ(data->PearlCostMakeUpSignIn, 30);
  EXPECT_EQ(data->ShellCostRefreshIslandStore, 700);
  EXPECT_EQ(data->ShellsFromGoldBag, 250);
}

// A bad JSON entry is passed over, so an earlier good entry keeps its effect even though the last
// entry normally wins.
TEST_F(DataManagerTest, JsonEntriesOfTheWrongShapeAreSkippedWithAWarning) {
  DataManager* data = MakeServices();
  // The bad values fail in different ways: broken syntax, a bare number where an object is
  // expected, a text where a number is expected, and an array. The good SHELL_COST entry comes
  // first, so the 400 and 600 must outlast the three bad ones behind it.
  data->configs = Configs({
      {"SHELL_COST", R"({"REFRESH_HARVEST_COOLDOWN_PRICE": 400, "REFRESH_ISLAND_STORE_PRICE": 600})"},
      {"SHELL_COST", "{not json"},
      {"SHELL_COST", "42"},
      {"SHELL_COST", R"({"REFRESH_HARVEST_COOLDOWN_PRICE": "cheap"})"},
      {"GOLDEN_SHELLS", "[1, 2]"},
  });
  // A non-zero start value shows that the unusable GOLDEN_SHELLS entry leaves the field alone;
  // with 0 a reset would go unnoticed.
  data->MaxGoldBag = 2;
  data->SetPearlAndShell_Costs();
  data->SetGOLDEN_SHELLS();
  EXPECT_EQ(data->ShellCostRefreshHarvestItem, 400);
  EXPECT_EQ(data->ShellCostRefreshIslandStore, 600);
  EXPECT_EQ(data->MaxGoldBag, 2);
  // Three bad SHELL_COST entries and one bad GOLDEN_SHELLS entry make four, so each skipped entry
  // warns once and the good one stays silent.
  EXPECT_EQ(Lines(LogType::Warning).size(), 4u);
  EXPECT_TRUE(Logged("Config SHELL_COST is not the expected JSON", LogType::Warning));
  EXPECT_TRUE(Logged("Config GOLDEN_SHELLS is not the expected JSON", LogType::Warning));
}

// ---------------------------------------------------------------- reset

TEST_F(DataManagerTest, CreateGameDataForgetsTheAccountAndKeepsTheSceneState) {
  DataManager* data = MakeServices();
  // The id forms the end of the golden-bag key below. The reset has to build that key before it
  // sets the id to 0, or it would remove the entry of user 0 and leave this one behind.
  data->userID = 1234;
  PlayerPrefs::SetInt("LastGoldenBagSpawnTime1234", 100);
  PlayerPrefs::SetInt("LastGoldenBagSpawnTime77", 100);  // another player's
  data->bearerTokenSaved = "token";
  data->isStartGameBySignUp = true;
  data->transactionData = IAP::TransactionData(5, 6, "tx");
  data->spawnRateChangedBy_SkipperMusician = data->spawnRateChangedBy_Influencer = true;
  data->spawnRateChangedBy_DivaDaisy = data->spawnRateChangedBy_Cranky = true;
  data->gusTheServerIsWorking = data->sweeperIsWorking = data->influencerIsWorking = true;
  data->shell = data->oldShell = 900;
  data->pearl = data->oldPearl = 40;
  data->gachaponToken = data->oldGachaponToken = 3;
  data->miniGameTicket = data->oldMiniGameTicket = 2;
  data->skipAdTicket = data->oldSkipAdTicket = 1;
  data->currentLevel = 12;
  data->nextLevel = 13;
  data->currentXp = 50;
  data->xpToUpLevel = 80;
  data->watchAdForMnGameTicketRemain = 4;
  data->freeGachaponToken = 1;
  data->adWatchGachaponTokenTimeLeft = 2;
  data->shellOfflineEarnings = 250;
  data->ReceivedOfflineEarning = true;
  data->customerSpawnRate = 4;
  data->customerSpawnRateCache = 6;
  data->cookingTime = 3;
  data->isShowingUI = true;
  data->configs = Configs({{"COOKING_TIME", "9"}});
  data->PearlCostMakeUpSignIn = 30;
  data->MaxGoldBag = 3;
  data->timeKitchenIncentiveSec = 12;
  data->islands.push_back({});
  data->currentIslandId = Map::IslandId::CaveIsland;
  data->islandNotificationData = {3};
  data->oldNormalCustomers.push_back({});
  data->oldSpecialCustomers.push_back({});
  // Holds a list with one element inside an optional. After the reset the optional itself must be
  // empty, which is not the same as holding an empty list.
  data->canUnlockedIslands.emplace({Listener::UnlockIsland(2, "Benji", "open")});
  data->canUnlockRecipes.emplace({Listener::UnlockRecipe(7, "Miso", "new")});
  data->newStaffs.push_back({});
  data->accessoryUnlock = {1, 2};
  data->accessoryEquip = {2};
  data->profileData.id = 1234;
  data->profileData.level = 12;
  data->profileData.orderableRecipes.emplace_back(53);
  data->currentScene = Manager::CurrentScene::WorldMap;
  data->isAtKitchen = true;
  data->CurrentDayOfWeek = 3;
  // This flag is static and shared by all instances, so building a new component would not clear
  // it; the reset has to do so explicitly.
  DataManager::shipIsMoving = true;

  data->CreateGameData();

  // The golden-bag time of the user being forgotten, nobody else's.
  EXPECT_FALSE(PlayerPrefs::HasKey("LastGoldenBagSpawnTime1234"));
  EXPECT_TRUE(PlayerPrefs::HasKey("LastGoldenBagSpawnTime77"));

  EXPECT_EQ(data->userID, 0);
  EXPECT_FALSE(data->isStartGameBySignUp);
  EXPECT_EQ(data->transactionData.premiumShopPackageID, 0);
  EXPECT_TRUE(data->transactionData.transactionIDUseForBuyItem.empty());
  EXPECT_FALSE(data->spawnRateChangedBy_SkipperMusician || data->spawnRateChangedBy_Influencer ||
               data->spawnRateChangedBy_DivaDaisy || data->spawnRateChangedBy_Cranky);
  EXPECT_FALSE(data->gusTheServerIsWorking || data->sweeperIsWorking || data->influencerIsWorking);
  EXPECT_FALSE(data->isShowingUI);
  EXPECT_FALSE(DataManager::shipIsMoving);
  EXPECT_EQ(data->profileData.id, 0);
  EXPECT_EQ(data->profileData.level, 0);
  EXPECT_TRUE(data->profileData.orderableRecipes.empty());

  // Every value of the previous account, currencies and their previous values included.
  for (std::int64_t v : {data->shell, data->oldShell}) EXPECT_EQ(v, 0);
  for (int v : {data->pearl, data->oldPearl, data->gachaponToken, data->oldGachaponToken, data->miniGameTicket,
                data->oldMiniGameTicket, data->skipAdTicket, data->oldSkipAdTicket, data->currentLevel,
                data->nextLevel, data->currentXp, data->xpToUpLevel, data->watchAdForMnGameTicketRemain,
                data->freeGachaponToken, data->adWatchGachaponTokenTimeLeft, data->shellOfflineEarnings,
                data->PearlCostMakeUpSignIn, data->MaxGoldBag}) {
    EXPECT_EQ(v, 0);
  }
  EXPECT_FALSE(data->ReceivedOfflineEarning);
  for (float v : {data->customerSpawnRate, data->customerSpawnRateCache, data->cookingTime,
                  data->timeKitchenIncentiveSec}) {
    EXPECT_EQ(v, 0.0f);
  }
  EXPECT_TRUE(data->configs.empty());
  // The entry setting 9 is gone with the rest of the configuration, so the getter is back at its
  // default.
  EXPECT_EQ(data->Get_COOKING_TIME(), 5);
  EXPECT_TRUE(data->islands.empty());
  EXPECT_EQ(data->currentIslandId, Map::IslandId{});
  EXPECT_TRUE(data->islandNotificationData.empty());
  EXPECT_TRUE(data->oldNormalCustomers.empty());
  EXPECT_TRUE(data->oldSpecialCustomers.empty());
  EXPECT_FALSE(data->canUnlockedIslands.has_value());  // no baseline until the next document read
  EXPECT_FALSE(data->canUnlockRecipes.has_value());
  EXPECT_TRUE(data->newStaffs.empty());
  EXPECT_TRUE(data->accessoryUnlock.empty());
  EXPECT_TRUE(data->accessoryEquip.empty());

  // What is not the player's stays.
  EXPECT_EQ(data->bearerTokenSaved, "token");
  EXPECT_EQ(data->currentScene, Manager::CurrentScene::WorldMap);
  EXPECT_TRUE(data->isAtKitchen);
  EXPECT_EQ(data->CurrentDayOfWeek, 3);

  // Per-user keys now belong to user 0.
  EXPECT_EQ(Saver::GenerateKey(-1, "StartLevel"), "0_StartLevel");
}

// The debug flag is changed between two calls on the same object, so it has to be read at each
// call and not remembered from waking. The silent case runs first, so the message cannot already
// be there when its absence is checked.
TEST_F(DataManagerTest, CreateGameDataIsLoggedInDebugBuildsOnly) {
  DataManager* data = MakeServices();
  engine::Application::SetDebugBuild(false);
  data->CreateGameData();
  EXPECT_FALSE(Logged("DataManager.CreateGameData() called"));
  engine::Application::SetDebugBuild(true);
  data->CreateGameData();
  EXPECT_TRUE(Logged("DataManager.CreateGameData() called", LogType::Warning));
}

// ---------------------------------------------------------------- arrival interval

TEST_F(DataManagerTest, ArrivalIntervalOverridesAndTheirRestore) {
  engine::Application::SetDebugBuild(true);
  DataManager* data = MakeServices();
  // The cache holds the normal rate. The overrides below leave it alone, so the restore at the end
  // can bring back 6.
  data->customerSpawnRateCache = 6;
  data->customerSpawnRate = 6;

  data->SpawnRateChangeBy_Cranky(9);
  EXPECT_TRUE(data->spawnRateChangedBy_Cranky);
  EXPECT_EQ(data->customerSpawnRate, 9.0f);
  EXPECT_TRUE(Logged("customer_spawn_rate... changed by Cranky => 9", LogType::Warning));

  data->SpawnRateChangeBy_SkipperMusician(2.5f);
  EXPECT_TRUE(data->spawnRateChangedBy_SkipperMusician);
  EXPECT_EQ(data->customerSpawnRate, 2.5f);
  EXPECT_TRUE(Logged("customer_spawn_rate... changed by Skipper => 2.5", LogType::Warning));

  // While the musician plays, the squid changes nothing.
  data->spawnRateChangedBy_Cranky = false;
  // The flag was lowered by hand just before, so a call that got past the musician check would
  // raise it again and change the rate from 2.5 to 12.
  data->SpawnRateChangeBy_Cranky(12);
  EXPECT_FALSE(data->spawnRateChangedBy_Cranky);
  EXPECT_EQ(data->customerSpawnRate, 2.5f);
  EXPECT_FALSE(Logged("changed by Cranky => 12"));

  // The musician's flag blocks the call above but not this one, so the rate drops from 2.5 to 1.5
  // while both flags stay raised.
  data->SpawnRateChangeBy_DivaDaisy(1.5f);
  EXPECT_TRUE(data->spawnRateChangedBy_DivaDaisy);
  EXPECT_EQ(data->customerSpawnRate, 1.5f);
  EXPECT_TRUE(Logged("customer_spawn_rate... changed by DivaDaisy => 1.5", LogType::Warning));

  data->ResetCustomerSpawnRateToCache();
  EXPECT_EQ(data->customerSpawnRate, 6.0f);
  // The flags are the special customers' to clear.
  EXPECT_TRUE(data->spawnRateChangedBy_SkipperMusician);
  EXPECT_TRUE(data->spawnRateChangedBy_DivaDaisy);
}

// ---------------------------------------------------------------- listeners

TEST_F(DataManagerTest, StaffRestMessagesSetTheWorkingFlagsWhileActive) {
  DataManager* data = MakeServices();
  using Utilities::BroadCastEvent;

  BroadCastEvent::EventStaffRestStateChanged(3, false);
  BroadCastEvent::EventStaffRestStateChanged(4, false);
  BroadCastEvent::EventStaffRestStateChanged(6, false);
  EXPECT_TRUE(data->gusTheServerIsWorking);
  EXPECT_TRUE(data->sweeperIsWorking);
  EXPECT_TRUE(data->influencerIsWorking);

  // Only the flag for id 4 may fall; the check on the server's flag catches a handler that clears
  // them all together.
  BroadCastEvent::EventStaffRestStateChanged(4, true);
  EXPECT_FALSE(data->sweeperIsWorking);
  EXPECT_TRUE(data->gusTheServerIsWorking);

  // Other staff (the cashier, an unknown id) change no flag.
  BroadCastEvent::EventStaffRestStateChanged(5, true);
  BroadCastEvent::EventStaffRestStateChanged(99, true);
  EXPECT_TRUE(data->gusTheServerIsWorking);
  EXPECT_FALSE(data->sweeperIsWorking);
  EXPECT_TRUE(data->influencerIsWorking);

  // Inactive: no longer listening; active again: one listener, not two.
  serviceObject_->SetActive(false);
  // Deactivation must remove both registrations. Otherwise the next activation would add a second
  // listener for each message.
  EXPECT_EQ(Messenger::ListenerCount(RestaurantEvent::StaffRestStateChanged), 0);
  EXPECT_EQ(Messenger::ListenerCount(BuyItemEvent::ChangeFurnitureStyle), 0);
  // Sent while nobody listens, so the server's flag must keep its earlier true. The same message
  // after reactivation clears it.
  BroadCastEvent::EventStaffRestStateChanged(3, true);
  EXPECT_TRUE(data->gusTheServerIsWorking);
  serviceObject_->SetActive(true);
  EXPECT_EQ(Messenger::ListenerCount(RestaurantEvent::StaffRestStateChanged), 1);
  BroadCastEvent::EventStaffRestStateChanged(3, true);
  EXPECT_FALSE(data->gusTheServerIsWorking);
}

// The third argument picks the list: false changes the kitchen items and true the restaurant
// items. Matching is by id within that list.
TEST_F(DataManagerTest, FurnitureStyleChangesTheListOfItsSideOnly) {
  DataManager* data = MakeServices([](DataManager& d) {
    auto item = [](int id, const char* style) {
      GameData::Furniture::FurnitureItem f;
      f.id = id;
      f.styleName = style;
      return f;
    };
    // Id 201 stands in both lists so that only the side argument can tell them apart, and twice
    // among the kitchen items to show that the search does not stop at its first match.
    d.profileData.restaurants = {item(201, "Wooden"), item(178, "Wooden")};
    d.profileData.kitchens = {item(201, "Wooden"), item(202, "Wooden"), item(201, "Wooden")};
  });
  Utilities::BroadCastEvent::ChangeFurnitureStyle(201, "Kawaii", false, 3, 50);
  EXPECT_EQ(data->profileData.restaurants[0].styleName, "Wooden");
  EXPECT_EQ(data->profileData.kitchens[0].styleName, "Kawaii");
  EXPECT_EQ(data->profileData.kitchens[1].styleName, "Wooden");
  EXPECT_EQ(data->profileData.kitchens[2].styleName, "Kawaii");  // every entry of the id

  Utilities::BroadCastEvent::ChangeFurnitureStyle(178, "Royal", true, 0, 0);
  EXPECT_EQ(data->profileData.restaurants[1].styleName, "Royal");
  EXPECT_EQ(data->profileData.restaurants[0].styleName, "Wooden");
}

// The component adds a hook to the view manager as it wakes, so both have to be on the service
// object. Running the hook by hand stands for the view being shown.
TEST_F(DataManagerTest, ShowingTheSignInViewStartsTheExperienceFromNothing) {
  DataManager* data = MakeServices([](DataManager& d) { d.currentXp = 50; }, /*withViews=*/true);
  ASSERT_EQ(views_->onLoginSignUpShown.size(), 1u);
  for (auto& hook : views_->onLoginSignUpShown) hook();
  EXPECT_EQ(data->currentXp, 0);

  // A hook left behind by a destroyed player data does nothing.
  engine::Object::Destroy(data);
  eng().Step(1.0f / 60);
  for (auto& hook : views_->onLoginSignUpShown) hook();
}

// ---------------------------------------------------------------- local profile copy

TEST_F(DataManagerTest, TheProfileCopySurvivesARunWithDeclaredNames) {
  DataManager* data = MakeServices();
  data->profileData.id = 42;
  data->profileData.email = "p@example.org";
  // Too large for 32 bits, so it also checks that the number is neither cut down nor rounded on
  // its way through the JSON text.
  data->profileData.shell = 5'000'000'000LL;
  data->profileData.customer_spawn_rate = 2.5f;
  data->profileData.tutorialsShowed = "mini-game";
  data->profileData.orderableRecipes.emplace_back(53);
  eng().Quit();

  const std::string saved = PlayerPrefs::GetString("PLAYER_DATA");
  // The copy has to use the field's declared name. Written under the server's spelling instead, it
  // would not match what the loading side is expected to read.
  EXPECT_NE(saved.find("\"tutorialsShowed\":\"mini-game\""), std::string::npos) << saved;  // not the wire name
  EXPECT_EQ(saved.find("tutorials_showed"), std::string::npos);

  // The next run reads it when the player data first becomes active.
  engine_.reset();
  testsupport::ResetGameGlobals();  // as a new program finds them
  engine_.emplace();
  DataManager* next = MakeServices();
  EXPECT_EQ(next->profileData.id, 42);
  EXPECT_EQ(next->profileData.email, "p@example.org");
  EXPECT_EQ(next->profileData.shell, 5'000'000'000LL);
  EXPECT_EQ(next->profileData.customer_spawn_rate, 2.5f);
  EXPECT_EQ(next->profileData.tutorialsShowed, "mini-game");
  ASSERT_EQ(next->profileData.orderableRecipes.size(), 1u);
  EXPECT_EQ(next->profileData.orderableRecipes[0].id, 53);
}

// Tries a missing key, an empty text and broken JSON in turn; none of them may overwrite what was
// set before waking.
TEST_F(DataManagerTest, AMissingEmptyOrUnreadableCopyLeavesTheProfileAsSet) {
  for (const char* stored : {static_cast<const char*>(nullptr), "", "{broken"}) {
    if (stored == nullptr) {
      PlayerPrefs::DeleteKey("PLAYER_DATA");
    } else {
      PlayerPrefs::SetString("PLAYER_DATA", stored);
    }
    // The email is set before waking because loading happens then. A loader that replaced the
    // profile with a blank one on failure would wipe it.
    DataManager* data = MakeServices([](DataManager& d) { d.profileData.email = "set@example.org"; });
    EXPECT_EQ(data->profileData.email, "set@example.org") << (stored ? stored : "missing");
    // The service object is removed and a frame stepped before the next round, so that two of them
    // never exist side by side.
    engine::Object::Destroy(serviceObject_);
    eng().Step(1.0f / 60);
  }
  EXPECT_TRUE(Logged("The saved profile could not be read", LogType::Warning));
}

// ---------------------------------------------------------------- notifications lock

TEST_F(DataManagerTest, TheNotificationLockLiftsTwoAndAQuarterGameSecondsLater) {
  DataManager* data = MakeServices();
  data->LockShowingNotifications();
  EXPECT_TRUE(data->IsLoadingScene);
  data->UnlockShowingNotifications_HasDelay();

  engine::Time::SetTimeScale(0.5f);  // game time, not real time
  // At half speed, 4 real seconds are 2 game seconds, short of 2.25. A delay counted in real time
  // would already have ended, so the lock still being held tells the two clocks apart.
  eng().RunSeconds(4.0f, 0.05f);     // 2 game seconds
  EXPECT_TRUE(data->IsLoadingScene);
  engine::Time::SetTimeScale(1.0f);
  // Another 0.3 seconds at normal speed brings the total to 2.3, just past the delay.
  eng().RunSeconds(0.3f, 0.05f);
  EXPECT_FALSE(data->IsLoadingScene);

  // A lock taken after the delay has run stays until the next unlock.
  data->LockShowingNotifications();
  // Three seconds exceed the whole delay, so an unlock still pending from before would show up
  // here by lifting the new lock.
  eng().RunSeconds(3.0f, 0.05f);
  EXPECT_TRUE(data->IsLoadingScene);
}

TEST_F(DataManagerTest, ResetShowingUIClearsTheServiceObjectsFlag) {
  DataManager* data = MakeServices();
  data->isShowingUI = true;
  // Called on the class without an object, so it has to find the live player data by itself.
  DataManager::Reset_ShowingUI();
  EXPECT_FALSE(data->isShowingUI);
}

// ---------------------------------------------------------------- islands, recipes, accessories

TEST_F(DataManagerTest, IslandAnswerTakesTheLastVisitedIslandAndTellsTheMap) {
  DataManager* data = MakeServices();
  int told = 0;
  Messenger::AddListener(MapEvent::MapDataLoaded_SetShipPosition_SetIslandState, [&] { ++told; });
  auto island = [](Map::IslandId id, bool visiting) {
    IslandData d;
    d.id = static_cast<int>(id);
    d.isVisiting = visiting;
    return d;
  };

  // Two islands are marked as visiting. Stopping at the first would give KavraFujiSan; the later
  // ToyFare has to win.
  data->OnIslandsLoaded({island(Map::IslandId::KavraFujiSan, true), island(Map::IslandId::BenjiRanch, false),
                         island(Map::IslandId::ToyFare, true)},
                        true);
  EXPECT_EQ(data->islands.size(), 3u);
  EXPECT_EQ(data->currentIslandId, Map::IslandId::ToyFare);
  EXPECT_EQ(told, 1);

  // None visiting: the current island stays.
  data->OnIslandsLoaded({island(Map::IslandId::CaveIsland, false)}, true);
  EXPECT_EQ(data->currentIslandId, Map::IslandId::ToyFare);

  // The tutorial's reading never moves the ship.
  data->OnIslandsLoaded({island(Map::IslandId::MapleTown, true)}, false);
  EXPECT_EQ(data->currentIslandId, Map::IslandId::ToyFare);
  EXPECT_EQ(data->islands.size(), 1u);
  EXPECT_EQ(told, 3);
}

// Covers lookup, random choice and adding without repeats. The returned pointers lead into the
// profile's own vector, so they are valid only until that list is changed.
TEST_F(DataManagerTest, OrderableRecipes) {
  DataManager* data = MakeServices();
  // An empty list must give null for both kinds of lookup, so callers have to check before using
  // the result.
  EXPECT_EQ(data->GetRandomARecipeInOrderableList(), nullptr);
  EXPECT_EQ(data->GetARecipeInOrderableList(53), nullptr);

  data->AddMoreRecipeInOrderableList(53);
  data->AddMoreRecipeInOrderableList(54);
  data->AddMoreRecipeInOrderableList(53);  // already there
  auto& recipes = data->profileData.orderableRecipes;
  ASSERT_EQ(recipes.size(), 2u);
  // Pushed straight into the vector, past the duplicate check of the add method, to get a list
  // with ids 53, 54 and 53. Lookup by id must then return the first match.
  recipes.push_back(ItemsInShop(53));  // a repeat from the server
  recipes.back().name = "second";
  EXPECT_EQ(data->GetARecipeInOrderableList(53), &recipes[0]);
  EXPECT_EQ(data->GetARecipeInOrderableList(99), nullptr);

  // Every entry can come out, and only entries of the list.
  engine::Random::InitState(7);
  std::vector<int> seen(recipes.size(), 0);
  for (int i = 0; i < 300; ++i) {
    ItemsInShop* pick = data->GetRandomARecipeInOrderableList();
    ASSERT_NE(pick, nullptr);
    // Subtracting the start of the vector turns the pointer into an index. This relies on the pick
    // being an element of the list itself and not a copy.
    ++seen[static_cast<std::size_t>(pick - recipes.data())];
  }
  // With 300 draws over three entries, a zero count points to an entry that cannot be picked, such
  // as the last one being cut off by a wrong upper bound.
  for (int count : seen) EXPECT_GT(count, 0);
}

// A second call discards the first list instead of adding to it, and 9, 1, 4 must come back in
// that order, neither sorted nor merged with 5 and 3. The equipped list is kept separately.
TEST_F(DataManagerTest, AccessoryListsAreReplacedInOrder) {
  DataManager* data = MakeServices();
  EXPECT_TRUE(data->accessoryUnlock.empty());
  data->ApplyAccesory({5, 3});
  data->ApplyAccesory({9, 1, 4});
  data->ApplyAccesoryEquip({4});
  EXPECT_EQ(data->accessoryUnlock, (std::vector<int>{9, 1, 4}));
  EXPECT_EQ(data->accessoryEquip, (std::vector<int>{4}));
}

}  // namespace
