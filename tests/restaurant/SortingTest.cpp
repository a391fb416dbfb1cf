// Depth by height: orders round(-100 y), halves to even; the indoor and
// outdoor layers of customers crossing the door's areas; static items.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "restaurant/AreaSorting.h"
#include "tests/restaurant/RestaurantFixture.h"
#include "tests/support/EngineFixture.h"

namespace restauranttest {
namespace {

// Checks the sorting orders and layers that the area sorting gives to sprites and canvases. The
// first tests use bare objects in an empty engine: they place an object, call the indoor or
// outdoor method by hand and read the renderers back. The door test at the end runs the whole
// restaurant instead, where walking in brings the change about. An order is derived from the
// height at the moment of the indoor call, and the outdoor call changes the layer but not the
// order.
class SortingTest : public testsupport::EngineTest {
 protected:
  AreaSorting* Moving(float y) {
    auto* go = engine::GameObject::Create("mover");
    go->transform->SetPosition({3, y, 0});
    auto* sorting = go->AddComponent<AreaSorting>();
    sorting->canvas = engine::GameObject::Create("canvas", go->transform)->AddComponent<engine::Canvas>();
    for (const char* name : {"body", "hat"}) {
      auto* r = engine::GameObject::Create(name, go->transform)->AddComponent<engine::SpriteRenderer>();
      // A layer and an order that none of the tests expect, so a renderer that was skipped is
      // noticed.
      r->sortingLayerName = "Default";
      r->sortingOrder = 7;
      sorting->spriteRenderers.emplace_back(r);
    }
    return sorting;
  }
};

TEST_F(SortingTest, IndoorsTheOrderFollowsTheHeightRoundedHalfToEven) {
  struct Case {
    float y;
    int canvas, first, second;
  };
  // The second sprite gets its 1 added before the rounding, not after. At -0.125 the first is
  // 12.5, which goes to the even 12, and the second 13.5, which goes to 14, so they lie 2 apart.
  // At -7.45 there is no half, and they are 745 and 746.
  for (const Case& c : {Case{-0.125f, 12, 12, 14}, Case{-7.45f, 745, 745, 746}, Case{2.0f, -200, -200, -199},
                        Case{-0.005f, 0, 0, 2}}) {
    AreaSorting* s = Moving(c.y);
    s->SetSortingLayerToIndoor();
    SCOPED_TRACE(c.y);
    EXPECT_EQ(s->canvas->sortingOrder, c.canvas);
    EXPECT_EQ(s->spriteRenderers[0]->sortingOrder, c.first);
    EXPECT_EQ(s->spriteRenderers[1]->sortingOrder, c.second);
    EXPECT_EQ(s->spriteRenderers[0]->sortingLayerName, "Indoors");
  }
}

TEST_F(SortingTest, OutdoorsKeepsTheLastOrdersOnTheOutdoorLayerAndTheCanvasAsItWas) {
  AreaSorting* s = Moving(-0.125f);
  s->SetSortingLayerToIndoor();
  // Worked out anew, this height would give -150; the orders staying at 12 and 14 shows that going
  // outdoors leaves them alone.
  s->transform->SetPosition({3, 1.5f, 0});
  s->SetSortingLayerToOutdoor();
  EXPECT_EQ(s->spriteRenderers[0]->sortingLayerName, "Outdoors");
  EXPECT_EQ(s->spriteRenderers[0]->sortingOrder, 12);
  EXPECT_EQ(s->spriteRenderers[1]->sortingOrder, 14);
  EXPECT_EQ(s->canvas->sortingOrder, 12);
}

TEST_F(SortingTest, AStaticIndoorItemSortsAllItsLooksByItsOwnHeightOnce) {
  auto* go = engine::GameObject::Create("table");
  go->transform->SetPosition({4.6f, -7.9f, 0});
  auto* child = engine::GameObject::Create("look", go->transform);
  // The child stands 3 higher, at -4.9, and by its own height would get 490. Both renderers are
  // expected at 790, from the item's -7.9, so the looks of one item are not split by depth.
  child->transform->SetLocalPosition({0, 3, 0});
  auto* a = go->AddComponent<engine::SpriteRenderer>();
  auto* b = child->AddComponent<engine::SpriteRenderer>();
  auto* sorting = go->AddComponent<AreaSortingForAllOfItems_Indoor>();
  sorting->spriteRenderers = {a, b};
  sorting->SetSortingLayerToIndoor();
  for (auto* r : {a, b}) {
    EXPECT_EQ(r->sortingLayerName, "Indoors");
    EXPECT_EQ(r->sortingOrder, 790);
  }
}

class DoorSortingTest : public RestaurantTest {};

// A customer on the deck outside is on the outdoor layer; through the door
// it joins the indoor one, ordered by its height.
TEST_F(DoorSortingTest, ACustomerCrossingTheDoorChangesLayer) {
  SignInAndRead();
  // A table is enough here, without a stove, because the test ends when the order is made and
  // nothing is cooked.
  data_->profileData.restaurants.push_back(Owned(178));
  OpenQuietRestaurant();
  NormalCustomer* c = Normal()->SpawnCustomer(CustomerID::Perry);
  engine::SpriteRenderer* look = c->anims.front().spriteRenderer.get();
  Frames(3);
  EXPECT_EQ(look->sortingLayerName, "Outdoors") << "on the deck";
  ASSERT_TRUE(RunUntil([&] { return c->currentState == State::OrderWasMade; }, 20));
  // Lets the sorting catch up with the place where the customer stopped before the order is
  // compared with its height.
  Frames(2);
  EXPECT_EQ(look->sortingLayerName, "Indoors");
  EXPECT_EQ(look->sortingOrder, engine::math::RoundToInt(c->transform->position().y * -100));
  EXPECT_EQ(c->canvas->sortingOrder, look->sortingOrder);
}

}  // namespace
}  // namespace restauranttest
