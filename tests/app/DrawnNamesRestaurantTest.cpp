// The drawn-names walk of the restaurant (DrawnNamesWalk.h): a new player's
// dining room as customers come, queue, sit, order, eat and leave, the
// kitchen with its stove cooking, a golden shell bag and its view, the
// player level view, every special customer and visitor with what it does
// (the trouble-makers tapped until their bar is full, Cranky Inky's ink, the
// musician's offer, Owlbert's quiz, the post bird's drink and parcel, Tom
// Dravsy's shells, Diva Daisy's stream), the level-up view and, on a later
// start, the offline earnings, before the level-up. Every sprite or image name drawn on the way
// must have a picture in the art catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/art/InstalledArt.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Selectable.h"
#include "frame/Views/BaseView.h"
#include "frame/Widgets/RewardWindow.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/families/DocumentFeed.h"
#include "local_server/families/OfflineEarnings.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/SpecialCustomer.h"
#include "bars/GoldenShells.h"
#include "specials/InkOnGroundItem.h"
#include "specials/SpecialCustomerChasable.h"
#include "staff/AccessoriesSkin.h"
#include "staff/InkAndTrashController.h"
#include "visitors/OwlbertView.h"
#include "visitors/PostBirdView.h"
#include "visitors/Visitors.h"
#include "server/DataManager.h"
#include "server/Records/ProfileRecords.h"
#include "server/Saver.h"
#include "tests/app/DrawnNamesWalk.h"
#include "tutorial/DialogView.h"
#include "tests/support/server/ServerEdits.h"

