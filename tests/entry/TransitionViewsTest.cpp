// The four transition views: island -> restaurant, restaurant -> world map,
// world map -> island, mini-game -> restaurant.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/audio/Audio.h"
#include "entry/LoadingViews.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "frame/Events.h"
#include "frame/Sound/SoundManager.h"
#include "engine/storage/KeyValueStore.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "server/Saver.h"
#include "tests/entry/EntryFixture.h"

namespace {

using entrytest::EntryTest;

// Stands in for the restaurant's savers: listens while it is in the scene.
class LeaveListener : public engine::Component {
 public:
  // Static, so the record can still be read when the scene and the component in it are gone. It
  // also lasts from one test to the next, which is why the fixture clears it.
  static inline std::vector<std::string> heardIn;  // the active scene at each message
  void OnEnable() override {
    // Listening is tied to being enabled, and OnDisable undoes it. A message sent after this
    // component's scene has been unloaded therefore leaves no entry in heardIn.
    engine::Messenger::AddListener(RestaurantEvent::LeaveRestaurant, this, &LeaveListener::OnLeave);
  }
  void OnDisable() override {
    engine::Messenger::RemoveListener(RestaurantEvent::LeaveRestaurant, this, &LeaveListener::OnLeave);
  }
  void OnLeave() { heardIn.push_back(engine::SceneManager::GetActiveScene().name); }
};

class TransitionViewsTest : public EntryTest {
 protected:
  // Runs before each test, so the entries a test compares were added by that test.
  TransitionViewsTest() { LeaveListener::heardIn.clear(); }

