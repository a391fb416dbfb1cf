// The cabin's bear: its rounds of the hangout points of the unlocked rooms,
// its skin, its idle time, taps that send it, and its way round furniture
// once the walkable area has been rebuilt.
#include <set>

#include "cabin/Bear.h"
#include "engine/MessageBus.h"
#include "engine/nav/Navigation.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "server/Records/StaffRecords.h"
#include "engine/JsonRecord.h"
#include "tests/cabin/CabinFixture.h"

namespace cabintest {
namespace {

using Cabin::Cabin_ActionToDirectBear;
using Cabin::Cabin_BearNavigation;
using engine::Vector3;

// The accessors go through manager(), which is null until BuildScene has run, so a test builds the
// scene before it uses director() or bear().
class Bear : public CabinTest {
 protected:
  Cabin_ActionToDirectBear* director() const { return manager()->_directBear.get(); }
  Cabin_BearNavigation* bear() const { return director()->bearNavigation.get(); }
  // Replaces the whole staff list in the client's profile only; the server is not told. Ids count
  // up from 1, and an empty list leaves the player without staff.
  void Staff(std::vector<std::string> roles) {
    data_->profileData.staffs.clear();
    int id = 0;
    for (std::string& role : roles) data_->profileData.staffs.push_back(Staff::StaffData(++id, role, role, {}));
  }
};

// Gathers the points of the groups with ids 0 to groupsUpTo. Being a set of x and y pairs, it
// holds a point shared by two groups once, and its size is the number of distinct points.
std::set<std::pair<float, float>> Points(const Cabin_ActionToDirectBear& d, int groupsUpTo) {
  std::set<std::pair<float, float>> all;
  for (const auto& g : d.PointsGroup) {
    if (g.groupId > groupsUpTo) continue;
    for (const Vector3& p : g.roamingPoints) all.insert({p.x, p.y});
  }
  return all;
}

// The room is unlocked before the scene is built, and the countdown is stopped so that it cannot
// draw a point in the middle of a round and leave the test one short.
TEST_F(Bear, EachRoundVisitsEveryPointOfTheUnlockedRoomsOnce) {
  UnlockSecondRoom();
  BuildScene();
  Cabin_ActionToDirectBear* d = director();
  d->StopRoamingCoroutine();
  const auto allowed = Points(*d, 1);
  // Without this, a second room that added no points would let the test pass while proving nothing
  // about it.
  ASSERT_GT(allowed.size(), Points(*d, 0).size());
  for (int round = 0; round < 2; ++round) {
    std::set<std::pair<float, float>> visited;
    for (std::size_t i = 0; i < allowed.size(); ++i) {
      Vector3 p;
      ASSERT_TRUE(d->RandomAHangoutPoint(p));
      EXPECT_TRUE(visited.insert({p.x, p.y}).second) << "no point twice in a round";
    }
    EXPECT_EQ(visited, allowed) << "round " << round;
  }
  // With only the first room unlocked, only its points.
  d->UnlockGroupById(0);
  // Twice as many draws as the room has points; the set swallows the repeats. The comparison then
  // fails for a point of the second room as well as for one of the first that never came up.
  std::set<std::pair<float, float>> firstRoom;
  for (std::size_t i = 0; i < Points(*d, 0).size() * 2; ++i) {
    Vector3 p;
    ASSERT_TRUE(d->RandomAHangoutPoint(p));
    firstRoom.insert({p.x, p.y});
  }
  EXPECT_EQ(firstRoom, Points(*d, 0));
}

TEST_F(Bear, ItIdlesThreeToFourSecondsThenWalksAndWithNoPointAllowedItStaysIdle) {
  BuildScene();
  EXPECT_EQ(bear()->currentState, Cabin::BearIslandState::Idle);
  for (int round = 0; round < 3; ++round) {
    // Clearing the flag by hand starts each measurement from a bear that is not walking, even if
    // the last round's walk is unfinished.
    bear()->isOnPath = false;
    director()->CountDownForRoaming();
    int frames = 0;
    while (!bear()->isOnPath && frames < 300) {
      Frames(1);
      ++frames;
    }
    // At 60 frames a second, 3 s is 180 frames and 4 s is 240, with one frame to spare. The loop
    // gives up at 300, so a bear that never sets off fails the upper bound and does not hang the
    // test.
    EXPECT_GE(frames, 180) << "at least 3 s idle";
    EXPECT_LE(frames, 241) << "at most 4 s";
    EXPECT_EQ(bear()->currentState, Cabin::BearIslandState::Roaming);
    EXPECT_EQ(bear()->_currentState, Cabin_BearNavigation::Walking);
  }

  // Arrived, with no hangout point allowed: it stays where it is, idle.
  ASSERT_TRUE(PumpUntil([&] { return !bear()->isOnPath; }));
  // The pending countdown goes first, so the only walk that could still start is the one GoRoaming
  // is asked for with no groups left.
  director()->StopRoamingCoroutine();
  director()->PointsGroup.clear();
  director()->UnlockGroupById(0);
  director()->GoRoaming();
  const Vector3 at = bear()->transform->position();
  // Ten seconds is well past the longest idle time of four, so a countdown still running would
  // have sent the bear off by now.
  Seconds(10);
  EXPECT_FALSE(bear()->isOnPath);
  EXPECT_FALSE(director()->roamingCountdownRunning()) << "no point: no countdown either";
  EXPECT_EQ(bear()->_currentState, Cabin_BearNavigation::IdleState);
  EXPECT_LT((bear()->transform->position() - at).Magnitude(), 0.01f);
}

// With one member on the staff the random pick has a single outcome, so each case can name the
// skin it expects.
TEST_F(Bear, TheSkinIsARandomStaffMembersAndTheChefsForOthers) {
  Staff({"cashier"});
  BuildScene();
  EXPECT_EQ(bear()->skin->gameObject->name, "Skin cashier") << "the skin put on at the start";
  struct Case {
    std::vector<std::string> staff;
    const char* skin;
  };
  const Case cases[] = {{{"server"}, "Skin server"}, {{"farmer"}, "Skin chef"}, {{"fisher"}, "Skin chef"},
                        {{}, "Skin chef"}};
  for (const Case& c : cases) {
    Staff(c.staff);
    bear()->ApplySkin();
    ASSERT_TRUE(bear()->skin);
    EXPECT_EQ(bear()->skin->gameObject->name, c.skin);
    // Counting the active skins catches one left showing from the case before, which the name
    // check alone would miss.
    int shown = 0;
    for (auto* skin : {&bear()->_chefSkin, &bear()->_serverSkin, &bear()->_sailorSkin, &bear()->_cashierSkin,
                       &bear()->_sweeperSkin, &bear()->_influencerSkin}) {
      shown += (*skin)->gameObject->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
  }
  // Only the overlap is put on: 7 is equipped but not among this skin's accessories, 9 is among
  // them but not equipped, so 8 remains.
  data_->accessoryEquip = {7, 8};
  bear()->_serverSkin->accessoryIds = {8, 9};
  bear()->ApplySkin("server");
  EXPECT_EQ(bear()->skin->applied, std::vector<int>{8}) << "the equipped accessories this member has";
}

TEST_F(Bear, ItsSkinCyclesTheWalkFramesWhileItWalksAndTheIdleFramesWhileItStands) {
  Staff({"cashier"});
  BuildScene();
  // A countdown left running could send the bear walking and change the cycle while the idle
  // frames are being counted.
  director()->StopRoamingCoroutine();
  ASSERT_TRUE(bear()->skin);
  engine::SpriteRenderer* look = bear()->skin->GetAutoAnim()->spriteRenderer.get();
  ASSERT_NE(look, nullptr);
  // A second of each, a frame at a time: every look shown is one of the
  // cycle's, and the cycle moves on.
  const auto shown = [&](const std::string& prefix) {
    // Returns how many different sprites one second showed; the check in the loop requires every
    // name to begin with the prefix.
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      EXPECT_EQ(look->sprite.rfind(prefix, 0), 0u) << look->sprite;
      seen.insert(look->sprite);
    }
    return seen.size();
  };
  bear()->ChangeAnimationState(Cabin_BearNavigation::Walking);
  Frames(13);  // past the first frame time: the walk cycle has taken over
  EXPECT_GE(shown("bear_cashier_walk_"), 3u);
  bear()->PlayIdle();
  Frames(13);
  EXPECT_EQ(shown("bear_cashier_idle_"), 2u);
}

// The intro is announced before the scene is built, so it is already under way when the bear
// starts.
TEST_F(Bear, DuringTheCabinTutorialTheSailorWaitsHiddenUntilAskedToMove) {
  auto* intro = serviceObject_->AddComponent<IntroState>();
  ddol_->IntroController = intro;
  engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::Tutorial_Cabin);
  int nextSteps = 0;
  auto token = engine::Messenger::AddListener(TutorialEvent::OnNextStep, [&] { ++nextSteps; });
  // With only a chef on the staff, the sailor skin expected below can't have come from the random
  // pick.
  Staff({"chef"});
  BuildScene();
  EXPECT_FALSE(bear()->gameObject->activeSelf());
  EXPECT_GE(nextSteps, 1);
  engine::Messenger::Broadcast(TutorialEvent::Cabin_AskBearMove);
  Frames(1);
  EXPECT_TRUE(bear()->gameObject->activeSelf());
  ASSERT_TRUE(bear()->skin);
  EXPECT_EQ(bear()->skin->gameObject->name, "Skin sailor");
  EXPECT_TRUE(director()->roamingCountdownRunning());
  engine::Messenger::RemoveListener(TutorialEvent::OnNextStep, token);
}

TEST_F(Bear, ATapOnFreeFloorSendsItAndOtherTapsDoNot) {
  Buy(322);
  // The placed item carries the server's own room id, so the rooms are read first. The decoration
  // is stored before BuildScene, which loads the rooms from the server.
  const int room = ServerRooms().at(0).id;
  Cabin::DecorRoomData stored;
  stored.items = {Placed(322, room, {2, -4, 0})};
  SetRoomText(0, engine::json::Write(stored));
  BuildScene();
  struct Case {
    const char* where;
    std::function<engine::Vector2()> point;
    bool moves;
  };
  // The last two taps share the height y 0.5 and differ only in x: 2.5 is in line with the chair
  // placed at x 2, and -3.0 is clear of it.
  const Case cases[] = {
      {"the wall", [&] { return Screen(CellCentre(WallOf(1), 1, 2)); }, false},
      {"a button", [&] { return engine::InputDriver::ScreenPointOf(view()->_btnFurnitureShop->gameObject); }, false},
      {"above the chair", [&] { return Screen({2.5f, 0.5f, 0}); }, false},
      {"free floor", [&] { return Screen({-3.0f, 0.5f, 0}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Back to a standing, idle bear with no countdown, so a Roaming state after the tap can only
    // come from that tap.
    director()->StopRoamingCoroutine();
    bear()->isOnPath = false;
    bear()->currentState = Cabin::BearIslandState::Idle;
    mouse().Tap(c.point());
    Frames(2);
    EXPECT_EQ(bear()->currentState == Cabin::BearIslandState::Roaming, c.moves) << "sent somewhere";
    if (c.moves) EXPECT_NEAR(bear()->agent->destination().x, -3.0f, 0.05f);
    // The button's tap may have opened the shop; it is closed, with 40 frames to go away, so that
    // it does not catch the next case's tap.
    frame()->HidePopup(MiniGame::PopupType::POPUP_SHOP_CABIN);
    Frames(40);
  }
}

// Start and goal share y -3.5 on either side of the chairs, so the straight way would lead right
// through the column.
TEST_F(Bear, AfterTheRebuildItWalksRoundFurnitureNewlyPlacedInItsWay) {
  Buy(322, 4);
  BuildScene();
  view()->OnClickBtnStorage();
  Frames(40);
  // A column of chairs at x -2..-1 across rows 0 to 3 (y -4..0); row 4 stays free.
  for (int row = 0; row < 4; ++row) DragFromStorage(322, CellCentre(FloorOf(1), 2, row));
  // A chair whose drop was refused would still be in storage and leave a gap in the column.
  ASSERT_EQ(pools().StorageCount(322), 0);
  view()->OnClickBtnExitEditorMode();
  Settle();
  ASSERT_TRUE(bear()->gameObject->activeSelf());
  ASSERT_TRUE(bear()->agent->Warp({-3.5f, -3.5f, 0}));
  director()->SetNewPositionAndCancelRoaming(3.0f, -3.5f);
  bool reached = false;
  float highest = -10;
  for (int frame = 0; frame < 60 * 20 && !reached; ++frame) {
    Frames(1);
    const Vector3 p = bear()->transform->position();
    highest = std::max(highest, p.y);
    // The column covers x -2..-1 and y -4..0; the box is drawn in by 0.25 on each side, so
    // brushing an edge is allowed but crossing is not.
    const bool inChairs = p.x > -1.75f && p.x < -1.25f && p.y > -3.75f && p.y < -0.25f;
    ASSERT_FALSE(inChairs) << "through the chairs at (" << p.x << ", " << p.y << ")";
    reached = !bear()->isOnPath;
  }
  EXPECT_TRUE(reached);
  EXPECT_LT((bear()->transform->position() - Vector3{3.0f, -3.5f, 0}).Magnitude(), 0.3f);
  // The chairs end at y 0 and the bear starts at -3.5, so a highest point above 0 shows that it
  // took the free row.
  EXPECT_GT(highest, 0.0f) << "round the end of the column";
  EXPECT_EQ(bear()->_currentState, Cabin_BearNavigation::IdleState);
  EXPECT_TRUE(director()->roamingCountdownRunning()) << "on arrival the next idle time starts";
}

}  // namespace
}  // namespace cabintest
