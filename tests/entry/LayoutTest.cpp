// The loading views on a portrait phone screen: the pictures that matter
// sit on the screen, apart from each other, and every view covers the whole
// screen with a picture that takes the taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/net/Reachability.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/entry/EntryFixture.h"

namespace {

using entrytest::EntryTest;

// An upright rectangle in world units, with the picture's name kept so that a failed check can say
// which picture it was.
struct Box {
  float minX, minY, maxX, maxY;
  std::string name;
};

Box BoxOf(engine::Transform* transform) {
  // A mirrored picture swaps its corners; the box it covers is the same.
  auto corners = static_cast<engine::RectTransform*>(transform)->GetWorldCorners();
  // Corners 0 and 2 lie opposite each other, so the smaller and larger of the two give the box
  // whichever way the picture faces. Corners at x 300 and x 100 give minX 100 and maxX 300.
  return {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
          std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y), transform->gameObject->name};
}

// A picture that ends exactly on the edge, at 0 or at 1080 by 1920, still counts as on the screen.
void ExpectOnScreen(const Box& b) {
  EXPECT_GE(b.minX, 0.0f) << b.name;
  EXPECT_GE(b.minY, 0.0f) << b.name;
  EXPECT_LE(b.maxX, 1080.0f) << b.name;
  EXPECT_LE(b.maxY, 1920.0f) << b.name;
}

class LayoutTest : public EntryTest {};

TEST_F(LayoutTest, TheBearAndTheIconsOfTheEntryLoadingSitApartOnTheScreen) {
  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  views_->HideAllAndShow(ViewId::EnterGameVideo);
  auto* view = Find<EnterGameVideoView>();
  ASSERT_NE(view, nullptr);
  eng().RunFrames(1);

  std::vector<Box> boxes{BoxOf(view->bearImageTransform.get())};
  for (const auto& icon : view->salmonImages) boxes.push_back(BoxOf(icon->transform));
  // Without the exact count, missing icons would leave fewer boxes to compare and the loop would
  // pass. The one added is the bear.
  ASSERT_EQ(boxes.size(), static_cast<std::size_t>(EntryViewPrefabs::ICON_COUNT) + 1);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& a = boxes[i];
    ExpectOnScreen(a);
    // A picture shrunk to nothing would pass both the screen check and the overlap check, so its
    // width is tested as well.
    EXPECT_GT(a.maxX - a.minX, 40.0f) << a.name << " is big enough to see";
    // Starting at i + 1 compares a pair once and keeps a box from being compared with itself.
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& b = boxes[j];
      // Two boxes are apart when one ends before the other begins on either axis. Touching is
      // allowed: 100 to 200 beside 200 to 300 passes.
      const bool apart = a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  }
}

TEST_F(LayoutTest, EveryLoadingViewCoversTheScreenAndTakesTheTaps) {
  engine::Reachability::Force(engine::NetworkReachability::NotReachable);
  for (ViewId id : {ViewId::Loading_Splash, ViewId::EnterGameVideo, ViewId::Loading_IslandToRestaurant,
                    ViewId::Loading_RestaurantToIslandMap, ViewId::Loading_MapToIsland,
                    ViewId::Loading_MiniGameToRestaurant}) {
    SCOPED_TRACE(ToString(id));
    auto* view = views_->GetView(id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform->parent(), views_->parentViewLoading.get()) << "layer Loading";
    EXPECT_TRUE(view->canvasGroup);
    engine::Transform* background = nullptr;
    // Only direct children are searched, so the background has to sit right under the view's root.
    for (engine::Transform* child : view->transform->children()) {
      if (child->gameObject->name == "Background") background = child;
    }
    ASSERT_NE(background, nullptr);
    const Box b = BoxOf(background);
    EXPECT_EQ(b.minX, 0.0f);
    EXPECT_EQ(b.minY, 0.0f);
    EXPECT_EQ(b.maxX, 1080.0f);
    EXPECT_EQ(b.maxY, 1920.0f);
    EXPECT_TRUE(background->gameObject->GetComponent<engine::Image>()->raycastTarget);
  }
}

}  // namespace
