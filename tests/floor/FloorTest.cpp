// The restaurant floor against the local game server: shells and their one
// claim per tap, the greedy customer's search and theft, the per-player
// floor store, litter (capacity, spawning, taps, the sweeper, its store and
// what piled up offline) and the kitchen's incentive shells.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Selectable.h"
#include "frame/Events.h"
#include "frame/Utilities/TimeUtils.h"
#include "floor/FloorScene.h"
#include "floor/IncentiveKitchenManager.h"
#include "floor/ShellOnGround.h"
#include "floor/Trash.h"
#include "staff/InkAndTrashController.h"
#include "server/Saver.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

using engine::PlayerPrefs;
using engine::Vector3;

// Works on the real floor of the restaurant scene. Tests lay shells or let litter appear, act on
// them, and then read the player's data, the local store and the requests the local server
// received.
class FloorTest : public RestaurantTest {
 protected:
  // Done in the constructor, so the floor is registered before a test opens the restaurant.
  FloorTest() { RegisterRestaurantFloor(); }
  // The server outlives the fixture's members: its clock must not read now_ after them.
  ~FloorTest() override { server_.SetClock(nullptr); }

  // Floor and Spawner are looked up on each call and not kept, because several tests enter the
  // scene again half-way through and must then see the new objects.
  static ShellOnGroundPoolManager* Floor() { return ShellOnGroundPoolManager::Instance(); }
  static TrashSystem::TrashSpawner* Spawner() { return engine::Object::FindObjectOfType<TrashSystem::TrashSpawner>(); }

  // A shell of a kind, made as its maker makes it, then laid at rest at a
  // point. Tom Dravsy's shells drop in visit 41, Cranky Inky's in 42; an old
  // one of Tom's lay on the floor from before visits were handed out.
  enum class Kind { Serve, Trash, Dravsy, Ink, Incentive, DravsyOfNoVisit };
  // Two different numbers, so that a claim with both kinds of special shell shows whether each
  // visit was sent.
  static constexpr std::int64_t kDravsyVisit = 41, kInkyVisit = 42;
  // The reward counts only for serve and incentive shells, the serve id only for the first and the
  // style id only for the second. Other kinds ignore what is passed, so callers may hand over all
  // three.
  ShellOnGroundItem* Make(Kind kind, Vector3 at, int reward = 0, std::string serveId = {}, int styleId = 0) {
    ShellOnGroundItem* shell = Floor()->SpawnShell_(at);
    switch (kind) {
      case Kind::Serve: shell->ShellMade_ByServeRecipe(reward, serveId, 3, at); break;
      case Kind::Trash: shell->ShellMade_ByTrash(); break;
      case Kind::Dravsy: shell->ShellMade_BySpecialCustomerDravsy(kDravsyVisit); break;
      case Kind::Ink: shell->ShellMade_ByInkFromCranky(kInkyVisit); break;
      case Kind::DravsyOfNoVisit: shell->ShellMade_BySpecialCustomerDravsy(); break;
      case Kind::Incentive: shell->ShellMade_ByIncentive(styleId, reward, at); break;
    }
    // Laid after its maker has run, since serve and incentive makers take a point of their own and
    // may set the shell moving. This step has the last word on where it lies.
    Lay(shell, at);
    return shell;
  }
  // Without speed or gravity the shell stays exactly at its point. The same small radius on each
  // makes what a tap reaches depend on the distances a test chose.
  static void Lay(ShellOnGroundItem* shell, Vector3 at) {
    shell->rb->SetVelocity({0, 0});
    shell->rb->SetGravityScale(0);
    shell->transform->SetPosition(at);
    shell->circleCol2D->radius = 0.2f;
  }
  // Returns copies in the order received. They stay valid after ClearReceived, and requests made
  // before the last clearing are not among them.
  std::vector<localserver::ReceivedRequest> Claims() const {
    std::vector<localserver::ReceivedRequest> out;
    for (const auto& r : server_.received()) {
      if (r.path == "/api/v2/shell/claim") out.push_back(r);
    }
    return out;
  }
  int ShellsOfKind(ShellType kind) const {
    int n = 0;
    for (ShellOnGroundItem* s : Floor()->LiveShells()) n += s->shellType == kind ? 1 : 0;
    return n;
  }
  // Reads the store of whichever player data_ names at the moment, so changing userID switches to
  // another store.
  std::string SavedFloor() const { return PlayerPrefs::GetString("SavedShells." + std::to_string(data_->userID)); }
  // Puts a comma list in a fixed order, so that lists whose order is not promised can be compared:
  // "26,24" becomes "24,26". The order is that of text, not of numbers, so "10" comes before "9".
  static std::string Sorted(const std::string& commaList) {
    std::vector<std::string> parts;
    std::string part;
    // The added comma closes the last part. Without it "24,26" would lose its 26, since a part is
    // stored only when a comma follows.
    for (char ch : commaList + ",") {
      if (ch != ',') {
        part += ch;
      } else {
        parts.push_back(part);
        part.clear();
      }
    }
    std::sort(parts.begin(), parts.end());
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
  }
  int Trash() const { return static_cast<int>(Spawner()->spawnedTrash.size()); }