namespace journey {
namespace {

using Restaurant::CustomerID;
using Restaurant::State;
using Stop = DrawnNamesWalk::Stop;

RestaurantSceneMaster* Master() { return engine::Object::FindObjectOfType<RestaurantSceneMaster>(); }
CustomerControllerSpecial* Specials() { return engine::Object::FindObjectOfType<CustomerControllerSpecial>(); }

// The player has seen the customer's intro comic and dialog, and its record has these attributes.
void IntroSeen(DrawnNamesWalk& w, CustomerID id, const std::map<std::string, std::string>& values = {}) {
  using GameData::Saver;
  for (auto suffix : {Saver::Suffix::CustomerIntroComic, Saver::Suffix::CustomerIntroDialog}) {
    Saver::Save(static_cast<int>(id), Saver::MAP_SUFFIX.at(suffix));
  }
  for (CustomerData& c : w.data().profileData.customers) {
    if (c.id != static_cast<int>(id)) continue;
    for (CustomerAttribute& a : c.attributes) {
      if (auto it = values.find(a.attributeName); it != values.end()) a.valueStr = it->second;
    }
  }
}

// The walk brings the specials in one after the other, faster than the
// customer clock would: the server is told the next visit may begin now.
void NextVisitMayBeginNow(DrawnNamesWalk& w) {
  testsupport::WithServerRecords(w.serverDir(), [](localserver::Database& db) {
    db.Prepare("DELETE FROM player_counters WHERE name = 'special_visit.next_us'").Run();
  });
}

// The customer comes in, as its visit would bring it, and reaches the state.
template <class C>
C* Arrive(DrawnNamesWalk& w, CustomerID id, State settled) {
  NextVisitMayBeginNow(w);
  auto* c = dynamic_cast<C*>(Specials()->SpawnCustomer(id));
  EXPECT_NE(c, nullptr) << Restaurant::ToString(id);
  if (c == nullptr) return nullptr;
  EXPECT_TRUE(w.PumpUntil([c, settled] { return c->currentState == settled; }, 1800)) << Restaurant::ToString(id);
  return c;
}

// It walks out and goes back to its pool.
void Leave(DrawnNamesWalk& w, SpecialCustomer* c) {
  if (c->currentState != State::LeaveRestaurant) c->LeaveRestaurant(false);
  w.Frames(90);
  if (c->gameObject->activeInHierarchy()) c->OnDeSpawn();
  w.Frames(2);
}

// Taps on a special customer's tap area, with the frames its press takes.
void TapCustomer(DrawnNamesWalk& w, SpecialCustomer* c) {
  w.Tap(c->button->gameObject);
  w.Frames(20);
}

void WaitClosed(DrawnNamesWalk& w, ViewId id) {
  ASSERT_TRUE(w.PumpUntil([&] { return !w.IsActive(id); }, 900)) << static_cast<int>(id);
}

// A tap that misses a customer running about may land on a golden shell bag
// on the floor behind him, whose offer then covers the room: the player
// leaves it and taps again.
void LeaveGoldenBagOffer(DrawnNamesWalk& w) {
  if (!w.IsActive(ViewId::GoldenShellsView)) return;
  ASSERT_TRUE(w.PumpUntil([] { return engine::GameObject::Find("BtnLeaveIt") != nullptr; }, 300));
  w.Frames(30);
  w.Tap(engine::GameObject::Find("BtnLeaveIt"));
  WaitClosed(w, ViewId::GoldenShellsView);
}

// Taps a special customer until what he offers shows, as a player taps
// again on one who did not answer (a diner walking past takes the tap); each
// tap that did nothing is reported, the third fails.
void TapCustomerUntilShown(DrawnNamesWalk& w, SpecialCustomer* c, ViewId opens) {
  for (int tap = 1;; ++tap) {
    ASSERT_NO_FATAL_FAILURE(LeaveGoldenBagOffer(w));
    const std::string reaches =
        DrawnNamesWalk::WhatAPressReaches(engine::InputDriver::ScreenPointOf(c->button->gameObject));
    w.Tap(c->button->gameObject);
    if (w.PumpUntil([&] { return w.IsActive(opens); }, 300)) return;
    ASSERT_LT(tap, 3) << "three taps on " << c->gameObject->name << " did not open " << ToString(opens) << " (state "
                      << static_cast<int>(c->currentState) << "); " << reaches;
    std::cout << "a tap on " << c->gameObject->name << " did not open " << ToString(opens) << "; " << reaches << "\n";
  }
}

// Edits the player's record on the local server.
template <class Edit>
void OnServer(DrawnNamesWalk& w, const std::string& email, Edit edit) {
  testsupport::WithServerRecords(w.serverDir(), [&](localserver::Database& db) {
    const auto player = localserver::FindPlayerByEmail(db, email);
    ASSERT_TRUE(player.has_value()) << email;
    edit(db, *player);
  });
}

constexpr const char* kEmail = "restaurant-walker@example.com";

const std::vector<Stop>& Stops() {
  static const std::vector<Stop> stops = {
      {"the dining room as customers come, queue, sit, order, eat and leave",
       [](DrawnNamesWalk& w) {
         w.Launch();
         ASSERT_TRUE(w.ReachSignIn());
         w.SignInByEmail(kEmail);
         ASSERT_TRUE(w.PumpUntil([&] { return w.InRestaurantWithHud(); }, 2400));
         // Special customers come only when the walk brings them, one by one.
         w.data().profileData.rareCustomerSpawnRate = -1;
         // The level-2 intro, told elsewhere, takes the player out of the
         // restaurant: the walker has been told it, so the diners' level-up stays here.
         OnServer(w, kEmail, [](localserver::Database& db, std::int64_t player) {
           db.Prepare("INSERT OR IGNORE INTO tutorials_seen (player_id, tutorial, seen_at) VALUES (?, ?, 0)")
               .Bind(player, ProfileData::KEY_TUTORIAL_PREP_RUMBLE_INTRO)
               .Run();
         });
         w.data().profileData.tutorialsShowed += std::string(",") + ProfileData::KEY_TUTORIAL_PREP_RUMBLE_INTRO;
         // Long enough for the first diners to order, be served, eat and go.
         for (int i = 0; i < 9; ++i) {
           w.Frames(60 * 5);
           w.Look();
         }
       }},
      {"the kitchen, its stove cooking",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(w.SwipeTo(true, 0.5f));
         w.Frames(60 * 20);
         w.Look();
         ASSERT_NO_FATAL_FAILURE(w.SwipeTo(false, 0.5f));
         w.Frames(60);
       }},
      {"a golden shell bag on the floor and its view",
       [](DrawnNamesWalk& w) {
         GoldenShellsManager* bags = Master()->goldenShellsManager.get();
         ASSERT_NE(bags, nullptr);
         ASSERT_TRUE(w.PumpUntil([bags] { return bags->maxBags > 0; }, 600));
         bags->SpawnGoldenBag();
         ASSERT_FALSE(bags->spawnedBags.empty());
         w.Frames(30);
         w.Look();
         w.Tap(bags->spawnedBags.front()->gameObject);
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::GoldenShellsView); }, 300));
         w.Frames(60);
         w.Look();
         engine::GameObject* leave = engine::GameObject::Find("BtnLeaveIt");
         ASSERT_NE(leave, nullptr);
         w.Tap(leave);
         WaitClosed(w, ViewId::GoldenShellsView);
       }},
      {"the player level view",
       [](DrawnNamesWalk& w) {
         engine::GameObject* level = engine::GameObject::Find("BtnShipInfo");
         ASSERT_NE(level, nullptr);
         w.Tap(level);
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::ShowPlayerLevelView); }, 300));
         w.Frames(60);
         w.Look();
         BaseView* view = w.ActiveView(ViewId::ShowPlayerLevelView);
         ASSERT_NE(view, nullptr);
         engine::GameObject* close = nullptr;
         for (auto* b : view->gameObject->GetComponentsInChildren<engine::Button>()) {
           if (b->gameObject->name == "BtnClose") close = b->gameObject;
         }
         ASSERT_NE(close, nullptr);
         w.Tap(close);
         WaitClosed(w, ViewId::ShowPlayerLevelView);
       }},
      {"the trouble-makers tapped out, their chase-out bars, Cranky Inky's ink",
       [](DrawnNamesWalk& w) {
         for (const auto& present : Specials()->customers) {
           if (present) present->LeaveRestaurant(false);
         }
         ASSERT_TRUE(w.PumpUntil([] { return Specials()->customers.empty(); }, 1800));
         for (CustomerID id : {CustomerID::BrutusTheBully, CustomerID::GreedyCrowley, CustomerID::CrankyInky}) {
           SCOPED_TRACE(Restaurant::ToString(id));
           IntroSeen(w, id);
           auto* c = Arrive<SpecialCustomerChasable>(w, id, State::Hangout);
           ASSERT_NE(c, nullptr);
           // His taps count once the server has handed out his visit, which a
           // busy machine may answer late.
           ASSERT_TRUE(w.PumpUntil([&] { return c->visitId != 0 || !c->visitPending(); }, 60 * 30));
           ASSERT_NE(c->visitId, 0) << "his visit was refused";
           w.Frames(60);
           w.Look();
           if (id == CustomerID::CrankyInky) {
             auto* dirt = GameController::StaffController::InkAndTrashController::Instance();
             ASSERT_NE(dirt, nullptr);
             ASSERT_TRUE(w.PumpUntil([&] { return !dirt->inks.empty(); }, 60 * 8)) << "his ink";
             w.Frames(90);
             w.Look();
             w.Tap(dirt->inks.front()->GetComponent<InkOnGroundItem>()->button->gameObject);
             w.Frames(60);
           }
           for (int taps = 0; c->currentState == State::Hangout && taps < 30; ++taps) {
             LeaveGoldenBagOffer(w);
             TapCustomer(w, c);
             if (taps == 1) w.Look();
           }
           LeaveGoldenBagOffer(w);
           EXPECT_EQ(c->currentState, State::LeaveRestaurant);
           Leave(w, c);
         }
         // The player wipes up the ink he left: a blot on the floor sends out
         // the next special walking over it before it could be met.
         auto* dirt = GameController::StaffController::InkAndTrashController::Instance();
         ASSERT_NE(dirt, nullptr);
         // The taps go round the blots, so one that takes none keeps no other
         // from its tap.
         for (int taps = 0; !dirt->inks.empty() && taps < 30; ++taps) {
           LeaveGoldenBagOffer(w);
           const engine::Ref<engine::GameObject> blot = dirt->inks[static_cast<std::size_t>(taps) % dirt->inks.size()];
           w.Tap(blot->GetComponent<InkOnGroundItem>()->button->gameObject);
           w.Frames(30);
         }
       }},
      {"the musician and his offer",
       [](DrawnNamesWalk& w) {
         IntroSeen(w, CustomerID::SkipperTheMusician, {{"active_time", "3"}});
         auto* skipper = Arrive<SkipperTheMusician>(w, CustomerID::SkipperTheMusician, State::WaitingForInteract);
         ASSERT_NE(skipper, nullptr);
         w.Frames(30);
         w.Look();
         ASSERT_NO_FATAL_FAILURE(TapCustomerUntilShown(w, skipper, ViewId::SkipperTheMusicianView));
         w.Frames(60);
         w.Look();
         engine::GameObject* no = engine::GameObject::Find("BtnNoThanks");
         ASSERT_NE(no, nullptr);
         w.Tap(no);
         WaitClosed(w, ViewId::SkipperTheMusicianView);
         Leave(w, skipper);
       }},
      {"Owlbert and his quiz",
       [](DrawnNamesWalk& w) {
         IntroSeen(w, CustomerID::OwlbertBrainwick);
         auto* owlbert = Arrive<OwlbertBrainwick>(w, CustomerID::OwlbertBrainwick, State::WaitingForInteract);
         ASSERT_NE(owlbert, nullptr);
         w.Frames(30);
         w.Look();
         ASSERT_NO_FATAL_FAILURE(TapCustomerUntilShown(w, owlbert, ViewId::OwlbertView));
         auto* quiz = dynamic_cast<GameView::OwlbertView*>(w.ActiveView(ViewId::OwlbertView));
         ASSERT_NE(quiz, nullptr);
         ASSERT_TRUE(w.PumpUntil([quiz] { return quiz->_dialogIntroPlayedDone; }, 900));
         w.Look();
         w.Tap(quiz->_btnDialogFirstIntro->gameObject);
         ASSERT_TRUE(w.PumpUntil([quiz] { return !quiz->answerBoxes[0]->locked() && quiz->answerBoxes[0]->gameObject->activeSelf(); }, 900));
         w.Frames(30);
         w.Look();
         w.Tap(quiz->answerBoxes[static_cast<std::size_t>(quiz->correctAnswer)]->_btnClick->gameObject);
         ASSERT_TRUE(w.PumpUntil([quiz] { return quiz->windowReward->isFullyOn(); }, 900));
         w.Frames(30);
         w.Look();
         WaitClosed(w, ViewId::OwlbertView);
         Leave(w, owlbert);
       }},
      {"the post bird drinking and its parcel",
       [](DrawnNamesWalk& w) {
         IntroSeen(w, CustomerID::GullyThePostBird, {{"active_time", "2"}});
         auto* bird = Arrive<PostBird>(w, CustomerID::GullyThePostBird, State::WaitingForInteract);
         ASSERT_NE(bird, nullptr);
         w.Look();
         TapCustomer(w, bird);
         w.Look();
         ASSERT_TRUE(w.PumpUntil([bird] { return bird->currentState == State::Idle; }, 600));
         w.Frames(10);
         ASSERT_NO_FATAL_FAILURE(TapCustomerUntilShown(w, bird, ViewId::PostBirdView));
         auto* parcel = dynamic_cast<GameView::PostBirdView*>(w.ActiveView(ViewId::PostBirdView));
         ASSERT_NE(parcel, nullptr);
         ASSERT_TRUE(w.PumpUntil([parcel] { return parcel->dialogView->gameObject->activeSelf(); }, 300));
         for (int tap = 0; tap < 8 && !parcel->windowReward->isOn(); ++tap) {
           w.Frames(30);
           if (tap == 0) w.Look();
           w.Tap(parcel->dialogView->btnNextDialog->gameObject);
         }
         ASSERT_TRUE(w.PumpUntil([parcel] { return parcel->windowReward->isFullyOn(); }, 600));
         w.Frames(30);
         w.Look();
         WaitClosed(w, ViewId::PostBirdView);
         Leave(w, bird);
       }},
      {"Tom Dravsy spewing shells and Diva Daisy streaming",
       [](DrawnNamesWalk& w) {
         IntroSeen(w, CustomerID::TomDravsy, {{"active_time", "20"}});
         auto* tom = Arrive<TomDravsy>(w, CustomerID::TomDravsy, State::Hangout);
         ASSERT_NE(tom, nullptr);
         w.Look();
         TapCustomer(w, tom);
         w.Frames(30);
         w.Look();
         w.Frames(60);
         Leave(w, tom);
         IntroSeen(w, CustomerID::xXDivaDaisyXx, {{"active_time", "3"}});
         auto* diva = Arrive<DivaDaisy>(w, CustomerID::xXDivaDaisyXx, State::Hangout);
         ASSERT_NE(diva, nullptr);
         w.Frames(120);
         w.Look();
         Leave(w, diva);
       }},
      {"the offline earnings on a later start",
       [](DrawnNamesWalk& w) {
         OnServer(w, kEmail, [](localserver::Database& db, std::int64_t player) {
           db.Prepare("UPDATE players SET customers_served = 12 WHERE id = ?").Bind(player).Run();
           db.Prepare("INSERT OR REPLACE INTO player_counters (player_id, name, value) "
                      "VALUES (?, ?, CAST(strftime('%s', 'now') AS INTEGER) - 3 * 3600)")
               .Bind(player, localserver::kLastSeenCounter)
               .Run();
         });
         w.Restart();
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::OfflineEarningsView); }, 2400));
         // Over the restaurant once the entry's loading has gone.
         ASSERT_TRUE(w.PumpUntil([&] { return w.InRestaurantWithHud() && !w.IsActive(ViewId::EnterGameVideo); }, 2400));
         ASSERT_TRUE(w.IsActive(ViewId::OfflineEarningsView));
         w.Frames(90);
         w.Look();
         engine::GameObject* claim = engine::GameObject::Find("BtnClaim");
         ASSERT_NE(claim, nullptr);
         w.Tap(claim);
         // Its reward window closes by itself.
         WaitClosed(w, ViewId::OfflineEarningsView);
       }},
      {"the level-up view",
       [](DrawnNamesWalk& w) {
         const int level = w.data().profileData.level;
         OnServer(w, kEmail, [&](localserver::Database& db, std::int64_t player) {
           localserver::SetPlayerDocumentField(db, player, "current_level", level + 1);
           localserver::SetPlayerDocumentField(db, player, "next_level", level + 2);
         });
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::LevelUpView); }, 2400));
         w.Frames(40);
         w.Look();
         WaitClosed(w, ViewId::LevelUpView);
       }},
  };
  return stops;
}

