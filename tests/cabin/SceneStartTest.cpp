// The cabin scene's start against the local game server: the pools, the
// rooms the player owns with their furniture, floors and wallpapers, the
// screen, and what the player sees when the stored decoration is damaged or
// the server cannot be reached.
#include <fmt/format.h>

#include "cabin/Bear.h"
#include "cabin/CabinApi.h"
#include "engine/JsonRecord.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Widgets/StateView.h"
#include "tests/cabin/CabinFixture.h"

namespace cabintest {
namespace {

using Cabin::DecorData;
using engine::Vector3;

bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

TEST_F(CabinTest, OneRoomNeverDecoratedStartsWithTheBasicsInBothRoomsAndTheSecondLocked) {
  BuildScene();
  EXPECT_EQ(pools().OwnedCount(317), 2);
  EXPECT_EQ(pools().OwnedCount(313), 2);
  EXPECT_EQ(pools().StorageCount(317), 0) << "one pair in each room";
  EXPECT_EQ(pools().StorageCount(313), 0);
  EXPECT_EQ(pools().StorageCount(321), 1) << "the bed every cabin starts with";
  EXPECT_TRUE(Active(manager()->_lockRoomUis[1])) << "room 2 shows its lock";
  EXPECT_EQ(manager()->_RoomBorderState->currentStateIndex, 0);
  EXPECT_TRUE(manager()->_rooms.rooms[0].owned);
  EXPECT_FALSE(manager()->_rooms.rooms[1].owned);
  EXPECT_TRUE(view()->gameObject->activeSelf());
  EXPECT_EQ(frame()->currentViewType, MiniGame::ViewType::GamePlay);
  EXPECT_EQ(view()->_storeAndInventoryState->currentStateIndex, 0);
  EXPECT_EQ(Played(Sound::AudioConstant::InGame_Cabin), 1);
  EXPECT_TRUE(engine::NavMesh::activeSurface() != nullptr) << "the bear has its walkable area";

  // The locked room takes no furniture and no floor: it has no room on the server to keep them.
  EXPECT_FALSE(FloorOf(2)->gameObject->activeSelf());
  manager()->cameraController->MoveToRoom(2, false);
  view()->OnClickBtnStorage();
  Frames(40);
  EXPECT_FALSE(FloorOf(2)->gameObject->activeSelf());
  const int roomsBefore = static_cast<int>(pools().decorRoomData.rooms.size());
  manager()->ChangeBackground(313);
  EXPECT_EQ(static_cast<int>(pools().decorRoomData.rooms.size()), roomsBefore);
  EXPECT_EQ(manager()->_rooms.rooms[1]._wallpaperStyleState->currentStateIndex, 0);
  DragFromStorage(321, CellCentre(FloorOf(2), 2, 2));
  EXPECT_EQ(pools().StorageCount(321), 1) << "nothing placed in the locked room";
}

TEST_F(CabinTest, TwoRoomsShowTheOpenDoorAndNoLock) {
  UnlockSecondRoom();
  BuildScene();
  EXPECT_FALSE(Active(manager()->_lockRoomUis[1]));
  EXPECT_EQ(manager()->_RoomBorderState->currentStateIndex, 1);
  EXPECT_EQ(pools().StorageCount(317), 0);
  EXPECT_EQ(pools().OwnedCount(317), 2);
  const auto rooms = ServerRooms();
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_EQ(manager()->_rooms.rooms[1].roomId, rooms[1].id);
  EXPECT_EQ(FloorOf(2)->_roomId, rooms[1].id);
}

TEST_F(CabinTest, AStoredDecorationIsRebuiltWithItsFurnitureFloorsAndPostcards) {
  Buy(322, 2);
  Buy(331);  // the sci-fi floor
  const int room = ServerRooms().at(0).id;
  Cabin::DecorRoomData stored;
  stored.rooms = {{room, 331, 0}};
  stored.items = {Placed(321, room, {-4, -4, 0}, 1), Placed(322, room, {0, -2, 0}, 2)};
  stored.specialUnlock = {327};
  SetRoomText(0, engine::json::Write(stored));
  BuildScene();

  ASSERT_EQ(Items().size(), 2u);
  Cabin::DecorationObject* bed = ItemWithId(321);
  ASSERT_NE(bed, nullptr);
  EXPECT_EQ(bed->transform->position(), (Vector3{-4, -4, 0}));
  EXPECT_EQ(bed->directionIndex, 1);
  EXPECT_EQ(ItemWithId(322)->directionIndex, 2);
  EXPECT_EQ(manager()->_rooms.rooms[0]._floorStyleState->currentStateIndex, 1) << "sci-fi is theme 2";
  EXPECT_EQ(manager()->_rooms.rooms[0]._wallpaperStyleState->currentStateIndex, 0);
  // Storage: one chair left, the sci-fi floor laid, the basic floor back in storage.
  EXPECT_EQ(pools().StorageCount(321), 0);
  EXPECT_EQ(pools().StorageCount(322), 1);
  EXPECT_EQ(pools().StorageCount(331), 0);
  EXPECT_EQ(pools().StorageCount(317), 1);
  EXPECT_EQ(pools().decorRoomData.items.size(), 2u);
  EXPECT_EQ(pools().decorRoomData.rooms, (std::vector<Cabin::RoomItemData>{{room, 331, 0}}));
  EXPECT_EQ(pools().decorRoomData.specialUnlock, std::vector<int>{327});
  EXPECT_EQ(pools()._special, std::vector<int>{327});
}

TEST_F(CabinTest, ADamagedDecorationIsReadAsFarAsItGoesWithWarnings) {
  UnlockSecondRoom();
  const auto rooms = ServerRooms();
  const int first = rooms.at(0).id;
  Cabin::DecorRoomData stored;
  stored.rooms = {{first, 999, 313}};  // a floor the catalogue does not have
  stored.items = {Placed(4242, first, {-4, -4, 0}),  // not furniture
                  Placed(321, first, {0, -4, 0}),
                  Placed(321, first, {2, -4, 0})};  // a second bed the player does not own
  SetRoomText(0, engine::json::Write(stored));
  SetRoomText(1, "{\"rooms\":[{\"roomId\":");  // cut short
  BuildScene();

  ASSERT_EQ(Items().size(), 1u) << "only the bed the player owns";
  EXPECT_EQ(Items()[0]->Id(), 321);
  for (Cabin::DecorationObject* item : Items()) EXPECT_NE(item->Id(), 0) << "nothing shows as item 0";
  EXPECT_TRUE(Logged("item 4242 of room " + std::to_string(first) + " is not cabin furniture"));
  EXPECT_TRUE(Logged("is placed more often than the player owns it"));
  EXPECT_TRUE(Logged("shows floor 999, which the catalogue does not have"));
  EXPECT_TRUE(Logged(fmt::format("the decoration of room {} cannot be read", rooms.at(1).id)));
  EXPECT_EQ(pools().decorRoomData.rooms, (std::vector<Cabin::RoomItemData>{{first, 0, 313}}));
  // Both rooms are shown; the damaged one with the basics.
  EXPECT_TRUE(manager()->_rooms.rooms[1].owned);
  EXPECT_EQ(pools().StorageCount(317), 0);
  EXPECT_EQ(pools().StorageCount(313), 0);
  EXPECT_EQ(frame()->currentViewType, MiniGame::ViewType::GamePlay);
}

class CabinStartFailure : public CabinTest {
 protected:
  // The request of `path` fails with `message`: the screen still offers the
  // way back, tells why, and offers nothing to edit.
  void Expect(const char* path, const char* message) {
    localserver::Failure failure;
    failure.status = 500;
    failure.message = message;
    failure.method = "GET";
    server_.InjectFailure(path, failure);
    BuildScene(false);
    ASSERT_TRUE(PumpUntil([&] { return manager()->startUpFailed(); }));
    Settle();
    EXPECT_FALSE(manager()->roomsBuilt());
    EXPECT_TRUE(view()->gameObject->activeSelf());
    EXPECT_EQ(NoticeText(), message);
    EXPECT_EQ(view()->_storeAndInventoryState->currentStateIndex, Cabin::UIGameView::kNotLoaded);
    view()->OnClickBtnStorage();
    EXPECT_FALSE(manager()->isEditorMode) << "nothing to edit";
    EXPECT_TRUE(view()->_btnBackToRestaurant->gameObject->activeInHierarchy());
  }
};

TEST_F(CabinStartFailure, TheBoughtFurniture) { Expect("cabin/furniture", "The storage is being repaired."); }
TEST_F(CabinStartFailure, TheRooms) { Expect("cabin/room", "The rooms are being repainted."); }

TEST_F(CabinTest, WithoutAServerClientTheScreenShowsAndNothingIsOwned) {
  ddol_->ApiCaller = nullptr;
  BuildScene();
  EXPECT_TRUE(pools()._decordAll.empty());
  EXPECT_TRUE(pools()._decordMainAll.empty());
  EXPECT_FALSE(manager()->_rooms.rooms[0].owned);
  EXPECT_EQ(frame()->currentViewType, MiniGame::ViewType::GamePlay);
}

}  // namespace
}  // namespace cabintest