  // Wednesday 2023-11-15 12:00:00 UTC, for the tests that move the server's clock.
  std::atomic<std::int64_t> now_{1'700'049'600};
};

// ---------------------------------------------------------------- collecting

TEST_F(FloorTest, OneTapCollectsTheShellsAroundItCreditsTheSumAndSendsOneClaim) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  struct Case {
    const char* name;
    std::vector<Kind> kinds;  // the first is tapped; all lie together
    std::int64_t credit;
    const char *trash, *serves, *customers, *styles, *visits;
    const char* trashReward = nullptr;  // the configuration's shells per piece of trash, where a case sets it
  };
  // A serve shell is worth 12, a style's incentive 7, trash what the
  // configuration says, a special customer's shell 1000.
  const int litter = data_->Get_SHELL_REWARD_CLEAN_TRASH();
  // With a reward of 1, paying per piece and merely counting pieces would look the same.
  ASSERT_GT(litter, 1);
  const std::vector<Case> cases = {
      {"a serve shell, two trash and Tom Dravsy's", {Kind::Serve, Kind::Trash, Kind::Trash, Kind::Dravsy},
       1012 + 2 * litter, "2", "serve-a", "26", "0", "41"},
      {"a lone shell", {Kind::Trash}, litter, "1", "0", "0", "0", "<none>"},
      {"two specials, whichever is tapped", {Kind::Dravsy, Kind::Ink}, 2000, "0", "0", "24,26", "0", "41,42"},
      {"a serve shell tapped beside Tom Dravsy's", {Kind::Serve, Kind::Dravsy}, 1012, "0", "serve-a", "26", "0",
       "41"},
      {"an incentive shell", {Kind::Incentive}, 7, "0", "0", "0", "19601", "<none>"},
      {"a special customer's shell of no visit pays nothing", {Kind::Trash, Kind::DravsyOfNoVisit}, litter, "1", "0",
       "0", "0", "<none>"},
      {"two trash where the configuration pays 5 for one", {Kind::Trash, Kind::Trash}, 10, "2", "0", "0", "0",
       "<none>", "5"},
  };
  float x = 2.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.ClearReceived();
    // The shells of one case share a single point, and the next case lies 6 units further on: x is
    // 2, 8, 14 and so on up to 38 for the seventh.
    const Vector3 at{x, -9.0f, 0};
    x += 6.0f;  // every case well apart from the others
    std::vector<ShellOnGroundItem*> made;
    for (Kind k : c.kinds) made.push_back(Make(k, at, k == Kind::Serve ? 12 : 7, "serve-a", 19601));
    for (auto& entry : data_->configs) {
      // The value is changed after the shells are made and before the tap, so a credit of 2 times
      // 5 shows that the rate is not fixed when a shell is made. It is not put back, so a case
      // that sets it has to come after those that count on litter.
      if (c.trashReward != nullptr && entry.name == DataManager::SHELL_REWARD_CLEAN_TRASH) entry.value = c.trashReward;
    }
    // Lets a frame pass with the shells in place, as the tap finds its neighbours through a
    // physics query.
    Frames(1);
    const std::int64_t before = data_->shell;
    made.front()->TapOnShell();
    // Compared before any request is pumped: the credit is given at the tap and does not wait for
    // the server's answer.
    EXPECT_EQ(data_->shell, before + c.credit);
    ASSERT_TRUE(PumpUntilIdle());
    const auto claims = Claims();
    ASSERT_EQ(claims.size(), 1u) << "one claim per tap";
    EXPECT_EQ(Field(claims[0], "trash"), c.trash);
    EXPECT_EQ(Field(claims[0], "shell_serve_ids"), c.serves);
    // In the order the collection found them, which the physics query decides.
    EXPECT_EQ(Sorted(Field(claims[0], "customer_ids")), c.customers);
    EXPECT_EQ(Sorted(Field(claims[0], "visit_ids")), c.visits);
    EXPECT_EQ(Field(claims[0], "style_ids"), c.styles);
    EXPECT_NE(Field(claims[0], "claim_id"), "<none>");
    Frames(1);
    EXPECT_TRUE(Floor()->LiveShells().empty());
    // An emptied floor is stored as an empty list, not left as it was. Otherwise the collected
    // shells would come back on the next entry.
    EXPECT_EQ(SavedFloor(), R"({"shells":[]})");
  }
}

