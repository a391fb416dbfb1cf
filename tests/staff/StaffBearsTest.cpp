// The staff bears one at a time, against a scripted server: the frame
// animator and the accessory looks, the hangout points, what each role does
// with the attributes it reads, the work and rest cycles and their
// announcements, the influencer's arrival interval and the level-up.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Animation/Staff_AutoAnim.h"
#include "frame/Events.h"
#include "staff/AccessoriesSkin.h"
#include "staff/StaffRoles.h"
#include "tests/support/server/ServerFixture.h"

namespace {

using namespace GameController::StaffController;

// What "StaffRestStateChanged" said, in order.
struct RestLog {
  // One pair per message, the staff id first. Tests compare the whole vector, so a missing, extra
  // or misordered announcement fails them too.
  std::vector<std::pair<int, bool>> heard;
  void Hear(const StaffRestChange& c) { heard.emplace_back(c.staffID, c.isResting); }
};

// The log and the scripted peer are members, so each test gets a new pair. The destructor body
// unregisters the log before the members are destroyed, so no later broadcast can reach a dead
// RestLog.
class StaffBearsTest : public servertest::ServerTest {
 protected:
  StaffBearsTest() {
    // A fixed seed makes the draws from the engine's generator the same in each run.
    engine::Random::InitState(7);
    // Members are constructed before the constructor body runs, so the peer is ready to be handed
    // to the base fixture here.
    UsePeer(peer_);
    engine::Messenger::AddListener(RestaurantEvent::StaffRestStateChanged, &rests_, &RestLog::Hear);
  }
  ~StaffBearsTest() override {
    // The listener is registered by the address of rests_, so it has to be taken off with the same
    // event, object and method while that object still lives.
    engine::Messenger::RemoveListener(RestaurantEvent::StaffRestStateChanged, &rests_, &RestLog::Hear);
  }

  // The server's answer to the bear's detail: its star and current attributes.
  void Answer(StaffID id, int star, const std::vector<std::pair<std::string, std::string>>& attributes) {
    // Collects the array elements, with a comma before each but the first. Names and values go in
    // unescaped, so a quote or backslash in them would break the JSON. The pair "a", "2" becomes
    // {"id":1,"name":"a","value":"2"}.
    std::string list;
    for (const auto& [name, value] : attributes) {
      list += (list.empty() ? "" : ",") + std::string(R"({"id":1,"name":")") + name + R"(","value":")" + value + R"("})";
    }
    // The path is given without the "/api/" that the received targets carry. Script the answer
    // before the bear is shown or levelled up, because those are what make it ask.
    peer_.ScriptData("staff/" + std::to_string(static_cast<int>(id)),
                     R"({"id":)" + std::to_string(static_cast<int>(id)) + R"(,"star":)" + std::to_string(star) +
                         R"(,"attributes":{"current_attribute_new":[)" + list + R"(],"next_attribute_new":[]}})");
  }
  // Counts the requests that reached the peer for this bear. The search is pinned to position 0,
  // so it is a prefix test and a query string after the id does not matter.
  int DetailRequests(StaffID id) const {
    int n = 0;
    for (const auto& r : peer_.received()) {
      n += r.target.rfind("/api/staff/" + std::to_string(static_cast<int>(id)), 0) == 0 ? 1 : 0;
    }
    return n;
  }

  // Builds a bear by hand, with the renderer and animator on a child object, but does not show it.
  // Tests can therefore still change its fields before Show() starts it.
  template <class Role>
  Role* MakeBear(StaffID id) {
    auto* go = engine::GameObject::Create("Bear");
    auto* bear = go->AddComponent<Role>();
    bear->staffID = id;
    auto* spriteGo = engine::GameObject::Create("Sprite", go->transform);
    // Remembers the renderer of the bear made last; an earlier bear's renderer can no longer be
    // reached through sprite_.
    sprite_ = spriteGo->AddComponent<engine::SpriteRenderer>();
    auto* anim = spriteGo->AddComponent<Staff_AutoAnim>();
    anim->spriteRenderer = sprite_;
    // One frame per list, so the sprite's name tells which list is in use, whatever the frame
    // timing. The chasing list stays empty.
    anim->idleSpriteList = {"idle"};
    anim->workingSpriteList = {"work"};
    anim->walkingSpriteList = {"walk"};
    bear->autoAnimation = anim;
    return bear;
  }
  // Shows the bear and waits for its attribute answer.
  template <class Role>
  Role* ShowAndRead(StaffID id) {
    Role* bear = MakeBear<Role>(id);
    // Counted before Show(), so that a second bear with the same id waits for its own request and
    // is not satisfied by one from an earlier bear. The chef test relies on this, making four
    // chefs in a row.
    const int before = DetailRequests(id);
    bear->Show();
    // The request must have arrived and its answer must be finished with. This is an EXPECT, so on
    // a timeout the failure is recorded and the caller still gets its bear.
    EXPECT_TRUE(PumpUntil([&] { return DetailRequests(id) > before && !InFlight("staff/"); }));
    PumpUntilIdle();
    eng().RunFrames(1);
    return bear;
  }
  // Advances the engine in whole steps of 1/60 s. Adding 0.5 before the cast rounds to the nearest
  // step, so a product just below a whole number loses none: 39.5 s gives 2370 steps.
  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) eng().Step(1 / 60.0f);
  }

