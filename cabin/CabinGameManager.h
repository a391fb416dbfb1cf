#pragma once
// The cabin scene's manager. At the start it fills the player's pools from
// the server, builds the rooms the player owns (placed furniture, floors and
// wallpapers) and shows the cabin screen; it unlocks the second room once
// bought, switches between the normal view and the decoration editor,
// keeps the decoration model in step with what stands in the rooms, saves
// the decoration to the server and rebuilds the bear's walkable area.
//
// Its other half (CabinInput.cpp) is the editor's pointer input: a long
// press opens the editor, a press selects, a drag moves the selection over
// its grid, furniture is dragged in from the storage bar, turned and sent
// back to storage.
//
// Saving: closing the editor, revealing a postcard and leaving the scene
// send the whole decoration, one request per room. A save the server
// refuses is reported on the cabin's notice and the edit stays as it is,
// so the next save sends it again.
#include <memory>
#include <string>
#include <vector>

#include "cabin/Decoration.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/input/EventSystem.h"
#include "minigames/EventDispatcher.h"

namespace engine {
class Camera;
class NavMeshSurface2D;
}  // namespace engine
namespace HExtension {
class Clickable;
}
class StateView;

namespace Cabin {

class CabinItemInfoAsset;
class CabinItemsImageAsset;
class PlayerDataAsset;
class CameraHorizontalController;
class Cabin_ActionToDirectBear;

// One room of the scene.
class RoomInfo {
 public:
  int roomIdx = 0;  // authored room number; not read
  int roomId = 0;   // the server's room id, set at start
  engine::Ref<StateView> _floorStyleState;      // state = theme - 1
  engine::Ref<StateView> _wallpaperStyleState;  // state = theme - 1
  engine::Ref<DecorableGroupObject> groupWallLv;
  engine::Ref<DecorableGroupObject> groupFloorLv;
  engine::Ref<engine::GameObject> gridRooms;
  bool owned = false;  // a room record exists for it

  void SetRoomId(int id);
  int GetRoomId() const { return roomId; }
  // The areas of a room the player does not own stay off, so nothing can
  // be placed in a room that has no server id to save it under.
  void ShowPhysic(bool show);
  void SetActiveGroup(bool active);
  void SetFloorStyle(int index);
  void SetWallStyle(int index);
};

class ListRoomInfo {
 public:
  std::vector<RoomInfo> rooms;

  void SetRoomIdByIdx(int idx, int roomId);
  // The floor area for Floor, the wall area for any other mask; null when no room has the id.
  DecorableGroupObject* GetDecorableGroup(int roomId, DecorMask mask) const;
  void EnableRoomEditorByIdx(int idx);
  void ShowAllPhysic();
  void ShowGridRoom(int idx);
  void ChangeBackground(int idx, const ItemInfo& item);
  int IndexOfRoomId(int roomId) const;
};

class CabinGameManager : public engine::Component {
 public:
  // Scene data.
  const CabinItemsImageAsset* _itemImgAsset = nullptr;
  std::shared_ptr<PlayerDataAsset> _playerData;
  const CabinItemInfoAsset* _itemInfoAssset = nullptr;
  std::string _prefabFloor;  // prefab keys of the item templates
  std::string _prefabWall;
  std::vector<engine::Ref<engine::GameObject>> _lockRoomUis;  // per room index; entries may be empty
  ListRoomInfo _rooms;
  engine::Ref<StateView> _editorModeState;  // 0 normal, 1 editor
  engine::Ref<StateView> _RoomBorderState;  // 1 once the second room is unlocked
  engine::Ref<CameraHorizontalController> cameraController;
  engine::Ref<HExtension::Clickable> _btnBuyRoom2;
  engine::Ref<engine::NavMeshSurface2D> _navMeshSurface;
  engine::Ref<Cabin_ActionToDirectBear> _directBear;
  engine::Ref<engine::Transform> _itemParent;  // where items are made
  int LayerMask = 0;  // the layers of the areas' colliders

  static constexpr float ITEM_Z = 0.0f;
  static constexpr float HOLD_THRESHOLD = 0.45f;
  static constexpr const char* TAG_VALID_TOUCH_AREA = "ValidTouchArea";
  static constexpr int kRoom2Index = 1;
  static inline const engine::Vector3 kNoTrack{-99, -99, -99};