TEST_F(FloorTest, ACustomersServeShellLandsOnTheFloorWithItsServeId) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  // The controller's callbacks are called directly, so no customer has to walk in, eat and pay.
  // The two shells appear in LiveShells in the order of these calls, which the indexes below
  // depend on.
  Normal()->onServeShell(ServeShell{{5, -8, 0}, {5.75f, -8, 0}, 12, "serve-b", CustomerID::UNKNOWN});
  Normal()->onIncentiveShell(IncentiveShell{{6, -8, 0}, {6, -9, 0}, 19601, 4});
  ASSERT_EQ(Floor()->LiveShells().size(), 2u);
  const ShellOnGroundItem* serve = Floor()->LiveShells()[0];
  EXPECT_EQ(serve->shellType, ShellType::ServeRecipe);
  EXPECT_EQ(serve->shellReward, 12);
  EXPECT_EQ(serve->shellServeID, "serve-b");
  const ShellOnGroundItem* incentive = Floor()->LiveShells()[1];
  EXPECT_EQ(incentive->shellType, ShellType::Incentive);
  EXPECT_EQ(incentive->incentiveStyleID, 19601);
  // Thrown, they come to rest on the floor and draw there.
  Run(2);
  // A sleeping body has stopped moving, so the height used for the drawing order below is the
  // final one.
  EXPECT_TRUE(serve->rb->IsSleeping());
  EXPECT_EQ(serve->shellSprite->sortingLayerName, "Indoors");
  EXPECT_EQ(serve->shellSprite->sortingOrder, ShellOnGroundItem::SortingOrderAt(serve->transform->position().y));
}

TEST_F(FloorTest, ShellsBelowTheKitchensEdgeAnnounceThemselvesAfterAMoment) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  int heard = 0;
  auto token = engine::Messenger::AddListener(RestaurantEvent::NewShellSpawnedInRestaurant, [&heard] { ++heard; });
  // The two shells lie on either side of the limit. One at exactly 37 makes no announcement, so
  // the comparison is a strict one.
  Make(Kind::Trash, {36.9f, -9, 0});
  Make(Kind::Trash, {37.0f, -9, 0});
  // Silence at 0.3 s and one message at 0.4 s place the delay between the two.
  Run(0.3f);
  EXPECT_EQ(heard, 0);
  Run(0.1f);
  EXPECT_EQ(heard, 1) << "only the shell below x = 37";
  engine::Messenger::RemoveListener(RestaurantEvent::NewShellSpawnedInRestaurant, token);
}

// ---------------------------------------------------------------- the greedy customer

