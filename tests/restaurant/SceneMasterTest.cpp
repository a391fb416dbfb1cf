// The restaurant's start when a loading view hands it over, the first
// tutorial's two ways in, leaving and coming back (restore or fill), and the
// camera's swipe between the dining room and the kitchen.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "frame/Utilities/TimeUtils.h"
#include "engine/ui/Camera.h"
#include "restaurant/RestaurantCameraManager.h"
#include "server/Saver.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

using Start = RestaurantSceneMaster::CustomerStart;

// Opens the restaurant scene in the ways a player can arrive and checks who is in it, what is
// shown and whether the clock runs. The way in depends on state set beforehand: the profile, the
// intro that intros_ asks for, the saved leaving time and data_->oldNormalCustomers. The usual
// order is to sign in, set that state, then call OpenRestaurant, or EnterScene, Setup and
// StartFunctioning where a test must look before a frame has passed. Clock()->canSpawnCustomer
// turning true is the sign that the start is complete. The last test covers the camera's swipes.
class SceneMasterTest : public RestaurantTest {
 protected:
  static RestaurantCameraManager* Camera() { return Master()->cameraManager.get(); }
  // Pretends the player left the restaurant this many seconds ago.
  static void LeftSecondsAgo(int seconds) {
    // Overwrites the time that leaving the restaurant saves, so a test that broadcasts the leave
    // event has to call this after the broadcast and before the scene is opened again.
    engine::PlayerPrefs::SetInt(GameData::Saver::LastTimeLeavingRestaurant,
                                Utilities::TimeUtils::GetEpochTime() - seconds);
  }
};

TEST_F(SceneMasterTest, LoadShowsTheHudAndFurnitureThenStartsTheRestaurantAndTheIntrosLater) {
  SignInWithTableAndStove();
  EnterScene();
  EXPECT_FALSE(Table(FurnitureId::Table1)->IsAvailable()) << "nothing shows before the load";
  EXPECT_TRUE(Camera()->isSwipeDisable);
  RestaurantSceneMaster::Load();
  EXPECT_EQ(StandInView::shown, 0) << "one frame later";
  Frames(2);
  // Taken two frames after Load, so the delay measured from here can come out about 0.03 s short
  // of 1.5 s; the 0.05 s tolerance covers that.
  const float started = engine::Time::time();
  EXPECT_EQ(StandInView::shown, 1) << "the HUD";
  EXPECT_TRUE(Table(FurnitureId::Table1)->gameObject->activeInHierarchy());
  EXPECT_TRUE(Stove(FurnitureId::Stove1)->gameObject->activeInHierarchy());
  EXPECT_FALSE(Table(FurnitureId::Table2)->gameObject->activeInHierarchy()) << "a table not owned stays out";
  EXPECT_FALSE(Camera()->isSwipeDisable);
  EXPECT_TRUE(Clock()->canSpawnCustomer);
  EXPECT_FALSE(Present().empty()) << "a fresh start brings the first crowd";
  EXPECT_TRUE(Logged("Fill customers"));
  EXPECT_EQ(data_->currentScene, Manager::CurrentScene::Restaurant);
  EXPECT_TRUE(PumpUntil([&] { return Received("gachapon/accessory") == 1; })) << "the staff's accessories";
  EXPECT_EQ(intros_->startLevelShows, 0);
  ASSERT_TRUE(RunUntil([&] { return intros_->startLevelShows == 1; }, 3));
  EXPECT_NEAR(engine::Time::time() - started, 1.5f, 0.05f) << "the level intros 1.5 s later";
}

