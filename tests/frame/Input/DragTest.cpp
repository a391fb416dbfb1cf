/*
 * Covers two ways of dragging: moving the object itself, and pulling a clone out of a source that
 * stays where it is. The pointer is moved in steps, and the tests compare positions, callback
 * counts and the click sound. For the clone they also follow its life, from creation on the press
 * to removal on release or when the source stops being interactable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Camera.h"
#include "frame/Input/DragComponents.h"
#include "tests/frame/Widgets/WidgetsFixture.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

class DragTest : public widgetstest::WidgetsTest {
 protected:
  // Registers the clone template by name and makes the shared canvas; the 2 given to the canvas
  // returns as the clone's sorting order.
  DragTest() {
    engine::Assets::RegisterPrefabWith<engine::RectTransform>("Token", [](GameObject& root) {
      static_cast<engine::RectTransform*>(root.transform)->SetSizeDelta({80, 80});
      // The clone travels under the pointer, so it must not catch the raycasts itself.
      root.AddComponent<engine::Image>()->raycastTarget = false;
    });
    canvas = MakeCanvas("Board", 2);
  }
  // Needed by tests that drag a clone: the source logs an error if no main camera exists, so call
  // it before MakeSource.
  void MainCamera() {
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
  }
  DragAndCloneObject* MakeSource() {
    // Stays open until the function returns, so the template and callbacks are assigned within the
    // batch.
    engine::BuildBatch batch;
    engine::Image* image = MakeImage("Source", canvas, 100, 100, 200, 200);
    auto* source = image->gameObject->AddComponent<DragAndCloneObject>();
    source->clonePrefab = "Token";
    source->OnStart = [this] { ++started; };
    source->OnRelease = [this](Vector3 at) { released.push_back(at); };
    return source;
  }

  GameObject* canvas = nullptr;
  int started = 0;
  std::vector<Vector3> released;
};

TEST_F(DragTest, DragObjectFollowsThePointer) {
  engine::Image* image = MakeImage("Piece", canvas, 100, 100, 200, 200);
  auto* drag = image->gameObject->AddComponent<DragObject>();
  int starts = 0, steps = 0, ends = 0;
  drag->OnStartAction = [&] { ++starts; };
  drag->OnDragAction = [&] { ++steps; };
  drag->OnEndAction = [&] { ++ends; };
  input.Drag(Vector2{200, 200}, Vector2{600, 900}, 8);
  EXPECT_EQ(starts, 1);
  // How many of the 8 moves count as drag steps is left open, so only a lower bound is checked;
  // start and end must come exactly once.
  EXPECT_GT(steps, 3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(image->transform->position(), (Vector3{600, 900, 0}));
}

TEST_F(DragTest, CloneIsDraggedAndReleasedWithItsPosition) {
  MainCamera();
  DragAndCloneObject* source = MakeSource();
  input.Press(Vector2{200, 200});
  // The clone appears on the press, before the pointer has moved.
  ASSERT_TRUE(source->_clone);
  GameObject* clone = source->_clone.get();
  EXPECT_EQ(clone->transform->parent(), source->transform);
  EXPECT_TRUE(clone->activeSelf());
  auto* cloneCanvas = clone->GetComponent<engine::Canvas>();
  ASSERT_NE(cloneCanvas, nullptr);
  // A canvas of its own with overridden sorting lets the clone be ordered apart from the source it
  // is parented to.
  EXPECT_TRUE(cloneCanvas->overrideSorting);
  EXPECT_EQ(cloneCanvas->sortingOrder, 2);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(PlayedCount("ButtonClick"), 1);

  input.MoveTo(Vector2{500, 700}, 5);
  EXPECT_EQ(clone->transform->position(), (Vector3{500, 700, 0}));
  input.Release();
  EXPECT_FALSE(source->_clone);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0], (Vector3{500, 700, 0}));
}

TEST_F(DragTest, MadeNonInteractableMidDragTheCloneGoesAndNothingIsReleased) {
  MainCamera();
  DragAndCloneObject* source = MakeSource();
  input.Press(Vector2{200, 200});
  input.MoveTo(Vector2{300, 400}, 3);
  ASSERT_TRUE(source->_clone);
  // A second reference that empties only when the object is destroyed, which shows that the source
  // did more than let go of its clone.
  engine::Ref<GameObject> clone = source->_clone;
  source->interactable = false;
  // The flag is a plain field, so the source notices the change with the next pointer movement.
  input.MoveTo(Vector2{400, 500}, 2);
  EXPECT_FALSE(source->_clone);
  EXPECT_FALSE(clone);
  input.Release();
  EXPECT_TRUE(released.empty());

  // Pressed while not interactable: no clone, no start.
  input.Press(Vector2{200, 200});
  input.Release();
  // Still the one start from the first press.
  EXPECT_EQ(started, 1);
}

TEST_F(DragTest, MissingCameraOrTemplateAreReported) {
  {
    // The inner block ends the batch before the log is checked.
    engine::BuildBatch batch;
    MakeImage("Empty", canvas, 400, 400, 100, 100)->gameObject->AddComponent<DragAndCloneObject>();
  }
  EXPECT_TRUE(Logged("DragAndCloneObject: there is no main camera in the scene.", engine::LogType::Error));
  EXPECT_TRUE(Logged("DragAndCloneObject: no clone template is assigned.", engine::LogType::Error));
  input.Tap(Vector2{450, 450});
  // No sound: without a camera and a template the press is not taken as the start of a drag.
  EXPECT_EQ(PlayedCount("ButtonClick"), 0);
}

}  // namespace