TEST_F(FloorTest, TheGreedyCustomerFindsTheNearestReachableShell) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  EXPECT_EQ(Floor()->SCus_Greedy_FindNearestShell({0, 0, 0}), nullptr) << "an empty floor";
  ShellOnGroundItem* far = Make(Kind::Trash, {10, -10, 0});
  // Seen from (4, -8) this shell and the next are both 2 away, one below and one above. The first
  // made must win, so a later shell replaces the best only when it is strictly nearer.
  ShellOnGroundItem* tieFirst = Make(Kind::Trash, {4, -10, 0});
  ShellOnGroundItem* tieSecond = Make(Kind::Trash, {4, -6, 0});
  ShellOnGroundItem* edge = Make(Kind::Trash, {37.0f, -8, 0});
  Make(Kind::Trash, {37.5f, -8, 0});
  // The 5 in z is there to show that depth does not upset the tie, as both shells are equally far
  // in it.
  EXPECT_EQ(Floor()->SCus_Greedy_FindNearestShell({4, -8, 5}), tieFirst->transform) << "a tie goes to the first";
  EXPECT_EQ(Floor()->SCus_Greedy_FindNearestShell({9, -10, 0}), far->transform);
  // The shell at 37.5 is only 0.5 away and the one at 37 a full 1, yet the nearer is passed over
  // as out of reach. Here 37 itself is included, unlike in the announcement of new shells.
  EXPECT_EQ(Floor()->SCus_Greedy_FindNearestShell({38, -8, 0}), edge->transform) << "x = 37 is reachable, 37.5 not";
  (void)tieSecond;
}

TEST_F(FloorTest, AStolenShellIsNeverClaimedNorSaved) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  ShellOnGroundItem* kept = Make(Kind::Trash, {5, -9, 0});
  // At 0.2 apart with a radius of 0.2 each, the two overlap, so a tap on the first would normally
  // take this one too.
  ShellOnGroundItem* stolen = Make(Kind::Dravsy, {5.2f, -9, 0});
  Frames(1);
  stolen->StealByGreedy();
  // No frame runs between the theft and this read, so the store must be rewritten inside the theft
  // itself. A program ended right after it cannot bring the shell back.
  EXPECT_EQ(nlohmann::json::parse(SavedFloor())["shells"].size(), 1u) << "off the stored floor at once";
  server_.ClearReceived();
  const std::int64_t before = data_->shell;
  kept->TapOnShell();  // within the 0.13 s the stolen shell still shows
  // The litter reward alone. The 1000 of the stolen shell must not be in it, although that shell
  // is still in the scene.
  EXPECT_EQ(data_->shell, before + data_->Get_SHELL_REWARD_CLEAN_TRASH());
  ASSERT_TRUE(PumpUntilIdle());
  ASSERT_EQ(Claims().size(), 1u);
  EXPECT_EQ(Field(Claims()[0], "customer_ids"), "0");
  Run(0.2f);
  EXPECT_EQ(engine::Object::FindObjectsOfType<ShellOnGroundItem>().size(), 0u);
}

// ---------------------------------------------------------------- the stored floor

