// The special customers' frame and the trouble-makers in the restaurant
// scene as the game builds it, against the local game server: walking in to
// the waiting point, the first tap's intro, hanging out, chasing out by taps
// and by the sweeper's touch, the mission reports, the chase of diners, the
// ink and its shell, the theft of shells, and the save and restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Events.h"
#include "frame/StaffID.h"
#include "local_server/Database.h"
#include "restaurant/SpecialCustomer.h"
#include "floor/FloorScene.h"
#include "floor/ShellOnGround.h"
#include "specials/InkOnGroundItem.h"
#include "specials/SpecialCustomerChasable.h"
#include "specials/SpecialScene.h"
#include "specials/TroubleMakers.h"
#include "staff/InkAndTrashController.h"
#include "staff/RestaurantStaff.h"
#include "staff/StaffController.h"
#include "staff/Staff_Sweeper_Controller.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {
namespace {

using engine::Vector2;
using engine::Vector3;
using GameController::StaffController::InkAndTrashController;
using GameData::Saver;

// The restaurant fixture with staff, floor and special customers added. A test calls Open, naming
// the customers whose intro counts as seen, and then Bring for one that is still walking in or
// HangingOut for one already making trouble. Requests are counted at the local server, and time
// passes only through the run and pump helpers, so what a test checks right after a call is the
// state before the next frame.
class SpecialTest : public RestaurantTest {
 protected:
  SpecialTest() {
    RegisterRestaurantStaff();
    RegisterRestaurantFloor();
    RegisterRestaurantSpecials();
    // The intro comics and dialogs, as stand-ins that count their showings.
    for (ViewId id : {ViewId::IntroSCustomer_Cranky_Commic, ViewId::IntroSCustomer_Bully_Commic,
                      ViewId::IntroSCustomer_Greedy_Commic, ViewId::IntroSCustomer_Cranky_Dialog,
                      ViewId::IntroSCustomer_Bully_Dialog, ViewId::IntroSCustomer_Greedy_Dialog}) {
      views_->viewAssets->views.push_back({id, kStandInPrefab});
    }
    engine::Messenger::AddListener(RestaurantEvent::BadCustomerHangout, this, &SpecialTest::HeardHangout);
  }
  ~SpecialTest() override {
    // The messenger is shared by the whole program and holds a pointer to this fixture, so the
    // listener has to go before the fixture does, or a later broadcast would call into a destroyed
    // object.
    engine::Messenger::RemoveListener(RestaurantEvent::BadCustomerHangout, this, &SpecialTest::HeardHangout);
  }
  void HeardHangout() { ++hangouts_; }

  // A quiet restaurant; the player has seen the intros of these customers.
  void Open(std::vector<CustomerID> seen = {}) {
    // The sign-in comes first because the seen marks are stored for the current player; the
    // restaurant opens last, so the marks are there before any customer comes in.
    SignInWithTableAndStove();
    for (CustomerID id : seen) MarkSeen(id);
    OpenQuietRestaurant();
  }
  // An intro has two parts, each with its own mark, and both are needed: with the comic alone
  // marked, a customer still waits for its dialog and takes no chase-out taps.
  static void MarkSeen(CustomerID id) {
    Saver::Save(static_cast<int>(id), Saver::MAP_SUFFIX.at(Saver::Suffix::CustomerIntroComic));
    Saver::Save(static_cast<int>(id), Saver::MAP_SUFFIX.at(Saver::Suffix::CustomerIntroDialog));
  }
  // Sets (or, with no value, removes) one of the profile's attributes of a customer.
  void SetAttribute(CustomerID id, const std::string& name, std::optional<std::string> value) {
    // Any entry of that name is removed before the new one is added, so the list never holds two.
    // If the profile has no customer with this id, nothing changes.
    for (CustomerData& c : data_->profileData.customers) {
      if (c.id != static_cast<int>(id)) continue;
      auto& list = c.attributes;
      list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& a) { return a.attributeName == name; }),
                 list.end());
      if (value) {
        CustomerAttribute a;
        a.attributeName = name;
        a.valueStr = *value;
        list.push_back(a);
      }
    }
  }

  template <class T = SpecialCustomer>
  T* Bring(CustomerID id) {
    // Returns while the customer is still on its way in. The result is null if nothing was spawned
    // or if the customer is not a T, which is why callers check it.
    SpecialCustomer* c = Special()->SpawnCustomer(id);
    EXPECT_NE(c, nullptr);
    return dynamic_cast<T*>(c);
  }
  bool Arrives(SpecialCustomer* c, float seconds = 20) {
    // Any other state ends the wait, including leaving after the server turned the visit down, so
    // callers check the state they expect afterwards.
    return RunUntil([c] { return c->currentState != State::MoveToWaitingPoint; }, seconds);
  }
  // A customer that came and whose intro was seen hangs out on arrival.
  template <class T>
  T* HangingOut(CustomerID id) {
    // The id must have been marked as seen, or the customer stops at its point in
    // WaitingForInteract and the state check below fails.
    T* c = Bring<T>(id);
    EXPECT_TRUE(Arrives(c));
    EXPECT_EQ(c->currentState, State::Hangout);
    return c;
  }
  void Tap(SpecialCustomer* c) {
    // Calls the click handler directly, so neither the position on screen nor anything lying in
    // front matters. Time then moves on by 0.3 s, which a test of exact timing has to allow for.
    c->OnClick();
    Run(0.3f);  // the press feedback
  }

  // Counts the progress reports of one type for one customer since the requests were last cleared.
  // The server keeps fields as text, so the id is compared as a string.
  int Reported(const std::string& type, CustomerID id) const {
    int n = 0;
    for (const auto& r : server_.received()) {
      if (r.path == "/api/task/progress" && Field(r, "type") == type &&
          Field(r, "customer_id") == std::to_string(static_cast<int>(id))) {
        ++n;
      }
    }
    return n;
  }

  // A normal customer standing at a point in a state.
  NormalCustomer* Diner(Vector3 at, State state, CustomerID who = CustomerID::Chuckles) {
    NormalCustomer* c = Normal()->SpawnCustomer(who, at, state);
    EXPECT_NE(c, nullptr);
    c->ChangeState(state);  // one just come in has already gone on its way
    return c;
  }
  // A stand-in for the sweeper's trigger.
  static engine::GameObject* SweeperTouch(Vector3 at) {
    // The tag marks this object as the sweeper, so no hired sweeper is needed. The caller moves it
    // and destroys it.
    auto* go = engine::GameObject::Create("SweeperTouch");
    go->tag = "Sweeper";
    go->transform->SetPosition(at);
    // A kinematic body takes part in trigger contacts but is not moved by gravity or by
    // collisions, so the object stays where the test puts it.
    go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->isTrigger = true;
    box->size = {0.8f, 0.8f};
    return go;
  }
  static ShellOnGroundPoolManager* Floor() { return ShellOnGroundPoolManager::Instance(); }
  static ShellOnGroundItem* LyingShell(Vector3 at) {
    // Makes a shell as trash would and then brings it to rest: with no gravity and no velocity it
    // stays at the given point, and the distances a test relies on hold. The position is set once
    // more after that, in case making the shell moved it.
    ShellOnGroundItem* shell = Floor()->SpawnShell_(at);
    shell->ShellMade_ByTrash();
    shell->rb->SetGravityScale(0);
    shell->rb->SetVelocity({0, 0});
    shell->transform->SetPosition(at);
    shell->circleCol2D->radius = 0.2f;
    return shell;
  }
  // Entries whose blot is gone are skipped. The order of the list is kept, so the last element is
  // the blot added last.
  static std::vector<InkOnGroundItem*> Inks() {
    std::vector<InkOnGroundItem*> out;
    for (const auto& ref : InkAndTrashController::Instance()->inks) {
      if (ref) out.push_back(ref->GetComponent<InkOnGroundItem>());
    }
    return out;
  }
  static float Fill(SpecialCustomerChasable* c) { return c->chaseOutBarFillImg->fillAmount(); }

  // Counts the hangout broadcasts over the whole test. Tests compare it with a value noted
  // earlier, not with a fixed number.
  int hangouts_ = 0;
};

