// The visiting special customers in a real window, played with the mouse:
// each walks in and is drawn where it stands; a click on the musician opens
// his offer, a ticket or the ad panel pays him and he is drawn singing; a
// click on Owlbert opens his quiz, read and answered with the mouse, whose
// prize window shows; the post bird is drawn drinking, then its parcel view
// is read to its end and closes; Tom Dravsy drops shells at a click; Diva
// Daisy is drawn streaming. From the pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Scene.h"
#include "engine/ads/AdService.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "frame/DDOL.h"
#include "frame/Widgets/RewardWindow.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/NormalCustomer.h"
#include "floor/ShellOnGround.h"
#include "visitors/OwlbertView.h"
#include "visitors/PostBirdView.h"
#include "visitors/SkipperTheMusicianView.h"
#include "local_server/Database.h"
#include "visitors/Visitors.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "missions/MissionEventHandler.h"
#include "ads/SkipAdWindowController.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tutorial/DialogView.h"

using desktoptest::ClickAt;
using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;
using Restaurant::CustomerID;
using Restaurant::State;

namespace {

class VisitorsWindowTest : public desktoptest::GameWindowTest {
 protected:
  VisitorsWindowTest() { freshAds_ = true; }
  void BeforeLaunch() override { GameData::Saver::SaveToken(SignInDirect("visitors@example.org")); }
  void EnterTheRestaurant() {
    WaitForTheRestaurant();
    // The test brings its visitors one right after the other: the server
    // hands out their visits as to a restaurant whose every period may bring
    // a special customer (the game's own clock keeps the odds it read).
    OnServer([](localserver::Database& db) { db.Prepare("UPDATE players SET rare_customer_spawn_rate = 99").Run(); });
    special_ = engine::Object::FindObjectOfType<CustomerControllerSpecial>();
    ASSERT_NE(special_, nullptr);
    // The visitors come one by one as the test brings them, through a dining
    // room the clock does not fill meanwhile.
    CustomerController* clock = special_->customerController.get();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(FramesUntil([clock] { return clock->canSpawnCustomer; }));
    // The diners already in go back to their pools: where they stand depends
    // on when the server's answers arrive, and a crowd held a visitor on its
    // way to its point.
    EmptyTheRoomOf<NormalCustomer>(*clock);
    ASSERT_TRUE(engine::Object::FindObjectsOfType<NormalCustomer>().empty()) << "no diner in the room";
  }
  // The player has seen the customer's intro, and its record has these attributes.
  void Prepare(CustomerID id, const std::map<std::string, std::string>& values) {
    using GameData::Saver;
    for (auto suffix : {Saver::Suffix::CustomerIntroComic, Saver::Suffix::CustomerIntroDialog}) {
      Saver::Save(static_cast<int>(id), Saver::MAP_SUFFIX.at(suffix));
    }
    for (CustomerData& c : Ddol()->DataManager->profileData.customers) {
      if (c.id != static_cast<int>(id)) continue;
      for (CustomerAttribute& a : c.attributes) {
        auto it = values.find(a.attributeName);
        if (it != values.end()) a.valueStr = it->second;
      }
    }
  }
  // Brings the customer in and lets it reach its waiting point.
  template <class C>
  C* Arrive(CustomerID id, State settled = State::WaitingForInteract) {
    auto* c = dynamic_cast<C*>(special_->SpawnCustomer(id));
    EXPECT_NE(c, nullptr);
    if (c == nullptr) return nullptr;
    EXPECT_TRUE(FramesUntil([c, settled] { return c->currentState == settled; }, 1500))
        << Restaurant::ToString(c->id) << " is " << static_cast<int>(c->currentState) << " at " << c->transform->position().x << "," << c->transform->position().y;
    Frames(10);
    return c;
  }
  // The middle of the customer's body, where its sprite is drawn.
  static Vector2 BodyOf(const SpecialCustomer* c) {
    const engine::Vector3 at = c->transform->position();
    return OnScreen({at.x, at.y + 0.6f, 0});
  }
  void ExpectDrawn(const Picture& shot, const SpecialCustomer* c, const std::string& sprite) {
    const Vector2 at = BodyOf(c);
    EXPECT_TRUE(DrawnNear(shot, at, engine::desktop::StableColor(sprite), 6))
        << sprite << " " << Describe(shot.AtScreen(at.x, at.y));
  }
  // A real click on the customer's tap area, then its press feedback.
  void ClickCustomer(const SpecialCustomer* c) { ClickWorld(c->button.get(), 20, 0.45f); }
  // It sets off for the door; the walk out is the frame's, so it is sent
  // back to its pool from there, out of the next visitor's way.
  void WaitGone(SpecialCustomer* c) {
    EXPECT_TRUE(FramesUntil([c] { return c->currentState == State::LeaveRestaurant; }, 900)) << Restaurant::ToString(c->id);
    Frames(30);
    if (c->gameObject->activeInHierarchy()) c->OnDeSpawn();
    Frames(2);
  }

