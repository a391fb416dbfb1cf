// The cabin editor with a mouse on the rooms: the long press that opens it,
// selecting, dragging with the outline, dropping, furniture dragged in from
// the storage bar, turning, sending back to storage, and what reaches the
// decoration model and the server.
#include <fmt/format.h>

#include <functional>

#include "cabin/CabinServices.h"
#include "engine/JsonRecord.h"
#include "engine/platform/Haptics.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Widgets/StateView.h"
#include "tests/cabin/CabinFixture.h"

namespace cabintest {
namespace {

using engine::Vector3;
using A = Sound::AudioConstant;

// Every dispatch of the named mini-game events, with their arguments.
class Recorder {
 public:
  explicit Recorder(std::vector<std::string> names) : names_(std::move(names)) {
    for (const std::string& name : names_) {
      MiniGame::EventDispatcher::Subscribe(name, MiniGame::EventListener::Keyed(&key_, name, [this, name](const auto& p) {
                                             events.push_back({name, p});
                                           }));
    }
  }
  ~Recorder() {
    for (const std::string& name : names_) {
      MiniGame::EventDispatcher::Unsubscribe(name, MiniGame::EventListener::Keyed(&key_, name, nullptr));
    }
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == name; }));
  }
  std::vector<std::pair<std::string, MiniGame::Payload>> events;

 private:
  std::vector<std::string> names_;
  int key_ = 0;
};

class Editor : public CabinTest {
 protected:
  // Room 1 holds the bed (cells -4..-2 of the bottom row) and a chair beside it.
  void SetUpRoom() {
    Buy(322);
    Buy(324);
    room_ = ServerRooms().at(0).id;
    Cabin::DecorRoomData stored;
    stored.items = {Placed(321, room_, {-4, -4, 0}), Placed(322, room_, {-2, -4, 0})};
    SetRoomText(0, engine::json::Write(stored));
    BuildScene();
    bed_ = ItemWithId(321);
    chair_ = ItemWithId(322);
    ASSERT_NE(bed_, nullptr);
    ASSERT_NE(chair_, nullptr);
  }
  void OpenEditorFromStorage() {
    view()->OnClickBtnStorage();
    Frames(40);  // the bar has slid in
  }
  Cabin::DecorItemData* Record(int id) {
    for (auto& item : pools().decorRoomData.items) {
      if (item.id == id) return &item;
    }
    return nullptr;
  }
  Vector3 FloorCell(int x, int y) { return CellCentre(FloorOf(1), x, y); }
  // The lower left corner of a floor cell, where an item standing on it has its position.
  Vector3 Corner(int x, int y) { return CellCentre(FloorOf(1), x, y) - Vector3{0.5f, 0.5f, 0}; }

  int room_ = 0;
  Cabin::DecorationObject* bed_ = nullptr;
  Cabin::DecorationObject* chair_ = nullptr;
};

TEST_F(Editor, AHoldOfTheThresholdOnFurnitureSelectsItAndOpensTheEditorOnItsRoom) {
  SetUpRoom();
  Recorder opened({MiniGame::EventId::EDITOR_MODE_OPEN});
  const Vector3 onBed = FloorCell(1, 0);
  // 0.44 s: nothing selected, no editor.
  mouse().Press(Screen(onBed));
  mouse().Step(25);
  eng().Step(0.44f - 26.0f / 60.0f);
  EXPECT_FALSE(manager()->GetSelectedObject());
  mouse().Release();
  EXPECT_FALSE(manager()->isEditorMode);
  EXPECT_TRUE(opened.events.empty());
  EXPECT_TRUE(engine::Haptics::pulses().empty());

  // 27 frames of 1/60 s reach 0.45 s: the bed is selected with a pulse and the editor opens on room 1.
  mouse().Press(Screen(onBed));
  mouse().Step(26);
  EXPECT_EQ(manager()->GetSelectedObject(), bed_);
  EXPECT_TRUE(manager()->isEditorMode);
  ASSERT_EQ(opened.events.size(), 1u);
  EXPECT_EQ(MiniGame::PayloadAt<int>(opened.events[0].second, 0), 1);
  EXPECT_FALSE(MiniGame::PayloadAt<bool>(opened.events[0].second, 1, true));
  EXPECT_EQ(engine::Haptics::pulses(), std::vector<engine::HapticStrength>{engine::HapticStrength::Heavy});
  EXPECT_EQ(Played(A::Sfx_click_button), 1);
  mouse().Release();
  Frames(40);
  EXPECT_EQ(view()->_rotateAndDeleteState->currentStateIndex, 1) << "rotate and store shown";
  EXPECT_EQ(view()->_restaurantAndExitState->currentStateIndex, 1);
  EXPECT_TRUE(PopupOpen(MiniGame::PopupType::POPUP_STORAGE));
  EXPECT_FLOAT_EQ(storage()->_toolBarContent->localPosition().y, Cabin::UIPopupStorage::POS_Y_CLOSE_POPUP)
      << "opened by a press on furniture, the bar is minimised";
  EXPECT_FALSE(bed_->_clickable->gameObject->activeSelf()) << "no taps on furniture in the editor";

  // A long press on empty floor in the normal view does nothing.
  view()->OnClickBtnExitEditorMode();
  Frames(2);
  LongPress(FloorCell(5, 3), 0.6f);
  EXPECT_FALSE(manager()->isEditorMode);
}