Vector3 WaitingPointOf(CustomerID id) {
  // Reads the default layout, not the scene, so a test compares where a customer stopped with
  // where the layout wants it. A customer without a point there makes the lookup throw.
  const auto& p = RestaurantContent::DefaultLayout().specialWaitingPoints.at(static_cast<int>(id));
  return {p.x, p.y, 0};
}

// ---------------------------------------------------------------- the frame

TEST_F(SpecialTest, ATroubleMakerWalksToItsPointShowsItsStarAndItsFirstTapShowsTheIntroOnly) {
  // Nobody is marked as seen, so each trouble-maker has to stop and wait for a tap instead of
  // going straight on to its hangout.
  Open();
  const struct {
    CustomerID id;
    ViewId comic;
    engine::MessageId<bool> introDone;
  } cases[] = {
      {CustomerID::BrutusTheBully, ViewId::IntroSCustomer_Bully_Commic, RestaurantEvent::IntroDoneBrutus},
      {CustomerID::CrankyInky, ViewId::IntroSCustomer_Cranky_Commic, RestaurantEvent::IntroDoneCranky},
      {CustomerID::GreedyCrowley, ViewId::IntroSCustomer_Greedy_Commic, RestaurantEvent::IntroDoneGreedyCrowly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Restaurant::ToString(c.id));
    auto* who = Bring<SpecialCustomerChasable>(c.id);
    ASSERT_NE(who, nullptr);
    EXPECT_FALSE(who->canClick) << "no tap is taken on the way in";
    ASSERT_TRUE(Arrives(who));
    EXPECT_EQ(who->currentState, State::WaitingForInteract);
    // Arriving means coming close enough to the point, not standing exactly on it.
    EXPECT_LT(Vector3::Distance(who->transform->position(), WaitingPointOf(c.id)), 0.6f);
    EXPECT_TRUE(who->starAnimObj->activeSelf());
    EXPECT_FALSE(who->chaseOutBarGo->activeSelf());

    // The counter is static and goes on through the rounds, so the check compares with the value
    // just before the tap.
    const int shown = StandInView::shown;
    Tap(who);
    // One more and not two: both parts of the intro are asked for by the tap, but only one view
    // shows at a time.
    EXPECT_EQ(StandInView::shown, shown + 1) << "the comic shows; the dialog waits behind it";
    const int which = static_cast<int>(c.id);
    EXPECT_TRUE(Saver::Load(which, Saver::MAP_SUFFIX.at(Saver::Suffix::CustomerIntroComic)));
    EXPECT_FALSE(Saver::Load(which, Saver::MAP_SUFFIX.at(Saver::Suffix::CustomerIntroDialog)));
    // The second tap falls between the two marks, with the comic seen and the dialog not, which is
    // the state in which a tap must neither count nor move the customer on.
    Tap(who);
    EXPECT_EQ(who->tapCount, 0) << "no chase-out tap before the dialog was seen";
    EXPECT_EQ(who->currentState, State::WaitingForInteract);
    views_->HideAll();

    const int heard = hangouts_;
    engine::Messenger::Broadcast<bool>(c.introDone, true);  // the dialog's end
    EXPECT_EQ(who->currentState, State::Hangout);
    EXPECT_FALSE(who->starAnimObj->activeSelf());
    EXPECT_TRUE(who->chaseOutBarGo->activeSelf());
    EXPECT_EQ(hangouts_, heard + 1) << "the sweeper hears of it";
    who->LeaveRestaurant(false);
    // The next trouble-maker comes into an empty restaurant, so nothing this one does can reach
    // into its round.
    ASSERT_TRUE(RunUntil([&] { return Special()->customers.empty(); }, 30));
    // A view left waiting would show during the next round and upset the count taken there.
    for (int i = 0; i < 3; ++i) {  // the dialog waiting behind the comic shows, and goes
      views_->HideAll();
      Run(1.2f);
    }
  }
}

