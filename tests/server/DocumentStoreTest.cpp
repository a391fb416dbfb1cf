// The player's document from the local server's feed, followed by the
// document-store listener: experience, level-up, staff, baselines, the
// in-game notifications it hands on, the day of the week, and who may read
// which document.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/WidgetParts.h"
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/families/DocumentFeed.h"
#include "server/FirebaseDbManager.h"
#include "ui/Notices/NotificationHelper.h"
#include "tests/support/server/ServerFixture.h"

namespace {

// Gives the level-up view a prefab to name. The tests judge a level-up by the view queue, so this
// view records nothing.
class StubView : public Utilities::UI_Manager_System::BaseView {};

// A banner as the notification view received it: icon, header, description.
using Banner = std::vector<std::string>;
// The prefab callback builds its view without any link to the running test, so received banners
// travel through this pointer. The fixture aims it at its own list and sets it back to null on
// destruction.
std::vector<Banner>* gBanners = nullptr;

class RecordingBanner : public Utilities::UI_Manager_System::BaseView {
 public:
  // Keeps the base class's handling, then copies the texts out of the parameters, so a test can
  // compare whole banners in the order they were shown.
  void Initialize(const ViewParams& params) override {
    BaseView::Initialize(params);
    const auto icon = GetViewParam<Widgets::SpriteName>(params, NotificationView::KEY_ICON);
    if (gBanners) {
      // A missing icon parameter becomes "<no icon>", while an icon with an empty name stays "",
      // so expectations can tell the two apart. A missing header or description reads the same as
      // an empty one.
      gBanners->push_back({icon ? icon->name : "<no icon>",
                           GetViewParam<std::string>(params, NotificationView::KEY_HEADER).value_or(""),
                           GetViewParam<std::string>(params, NotificationView::KEY_DESCRIPTION).value_or("")});
    }
  }
};

// Wires the player data, the document listener and the notification helper together, and opens the
// server's database a second time. Tests write fields into that database and let the listener find
// them by polling, so a change passes through the real feed.
class DocumentStoreTest : public servertest::ServerTest {
 protected:
  DocumentStoreTest() {
    gBanners = &banners_;
    engine::Assets::RegisterPrefab("test.docstore.view.levelup",
                                   [](engine::GameObject& root) { root.AddComponent<StubView>(); });
    engine::Assets::RegisterPrefab("test.docstore.view.banner",
                                   [](engine::GameObject& root) { root.AddComponent<RecordingBanner>(); });
    // Queueing a view needs an entry that maps its id to a registered prefab, so both prefabs
    // above are entered here under the same names.
    views_->viewAssets->views.push_back({ViewId::LevelUpView, "test.docstore.view.levelup"});
    views_->viewAssets->views.push_back({ViewId::NotificationView, "test.docstore.view.banner"});
    helper_ = serviceObject_->AddComponent<NotificationHelper>();
    listener_ = serviceObject_->AddComponent<FirebaseDbManager>();
    listener_->notificationHelper = helper_;
    listener_->dataManager = data_;
    // With a one-second interval, the two-second runs used in the tests are long enough for a poll
    // to fall due.
    listener_->pollIntervalSeconds = 1.f;
    // The link goes both ways: the player data starts and stops the listener, and the listener
    // writes what it reads back into the player data.
    data_->firebaseDbManager = listener_;

    // Sign-in has to come before the lookup below, which falls back to id 0 when no player has
    // this address.
    token_ = SignIn("first@example.org");
    // A second connection to the server's state, as the game rules would write it.
    db_.Open(server_.dataDir() / "kavra.db");
    // The server uses the same SQLite file. With this timeout a statement that meets a lock waits
    // up to five seconds instead of failing at once as busy.
    db_.Prepare("PRAGMA busy_timeout = 5000").Step();
    playerId_ = localserver::FindPlayerByEmail(db_, "first@example.org").value_or(0);
    data_->userID = static_cast<int>(playerId_);
    const auto player = localserver::LoadPlayer(db_, playerId_);
    // An ASSERT cannot be used in a constructor, so a missing player is reported here and the
    // level falls back to 0 below.
    EXPECT_TRUE(player.has_value());
    // The client starts at the server's level. Otherwise the first snapshot could differ from it
    // and look like a level-up.
    data_->profileData.level = player ? player->level : 0;

    // Records the three message ids in the order they are broadcast, so tests can check order and
    // repetition as well as presence.
    for (const char* id : {UIEvent::GainXP.text, UIEvent::EndLevel.text, RestaurantEvent::NewDay.text}) {
      engine::Messenger::AddListener(id, [this, id] { messages_.push_back(id); });
    }
  }
  // This body runs before the members and the base class are destroyed, so the database is closed
  // while the fixture is still whole, and no banner can be written to a list that is gone.
  ~DocumentStoreTest() override {
    db_.Close();
    gBanners = nullptr;
  }