  servertest::ScriptedPeer peer_;
  RestLog rests_;
  // Not owned: the renderer belongs to the scene object MakeBear() created.
  engine::SpriteRenderer* sprite_ = nullptr;
};

// ---------------------------------------------------------------- looks

TEST_F(StaffBearsTest, TheAnimatorStepsTheListOfItsStateAndHoldsOnAnEmptyOne) {
  auto* go = engine::GameObject::Create("Anim");
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  auto* anim = go->AddComponent<Staff_AutoAnim>();
  anim->spriteRenderer = sprite;
  anim->frameTime = 0.5f;
  // The frame count starts at 0 and is moved on before the sprite is set, hence "i1" and not "i0".
  anim->UpdateIdleSprite({"i0", "i1", "i2"});
  EXPECT_EQ(sprite->sprite, "i1") << "a new list shows its next frame at once";
  Seconds(0.5f);
  EXPECT_EQ(sprite->sprite, "i2");
  Seconds(0.5f);
  EXPECT_EQ(sprite->sprite, "i0") << "the frames loop";

  anim->Chasing();  // no chasing frames
  Seconds(1.0f);
  EXPECT_EQ(sprite->sprite, "i0") << "an empty list changes nothing";
  // Giving the working list does not switch to it; the call to Working() below does.
  anim->UpdateWorkingSprite({"w0", "w1"});
  anim->Working();
  // A step this short is far below the frame time of 0.5 s. The sprite can change only because the
  // second spent on the empty chasing list is already on the clock. The count goes from 0 to 1, so
  // "w1" shows and "w0" is passed over.
  eng().Step(1 / 60.0f);
  EXPECT_EQ(sprite->sprite, "w1")
      << "the time ran on over the empty list, so the next frame steps at once, and the count runs on from i0";
}

// The animator and skin are wired by hand on one object, without a bear role, so no server answer
// is involved.
TEST_F(StaffBearsTest, AnAccessoryReplacesTheFourListsAndTheLastMatchingIdShows) {
  auto* go = engine::GameObject::Create("Bear");
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  auto* anim = go->AddComponent<Staff_AutoAnim>();
  anim->spriteRenderer = sprite;
  anim->idleSpriteList = {"plain idle"};
  auto* skin = go->AddComponent<AccessoriesSkin>();
  skin->_autoAnim = anim;
  // Each look is an id followed by its idle, walking, working and chasing frames. Look 501 has no
  // chasing frames on purpose, to show that an empty list also overwrites.
  skin->_skin = {{501, {"toque idle"}, {"toque walk"}, {"toque work"}, {}},
                 {502, {"bandana idle"}, {"bandana walk"}, {"bandana work"}, {"bandana chase"}}};

  // 999 and 503 have no look and are passed over. 502 and 501 both match, and the later one in the
  // argument wins, although 501 comes first in the skin's own table.
  skin->ApplyAccessoryByIds({999, 502, 503, 501});
  EXPECT_EQ(anim->idleSpriteList, std::vector<std::string>{"toque idle"});
  EXPECT_EQ(anim->walkingSpriteList, std::vector<std::string>{"toque walk"});
  EXPECT_EQ(anim->workingSpriteList, std::vector<std::string>{"toque work"});
  EXPECT_TRUE(anim->chasingSpriteList.empty()) << "the whole set is replaced, empty lists too";
  EXPECT_EQ(sprite->sprite, "toque idle");

  skin->ApplyAccessoryById(999);
  EXPECT_EQ(anim->idleSpriteList, std::vector<std::string>{"toque idle"}) << "an id the bear has no look for";
}

