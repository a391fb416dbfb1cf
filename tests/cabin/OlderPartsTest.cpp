// The two cabin parts nothing in the game shows: the older decoration
// editor and the animated loading screen.
#include <gtest/gtest.h>

#include <cmath>

#include "cabin/CabinScene.h"
#include "cabin/Decoration.h"
#include "cabin/LoadingCabin.h"
#include "cabin/OlderEditor.h"
#include "engine/Assets.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "frame/Views/ViewBuilder.h"
#include "minigames/MiniGameViews.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

// Builds a small scene by hand for the older editor: a bench prefab, a camera, a floor area of 6 x
// 2 cells, the manager with its panel, and a mouse that drives the engine in steps of 1/60 s. The
// tests put benches down through Place and then act through the mouse or the manager. input_ holds
// on to the engine of the base class and, as a member, is destroyed before it.
class OlderEditor : public testsupport::EngineTest {
 protected:
  OlderEditor() {
    engine::Screen::SetSize(1080, 1920);
    Cabin::RegisterCabinScene();
    engine::Assets::RegisterPrefab("test.bench", [](engine::GameObject& root) {
      auto* item = root.AddComponent<Cabin::DecorationObject>();
      auto* picture = engine::GameObject::Create("Picture", root.transform)->AddComponent<engine::SpriteRenderer>();
      item->_mainRenderer = picture;
      auto* border = engine::GameObject::Create("Border", root.transform)->AddComponent<engine::SpriteRenderer>();
      item->_border = border;
      Cabin::ItemInfo info;
      info.id = 5;
      info.name = "Bench";
      info.gridSize = {1, 2};  // 2 x 1, turned 1 x 2
      Cabin::ItemImage image;
      image.spriteDirectionClose = {"bench_0", "bench_1", "bench_2", "bench_3"};
      // Comes last, when both renderers are assigned and the size and the four direction pictures
      // are filled in.
      item->SetDecorInfo(info, image, false);
    });
    auto* cameraGo = engine::GameObject::Create("Main Camera");
    cameraGo->tag = "MainCamera";
    cameraGo->transform->SetPosition({0, 0, -10});
    camera_ = cameraGo->AddComponent<engine::Camera>();
    camera_->orthographicSize = 8;
    auto* areaGo = engine::GameObject::Create("Floor");
    areaGo->transform->SetPosition({-3, -2, 0});
    auto* box = areaGo->AddComponent<engine::BoxCollider2D>();
    // The offset is the box's centre, so a 6 x 2 box at offset (3, 1) has its lower left corner on
    // the object itself. With the object at (-3, -2) the floor covers x from -3 to 3 and y from -2
    // to 0, two rows.
    box->size = {6, 2};
    box->offset = {3, 1};
    area_ = areaGo->AddComponent<Cabin::DecorableGroupObject>();
    GameObject* canvas = MiniGame::BuildSceneCanvas("Canvas");
    manager_ = canvas->AddComponent<Cabin::DecorManager>();
    // The only entry, so index 0 in Place is the bench.
    manager_->_itemPrefabs = {"test.bench"};
    auto* panel = ViewBuilder::Child("Panel", canvas->transform, {0, 0}, {300, 120});
    manager_->_editDecorationUI = panel->AddComponent<Cabin::EditDecorationUI>();
    input_ = std::make_unique<engine::InputDriver>(eng(), 1.0f / 60, engine::InputDriver::Source::Mouse);
    eng().RunFrames(1);
  }
  using GameObject = engine::GameObject;
  engine::Vector2 Screen(Vector3 w) const {
    const Vector3 s = camera_->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  // Puts a bench down without the mouse. The position is set before the area is given the item, so
  // the area receives it where it will stand. The position is the bench's lower left corner.
  Cabin::DecorationObject* Place(Vector3 at) {
    Cabin::DecorationObject* item = manager_->createDecorObject(0);
    item->transform->SetPosition(at);
    area_->addDecorationObject(item);
    return item;
  }

  engine::Camera* camera_ = nullptr;
  Cabin::DecorableGroupObject* area_ = nullptr;
  Cabin::DecorManager* manager_ = nullptr;
  std::unique_ptr<engine::InputDriver> input_;
};

// The press lands in the middle of the bench's left cell. The first half ends within one pixel and
// must select only at the release; the second half moves far enough to drag.
TEST_F(OlderEditor, ATapSelectsOnReleaseAMoveOfAPixelIsStillATapAndMoreDrags) {
  Cabin::DecorationObject* bench = Place({-3, -2, 0});
  const engine::Vector2 at = Screen({-2.5f, -1.5f, 0});
  input_->Press(at);
  EXPECT_EQ(manager_->_selectedObject.get(), nullptr) << "not on the press";
  input_->MoveTo({at.x + 1, at.y});
  input_->Release();
  EXPECT_EQ(manager_->_selectedObject.get(), bench);
  EXPECT_TRUE(manager_->_editDecorationUI->gameObject->activeSelf()) << "the panel shows";

  input_->Drag(at, Screen({1.5f, -1.5f, 0}), 10);
  // The pointer ends at (1.5, -1.5), inside the cell whose corner is (1, -2), and the bench's
  // corner goes there. Lying down it then covers x from 1 to 3, flush with the floor's right edge.
  EXPECT_EQ(bench->transform->position(), (Vector3{1, -2, 0}));
  EXPECT_EQ(manager_->_selectedObject.get(), bench);
  EXPECT_TRUE(bench->gameObject->activeSelf());
}

TEST_F(OlderEditor, ATurnTheAreaRefusesLeavesTheDirectionAndShowsRed) {
  Cabin::DecorationObject* bench = Place({-3, -2, 0});
  input_->Tap(Screen({-2.5f, -1.5f, 0}));
  ASSERT_EQ(manager_->_selectedObject.get(), bench);
  // From direction 0 the bench turns to stand on x -3 to -2 and y -2 to 0, which fills the floor's
  // height exactly.
  manager_->rotateSelectedObject();
  EXPECT_EQ(bench->directionIndex, 1) << "standing up fits the two rows";
  // Covers x -2 to 0 in the bottom row, free only while the first bench stands. Lying down again,
  // the first would need x -3 to -1 and overlap it by one cell, so the next turn is refused.
  Place({-2, -2, 0});  // a second bench beside it, lying down
  manager_->rotateSelectedObject();
  EXPECT_EQ(bench->directionIndex, 1) << "lying down it would cover the other bench";
  EXPECT_EQ(bench->_border->color, (engine::Color{1, 0, 0, 0.2f}));
  manager_->deleteSelectedObject();
  EXPECT_EQ(manager_->_selectedObject.get(), nullptr);
  EXPECT_FALSE(manager_->_editDecorationUI->gameObject->activeSelf());
  // Two benches were placed and the selected one deleted, so the area must have let go of it too,
  // not just the manager.
  EXPECT_EQ(area_->DecoratedList().size(), 1u);
}

class Loading : public testsupport::EngineTest {};

TEST_F(Loading, EachImagePopsInOnceAtItsShareOfTheTimeAndTheBearTurnsInTurns) {
  engine::Screen::SetSize(1080, 1920);
  engine::GameObject* canvas = MiniGame::BuildSceneCanvas("Canvas");
  engine::GameObject* root = Cabin::BuildLoadingCabin(canvas->transform);
  auto* view = root->GetComponent<Cabin::LoadingCabin>();
  ASSERT_EQ(view->loadingImages.size(), 5u);
  // Counts the images that are active, not which ones they are.
  const auto shown = [&] {
    int n = 0;
    for (auto& image : view->loadingImages) n += image->activeSelf() ? 1 : 0;
    return n;
  };
  eng().RunFrames(1);
  EXPECT_EQ(shown(), 1) << "the first image at once";
  struct Step {
    float at;
    int shown;
  };
  // The images come one second apart, and the samples lie 0.05 s before or after a whole second. A
  // step of 1/60 s overshoots a sample by less than 0.02 s, so 0.95 is read before 1 s is reached.
  // The last sample, at 6 s, shows that nothing more appears after the fifth image.
  const Step steps[] = {{0.95f, 1}, {1.05f, 2}, {1.95f, 2}, {2.05f, 3}, {3.05f, 4}, {4.05f, 5}, {6.0f, 5}};
  for (const Step& s : steps) {
    while (engine::Time::time() < s.at) eng().Step(1.0f / 60);
    EXPECT_EQ(shown(), s.shown) << s.at;
  }
  EXPECT_EQ(view->currentImageIndex, 4);
  EXPECT_EQ(view->loadingImages[4]->transform->localScale(), (Vector3{1, 1, 1})) << "the last pops in once, not again";
  // The absolute value is taken so that either strip may be the one on the right.
  EXPECT_NEAR(std::abs(view->bg2->anchoredPosition().x - view->bg1->anchoredPosition().x), view->bgWidth, 0.1f)
      << "the strips stay side by side";
  // The bear turns at about 2.67 s and 5.33 s.
  EXPECT_EQ(view->flipCount, 3);
  EXPECT_FALSE(view->flipBear);
}

}  // namespace