TEST_F(SceneMasterTest, TheFirstTutorialStartsTheRestaurantItselfWithoutTheFirstCrowd) {
  SignInWithTableAndStove();
  // Chosen before the scene opens, because the needed intro decides which way the start goes.
  intros_->needed = ViewId::Tutorial_BuyFurnitureIngredient;
  OpenRestaurant();
  EXPECT_EQ(StandInView::shown, 1);
  EXPECT_EQ(intros_->startLevelShows, 1) << "the tutorial is shown at once";
  // 3 s is twice the delay after which an ordinary start shows the level intros, so a second
  // showing would be caught by the count below.
  Run(3);
  EXPECT_TRUE(Present().empty());
  EXPECT_FALSE(Clock()->canSpawnCustomer);
  EXPECT_TRUE(Camera()->isSwipeDisable);
  EXPECT_EQ(intros_->startLevelShows, 1);

  // When it ends: only the clock brings customers.
  Master()->StartFunctioning(false);
  EXPECT_TRUE(Clock()->canSpawnCustomer);
  EXPECT_FALSE(Camera()->isSwipeDisable);
  Run(1);
  EXPECT_TRUE(Present().empty());
  // The limit is the clock's own spawn interval plus 1 s to spare, so it follows the
  // configuration.
  ASSERT_TRUE(RunUntil([] { return !Present().empty(); }, data_->customerSpawnRateCache + 1)) << "the clock's first customer";
}