TEST_F(FloorTest, TheFloorIsStoredAsItChangesAndComesBackForItsPlayerOnly) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  const int me = data_->userID;
  // Three kinds, each with a field of its own to carry over: a serve id, a visit and a style.
  Make(Kind::Serve, {4, -9, 0}, 12, "serve-c");
  Make(Kind::Dravsy, {6, -11, 0});
  Make(Kind::Incentive, {8, -13, 0}, 4, {}, 19601);
  // Read from the shell and not assumed, then compared after the return, to prove that the turn is
  // stored along with the place.
  const float turned = Floor()->LiveShells()[0]->transform->rotation().EulerZDegrees();
  Frames(1);
  // Stored without leaving: the program may be killed at any time.
  const nlohmann::json stored = nlohmann::json::parse(SavedFloor());
  ASSERT_EQ(stored["shells"].size(), 3u);
  const nlohmann::json& first = stored["shells"][0];
  // The first shell is a serve one, yet it must also have the members for styles and visits. Each
  // shell is written with the full set, whatever its kind.
  for (const char* member : {"position", "rotation", "prefabName", "shellType", "shellReward", "shellServeID",
                             "specialCustomerID", "incentiveStyleID", "specialVisitID"}) {
    EXPECT_TRUE(first.contains(member)) << member;
  }
  EXPECT_EQ(first["prefabName"], "Shell");
  // The kind is stored as a number, so renumbering the kinds would turn shells on floors already
  // stored into others.
  EXPECT_EQ(first["shellType"], 2);
  EXPECT_EQ(first["shellServeID"], "serve-c");
  EXPECT_EQ(stored["shells"][1]["specialCustomerID"], 26);
  EXPECT_EQ(stored["shells"][1]["specialVisitID"], kDravsyVisit);
  EXPECT_EQ(stored["shells"][2]["incentiveStyleID"], 19601);

  EnterScene();  // leave and come back
  Frames(1);
  auto back = Floor()->LiveShells();
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0]->shellType, ShellType::ServeRecipe);
  EXPECT_EQ(back[0]->shellReward, 12);
  EXPECT_EQ(back[0]->shellServeID, "serve-c");
  EXPECT_NEAR(back[0]->transform->position().x, 4, 1e-4);
  EXPECT_NEAR(back[0]->transform->position().y, -9, 1e-4);
  EXPECT_NEAR(back[0]->transform->rotation().EulerZDegrees(), turned, 1e-3);
  // The customer's id and the visit both have to survive the store, because a special shell
  // without a visit pays nothing when it is collected.
  EXPECT_EQ(back[1]->customerID, 26);
  EXPECT_EQ(back[1]->specialVisitID, kDravsyVisit);
  EXPECT_EQ(back[2]->incentiveStyleID, 19601);
  // Collected after the return, they claim as before.
  server_.ClearReceived();
  back[1]->TapOnShell();
  ASSERT_TRUE(PumpUntilIdle());
  ASSERT_EQ(Claims().size(), 1u);
  EXPECT_EQ(Field(Claims()[0], "customer_ids"), "26");
  EXPECT_EQ(Field(Claims()[0], "visit_ids"), "41");

  // Another player on this device gets a clean floor, and his own store.
  data_->userID = me + 1;
  EnterScene();
  Frames(1);
  EXPECT_TRUE(Floor()->LiveShells().empty());
  // Entering as someone else must neither show nor erase the first player's floor.
  EXPECT_TRUE(PlayerPrefs::HasKey("SavedShells." + std::to_string(me)));
}

TEST_F(FloorTest, AStoredFloorThatDoesNotReadIsDroppedAndUnknownKindsAreLeftOut) {
  SignInWithTableAndStove();
  const std::string key = "SavedShells." + std::to_string(data_->userID);
  // Broken text is put in place before the restaurant opens, so that loading the floor is what
  // meets it.
  PlayerPrefs::SetString(key, "{\"shells\":[");
  OpenQuietRestaurant();
  EXPECT_TRUE(Floor()->LiveShells().empty());
  // The unreadable store is removed as well as ignored, so the next entry does not meet it again.
  EXPECT_FALSE(PlayerPrefs::HasKey(key));

  // Kinds 0 and 7 are dropped one by one without losing the rest. The third entry has only a kind
  // and a position, so the members it lacks do not keep it from being read.
  const auto read = ShellOnGroundPoolManager::FromJson(
      R"({"shells":[{"shellType":0},{"shellType":7},{"shellType":1,"position":{"x":1,"y":2,"z":0}}]})");
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->shells.size(), 1u);
  EXPECT_EQ(read->shells[0].position.y, 2);
  EXPECT_EQ(ShellOnGroundPoolManager::KeyFor(0), "") << "no player, no store";
}

// ---------------------------------------------------------------- litter