// The bear is never shown, so nothing but the test draws from its points.
TEST_F(StaffBearsTest, EveryHangoutPointIsVisitedOnceBeforeAnyRepeats) {
  auto* bear = MakeBear<Staff_Farmer_Controller>(StaffID::Farmer);
  std::vector<engine::Transform*> points;
  for (int i = 0; i < 3; ++i) {
    points.push_back(engine::GameObject::Create("P" + std::to_string(i))->transform);
    bear->targetPositions.emplace_back(points.back());
  }
  for (int pass = 0; pass < 4; ++pass) {
    std::set<engine::Transform*> seen;
    // Three draws fill a set of three only if no point came twice; a repeat would leave the set
    // smaller. Four passes also check that the round starts over properly. A point may end one
    // pass and begin the next.
    for (int i = 0; i < 3; ++i) seen.insert(bear->RandomAHangoutPoint());
    EXPECT_EQ(seen, std::set<engine::Transform*>(points.begin(), points.end())) << "pass " << pass;
  }
}

// ---------------------------------------------------------------- attributes

TEST_F(StaffBearsTest, TheChefSetsTheCookingTimeFromItsReductionNeverBelowZero) {
  struct Case {
    const char* value;
    float cookingTime;
    bool error;
  };
  const Case cases[] = {
      {"2", 3.0f, false},       // the configured 5 s less 2
      {" 0.5 ", 4.5f, false},   // spaces around the number
      {"7", 0.0f, false},       // more than the whole time: 0 s, never negative
      {"fast", 1.25f, true},    // not a number: an error, the time as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // 1.25 is a result none of the valid values gives, so in the faulty case it proves that the
    // cooking time was not written at all.
    data_->cookingTime = 1.25f;
    Answer(StaffID::Chef, 3, {{"decrease_cooking_time", c.value}});
    auto* chef = ShowAndRead<Staff_Chef_Controller>(StaffID::Chef);
    EXPECT_FLOAT_EQ(data_->cookingTime, c.cookingTime);
    EXPECT_EQ(chef->level, 3);
    EXPECT_EQ(Logged("\"decrease_cooking_time\" is not a number", engine::LogType::Error), c.error);
    EXPECT_NE(chef->staffState, StaffState::Idle_Stand) << "the chef starts working in every case";
    // The next case builds its own chef, so this one is removed and a frame is run before the
    // shared cooking time is set again.
    engine::Object::Destroy(chef->gameObject);
    eng().RunFrames(1);
  }
}

TEST_F(StaffBearsTest, TheServerWorksAndRestsInTurnsAndAnnouncesEachChange) {
  // Both values are lengths in themselves, whatever the names suggest: 40 s of work, then 5 s of
  // rest.
  Answer(StaffID::Server, 2, {{"increase_work_time", "40"}, {"decrease_rest_time", "5"}});
  auto* server = ShowAndRead<Staff_Server_Controller>(StaffID::Server);
  ASSERT_TRUE(server->staffWasStarted);
  EXPECT_EQ(server->staffState, StaffState::Working);
  EXPECT_TRUE(data_->gusTheServerIsWorking);
  EXPECT_TRUE(rests_.heard.empty()) << "the first work period starts without an announcement";

  // The checks stand half a second to either side of the change at 40 s, which absorbs the few
  // frames already spent in ShowAndRead().
  Seconds(39.5f);
  EXPECT_EQ(server->staffState, StaffState::Working);
  Seconds(1.0f);
  EXPECT_EQ(server->staffState, StaffState::Idle_Stand);
  EXPECT_EQ(sprite_->sprite, "idle");
  ASSERT_EQ(rests_.heard, (std::vector<std::pair<int, bool>>{{3, true}}));
  EXPECT_FALSE(data_->gusTheServerIsWorking) << "the order checks send that the server rests";

  // This brings the total to 45.5 s, just past the end of the rest at 45 s.
  Seconds(5.0f);
  EXPECT_EQ(server->staffState, StaffState::Working);
  EXPECT_EQ(rests_.heard, (std::vector<std::pair<int, bool>>{{3, true}, {3, false}}));
  EXPECT_TRUE(data_->gusTheServerIsWorking);
}