TEST_F(DrawnNamesWalk, EveryNameTheRestaurantDrawsOnTheWayHasAPicture) {
  Walk(Stops());
}

// What no walk can show at once: the rooms and every piece in each of the
// eight styles, the rustic stoves open, every customer kind in each of its
// states, every special customer in each of its acts, the bears with every
// accessory, the ink. Every name the restaurant's scene holds, shown or not,
// once each of its pools has made an object, must have a picture.
class RestaurantSceneNames : public JourneyTest {
 protected:
  // Every sprite and image name in the restaurant's scene (not the views kept
  // across scenes, which the walks cover), and every frame its animators and the
  // bears' accessories can show.
  static std::set<std::string> NamesHeld() {
    std::set<std::string> names;
    const engine::Scene* restaurant = &engine::SceneManager::GetActiveScene();
    auto here = [restaurant](const engine::Component* c) { return c->gameObject->scene() == restaurant; };
    for (auto* s : engine::Object::FindObjectsOfType<engine::SpriteRenderer>(true)) {
      if (here(s)) names.insert(s->sprite);
    }
    for (auto* i : engine::Object::FindObjectsOfType<engine::Image>(true)) {
      if (here(i)) names.insert(i->sprite);
    }
    for (auto* a : engine::Object::FindObjectsOfType<engine::Animator>(true)) {
      if (!a->controller || !here(a)) continue;
      for (const auto& state : a->controller->states()) names.insert(state.clip.frames.begin(), state.clip.frames.end());
    }
    for (auto* skin : engine::Object::FindObjectsOfType<GameController::StaffController::AccessoriesSkin>(true)) {
      if (!here(skin)) continue;
      for (const auto& look : skin->_skin) {
        for (const auto* frames : {&look.idleSpriteList, &look.walkingSpriteList, &look.workingSpriteList, &look.chasingSpriteList}) {
          names.insert(frames->begin(), frames->end());
        }
      }
    }
    names.erase("");
    return names;
  }
};