  CustomerControllerSpecial* special_ = nullptr;
};

TEST_F(VisitorsWindowTest, EachVisitorComesIsClickedAndItsViewOpensWorksAndCloses) {
  EnterTheRestaurant();
  DataManager* data = Ddol()->DataManager.get();

  // The musician: his offer, paid with a ticket or the ad panel; he sings.
  Prepare(CustomerID::SkipperTheMusician, {{"active_time", "3"}, {"customer_flow_update_direct", "3"}});
  auto* skipper = Arrive<SkipperTheMusician>(CustomerID::SkipperTheMusician);
  ASSERT_NE(skipper, nullptr);
  ExpectDrawn(Shot("visitor-musician"), skipper, "Skipper the Musician");
  ClickCustomer(skipper);
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::SkipperTheMusicianView); }));
  auto* offer = dynamic_cast<GameView::SkipperTheMusicianView*>(View(ViewId::SkipperTheMusicianView));
  ASSERT_TRUE(FramesUntil([offer] { return offer->window->isFullyOn(); }));
  ExpectButtonDrawn(Shot("visitor-musician-offer"), offer->watchAdBtn.get(), "button");
  ASSERT_TRUE(FramesUntil([] { return engine::ads::AdService::hasLoadedAd("Rewarded_Android"); }));
  ClickOn(offer->gameObject, "BtnWatchAd");
  ASSERT_TRUE(FramesUntil([offer] {
    return offer->skipAdWindowController->window->isFullyOn() || engine::ads::AdService::panel() != nullptr;
  }));
  if (engine::ads::AdService::panel() != nullptr) {
    ClickOn(Part(engine::ads::AdService::panel(), "BtnWatchAd"));
  } else {
    ClickOn(offer->skipAdWindowController->gameObject, "BtnUseTicket");
  }
  ASSERT_TRUE(FramesUntil([skipper] { return skipper->currentState == State::UsingEffect; }));
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::SkipperTheMusicianView); }));
  EXPECT_FLOAT_EQ(data->customerSpawnRate, 3);
  ExpectDrawn(Shot("visitor-musician-sings"), skipper, "Skipper singing");
  WaitGone(skipper);
  EXPECT_FLOAT_EQ(data->customerSpawnRate, data->customerSpawnRateCache);

  // Owlbert: the quiz read and answered with the mouse; the prize shows; he leaves.
  Prepare(CustomerID::OwlbertBrainwick, {});
  auto* owlbert = Arrive<OwlbertBrainwick>(CustomerID::OwlbertBrainwick);
  ASSERT_NE(owlbert, nullptr);
  ExpectDrawn(Shot("visitor-owlbert"), owlbert, "Owlbert Brainwick");
  ClickCustomer(owlbert);
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::OwlbertView); }));
  auto* quiz = dynamic_cast<GameView::OwlbertView*>(View(ViewId::OwlbertView));
  ASSERT_TRUE(FramesUntil([quiz] { return quiz->_dialogIntroPlayedDone; }));
  ClickOn(quiz->_btnDialogFirstIntro->gameObject);
  ASSERT_TRUE(FramesUntil([quiz] { return !quiz->answerBoxes[0]->locked() && quiz->answerBoxes[0]->gameObject->activeSelf(); }));
  Frames(10);
  ExpectButtonDrawn(Shot("visitor-owlbert-quiz"), quiz->answerBoxes[0]->_btnClick.get(), "button");
  const std::int64_t shells = data->shell;
  ClickOn(quiz->answerBoxes[static_cast<std::size_t>(quiz->correctAnswer)]->_btnClick->gameObject);
  ASSERT_TRUE(FramesUntil([quiz] { return quiz->windowReward->isFullyOn(); }));
  EXPECT_GT(data->shell, shells) << "the server's prize";
  const Picture prize = Shot("visitor-owlbert-prize");
  const auto* reward = static_cast<engine::RectTransform*>(quiz->windowReward->transform);
  EXPECT_TRUE(Near(prize.AtScreen(ScreenPointIn(reward, 0.02f, 0.02f).x, ScreenPointIn(reward, 0.02f, 0.02f).y),
                   engine::desktop::StableColor("popup_background"), 12))
      << "the prize window";
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::OwlbertView); }, 600));
  WaitGone(owlbert);

  // The post bird: drinks, waits with its star, hands over its parcel, leaves.
  Prepare(CustomerID::GullyThePostBird, {{"active_time", "2"}});
  auto* bird = Arrive<PostBird>(CustomerID::GullyThePostBird);
  ASSERT_NE(bird, nullptr);
  ClickCustomer(bird);
  ASSERT_EQ(bird->currentState, State::UsingEffect);
  ExpectDrawn(Shot("visitor-bird-drinks"), bird, "Gully drinking");
  ASSERT_TRUE(FramesUntil([bird] { return bird->currentState == State::Idle; }));
  Frames(10);
  ClickCustomer(bird);
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::PostBirdView); }));
  auto* parcel = dynamic_cast<GameView::PostBirdView*>(View(ViewId::PostBirdView));
  ASSERT_TRUE(FramesUntil([parcel] { return parcel->dialogView->gameObject->activeSelf(); }));
  Frames(5);
  ExpectPictureDrawn(Shot("visitor-bird-thanks"),
                     static_cast<engine::RectTransform*>(parcel->dialogView->gameObject->transform), "popup_background");
  for (int tap = 0; tap < 8 && !parcel->windowReward->isOn(); ++tap) ClickOn(parcel->dialogView->btnNextDialog->gameObject);
  ASSERT_TRUE(FramesUntil([parcel] { return parcel->windowReward->isFullyOn(); }));
  Shot("visitor-bird-parcel");
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::PostBirdView); }, 600));
  WaitGone(bird);

  // Tom Dravsy: a click drops his shells on the floor.
  Prepare(CustomerID::TomDravsy, {{"active_time", "20"}});
  auto* tom = Arrive<TomDravsy>(CustomerID::TomDravsy, State::Hangout);
  ASSERT_NE(tom, nullptr);
  ShellOnGroundPoolManager* floor = ShellOnGroundPoolManager::Instance();
  ASSERT_NE(floor, nullptr);
  const std::size_t before = floor->LiveShells().size();
  ClickCustomer(tom);
  ASSERT_TRUE(FramesUntil([&] { return floor->LiveShells().size() >= before + 4; }, 60)) << "his shells";
  Frames(60);
  Shot("visitor-dravsy-shells");
  tom->LeaveRestaurant(false);
  WaitGone(tom);

  // Diva Daisy streams as she hangs out.
  Prepare(CustomerID::xXDivaDaisyXx, {{"active_time", "3"}});
  auto* diva = Arrive<DivaDaisy>(CustomerID::xXDivaDaisyXx, State::Hangout);
  ASSERT_NE(diva, nullptr);
  ExpectDrawn(Shot("visitor-diva-streams"), diva, "Diva Daisy streaming");
  WaitGone(diva);
}

}  // namespace