TEST_F(Editor, AMoveOfOnePixelIsNoDragAndAnyMoreIs) {
  SetUpRoom();
  Click(view()->_btnStorage.get());
  Frames(40);
  ASSERT_TRUE(manager()->isEditorMode);
  // The click's release is the button's: it neither lowers the bar nor touches the rooms.
  EXPECT_FLOAT_EQ(storage()->_toolBarContent->localPosition().y, Cabin::UIPopupStorage::POS_Y_OPEN_POPUP)
      << "opened from the storage button, the bar is open";
  // A press that began on the bar and ends on the bed is the bar's.
  mouse().Press(storage()->backgroundState->gameObject);
  mouse().MoveTo(Screen(FloorCell(1, 0)), 6);
  mouse().Hold(0.6f);
  mouse().Release();
  Frames(40);
  EXPECT_EQ(manager()->GetSelectedObject(), nullptr);
  EXPECT_FLOAT_EQ(storage()->_toolBarContent->localPosition().y, Cabin::UIPopupStorage::POS_Y_OPEN_POPUP);

  ClearSounds();
  const engine::Vector2 at = Screen(FloorCell(1, 0));
  mouse().Press(at);
  EXPECT_EQ(manager()->GetSelectedObject(), bed_) << "in the editor a press selects at once";
  mouse().MoveTo({at.x + 1, at.y});
  EXPECT_FALSE(manager()->_isDragging);
  mouse().MoveTo({at.x, at.y + 1});
  EXPECT_FALSE(manager()->_isDragging);
  mouse().MoveTo({at.x + 1.5f, at.y});
  EXPECT_TRUE(manager()->_isDragging);
  EXPECT_EQ(Played(A::Sfx_Pop), 1);
  mouse().Release();
  Frames(1);
  EXPECT_FALSE(manager()->_isDragging);
  // The bed's origin would go to the cell under the pointer, onto the chair: it stays.
  EXPECT_EQ(bed_->transform->position(), (Vector3{-4, -4, 0}));
}

TEST_F(Editor, ADragLandsWhereTheItemFitsAndElseStaysWithItsSound) {
  SetUpRoom();
  OpenEditorFromStorage();
  ClearSounds();
  // The chair to a free cell: moved, "Place", recorded at once.
  DragWorld(FloorCell(2, 0), FloorCell(5, 2));
  Frames(1);
  EXPECT_EQ(chair_->transform->position(), Corner(5, 2));
  EXPECT_EQ(Played(A::Cabin_Place_Furniture), 1);
  ASSERT_NE(Record(322), nullptr);
  EXPECT_EQ(Record(322)->pos, chair_->transform->position());
  EXPECT_EQ(manager()->GetSelectedObject(), chair_);
  EXPECT_EQ(manager()->posTrack, chair_->transform->position());

  // Onto the bed: "Place_Cannot", and it stays.
  const Vector3 before = chair_->transform->position();
  DragWorld(FloorCell(5, 2), FloorCell(1, 0));
  Frames(1);
  EXPECT_EQ(chair_->transform->position(), before);
  EXPECT_EQ(Played(A::Cabin_Place_Furniture_Fail), 1);
  EXPECT_EQ(Record(322)->pos, before);

  // Over the wall the outline goes; let go there and it stays, silently.
  ClearSounds();
  mouse().Press(Screen(FloorCell(5, 2)));
  mouse().MoveTo(Screen(CellCentre(WallOf(1), 3, 1)), 8);
  ASSERT_TRUE(manager()->_placeHoderDecor);
  EXPECT_FALSE(manager()->_placeHoderDecor->gameObject->activeSelf());
  EXPECT_FALSE(chair_->gameObject->activeSelf()) << "the item itself hides during its drag";
  mouse().Release();
  Frames(1);
  EXPECT_EQ(chair_->transform->position(), before);
  EXPECT_TRUE(chair_->gameObject->activeSelf());
  EXPECT_EQ(Played(A::Cabin_Place_Furniture) + Played(A::Cabin_Place_Furniture_Fail), 0);
  EXPECT_FALSE(manager()->_draggingDecor) << "the dragged copy is gone";

  // Let go over the storage bar: the release is taken there too, nothing hangs on.
  mouse().Press(Screen(FloorCell(5, 2)));
  mouse().MoveTo(Screen(FloorCell(5, 0)), 4);
  mouse().MoveTo(engine::InputDriver::ScreenPointOf(storage()->_toolBarContent->gameObject), 4);
  ASSERT_TRUE(manager()->IsPointerOverUIObject());
  mouse().Release();
  Frames(1);
  EXPECT_FALSE(manager()->_isDragging);
  EXPECT_FALSE(manager()->_draggingDecor);
  EXPECT_TRUE(chair_->gameObject->activeSelf());
  EXPECT_EQ(chair_->transform->position(), Corner(5, 2)) << "the pointer left the floor on its way: it stays";
}

