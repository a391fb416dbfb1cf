/*
 * Turns the server's room records into a furnished scene and sends the edited decoration back.
 * Start requests the bought furniture, then the rooms; RebuildRooms gives each scene room its
 * server id, unlocks it and has RebuildRoom fill it. From then on the model in
 * _playerData->decorRoomData is what gets saved: Save(bool) writes the selected item into it, and
 * Save() sends a snapshot of it. saved_, savedUncertain_ and the save counters track what the
 * server holds while replies are outstanding. Room indexes count from 0, the camera's room numbers
 * from 1, and server ids are separate from both.
 */
#include "cabin/CabinGameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "cabin/Bear.h"
#include "cabin/CabinApi.h"
#include "cabin/CabinServices.h"
#include "cabin/Cameras.h"
#include "cabin/CabinViews.h"
#include "cabin/Catalogue.h"
#include "cabin/PlayerData.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/nav/Navigation.h"
#include "engine/ui/Camera.h"
#include "frame/Buttons/Clickable.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Widgets/StateView.h"
#include "minigames/UIGameManager.h"
#include "server/APICaller.h"

namespace Cabin {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::EventListener;
using MiniGame::PayloadAt;

// ---------------------------------------------------------------- rooms

void RoomInfo::SetRoomId(int id) {
  // The areas carry the id too: Save(bool) reads it from the selected item's area, while
  // GetDecorableGroup searches by the id kept here, so all three have to agree.
  roomId = id;
  if (groupWallLv) groupWallLv->SetRoomId(id);
  if (groupFloorLv) groupFloorLv->SetRoomId(id);
}

void RoomInfo::ShowPhysic(bool show) {
  // Asking to show an unowned room switches its areas off. Set owned first when unlocking a room,
  // or this call has no visible effect.
  const bool active = show && owned;
  if (groupWallLv) groupWallLv->gameObject->SetActive(active);
  if (groupFloorLv) groupFloorLv->gameObject->SetActive(active);
}

void RoomInfo::SetActiveGroup(bool active) {
  ShowPhysic(active);
  // The grid follows the flag alone, without the owned test that ShowPhysic applies to the areas.
  if (gridRooms) gridRooms->SetActive(active);
}

void RoomInfo::SetFloorStyle(int index) {
  if (_floorStyleState) _floorStyleState->SetState(index);
}

void RoomInfo::SetWallStyle(int index) {
  if (_wallpaperStyleState) _wallpaperStyleState->SetState(index);
}

void ListRoomInfo::SetRoomIdByIdx(int idx, int roomId) {
  // An index outside the scene's rooms is ignored.
  if (idx >= 0 && idx < static_cast<int>(rooms.size())) rooms[static_cast<std::size_t>(idx)].SetRoomId(roomId);
}

DecorableGroupObject* ListRoomInfo::GetDecorableGroup(int roomId, DecorMask mask) const {
  for (const RoomInfo& room : rooms) {
    if (room.roomId != roomId) continue;
    // The first room with the id decides, so the result is also null when that room has no area of
    // the wanted kind.
    return mask == DecorMask::Floor ? room.groupFloorLv.get() : room.groupWallLv.get();
  }
  return nullptr;
}

void ListRoomInfo::EnableRoomEditorByIdx(int idx) {
  // Leaves one room active at most; an index that matches no room, such as -1, switches them all
  // off.
  for (std::size_t i = 0; i < rooms.size(); ++i) rooms[i].SetActiveGroup(static_cast<int>(i) == idx);
}

void ListRoomInfo::ShowAllPhysic() {
  // Lifts the one-room limit that EnableRoomEditorByIdx sets on the areas. Unowned rooms still
  // stay off, and the grids are not touched.
  for (RoomInfo& room : rooms) room.ShowPhysic(true);
}

void ListRoomInfo::ShowGridRoom(int idx) {
  if (idx < 0 || idx >= static_cast<int>(rooms.size())) return;
  if (auto& grid = rooms[static_cast<std::size_t>(idx)].gridRooms) grid->SetActive(true);
}

void ListRoomInfo::ChangeBackground(int idx, const ItemInfo& item) {
  // Type 0 has no matching state, since the state is type - 1; the room then keeps the look it
  // has.
  if (idx < 0 || idx >= static_cast<int>(rooms.size()) || item.type == 0) return;
  RoomInfo& room = rooms[static_cast<std::size_t>(idx)];
  // True means a floor, false a wallpaper. An item of type 3 selects state 2 of the matching view.
  if (item.isFoorOrWallpaper) {
    room.SetFloorStyle(item.type - 1);
  } else {
    room.SetWallStyle(item.type - 1);
  }
}

int ListRoomInfo::IndexOfRoomId(int roomId) const {
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    if (rooms[i].roomId == roomId) return static_cast<int>(i);
  }
  return -1;
}