TEST_F(SpecialTest, ACustomerStandingOnItsPointDoesNotKeepASpecialFromArriving) {
  Open();
  // The diner stands on the very spot that Greedy is bound for, so he can never reach it exactly.
  NormalCustomer* idler = Diner(WaitingPointOf(CustomerID::GreedyCrowley), State::Hangout);
  auto* greedy = Bring<GreedyCrowley>(CustomerID::GreedyCrowley);
  ASSERT_TRUE(Arrives(greedy)) << "close to its point is there";
  EXPECT_EQ(greedy->currentState, State::WaitingForInteract);
  EXPECT_TRUE(greedy->canClick);
  idler->OnDeSpawn();
  // Nor from leaving by a door where one stands.
  const Vector3 door = Clock()->doorPoints[0]->position();
  NormalCustomer* atDoor = Diner(door, State::Hangout);
  // With every door moved to the same place, it does not matter which one he picks: a diner stands
  // on it.
  for (auto& d : Clock()->doorPoints) d->SetPosition(door);  // his way out is that door
  greedy->LeaveRestaurant(false);
  ASSERT_TRUE(RunUntil([&] { return Special()->customers.empty(); }, 30)) << "gone through the door";
  atDoor->OnDeSpawn();
}

// Diners standing still never step aside, and the crowd steers round them
// only where there is room. A special held on its way squeezes past them;
// where not even that gets it through, it waits where it stands.
TEST_F(SpecialTest, DinersStandingInTheWayHoldASpecialOnlyAWhile) {
  Open();
  // A copy, taken before the loop below moves the doors.
  const Vector3 leftDoor = Clock()->doorPoints[0]->position();
  for (auto& d : Clock()->doorPoints) d->SetPosition(leftDoor);  // it comes in by the left door
  // The queue as the game lines it up: from its front in the room up the
  // passage and across the deck, a wall between the left door and the room.
  std::vector<NormalCustomer*> diners;
  for (int i = 0; i < 6; ++i) {
    // Each place in the queue gets a different customer. WaitingInLine keeps them standing where
    // the queue slot is.
    diners.push_back(Diner(Normal()->QueueSlot(i), State::WaitingInLine, Customer::normalCustomerIds()[i]));
  }
  Run(0.5f);  // they settle on the mesh
  auto* greedy = Bring(CustomerID::GreedyCrowley);
  ASSERT_NE(greedy, nullptr);
  // Noted before the walk, since squeezing past the diners works on the customer's own body and
  // the check after the arrival needs the value it started with.
  const float radius = greedy->agent->radius;
  bool squeezed = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        // The flag is kept from frame to frame because the squeeze is over by the time of arrival;
        // asking only afterwards would miss it. It is updated before the state is tested, so the
        // last frame counts too.
        squeezed = squeezed || greedy->isSqueezing();
        return greedy->currentState != State::MoveToWaitingPoint;
      },
      20))
      << "held at " << greedy->transform->position().x << "," << greedy->transform->position().y;
  EXPECT_TRUE(squeezed);
  EXPECT_EQ(greedy->currentState, State::WaitingForInteract);
  // The margin is wider than for a free walk, which ends within 0.6 of the point, as the crowd may
  // keep him from getting that near.
  EXPECT_LT(Vector3::Distance(greedy->transform->position(), WaitingPointOf(CustomerID::GreedyCrowley)), 1.5f)
      << "through the queue to its point";
  EXPECT_FLOAT_EQ(greedy->agent->radius, radius) << "its own body back";
  EXPECT_TRUE(greedy->canClick);
  greedy->LeaveRestaurant(false);
  ASSERT_TRUE(RunUntil([&] { return Special()->customers.empty(); }, 30)) << "out again, through the queue";
  for (NormalCustomer* d : diners) d->OnDeSpawn();

  // However it is held for good (here its walk is stopped half way), it
  // waits where it stands, and leaving, it goes from there.
  auto* cranky = Bring(CustomerID::CrankyInky);
  ASSERT_NE(cranky, nullptr);
  // The way in leads down the y axis, so below -5 the customer is well on its way but not yet at
  // its point.
  ASSERT_TRUE(RunUntil([&] { return cranky->transform->position().y < -5.0f; }, 10));
  // Stopping the agent holds the customer for good, which no arrangement of diners could promise.
  cranky->agent->Stop();
  Run(0.8f);  // it slows to a halt
  const Vector3 heldAt = cranky->transform->position();
  // With the 0.8 s above, this ends 0.7 s short of HeldSeconds plus SettleSeconds, so the customer
  // must still count as walking. The next wait allows 2.5 s more, so it has to give up no later
  // than 1.8 s after that limit.
  Run(SpecialCustomer::HeldSeconds + SpecialCustomer::SettleSeconds - 1.5f);
  EXPECT_EQ(cranky->currentState, State::MoveToWaitingPoint) << "not before it is held a while";
  ASSERT_TRUE(RunUntil([&] { return cranky->currentState != State::MoveToWaitingPoint; }, 2.5f));
  EXPECT_EQ(cranky->currentState, State::WaitingForInteract);
  EXPECT_LT(Vector3::Distance(cranky->transform->position(), heldAt), 0.5f) << "where it was held";
  EXPECT_TRUE(cranky->canClick);
  EXPECT_TRUE(cranky->starAnimObj->activeSelf());
  // The radius compared with was read from Greedy, so this relies on both having a body of the
  // same size.
  EXPECT_FLOAT_EQ(cranky->agent->radius, radius);
  // Takes back the stop made above; without it the customer could not set out for the door.
  cranky->agent->Resume();
  cranky->LeaveRestaurant(false);
  // Leaving leads back up the y axis, so being above -5 means it is under way. It is then stopped
  // a second time, to try the same rule on the way out.
  ASSERT_TRUE(RunUntil([&] { return cranky->transform->position().y > -5.0f; }, 10));
  cranky->agent->Stop();
  // A customer held while leaving cannot wait where it stands as one coming in does: it has to be
  // gone from the list within the same time limit, with one second to spare.
  ASSERT_TRUE(RunUntil([&] { return Special()->customers.empty(); }, SpecialCustomer::HeldSeconds + SpecialCustomer::SettleSeconds + 1.0f))
      << "gone from where it was held";
}

