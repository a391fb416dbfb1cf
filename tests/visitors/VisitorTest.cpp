// The visiting special customers in the restaurant: the musician paid to
// sing, Diva Daisy's stream (never on top of the musician's rate), Tom
// Dravsy's shells, Owlbert's quiz and the post bird's drink and parcel, each
// with its countdowns, against the local server.
#include <gtest/gtest.h>

#include <set>

#include "engine/ads/AdService.h"
#include "frame/Widgets/CooldownView.h"
#include "floor/FloorScene.h"
#include "floor/ShellOnGround.h"
#include "specials/SpecialScene.h"
#include "visitors/OwlbertView.h"
#include "visitors/PostBirdView.h"
#include "visitors/SkipperTheMusicianView.h"
#include "visitors/Visitors.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "ads/SkipAdWindowController.h"
#include "tests/visitors/VisitorsFixture.h"

namespace restauranttest {
namespace {

using engine::ads::AdService;
using engine::ads::ShowOutcome;
using GameData::Saver;

// Drives the special customers through whole visits in simulated time: a test writes a customer's
// attributes into the profile, spawns him, taps him or lets time run, then reads his state, the
// spawn interval and the requests the server received. The floor, the visitor kinds and the
// specials are registered in the constructor, before SetUp signs in and opens the restaurant. The
// time checks work in pairs, one just short of a limit where nothing may have happened yet and one
// shortly after it. A test that spawns the same customer again first waits until the earlier one
// is off the floor.
class VisitorTest : public VisitorsTest {
 protected:
  VisitorTest() {
    RegisterRestaurantFloor();
    RegisterVisitorKinds();
    specials_ = RegisterRestaurantSpecials();
  }
  // The specials hang on a scene-loaded callback; left registered, it would run again when a later
  // test loads its scene.
  ~VisitorTest() override { engine::SceneManager::RemoveSceneLoaded(specials_); }

  void SetUp() override {
    SignInAndRead();
    OpenQuietRestaurant();
    // The kept interval and the one in force both start at 12, so in these tests 12 reads as "no
    // visitor's rate applies", while 3 or 2.5 is a visitor's own.
    data_->customerSpawnRateCache = 12;
    data_->customerSpawnRate = 12;
  }

  // The player has seen the customer's intro comic and dialog.
  static void Seen(CustomerID id) {
    // Both marks are needed for a tap to lead straight to the customer's own business. Without
    // them the musician's first tap brings his intro, and his wait does not run out.
    for (auto suffix : {Saver::Suffix::CustomerIntroComic, Saver::Suffix::CustomerIntroDialog}) {
      Saver::Save(static_cast<int>(id), Saver::MAP_SUFFIX.at(suffix));
    }
  }
  // Sets attributes of the profile's record of that special customer.
  void Attributes(CustomerID id, const std::map<std::string, std::string>& values) {
    // An attribute already in the record is overwritten and a new one appended, so names not
    // listed keep the profile's values. A customer missing from the profile is passed over
    // silently, and the test then runs on whatever the customer has by default.
    for (CustomerData& c : data_->profileData.customers) {
      if (c.id != static_cast<int>(id)) continue;
      for (const auto& [name, value] : values) {
        bool found = false;
        for (CustomerAttribute& a : c.attributes) {
          if (a.attributeName == name) {
            a.valueStr = value;
            found = true;
          }
        }
        if (!found) c.attributes.push_back({name, 0, "", value});
      }
    }
  }
  // Spawns the customer and walks it to its waiting point.
  template <class C>
  C* Arrive(CustomerID id) {
    // Null comes back, with a failure recorded, when nothing was spawned or it is of another
    // class, so callers assert on the result. A customer who does not reach his waiting point in
    // 20 seconds also records a failure, but is still returned. Diva Daisy and Tom Dravsy are
    // spawned without this helper because they go on to Hangout by themselves.
    auto* c = dynamic_cast<C*>(Special()->SpawnCustomer(id));
    EXPECT_NE(c, nullptr);
    if (c == nullptr) return nullptr;
    EXPECT_TRUE(RunUntil([c] { return c->currentState == State::WaitingForInteract; }, 20));
    return c;
  }
  // A tap on the customer, with its press feedback played out.
  void Tap(SpecialCustomer* c) {
    c->button->onClick.Invoke();
    Run(0.25f);
  }
  // True from the moment he sets off, while he is still walking out. Whether he is off the floor
  // is a separate check on activeInHierarchy.
  static bool Gone(SpecialCustomer* c) { return c->currentState == State::LeaveRestaurant; }