// ---------------------------------------------------------------- the manager

CabinGameManager* CabinGameManager::Current() { return engine::Object::FindObjectOfType<CabinGameManager>(); }

engine::Camera* CabinGameManager::MainCam() const { return engine::Camera::main(); }

// Counts from 1, so callers subtract 1 before using it as an index into _rooms.
int CabinGameManager::CurrentRoom() const { return cameraController ? cameraController->GetCurrentRoom() : 1; }

const std::string& CabinGameManager::GetPrefabByDecorType(DecorMask mask) const {
  return mask == DecorMask::Floor ? _prefabFloor : _prefabWall;
}

void CabinGameManager::OnEnable() {
  // Every listener added here needs its counterpart in OnDisable, built from the same event and
  // method, or the manager would go on receiving events while disabled.
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_OPEN, EventListener::Of(this, &CabinGameManager::OnEditorModeOpen));
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_CLOSE,
                             EventListener::Of(this, &CabinGameManager::OnEditorModeClose));
  EventDispatcher::Subscribe(EventId::UNLOCK_ROOM_SERVER,
                             EventListener::Of(this, &CabinGameManager::UnlockRoom_Server));
  engine::Messenger::AddListener(TutorialEvent::Cabin_AskBearMove, this, &CabinGameManager::OnStartMovingBear);
}

void CabinGameManager::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_OPEN,
                               EventListener::Of(this, &CabinGameManager::OnEditorModeOpen));
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_CLOSE,
                               EventListener::Of(this, &CabinGameManager::OnEditorModeClose));
  EventDispatcher::Unsubscribe(EventId::UNLOCK_ROOM_SERVER,
                               EventListener::Of(this, &CabinGameManager::UnlockRoom_Server));
  engine::Messenger::RemoveListener(TutorialEvent::Cabin_AskBearMove, this, &CabinGameManager::OnStartMovingBear);
}

void CabinGameManager::OnStartMovingBear() { StartMovingBear(); }

void CabinGameManager::Start() {
  HideEditorModeView();
  // Empties the pools before the requests go out, so the rooms are rebuilt from the server's data
  // and not on top of an earlier visit's.
  if (_playerData) _playerData->Clear();
  engine::Ref<CabinGameManager> self(this);
  if (ApiMapping* mapping = ApiMapping::Current()) {
    // The rooms are requested only after the furniture has arrived, because RebuildRoom leaves out
    // any placed item whose storage count is below 1. The callbacks hold a Ref and test it, as the
    // scene may be gone when the reply comes.
    mapping->GetCabinBoughtFurniture(
        [self](const std::vector<ApiCabinBoughtFurnitureData>&) {
          if (self) self->GetCabinRoomData();
        },
        [self](const std::string& message) {
          if (self) self->OnStartUpFailed(message);
        });
  }
  if (_btnBuyRoom2) {
    _btnBuyRoom2->onButtonUpEvent.AddListener(this, [] {
      if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
        frame->ShowPopup(MiniGame::PopupType::POPUP_BUY_ROOM);
      }
    });
  }
  // HideEditorModeView has just shown the bear; in the tutorial it is hidden again, and
  // StartMovingBear brings it back when Cabin_AskBearMove arrives.
  if (CurrentIntroId() == kCabinTutorial) {
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
    engine::Log::Info("HideCharacter");
    if (_directBear) _directBear->HideCharacter();
  }
}