TEST_F(RestaurantSceneNames, EveryNameTheSceneHoldsInEveryStyleAndStateHasAPicture) {
  Launch();
  ASSERT_TRUE(ReachSignIn());
  SignInByEmail("holder@example.com");
  ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400));
  // One of each kind of customer, special customer, shell, coin and litter; a blot of ink.
  for (auto* pool : engine::Object::FindObjectsOfType<engine::ObjectPool>(true)) pool->Prewarm(1);
  auto* dirt = GameController::StaffController::InkAndTrashController::Instance();
  ASSERT_NE(dirt, nullptr);
  ASSERT_NE(dirt->SpawnInkOnGround({7.2f, -12.0f, 0}), nullptr);
  Frames(2);

  const std::set<std::string> names = NamesHeld();
  // What was looked through: each kind of name is there.
  for (const char* held : {"Dining wall Christmas", "Kitchen floor Japanese", "Door Kawaii", "Stove8 Rustic open",
                           "Fire Jungle", "Chuckles eating", "Goliath walking", "Gully drinking", "Skipper singing",
                           "sweeper cap chase 2", "influencer shades stream 1", "Ink blot drops", "chase_bar_fill"}) {
    EXPECT_EQ(names.count(held), 1u) << held << " is not in the scene";
  }
  const auto art = engine::art::InstalledArt::Current();
  ASSERT_TRUE(art);
  std::string missing;
  for (const std::string& name : names) {
    if (!art->Find(name)) missing += "\n  \"" + name + "\"";
  }
  EXPECT_TRUE(missing.empty()) << "held without a picture:" << missing;
}

}  // namespace
}  // namespace journey