  int specials_ = 0;
};

TEST_F(VisitorTest, ThePaidMusicianBringsCustomersAtHisRateForHisActiveTimeThenTheServersIsBack) {
  struct Case {
    const char* name;
    bool byTicket;
  };
  AdsReady();
  Seen(CustomerID::SkipperTheMusician);
  Attributes(CustomerID::SkipperTheMusician, {{"customer_flow_update_direct", "3"}, {"active_time", "60"}});
  // The same visit is paid for twice, first by watching an ad and then with a ticket; everything
  // after the payment must come out the same.
  for (const Case c : {Case{"ad", false}, Case{"ticket", true}}) {
    SCOPED_TRACE(c.name);
    // Reading the currencies brings the player's tickets back after the ad round set them to 0.
    // With none left, the button goes to the ad; with at least one, it opens the skip-ad window
    // first.
    if (c.byTicket) ASSERT_TRUE(ReadCurrencies());
    else data_->skipAdTicket = 0;
    auto* skipper = Arrive<SkipperTheMusician>(CustomerID::SkipperTheMusician);
    ASSERT_NE(skipper, nullptr);
    Tap(skipper);
    auto* offer = dynamic_cast<GameView::SkipperTheMusicianView*>(views_->GetView(ViewId::SkipperTheMusicianView));
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->gameObject->activeSelf());

    // His wait stops while the offer is open.
    const float waiting = skipper->stayAtRestaurantTime;
    Run(3);
    EXPECT_FLOAT_EQ(skipper->stayAtRestaurantTime, waiting);

    offer->watchAdBtn->onClick.Invoke();
    Run(0.2f);
    if (c.byTicket) {
      ASSERT_GT(data_->skipAdTicket, 0);
      ASSERT_TRUE(RunUntil([&] { return offer->skipAdWindowController->window->isOn(); }, 3));
      offer->skipAdWindowController->UseTicket();
    } else {
      ASSERT_NE(AdService::panel(), nullptr);
      AdService::Answer(ShowOutcome::WatchToTheEnd);
    }
    ASSERT_TRUE(RunUntil([&] { return skipper->currentState == State::UsingEffect; }, 3));
    ASSERT_TRUE(RunUntil([&] { return !offer->gameObject->activeSelf(); }, 2)) << "the offer closes";
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, 3);
    // Closing the offer has already used a little of the 60 seconds, so 59 more bring him near the
    // end without reaching it. The check below then gives him 2 seconds to finish.
    Run(59);
    EXPECT_EQ(skipper->currentState, State::UsingEffect) << "still singing";
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, 3);
    ASSERT_TRUE(RunUntil([&] { return Gone(skipper); }, 2));
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, 12) << "the server's interval is back";
    EXPECT_FALSE(data_->spawnRateChangedBy_SkipperMusician);
    // He has to be off the floor before the next round spawns a musician again.
    ASSERT_TRUE(RunUntil([&] { return !skipper->gameObject->activeInHierarchy(); }, 20));
  }
  // Counted over both rounds: the ad round must send no such request and the ticket round exactly
  // one.
  EXPECT_EQ(Received("me/used-skip-ad-ticket"), 1);
}