TEST_F(Editor, FurnitureDraggedFromStorageIsPlacedOnAFreeCellOfItsKindOnly) {
  SetUpRoom();
  OpenEditorFromStorage();
  ASSERT_EQ(pools().StorageCount(324), 1);
  ClearSounds();
  DragFromStorage(324, CellCentre(WallOf(1), 2, 1));  // a floor item onto the wall
  EXPECT_EQ(ItemWithId(324), nullptr);
  EXPECT_EQ(pools().StorageCount(324), 1);

  DragFromStorage(324, FloorCell(4, 3));
  Cabin::DecorationObject* chest = ItemWithId(324);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->transform->position(), Corner(4, 3));
  EXPECT_EQ(manager()->GetSelectedObject(), chest);
  EXPECT_EQ(pools().StorageCount(324), 0);
  ASSERT_NE(Record(324), nullptr);
  EXPECT_EQ(Record(324)->roomId, room_);
  EXPECT_EQ(Played(A::Cabin_Place_Furniture), 1);
  EXPECT_EQ(StorageButton(324), nullptr) << "the bar rebuilt: no chest left";
  EXPECT_FALSE(manager()->_isDragFromStorage);
}

TEST_F(Editor, TurningSkipsDirectionsThatCollideAndStoringReturnsTheItem) {
  SetUpRoom();
  OpenEditorFromStorage();
  // The chest lies along the bottom row right of the chair (cells 3 and 4);
  // with the chair moved onto the cell above its left end, standing up
  // (1 x 2, D90 and D270) collides.
  DragFromStorage(324, FloorCell(3, 0));
  Cabin::DecorationObject* chest = ItemWithId(324);
  ASSERT_NE(chest, nullptr);
  ASSERT_EQ(chest->GetMaxDirectionIndex(), 4);
  DragWorld(FloorCell(2, 0), FloorCell(3, 1));
  Frames(1);
  ASSERT_EQ(chair_->transform->position(), Corner(3, 1));
  mouse().Tap(Screen(FloorCell(4, 0)));  // select the chest again
  Frames(1);
  ASSERT_EQ(manager()->GetSelectedObject(), chest);
  manager()->RotateSelectedDecor();
  EXPECT_EQ(chest->directionIndex, 2) << "D90 collides with the chair, D180 fits";
  manager()->RotateSelectedDecor();
  EXPECT_EQ(chest->directionIndex, 0) << "D270 collides too";

  // Storing: back to storage, no selection, the bar shows it again.
  Recorder refresh({MiniGame::EventId::POPUP_STORAGE_REFRESH});
  manager()->DeleteSelectedDecor();
  Frames(1);
  EXPECT_EQ(manager()->GetSelectedObject(), nullptr);
  EXPECT_EQ(pools().StorageCount(324), 1);
  EXPECT_EQ(pools().OwnedCount(324), 1);
  EXPECT_EQ(Record(324), nullptr);
  EXPECT_EQ(ItemWithId(324), nullptr);
  EXPECT_EQ(refresh.Count(MiniGame::EventId::POPUP_STORAGE_REFRESH), 1);
  EXPECT_NE(StorageButton(324), nullptr);
  EXPECT_EQ(view()->_rotateAndDeleteState->currentStateIndex, 2);
}