  // Writes straight to the database and tells the client nothing. A test has to let game time pass
  // before it can expect an effect.
  void Set(const std::string& field, const nlohmann::json& value) {
    localserver::SetPlayerDocumentField(db_, playerId_, field, value);
  }
  // Returns once the first read has been taken and the listen is active, so later writes count as
  // changes and earlier ones as the baseline. A failed ASSERT leaves only this helper; the calling
  // test carries on.
  void Start() {
    data_->FireStore_StartListen();
    ASSERT_TRUE(PumpUntil([&] { return listener_->listenerRegistration().isActive(); }));
  }
  // Game time for the listen's polls, waiting for the network in between.
  void RunGameSeconds(float seconds) {
    // Time advances in steps of 0.1, so 2 seconds take about 20 steps. The wait for idle
    // afterwards lets a request from the last steps be answered before the test looks at the
    // results.
    for (float t = 0; t < seconds; t += 0.1f) {
      engine::HttpClient::WaitForActivity(5);
      eng().Step(0.1f);
    }
    PumpUntilIdle();
  }
  // Counts instead of searching, so a member of staff added twice shows up as 2.
  int StaffCount(int id) const {
    int n = 0;
    for (const auto& staff : data_->profileData.staffs) n += staff.id == id ? 1 : 0;
    return n;
  }

  NotificationHelper* helper_ = nullptr;
  FirebaseDbManager* listener_ = nullptr;
  std::vector<Banner> banners_;
  localserver::Database db_;
  std::string token_;
  std::int64_t playerId_ = 0;
  std::vector<std::string> messages_;
};

TEST_F(DocumentStoreTest, ALevelUpThroughTheFeedPutsTheLevelUpViewAtTheHeadOfTheQueue) {
  const int level = data_->profileData.level;
  Start();
  // With a view already waiting, the test can tell insertion at the head from appending at the
  // end.
  views_->AddQueue(ViewId::NotificationView);  // an automatic view already waits

  // The same level again shows nothing.
  Set("current_level", level);
  Set("pearl", 12345);  // something else changed, so a snapshot is delivered
  RunGameSeconds(2.f);
  ASSERT_EQ(views_->queue.size(), 1u);

  // A jump of two levels still adds a single level-up view: the queue grows from 1 to 2, not to 3.
  Set("current_level", level + 2);
  Set("next_level", level + 3);
  ASSERT_TRUE(PumpUntil([&] { return data_->profileData.level == level + 2; }, 300));
  EXPECT_EQ(data_->currentLevel, level + 2);
  EXPECT_EQ(data_->nextLevel, level + 3);
  ASSERT_EQ(views_->queue.size(), 2u);
  EXPECT_EQ(views_->queue.front().id, ViewId::LevelUpView);
  EXPECT_EQ(views_->queue.back().id, ViewId::NotificationView);
}

// Starts from 0 experience. Going to 40 of 100 is a gain; going from 40 to 100 of 100 is a gain
// that also ends the level; staying at 100 is no change.
TEST_F(DocumentStoreTest, ExperienceChangesBroadcastGainAndEndOfLevel) {
  Start();
  messages_.clear();
  struct Step {
    int xp;
    int toUp;
    std::vector<std::string> expected;
  };
  const Step steps[] = {
      {40, 100, {UIEvent::GainXP.text}},
      {100, 100, {UIEvent::GainXP.text, UIEvent::EndLevel.text}},
      {100, 150, {}},  // the same experience: nothing, and xpToUpLevel is left alone
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.xp);
    messages_.clear();
    // Both fields are written before any game time passes, so the run below sees the new
    // experience together with its matching limit.
    Set("current_xp", step.xp);
    Set("xp_to_up_level", step.toUp);
    RunGameSeconds(2.f);
    EXPECT_EQ(messages_, step.expected);
    EXPECT_EQ(data_->currentXp, step.xp);
  }
  // The document says 150 by now, but the last step did not change the experience, so the limit
  // from the second step is still in place.
  EXPECT_EQ(data_->xpToUpLevel, 100);
}