TEST_F(VisitorTest, TheMusiciansOfferStaysUsableWhenTheAdIsSkippedOrFailsAndNoThanksLeavesHimWaiting) {
  AdsReady();
  Seen(CustomerID::SkipperTheMusician);
  data_->skipAdTicket = 0;
  auto* skipper = Arrive<SkipperTheMusician>(CustomerID::SkipperTheMusician);
  ASSERT_NE(skipper, nullptr);
  Tap(skipper);
  auto* offer = dynamic_cast<GameView::SkipperTheMusicianView*>(views_->GetView(ViewId::SkipperTheMusicianView));
  ASSERT_NE(offer, nullptr);
  // Both buttons count: a player left with only one of them could either not retry the ad or not
  // refuse the offer.
  const auto usable = [offer] { return offer->watchAdBtn->interactable() && offer->noThanksBtn->interactable(); };

  offer->watchAdBtn->onClick.Invoke();
  Run(0.2f);
  EXPECT_FALSE(usable()) << "one ad at a time";
  AdService::Answer(ShowOutcome::Skip);
  ASSERT_TRUE(RunUntil(usable, 2));
  EXPECT_TRUE(offer->gameObject->activeSelf());
  EXPECT_FALSE(Toasted(GameView::SkipperTheMusicianView::kLoadingAdsFailed));

  // The skipped ad is used up, so the next one has to be loaded before a second try. Its failure
  // is scripted ahead of the press, which is why no Answer call follows.
  ASSERT_TRUE(RunUntil([&] { return ads_->Ad_WasLoaded(); }, 3));
  AdService::ScriptShow(ShowOutcome::Fail);
  offer->watchAdBtn->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return Toasted(GameView::SkipperTheMusicianView::kLoadingAdsFailed); }, 2));
  EXPECT_TRUE(usable());
  EXPECT_TRUE(offer->canWatchAdPanel->activeSelf());
  EXPECT_EQ(skipper->currentState, State::WaitingForInteract);

  // The counter is static and may already have gone up, so the test looks for an increase and not
  // for a fixed number.
  const int hudShows = StandInView::shown;
  offer->noThanksBtn->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return !offer->gameObject->activeSelf(); }, 2));
  EXPECT_GT(StandInView::shown, hudShows) << "back to the HUD";
  EXPECT_EQ(skipper->currentState, State::WaitingForInteract) << "he goes on waiting";
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 12);
}

TEST_F(VisitorTest, AMusicianWhoseComicWasSeenLeavesUnpaidAfterHisWaitAndANewOneWaitsForHisTap) {
  Attributes(CustomerID::SkipperTheMusician, {{"wait_time", "5"}});
  auto* first = Arrive<SkipperTheMusician>(CustomerID::SkipperTheMusician);
  ASSERT_NE(first, nullptr);
  // Eight seconds is well past the wait_time of 5, so a wait that was running would have sent him
  // away by now.
  Run(8);
  EXPECT_EQ(first->currentState, State::WaitingForInteract) << "a first-time musician waits to be tapped";
  Tap(first);  // his intro; the offer comes with its end
  EXPECT_FALSE(Active(ViewId::SkipperTheMusicianView));
  // Stands in for the player reaching the end of the intro; this message, and not the tap, is what
  // opens the offer.
  engine::Messenger::Broadcast(RestaurantEvent::IntroDoneSkipper);
  Frames(2);
  EXPECT_TRUE(Active(ViewId::SkipperTheMusicianView));
  views_->Hide(ViewId::SkipperTheMusicianView);
  first->LeaveRestaurant(false);
  ASSERT_TRUE(RunUntil([&] { return !first->gameObject->activeInHierarchy(); }, 20));

  Seen(CustomerID::SkipperTheMusician);
  auto* second = Arrive<SkipperTheMusician>(CustomerID::SkipperTheMusician);
  ASSERT_NE(second, nullptr);
  // With a wait_time of 5 he must still be there at 4.5 seconds and be leaving by 5.5.
  Run(4.5f);
  EXPECT_FALSE(Gone(second));
  ASSERT_TRUE(RunUntil([&] { return Gone(second); }, 1));
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 12) << "an unpaid musician changes nothing";
}