TEST_F(SceneMasterTest, AFirstLevelPlayerMissingTheFirstTableOrStoveGetsItBoughtBeforeTheRestaurantStarts) {
  struct Case {
    const char* name;
    const char* email;
    std::vector<FurnitureId> owned;
    int tablesBought, stovesBought;
    int chilliBought;  // the first recipe's, which the tutorial buys before the stove
  };
  // The chilli goes with the stove and not with the table: a player who has the stove but no table
  // gets 178 bought and nothing from the shop.
  const Case cases[] = {{"neither", "neither@example.org", {}, 1, 1, 1},
                        {"only the table", "table@example.org", {FurnitureId::Table1}, 0, 1, 1},
                        {"only the stove", "stove@example.org", {FurnitureId::Stove1}, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A different address in each case gives a different player, so what one case buys is not
    // owned in the next.
    SignInAndRead(c.email);
    for (FurnitureId id : c.owned) Buy(id);
    // Buy changes what the server holds; the profile has to be read again before the restaurant's
    // start can see it.
    ReadPlayer();
    ASSERT_EQ(data_->profileData.level, 1);
    // Clears the test's own purchases from the record. Otherwise the table bought for the second
    // case would count as an unlock of 178, where 0 is expected.
    server_.ClearReceived();
    OpenRestaurant();
    EXPECT_FALSE(Clock()->canSpawnCustomer) << "not before the purchases";
    // The purchases are several requests in a row, so the start is awaited by pumping the network
    // and not by a number of frames.
    ASSERT_TRUE(PumpUntil([] { return Clock()->canSpawnCustomer; }));
    EXPECT_EQ(Received("furniture/178/unlock"), c.tablesBought);
    EXPECT_EQ(Received("furniture/201/unlock"), c.stovesBought);
    EXPECT_EQ(Received("shop/97/buy"), c.chilliBought);
    EXPECT_TRUE(Table(FurnitureId::Table1)->gameObject->activeInHierarchy()) << "shown at once";
    EXPECT_TRUE(Stove(FurnitureId::Stove1)->gameObject->activeInHierarchy());
    const auto& owned = data_->profileData.restaurants;
    EXPECT_TRUE(std::any_of(owned.begin(), owned.end(), [](const FurnitureItem& i) { return i.id == 178; }))
        << "the profile was read again";
  }
}

TEST_F(SceneMasterTest, APlayerWhoCannotBuyThemStillGetsARestaurant) {
  SignInAndRead();
  localserver::Failure down;
  down.status = 503;
  // Injected after the sign-in, whose own profile reads must succeed; only the reads made while
  // the restaurant starts fail.
  server_.InjectFailure("me/profile", down);
  OpenRestaurant();
  ASSERT_TRUE(PumpUntil([] { return Clock()->canSpawnCustomer; })) << "open, not stuck closed";
  EXPECT_TRUE(Logged("The first table and stove could not be bought"));
  EXPECT_FALSE(Camera()->isSwipeDisable);
}

TEST_F(SceneMasterTest, AReturnWithin15SecondsRestoresWhatWasSavedAnyOtherFillsTheRoom) {
  struct Case {
    int seconds;
    bool saved;
    Start start;
  };
  // Restoring needs both an absence under 15 s and something saved: 14 s with a save restores,
  // exactly 15 s already fills, and 5 s without a save fills although the time would allow it.
  for (const Case& c : {Case{14, true, Start::Restore}, Case{15, true, Start::Fill}, Case{0, true, Start::Restore},
                        Case{5, false, Start::Fill}, Case{100, false, Start::Fill}}) {
    EXPECT_EQ(RestaurantSceneMaster::ChooseCustomerStart(c.seconds, c.saved), c.start)
        << c.seconds << " s, " << (c.saved ? "saved" : "nothing saved");
  }
}

TEST_F(SceneMasterTest, LeavingSavesTimeAndCustomersAndAShortAbsenceBringsThemBackAsTheyWere) {
  SignInWithTableAndStove();
  data_->profileData.restaurants.push_back(Owned(196, "Wooden", 19601, 4));
  OpenQuietRestaurant();
  // The order of the spawns matters: Octo comes first and takes the only table, which leaves Ika
  // waiting in the queue.
  engine::Ref<NormalCustomer> eater(Normal()->SpawnCustomer(CustomerID::Octo));
  engine::Ref<NormalCustomer> waiting(Normal()->SpawnCustomer(CustomerID::Ika));
  ASSERT_TRUE(RunUntil([&] { return eater->currentState == State::Eating; }, 30));
  // Spawned straight into the hangout area and sent out at once, since with one table a third
  // customer would otherwise have to queue. The half second of walking takes it off its hangout
  // point, so its saved place differs from where it was spawned.
  engine::Ref<NormalCustomer> leaving(
      Normal()->SpawnCustomer(CustomerID::Loona, Normal()->hangoutPoints[2]->position(), State::Hangout));
  leaving->LeaveRestaurant(false);
  Run(0.5f);
  const engine::Vector3 leavingAt = leaving->transform->position();

  // Removes any earlier leaving time, so that the one read after the broadcast is the one the
  // broadcast saved.
  engine::PlayerPrefs::DeleteKey(GameData::Saver::LastTimeLeavingRestaurant);
  engine::Messenger::Broadcast(RestaurantEvent::LeaveRestaurant);
  EXPECT_LE(GameData::Saver::LoadTimeFromLastLeavingRestaurantToNow(), 1) << "the leaving time";
  // Asserted rather than expected, because the lines below index the three records.
  ASSERT_EQ(data_->oldNormalCustomers.size(), 3u);
  // Queue first, then the tables, the hangout and the leaving customers.
  EXPECT_EQ(data_->oldNormalCustomers[0].id, CustomerID::Ika);
  EXPECT_EQ(data_->oldNormalCustomers[0].currentState, State::WaitingInLine);
  EXPECT_EQ(data_->oldNormalCustomers[1].id, CustomerID::Octo);
  EXPECT_EQ(data_->oldNormalCustomers[1].currentState, State::Eating);
  // 178 is the id of table 1, saved as a number because the table object itself belongs to the
  // scene being left.
  EXPECT_EQ(data_->oldNormalCustomers[1].selectedTableId, 178);
  EXPECT_EQ(data_->oldNormalCustomers[1].selectedRecipeId, kSpicyYakiniku);
  EXPECT_EQ(data_->oldNormalCustomers[2].currentState, State::LeaveRestaurant);

  // Back within 15 s: the scene is new, the customers are the saved ones.
  LeftSecondsAgo(5);
  // Loads the scene anew, so the customers held above belong to the old one; from here on they are
  // looked up again by id among those present.
  OpenRestaurant();
  ASSERT_TRUE(PumpUntil([] { return Clock()->canSpawnCustomer; }));
  EXPECT_TRUE(Logged("Load old customers"));
  EXPECT_TRUE(data_->oldNormalCustomers.empty());
  ASSERT_EQ(Present().size(), 3u);
  NormalCustomer* octo = nullptr;
  NormalCustomer* loona = nullptr;
  NormalCustomer* ika = nullptr;
  for (NormalCustomer* c : Present()) {
    if (c->id == CustomerID::Octo) octo = c;
    if (c->id == CustomerID::Loona) loona = c;
    if (c->id == CustomerID::Ika) ika = c;
  }
  ASSERT_TRUE(octo && loona && ika);
  EXPECT_EQ(octo->currentState, State::Eating) << "the meal starts over";
  EXPECT_EQ(Table(FurnitureId::Table1)->customerIsServingByThis.get(), octo);
  EXPECT_EQ(ika->currentState, State::WaitingInLine);
  EXPECT_EQ(loona->currentState, State::LeaveRestaurant) << "walking out again";
  // The restored customer has already walked for a few frames when it is measured, hence a
  // distance and not an exact match.
  EXPECT_LT(engine::Vector3::Distance(loona->transform->position(), leavingAt), 0.2f) << "from where it was";
  ASSERT_TRUE(RunUntil([&] { return !loona->gameObject->activeSelf(); }, 20)) << "and out through a door";
  // The customer left in the middle of its meal, before any report, and the count was not cleared
  // in between. A total of 1 therefore shows that the meal was reported after the return and not
  // twice.
  ASSERT_TRUE(RunUntil([&] { return Received("v2/shop/53/serve") == 1; }, 10)) << "the restored meal is reported";
}

// A restored customer is where the one that lived through its transitions
// was: the same state, on the same list, holding the same table and stove.
TEST_F(SceneMasterTest, ARestoredCustomerIsWhereTheOneThatLivedWas) {
  // What is compared before and after, with -1 for no table, stove or recipe. It holds ids and not
  // pointers because the tables, stoves and customers of the two scenes are different objects; the
  // defaulted comparison covers all the fields.
  struct Where {
    State state = State::Unknonwn;
    std::string list;
    int table = -1;
    bool holdsTable = false;
    int stove = -1;
    bool holdsStove = false;
    int recipe = -1;
    bool operator==(const Where&) const = default;
  };
  const auto where = [](const NormalCustomer* c) {
    Where w;
    w.state = c->currentState;
    const std::pair<const char*, const CustomerControllerNormal::List*> lists[] = {
        {"queue", &Normal()->customersInQueue},
        {"tables", &Normal()->customersHaveTable},
        {"hangout", &Normal()->customersHangout},
        {"leaving", &Normal()->customersLeave}};
    for (const auto& [name, list] : lists) {
      for (const auto& r : *list) {
        // Names are appended, not assigned, so a customer left on two lists reads as "queuetables"
        // and one entered twice as "queuequeue", and neither equals the single name.
        if (r.get() == c) w.list += name;
      }
    }
    if (c->selectedTable) {
      w.table = c->selectedTable->TableId();
      // The link runs both ways: the customer names its table and the table names its customer. A
      // restore that set just one side would show the right id but not the hold.
      w.holdsTable = c->selectedTable->customerIsServingByThis == c;
    }
    if (c->selectedStove) {
      w.stove = c->selectedStove->StoveId();
      w.holdsStove = c->selectedStove->customerThisStoveIsServing == c;
    }
    w.recipe = c->SelectedRecipeId();
    return w;
  };
  const auto print = [](const Where& w) {
    return "state " + std::to_string(static_cast<int>(w.state)) + " list " + w.list + " table " +
           std::to_string(w.table) + (w.holdsTable ? " held" : "") + " stove " + std::to_string(w.stove) +
           (w.holdsStove ? " held" : "") + " recipe " + std::to_string(w.recipe);
  };

  SignInWithTableAndStove();
  OpenQuietRestaurant();
  // Longer than the 30 s limits below, so the only stove stays busy while the others are brought
  // into place.
  data_->cookingTime = 60;
  // One cooks at table 1; one waits for the busy stove at table 2; one
  // queues for a table; one hangs out.
  engine::Ref<NormalCustomer> cooking(Normal()->SpawnCustomer(CustomerID::Octo));
  ASSERT_TRUE(cooking);
  ASSERT_TRUE(RunUntil([&] { return cooking->currentState == State::Cooking; }, 30));
  // The second table comes after Octo has started cooking at the first, so it is Gloria who gets
  // it. It goes into the profile, from which the scene opened later takes its furniture, and is
  // also made active in the scene now running.
  data_->profileData.restaurants.push_back(Owned(179));
  Master()->restaurantController->GetFurnitureToActive(FurnitureId::Table2, "Wooden", 0, 0);
  engine::Ref<NormalCustomer> waiting(Normal()->SpawnCustomer(CustomerID::Gloria));
  engine::Ref<NormalCustomer> queued(Normal()->SpawnCustomer(CustomerID::Ika));
  ASSERT_TRUE(waiting && queued);
  // At this point the server has agreed to the order but the customer holds no stove, as Octo
  // still has it.
  ASSERT_TRUE(RunUntil([&] { return waiting->currentState == State::OrderConfirmYes; }, 30));
  engine::Ref<NormalCustomer> hanging(
      Normal()->SpawnCustomer(CustomerID::Loona, Normal()->hangoutPoints[0]->position(), State::Hangout));
  hanging->Hangout();
  // Copied before the scene is left, since the customers cannot be asked afterwards. The key is
  // the customer's id, so the four have to be different characters.
  std::map<CustomerID, Where> lived;
  for (const NormalCustomer* c : {cooking.get(), waiting.get(), queued.get(), hanging.get()}) lived[c->id] = where(c);
  ASSERT_EQ(lived[CustomerID::Octo].state, State::Cooking);
  ASSERT_EQ(lived[CustomerID::Gloria].table, 179);
  ASSERT_EQ(lived[CustomerID::Ika].state, State::WaitingInLine);

  engine::Messenger::Broadcast(RestaurantEvent::LeaveRestaurant);
  // The broadcast has just saved the real time; 5 s ago is well inside the 15 s for a restore.
  LeftSecondsAgo(5);
  OpenRestaurant();
  ASSERT_TRUE(PumpUntil([] { return Clock()->canSpawnCustomer; }));
  // Stops the clock before the count, or a new arrival could be taken for a restored customer.
  Clock()->canSpawnCustomer = false;
  ASSERT_EQ(Present().size(), lived.size());
  for (const NormalCustomer* c : Present()) {
    SCOPED_TRACE(static_cast<int>(c->id));
    // Checked before the map is indexed, because indexing with an unknown id would add an empty
    // entry and compare against that.
    ASSERT_EQ(lived.count(c->id), 1u);
    EXPECT_EQ(where(c), lived[c->id]) << "restored: " << print(where(c)) << "\nlived: " << print(lived[c->id]);
  }
}

// A customer saved the moment it came in is sent in again by its spawn; it
// then orders at its table like any other.
TEST_F(SceneMasterTest, ACustomerSavedAsItCameInIsSentToATableAndOrders) {
  SignInWithTableAndStove();
  // Written by hand because this state is passed through at once on a live spawn. No table or
  // recipe is set, as the customer had none yet.
  Restaurant::SavedNormalCustomer record;
  record.id = CustomerID::Rocco;
  record.currentState = State::JustEnterRestaurant;
  record.position = {3.0f, -0.4f, 0};
  data_->oldNormalCustomers = {record};
  LeftSecondsAgo(2);
  EnterScene();
  // Setup and StartFunctioning are called directly, with no frame in between, so the checks see
  // what the restore itself did before any customer has moved.
  Master()->Setup();
  Master()->StartFunctioning(true);
  Clock()->canSpawnCustomer = false;
  ASSERT_EQ(Present().size(), 1u);
  NormalCustomer* rocco = Present().front();
  // Table 1 is free and no one is queueing, so the customer is on its way there as soon as it is
  // spawned.
  EXPECT_EQ(rocco->currentState, State::MovingToTable);
  ASSERT_TRUE(RunUntil([&] { return rocco->currentState == State::OrderWasMade; }, 20));
}

// Saved customers come back highest state first, in their saved order
// otherwise: the diner takes its table again before a customer saved as it
// came in is sent on, and the queue keeps its order with the newcomer last.
TEST_F(SceneMasterTest, SavedCustomersComeBackHighestStateFirstKeepingTheQueueOrder) {
  SignInWithTableAndStove();
  EnterScene();
  // Builds a record; the -1 defaults stand for a customer without a table or recipe.
  const auto saved = [](CustomerID id, State state, engine::Vector3 at, int table = -1, int recipe = -1) {
    Restaurant::SavedNormalCustomer record;
    record.id = id;
    record.currentState = state;
    record.position = at;
    record.selectedTableId = table;
    record.selectedRecipeId = recipe;
    return record;
  };
  // Needs the scene to be loaded, since the queue's places are asked of the controller in it.
  const engine::Vector3 queue = Normal()->QueueSlot(0);
  // Saved in an order that would go wrong if simply replayed: Rocco, first in the list, would take
  // the free table before Octo came back to it. By state, Octo comes first, then Ika and Loona,
  // and Rocco last. Ika and Loona have the same state, so equal states must keep their saved
  // order.
  data_->oldNormalCustomers = {
      saved(CustomerID::Rocco, State::JustEnterRestaurant, {3.0f, -0.4f, 0}),
      saved(CustomerID::Ika, State::WaitingInLine, queue),
      saved(CustomerID::Loona, State::WaitingInLine, queue + engine::Vector3{0, 1.11f, 0}),
      saved(CustomerID::Octo, State::Eating, Table(FurnitureId::Table1)->transform->position(), 178, kSpicyYakiniku),
  };
  LeftSecondsAgo(2);
  Master()->Setup();
  Master()->StartFunctioning(true);
  Clock()->canSpawnCustomer = false;
  ASSERT_EQ(Present().size(), 4u);
  ASSERT_NE(Table(FurnitureId::Table1)->customerIsServingByThis.get(), nullptr);
  EXPECT_EQ(Table(FurnitureId::Table1)->customerIsServingByThis->id, CustomerID::Octo);
  std::vector<CustomerID> line;
  for (const auto& c : Normal()->customersInQueue) line.push_back(c->id);
  // Rocco finds the table taken and joins behind the two who were already waiting.
  EXPECT_EQ(line, (std::vector<CustomerID>{CustomerID::Ika, CustomerID::Loona, CustomerID::Rocco}));
}

TEST_F(SceneMasterTest, ALongerAbsenceOrAReturnAfterARestartFillsTheRoom) {
  SignInWithTableAndStove();
  struct Case {
    const char* name;
    int secondsAgo;
    bool saved;
  };
  // The two ways to miss a restore: 15 s is the first second that is too late, and after a restart
  // the saved time is still stored while the customers, kept in memory only, are gone.
  for (const Case& c : {Case{"after 15 s", 15, true}, Case{"restarted", 3, false}}) {
    SCOPED_TRACE(c.name);
    // Each pass states its own saved customers, so nothing carries over from the one before.
    data_->oldNormalCustomers.clear();
    if (c.saved) {
      Restaurant::SavedNormalCustomer record;
      record.id = CustomerID::Octo;
      record.currentState = State::Hangout;
      record.position = {7.2f, -9.2f, 0};
      data_->oldNormalCustomers.push_back(record);
    }
    LeftSecondsAgo(c.secondsAgo);
    OpenRestaurant();
    ASSERT_TRUE(PumpUntil([] { return Clock()->canSpawnCustomer; }));
    EXPECT_TRUE(data_->oldNormalCustomers.empty()) << "what was saved is dropped";
    const auto counts = CustomerControllerNormal::FillCountsFor(1);
    // The count has to match exactly: the saved customer was in the hangout too, so restoring it
    // on top of the crowd would make one more.
    EXPECT_EQ(static_cast<int>(Normal()->customersHangout.size()), counts.hangout) << "the first crowd";
    EXPECT_FALSE(Present().empty()) << "never an empty restaurant";
  }
}

TEST_F(SceneMasterTest, AHorizontalSwipeMovesTheCameraOnceEachWay) {
  SignInWithTableAndStove();
  OpenQuietRestaurant();
  std::vector<std::string> moves;
  // The listeners record each broadcast in order, which shows a repeated move that the camera's
  // position alone would hide.
  auto toKitchen = engine::Messenger::AddListener(UIEvent::MoveToKitchen, [&] { moves.push_back("kitchen"); });
  auto toDining = engine::Messenger::AddListener(UIEvent::MoveToRestaurant, [&] { moves.push_back("dining"); });
  struct Case {
    engine::Vector2 from, to;
    int direction;
  };
  // From (100,100) to (160,170) the finger moves 60 across but 70 up, so it is no horizontal
  // swipe. 60 across and 10 up counts, as -1 to the right and 1 to the left. 40 across is too
  // short, and 200 straight up does not count at all.
  for (const Case& c : {Case{{100, 100}, {160, 170}, 0}, Case{{100, 100}, {160, 110}, -1}, Case{{200, 100}, {140, 90}, 1},
                        Case{{200, 100}, {160, 100}, 0}, Case{{100, 100}, {100, 300}, 0}}) {
    EXPECT_EQ(RestaurantCameraManager::SwipeDirection(c.from, c.to), c.direction)
        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
  }
  engine::Transform* camera = Camera()->mainCamera->transform;
  // Kept so that the way back can be checked against the exact starting place, with no drift
  // allowed.
  const engine::Vector3 dining = camera->position();
  // A swipe to the left, direction 1, leads to the kitchen. The second one follows before any
  // frame has run, so it has to be ignored while the camera has not yet moved.
  Camera()->OnSwipe({300, 500}, {100, 520});
  Camera()->OnSwipe({300, 500}, {100, 520});
  Run(1);
  EXPECT_EQ(moves, (std::vector<std::string>{"kitchen"})) << "already there the second time";
  EXPECT_TRUE(data_->isAtKitchen);
  EXPECT_GT(camera->position().x, dining.x + 5) << "the camera is over the kitchen";
  Camera()->OnSwipe({100, 500}, {300, 490});
  Run(1);
  EXPECT_EQ(moves, (std::vector<std::string>{"kitchen", "dining"}));
  EXPECT_FALSE(data_->isAtKitchen);
  EXPECT_EQ(camera->position(), dining);

  // Tried from the dining room with the same swipe that worked above, so the switch is the one
  // thing that can stop it.
  Camera()->Disable_CameraSliding();
  Camera()->OnSwipe({300, 500}, {100, 520});
  EXPECT_EQ(moves.size(), 2u) << "no swipes while sliding is off";
  // The listeners write to a local vector and must be gone before it is.
  engine::Messenger::RemoveListener(UIEvent::MoveToKitchen, toKitchen);
  engine::Messenger::RemoveListener(UIEvent::MoveToRestaurant, toDining);
}

}  // namespace
}  // namespace restauranttest
