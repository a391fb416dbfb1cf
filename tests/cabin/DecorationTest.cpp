// Furniture on its grids without the rest of the cabin: footprints by
// direction, snapping, the fit and overlap tests, the directions an item can
// face, and the tap that reveals a postcard or opens the item.
#include <gtest/gtest.h>

#include <memory>

#include "cabin/CabinScene.h"
#include "cabin/Decoration.h"
#include "cabin/PlayerData.h"
#include "cabin/StaffParts.h"
#include "engine/Assets.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Widgets/StateView.h"
#include "minigames/EventDispatcher.h"
#include "tests/support/EngineFixture.h"

namespace {

using Cabin::DecorableGroupObject;
using Cabin::DecorationObject;
using Cabin::DecorMask;
using Cabin::DecorSize;
using Cabin::Direction;
using Cabin::Footprint;
using engine::Vector3;

TEST(Footprints, ByClassAndDirection) {
  struct Case {
    engine::Vector2 gridSize;
    DecorSize size;
    Footprint at0;
    Footprint at90;
  };
  // The grid size is read crosswise: {2, 1} stands on 1 x 2 cells at D0 and on 2 x 1 at D90. Sizes
  // without a class of their own, such as {4, 1} or a fraction, fall back to one cell.
  const Case cases[] = {
      {{1, 1}, DecorSize::S_1x1, {1, 1}, {1, 1}}, {{2, 1}, DecorSize::S_1x2, {1, 2}, {2, 1}},
      {{2, 2}, DecorSize::S_2x2, {2, 2}, {2, 2}}, {{2, 3}, DecorSize::S_3x2, {3, 2}, {2, 3}},
      {{1, 2}, DecorSize::S_2x1, {2, 1}, {1, 2}},  // a 2 x 1 bed is 1 x 2 turned
      {{1, 3}, DecorSize::S_3x1, {3, 1}, {1, 3}}, {{3, 2}, DecorSize::S_2x3, {2, 3}, {3, 2}},
      {{4, 1}, DecorSize::S_1x1, {1, 1}, {1, 1}},  // any other size
      {{1.5f, 1}, DecorSize::S_1x1, {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gridSize.x << "x" << c.gridSize.y);
    EXPECT_EQ(Cabin::DecorSizeOf(c.gridSize), c.size);
    EXPECT_EQ(Cabin::FootprintOf(c.size, Direction::D0), c.at0);
    // Half a turn leaves the footprint as it was, so only D90 and D270 swap width and height.
    EXPECT_EQ(Cabin::FootprintOf(c.size, Direction::D180), c.at0);
    EXPECT_EQ(Cabin::FootprintOf(c.size, Direction::D90), c.at90);
    EXPECT_EQ(Cabin::FootprintOf(c.size, Direction::D270), c.at90);
  }
}

class Grid : public testsupport::EngineTest {
 protected:
  Grid() {
    Cabin::RegisterCabinScene();
    player_ = std::make_shared<Cabin::PlayerDataAsset>();
    // The floor covers x 0 to 6 and y 0 to 4; the wall begins at y 4, right on the floor's upper
    // edge, so a place just past the floor lies on the wall.
    floor_ = Area("Floor", {0, 0, 0}, 6, 4, DecorMask::Floor);
    wall_ = Area("Wall", {0, 4, 0}, 6, 3, DecorMask::Wall);
  }

  DecorableGroupObject* Area(const char* name, Vector3 at, int w, int h, DecorMask mask) {
    auto* go = engine::GameObject::Create(name);
    go->transform->SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->size = {static_cast<float>(w), static_cast<float>(h)};
    // The offset of half the size puts the box's lower left corner on the object's position, so
    // cells count up from there.
    box->offset = {w * 0.5f, h * 0.5f};
    auto* area = go->AddComponent<DecorableGroupObject>();
    area->_decorMask = mask;
    return area;
  }

  // An item of the given size and looks, standing at `at` on `area` (when given).
  // Tap areas are off, as in the editor, where items are fitted.
  DecorationObject* Item(const std::string& name, engine::Vector2 gridSize, int sprites, Vector3 at,
                         DecorableGroupObject* area = nullptr, Cabin::ItemImage image = {}, int id = 0) {
    // The image is passed by value because the sprite names are appended to it below; the caller's
    // copy stays as it was.
    auto* go = engine::Assets::Instantiate(Cabin::CabinPrefabs::FloorItem);
    auto* item = go->GetComponent<DecorationObject>();
    // Every item of a test shares this player data, so a postcard revealed through one item is
    // known to the others.
    item->_playerData = player_;
    Cabin::ItemInfo info;
    // Without an id each item gets the next number; passing an existing item's id makes a second
    // copy of that item.
    info.id = id != 0 ? id : ++lastId_;
    info.name = name;
    info.gridSize = gridSize;
    for (int i = 0; i < sprites; ++i) image.spriteDirectionClose.push_back(name + std::to_string(i));
    go->transform->SetPosition(at);
    item->SetDecorInfo(info, image, false);
    item->setAsNormal();
    item->UpdateClickableState(true);
    // An item made without an area isn't registered anywhere, so it can be tried at many places
    // without blocking any.
    if (area != nullptr) area->addDecorationObject(item);
    return item;
  }

  std::shared_ptr<Cabin::PlayerDataAsset> player_;
  DecorableGroupObject* floor_ = nullptr;
  DecorableGroupObject* wall_ = nullptr;
  int lastId_ = 0;
};

TEST_F(Grid, EdgeTouchingItemsStandSideBySideAndOneCellOfOverlapIsRefused) {
  // The table spans x 2 to 4 and y 1 to 3. A chair at {4, 2} starts exactly where the table ends
  // and fits, while one at {3, 2} lies inside it.
  DecorationObject* placed = Item("Table", {2, 2}, 1, {2, 1, 0}, floor_);  // cells x 2-3, y 1-2
  DecorationObject* chair = Item("Chair", {1, 1}, 1, {0, 0, 0});
  struct Case {
    Vector3 at;
    bool fits;
    const char* why;
  };
  const Case cases[] = {
      {{1, 1, 0}, true, "left edge shared"},
      {{4, 2, 0}, true, "right edge shared"},
      {{2, 0, 0}, true, "bottom edge shared"},
      {{3, 3, 0}, true, "top edge shared"},
      {{1, 0, 0}, true, "corner shared"},
      {{3, 2, 0}, false, "one cell overlapped"},
      {{2, 1, 0}, false, "the same cells"},
      {{5, 0, 0}, true, "the last column"},
  };
  // The place to test is an argument; the chair itself stays at the origin and is not registered
  // between the cases.
  for (const Case& c : cases) EXPECT_EQ(floor_->CanPlaceDecor(chair, c.at), c.fits) << c.why;
  EXPECT_FALSE(floor_->checkOverlap(placed, placed->transform->position())) << "an item does not collide with itself";
}

TEST_F(Grid, AFarCornerOutsideTheAreaIsRefusedAndKindsKeepToTheirAreas) {
  DecorationObject* bed = Item("Bed", {1, 2}, 2, {0, 0, 0});  // 2 x 1 at D0
  // The bed spans x 4 to 6 and y 3 to 4 here, which just reaches the floor's far corner. One cell
  // further right it would end at 7, beyond the width of 6.
  EXPECT_TRUE(floor_->CanPlaceDecor(bed, {4, 3, 0}));
  EXPECT_FALSE(floor_->CanPlaceDecor(bed, {5, 3, 0})) << "its near corner is in, its far corner is not";
  EXPECT_FALSE(floor_->CanPlaceDecor(bed, {4, 4, 0})) << "the wall is another area";

  Vector3 snapped;
  // Snapping rounds down to the cell under the point, so 3.7 gives 3 rather than 4.
  EXPECT_TRUE(floor_->IsDecorSameTypeMask(bed, {3.7f, 2.2f, 0}, snapped));
  EXPECT_EQ(snapped, (Vector3{3, 2, 0}));
  EXPECT_FALSE(wall_->IsDecorSameTypeMask(bed, {3.7f, 5.2f, 0}, snapped)) << "a floor item never snaps to a wall";
  // A refusal resets the output to zero: it held {3, 2, 0} from the call before, so callers have
  // to check the return value before using it.
  EXPECT_EQ(snapped, (Vector3{0, 0, 0}));

  for (const char* name : {"Round Window", "Anchor Wall Decor"}) {
    DecorationObject* onWall = Item(name, {1, 1}, 1, {0, 0, 0});
    // The name decides the area: "Window" or "Wall Decor" in it makes a wall item, and other names
    // tested here give a floor item.
    EXPECT_EQ(onWall->decorMask, DecorMask::Wall) << name;
    EXPECT_TRUE(wall_->IsDecorSameTypeMask(onWall, {1.5f, 4.5f, 0}, snapped)) << name;
    EXPECT_EQ(snapped, (Vector3{1, 4, 0}));
    EXPECT_FALSE(floor_->IsDecorSameTypeMask(onWall, {1.5f, 1.5f, 0}, snapped)) << name;
  }
  EXPECT_EQ(Item("window seat", {1, 1}, 1, {0, 0, 0})->decorMask, DecorMask::Floor) << "the test is case-sensitive";
}

TEST_F(Grid, TheDirectionsAnItemFacesFollowItsSpritesAndTurnsWrap) {
  struct Case {
    int sprites;
    std::vector<Direction> directions;
  };
  // Only two and four sprites give more than one direction; three are treated like one. Two mean
  // front and back, which share a footprint, so such an item never changes its cells by turning.
  const Case cases[] = {{1, {Direction::D0}},
                        {2, {Direction::D0, Direction::D180}},
                        {3, {Direction::D0}},
                        {4, {Direction::D0, Direction::D90, Direction::D180, Direction::D270}}};
  for (const Case& c : cases) {
    DecorationObject* item = Item("Piece", {1, 2}, c.sprites, {0, 0, 0});
    EXPECT_EQ(item->_directions, c.directions) << c.sprites << " sprites";
  }
  DecorationObject* bed = Item("Bed", {1, 2}, 4, {0, 0, 0}, floor_);
  // The argument is an index into _directions, not an angle: 1 is D90 here, which turns the 2 x 1
  // bed into 1 x 2.
  bed->selectDirection(1);
  EXPECT_EQ(bed->getCurrentSize(), (Footprint{1, 2}));
  EXPECT_EQ(bed->currentSprite(), "Bed1");
  EXPECT_EQ(bed->_border->size, (engine::Vector2{1, 2}));
  // The walkable-area mark follows the turn.
  EXPECT_EQ(bed->_navigationModifier->localScale(), (Vector3{0.5f, 1.5f, 1}));
  bed->selectDirection(4);
  EXPECT_EQ(bed->directionIndex, 0) << "past the last direction wraps to the first";
  // Back at D0 the bed spans x 0 to 2, so its far corner counts as inside. With the turned
  // footprint, 1 wide, this point would be outside.
  EXPECT_TRUE(bed->isPointInRectangle({2, 1, 0})) << "edges included";
  EXPECT_FALSE(bed->isPointInRectangle({2.01f, 1, 0}));
}

TEST_F(Grid, ASpecialItemsStarOpensItsPostcardOnceThenTapsOpenTheItem) {
  Cabin::ItemImage image;
  image.specialItem = true;
  image.spriteDirectionOpen = {"open"};
  DecorationObject* ship = Item("Special Ship", {1, 1}, 1, {1, 1, 0}, floor_, image);
  // Gets the ship's id, so the two are copies of one catalogue item and share one postcard.
  DecorationObject* copy = Item("Special Ship", {1, 1}, 1, {3, 1, 0}, floor_, image, ship->Id());
  ASSERT_TRUE(ship->starShowing());
  eng().RunFrames(1);

  ship->toggerChangeState();
  EXPECT_FALSE(ship->starShowing());
  // The reveal is recorded both in the room data and in the player's own list, and the checks keep
  // the two in step.
  EXPECT_EQ(player_->decorRoomData.specialUnlock, std::vector<int>{ship->Id()});
  EXPECT_EQ(player_->_special, std::vector<int>{ship->Id()});
  EXPECT_FALSE(copy->starShowing()) << "the other copy of the item drops its star too";
  // The first tap is used up by the postcard, so the closed sprite stays.
  EXPECT_EQ(ship->currentSprite(), "Special Ship0");

  ship->toggerChangeState();
  EXPECT_EQ(ship->currentSprite(), "open") << "the second tap opens the item";
  // Later taps only switch between open and closed; the id must not be recorded a second time.
  EXPECT_EQ(player_->_special.size(), 1u);
  ship->toggerChangeState();
  EXPECT_EQ(ship->currentSprite(), "Special Ship0");

  // A revealed item made again carries no star.
  EXPECT_FALSE(Item("Special Ship", {1, 1}, 1, {5, 1, 0}, floor_, image, ship->Id())->starShowing());
}

TEST_F(Grid, AnAnimatedItemShowsItsOpenFramesForTwoSecondsAndIgnoresTapsMeanwhile) {
  Cabin::ItemImage image;
  image.useAnim = true;
  image.spriteDirectionOpen = {"lamp_open_0", "lamp_open_1"};
  DecorationObject* lamp = Item("Lamp", {1, 1}, 2, {1, 1, 0}, floor_, image);
  auto* anim = lamp->_mainRenderer->gameObject->GetComponent<Cabin::AutoAnimation>();
  ASSERT_NE(anim, nullptr);
  // With useAnim set, the two sprites are frames of one animation and not two directions, so the
  // item has only D0.
  EXPECT_EQ(lamp->_directions, std::vector<Direction>{Direction::D0});
  EXPECT_EQ(anim->frames(), (std::vector<std::string>{"Lamp0", "Lamp1"}));

  lamp->toggerChangeState();
  EXPECT_TRUE(lamp->animProcess);
  EXPECT_EQ(anim->frames(), image.spriteDirectionOpen);
  // The second tap comes halfway. If it restarted the two seconds, the animation would still be
  // running at frame 122, where the checks below expect it to be over.
  eng().RunFrames(60);
  lamp->toggerChangeState();  // during the two seconds: nothing
  EXPECT_EQ(anim->frames(), image.spriteDirectionOpen);
  eng().RunFrames(62);
  EXPECT_FALSE(lamp->animProcess);
  EXPECT_EQ(anim->frames(), (std::vector<std::string>{"Lamp0", "Lamp1"})) << "back to the closed frames by itself";
}

}  // namespace
