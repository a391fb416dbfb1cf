// The restaurant's ad offers (the golden shells, the offline earnings and
// the musician's song): the line over their buttons reads the offer while a
// video can be watched and "Waiting for the video..." while it cannot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "bars/GoldenShells.h"
#include "bars/OfflineEarningsView.h"
#include "visitors/SkipperTheMusicianView.h"
#include "tests/visitors/VisitorsFixture.h"

namespace restauranttest {
namespace {

constexpr const char* kWaiting = "Waiting for the video...";

class AdOfferTest : public VisitorsTest {
 protected:
  // Every text of the view a player sees now.
  static std::vector<std::string> Shown(engine::GameObject* view) {
    std::vector<std::string> texts;
    for (engine::Text* t : view->GetComponentsInChildren<engine::Text>()) texts.push_back(t->text());
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(AdOfferTest, TheAdLineReadsTheOfferWhileAVideoCanBeWatchedAndWaitsOtherwise) {
  SignInAndRead();
  // Each view switches between its two panels as the video gets ready and goes.
  struct Offer {
    engine::GameObject* view;
    engine::Ref<engine::GameObject>* canWatch;
    engine::Ref<engine::GameObject>* canNotWatch;
    const char* ready;
  };
  auto* golden = Open<GameView::GoldenShellsView>(ViewId::GoldenShellsView);
  auto* offline = Open<GameView::OfflineEarningsView>(ViewId::OfflineEarningsView);
  auto* skipper = Open<GameView::SkipperTheMusicianView>(ViewId::SkipperTheMusicianView);
  ASSERT_TRUE(golden && offline && skipper);
  Run(0.5f);
  const Offer offers[] = {
      {golden->gameObject, &golden->canWatchAdPanel, &golden->canNotWatchAdPanel, "Watch a video to take them all"},
      {offline->gameObject, &offline->canWatchAdPanel, &offline->canNotWatchAdPanel, "Watch a video to double them"},
      {skipper->gameObject, &skipper->canWatchAdPanel, &skipper->canNotWatchAdPanel, "Watch a video for a song"},
  };
  for (const Offer& o : offers) {
    SCOPED_TRACE(o.ready);
    for (bool can : {true, false}) {
      (*o.canWatch)->SetActive(can);
      (*o.canNotWatch)->SetActive(!can);
      const std::vector<std::string> shown = Shown(o.view);
      EXPECT_EQ(Has(shown, o.ready), can);
      EXPECT_EQ(Has(shown, kWaiting), !can);
    }
  }
}

}  // namespace
}  // namespace restauranttest