TEST_F(VisitorTest, DivaStreamsAtHerRateUnlessTheMusiciansIsInForce) {
  Seen(CustomerID::xXDivaDaisyXx);
  Attributes(CustomerID::xXDivaDaisyXx, {{"customer_flow_update_direct", "2.5"}, {"active_time", "10"}});
  int streams = 0, lefts = 0;
  // The two listeners hold references to the local counters, so they must be removed before those
  // go out of scope.
  auto a = engine::Messenger::AddListener(RestaurantEvent::DivaDaisyLivestream, [&] { ++streams; });
  auto b = engine::Messenger::AddListener(RestaurantEvent::DivaDaisyLeft, [&] { ++lefts; });

  // Alone: her rate while she streams, then the server's.
  auto* diva = dynamic_cast<DivaDaisy*>(Special()->SpawnCustomer(CustomerID::xXDivaDaisyXx));
  ASSERT_NE(diva, nullptr);
  ASSERT_TRUE(RunUntil([&] { return diva->currentState == State::Hangout; }, 20)) << "her dialog was seen";
  EXPECT_TRUE(diva->isUsingEffect);
  EXPECT_EQ(streams, 1);
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 2.5f);
  // Her active_time is 10, so 11 seconds leave one to spare.
  ASSERT_TRUE(RunUntil([&] { return Gone(diva); }, 11));
  EXPECT_EQ(lefts, 1);
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 12);
  ASSERT_TRUE(RunUntil([&] { return !diva->gameObject->activeInHierarchy(); }, 20));

  // With the musician singing: hers is not applied, and his stays when she goes.
  auto* skipper = dynamic_cast<SkipperTheMusician*>(Special()->SpawnCustomer(CustomerID::SkipperTheMusician));
  ASSERT_NE(skipper, nullptr);
  Attributes(CustomerID::SkipperTheMusician, {{"customer_flow_update_direct", "3"}, {"active_time", "60"}});
  // His attributes were changed after he was spawned, so they are handed to him again here. Sing
  // then starts the effect without a tap, an offer or an ad, and the interval goes to 3.
  skipper->Init(Special()->GetCustomerData(CustomerID::SkipperTheMusician)->attributes);
  skipper->Sing(true);
  ASSERT_FLOAT_EQ(data_->customerSpawnRate, 3);
  diva = dynamic_cast<DivaDaisy*>(Special()->SpawnCustomer(CustomerID::xXDivaDaisyXx));
  ASSERT_NE(diva, nullptr);
  ASSERT_TRUE(RunUntil([&] { return diva->currentState == State::Hangout; }, 20));
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 3) << "the two do not stack";
  // The flag records whose rate is in force. It stays false for her because hers was never
  // applied, and so her leaving must not put back 12 while he sings at 3.
  EXPECT_FALSE(data_->spawnRateChangedBy_DivaDaisy);
  ASSERT_TRUE(RunUntil([&] { return Gone(diva); }, 11));
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 3) << "the musician still sings";
  skipper->LeaveRestaurant(false);
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 12);
  engine::Messenger::RemoveListener(RestaurantEvent::DivaDaisyLivestream, a);
  engine::Messenger::RemoveListener(RestaurantEvent::DivaDaisyLeft, b);
}

TEST_F(VisitorTest, ARateThatIsNotPositiveLeavesTheIntervalAlone) {
  // Zero, a negative number and a word that is no number at all. The interval must read 12 both
  // while he sings and after he has left, since there is nothing to undo.
  for (const char* rate : {"0", "-2", "fast"}) {
    SCOPED_TRACE(rate);
    Attributes(CustomerID::SkipperTheMusician, {{"customer_flow_update_direct", rate}});
    auto* skipper = dynamic_cast<SkipperTheMusician*>(Special()->SpawnCustomer(CustomerID::SkipperTheMusician));
    ASSERT_NE(skipper, nullptr);
    skipper->Sing(true);
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, 12);
    skipper->LeaveRestaurant(false);
    EXPECT_FLOAT_EQ(data_->customerSpawnRate, 12);
    ASSERT_TRUE(RunUntil([&] { return !skipper->gameObject->activeInHierarchy(); }, 20));
  }
}

TEST_F(VisitorTest, EachTapOnDravsyDropsFourToSixOfHisShellsAboveHim) {
  Seen(CustomerID::TomDravsy);
  Attributes(CustomerID::TomDravsy, {{"active_time", "30"}});
  auto* tom = dynamic_cast<TomDravsy*>(Special()->SpawnCustomer(CustomerID::TomDravsy));
  ASSERT_NE(tom, nullptr);
  ASSERT_TRUE(RunUntil([&] { return tom->currentState == State::Hangout; }, 20));
  ShellOnGroundPoolManager* floor = ShellOnGroundPoolManager::Instance();
  ASSERT_NE(floor, nullptr);
  // Gathers the different drop sizes seen over the eight taps, to show at the end that the number
  // varies.
  std::set<std::size_t> counts;
  std::size_t before = floor->LiveShells().size();
  for (int tap = 0; tap < 8; ++tap) {
    SCOPED_TRACE(tap);
    const engine::Vector3 at = tom->transform->position();
    tom->button->onClick.Invoke();
    tom->button->onClick.Invoke();  // a second tap in the same press: ignored
    Frames(1);
    EXPECT_FALSE(tom->canClick);
    // The count is taken in the first frame with more shells than before, so the whole drop has to
    // be in the list by then; shells added one frame at a time would fall short of 4.
    ASSERT_TRUE(RunUntil([&] { return floor->LiveShells().size() > before; }, 1));
    const auto shells = floor->LiveShells();
    const std::size_t dropped = shells.size() - before;
    EXPECT_GE(dropped, 4u);
    EXPECT_LE(dropped, 6u);
    counts.insert(dropped);
    // New shells are taken to stand at the end of the list: with 5 live before the tap and 10
    // after it, entries 5 to 9 are this tap's.
    for (std::size_t i = before; i < shells.size(); ++i) {
      EXPECT_EQ(shells[i]->customerID, 26);
      EXPECT_EQ(shells[i]->specialVisitID, tom->visitId) << "his visit pays them";
      EXPECT_EQ(shells[i]->shellType, ShellType::SpecialCustomer);
      const engine::Vector3 p = shells[i]->transform->position();
      // Height is measured from where he stood at the tap, with one unit of slack below the lowest
      // spew height.
      EXPECT_GE(p.y, at.y + TomDravsy::kSpewMinY - 1.0f) << "dropped above him";
    }
    EXPECT_FALSE(tom->canClick) << "not until the debounce is over";
    Run(TomDravsy::DEBOUNCE_TIME + 0.05f);
    EXPECT_TRUE(tom->canClick);
    // Read afresh after the debounce, so the next tap is compared with what is really on the floor
    // by then.
    before = floor->LiveShells().size();
  }
  // If 4, 5 and 6 were equally likely, eight taps would all give the same number once in 2187 runs
  // (3 × (1/3)^8), so a single size here points to a fixed number.
  EXPECT_GE(counts.size(), 2u) << "the number is drawn";
}