  // Run time.
  engine::Ref<DecorableGroupObject> _currentDecorGroup;
  engine::Ref<DecorationObject> _draggingDecor;
  engine::Ref<DecorationObject> _placeHoderDecor;
  engine::Ref<DecorationObject> _selectedDecor;
  engine::Vector3 posTrack = kNoTrack;
  bool isEditorMode = false;
  bool _isDragFromStorage = false;
  engine::Vector3 currentMousePos;
  engine::Vector3 lastMousePosition;
  float _mouseHoldTime = 0;
  bool _isHoldTriggered = false;
  bool _isDragging = false;

  // The scene's manager when there is one (never made on demand).
  static CabinGameManager* Current();

  // Whether the rooms have been built from the server.
  bool roomsBuilt() const { return roomsBuilt_; }
  // The start-up requests failed: the cabin shows only the way back.
  bool startUpFailed() const { return startUpFailed_; }
  // A save was refused (or is still out); the next save sends it again.
  bool hasUnsavedChanges() const { return unsaved_; }
  int savesInFlight() const { return savesInFlight_; }

  void GetCabinRoomData();
  void UnlockRoom_Server(const MiniGame::Payload& args);
  void UnlockRoom_Local(int roomIdx);
  void OnEditorModeOpen(const MiniGame::Payload& args);
  void OnEditorModeClose(const MiniGame::Payload& args);
  void ShowEditorModeView();
  void HideEditorModeView();
  // Sends the whole decoration (with a server client).
  void Save();
  // Records the selected item in the decoration model.
  void Save(bool forceData);
  void ChangeBackground(int itemId);
  void StartMovingBear();

  DecorationObject* SpawnObject(const DecorItemData& item);
  void InitializePrefab(DecorationObject* object, int id);
  void AddToDecorGroup(DecorationObject* object, DecorMask mask, int roomId);
  const std::string& GetPrefabByDecorType(DecorMask mask) const;

  engine::Camera* MainCam() const;
  bool GetEditorModeState() const { return isEditorMode; }
  DecorationObject* GetSelectedObject() const { return _selectedDecor.get(); }
  DecorableGroupObject* GetGroupObject() const { return _currentDecorGroup.get(); }
  // The room the camera shows (1 or 2; 1 without a camera).
  int CurrentRoom() const;

  // ---- editor input (CabinInput.cpp)
  void InputLoop();
  DecorationObject* CheckToSelectDecoration(engine::Vector3 worldPoint);
  void CheckToDeselectDecoration(engine::Vector3 worldPoint);
  DecorationObject* GetDecorUnderMousePos(engine::Vector3 worldPoint);
  void SelectDecor(DecorationObject* item, bool isNewDecor);
  void DeselectSelectedDecor(bool save);
  void UpdateDragging();
  void OnDragSelectedObject();
  void OnDropSelectedObject();
  void MoveSelectedDecor(engine::Vector3 worldPoint);
  void OnDragNewObject(int itemId, bool isWall);
  void OnDropNewObject();
  DecorationObject* CreateDecor(int itemId, bool isWall);
  DecorationObject* CloneDecor(const DecorationObject* item);
  void DestroyDecor(DecorationObject* item);
  void RotateSelectedDecor();
  void DeleteSelectedDecor();
  std::vector<engine::RaycastResult> GetEventSystemRaycastResults() const;
  static bool IsPointerOverUIElement(const std::vector<engine::RaycastResult>& hits);
  bool IsPointerOverUIObject() const;

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void RebuildRooms(const std::vector<ApiCabinRoomData>& rooms);
  void RebuildRoom(int index, const ApiCabinRoomData& record, std::vector<RoomItemData>& roomEntries);
  void RebakeWalkableArea();
  void OnStartUpFailed(const std::string& message);
  // Every owned room has a rooms entry, so a room emptied of its furniture
  // is saved too.
  void EnsureRoomEntries();
  // Records the selection and saves, when the editor is open (leaving the scene).
  void SaveOnLeave();
  void OnStartMovingBear();
  bool roomsBuilt_ = false;
  bool startUpFailed_ = false;
  bool unsaved_ = false;
  // What the server holds of the rooms, at the least: read at the start and
  // kept as saves go through (after a failure, what both sides agree on).
  DecorRoomData saved_;
  // A save failed: the server may hold more than saved_, so the next save
  // goes in two steps whatever it moves.
  bool savedUncertain_ = false;
  int savesInFlight_ = 0;
  int saveGeneration_ = 0;
  bool pressOnRooms_ = false;  // the press now held began on the rooms, not on the UI
};

}  // namespace Cabin