// A new player's level view reads what the level needs from the start, not
// 0/0; taking it is no change, so nothing is broadcast.
TEST_F(DocumentStoreTest, TheFirstReadTakesTheExperienceAndWhatTheLevelNeedsQuietly) {
  const std::int64_t need = localserver::Catalogue::LoadEmbedded().content().levels.ToNext(data_->profileData.level);
  // The comparison below means something only if the expected value differs from the 0 of an
  // untouched field.
  ASSERT_GT(need, 0);
  Start();
  EXPECT_EQ(data_->currentXp, 0);
  EXPECT_EQ(data_->xpToUpLevel, need);
  RunGameSeconds(2.f);
  // The messages are not cleared after Start, so this also covers whatever the first read itself
  // might have broadcast.
  EXPECT_EQ(messages_, std::vector<std::string>{});
}

TEST_F(DocumentStoreTest, TheFirstReadSetsTheBaselinesAndOnlyLaterEntriesAreAnnounced) {
  // Id 1 appears twice. The baseline keeps the first entry of an id, so these three entries become
  // two: Soup and Pie.
  Set("can_unlock_recipes", {{{"name", "Soup"}, {"id", 1}, {"message", "a"}},
                             {{"name", "Soup again"}, {"id", 1}, {"message", "b"}},
                             {{"name", "Pie"}, {"id", 2}, {"message", "c"}}});
  Set("last_unlocked_islands", {{{"id", 5}, {"name", "Reef"}, {"message", "m"}}});
  Start();
  ASSERT_TRUE(data_->canUnlockRecipes.has_value());
  ASSERT_EQ(data_->canUnlockRecipes->size(), 2u);
  EXPECT_EQ((*data_->canUnlockRecipes)[0].name, "Soup");
  EXPECT_EQ((*data_->canUnlockRecipes)[1].id, 2);
  ASSERT_TRUE(data_->canUnlockedIslands.has_value());
  ASSERT_EQ(data_->canUnlockedIslands->size(), 1u);
  EXPECT_EQ((*data_->canUnlockedIslands)[0].id, 5);

  // Compared with the baseline ids 1 and 2, only id 3 is new. Pie is missing from this list, which
  // matters for the size checked further down.
  Set("can_unlock_recipes", {{{"name", "Soup"}, {"id", 1}, {"message", "a"}},
                             {{"name", "Cake"}, {"id", 3}, {"message", "new"}}});
  Set("last_unlocked_islands", {{{"id", 5}, {"name", "Reef"}, {"message", "m"}},
                                {{"id", 6}, {"name", "Lagoon"}, {"message", "n"}}});
  ASSERT_TRUE(PumpUntil([&] { return banners_.size() >= 2; }, 300));
  // Waiting for two banners alone would miss a third. Letting the requests finish first gives a
  // surplus banner the chance to appear.
  PumpUntilIdle();
  // Only the new entries, the recipe first; island 6 has no icon.
  EXPECT_EQ(banners_, (std::vector<Banner>{{"icon_chef", "New Recipe Unlocked", "new"}, {"", "Lagoon", "n"}}));
  EXPECT_FALSE(helper_->HasNoti());
  // The notifications remember what they announced, so later changes that
  // still list it announce nothing again.
  EXPECT_EQ(data_->canUnlockRecipes->size(), 3u);
  EXPECT_EQ(data_->canUnlockRecipes->back().id, 3);
  EXPECT_EQ(data_->canUnlockedIslands->size(), 2u);
  Set("pearl", 99);
  RunGameSeconds(2.f);
  EXPECT_EQ(banners_.size(), 2u);
}