// Each row is a whole visit, from coming in to the door. The two reports come at different
// moments: the interaction when the customer turns to leave, the chase only once it is out.
TEST_F(SpecialTest, TapsFillTheBarStepByStepAndTheLastSendsItOutReportingChaseAtTheDoorAndInteractOnLeaving) {
  Open({CustomerID::BrutusTheBully});
  const struct {
    const char* name;
    std::optional<std::string> value;
    int taps;
  } cases[] = {{"five taps", "5", 5}, {"missing: one tap", std::nullopt, 1}, {"not a number: one tap", "five", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.ClearReceived();
    // Set before Brutus comes in, so that this visit goes by it. A missing value and one that is
    // not a number both come down to a single tap.
    SetAttribute(CustomerID::BrutusTheBully, SpecialCustomer::number_tap_to_chase, c.value);
    auto* brutus = HangingOut<BrutusTheBully>(CustomerID::BrutusTheBully);
    ASSERT_NE(brutus, nullptr);
    // Covers every tap but the last. With five taps the bar goes 0.2, 0.4, 0.6, 0.8 while he
    // stays; with one tap the loop does not run at all.
    for (int tap = 1; tap < c.taps; ++tap) {
      Tap(brutus);
      EXPECT_EQ(brutus->tapCount, tap);
      EXPECT_FLOAT_EQ(Fill(brutus), static_cast<float>(tap) / static_cast<float>(c.taps));
      EXPECT_EQ(brutus->currentState, State::Hangout);
    }
    Tap(brutus);
    EXPECT_EQ(brutus->currentState, State::LeaveRestaurant);
    EXPECT_FALSE(brutus->chaseOutBarGo->activeSelf());
    Run(0.5f);
    EXPECT_EQ(Reported("interact", CustomerID::BrutusTheBully), 1) << "the tap, as it starts to leave";
    EXPECT_EQ(Reported("chase", CustomerID::BrutusTheBully), 0) << "not chased out before the door";
    // The chase report belongs to the door, so the count is taken again only after he is gone,
    // with half a second for the request to arrive.
    ASSERT_TRUE(RunUntil([&] { return Special()->customers.empty(); }, 30));
    Run(0.5f);
    EXPECT_EQ(Reported("chase", CustomerID::BrutusTheBully), 1);
    EXPECT_EQ(Reported("interact", CustomerID::BrutusTheBully), 1) << "once";
  }
  SetAttribute(CustomerID::BrutusTheBully, SpecialCustomer::number_tap_to_chase, "5");
}

TEST_F(SpecialTest, AChaseTapOutsideTheHangoutDoesNothing) {
  // The intro is marked as seen, so it is the state alone, still walking in, that makes the taps
  // count for nothing.
  Open({CustomerID::GreedyCrowley});
  auto* greedy = Bring<GreedyCrowley>(CustomerID::GreedyCrowley);
  Tap(greedy);
  // Goes past the click handler and its check of canClick, to show that the chase-out step itself
  // also refuses outside the hangout.
  greedy->OnTapToChaseOut();
  EXPECT_EQ(greedy->tapCount, 0);
  EXPECT_EQ(greedy->currentState, State::MoveToWaitingPoint);
}

TEST_F(SpecialTest, TheSweepersTouchCountsATapEveryHalfSecondAndStartsOverWhenItLetsGo) {
  Open({CustomerID::BrutusTheBully});
  auto* brutus = HangingOut<BrutusTheBully>(CustomerID::BrutusTheBully);
  ASSERT_EQ(brutus->numberTapToChase, 5);
  engine::GameObject* touch = SweeperTouch(brutus->transform->position());
  // Brutus moves about while he hangs out, so the touch is put back on him in every frame. Half a
  // second is 30 frames at 60 a second; the added 0.5 rounds the product instead of cutting it
  // off, so 0.4 s gives 24.
  auto follow = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      touch->transform->SetPosition(brutus->transform->position());
      Frames(1);
    }
  };
  // Far outside the restaurant. The few frames let the physics notice that the contact has ended,
  // which is what starts the half second over.
  auto away = [&] {
    touch->transform->SetPosition(Vector3{40, 40, 0});
    Frames(3);
  };
  // Touches shorter than half a second never add up.
  follow(0.4f);
  away();
  follow(0.4f);
  away();
  EXPECT_EQ(brutus->tapCount, 0);
  // The touch is not lifted between the rounds, so each further half second adds one tap: four
  // after 2 s. The fifth is left out of the loop because it sends him away.
  for (int hit = 1; hit <= 4; ++hit) {
    follow(0.5f);
    EXPECT_EQ(brutus->tapCount, hit) << "after " << hit * 0.5f << " s";
  }
  follow(0.5f);
  EXPECT_EQ(brutus->currentState, State::LeaveRestaurant) << "2.5 s of touch is five taps";
  engine::Object::Destroy(touch);
}

