// The entry loading against the local game server: profile, configuration,
// the restaurant scene and the document-store
// listener, with its row of icons; its failures and its restart when the
// network is back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/net/Reachability.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "frame/Events.h"
#include "tests/entry/EntryFixture.h"

namespace {

using entrytest::EntryTest;

class EntryLoadingTest : public EntryTest {
 protected:
  EnterGameVideoView* ShowEntry() {
    views_->HideAllAndShow(ViewId::EnterGameVideo);
    EnterGameVideoView* view = Find<EnterGameVideoView>();
    EXPECT_NE(view, nullptr);
    return view;
  }

  // Frames until the HUD shows, checking on the way that the icons that
  // show are always the first ones of the row and never fewer than before.
  bool PumpUntilHud(const EnterGameVideoView& view, int minimumIcons = 0) {
    int before = minimumIcons;
    return PumpUntil([&] {
      EXPECT_TRUE(VisibleIconsArePrefix(view));
      EXPECT_GE(VisibleIcons(view), before);
      before = VisibleIcons(view);
      return StandInShown(ViewId::ShipMenuView) > 0;
    });
  }

  static void SetNetwork(bool reachable) {
    engine::Reachability::Force(reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                          : engine::NetworkReachability::NotReachable);
  }
};

TEST_F(EntryLoadingTest, ProfileThenConfigurationWithIslandsThenRestaurantThenListener) {
  SignIn();
  EnterGameVideoView* view = ShowEntry();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(data_->IsLoadingScene) << "notifications are held back while loading";

  ASSERT_TRUE(PumpUntilHud(*view));
  EXPECT_EQ(view->currentLoadingStep, 3.0f);
  EXPECT_EQ(ActiveScene(), "Restaurant");
  EXPECT_EQ(VisibleIcons(*view), EntryViewPrefabs::ICON_COUNT);
  EXPECT_GT(data_->userID, 0) << "the profile was read";
  EXPECT_FALSE(data_->configs.empty()) << "the configuration was read";
  ASSERT_TRUE(PumpUntil([&] { return listener_->listenerRegistration().isActive(); }));
  EXPECT_EQ(ReceivedAmong({"me/profile", "configs"}), (std::vector<std::string>{"me/profile", "configs"}));

  // The HUD comes one frame after the row filled, when the view began
  // hiding with the restaurant's start delay.
  EXPECT_TRUE(view->gameObject->activeSelf());
  EXPECT_FALSE(hints_->isRun);
  eng().RunSeconds(RestaurantSceneMaster::DELAY_TO_START_RESTAURANT - 0.1f);
  EXPECT_TRUE(view->gameObject->activeSelf());
  EXPECT_FALSE(hints_->isRun);
  eng().RunSeconds(0.2f);
  EXPECT_FALSE(view->gameObject->activeSelf());
  EXPECT_TRUE(hints_->isRun) << "the staff hints start when the view has closed";
  EXPECT_EQ(StandInShown(ViewId::ShipMenuView), 1);

  eng().RunSeconds(DataManager::UNLOCK_SHOWING_NOTIFICATIONS_DELAY);
  EXPECT_FALSE(data_->IsLoadingScene);
}

// The row without the network: the profile request never goes out, so the
// steps are the test's to set.
TEST_F(EntryLoadingTest, TheIconRowShowsEachStepsShareOfTheRowThenStartsTheRestaurant) {
  struct Case {
    int icons;
    std::vector<int> shownAtStep;  // after steps 1, 2 and 3
  };
  for (const Case& c : {Case{EntryViewPrefabs::ICON_COUNT, {3, 6, 10}}, Case{4, {1, 2, 4}}}) {
    SCOPED_TRACE(c.icons);
    entrytest::StandInView::shown.clear();
    SetNetwork(false);
    EnterGameVideoView* view = ShowEntry();
    ASSERT_NE(view, nullptr);
    for (std::size_t i = static_cast<std::size_t>(c.icons); i < view->salmonImages.size(); ++i) {
      view->salmonImages[i]->SalmonImageActive_False();
    }
    view->salmonImages.resize(static_cast<std::size_t>(c.icons));

    eng().RunSeconds(1.0f);
    EXPECT_EQ(VisibleIcons(*view), 0);
    for (int step = 1; step <= 3; ++step) {
      view->currentLoadingStep = static_cast<float>(step);
      eng().RunSeconds(step < 3 ? 1.0f : 0.0f);
      if (step < 3) {
        EXPECT_EQ(VisibleIcons(*view), c.shownAtStep[static_cast<std::size_t>(step - 1)]) << "step " << step;
        EXPECT_TRUE(VisibleIconsArePrefix(*view));
      }
    }
    // The last icons pop one after another; the restaurant starts when the row is full.
    for (int frame = 0; frame < 300 && StandInShown(ViewId::ShipMenuView) == 0; ++frame) eng().RunFrames(1);
    EXPECT_EQ(VisibleIcons(*view), c.shownAtStep.back());
    EXPECT_EQ(StandInShown(ViewId::ShipMenuView), 1);
    for (const auto& icon : view->salmonImages) {
      EXPECT_EQ(icon->salmonRectTransform->localScale().x, 1.0f) << "each pop ends at full size";
      EXPECT_EQ(icon->salmonRectTransform->localEulerZ(), 0.0f) << "and upright";
    }
    eng().RunSeconds(RestaurantSceneMaster::DELAY_TO_START_RESTAURANT - 0.1f);
    EXPECT_TRUE(view->gameObject->activeSelf());
    eng().RunSeconds(0.2f);
    EXPECT_FALSE(view->gameObject->activeSelf());
    EXPECT_EQ(server_.received().size(), 0u);
  }
}

TEST_F(EntryLoadingTest, TheBearFlipsEveryInterval) {
  SetNetwork(false);
  EnterGameVideoView* view = ShowEntry();
  ASSERT_NE(view, nullptr);
  // Sampled half-way between flips.
  eng().RunSeconds(view->flipBearInterval / 2);
  std::vector<float> facings;
  for (int i = 0; i < 4; ++i) {
    facings.push_back(view->bearImageTransform->localScale().x);
    eng().RunSeconds(view->flipBearInterval);
  }
  EXPECT_EQ(facings, (std::vector<float>{-1.0f, 1.0f, -1.0f, 1.0f})) << "the first flip turns the bear round";
  EXPECT_EQ(view->bearImageTransform->localScale().y, 1.0f);
}

TEST_F(EntryLoadingTest, AFailedRequestReturnsToSignInAndGoesNoFurther) {
  struct Case {
    const char* failing;
    int configRequests;
  };
  for (const Case c : {Case{"me/profile", 0}, Case{"configs", 1}}) {
    SCOPED_TRACE(c.failing);
    SignIn();
    server_.ClearReceived();
    server_.ClearFailures();
    entrytest::StandInView::shown.clear();
    localserver::Failure failure;
    failure.status = 500;
    server_.InjectFailure(c.failing, failure);

    EnterGameVideoView* view = ShowEntry();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return StandInShown(ViewId::LoginSignUpView) > 0; }));
    ASSERT_TRUE(PumpUntilIdle());
    eng().RunSeconds(2.0f);
    EXPECT_EQ(StandInShown(ViewId::LoginSignUpView), 1);
    EXPECT_EQ(ReceivedCount("me/profile"), 1) << "no retry";
    EXPECT_EQ(ReceivedCount("configs"), c.configRequests);
    EXPECT_NE(ActiveScene(), "Restaurant");
    EXPECT_EQ(StandInShown(ViewId::ShipMenuView), 0);
    EXPECT_FALSE(view->gameObject->activeSelf()) << "hidden until it is shown again";
  }
}