  // A sound manager on the service object that knows these music keys.
  Sound::SoundManager* AddSounds(const std::vector<std::string>& keys) {
    // The batch stays open until the function returns, so the items get their type and clip, and
    // the manager its list, while it is still in scope.
    engine::BuildBatch batch;
    auto* holder = engine::GameObject::Create("Sound", serviceObject_->transform);
    auto* sounds = holder->AddComponent<Sound::SoundManager>();
    for (const auto& key : keys) {
      auto* item = engine::GameObject::Create(key, holder->transform)->AddComponent<Sound::SoundItem>();
      item->soundType = Sound::SoundType::Background;
      item->audioClip = std::make_shared<engine::AudioClip>(engine::AudioClip{key, "", 1.0f});
      sounds->soundItems.emplace_back(item);
    }
    // The rest of the program reaches the manager through this field, so it is set only once the
    // item list is full.
    ddol_->SoundManager = sounds;
    return sounds;
  }
};

TEST_F(TransitionViewsTest, BackFromAnIslandTheFishRaceTutorialHearsOnNextStepOnceTheRestaurantIsThere) {
  struct Case {
    ViewId intro;
    int expectedNextSteps;
  };
  // Only the fish race tutorial expects a step. The case without a tutorial and the one with
  // another tutorial show that the view looks at which tutorial is running, not merely whether one
  // is.
  for (const Case c : {Case{ViewId::None, 0}, Case{ViewId::Tutorial_FishRace, 1},
                       Case{ViewId::TutorialIslandTraveling, 0}}) {
    SCOPED_TRACE(ToString(c.intro));
    entrytest::StandInView::shown.clear();
    EnterScene("KavraFujiSan");
    // ViewId::None stands for no tutorial, so nothing is broadcast for it.
    if (c.intro != ViewId::None) engine::Messenger::Broadcast(UIEvent::StartIntro, c.intro);
    std::vector<std::string> heardIn;
    // The listener writes to heardIn by reference, and heardIn lives for one round of the loop.
    // The token is kept so that the listener can be removed before the round ends.
    auto token = engine::Messenger::AddListener(TutorialEvent::OnNextStep, [&heardIn] {
      heardIn.push_back(engine::SceneManager::GetActiveScene().name);
    });

    IslandToRestaurantLoadingView::HideAll_ShowThisView();
    EXPECT_TRUE(data_->IsLoadingScene);
    auto* view = Find<IslandToRestaurantLoadingView>();
    ASSERT_NE(view, nullptr);
    // The animation ends between the two checks: at 0.5 s the scene is loaded but nothing has
    // started, at 1.5 s the restaurant has started and the tutorial has its step.
    eng().RunSeconds(0.5f);
    EXPECT_EQ(ActiveScene(), "Restaurant") << "loaded while the animation still plays";
    EXPECT_TRUE(heardIn.empty()) << "the view waits for its animation";
    EXPECT_EQ(StandInShown(ViewId::ShipMenuView), 0);

    eng().RunSeconds(1.0f);
    EXPECT_EQ(StandInShown(ViewId::ShipMenuView), 1) << "the restaurant started";
    EXPECT_EQ(heardIn.size(), static_cast<std::size_t>(c.expectedNextSteps));
    // The step has to arrive in the new scene. Heard on the island, it would reach none of the
    // restaurant's objects.
    for (const auto& scene : heardIn) EXPECT_EQ(scene, "Restaurant");
    EXPECT_TRUE(view->gameObject->activeSelf()) << "it stays over the restaurant's start";
    // The view hides only after the restaurant's own starting delay, so the check has to run past
    // that delay as well.
    eng().RunSeconds(RestaurantSceneMaster::DELAY_TO_START_RESTAURANT);
    EXPECT_FALSE(view->gameObject->activeSelf());
    engine::Messenger::RemoveListener(TutorialEvent::OnNextStep, token);
    // Ends the tutorial this round began, so that the next round starts with none running.
    engine::Messenger::Broadcast(UIEvent::EndIntro);
  }
}

TEST_F(TransitionViewsTest, LeavingForTheMapTellsTheRestaurantWhileItIsStillThere) {
  SignIn();
  EnterScene("Restaurant");
  // Created after the restaurant is entered, so that it belongs to that scene and goes when the
  // map replaces it.
  engine::GameObject::Create("Savers")->AddComponent<LeaveListener>();
  int broadcasts = 0;
  // This listener hangs on no scene object, so it counts broadcasts at any moment. A late one,
  // after the load, would raise this count but be missing from heardIn; the two together prove one
  // message at the right time.
  engine::Messenger::AddListener(RestaurantEvent::LeaveRestaurant, [&broadcasts] { ++broadcasts; });

  views_->HideAllAndShow(ViewId::Loading_RestaurantToIslandMap);
  auto* view = Find<RestaurantToMapLoadingView>();
  ASSERT_NE(view, nullptr);
  // Both conditions are needed, because the map becomes active before the view has finished with
  // it and hidden itself.
  ASSERT_TRUE(PumpUntil([&] { return ActiveScene() == "WorldMap" && !view->gameObject->activeSelf(); }));
  ASSERT_TRUE(PumpUntilIdle());

  EXPECT_EQ(LeaveListener::heardIn, std::vector<std::string>{"Restaurant"});
  EXPECT_EQ(broadcasts, 1) << "once, before the load";
  EXPECT_EQ(entrytest::MapEntryStandIn::inits, 1) << "the map is entered once it is active";
}

// The real restaurant on the way to the map: its customers and its leaving
// time are kept before the scene goes, so a quick return brings them back.
TEST_F(TransitionViewsTest, LeavingForTheMapKeepsTheRestaurantsCustomersAndLeavingTime) {
  SignIn();
  EnterScene("Restaurant");
  auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
  ASSERT_NE(master, nullptr);
  // The controller and the customer below belong to the restaurant's scene. After the move to the
  // map the test reads only data_ and the saver, never these pointers.
  CustomerControllerNormal* normal = master->customerController->customerControllerNormal.get();
  const engine::Vector3 at = normal->hangoutPoints[0]->position();
  NormalCustomer* herman = normal->SpawnCustomer(Restaurant::CustomerID::Herman, at, Restaurant::State::Hangout);
  ASSERT_NE(herman, nullptr);
  herman->Hangout();
  // Clearing the stored time and the kept customers first means that whatever is found afterwards
  // was written by this departure.
  engine::PlayerPrefs::DeleteKey(GameData::Saver::LastTimeLeavingRestaurant);
  data_->oldNormalCustomers.clear();

  views_->HideAllAndShow(ViewId::Loading_RestaurantToIslandMap);
  auto* view = Find<RestaurantToMapLoadingView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return ActiveScene() == "WorldMap" && !view->gameObject->activeSelf(); }));
  ASSERT_EQ(data_->oldNormalCustomers.size(), 1u);
  EXPECT_EQ(data_->oldNormalCustomers[0].id, Restaurant::CustomerID::Herman);
  EXPECT_EQ(data_->oldNormalCustomers[0].currentState, Restaurant::State::Hangout);
  // The time is in whole seconds, so a second may tick over between leaving and reading: 0 and 1
  // both pass.
  EXPECT_LE(GameData::Saver::LoadTimeFromLastLeavingRestaurantToNow(), 1) << "the leaving time";
}