TEST_F(FloorTest, LitterAppearsUpToItsCapacityAndATapLeavesAShellAndCountsTheMission) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  // The counts below are written for a capacity of 3, so another setting stops the test here and
  // not in a confusing place later.
  ASSERT_EQ(data_->MaxTrashSpawnCapacity, 3);
  const float every = data_->TrashSpawnIntervalSeconds;
  // The extra 0.1 s carries the run safely past the moment the first piece is due.
  Run(every + 0.1f);
  EXPECT_EQ(Trash(), 1);
  // Four intervals have now passed, but the fourth piece finds the floor full.
  Run(every * 3);
  EXPECT_EQ(Trash(), 3) << "the capacity holds";
  TrashSystem::TrashItem* item = Spawner()->spawnedTrash[0].get();
  // Copied before the tap, because the piece is on its way out afterwards.
  const Vector3 where = item->transform->position();
  server_.ClearReceived();
  item->OnTap();
  EXPECT_EQ(Trash(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("TrashCount" + std::to_string(data_->userID)), 2) << "stored as it went";
  ASSERT_EQ(ShellsOfKind(ShellType::Trash), 1);
  const Vector3 shell = Floor()->LiveShells()[0]->transform->position();
  // The shell appears 0.2 above the piece and at most 0.1 to either side. The 1e-4 allows for
  // rounding.
  EXPECT_NEAR(shell.y, where.y + 0.2f, 1e-4);
  EXPECT_LE(std::abs(shell.x - where.x), 0.1f + 1e-4);
  ASSERT_TRUE(PumpUntilIdle());
  int missions = 0;
  for (const auto& r : server_.received()) missions += r.path == "/api/task/progress" ? 1 : 0;
  EXPECT_EQ(missions, 1);
  Run(0.2f);
  EXPECT_TRUE(item == nullptr || engine::Object::FindObjectsOfType<TrashSystem::TrashItem>().size() == 2u);
  Run(every);
  // A full floor only holds new pieces back: once a tap makes room, one more interval fills it.
  EXPECT_EQ(Trash(), 3) << "room again after a removal";
}

// The missions count what the server saw: the day the restaurant was opened
// (no report at quit needed, so a session ended by a kill loses nothing) and
// the litter whose shells the claims paid.
TEST_F(FloorTest, TheMissionsCountTheDaysTheRestaurantOpenedAndTheLitterCleanedUp) {
  // Set before signing in, so that the server already dates the first reading of the profile by
  // now_.
  server_.SetClock([this] { return now_.load(); });
  SignInWithTableAndStove();  // the entry loading's full profile
  OpenQuietRestaurant();
  // Asks the server for the daily tasks or the achievements and returns the progress of one
  // mission. The answer is written into locals by reference, so the lambda pumps until it has come
  // before it reads them. An unknown id fails the test and gives -1, which no expected value
  // matches.
  const auto progress = [&](bool achievements, int id) {
    GameData::TaskData list;
    bool done = false;
    const auto got = [&](GameData::TaskData answer) {
      list = std::move(answer);
      done = true;
    };
    if (achievements) api_->GetAchievementData(got, nullptr);
    else api_->GetTaskData(got, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    for (const auto& task : list.tasks) {
      if (task.id == id) return task.progress;
    }
    ADD_FAILURE() << "no mission " << id;
    return -1;
  };
  EXPECT_EQ(progress(false, 1), 1) << "Open the restaurant today, while in it";

  // Three pieces of litter tapped; their shells collected.
  Run(data_->TrashSpawnIntervalSeconds * 3 + 0.1f);
  now_ += 100;
  ASSERT_EQ(Trash(), 3);
  // A copy of the list, because each tap takes its piece out of spawnedTrash and would disturb a
  // loop running over the original.
  const auto litter = Spawner()->spawnedTrash;
  for (const auto& item : litter) item->OnTap();
  Run(0.5f);
  while (!Floor()->LiveShells().empty()) Floor()->LiveShells().front()->button->onClick.Invoke();
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(progress(false, 3), 3) << "Clean up 5 pieces of trash";
  // The same three pieces count for the daily task and for the long-running achievement.
  EXPECT_EQ(progress(true, 105), 3);

  // The program is killed (no quit, no report); the next day's session.
  now_ += 86'400;
  // Reading the profile is all that happens on the second day; the restaurant scene is not entered
  // again. With the clock a full day on, at 12:01:40, that reading alone raises the count of days
  // from 1 to 2.
  ReadPlayer();
  EXPECT_EQ(progress(true, 107), 2) << "Open the restaurant on 7 days";
  // Shows that the days were counted without the program ever sending a login report.
  int loginReports = 0;
  for (const auto& r : server_.received()) loginReports += Field(r, "type") == "login" ? 1 : 0;
  EXPECT_EQ(loginReports, 0);
}

TEST_F(FloorTest, TheSweepersTouchRemovesLitterWithoutAShellAndTheFirstTutorialsTapPaysNone) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  Run(data_->TrashSpawnIntervalSeconds * 2 + 0.1f);
  ASSERT_EQ(Trash(), 2);
  auto* registry = GameController::StaffController::InkAndTrashController::Instance();
  // The registry lists litter alongside the spawner, and both must shrink together. A piece left
  // in only one of them would still be there for whoever uses that list.
  ASSERT_EQ(registry->trashes.size(), 2u);

  TrashSystem::TrashItem* swept = Spawner()->spawnedTrash[0].get();
  auto* sweeper = engine::GameObject::Create("SweeperTrigger");
  sweeper->tag = "Sweeper";
  sweeper->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* box = sweeper->AddComponent<engine::BoxCollider2D>();
  box->isTrigger = true;
  box->size = {0.5f, 0.5f};
  // Moved onto the piece only when fully set up, so the touch begins with the tag and the trigger
  // already in place.
  sweeper->transform->SetPosition(swept->transform->position());
  Frames(2);
  EXPECT_EQ(Trash(), 1);
  EXPECT_EQ(registry->trashes.size(), 1u);
  EXPECT_EQ(ShellsOfKind(ShellType::Trash), 0) << "the sweeper earns no shell";
  // Removed before the next part, so that it cannot sweep the piece that is about to be tapped.
  engine::Object::Destroy(sweeper);

  engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::Tutorial_BuyFurnitureIngredient);
  // The tap must still clear the piece away. Only the shell is withheld during this tutorial.
  Spawner()->spawnedTrash[0]->OnTap();
  EXPECT_EQ(Trash(), 0);
  EXPECT_EQ(ShellsOfKind(ShellType::Trash), 0) << "no shell in the first tutorial";
  Run(data_->TrashSpawnIntervalSeconds + 0.1f);
  EXPECT_EQ(Trash(), 0) << "nor new litter";
  engine::Messenger::Broadcast(UIEvent::EndIntro);
}