void CabinGameManager::GetCabinRoomData() {
  ApiMapping* mapping = ApiMapping::Current();
  if (mapping == nullptr) return;
  engine::Ref<CabinGameManager> self(this);
  mapping->GetCabinRoom(
      [self](const std::vector<ApiCabinRoomData>& rooms) {
        if (self) self->RebuildRooms(rooms);
      },
      [self](const std::string& message) {
        if (!self) return;
        ApiMapping::ShowPopupMessage(message);
        self->OnStartUpFailed(message);
      });
}

// The cabin could not be loaded: the screen shows with the way back, and
// nothing can be edited or saved (a save would overwrite the server's rooms).
void CabinGameManager::OnStartUpFailed(const std::string& message) {
  engine::Log::Warning("Cabin: the cabin could not be loaded: " + message);
  // The flag blocks nothing by itself. What stops Save() after a failed start is roomsBuilt_,
  // which is still false.
  startUpFailed_ = true;
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
    frame->ShowView(MiniGame::ViewType::GamePlay);
    // Showing the view closes the pop-ups, the notice with them.
    frame->ShowNoti(message);
  }
  if (auto* view = MiniGame::FrameView<UIGameView>(MiniGame::ViewType::GamePlay)) view->SetCabinReady(false);
}

void CabinGameManager::RebuildRooms(const std::vector<ApiCabinRoomData>& rooms) {
  // saved_ collects everything the server's texts hold, including rooms and items that the second
  // loop leaves out of the scene, because later saves are compared with the server's content and
  // not with what is shown.
  saved_ = {};
  for (const ApiCabinRoomData& room : rooms) {
    if (room.decoration.empty()) continue;
    try {
      const DecorRoomData stored = engine::json::ReadPlain<DecorRoomData>(room.decoration);
      saved_.rooms.insert(saved_.rooms.end(), stored.rooms.begin(), stored.rooms.end());
      saved_.items.insert(saved_.items.end(), stored.items.begin(), stored.items.end());
    } catch (const std::exception&) {
      // Unreadable, it holds nothing the server counts either.
    }
  }
  std::vector<RoomItemData> entries;
  const std::size_t sceneRooms = _rooms.rooms.size();
  // The order of the server's list decides which scene room a record fills: with ids 41 and 57,
  // index 0 becomes room 41 and index 1 room 57.
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    if (i >= sceneRooms) {
      engine::Log::Warning(fmt::format("Cabin: the server lists room {} beyond the cabin's {} rooms; it is not shown.",
                                       rooms[i].id, sceneRooms));
      continue;
    }
    // The id comes before the furniture, since SpawnObject finds an item's area by room id.
    // Unlocking before the rebuild marks the room as owned.
    _rooms.SetRoomIdByIdx(static_cast<int>(i), rooms[i].id);
    UnlockRoom_Local(static_cast<int>(i));
    RebuildRoom(static_cast<int>(i), rooms[i], entries);
  }
  if (rooms.size() == 1 && _playerData) _playerData->RemoveDecorFromPoolByRoomEmpty();
  // Rooms shown empty have added nothing to entries; EnsureRoomEntries supplies an entry for any
  // owned room still missing one before the next save.
  if (_playerData) _playerData->UpdateRoomData(entries);
  // Set only once every room is in the model. Save() tests it, so a half-built decoration cannot
  // replace the server's.
  roomsBuilt_ = true;
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowView(MiniGame::ViewType::GamePlay);
  if (auto* view = MiniGame::FrameView<UIGameView>(MiniGame::ViewType::GamePlay)) view->SetCabinReady(true);
}