TEST_F(DocumentStoreTest, WithoutAnIslandBaselineNoIslandIsAnnounced) {
  // A document without the list (the local server always sends one).
  Set("last_unlocked_islands", nlohmann::json::array());
  // UPDATE touches existing rows only, so the field is written once beforehand. The stored text is
  // the JSON value null, which leaves the baseline unset, unlike an empty list.
  db_.Prepare("UPDATE document_fields SET value = 'null' WHERE player_id = ? AND field = 'last_unlocked_islands'")
      .Bind(playerId_)
      .Run();
  Start();
  EXPECT_FALSE(data_->canUnlockedIslands.has_value());
  Set("last_unlocked_islands", {{{"id", 6}, {"name", "Lagoon"}, {"message", "n"}}});
  RunGameSeconds(2.f);
  EXPECT_TRUE(banners_.empty());
  // The later list does not become a baseline either; the optional stays empty for as long as this
  // listen runs.
  EXPECT_FALSE(data_->canUnlockedIslands.has_value());
}

TEST_F(DocumentStoreTest, RefreshedIslandsAreAnnouncedAboveLevelTwo) {
  int refreshes = 0;
  engine::Messenger::AddListener(UIEvent::RefreshNotiIsland, [&refreshes] { ++refreshes; });
  Start();
  // The 99 is a marker: if it is still there after the changes at level 2, the indicator list was
  // not rewritten.
  data_->islandNotificationData = {99};
  // Island 3 is not yet notified and is also in the store list, while island 4 is marked as
  // notified. So 3 gets a banner and 4 gets none, yet both belong in the indicator list.
  const nlohmann::json harvest = {{{"island_id", 3}, {"island_name", "Cave"}, {"message", "m"}, {"notified", 0}},
                                  {{"island_id", 4}, {"island_name", "Store"}, {"message", "m"}, {"notified", 1}}};
  const nlohmann::json store = {{{"island_id", 3}, {"island_name", "Cave"}, {"message", "m"}}};

  // Level 2: neither banner nor indicators.
  data_->currentLevel = 2;
  Set("can_harvest_islands", harvest);
  Set("store_refreshed_islands", store);
  RunGameSeconds(2.f);
  EXPECT_TRUE(banners_.empty());
  EXPECT_EQ(data_->islandNotificationData, std::vector<int>{99});
  EXPECT_EQ(refreshes, 0);

  // Level 3: the next change announces the island once and lists every entry.
  data_->currentLevel = 3;
  // Raising the level on the client delivers nothing by itself. This unrelated write brings a new
  // snapshot, in which the island lists from before are looked at again.
  Set("pearl", 5);
  ASSERT_TRUE(PumpUntil([&] { return !banners_.empty(); }, 300));
  EXPECT_EQ(banners_, (std::vector<Banner>{{"icon_sailor", "Islands Refreshed", "Cave is ready!"}}));
  EXPECT_EQ(data_->islandNotificationData, (std::vector<int>{3, 4})) << "an island in both lists once";
  EXPECT_EQ(refreshes, 1);

  Set("pearl", 6);  // still listed: the indicators follow, no second banner
  RunGameSeconds(2.f);
  EXPECT_EQ(banners_.size(), 1u);
  EXPECT_EQ(refreshes, 2);
}

TEST_F(DocumentStoreTest, TheNotificationsOfTheServiceObjectServeWhenNoneIsSet) {
  // Cleared before Start, so the listener has to find the helper on its own service object.
  listener_->notificationHelper.reset();
  Start();
  Set("can_unlock_recipes", {{{"name", "Cake"}, {"id", 3}, {"message", "new"}}});
  ASSERT_TRUE(PumpUntil([&] { return !banners_.empty(); }, 300));
  EXPECT_EQ(banners_, (std::vector<Banner>{{"icon_chef", "New Recipe Unlocked", "new"}}));

  // Without any, the rest of the change is still followed.
  engine::Object::Destroy(helper_);
  messages_.clear();
  Set("can_unlock_recipes", {{{"name", "Pie"}, {"id", 4}, {"message", "pie"}}});
  Set("current_xp", 20);
  // Waits on the experience because no banner can announce the recipe any more; the banner count
  // below stays at 1.
  ASSERT_TRUE(PumpUntil([&] { return data_->currentXp == 20; }, 300));
  EXPECT_EQ(messages_, std::vector<std::string>{UIEvent::GainXP.text});
  EXPECT_EQ(banners_.size(), 1u);
}