TEST_F(TransitionViewsTest, AnIslandStartsWithItsAmbienceWhenTheAnimationEnds) {
  struct Case {
    Map::IslandId island;
    const char* ambience;  // null: none
  };
  // The last id has no ambience and no scene to load either. For it the view must still play and
  // hide, with the world map staying active and no island started.
  const Case cases[] = {{Map::IslandId::WinterWonderland, "[IsLand]WinterWonderland"},
                        {Map::IslandId::ZeusCreek, "[IsLand]Zeus"},
                        {Map::IslandId::CaveIsland, "[IsLand]ExplorerCaverm"},
                        {static_cast<Map::IslandId>(5), nullptr}};
  std::vector<std::string> keys;
  for (const Case& c : cases) {
    if (c.ambience != nullptr) keys.emplace_back(c.ambience);
  }
  // One manager serves all the cases. It knows just the three ambience keys, since the case with a
  // null adds none.
  Sound::SoundManager* sounds = AddSounds(keys);

  for (const Case& c : cases) {
    const std::string scene = Map::ToString(c.island);
    SCOPED_TRACE(scene);
    EnterScene("WorldMap");
    // Stops what the previous round left playing. Otherwise the last case, which expects silence,
    // would find the ambience of the island before it.
    sounds->StopCurrentBackgrounMusic();
    // The counter runs on through all the rounds, so each round measures from the value it finds
    // here.
    const int starts = entrytest::IslandEntryStandIn::starts;

    Loading_MapToIsland::HideAll_ShowThisView(c.island);
    EXPECT_EQ(Loading_MapToIsland::islandIdToLoad, c.island);
    auto* view = Find<Loading_MapToIsland>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(data_->IsLoadingScene);
    eng().RunSeconds(0.5f);
    // The island's scene is already loaded under the view at this point, but its start and its
    // music wait for the animation.
    EXPECT_EQ(ActiveScene(), c.ambience != nullptr ? scene : std::string("WorldMap"));
    EXPECT_TRUE(view->gameObject->activeSelf()) << "the island waits for the animation";
    EXPECT_EQ(entrytest::IslandEntryStandIn::starts, starts);

    eng().RunSeconds(1.0f);
    EXPECT_FALSE(view->gameObject->activeSelf());
    if (c.ambience != nullptr) {
      ASSERT_TRUE(sounds->currentBackground);
      EXPECT_EQ(sounds->currentBackground->key(), c.ambience);
      EXPECT_EQ(entrytest::IslandEntryStandIn::starts, starts + 1);
    } else {
      EXPECT_FALSE(sounds->currentBackground) << "no ambience";
      EXPECT_EQ(entrytest::IslandEntryStandIn::starts, starts) << "no island to start";
    }
    // The loading flag outlasts the view: notifications stay locked for this delay after the
    // island has begun, so it is read only once the delay has passed.
    eng().RunSeconds(DataManager::UNLOCK_SHOWING_NOTIFICATIONS_DELAY);
    EXPECT_FALSE(data_->IsLoadingScene);
  }
}

TEST_F(TransitionViewsTest, LeavingAMiniGameReopensTheListUnlessToldNotToAndRemembersTheChoice) {
  struct Showing {
    const char* name;
    ViewParams params;
    int listsOpened;  // so far
  };
  const Showing showings[] = {
      {"first, no parameter", {}, 1},
      {"ShowMiniGame false", {{MiniGameToRestaurantLoadingView::KEY_SHOW_MINI_GAME, false}}, 1},
      {"no parameter keeps false", {}, 1},
      {"ShowMiniGame true", {{MiniGameToRestaurantLoadingView::KEY_SHOW_MINI_GAME, true}}, 2},
      {"not a bool counts as false", {{MiniGameToRestaurantLoadingView::KEY_SHOW_MINI_GAME, std::string("true")}}, 2},
  };
  // The restaurant starts once per showing whatever the parameter says, so the expected total
  // grows by one each round.
  int starts = 0;
  for (const Showing& s : showings) {
    SCOPED_TRACE(s.name);
    views_->HideAllAndShow(ViewId::Loading_MiniGameToRestaurant, std::nullopt, s.params);
    auto* view = Find<MiniGameToRestaurantLoadingView>();
    ASSERT_NE(view, nullptr);
    eng().RunSeconds(0.1f);
    EXPECT_EQ(StandInShown(ViewId::ListMiniGames), s.listsOpened) << "opened at once";
    eng().RunSeconds(1.5f);
    EXPECT_EQ(ActiveScene(), "Restaurant");
    EXPECT_EQ(StandInShown(ViewId::ShipMenuView), ++starts);
    eng().RunSeconds(RestaurantSceneMaster::DELAY_TO_START_RESTAURANT);
    EXPECT_FALSE(view->gameObject->activeSelf());
    // Checked a second time after the restaurant has started, to show that the start does not open
    // the list again.
    EXPECT_EQ(StandInShown(ViewId::ListMiniGames), s.listsOpened);
  }
}

}  // namespace
