// A player back after hours away, in a real window on a (virtual) display:
// the server has counted the restaurant's tips for the time away, the
// offline earnings view offers them, a click on its claim button takes
// them, the reward window shows them, and the HUD's shell counter counts up
// to the server's total. The offer also stays up while a new level's
// level-up and tutorials wait their turn behind it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/Utilities/Formatter.h"
#include "frame/Widgets/RewardWindow.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/families/DocumentFeed.h"
#include "local_server/families/OfflineEarnings.h"
#include "bars/OfflineEarningsView.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;

namespace {

class OfflineEarningsWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override {
    GameData::Saver::SaveToken(SignInDirect("away@example.org"));
    // A player whose restaurant has served customers, last seen by the
    // server three hours ago: the server's clock has moved on since.
    ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
      db.Prepare("UPDATE players SET customers_served = 12").Run();
      db.Prepare(
            "INSERT INTO player_counters (player_id, name, value) "
            "SELECT id, ?, CAST(strftime('%s', 'now') AS INTEGER) - 3 * 3600 FROM players")
          .Bind(localserver::kLastSeenCounter)
          .Run();
    }));
  }
  static GameView::OfflineEarningsView* Offer() {
    return dynamic_cast<GameView::OfflineEarningsView*>(View(ViewId::OfflineEarningsView));
  }
  static engine::Text* ShellCounter() {
    return Part(Part(View(ViewId::ShipMenuView)->gameObject, "Shell"), "Amount")->GetComponent<engine::Text>();
  }
};

TEST_F(OfflineEarningsWindowTest, AReturningPlayerClaimsTheTipsWithTheMouseAndTheCounterShowsTheServersTotal) {
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Restaurant"; }, 1200));
  ASSERT_TRUE(FramesUntil([] {
    return Active(ViewId::OfflineEarningsView) && !Active(ViewId::EnterGameVideo) && !Active(ViewId::Loading_Splash);
  })) << "the HUD offers the earnings it was set up with";
  GameView::OfflineEarningsView* view = Offer();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(FramesUntil([view] { return view->mainWindow->isFullyOn(); }));
  Frames(10);

  DataManager* data = Ddol()->DataManager.get();
  const int amount = data->shellOfflineEarnings;
  // Three hours at level 1 (300 shells an hour), and the seconds the launch took.
  EXPECT_GE(amount, 900);
  EXPECT_LT(amount, 1000);
  EXPECT_EQ(view->shellTxt->text(),
            "+" + Utilities::Formatter::ShortenNumber(static_cast<float>(amount)) + "<sprite name=\"shell\">");
  const Picture offer = Shot("offline-offer");
  ExpectButtonDrawn(offer, view->claimBtn.get(), "button");
  ExpectButtonDrawn(offer, view->claimX2Btn.get(), "button");

  ASSERT_NO_FATAL_FAILURE(WaitUntilTheRestaurantOpens());
  const std::int64_t shells = data->shell;
  ClickOn(view->gameObject, "BtnClaim");
  ASSERT_TRUE(FramesUntil([&] { return data->shell == shells + amount; })) << "the server's amount, credited";
  ASSERT_TRUE(FramesUntil([view] { return view->rewardWindow->isFullyOn(); }));
  const Picture paid = Shot("offline-paid");
  const auto* reward = static_cast<engine::RectTransform*>(view->rewardWindow->transform);
  for (Vector2 f : {Vector2{0.02f, 0.02f}, Vector2{0.98f, 0.98f}}) {
    const Vector2 at = ScreenPointIn(reward, f.x, f.y);
    EXPECT_TRUE(Near(paid.AtScreen(at.x, at.y), engine::desktop::StableColor("popup_background"), 12))
        << "the reward window " << Describe(paid.AtScreen(at.x, at.y));
  }

  // The reward window closes by itself and the HUD comes back with the total counted up.
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::OfflineEarningsView) && Active(ViewId::ShipMenuView); }, 600));
  const std::string total = Utilities::Formatter::AddNumberGroupdSeparator(shells + amount);
  ASSERT_TRUE(FramesUntil([&] { return ShellCounter()->text() == total; }, 600))
      << ShellCounter()->text() << " instead of " << total;
  EXPECT_EQ(data->shellOfflineEarnings, 0);
  Frames(120);
  EXPECT_FALSE(Active(ViewId::OfflineEarningsView)) << "claimed: not offered again";
}

// The player document alone says the player is at level 3 (the players'
// records still say 1): the level-up and the tutorials up to level 3 come
// while the offer is up. They wait for it; the offer stays and is claimed.
class OfflineEarningsAtANewLevelWindowTest : public OfflineEarningsWindowTest {
 protected:
  void BeforeLaunch() override {
    ASSERT_NO_FATAL_FAILURE(OfflineEarningsWindowTest::BeforeLaunch());
    ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
      const auto player = localserver::FindPlayerByEmail(db, "away@example.org");
      ASSERT_TRUE(player.has_value());
      localserver::SetPlayerDocumentField(db, *player, "current_level", 3);
    }));
  }
};

TEST_F(OfflineEarningsAtANewLevelWindowTest, TheOfferStaysUpThroughTheLevelsTutorialsAndIsClaimed) {
  ASSERT_TRUE(FramesUntil([] {
    return engine::SceneManager::GetActiveScene().name == "Restaurant" && Active(ViewId::OfflineEarningsView) &&
           !Active(ViewId::EnterGameVideo) && !Active(ViewId::Loading_Splash);
  }, 1200));
  GameView::OfflineEarningsView* view = Offer();
  ASSERT_NE(view, nullptr);
  // Past the restaurant's start, when it asks for the tutorials of the level.
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    ASSERT_TRUE(Active(ViewId::OfflineEarningsView)) << "hidden " << frame << " frames after the loading";
  }
  EXPECT_FALSE(Active(ViewId::TutorialHarvesting) || Active(ViewId::LevelUpView)) << "they wait for the offer";
  ASSERT_TRUE(view->mainWindow->isFullyOn());
  Shot("offline-offer-at-a-new-level");

  ASSERT_NO_FATAL_FAILURE(WaitUntilTheRestaurantOpens());
  DataManager* data = Ddol()->DataManager.get();
  const std::int64_t shells = data->shell;
  const int amount = data->shellOfflineEarnings;
  ClickOn(view->gameObject, "BtnClaim");
  ASSERT_TRUE(FramesUntil([&] { return data->shell == shells + amount; })) << "the server's amount, credited";
  // Once the offer has closed, what waited comes.
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::OfflineEarningsView) && Active(ViewId::LevelUpView); }, 900));
}

}  // namespace