TEST_F(SpecialTest, ACustomerComingBackWhoseIntroWasSeenHangsOutOnArrivalAndIsRestoredWithItsTaps) {
  Open({CustomerID::BrutusTheBully, CustomerID::CrankyInky});
  auto* brutus = HangingOut<BrutusTheBully>(CustomerID::BrutusTheBully);
  Tap(brutus);
  Tap(brutus);
  ASSERT_EQ(brutus->tapCount, 2);
  const std::int64_t visit = brutus->visitId;
  ASSERT_NE(visit, 0);
  // Writes the customers now present into the player data, which is where RespawnOldCustomers
  // reads them from below.
  Special()->SaveCustomers();
  ASSERT_EQ(data_->oldSpecialCustomers.size(), 1u);
  EXPECT_EQ(data_->oldSpecialCustomers[0].tapCount, 2);
  EXPECT_TRUE(data_->oldSpecialCustomers[0].isIntroPlayed);
  EXPECT_FALSE(data_->oldSpecialCustomers[0].isHangoutable);
  // The live customer has to go first, or the restored one would be the second in the list.
  brutus->OnDeSpawn();

  Special()->RespawnOldCustomers();
  ASSERT_EQ(Special()->customers.size(), 1u);
  auto* back = dynamic_cast<BrutusTheBully*>(Special()->customers[0].get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->currentState, State::Hangout);
  EXPECT_EQ(back->tapCount, 2);
  EXPECT_EQ(back->visitId, visit) << "the same visit goes on";
  // The one request counted is from when he first came in; a restored customer that already has a
  // visit does not ask again.
  EXPECT_EQ(Received("customer/27/visit"), 1) << "no new one asked for";
  // Two taps out of five, so the bar is redrawn from the restored count and not left empty.
  EXPECT_FLOAT_EQ(Fill(back), 0.4f);
  EXPECT_TRUE(back->customerCollider->activeSelf());
  back->OnDeSpawn();

  // One saved on its way in walks on, and hangs out once it is there.
  Restaurant::SavedSpecialCustomer walking;
  walking.id = CustomerID::CrankyInky;
  // The saved record carries no visit, so this customer also covers the case of one saved before
  // the server had answered.
  walking.currentState = State::MoveToWaitingPoint;
  walking.position = {7.2f, -3.0f, 0};
  walking.isIntroPlayed = true;
  data_->oldSpecialCustomers = {walking};
  Special()->RespawnOldCustomers();
  ASSERT_EQ(Special()->customers.size(), 1u);
  SpecialCustomer* cranky = Special()->customers[0].get();
  ASSERT_TRUE(Arrives(cranky));
  EXPECT_EQ(cranky->currentState, State::Hangout);
  EXPECT_NE(cranky->visitId, 0) << "one saved before its visit came asks again";
}

// A special customer walks in with the visit the server hands out, and one
// the server turns away leaves again with nothing to report. One brought
// back from before its visit came asks again, and a tap waits for the answer.
TEST_F(SpecialTest, ASpecialCustomerWalksInWithTheVisitTheServerHandsOut) {
  Open({CustomerID::BrutusTheBully});
  // Refuses one request and then lets the rest through, so the later parts of the test are not
  // affected by it.
  server_.InjectFailure("customer/{customerId}/visit",
                        {.status = 400, .message = "No special customer can come in yet.", .count = 1});
  auto* turnedAway = Bring<BrutusTheBully>(CustomerID::BrutusTheBully);
  ASSERT_NE(turnedAway, nullptr);
  // The answer ends the pending state whether the visit is granted or refused; the id tells which,
  // as it stays 0 without a visit.
  ASSERT_TRUE(RunUntil([turnedAway] { return !turnedAway->visitPending(); }, 5));
  EXPECT_EQ(turnedAway->visitId, 0);
  EXPECT_EQ(turnedAway->currentState, State::LeaveRestaurant) << "turned away";
  ASSERT_TRUE(RunUntil([turnedAway] { return !turnedAway->gameObject->activeInHierarchy(); }, 30));
  // Gives a wrongly sent report time to reach the server before none is expected.
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Reported("chase", CustomerID::BrutusTheBully), 0) << "no visit to count";

  // Saved at its point before the server's answer came; the answer now takes a while.
  Restaurant::SavedSpecialCustomer waiting;
  waiting.id = CustomerID::BrutusTheBully;
  waiting.currentState = State::WaitingForInteract;
  waiting.position = Special()->waitingPoint_BrutusTheBully->position();
  waiting.isIntroPlayed = true;
  data_->oldSpecialCustomers = {waiting};
  // Only a delay is given and no failing status, so the visit is still granted, but late enough
  // for a tap to come before it.
  server_.InjectFailure("customer/{customerId}/visit", {.delayMs = 500, .count = 1});
  Special()->RespawnOldCustomers();
  ASSERT_EQ(Special()->customers.size(), 1u);
  auto* back = dynamic_cast<BrutusTheBully*>(Special()->customers[0].get());
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->canClick);
  EXPECT_TRUE(back->visitPending());
  // Pressed through the button's event and not through Tap, which would let 0.3 s pass before the
  // check.
  back->button->onClick.Invoke();
  EXPECT_FALSE(back->_clickInteract) << "the tap waits for the visit";
  ASSERT_TRUE(RunUntil([back] { return !back->visitPending(); }, 5));
  EXPECT_NE(back->visitId, 0);
  // The tap is not lost: it is kept while the visit is pending and takes effect without a second
  // press.
  EXPECT_TRUE(back->_clickInteract) << "and is answered once the visit is in";

  // A tap while the server turns the visit down is dropped with it.
  data_->oldSpecialCustomers = {waiting};
  back->OnDeSpawn();
  // Refusal and delay together, so that the tap below is made while the refusal is still on its
  // way.
  server_.InjectFailure("customer/{customerId}/visit",
                        {.status = 400, .message = "No special customer can come in yet.", .delayMs = 500, .count = 1});
  Special()->RespawnOldCustomers();
  ASSERT_EQ(Special()->customers.size(), 1u);
  auto* refused = dynamic_cast<BrutusTheBully*>(Special()->customers[0].get());
  ASSERT_NE(refused, nullptr);
  ASSERT_TRUE(refused->visitPending());
  refused->button->onClick.Invoke();
  ASSERT_TRUE(RunUntil([refused] { return !refused->visitPending(); }, 5));
  EXPECT_FALSE(refused->_clickInteract);
  EXPECT_EQ(refused->currentState, State::LeaveRestaurant);
}