TEST_F(StaffBearsTest, AnAttributeThatIsNotANumberIsLoggedAndTheOthersStillApply) {
  Answer(StaffID::Server, 1, {{"increase_work_time", "lots"}, {"decrease_rest_time", "6"}});
  auto* server = MakeBear<Staff_Server_Controller>(StaffID::Server);
  // Set before Show(), so that a value the failed attribute leaves alone can be told from one that
  // was written.
  server->servingTime = 12;
  server->Show();
  ASSERT_TRUE(PumpUntil([&] { return server->staffWasStarted; })) << "the bear starts all the same";
  EXPECT_FLOAT_EQ(server->servingTime, 12) << "its default kept";
  EXPECT_FLOAT_EQ(server->restTime, 6);
  EXPECT_TRUE(Logged("Staff Server: the attribute \"increase_work_time\" is not a number (\"lots\")",
                     engine::LogType::Error));
}

// No answer is scripted here, as the cashier starts its cycle without asking the server.
TEST_F(StaffBearsTest, TheCashierSwapsItsTwoAnimationsEveryThirtySeconds) {
  auto* cashier = MakeBear<Staff_Cashier_Controller>(StaffID::Cashier);
  cashier->Show();
  // A second timer would swap the animation twice at 30 s and leave it on Idle, which the check at
  // 30.5 s would catch.
  cashier->Show();  // shown twice: still one swap every 30 s
  Seconds(29.5f);
  EXPECT_EQ(cashier->autoAnimation->state, Restaurant::Staff_State::Idle);
  Seconds(1.0f);
  EXPECT_EQ(cashier->autoAnimation->state, Restaurant::Staff_State::Working);
  Seconds(30.0f);
  EXPECT_EQ(cashier->autoAnimation->state, Restaurant::Staff_State::Idle);
  EXPECT_EQ(DetailRequests(StaffID::Cashier), 0) << "the cashier reads no attributes";
}

// ---------------------------------------------------------------- influencer

class InfluencerTest : public StaffBearsTest {
 protected:
  // The interval and its cached base start out equal. Work takes its percentage off the base, and
  // a rest puts the base back.
  InfluencerTest() {
    data_->customerSpawnRate = 10;
    data_->customerSpawnRateCache = 10;
  }
  // Shows an influencer who takes 20 % off the interval, works for 30 s and rests for 8 s.
  Staff_Influencer_Controller* Stream(int star = 2) {
    Answer(StaffID::Influencer, star,
           {{"increase_customer_flow_rate", "20"}, {"increase_work_time", "30"}, {"decrease_rest_time", "8"}});
    return ShowAndRead<Staff_Influencer_Controller>(StaffID::Influencer);
  }
};

