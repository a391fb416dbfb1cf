// The cabin's cameras: the pan camera between the two rooms, in the normal
// view and the editor, and the fit-size and simple drag cameras.
#include "cabin/Cameras.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "tests/cabin/CabinFixture.h"

namespace cabintest {
namespace {

using Cabin::CameraHorizontalController;
using engine::Vector3;

class Pan : public CabinTest {
 protected:
  // Read through the manager on each call instead of being kept, so the tests can use it only
  // after BuildScene().
  CameraHorizontalController* pan() const { return manager()->cameraController.get(); }
  float X() const { return engine::Camera::main()->transform->position().x; }
  // Writes the camera's transform directly, without going through the controller, and keeps y and
  // z. A test can so put the view on either side of the divider.
  void PutAt(float x) {
    Vector3 p = engine::Camera::main()->transform->position();
    p.x = x;
    engine::Camera::main()->transform->SetPosition(p);
  }
};

TEST_F(Pan, TheRoomShownIsTheCamerasSideOfTheDividerAndOutOfRangeRoomsMeanThatOne) {
  BuildScene();
  const float divider = pan()->pointBetweenRooms.x;
  struct Case {
    float x;
    int room;
  };
  // The divider itself belongs to room 2: a hundredth to its left is room 1, the exact value is
  // already room 2.
  const Case cases[] = {{divider - 0.01f, 1}, {divider, 2}, {divider + 3, 2}, {-2, 1}};
  for (const Case& c : cases) {
    PutAt(c.x);
    EXPECT_EQ(pan()->GetCurrentRoom(), c.room) << c.x;
  }
  // The camera is put back before each call because the call before left it on a pivot. roomPivots
  // is indexed by room number minus one, so from divider + 1 the pivot is [1], from divider - 1 it
  // is [0].
  for (int outOfRange : {0, 3, -1}) {
    PutAt(divider + 1);
    pan()->MoveToRoom(outOfRange, false);
    EXPECT_FLOAT_EQ(X(), pan()->roomPivots[1].x) << outOfRange << ": the room shown";
    PutAt(divider - 1);
    pan()->MoveToRoom(outOfRange, false);
    EXPECT_FLOAT_EQ(X(), pan()->roomPivots[0].x) << outOfRange;
  }
  // The loop left the camera on pivot [0], and the animated call must not move it before a frame
  // has run.
  pan()->MoveToRoom(2, true);
  EXPECT_FLOAT_EQ(X(), pan()->roomPivots[0].x) << "with animation it glides";
  Seconds(2);
  EXPECT_NEAR(X(), pan()->roomPivots[1].x, 0.01f);
}

TEST_F(Pan, ItMovesOnlyWhenDraggedAndStopsAtItsBounds) {
  BuildScene();
  const float start = X();
  Seconds(1);
  EXPECT_FLOAT_EQ(X(), start) << "before any drag it stays";
  // Dragging far to the left moves the view right, up to the right bound.
  for (int i = 0; i < 4; ++i) {
    mouse().Drag({1000, 1300}, {80, 1300}, 10);
    Seconds(0.5f);
  }
  Seconds(2);
  EXPECT_NEAR(X(), pan()->pointMax.x, 0.01f);
  // The target is clamped as well as the camera, so no overshoot is stored that a drag back would
  // first have to undo.
  EXPECT_LE(pan()->currentTargetX, pan()->pointMax.x);
  // The way back starts at the right bound and must cover the whole range to the left one.
  for (int i = 0; i < 6; ++i) {
    mouse().Drag({80, 1300}, {1000, 1300}, 10);
    Seconds(0.5f);
  }
  Seconds(2);
  EXPECT_NEAR(X(), pan()->pointMin.x, 0.01f);

  // In the editor dragging is off; the camera goes to the edited room.
  view()->OnClickBtnStorage();
  Frames(2);
  EXPECT_FALSE(pan()->isDraggable);
  // The same stroke moved the view right earlier, so staying at pointMin shows that the drag was
  // ignored.
  mouse().Drag({1000, 1300}, {80, 1300}, 10);
  Seconds(1);
  EXPECT_NEAR(X(), pan()->pointMin.x, 0.01f);
  view()->OnClickBtnExitEditorMode();
  Frames(2);
  EXPECT_TRUE(pan()->isDraggable);
  // The lock stops all motion.
  MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::CAMERA_LOCK);
  // A move asked for under the lock is held, not dropped: after the unlock the camera reaches room
  // 2 without a second call.
  pan()->MoveToRoom(2, true);
  Seconds(1);
  EXPECT_NEAR(X(), pan()->pointMin.x, 0.01f);
  MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::CAMERA_UNLOCK);
  Seconds(2);
  EXPECT_NEAR(X(), pan()->roomPivots[1].x, 0.01f);
}

TEST_F(Pan, TheFitSizeCameraKeepsTheLeftEdgeAndTheDragCameraFollowsTheEditor) {
  engine::Screen::SetSize(2400, 1080);
  auto* cameraGo = engine::GameObject::Create("Main Camera");
  cameraGo->tag = "MainCamera";
  auto* camera = cameraGo->AddComponent<engine::Camera>();
  camera->orthographicSize = 3.8f;
  auto* room = engine::GameObject::Create("Room 1");
  auto* fit = cameraGo->AddComponent<Cabin::CameraFixSize>();
  fit->trRoom1 = room->transform;
  fit->UpdateWidthSize();
  // 13.5111 is 2 * 3.8 * 16 / 9. At 2400 x 1080 the view is 16.8889 wide; half of the difference,
  // 1.6889, is the shift expected of both camera and room below.
  EXPECT_NEAR(fit->widthSize, 13.5111f, 1e-3f);
  Frames(1);
  EXPECT_NEAR(cameraGo->transform->position().x, -3.4f + 1.6889f, 1e-3f);
  EXPECT_NEAR(room->transform->position().x, -3.4f + 1.6889f, 1e-3f);

  auto* drag = cameraGo->AddComponent<Cabin::DragMoveCamera>();
  // The right limit shrinks as the view widens: 21.7 - 16.8889 = 4.8111 here.
  EXPECT_NEAR(drag->maxX, 21.7f - 2.0f * 3.8f * camera->aspect(), 1e-3f);
  // No frame runs between the dispatch and the check, so the handler has to act within Dispatch
  // itself.
  MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::EDITOR_MODE_OPEN, {1, false});
  EXPECT_FALSE(drag->isStar);
  MiniGame::EventDispatcher::Dispatch(MiniGame::EventId::EDITOR_MODE_CLOSE);
  EXPECT_TRUE(drag->isStar);
}

}  // namespace
}  // namespace cabintest