TEST_F(FloorTest, LitterIsStoredPerPlayerAndComesBackWithinTheCapacity) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  const int me = data_->userID;
  Run(data_->TrashSpawnIntervalSeconds * 2 + 0.1f);
  ASSERT_EQ(Trash(), 2);
  // Keys hold the player's id and the piece's place in the list, so player 12's first piece has
  // its x under "Trash_12_0_posX".
  const std::string item0 = "Trash_" + std::to_string(me) + "_0";
  EXPECT_EQ(PlayerPrefs::GetInt("TrashCount" + std::to_string(me)), 2) << "stored as it appeared";
  const Vector3 first = Spawner()->spawnedTrash[0]->transform->position();
  EXPECT_EQ(PlayerPrefs::GetFloat(item0 + "_posX"), first.x);
  EXPECT_EQ(PlayerPrefs::GetFloat(item0 + "_posY"), first.y);
  EXPECT_EQ(PlayerPrefs::GetString(item0 + "_prefabName"), Spawner()->spawnedTrash[0]->GetPrefabName());

  // Sent before entering again, as it is when a player really leaves, so that whatever listens for
  // it does its saving first.
  engine::Messenger::Broadcast(RestaurantEvent::LeaveRestaurant);
  EnterScene();
  ASSERT_EQ(Trash(), 2);
  const Vector3 back = Spawner()->spawnedTrash[0]->transform->position();
  EXPECT_EQ(back.x, first.x);
  EXPECT_EQ(back.y, first.y);
  EXPECT_EQ(back.z, 0);

  // A stored count beyond the capacity brings back as many as it allows; the
  // keys past them go.
  const std::string u = std::to_string(me);
  // Writes a store larger than the floor allows, with pieces at x 3, 4, 5, 6 and 7. The first
  // three come back, the count is corrected to 3 and the keys of the last one are gone.
  PlayerPrefs::SetInt("TrashCount" + u, 5);
  for (int i = 0; i < 5; ++i) {
    const std::string key = "Trash_" + u + "_" + std::to_string(i);
    PlayerPrefs::SetFloat(key + "_posX", 3.0f + i);
    PlayerPrefs::SetFloat(key + "_posY", -10.0f);
    PlayerPrefs::SetString(key + "_prefabName", "Trash_Banana");
  }
  EnterScene();
  EXPECT_EQ(Trash(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("TrashCount" + u), 3);
  EXPECT_FALSE(PlayerPrefs::HasKey("Trash_" + u + "_4_posX"));

  // Another player's litter never shows, and his own does not overwrite this one's.
  data_->userID = me + 1;
  EnterScene();
  EXPECT_EQ(Trash(), 0);
  // The new player's floor starts empty, so the restaurant is set running here by hand to let a
  // piece appear, with customers switched off to keep it quiet.
  Master()->StartFunctioning(false);
  Clock()->canSpawnCustomer = false;
  Run(data_->TrashSpawnIntervalSeconds + 0.1f);
  ASSERT_EQ(Trash(), 1);
  data_->userID = me;
  EnterScene();
  // The other player's single piece went under his own keys, so this player's three are untouched
  // and still begin at x 3.
  ASSERT_EQ(Trash(), 3);
  EXPECT_EQ(Spawner()->spawnedTrash[0]->transform->position().x, 3.0f);
}