// The bear's walkable area follows every placement, move, turn and storing
// at once, re-baked only about the piece; a refused drop and the editor's
// close leave nothing to bake.
TEST_F(Editor, TheWalkableAreaFollowsEachPieceAtOnceReBakedOnlyAboutIt) {
  SetUpRoom();
  engine::NavMeshSurface2D* floor = manager()->_navMeshSurface.get();
  ASSERT_NE(floor, nullptr);
  ASSERT_TRUE(floor->hasNavMesh());
  OpenEditorFromStorage();
  const auto walkable = [](Vector3 p) {
    engine::NavMeshHit hit;
    return engine::NavMesh::SamplePosition(p, hit, 0.05f);
  };
  // The chest (2 x 1) goes to cells 4 and 5 of row 3, and standing up takes
  // cells 4 of rows 3 and 4.
  const struct {
    const char* name;
    std::function<void()> act;
    Vector3 freed, taken;
    bool bakes;
  } steps[] = {
      {"the chair dragged to a free cell", [&] { DragWorld(FloorCell(2, 0), FloorCell(5, 2)); }, FloorCell(2, 0),
       FloorCell(5, 2), true},
      {"the chair dropped onto the bed, refused", [&] { DragWorld(FloorCell(5, 2), FloorCell(1, 0)); }, FloorCell(2, 0),
       FloorCell(5, 2), false},
      {"the chest dragged in from storage", [&] { DragFromStorage(324, FloorCell(4, 3)); }, FloorCell(4, 4),
       FloorCell(5, 3), true},
      {"the chest turned", [&] { Click(view()->_btnRotation.get()); }, FloorCell(5, 3), FloorCell(4, 4), true},
      {"the chest stored", [&] { Click(view()->_btnDelete.get()); }, FloorCell(4, 3), FloorCell(5, 2), true},
  };
  int tiles = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Every tile of the floor, as a full bake counts them.
    ASSERT_TRUE(floor->BuildNavMesh());
    tiles = floor->lastBakedTiles();
    step.act();
    Frames(1);
    EXPECT_TRUE(walkable(step.freed));
    EXPECT_FALSE(walkable(step.taken));
    if (step.bakes) {
      EXPECT_GT(floor->lastBakedTiles(), 0);
      EXPECT_LT(floor->lastBakedTiles(), tiles) << "only about the piece";
    } else {
      EXPECT_EQ(floor->lastBakedTiles(), 0);
    }
  }
  EXPECT_EQ(ItemWithId(324), nullptr) << "the chest went back to storage";
  view()->OnClickBtnExitEditorMode();
  Settle();
  EXPECT_EQ(floor->lastBakedTiles(), 0) << "nothing left to bake";
  EXPECT_FALSE(walkable(FloorCell(5, 2)));
}

TEST_F(Editor, ClosingTheEditorRecordsTheTurnOfTheSelectionAndSavesEveryRoom) {
  SetUpRoom();
  OpenEditorFromStorage();
  mouse().Tap(Screen(FloorCell(2, 0)));
  Frames(1);
  ASSERT_EQ(manager()->GetSelectedObject(), chair_);
  manager()->RotateSelectedDecor();
  ASSERT_EQ(chair_->directionIndex, 1);
  server_.ClearReceived();
  view()->OnClickBtnExitEditorMode();
  Settle();
  EXPECT_FALSE(manager()->isEditorMode);
  EXPECT_FALSE(manager()->hasUnsavedChanges());
  const auto rooms = ServerRooms();
  const auto saved = engine::json::ReadPlain<Cabin::DecorRoomData>(rooms.at(0).decoration);
  ASSERT_EQ(saved.items.size(), 2u);
  const auto chair = std::find_if(saved.items.begin(), saved.items.end(), [](const auto& i) { return i.id == 322; });
  ASSERT_NE(chair, saved.items.end());
  EXPECT_EQ(chair->direction, 1);
  EXPECT_EQ(saved.rooms, (std::vector<Cabin::RoomItemData>{{room_, 0, 0}})) << "the room's basics are saved too";
  EXPECT_TRUE(chair_->_clickable->gameObject->activeSelf());
  EXPECT_EQ(view()->_storeAndInventoryState->currentStateIndex, 0);
}

}  // namespace
}  // namespace cabintest
