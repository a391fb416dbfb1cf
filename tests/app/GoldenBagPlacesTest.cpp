// A golden shell bag can be tapped wherever it lands: at each of its spawn
// points, at either end of the sideways step it is given there, a finger on
// the bag opens its view instead of a HUD button lying over it.
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/ui/Screen.h"
#include "frame/Views/BaseView.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "bars/GoldenShells.h"
#include "tests/app/JourneyFixture.h"

namespace journey {
namespace {

class GoldenBagPlacesTest : public JourneyTest {
 protected:
  // A phone held upright, as the walk and the screenshots show it.
  GoldenBagPlacesTest() { engine::Screen::SetSize(360, 640); }
};

TEST_F(GoldenBagPlacesTest, ABagIsTappableAtEveryPlaceItCanLand) {
  ASSERT_NO_FATAL_FAILURE(ReachRestaurant("bag-finder@example.com"));
  auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
  ASSERT_NE(master, nullptr);
  GoldenShellsManager* bags = master->goldenShellsManager.get();
  ASSERT_NE(bags, nullptr);
  ASSERT_TRUE(PumpUntil([bags] { return bags->maxBags > 0; }, 600));
  bags->SpawnGoldenBag();
  ASSERT_FALSE(bags->spawnedBags.empty());
  engine::GameObject* bag = bags->spawnedBags.front()->gameObject;
  ASSERT_FALSE(bags->spawnPoints.empty());
  for (const auto& point : bags->spawnPoints) {
    ASSERT_TRUE(point);
    for (float step : {-1.0f, 1.0f}) {
      engine::Vector3 at = point->position();
      at.x += step;
      SCOPED_TRACE(testing::Message() << "a bag at (" << at.x << ", " << at.y << ")");
      bag->transform->SetPosition(at);
      Frames(30);
      Tap(bag);
      ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::GoldenShellsView); }, 300));
      Frames(60);
      engine::GameObject* leave = engine::GameObject::Find("BtnLeaveIt");
      ASSERT_NE(leave, nullptr);
      Tap(leave);
      ASSERT_TRUE(PumpUntil([&] { return !IsActive(ViewId::GoldenShellsView); }, 900));
      Frames(30);
    }
  }
}

}  // namespace
}  // namespace journey