TEST_F(FloorTest, LitterPilesUpOnceForTheTimeAway) {
  struct Case {
    int away;
    float interval;
    int capacity;
    int pieces;
  };
  // The count is the number of whole intervals away, held to the capacity. 29 s of 30 give 0, 65 s
  // give 2, and 3600 s would give 120 but are cut to 3. An interval of 0 gives none, so it is
  // never divided by.
  for (const Case& c : std::vector<Case>{{0, 30, 3, 0}, {29, 30, 3, 0}, {65, 30, 3, 2}, {3600, 30, 3, 3}, {100, 0, 3, 0}}) {
    EXPECT_EQ(TrashSystem::TrashSpawner::OfflineCount(c.away, c.interval, c.capacity), c.pieces) << c.away;
  }
  SignInWithTableAndStove();
  // Stored before the restaurant opens, because the time away is worked out on the way in.
  PlayerPrefs::SetInt(GameData::Saver::LastTimeLeavingRestaurant, Utilities::TimeUtils::GetEpochTime() - 65);
  OpenQuietRestaurant();
  Frames(2);
  EXPECT_EQ(Trash(), 2);
  // The number waiting is back at zero once the pieces lie on the floor, so it cannot be laid out
  // a second time.
  EXPECT_EQ(data_->TrashCountOfflineEarnings, 0) << "added once";
}

// ---------------------------------------------------------------- the kitchen's incentive

TEST_F(FloorTest, TheKitchenDropsAnIncentiveShellAfter65SecondsThenEvery60) {
  SignInWithTableAndStove();
  // The piece has to be owned before the scene opens in order to stand in the kitchen. Its last
  // two numbers are the style and the reward, which the dropped shell must carry.
  data_->profileData.kitchens.push_back(Owned(209, "Wooden", 20901, 3));
  OpenQuietRestaurant();
  auto* manager = engine::Object::FindObjectOfType<IncentiveKitchenManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(data_->timeKitchenIncentiveSec, 60);
  // Stopping at 64.8 s and again at 65.2 s encloses the first drop. The next is due at 125 s, and
  // the run of 60 ends just after it at 125.2 s.
  Run(64.8f);
  EXPECT_EQ(ShellsOfKind(ShellType::Incentive), 0);
  Run(0.4f);
  ASSERT_EQ(ShellsOfKind(ShellType::Incentive), 1);
  const ShellOnGroundItem* shell = Floor()->LiveShells()[0];
  EXPECT_EQ(shell->incentiveStyleID, 20901);
  EXPECT_EQ(shell->shellReward, 3);
  Run(60);
  EXPECT_EQ(ShellsOfKind(ShellType::Incentive), 2) << "not capped";
  // Restyled to a style that pays nothing, the piece is no longer chosen.
  for (const auto& piece : manager->incentiveFurniture) {
    // Only furniture now standing in the scene is restyled, which is also the furniture the
    // manager chooses from.
    if (piece->gameObject->activeInHierarchy()) piece->ChangeStyle_AndSetupIncentive("Wooden", 0, 0);
  }
  // With no paying piece left the choice is null, and the drop due during the next 60 s must pass
  // without a shell.
  EXPECT_EQ(manager->GetRandomActiveFurnitureWithIncentive(), nullptr);
  Run(60);
  EXPECT_EQ(ShellsOfKind(ShellType::Incentive), 2);
}

}  // namespace
}  // namespace restauranttest