// Records the staff intros the listener asks the tutorials to show.
class RecordingIntros : public IntroState {
 public:
  void ShowIntroByStaffId(int id, bool shouldCheckHasSeen) override { shown.emplace_back(id, shouldCheckHasSeen); }
  std::vector<std::pair<int, bool>> shown;
};

TEST_F(DocumentStoreTest, NewStaffJoinTheProfileOnceAndEveryoneButTheSailorGetsAnIntro) {
  auto* intros = serviceObject_->AddComponent<RecordingIntros>();
  ddol_->IntroController = intros;
  Start();
  // The attribute value is a JSON number here but is kept as text in the profile, so 1.5 is
  // expected back as "1.5".
  const nlohmann::json staffs = {
      {{"id", 2}, {"name", "Sailor"}, {"role", "sailor"}, {"attributes", {{{"id", 7}, {"name", "speed"}, {"value", 1.5}}}}},
      {{"id", 3}, {"name", "Server"}, {"role", "server"}, {"attributes", nlohmann::json::array()}}};
  Set("last_unlocked_staffs", staffs);
  // Waits for the second entry of the list, so the sailor before it has been dealt with as well.
  ASSERT_TRUE(PumpUntil([&] { return StaffCount(3) == 1; }, 300));
  EXPECT_EQ(StaffCount(2), 1);
  const auto& sailor = *std::find_if(data_->profileData.staffs.begin(), data_->profileData.staffs.end(),
                                     [](const Staff::StaffData& s) { return s.id == 2; });
  EXPECT_EQ(sailor.role, "sailor");
  ASSERT_EQ(sailor.attributes.size(), 1u);
  EXPECT_EQ(sailor.attributes[0].name, "speed");
  EXPECT_EQ(sailor.attributes[0].value, "1.5");

  // The true is the request to check whether the intro was already seen, so the listener leaves
  // that decision to the tutorials.
  EXPECT_EQ(intros->shown, (std::vector<std::pair<int, bool>>{{3, true}}));

  Set("pearl", 1);  // another change still listing the same staff
  RunGameSeconds(2.f);
  EXPECT_EQ(StaffCount(2), 1);
  EXPECT_EQ(StaffCount(3), 1);
  EXPECT_EQ(intros->shown.size(), 1u);
}

TEST_F(DocumentStoreTest, WhileTheBlockingIntroRunsOnlyTheExperienceFollows) {
  ddol_->IntroController = serviceObject_->AddComponent<IntroState>();
  // The intro has to be running before the listen starts, so that each snapshot of this test
  // arrives while it blocks.
  engine::Messenger::Broadcast<ViewId>(UIEvent::StartIntro, static_cast<ViewId>(30000));
  const int level = data_->profileData.level;
  Start();
  messages_.clear();
  // Experience 10 with a limit of 10 ends the level at once, so both messages are expected
  // although the new level is held back.
  Set("current_xp", 10);
  Set("xp_to_up_level", 10);
  Set("current_level", level + 1);
  Set("last_unlocked_staffs", {{{"id", 3}, {"name", "Server"}, {"role", "server"}}});
  Set("can_unlock_recipes", {{{"name", "Cake"}, {"id", 3}, {"message", "new"}}});
  // The experience is the one value that still follows, so it shows that the snapshot arrived.
  // Without this wait the checks for nothing happening would pass too early.
  ASSERT_TRUE(PumpUntil([&] { return data_->currentXp == 10; }, 300));
  EXPECT_EQ(messages_, (std::vector<std::string>{UIEvent::GainXP.text, UIEvent::EndLevel.text}));
  EXPECT_EQ(data_->profileData.level, level);
  EXPECT_EQ(StaffCount(3), 0);
  EXPECT_TRUE(views_->queue.empty());
  EXPECT_TRUE(banners_.empty());
}

