// The level views: the player level view's bar, text and tier look, its
// statistics read again for every served customer; the level-up view's
// three seconds, then the level message, the profile read and the intros.
#include <gtest/gtest.h>

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "bars/LevelViews.h"
#include "tests/bars/BarsFixture.h"

namespace restauranttest {
namespace {

using GameView::PlayerLvView::LevelUpView;
using GameView::PlayerLvView::ShowPlayerLvView;
using Tier = ShowPlayerLvView::Tier;

// Drives the two level views through the shared player data, broadcast messages and game time,
// then checks what they draw and which requests reach the server. Level only writes the data; the
// open player level view redraws on ShowLvAndExp or on a GainXP message. Requests are counted from
// the last ClearReceived, so tests that count them clear after signing in and before opening a
// view.
class LevelViewsTest : public BarsTest {
 protected:
  void Level(int level, int xp, int xpToUp) {
    data_->currentLevel = level;
    data_->nextLevel = level + 1;
    data_->currentXp = xp;
    data_->xpToUpLevel = xpToUp;
  }
  ShowPlayerLvView* OpenPlayerLevel() {
    views_->Show(ViewId::ShowPlayerLevelView);
    Run(0.3f);
    return dynamic_cast<ShowPlayerLvView*>(views_->GetView(ViewId::ShowPlayerLevelView));
  }
  int StatisticReads() const { return Received("me/statistic"); }
};

TEST_F(LevelViewsTest, TheBarTakesTheLookOfTheLevelsTier) {
  // The pairs sit on both sides of each border: 25/26, 50/51, 74/75 and 150/151. Silver ends at
  // 74, so 75 is already gold.
  struct Case {
    int level;
    Tier tier;
  } cases[] = {{1, Tier::Wood},    {25, Tier::Wood},  {26, Tier::Bronze}, {50, Tier::Bronze}, {51, Tier::Silver},
               {74, Tier::Silver}, {75, Tier::Gold},  {150, Tier::Gold},  {151, Tier::Unchanged}};
  for (const Case& c : cases) EXPECT_EQ(ShowPlayerLvView::TierOf(c.level), c.tier) << c.level;

  SignInAndRead();
  ShowPlayerLvView* view = OpenPlayerLevel();
  ASSERT_NE(view, nullptr);
  Level(51, 10, 100);
  view->ShowLvAndExp();
  EXPECT_EQ(view->barBg->sprite, view->_silverBg);
  EXPECT_EQ(view->barFillImg->color(), view->silverCol);
  // This step relies on the silver look set just before: level 151 maps to Unchanged, so the
  // background must still be the one from level 51.
  Level(151, 0, 0);
  view->ShowLvAndExp();
  EXPECT_EQ(view->barBg->sprite, view->_silverBg) << "above the last tier the look stays";
  // Going down from 151 to 25 shows that the look follows the current level and does not only
  // climb.
  Level(25, 10, 100);
  view->ShowLvAndExp();
  EXPECT_EQ(view->barBg->sprite, view->_woodBg);
  EXPECT_EQ(view->barFillImg->color(), view->basicCol);
}

TEST_F(LevelViewsTest, TheBarFillsByExperienceAndIsFullAtTheLastLevel) {
  SignInAndRead();
  ShowPlayerLvView* view = OpenPlayerLevel();
  ASSERT_NE(view, nullptr);
  struct Case {
    int level, xp, xpToUp;
    float fill;
    // The fill is xp divided by xpToUp, 300/1000 = 0.3. Level 150 has the same numbers yet expects
    // a full bar and no text, so the last level is decided by the level and not by the ratio. With
    // 0 to go the division has no usable result, and the fill is expected to be 0.
    const char* text;
  } cases[] = {{149, 300, 1000, 0.3f, "300/1000 exp to level 150"},
               {150, 300, 1000, 1.0f, ""},
               {7, 5, 0, 0.0f, "5/0 exp to level 8"}};  // no amount to the next level: an empty bar
  for (const Case& c : cases) {
    Level(c.level, c.xp, c.xpToUp);
    // The checks follow without a frame in between, so the view has to redraw within the broadcast
    // itself.
    engine::Messenger::Broadcast(UIEvent::GainXP);  // what the open view follows
    EXPECT_EQ(view->_playerLvText->text(), std::to_string(c.level));
    EXPECT_FLOAT_EQ(view->barFillImg->fillAmount(), c.fill) << c.level;
    EXPECT_EQ(view->_decripText->text(), c.text);
  }
}

TEST_F(LevelViewsTest, TheStatisticsAreReadAtOpeningAndForEveryServedCustomerWhileOpen) {
  SignInAndRead();
  server_.ClearReceived();
  ShowPlayerLvView* view = OpenPlayerLevel();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(StatisticReads(), 1);
  // The values come from the server here, so the labels are only checked for being filled; exact
  // numbers follow at the end with known input.
  for (auto* label : {view->value1CusServed.get(), view->value2RecipesUnlocked.get(), view->value3TipShells.get(),
                      view->value4HarvestsDone.get()}) {
    EXPECT_FALSE(label->text().empty());
  }
  engine::Messenger::Broadcast(RestaurantEvent::CustomerServed);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(StatisticReads(), 2);

  // The close gets 0.3 s to finish before the next message, since the view must be inactive when
  // the customer is served.
  view->OnPressCloseThisView();
  Run(0.3f);
  EXPECT_FALSE(view->gameObject->activeSelf());
  engine::Messenger::Broadcast(RestaurantEvent::CustomerServed);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(StatisticReads(), 2) << "a closed view reads nothing";

  // Four different numbers reveal a swapped label. The second argument, 3, belongs to the harvests
  // and the fourth, 7, to the recipes, which is not the order of the labels.
  view->ShowStatistics(StatisticData(12, 3, 450, 7));
  EXPECT_EQ(view->value1CusServed->text(), "12");
  EXPECT_EQ(view->value2RecipesUnlocked->text(), "7");
  EXPECT_EQ(view->value3TipShells->text(), "450");
  EXPECT_EQ(view->value4HarvestsDone->text(), "3");
}

TEST_F(LevelViewsTest, TheLevelUpViewHidesAfterThreeSecondsThenReadsTheProfileAndReleasesTheIntros) {
  SignInAndRead();
  data_->currentLevel = 4;
  int levelMessages = 0;
  // Listening starts before the view opens, so a message sent too early would be counted as well.
  engine::Messenger::AddListener(UIEvent::EventLevelUpdated, [&] { ++levelMessages; });
  server_.ClearReceived();
  views_->Show(ViewId::LevelUpView);
  Run(0.1f);
  auto* view = dynamic_cast<LevelUpView*>(views_->GetView(ViewId::LevelUpView));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->playerLvText->text(), "4");
  // The runs add up from the opening: 0.1 + 0.6 = 0.7 s for the pop-up, 1.2 s for the glow, 2.8 s
  // with the view still up, and 3.6 s at the end, past the 3.3 s that the wait and the exit take
  // together.
  Run(0.6f);
  EXPECT_FLOAT_EQ(view->levelUpPanel->localScale().x, 1.0f) << "popped up";
  EXPECT_FLOAT_EQ(view->levelGlow->localScale().x, 1.0f);
  const float angle = view->levelGlow->localEulerZ();
  Run(0.5f);
  EXPECT_NE(view->levelGlow->localEulerZ(), angle) << "the glow turns";
  Run(1.6f);  // 2.8 s in
  EXPECT_TRUE(view->gameObject->activeSelf());
  EXPECT_EQ(levelMessages, 0);
  Run(0.8f);
  EXPECT_FALSE(view->gameObject->activeSelf()) << "hidden after 3 s and its 0.3 s exit";
  EXPECT_EQ(levelMessages, 1);
  EXPECT_EQ(Received("me/profile"), 1) << "the profile is read again";
  ASSERT_TRUE(RunUntil([&] { return intros_->startLevelShows == 1; }, 3)) << "then the intros run";
}

}  // namespace
}  // namespace restauranttest