TEST_F(EntryLoadingTest, InternetBackWhileWaitingRestartsFromTheProfile) {
  SignIn();
  EnterGameVideoView* view = ShowEntry();
  ASSERT_NE(view, nullptr);
  // The profile request is on its way; the configuration will find no network.
  SetNetwork(false);
  ASSERT_TRUE(PumpUntil([&] { return view->currentLoadingStep == 1.0f; }));
  eng().RunSeconds(1.0f);
  EXPECT_EQ(view->currentLoadingStep, 1.0f) << "waits at the step";
  EXPECT_GE(Shown(ViewId::NotificationView_NoInternet), 1);
  EXPECT_EQ(ReceivedCount("configs"), 0);
  EXPECT_EQ(VisibleIcons(*view), 3);

  SetNetwork(true);
  engine::Messenger::Broadcast(LiteralEvent::InternetIsBack);
  EXPECT_EQ(view->currentLoadingStep, 0.0f) << "the steps start again";
  ASSERT_TRUE(PumpUntilHud(*view, 3)) << "the icons already shown stay shown";
  EXPECT_EQ(ReceivedCount("me/profile"), 2);
  EXPECT_EQ(ReceivedCount("configs"), 1);
  EXPECT_EQ(ActiveScene(), "Restaurant");
  EXPECT_EQ(VisibleIcons(*view), EntryViewPrefabs::ICON_COUNT);
  eng().RunSeconds(RestaurantSceneMaster::DELAY_TO_START_RESTAURANT + 0.1f);
  EXPECT_EQ(StandInShown(ViewId::ShipMenuView), 1);
  // The new player's restaurant buys its first table and stove and reads the
  // profile once more, however fast the answers come.
  ASSERT_TRUE(PumpUntil([&] { return ReceivedCount("me/profile") == 3; }));
  ASSERT_TRUE(PumpUntilIdle());

  // Hidden, it no longer listens.
  EXPECT_FALSE(view->gameObject->activeSelf());
  engine::Messenger::Broadcast(LiteralEvent::InternetIsBack);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(ReceivedCount("me/profile"), 3);
}