TEST_F(DocumentStoreTest, ThePlayerDocumentIsReadOnlyWithItsOwnersToken) {
  const std::string other = SignInDirect("second@example.org");
  const auto otherId = localserver::FindPlayerByEmail(db_, "second@example.org").value_or(0);
  ASSERT_NE(otherId, 0);
  // A plain HTTP client shows the raw status of each answer, without the game's own handling in
  // between.
  httplib::Client client("127.0.0.1", server_.port());
  client.set_read_timeout(30, 0);  // a loaded machine may take long to answer
  const auto path = [](std::int64_t id) { return "/api/docs/kavra_staging/data/users/" + std::to_string(id); };
  struct Case {
    std::string token;
    std::int64_t id;
    int status;
  };
  // A known player asking for another's document gets 403, while a request with no token or an
  // unknown one gets 401.
  const Case cases[] = {{token_, playerId_, 200}, {other, otherId, 200}, {token_, otherId, 403},
                        {other, playerId_, 403},  {"", playerId_, 401},  {"forged", playerId_, 401}};
  for (const Case& c : cases) {
    httplib::Headers headers;
    // An empty token means that the header is left out altogether, not sent with an empty value.
    if (!c.token.empty()) headers.emplace("Authorization", "Bearer " + c.token);
    auto answer = client.Get(path(c.id), headers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << c.token << " reading " << c.id;
  }

  // The listener asked for someone else's document: no baselines, no listen.
  data_->userID = static_cast<int>(otherId);
  data_->FireStore_StartListen();
  ASSERT_TRUE(PumpUntil([&] { return Logged("Reading the player document failed"); }));
  EXPECT_FALSE(listener_->listenerRegistration().isActive());
  EXPECT_FALSE(data_->canUnlockRecipes.has_value());
}

TEST_F(DocumentStoreTest, AMissingPlayerDocumentStartsNoListen) {
  // Deleted after sign-in, so the client still holds an id and a token for a document that is
  // gone.
  db_.Prepare("DELETE FROM players WHERE id = ?").Bind(playerId_).Run();
  data_->FireStore_StartListen();
  ASSERT_TRUE(PumpUntil([&] { return Logged("does not exist"); }));
  PumpUntilIdle();
  EXPECT_FALSE(listener_->listenerRegistration().isActive());
}

TEST_F(DocumentStoreTest, ResettingThePlayerDataStopsTheListen) {
  Start();
  data_->CreateGameData();
  EXPECT_FALSE(listener_->listenerRegistration().isActive());
  Set("current_xp", 77);
  // Three seconds are longer than the poll interval, so a listen that was still running would have
  // picked up the 77.
  RunGameSeconds(3.f);
  EXPECT_NE(data_->currentXp, 77);

  // A stop while the first read is still on its way starts no listen either.
  data_->userID = static_cast<int>(playerId_);
  data_->bearerTokenSaved = token_;
  data_->FireStore_StartListen();
  // No game step lies between start and stop, so the answer can only be handled after the stop and
  // must not bring the listen back.
  data_->Listener_ResetAndStop();
  RunGameSeconds(2.f);
  EXPECT_FALSE(listener_->listenerRegistration().isActive());
}

TEST_F(DocumentStoreTest, TheDayOfTheWeekFollowsTheSharedDocument) {
  // 2024-01-01 was a Monday.
  server_.SetClock([] { return std::int64_t{1704067200} + 3600; });
  data_->CurrentDayOfWeek = 0;  // not set by the daily check yet: left alone
  Start();
  PumpUntilIdle();
  EXPECT_EQ(data_->CurrentDayOfWeek, 0);
  EXPECT_TRUE(messages_.empty());

  // Each part stops the listen first. Start waits for an active listen, and one left over would
  // satisfy it before the new read.
  data_->Listener_ResetAndStop();
  data_->CurrentDayOfWeek = 1;  // the same day: nothing
  Start();
  PumpUntilIdle();
  EXPECT_TRUE(messages_.empty());

  data_->Listener_ResetAndStop();
  // From 7 to 1 the number goes down, so a new day has to be recognised by a difference and not by
  // a larger value.
  data_->CurrentDayOfWeek = 7;
  Start();
  ASSERT_TRUE(PumpUntil([&] { return !messages_.empty(); }));
  EXPECT_EQ(data_->CurrentDayOfWeek, 1);
  EXPECT_EQ(messages_, std::vector<std::string>{RestaurantEvent::NewDay.text});
}

}  // namespace