TEST_F(SpecialTest, BrutusAndInkSendOtherSpecialsOutUnlessTheyMakeTroubleOrAreBusy) {
  Open();
  // Of the six rows only the first leaves: a special that is neither busy nor a trouble-maker. The
  // busy flag keeps the musician and the diva in, and the three trouble-makers stay even when they
  // are not busy.
  const struct {
    CustomerID id;
    bool usingEffect;
    bool leaves;
  } cases[] = {{CustomerID::SkipperTheMusician, false, true},
               {CustomerID::SkipperTheMusician, true, false},
               {CustomerID::xXDivaDaisyXx, true, false},
               {CustomerID::CrankyInky, false, false},
               {CustomerID::GreedyCrowley, false, false},
               {CustomerID::BrutusTheBully, false, false}};
  for (const auto& c : cases) {
    for (bool byInk : {false, true}) {
      SCOPED_TRACE(std::string(Restaurant::ToString(c.id)) + (c.usingEffect ? " busy" : "") + (byInk ? " ink" : ""));
      // A bare object with just the two components, not spawned through the manager, so there is
      // no walk in and no visit to wait for, and only the id, the state and the busy flag decide.
      auto* go = engine::GameObject::Create("Special");
      auto* special = go->AddComponent<SpecialCustomer>();
      special->id = c.id;
      special->ChangeState(State::Hangout);
      special->isUsingEffect = c.usingEffect;
      auto* target = go->AddComponent<CollideWithTroubleMaker>();
      // Gives the new components a frame to start before one of them is called.
      Frames(1);
      if (byInk) {
        target->WasChaseOutByInk();
      } else {
        target->SpecialCustomer_WasChaseOutBySpecialCustomer();
      }
      EXPECT_EQ(special->currentState == State::LeaveRestaurant, c.leaves);
      engine::Object::Destroy(go);
    }
  }
}

TEST_F(SpecialTest, AHiredSweeperChasesAHangingOutTroubleMakerAndItsTouchCountsAsTaps) {
  // Open is not used, since the hire has to be written between the sign-in and the building of the
  // restaurant.
  SignInWithTableAndStove();
  // The sweeper hired at four stars, on the server (stopped around the change).
  ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
    db.Prepare(
          "INSERT INTO player_staff (player_id, staff_id, star, unlocked_at) "
          "SELECT id, ?, 4, '2026-01-01T00:00:00Z' FROM players")
        .Bind(static_cast<int>(GameController::StaffController::StaffID::Sweeper))
        .Run();
  }));
  // The hire was written straight into the database, so the game learns of it only by reading the
  // player again, and it must do so before the scene creates its staff.
  ReadPlayer();
  MarkSeen(CustomerID::BrutusTheBully);
  OpenQuietRestaurant();
  auto* roster = engine::Object::FindObjectOfType<Manager::StaffController>();
  ASSERT_NE(roster, nullptr);
  auto* sweeper = roster->sweeperController.get();
  ASSERT_NE(sweeper, nullptr);
  using GameController::StaffController::StaffState;
  // The sweeper has to be at work before a trouble-maker appears.
  ASSERT_TRUE(RunUntil([&] { return sweeper->staffState == StaffState::Working; }, 5));

  auto* brutus = HangingOut<BrutusTheBully>(CustomerID::BrutusTheBully);
  ASSERT_NE(brutus, nullptr);
  // The sweeper goes for a troublemaker once his visit is in, which a busy machine may hold back.
  ASSERT_TRUE(PumpUntil([&] { return !brutus->visitPending(); }));
  // No tap is made by the test up to here, so a count above zero can only come from the sweeper's
  // touch. The long limit allows for his walk.
  ASSERT_TRUE(RunUntil([&] { return brutus->tapCount > 0; }, 90)) << "the sweeper reaches him";
  EXPECT_EQ(sweeper->currentTroublemaker.get(), brutus);
  // The player's taps do the rest; once he leaves the sweeper lets him go.
  for (int tap = 0; tap < 5 && brutus->currentState == State::Hangout; ++tap) Tap(brutus);
  ASSERT_EQ(brutus->currentState, State::LeaveRestaurant);
  Frames(2);
  EXPECT_EQ(sweeper->currentTroublemaker.get(), nullptr) << "and goes back to cleaning";
}

// ---------------------------------------------------------------- Brutus