// The no-internet view says the server is back for a request of another
// screen too (the HUD's checks, which start while this view hides after its
// steps): the steps went through and are not run again.
TEST_F(EntryLoadingTest, InternetBackForAnotherScreensRequestRunsTheStepsNoMore) {
  SignIn();
  int sceneChanges = 0;
  engine::Messenger::AddListener(UIEvent::ChangeScene, [&sceneChanges] { ++sceneChanges; });
  EnterGameVideoView* view = ShowEntry();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(PumpUntilHud(*view));
  ASSERT_TRUE(view->gameObject->activeSelf()) << "still hiding";
  engine::Messenger::Broadcast(LiteralEvent::InternetIsBack);
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(RestaurantSceneMaster::DELAY_TO_START_RESTAURANT + 0.1f);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(ReceivedCount("configs"), 1);
  EXPECT_EQ(sceneChanges, 1) << "the restaurant loads once";
  EXPECT_EQ(view->currentLoadingStep, 3.0f);
}

TEST_F(EntryLoadingTest, TheAnswerOfARunStartedAgainMovesNothing) {
  SignIn();
  int sceneChanges = 0;
  engine::Messenger::AddListener(UIEvent::ChangeScene, [&sceneChanges] { ++sceneChanges; });
  // The first profile answer is held back long enough for the view to open
  // and restart while that request is still on its way; both answers come.
  localserver::Failure slow;
  slow.delayMs = 1000;
  slow.count = 1;
  server_.InjectFailure("me/profile", slow);
  EnterGameVideoView* view = ShowEntry();
  ASSERT_NE(view, nullptr);
  eng().RunFrames(1);
  ASSERT_TRUE(view->gameObject->activeSelf());
  ASSERT_EQ(ShowEntry(), view) << "shown again, it starts again";
  ASSERT_TRUE(PumpUntilHud(*view));
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunSeconds(RestaurantSceneMaster::DELAY_TO_START_RESTAURANT + 0.1f);

  // Both runs read the profile; the new player's restaurant then buys its
  // first table and stove and reads it once more.
  ASSERT_TRUE(PumpUntil([&] { return ReceivedCount("me/profile") == 3; }));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(ReceivedAmong({"me/profile", "furniture/178/unlock", "furniture/201/unlock"}),
            (std::vector<std::string>{"me/profile", "me/profile", "furniture/178/unlock", "furniture/201/unlock",
                                      "me/profile"}));
  EXPECT_EQ(ReceivedCount("configs"), 1) << "only the latest run goes on";
  EXPECT_EQ(sceneChanges, 1) << "the restaurant loads once";
  EXPECT_EQ(StandInShown(ViewId::ShipMenuView), 1);
}

}  // namespace