// One room from its stored text, read defensively: a text that cannot be
// read leaves the room empty (basic floor and wallpaper), and a stored item
// the catalogue does not know, that the player has no unit of left, or that
// stands where another already does is left out; each with a warning.
void CabinGameManager::RebuildRoom(int index, const ApiCabinRoomData& record, std::vector<RoomItemData>& entries) {
  PlayerDataAsset* pools = _playerData.get();
  if (pools == nullptr) return;
  // Each way out below this point calls it, so the walkable area is rebuilt for an empty room as
  // well.
  const auto finish = [this] { RebakeWalkableArea(); };
  if (record.decoration.empty()) {
    pools->RemoveDecorFromPoolByRoomEmpty();
    finish();
    return;
  }
  DecorRoomData stored;
  try {
    stored = engine::json::ReadPlain<DecorRoomData>(record.decoration);
  } catch (const std::exception& e) {
    engine::Log::Warning(
        fmt::format("Cabin: the decoration of room {} cannot be read ({}); the room is shown empty.", record.id,
                    e.what()));
    pools->RemoveDecorFromPoolByRoomEmpty();
    finish();
    return;
  }
  static const CabinItemInfoAsset kNoCatalogue;
  const CabinItemInfoAsset& catalogue = _itemInfoAssset != nullptr ? *_itemInfoAssset : kNoCatalogue;
  // Items are checked one at a time against the model as filled so far, so the order in the stored
  // text decides which of two conflicting items stays.
  for (const DecorItemData& item : stored.items) {
    const ItemInfo& info = catalogue.GetItemInfoById(item.id);
    const char* why = nullptr;
    // Id 0 marks an item the catalogue does not know. isLimit separates floors and wallpapers from
    // furniture: surface() below requires it, this loop refuses it.
    if (info.id == 0 || info.isLimit) {
      // Each accepted item uses up a unit. If the player owns two and three are stored, the third
      // finds a count of 0 and is left out.
      why = "is not cabin furniture";
    } else if (pools->StorageCount(item.id) < 1) {
      // Compares with the items of every room built so far, not just this one, as positions are
      // world positions.
      why = "is placed more often than the player owns it";
    } else if (std::any_of(pools->decorRoomData.items.begin(), pools->decorRoomData.items.end(),
                           [&](const DecorItemData& placed) { return SamePosition(placed.pos, item.pos); })) {
      why = "stands where another item stands";
    }
    if (why != nullptr) {
      engine::Log::Warning(fmt::format("Cabin: item {} of room {} {}; it is left out.", item.id, record.id, why));
      continue;
    }
    // Recorded before the next item is checked, because both the storage count and the position
    // test rely on it.
    pools->RemovePoolAndNewDecor(item.id, item.roomId, item.pos, item.direction, item.decorMark, item.isOn,
                                 item.isLimit);
    SpawnObject(item);
  }
  pools->_special.insert(pools->_special.end(), stored.specialUnlock.begin(), stored.specialUnlock.end());
  for (int id : stored.specialUnlock) pools->decorRoomData.AddSpecial(id);

  const RoomItemData* entry = nullptr;
  for (const RoomItemData& room : stored.rooms) {
    // The first entry with this room's id is used; a second one with the same id is left out like
    // an entry of another room.
    if (room.roomId == record.id && entry == nullptr) {
      entry = &room;
    } else {
      engine::Log::Warning(fmt::format("Cabin: room {} holds a floor entry of room {}; it is left out.", record.id,
                                       room.roomId));
    }
  }
  if (entry == nullptr) {
    pools->RemoveDecorFromPoolByRoomEmpty();
    finish();
    return;
  }
  // A copy, because surface() sets an id it cannot use to 0, and the corrected entry is the one
  // that goes into the model.
  RoomItemData applied = *entry;
  const auto surface = [&](int& id, bool floor) {
    const ItemInfo& info = catalogue.GetItemInfoById(id);
    // Id 0 stands for the basic surface and passes. Any other id must be known, be a surface and
    // be of the right kind: a wallpaper's id stored as floorId fails the last test and becomes 0.
    if (id != 0 && (info.id == 0 || !info.isLimit || info.isFoorOrWallpaper != floor)) {
      engine::Log::Warning(fmt::format("Cabin: room {} shows {} {}, which the catalogue does not have; it shows the "
                                       "basic one instead.",
                                       record.id, floor ? "floor" : "wallpaper", id));
      id = 0;
    }
    _rooms.ChangeBackground(index, catalogue.GetItemInfoById(id));
    // The room entry stores the basic surface as 0, but the pool lists it under its own id, so 0
    // is translated here.
    pools->RemovePoolById(id != 0 ? id : (floor ? PlayerDataAsset::FLOOR_BASIC_ID : PlayerDataAsset::WALL_BASIC_ID));
  };
  surface(applied.floorId, true);
  surface(applied.wallId, false);
  entries.push_back(applied);
  finish();
}

