// Saving the cabin: what each save sends room by room, a save the server
// refuses, a postcard revealed in the normal view, and leaving the scene
// with the editor open.
#include <fmt/format.h>

#include "engine/JsonRecord.h"
#include "engine/Scene.h"
#include "frame/Widgets/StateView.h"
#include "minigames/ResultPopups.h"
#include "tests/cabin/CabinFixture.h"

namespace cabintest {
namespace {

using engine::Vector3;

class Saves : public CabinTest {
 protected:
  // Two rooms; room 1 holds the bed, room 2 a chair; room 2's wallpaper is sci-fi.
  void SetUpRooms(int spareChairs = 0) {
    UnlockSecondRoom();
    SetServerShells(35000);
    Buy(322, 1 + spareChairs);
    Buy(332);
    const auto rooms = ServerRooms();
    first_ = rooms.at(0).id;
    second_ = rooms.at(1).id;
    Cabin::DecorRoomData one;
    one.items = {Placed(321, first_, {-4, -4, 0})};
    Cabin::DecorRoomData two;
    two.rooms = {{second_, 0, 332}};
    two.items = {Placed(322, second_, {8, -4, 0})};
    SetRoomText(0, engine::json::Write(one));
    SetRoomText(1, engine::json::Write(two));
    BuildScene();
  }
  Cabin::DecorRoomData Stored(int index) {
    return engine::json::ReadPlain<Cabin::DecorRoomData>(ServerRooms().at(static_cast<std::size_t>(index)).decoration);
  }
  std::vector<std::string> SavePaths() const {
    std::vector<std::string> paths;
    for (const auto& r : server_.received()) {
      if (r.method == "PATCH" && r.path.rfind("/api/cabin/room/", 0) == 0) paths.push_back(r.path);
    }
    return paths;
  }
  void StoreItem(int id) {
    Cabin::DecorationObject* item = ItemWithId(id);
    ASSERT_NE(item, nullptr);
    mouse().Tap(Screen(item->transform->position() + Vector3{0.5f, 0.5f, 0}));
    Frames(1);
    ASSERT_EQ(manager()->GetSelectedObject(), item);
    manager()->DeleteSelectedDecor();
    Frames(1);
  }
  // The server refuses the room's next save.
  void RefuseTheNextSaveOf(int room) {
    localserver::Failure refused;
    refused.status = 503;
    refused.message = "The cabin is being cleaned.";
    refused.method = "PATCH";
    refused.count = 1;
    server_.InjectFailure(fmt::format("cabin/room/{}", room), refused);
  }
  int first_ = 0;
  int second_ = 0;
};

TEST_F(Saves, ARoomEmptiedOfItsFurnitureIsSavedWithItsFloorAndWallpaper) {
  SetUpRooms();
  manager()->cameraController->MoveToRoom(2, false);
  view()->OnClickBtnStorage();
  Frames(2);
  StoreItem(322);
  server_.ClearReceived();
  view()->OnClickBtnExitEditorMode();
  Settle();
  EXPECT_EQ(SavePaths().size(), 2u) << "one request per room";
  const auto two = Stored(1);
  EXPECT_TRUE(two.items.empty()) << "the chair does not come back";
  EXPECT_EQ(two.rooms, (std::vector<Cabin::RoomItemData>{{second_, 0, 332}}));
  EXPECT_EQ(Stored(0).items.size(), 1u);
  EXPECT_FALSE(manager()->hasUnsavedChanges());
}

// The server counts every room's pieces and wallpapers against what the
// player owns, room by room as each is saved. The chair and the sci-fi
// wallpaper taken out of room 2 could not be saved then; put in room 1 at
// the next edit, both rooms go out together, room 1 first, and still save.
TEST_F(Saves, PiecesMovedBetweenTheRoomsAreSavedWhicheverRoomArrivesFirst) {
  SetUpRooms();
  manager()->cameraController->MoveToRoom(2, false);
  view()->OnClickBtnStorage();
  Frames(40);  // the bar has slid in
  StoreItem(322);
  manager()->ChangeBackground(313);  // the basic wallpaper in room 2 frees the sci-fi one
  RefuseTheNextSaveOf(second_);
  view()->OnClickBtnExitEditorMode();
  Settle();
  ASSERT_TRUE(manager()->hasUnsavedChanges());
  auto* notice = dynamic_cast<MiniGame::UIPopupNoti*>(frame()->GetPopupBase(MiniGame::PopupType::POPUP_NOTI));
  ASSERT_NE(notice, nullptr);
  Frames(60);  // it has opened
  Click(notice->_btnNoti.get());  // the player reads the refusal and closes it
  Frames(30);

  manager()->cameraController->MoveToRoom(1, false);
  Frames(10);
  view()->OnClickBtnStorage();
  Frames(40);
  DragFromStorage(322, CellCentre(FloorOf(1), 4, 1));
  ASSERT_NE(ItemWithId(322), nullptr) << "the chair stands in room 1";
  manager()->ChangeBackground(332);  // and room 1 takes the sci-fi wallpaper
  server_.ClearReceived();
  view()->OnClickBtnExitEditorMode();
  Settle();
  EXPECT_FALSE(manager()->hasUnsavedChanges()) << NoticeText();
  const auto one = Stored(0);
  const auto two = Stored(1);
  EXPECT_EQ(one.items.size(), 2u) << "the bed and the chair";
  EXPECT_TRUE(two.items.empty());
  ASSERT_EQ(one.rooms.size(), 1u);
  EXPECT_EQ(one.rooms[0].wallId, 332);
  ASSERT_EQ(two.rooms.size(), 1u);
  EXPECT_EQ(two.rooms[0].wallId, 313);
  EXPECT_EQ(SavePaths().size(), 4u) << "first what each room keeps, then what each takes";
}

TEST_F(Saves, ARefusedSaveTellsThePlayerKeepsTheEditAndGoesOutAgainAtTheNextClose) {
  SetUpRooms();
  RefuseTheNextSaveOf(first_);
  view()->OnClickBtnStorage();
  Frames(2);
  StoreItem(321);
  view()->OnClickBtnExitEditorMode();
  Settle();
  EXPECT_TRUE(manager()->hasUnsavedChanges());
  EXPECT_NE(NoticeText().find("The cabin is being cleaned."), std::string::npos) << NoticeText();
  EXPECT_NE(NoticeText().find("could not be saved"), std::string::npos);
  EXPECT_EQ(Stored(0).items.size(), 1u) << "the server still has the bed in the room";
  EXPECT_EQ(ItemWithId(321), nullptr) << "the edit stays on screen";
  EXPECT_EQ(pools().StorageCount(321), 1);

  view()->OnClickBtnStorage();
  Frames(2);
  view()->OnClickBtnExitEditorMode();
  Settle();
  EXPECT_FALSE(manager()->hasUnsavedChanges());
  EXPECT_TRUE(Stored(0).items.empty());
}

TEST_F(Saves, APostcardRevealedInTheNormalViewIsSavedAtOnce) {
  Buy(327);  // the ship in a bottle, a special item
  const int room = ServerRooms().at(0).id;
  Cabin::DecorRoomData stored;
  stored.items = {Placed(327, room, {0, -2, 0})};
  SetRoomText(0, engine::json::Write(stored));
  BuildScene();
  Cabin::DecorationObject* ship = ItemWithId(327);
  ASSERT_NE(ship, nullptr);
  ASSERT_TRUE(ship->starShowing());
  server_.ClearReceived();
  mouse().Tap(Screen({0.5f, -1.5f, 0}));
  Settle();
  EXPECT_FALSE(ship->starShowing());
  EXPECT_TRUE(PopupOpen(MiniGame::PopupType::POPUP_SPECIAL_POSTCARD));
  EXPECT_FALSE(manager()->isEditorMode);
  EXPECT_EQ(SavePaths(), std::vector<std::string>{fmt::format("/api/cabin/room/{}", room)});
  EXPECT_EQ(Stored(0).specialUnlock, std::vector<int>{327});
}

TEST_F(Saves, RevealedPostcardsStayRevealedWhenEveryPieceIsInStorage) {
  Buy(327);
  const int room = ServerRooms().at(0).id;
  Cabin::DecorRoomData stored;
  stored.items = {Placed(327, room, {0, -2, 0})};
  stored.specialUnlock = {327};
  SetRoomText(0, engine::json::Write(stored));
  BuildScene();
  view()->OnClickBtnStorage();
  Frames(2);
  StoreItem(327);
  view()->OnClickBtnExitEditorMode();
  Settle();
  const auto saved = Stored(0);
  EXPECT_TRUE(saved.items.empty());
  EXPECT_EQ(saved.specialUnlock, std::vector<int>{327});
}

TEST_F(Saves, LeavingWithTheEditorOpenSavesWhatWasPlaced) {
  SetUpRooms(1);
  view()->OnClickBtnStorage();
  Frames(40);
  DragFromStorage(322, CellCentre(FloorOf(1), 5, 2));
  ASSERT_EQ(pools().StorageCount(322), 0);
  server_.ClearReceived();
  engine::SceneManager::RegisterScene("Elsewhere", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Elsewhere");
  Frames(3);
  Settle();
  EXPECT_FALSE(SavePaths().empty());
  const auto one = Stored(0);
  EXPECT_EQ(one.items.size(), 2u) << "the bed and the chair placed just now";
}

}  // namespace
}  // namespace cabintest