TEST_F(SpecialTest, BrutusRunsAtTheNearestDinerOnItsWayAndChasesOutWhomHeTouches) {
  // The first part asks for the nearest target directly, without running frames, so Brutus stays
  // put and the distances are exact. The second part lets him act on what he finds.
  Open({CustomerID::BrutusTheBully});
  auto* brutus = HangingOut<BrutusTheBully>(CustomerID::BrutusTheBully);
  const Vector3 at = brutus->transform->position();
  // Which diners are chase targets.
  const struct {
    State state;
    bool target;
  } cases[] = {{State::MovingToTable, true},     {State::VisitingFurniture, true}, {State::Hangout, true},
               {State::WaitingInLine, false},    {State::OrderWasMade, false},     {State::OrderConfirmYes, false},
               {State::Cooking, false},          {State::Eating, false},           {State::LeaveRestaurant, false},
               {State::JustEnterRestaurant, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // All stand at the same distance, so the state alone decides. Each is removed again, which
    // leaves one candidate at a time.
    NormalCustomer* diner = Diner(at + Vector3{3.0f, 0, 0}, c.state);
    EXPECT_EQ(brutus->GetNearestCustomer() == diner, c.target);
    diner->OnDeSpawn();
  }
  // The nearer of two, and none beyond the radius.
  NormalCustomer* far = Diner(at + Vector3{4.0f, 0, 0}, State::MovingToTable);
  // At 2 against 4 units the nearer one wins although it came second, so the choice does not
  // follow the order of spawning.
  NormalCustomer* near = Diner(at + Vector3{0, 2.0f, 0}, State::MovingToTable);
  EXPECT_EQ(brutus->GetNearestCustomer(), near);
  near->OnDeSpawn();
  // Just out of reach: diners 3 units away were found above, and one at 5.5 is not, even with no
  // other to choose.
  far->transform->SetPosition(at + Vector3{5.5f, 0, 0});
  EXPECT_EQ(brutus->GetNearestCustomer(), nullptr);
  far->OnDeSpawn();

  // He runs at a diner on its way to a table and chases it out on contact.
  NormalCustomer* diner = Diner(brutus->transform->position() + Vector3{3.0f, 0, 0}, State::MovingToTable);
  Frames(2);
  // The speed shows that the chase is on: he runs at a target and otherwise goes at his normal
  // speed.
  EXPECT_FLOAT_EQ(brutus->agent->speed, Customer::FastSpeed);
  ASSERT_TRUE(RunUntil([&] { return diner->wasChasedOutByTroubleMaker; }, 5));
  EXPECT_EQ(diner->currentState, State::LeaveRestaurant);

  // One that sits down before he gets to it: he gives up on the spot and
  // strolls off to a hangout point.
  NormalCustomer* sitter = Diner(brutus->transform->position() + Vector3{3.0f, 0, 0}, State::MovingToTable);
  Frames(2);
  ASSERT_FLOAT_EQ(brutus->agent->speed, Customer::FastSpeed);
  // Eating is not a target state, so the diner stops being one in the middle of the chase, before
  // any contact.
  sitter->ChangeState(State::Eating);
  Frames(2);
  EXPECT_FLOAT_EQ(brutus->agent->speed, brutus->NormalSpeed());
  const Vector3 going = brutus->agent->destination();
  bool toAHangoutPoint = false;
  // Which point he picks is left open, so being bound for any one of them is enough. Only x and y
  // are compared, and empty entries are skipped.
  for (const auto& point : *brutus->HangingOutPoints()) {
    toAHangoutPoint |= point && Vector2::Distance({point->position().x, point->position().y}, {going.x, going.y}) < 0.5f;
  }
  EXPECT_TRUE(toAHangoutPoint) << "bound for " << going.x << ", " << going.y;
  EXPECT_FALSE(sitter->wasChasedOutByTroubleMaker);
}

// ---------------------------------------------------------------- Cranky and his ink

TEST_F(SpecialTest, CrankyMakesCustomersComeLessOftenWhileHeIsInButNotOverTheMusician) {
  Open({CustomerID::CrankyInky});
  ASSERT_EQ(data_->customerSpawnRateCache, 8.0f);
  {
    SCOPED_TRACE("on the server's interval");
    // The rate is the time between customers, so a higher value means fewer of them. The cache
    // holds the server's own value, the one to return to; both are set to 10 so that the half more
    // comes to 15.
    data_->customerSpawnRate = 10;
    data_->customerSpawnRateCache = 10;
    auto* cranky = HangingOut<CrankyInky>(CustomerID::CrankyInky);
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, 15.0f) << "+50 %";
    EXPECT_TRUE(data_->spawnRateChangedBy_Cranky);
    // If the raise were applied again on top of 15, the value would be 22.5. The flag checked
    // above records that it has been made.
    cranky->Hangout(true);  // a second hangout of the visit changes nothing more
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, 15.0f);
    cranky->LeaveRestaurant(false);
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, 10.0f) << "back to the server's value";
    EXPECT_FALSE(data_->spawnRateChangedBy_Cranky);
    ASSERT_TRUE(RunUntil([&] { return Special()->customers.empty(); }, 30));
  }
  {
    SCOPED_TRACE("while the musician sings");
    // The musician's own change is in force, so Cranky must leave the 3 alone both when he starts
    // and when he goes. Putting the server's value back on leaving would give 10 and end the
    // musician's effect.
    data_->spawnRateChangedBy_SkipperMusician = true;
    data_->customerSpawnRate = 3;
    auto* cranky = HangingOut<CrankyInky>(CustomerID::CrankyInky);
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, 3.0f);
    cranky->LeaveRestaurant(false);
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, 3.0f);
    data_->spawnRateChangedBy_SkipperMusician = false;
  }
}

TEST_F(SpecialTest, CrankyThrowsABlotEveryIntervalInTheThreeLooksInTurn) {
  Open({CustomerID::CrankyInky});
  // Four seconds between blots, set before he comes in so that his first interval already uses it.
  SetAttribute(CustomerID::CrankyInky, SpecialCustomer::interval_spew_trash, "4");
  auto* cranky = HangingOut<CrankyInky>(CustomerID::CrankyInky);
  // Stops a tenth of a second before the first interval is over.
  Run(3.9f);
  EXPECT_TRUE(Inks().empty()) << "the first comes one interval after the hangout starts";
  std::vector<int> looks;
  for (int blot = 1; blot <= 4; ++blot) {
    // Each wait is only a little longer than one interval, so a skipped blot would run into the
    // limit.
    ASSERT_TRUE(RunUntil([&] { return static_cast<int>(Inks().size()) == blot; }, 4.2f)) << blot;
    looks.push_back(Inks().back()->shownLook());
  }
  // The fourth blot is back at the first look: the looks are taken in turn and not at random.
  EXPECT_EQ(looks, (std::vector<int>{0, 1, 2, 0}));
  cranky->LeaveRestaurant(false);
  // More than two intervals, so a throw that went on after he left would be seen.
  Run(10);
  EXPECT_EQ(Inks().size(), 4u) << "no more once he leaves, and the blots stay";

  // Without a positive interval he throws none.
  ASSERT_TRUE(RunUntil([&] { return Special()->customers.empty(); }, 30));
  SetAttribute(CustomerID::CrankyInky, SpecialCustomer::interval_spew_trash, "0");
  HangingOut<CrankyInky>(CustomerID::CrankyInky);
  // Long enough for two throws at the earlier interval, so an unchanged count means that none is
  // made, even though he is hanging out.
  Run(10);
  EXPECT_EQ(Inks().size(), 4u);
}