TEST_F(InfluencerTest, StreamingShortensTheArrivalIntervalOnceAndRestingRestoresIt) {
  auto* influencer = Stream();
  ASSERT_EQ(influencer->staffState, StaffState::Working);
  EXPECT_TRUE(data_->influencerIsWorking);
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 8) << "10 s less 20 %";
  EXPECT_TRUE(data_->spawnRateChangedBy_Influencer);

  // An upgrade while streaming reads the attributes again and enters work anew.
  Answer(StaffID::Influencer, 3,
         {{"increase_customer_flow_rate", "25"}, {"increase_work_time", "30"}, {"decrease_rest_time", "8"}});
  // The new answer has to be scripted before this event, which sets off the reading. Level 3
  // differs from the present 2, so the event is not ignored.
  StaffBase::SendEvent_StaffLevelUp(static_cast<int>(StaffID::Influencer), 3);
  // Waiting for the percentage as well as the level makes sure the second answer has been applied
  // before the interval is checked.
  ASSERT_TRUE(PumpUntil([&] { return influencer->level == 3 && influencer->staffInfluencerAttributeInPercent == 25; }));
  PumpUntilIdle();
  // 10 s less a quarter is 7.5 s. Taking the quarter off the already reduced 8 s would give 6 s.
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 7.5f) << "25 % of the base 10 s, not of the reduced 8 s";

  // Long enough for the 30 s work period to end even if it is counted from the upgrade.
  Seconds(30.5f);
  EXPECT_TRUE(IsResting(influencer->staffState));
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 10) << "the cached interval is back";
  EXPECT_FALSE(data_->spawnRateChangedBy_Influencer);
  // The single entry also shows that entering work again on the upgrade announced nothing.
  EXPECT_EQ(rests_.heard, (std::vector<std::pair<int, bool>>{{6, true}}));
  EXPECT_FALSE(data_->influencerIsWorking);

  Seconds(8.0f);
  EXPECT_EQ(influencer->staffState, StaffState::Working);
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 7.5f) << "a new work period takes its reduction from the interval then";
  EXPECT_EQ(rests_.heard.back(), std::make_pair(6, false));
}

TEST_F(InfluencerTest, WhileTheSingerOrTheDivaSetTheIntervalStreamingLeavesItAlone) {
  // Set before the influencer starts, so the first work period already finds the interval taken.
  data_->SpawnRateChangeBy_DivaDaisy(4);
  auto* influencer = Stream();
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 4) << "the diva's interval stands";
  EXPECT_FALSE(data_->spawnRateChangedBy_Influencer);
  Seconds(30.5f);
  ASSERT_TRUE(IsResting(influencer->staffState));
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 10) << "resting while only the diva sets it still restores the cache";

  // The singer takes over during the rest, so both the start of the next work period and the rest
  // after it meet this interval.
  data_->SpawnRateChangeBy_SkipperMusician(3);
  Seconds(8.0f);
  ASSERT_EQ(influencer->staffState, StaffState::Working);
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 3);
  // About 68.5 s in all: the second work period began near 38 s and ended near 68 s, so the
  // influencer is resting again.
  Seconds(30.0f);
  EXPECT_FLOAT_EQ(data_->customerSpawnRate, 3) << "the singer's interval is not reset by a rest";
}

// ---------------------------------------------------------------- level-up

TEST_F(StaffBearsTest, ALevelUpReadsTheAttributesAgainOnlyForThisBearAndANewLevel) {
  Answer(StaffID::Server, 2, {{"increase_work_time", "40"}, {"decrease_rest_time", "5"}});
  auto* server = ShowAndRead<Staff_Server_Controller>(StaffID::Server);
  ASSERT_EQ(server->level, 2);
  // Later checks compare with this count, because showing the bear has already cost a request.
  const int before = DetailRequests(StaffID::Server);

  StaffBase::SendEvent_StaffLevelUp(static_cast<int>(StaffID::Server), 2);    // the level it has
  StaffBase::SendEvent_StaffLevelUp(static_cast<int>(StaffID::Influencer), 4);  // another bear
  // Gives a request sent by mistake the time to arrive, so that the unchanged count below means
  // something.
  PumpUntilIdle();
  EXPECT_EQ(DetailRequests(StaffID::Server), before);
  EXPECT_EQ(server->level, 2);

  Answer(StaffID::Server, 3, {{"increase_work_time", "50"}, {"decrease_rest_time", "10"}});
  StaffBase::SendEvent_StaffLevelUp(static_cast<int>(StaffID::Server), 3);
  ASSERT_TRUE(PumpUntil([&] { return server->servingTime == 50; }));
  // Exactly one more: the accepted level-up reads the attributes once.
  EXPECT_EQ(DetailRequests(StaffID::Server), before + 1);
  EXPECT_EQ(server->level, 3);

  server->Hide();
  // Level 4 would be new to this bear, so only its being hidden can explain why the level stays at
  // 3.
  StaffBase::SendEvent_StaffLevelUp(static_cast<int>(StaffID::Server), 4);
  PumpUntilIdle();
  EXPECT_EQ(server->level, 3) << "a hidden bear does not listen";
}

}  // namespace