TEST_F(VisitorTest, OwlbertWaitsForHisQuizToCloseOrLeavesUntapped) {
  Seen(CustomerID::OwlbertBrainwick);
  Attributes(CustomerID::OwlbertBrainwick, {{"wait_time", "6"}});
  auto* untapped = Arrive<OwlbertBrainwick>(CustomerID::OwlbertBrainwick);
  ASSERT_NE(untapped, nullptr);
  const std::int64_t firstVisit = untapped->visitId;
  EXPECT_NE(firstVisit, 0) << "the server handed out his visit as he walked in";
  // His wait_time is 6: still there at 5.5 seconds, leaving by 6.5.
  Run(5.5f);
  EXPECT_FALSE(Gone(untapped));
  ASSERT_TRUE(RunUntil([&] { return Gone(untapped); }, 1));
  ASSERT_TRUE(RunUntil([&] { return !untapped->gameObject->activeInHierarchy(); }, 20));

  auto* owlbert = Arrive<OwlbertBrainwick>(CustomerID::OwlbertBrainwick);
  ASSERT_NE(owlbert, nullptr);
  EXPECT_NE(owlbert->visitId, firstVisit) << "a visit of its own";
  Tap(owlbert);
  auto* quiz = dynamic_cast<GameView::OwlbertView*>(views_->GetView(ViewId::OwlbertView));
  ASSERT_NE(quiz, nullptr);
  ASSERT_TRUE(quiz->gameObject->activeSelf());
  EXPECT_EQ(owlbert->currentState, State::UsingEffect);
  // Ten seconds is longer than his whole wait_time of 6, so only a stopped wait keeps him here.
  Run(10);
  EXPECT_FALSE(Gone(owlbert)) << "his wait stops with the quiz";
  // A right answer: the reward names his visit, and its end sends him away.
  quiz->correctAnswer = 0;
  // The handler is called directly with the right index set to 0, so the result depends on neither
  // the question drawn nor the order of the answer boxes.
  quiz->Choose_CorrectAnswer();
  ASSERT_TRUE(RunUntil([&] { return Received("customer/28/reward") == 1; }, 3));
  EXPECT_EQ(LastField("customer/28/reward", "visit_id"), std::to_string(owlbert->visitId));
  // The reward window stays up for its own delay before it hides, and he leaves only after that;
  // the 4 seconds cover the steps around it.
  ASSERT_TRUE(RunUntil([&] { return Gone(owlbert); }, RewardWindow::DELAY_BEFORE_HIDE + 4));
  ASSERT_TRUE(RunUntil([&] { return !quiz->gameObject->activeSelf(); }, 2));
}