// Builds only the visible object; the caller records the item in the model. Returns null when the
// prefab cannot be made or has no DecorationObject.
DecorationObject* CabinGameManager::SpawnObject(const DecorItemData& item) {
  engine::GameObject* go =
      engine::Assets::Instantiate(GetPrefabByDecorType(item.decorMark), _itemParent ? _itemParent.get() : nullptr);
  DecorationObject* object = go != nullptr ? go->GetComponent<DecorationObject>() : nullptr;
  if (object == nullptr) return nullptr;
  go->transform->SetPosition(item.pos);
  InitializePrefab(object, item.id);
  object->SetDirection(item.direction);
  // Comes last, so the area receives the object with its position, catalogue data and direction
  // already set.
  AddToDecorGroup(object, item.decorMark, item.roomId);
  return object;
}

void CabinGameManager::InitializePrefab(DecorationObject* object, int id) {
  static const CabinItemInfoAsset kNoCatalogue;
  static const CabinItemsImageAsset kNoImages;
  const CabinItemInfoAsset& catalogue = _itemInfoAssset != nullptr ? *_itemInfoAssset : kNoCatalogue;
  const CabinItemsImageAsset& images = _itemImgAsset != nullptr ? *_itemImgAsset : kNoImages;
  // Sets data and look but neither position nor direction, which SpawnObject and CloneDecor set
  // themselves.
  object->_playerData = _playerData;
  object->SetDecorInfo(catalogue.GetItemInfoById(id), images.getItemImageById(id), false);
  object->setAsNormal();
}

void CabinGameManager::AddToDecorGroup(DecorationObject* object, DecorMask mask, int roomId) {
  // When no room has the id, the object stays in the scene without belonging to an area, and the
  // editor's pointer search, which goes through areas, does not find it.
  if (DecorableGroupObject* area = _rooms.GetDecorableGroup(roomId, mask)) area->addDecorationObject(object);
}

void CabinGameManager::UnlockRoom_Local(int roomIdx) {
  // The overlays and the rooms are separate lists that may differ in length, so each has its own
  // range test.
  if (roomIdx >= 0 && roomIdx < static_cast<int>(_lockRoomUis.size())) {
    if (auto& overlay = _lockRoomUis[static_cast<std::size_t>(roomIdx)]) overlay->SetActive(false);
  }
  if (roomIdx >= 0 && roomIdx < static_cast<int>(_rooms.rooms.size())) {
    RoomInfo& room = _rooms.rooms[static_cast<std::size_t>(roomIdx)];
    room.owned = true;
    // While the editor is open only the edited room's areas may be active; a room unlocked then
    // gets its areas when OnEditorModeClose calls ShowAllPhysic.
    if (!isEditorMode) room.ShowPhysic(true);
  }
  _rooms.ShowGridRoom(roomIdx);
  if (roomIdx == kRoom2Index) {
    if (_RoomBorderState) _RoomBorderState->SetState(1);
    RebakeWalkableArea();
  }
  if (_directBear) _directBear->UnlockGroupById(roomIdx);
}

void CabinGameManager::UnlockRoom_Server(const MiniGame::Payload& args) {
  if (args.empty()) return;
  // A payload without a usable room index gives -1, which matches no overlay or room.
  const int roomIdx = PayloadAt<int>(args, 0, -1);
  ApiMapping* mapping = ApiMapping::Current();
  if (mapping == nullptr) return;
  engine::Ref<CabinGameManager> self(this);
  // The rooms are fetched again because the new room's id comes from the server. Ids are assigned
  // before the unlock, since EnsureRoomEntries skips a room whose id is 0. On failure the room
  // stays locked.
  mapping->GetCabinRoom(
      [self, roomIdx](const std::vector<ApiCabinRoomData>& rooms) {
        if (!self) return;
        for (std::size_t i = 0; i < rooms.size(); ++i) self->_rooms.SetRoomIdByIdx(static_cast<int>(i), rooms[i].id);
        self->UnlockRoom_Local(roomIdx);
      },
      [](const std::string& message) { ApiMapping::ShowPopupMessage(message); });
}

