#pragma once
// The cabin scene under test: the service object against the local game
// server (a signed-in player) or a scripted peer, the scene built as the
// game builds it, the sounds it plays, a stand-in for the way back to the
// restaurant, and a mouse that presses on world points and canvas objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cabin/CabinGameManager.h"
#include "cabin/CabinScene.h"
#include "cabin/CabinViews.h"
#include "cabin/Cameras.h"
#include "cabin/Decoration.h"
#include "cabin/PlayerData.h"
#include "engine/Engine.h"
#include "engine/input/InputDriver.h"
#include "frame/Buttons/Clickable.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Views/BaseView.h"
#include "engine/MessageBus.h"
#include "engine/nav/Navigation.h"
#include "frame/Events.h"
#include "minigames/ResultPopups.h"
#include "minigames/UIGameManager.h"
#include "server/DataManager.h"
#include "server/Records/CabinRecords.h"
#include "tests/support/server/ServerFixture.h"

namespace cabintest {

// A placed item as the server keeps it.
Cabin::DecorItemData Placed(int id, int roomId, engine::Vector3 pos, int direction = 0,
                            Cabin::DecorMask mask = Cabin::DecorMask::Floor);

// The mini-game-to-restaurant loading view, keeping what it was shown with.
class LoadingStandIn : public Utilities::UI_Manager_System::BaseView {
 public:
  void Initialize(const ViewParams& params) override;
  ViewParams received;
};

class CabinTest : public servertest::ServerTest {
 protected:
  CabinTest();
  ~CabinTest() override;

  // Builds the scene and frames until the rooms are built (or the start failed).
  void BuildScene(bool waitForRooms = true);
  // Frames of 1/60 s, waiting for the network in between.
  void Frames(int n);
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Frames until no request is in flight and the answers were handled.
  void Settle();

  // The server's side of the player, before the scene starts (the server is
  // restarted around the change).
  void SetServerShells(std::int64_t shells);
  void SetRoomText(int roomIndex, const std::string& decoration);
  // Buys through the client (the server's rules apply).
  void Buy(int id, int times = 1);
  void UnlockSecondRoom();
  std::vector<Cabin::ApiCabinRoomData> ServerRooms();

  Cabin::CabinGameManager* manager() const { return manager_; }
  MiniGame::UIGameManager* frame() const { return frame_; }
  Cabin::PlayerDataAsset& pools() const { return *manager_->_playerData; }
  Cabin::UIGameView* view() const;
  Cabin::UIPopupStorage* storage() const;
  Cabin::UIShopView* shop() const;
  Cabin::UIPopupBuyRoom* buyRoom() const;
  bool PopupOpen(MiniGame::PopupType type) const;
  std::string NoticeText() const;
  // The items standing in the scene (not the drag copies), in creation order.
  std::vector<Cabin::DecorationObject*> Items() const;
  Cabin::DecorationObject* ItemWithId(int id) const;

  // Times the named sound was played since the last ClearSounds.
  int Played(const std::string& name) const;
  void ClearSounds();

  // The screen point of a world point through the cabin camera.
  engine::Vector2 Screen(engine::Vector3 world) const;
  // The centre of a cell of an area (cells counted from its lower left).
  engine::Vector3 CellCentre(const Cabin::DecorableGroupObject* area, int x, int y) const;
  Cabin::DecorableGroupObject* FloorOf(int room) const;
  Cabin::DecorableGroupObject* WallOf(int room) const;

  // The pointer: a mouse the window would move.
  engine::InputDriver& mouse() { return *mouse_; }
  // A press held for `seconds` on a world point, then released.
  void LongPress(engine::Vector3 world, float seconds);
  // Press at `from`, move in `frames` steps to `to`, release.
  void DragWorld(engine::Vector3 from, engine::Vector3 to, int frames = 10);
  // Drags a storage button to a world point and lets go there.
  void DragFromStorage(int id, engine::Vector3 to);
  Cabin::DragDropButton* StorageButton(int id) const;
  void Click(const engine::Object* uiPart);

  std::string token_;

 private:
  Cabin::CabinGameManager* manager_ = nullptr;
  MiniGame::UIGameManager* frame_ = nullptr;
  std::unique_ptr<engine::InputDriver> mouse_;
  std::size_t soundsSeen_ = 0;
};

}  // namespace cabintest