TEST_F(SpecialTest, InkChasesADinerOutIsWipedByTheSweeperWithoutAShellAndATapGivesCrankysShell) {
  Open({CustomerID::CrankyInky});
  auto* cranky = HangingOut<CrankyInky>(CustomerID::CrankyInky);
  // Throws a blot at once instead of waiting for the interval, and moves it only after it has
  // settled, since its flight would otherwise carry it away from the chosen point.
  auto blot = [&](Vector3 at) {
    engine::GameObject* go = cranky->SpawnInk_();
    EXPECT_NE(go, nullptr);
    Run(0.5f);  // thrown and settled
    go->transform->SetPosition(at);
    return go->GetComponent<InkOnGroundItem>();
  };
  // A diner walking into it is chased out; the blot stays.
  InkOnGroundItem* ink = blot({4.0f, -12.0f, 0});
  // Starts two units away and is then moved in, so that the contact begins while the blot already
  // lies there, as when a diner walks into it.
  NormalCustomer* diner = Diner({4.0f, -14.0f, 0}, State::MovingToTable);
  diner->transform->SetPosition(Vector3{4.0f, -12.1f, 0});
  Frames(3);
  EXPECT_TRUE(diner->wasChasedOutByTroubleMaker);
  EXPECT_FALSE(ink->removed());
  // Cranky standing in it is not.
  cranky->agent->Warp(ink->transform->position());
  Frames(3);
  EXPECT_EQ(cranky->currentState, State::Hangout);

  // The sweeper wipes one: no shell.
  const std::size_t shells = Floor()->LiveShells().size();
  InkOnGroundItem* wiped = blot({10.0f, -16.0f, 0});
  engine::GameObject* touch = SweeperTouch({10.0f, -16.0f, 0});
  Frames(3);
  EXPECT_TRUE(wiped->removed());
  Run(0.3f);
  EXPECT_EQ(Floor()->LiveShells().size(), shells);
  engine::Object::Destroy(touch);

  // A tap (twice, during the press) gives one shell of Cranky Inky's.
  ink->TapOnInk();
  // The blot stays for a moment while the press plays; a second tap in that time must not pay
  // again.
  ink->TapOnInk();
  Run(0.4f);
  ASSERT_EQ(Floor()->LiveShells().size(), shells + 1);
  ShellOnGroundItem* shell = Floor()->LiveShells().back();
  EXPECT_EQ(shell->shellType, ShellType::SpecialCustomer);
  EXPECT_EQ(shell->customerID, 24);
  EXPECT_NE(shell->specialVisitID, 0);
  // The visit is taken over from the one who threw the blot, so the shell can be tied to that
  // visit when it is claimed.
  EXPECT_EQ(shell->specialVisitID, cranky->visitId) << "the shell pays in the visit its blot was thrown in";
  EXPECT_TRUE(Inks().empty() || std::find(Inks().begin(), Inks().end(), ink) == Inks().end());
}

TEST_F(SpecialTest, ABlotIsDrawnInFrontOfTheCharactersBelowTheDoorLine) {
  Open({CustomerID::CrankyInky});
  auto* cranky = HangingOut<CrankyInky>(CustomerID::CrankyInky);
  auto* ink = cranky->SpawnInk_()->GetComponent<InkOnGroundItem>();
  Run(0.5f);
  // The line itself belongs to the front: at -1.69 the blot is drawn behind, at -1.70 already in
  // front. The other two values lie well to either side.
  for (const auto& [y, order] : {std::pair{-1.69f, -4}, std::pair{-1.70f, 4}, std::pair{-10.0f, 4}, std::pair{2.0f, -4}}) {
    ink->transform->SetPosition(Vector3{7.0f, y, 0});
    // The order follows the position from frame to frame, so one has to pass after the move.
    Frames(1);
    for (const auto& sprite : ink->inkSprites) EXPECT_EQ(sprite->sortingOrder, order) << y;
  }
}

// ---------------------------------------------------------------- Greedy

TEST_F(SpecialTest, GreedyStealsTheShellsHeTouchesTurnsToANearerNewOneAndLeavesAfterTheThird) {
  Open({CustomerID::GreedyCrowley});
  ASSERT_EQ(data_->customerSpawnRateCache, 8.0f);
  // Lies there before Greedy comes in, so it is his first target as soon as he hangs out.
  ShellOnGroundItem* far = LyingShell({10.5f, -16.5f, 0});
  auto* greedy = HangingOut<GreedyCrowley>(CustomerID::GreedyCrowley);
  ASSERT_EQ(greedy->maxShellCanSteal, 3);
  EXPECT_LT(Vector2::Distance(Vector2{greedy->agent->destination().x, greedy->agent->destination().y}, {10.5f, -16.5f}),
            0.3f);
  EXPECT_FLOAT_EQ(greedy->agent->speed, Customer::FastSpeed);
  // A shell that lands nearer becomes his target.
  const Vector3 at = greedy->transform->position();
  // About 2.5 units from where he stands now, and nearer than the shell he is running for.
  ShellOnGroundItem* near = LyingShell(at + Vector3{2.5f, -0.5f, 0});
  Run(0.4f);
  EXPECT_LT(Vector3::Distance(greedy->agent->destination(), near->transform->position()), 0.3f);
  // A stolen shell may be destroyed before the test looks at it again. These handles then turn
  // empty, while a plain pointer would be left dangling.
  engine::Ref<ShellOnGroundItem> nearRef(near), farRef(far);
  ASSERT_TRUE(RunUntil([&] { return greedy->stolenShellCount == 1; }, 10));
  EXPECT_TRUE(near->stolen);
  ASSERT_TRUE(RunUntil([&] { return greedy->stolenShellCount == 2; }, 15));
  // Either outcome proves the theft: the shell is already gone, or it is still there and marked as
  // stolen.
  EXPECT_TRUE(!farRef || farRef->stolen);
  // Two out of three, so he must not be leaving yet.
  EXPECT_EQ(greedy->currentState, State::Hangout);
  // Laid close by so that he finds it soon; at three the limit checked above is reached.
  ShellOnGroundItem* third = LyingShell(greedy->transform->position() + Vector3{0.8f, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return greedy->stolenShellCount == 3; }, 10));
  EXPECT_TRUE(third->stolen);
  EXPECT_EQ(greedy->currentState, State::LeaveRestaurant) << "right after the third";
  Run(0.5f);
  EXPECT_TRUE(Floor()->LiveShells().empty()) << "stolen shells are nobody's";
  // No claim reaches the server, so the player is not paid for what Greedy took.
  EXPECT_EQ(Received("v2/shell/claim"), 0);
  ASSERT_TRUE(RunUntil([&] { return Special()->customers.empty(); }, 30));
  Run(0.5f);
  // Nobody tapped him, yet the report is made, and only once he is through the door, as for a
  // trouble-maker chased out by taps.
  EXPECT_EQ(Reported("chase", CustomerID::GreedyCrowley), 1) << "leaving with his loot counts as chased out";
}

}  // namespace
}  // namespace restauranttest