void CabinGameManager::ShowEditorModeView() {
  if (_directBear) _directBear->HideCharacter();
  if (_editorModeState) _editorModeState->SetState(1);
}

void CabinGameManager::HideEditorModeView() {
  if (_directBear) _directBear->ShowCharacter();
  if (_editorModeState) _editorModeState->SetState(0);
  // ShowCharacter comes first, then roaming is stopped, so during the tutorial the bear is visible
  // but stays put until it is asked to move.
  if (CurrentIntroId() == kCabinTutorial && _directBear) _directBear->StopRoamingCoroutine();
}

void CabinGameManager::OnEditorModeOpen(const MiniGame::Payload&) {
  isEditorMode = true;
  ShowEditorModeView();
  // A long press has already set _currentDecorGroup, so the editor opens on the pressed item's
  // room; otherwise the camera's room is taken. Room 2 becomes index 1.
  const int room = _currentDecorGroup ? _currentDecorGroup->roomIdx : CurrentRoom();
  _rooms.EnableRoomEditorByIdx(room - 1);
}

void CabinGameManager::OnEditorModeClose(const MiniGame::Payload&) {
  isEditorMode = false;
  // Has to come before Save(): deselecting writes the item's current position into the model, and
  // the request sends a copy of that model.
  DeselectSelectedDecor(true);
  HideEditorModeView();
  Save();
  RebakeWalkableArea();
  _rooms.ShowAllPhysic();
}

void CabinGameManager::EnsureRoomEntries() {
  if (!_playerData) return;
  auto& entries = _playerData->decorRoomData.rooms;
  for (const RoomInfo& room : _rooms.rooms) {
    if (!room.owned || room.roomId == 0) continue;
    const bool listed =
        std::any_of(entries.begin(), entries.end(), [&](const RoomItemData& e) { return e.roomId == room.roomId; });
    // Zeros mean the basic floor and wallpaper. Rooms already listed keep the surfaces they have.
    if (!listed) entries.push_back({room.roomId, 0, 0});
  }
}

void CabinGameManager::Save() {
  APICaller* api = Api();
  if (api == nullptr || !_playerData || !roomsBuilt_) return;
  EnsureRoomEntries();
  unsaved_ = true;
  ++savesInFlight_;
  // Numbers the saves so that an old reply cannot hide a newer edit: if save 1 succeeds after save
  // 2 was started, 1 differs from 2 and unsaved_ stays true.
  const int generation = ++saveGeneration_;
  // A copy, since the player may go on editing before the replies arrive; the callbacks must refer
  // to what was really sent.
  const DecorRoomData wanted = _playerData->decorRoomData;
  const DecorRoomData kept = KeptOf(saved_, wanted);
  engine::Ref<CabinGameManager> self(this);
  // Shared by both steps. A two-step save counts as one in savesInFlight_, so its first step
  // lowers the counter only when it fails.
  const APICaller::OnError failed = [self, kept](int, const std::string& message) {
    if (!self) return;
    --self->savesInFlight_;
    self->unsaved_ = true;
    // A failed save may have reached some rooms and not others. Only the part common to the old
    // and the wanted state is sure to be there, and savedUncertain_ forces two steps next time.
    self->saved_ = kept;
    self->savedUncertain_ = true;
    ApiMapping::ShowPopupMessage(fmt::format(
        "Your cabin could not be saved: {} Your changes are kept and are sent again when you next leave the "
        "editor.",
        message));
  };
  // Sent whether or not the scene is still there: the cabin may be left meanwhile.
  const auto saveWanted = [self, generation, wanted, failed] {
    APICaller* caller = Api();
    if (caller == nullptr) return;
    caller->SubmitCabin(
        wanted,
        [self, generation, wanted] {
          if (!self) return;
          --self->savesInFlight_;
          self->saved_ = wanted;
          self->savedUncertain_ = false;
          if (generation == self->saveGeneration_) self->unsaved_ = false;
        },
        failed);
  };
  // With no item changing rooms the order of the room requests does not matter, so one step is
  // enough. For a chair going from room 1 to room 2, the first step takes it out of room 1 and the
  // second adds it to room 2.
  if (!savedUncertain_ && !MovesBetweenRooms(saved_, wanted)) {
    saveWanted();
    return;
  }
  // Something moves from one room to another (or may, after a failure):
  // every room first keeps only what it keeps, then each takes what it gains.
  api->SubmitCabin(
      kept,
      [self, kept, saveWanted] {
        if (self) self->saved_ = kept;
        saveWanted();
      },
      failed);
}