TEST_F(VisitorTest, OwlbertNeverStaysForAQuizThatClosedWithoutItsEnding) {
  Seen(CustomerID::OwlbertBrainwick);
  auto* owlbert = Arrive<OwlbertBrainwick>(CustomerID::OwlbertBrainwick);
  ASSERT_NE(owlbert, nullptr);
  Tap(owlbert);
  ASSERT_TRUE(Active(ViewId::OwlbertView));
  views_->HideAll();  // another view took the screen
  ASSERT_TRUE(RunUntil([&] { return Gone(owlbert); }, 3));
  // The closing message was never sent, so he must have left because the view was no longer open
  // and not because he was told to go.
  EXPECT_EQ(owlbertClosings_, 0) << "the quiz never reached its end";
  ASSERT_TRUE(RunUntil([&] { return !owlbert->gameObject->activeInHierarchy(); }, 20));

  // Back in the restaurant in the middle of a quiz that is no longer open.
  auto* restored = Special()->SpawnCustomer(CustomerID::OwlbertBrainwick, std::nullopt, State::UsingEffect);
  ASSERT_NE(restored, nullptr);
  // No closing message can come for a quiz that was not opened, so he has to find that out by
  // himself within a second.
  ASSERT_TRUE(RunUntil([&] { return Gone(restored); }, 1));
}

TEST_F(VisitorTest, ThePostBirdDrinksThenWaitsWithItsStarThenHandsOverItsParcelAndLeaves) {
  Seen(CustomerID::GullyThePostBird);
  // The two times cover different stretches: 8 seconds for the drink, and 5 for waiting to be
  // served at all.
  Attributes(CustomerID::GullyThePostBird, {{"active_time", "8"}, {"wait_time", "5"}});
  auto* bird = Arrive<PostBird>(CustomerID::GullyThePostBird);
  ASSERT_NE(bird, nullptr);
  EXPECT_TRUE(bird->starAnimObj->activeSelf());
  Tap(bird);
  EXPECT_EQ(bird->currentState, State::UsingEffect) << "drinking";
  EXPECT_TRUE(bird->isServed);
  EXPECT_FALSE(bird->starAnimObj->activeSelf());
  ASSERT_NE(bird->_cooldownView, nullptr);
  EXPECT_TRUE(bird->_cooldownView->_view->activeSelf()) << "the ring runs";
  // The ring is set to the active_time, so it runs for as long as the drink does.
  EXPECT_FLOAT_EQ(bird->_cooldownView->_cooldownTime, 8);
  Tap(bird);
  EXPECT_FALSE(Active(ViewId::PostBirdView)) << "no parcel while drinking";
  Run(8);
  ASSERT_TRUE(RunUntil([&] { return bird->currentState == State::Idle; }, 1));
  EXPECT_TRUE(bird->starAnimObj->activeSelf());
  // Six times the wait_time of 5: once the bird has been served, that limit no longer applies.
  Run(30);
  EXPECT_EQ(bird->currentState, State::Idle) << "it waits without limit";

  Tap(bird);
  auto* parcel = dynamic_cast<GameView::PostBirdView*>(views_->GetView(ViewId::PostBirdView));
  ASSERT_NE(parcel, nullptr);
  ASSERT_TRUE(parcel->gameObject->activeSelf());
  EXPECT_TRUE(bird->isShowingPostBirdView);
  // The request has already gone out during the tap, as the view opened, and it carries this
  // bird's visit.
  EXPECT_EQ(LastField("customer/30/reward", "visit_id"), std::to_string(bird->visitId));
  // A tap while the parcel is open must not ask for a second reward, so the count of requests
  // stays at 1.
  Tap(bird);
  EXPECT_EQ(Received("customer/30/reward"), 1) << "one parcel per visit";
  // The server's reply has to be in before the reward is shown. ShowReward is then called directly
  // in place of paging through the dialog.
  ASSERT_TRUE(RunUntil([&] { return !parcel->requesting(); }, 3));
  parcel->ShowReward();  // the dialog read to its end
  ASSERT_TRUE(RunUntil([&] { return Gone(bird); }, RewardWindow::DELAY_BEFORE_HIDE + 4));
  EXPECT_FALSE(bird->isServed);
}

TEST_F(VisitorTest, AnUnservedPostBirdLeavesAfterItsWait) {
  Seen(CustomerID::GullyThePostBird);
  Attributes(CustomerID::GullyThePostBird, {{"wait_time", "5"}});
  auto* bird = Arrive<PostBird>(CustomerID::GullyThePostBird);
  ASSERT_NE(bird, nullptr);
  // Never tapped, so its wait_time of 5 applies: still there at 4.5 seconds, leaving by 5.5, and
  // without a request for a parcel.
  Run(4.5f);
  EXPECT_FALSE(Gone(bird));
  ASSERT_TRUE(RunUntil([&] { return Gone(bird); }, 1));
  EXPECT_EQ(Received("customer/30/reward"), 0);
}

}  // namespace
}  // namespace restauranttest