// Changes the model only and sends nothing. Without a selection and its area it does nothing.
void CabinGameManager::Save(bool forceData) {
  if (!_selectedDecor || !_currentDecorGroup || !_playerData) return;
  DecorationObject* item = _selectedDecor.get();
  const int roomId = _currentDecorGroup->_roomId;
  const engine::Vector3 at = item->transform->position();
  if (forceData) {
    // posTrack is the position at the last selection, which identifies the existing record after a
    // move. An item dragged from (2,3) to (4,3) is passed with (2,3) as the old place; SelectDecor
    // updates posTrack only after this call.
    _playerData->SaveDataRecord(posTrack, item->Id(), roomId, at, item->directionIndex, item->decorMask, false, false);
  } else {
    // A newly placed item has no record yet, so it is taken from storage and added.
    _playerData->RemovePoolAndNewDecor(item->Id(), roomId, at, item->directionIndex, item->decorMask, false, false);
  }
}

void CabinGameManager::ChangeBackground(int itemId) {
  static const CabinItemInfoAsset kNoCatalogue;
  const ItemInfo& item = (_itemInfoAssset != nullptr ? *_itemInfoAssset : kNoCatalogue).GetItemInfoById(itemId);
  const int index = CurrentRoom() - 1;
  // A room the player does not own has no server id to keep its floor under.
  if (index < 0 || index >= static_cast<int>(_rooms.rooms.size()) ||
      !_rooms.rooms[static_cast<std::size_t>(index)].owned) {
    return;
  }
  _rooms.ChangeBackground(index, item);
  if (_playerData) _playerData->SaveEnv(_rooms.rooms[static_cast<std::size_t>(index)].roomId, item.id);
  // Records the selected item, if there is one; the new surface reaches the server with the next
  // Save().
  Save(true);
}

void CabinGameManager::StartMovingBear() {
  if (!_directBear) return;
  // In the editor the bear stays hidden, although its countdown to roaming still starts; closing
  // the editor shows it.
  if (!isEditorMode) _directBear->ShowCharacter();
  _directBear->PlayIdleAndCountDownToGoRoaming();
}

// Re-bakes the tiles of the walkable area that the pieces placed, moved,
// turned or stored since the last bake reach (all of it the first time).
void CabinGameManager::RebakeWalkableArea() {
  if (_navMeshSurface) _navMeshSurface->UpdateNavMesh();
}

void CabinGameManager::SaveOnLeave() {
  // The selected item may have moved since it was last recorded, so it is deselected with
  // recording before the model is sent.
  if (isEditorMode) {
    DeselectSelectedDecor(true);
    // Outside the editor this sends only what an earlier save failed to deliver. While a save is
    // still out, its reply settles the matter and no second one is started.
    Save();
  } else if (unsaved_ && savesInFlight_ == 0) {
    Save();
  }
}

void CabinGameManager::OnApplicationPause(bool paused) {
  // Coming back from a pause does nothing.
  if (paused) SaveOnLeave();
}

void CabinGameManager::OnApplicationQuit() { SaveOnLeave(); }

void CabinGameManager::OnDestroy() {
  // While the engine shuts down nothing is sent from here; OnApplicationQuit is the save for that
  // case. Otherwise the request outlives this object, and its callbacks test their Ref before
  // touching it.
  if (engine::Engine::HasCurrent() && engine::Engine::Current().isTearingDown()) return;
  SaveOnLeave();
}

void CabinGameManager::Update() { InputLoop(); }

}  // namespace Cabin
