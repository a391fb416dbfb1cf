// The post bird's parcel view: the thanks dialog in pages, the parcel the
// server hands over in the reward window, the bird sent away once the view
// has hidden; one request per opening, and a failed one closes the view
// with the server's message.
#include <gtest/gtest.h>

#include "frame/Widgets/RewardWindow.h"
#include "visitors/PostBirdView.h"
#include "tests/visitors/VisitorsFixture.h"
#include "tutorial/DialogView.h"

namespace restauranttest {
namespace {

using GameView::PostBirdView;

// The endpoint whose requests are counted, inspected and made to fail below.
constexpr const char* kReward = "customer/30/reward";

// Adds the two moves the tests share: opening the view for a given visit and tapping through its
// dialog.
class ParcelViewTest : public VisitorsTest {
 protected:
  PostBirdView* OpenParcel(std::int64_t visit) {
    return Open<PostBirdView>(ViewId::PostBirdView, {{PostBirdView::kVisitParam, visit}});
  }
  // Taps the dialog's next button.
  void Next(PostBirdView* view) {
    view->dialogView->btnNextDialog->onClick.Invoke();
    Frames(1);
  }
};

// Follows one visit from start to end. The reward must wait for the last page, and the bird must
// stay until the view has hidden.
TEST_F(ParcelViewTest, TheDialogPagesThenTheServersParcelThenTheBirdLeaves) {
  SignInAndRead();
  const std::int64_t visit = StartVisit(30);
  PostBirdView* view = OpenParcel(visit);
  ASSERT_NE(view, nullptr);
  Run(PostBirdView::DELAY_INIT_UIS + 0.1f);
  Intro::DialogView* dialog = view->dialogView.get();
  ASSERT_TRUE(dialog->gameObject->activeSelf());
  // With a single page the loop below would never turn one, so the test insists on at least two.
  ASSERT_GE(dialog->currentMessages.size(), 2u) << "the thanks do not fit one page";
  // The request has already gone out here, before any page was tapped, and carries the visit the
  // view was opened with.
  EXPECT_EQ(LastField(kReward, "visit_id"), std::to_string(visit));

  // Each tap first completes the page being typed, then turns it.
  for (std::size_t page = 0; page < dialog->currentMessages.size(); ++page) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(dialog->typewriterMessage->isTyping());
    Next(view);
    EXPECT_FALSE(dialog->typewriterMessage->isTyping());
    EXPECT_EQ(dialog->textComponent->text(), dialog->currentMessages[page]);
    // Checked on every page, the last included: completing its text is not enough, it takes one
    // more tap to reach the reward.
    EXPECT_FALSE(view->windowReward->isOn());
    Next(view);
  }
  ASSERT_TRUE(RunUntil([&] { return view->windowReward->isOn(); }, 3));
  EXPECT_FALSE(dialog->gameObject->activeSelf());
  EXPECT_EQ(FirstAmount(view->windowReward.get()), "x2") << "the first ingredient of the server's parcel";
  EXPECT_EQ(Received(kReward), 1);
  // The reward is on screen but the view is still open, so the bird has not been sent away yet.
  EXPECT_EQ(birdClosings_, 0);

  // The window closes by itself after its own delay, so the limit is that delay plus two seconds
  // for the hiding.
  ASSERT_TRUE(RunUntil([&] { return !view->gameObject->activeSelf(); }, RewardWindow::DELAY_BEFORE_HIDE + 2));
  EXPECT_EQ(birdClosings_, 1);
  EXPECT_FALSE(birdAngry_);
}

// The reward has two conditions, the dialog read and the answer received. Here the dialog ends
// first, and the window has to open once the answer arrives.
TEST_F(ParcelViewTest, ADialogReadBeforeTheAnswerWaitsForTheOneRequest) {
  SignInAndRead();
  views_->Show(ViewId::PostBirdView, {{PostBirdView::kVisitParam, StartVisit(30)}});
  // Fetched right after Show, with no frames run by the test in between, so the request is still
  // pending as the check below demands.
  auto* view = dynamic_cast<PostBirdView*>(views_->GetView(ViewId::PostBirdView));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->requesting());
  // The dialog is over before any answer could have come.
  view->ShowReward();
  EXPECT_FALSE(view->windowReward->isOn());
  ASSERT_TRUE(RunUntil([&] { return view->windowReward->isOn(); }, 3));
  EXPECT_EQ(Received(kReward), 1) << "no second request";
  // One more second, so a late second request would be counted too.
  Run(1);
  EXPECT_EQ(Received(kReward), 1);
}

// Two causes, one outcome: the message is shown, the reward window stays off, and the view and the
// bird both go.
TEST_F(ParcelViewTest, AFailedOrRefusedParcelClosesTheViewWithTheServersMessage) {
  struct Case {
    const char* name;
    bool sameVisitAgain;
  };
  for (const Case c : {Case{"server down", false}, Case{"a second parcel for one visit", true}}) {
    SCOPED_TRACE(c.name);
    // Each case signs in under a different name, so the second does not build on the first one's
    // account.
    SignInAndRead(std::string(c.sameVisitAgain ? "again" : "down") + "@example.org");
    const std::int64_t visit = StartVisit(30);
    if (c.sameVisitAgain) {
      bool done = false;
      // Takes the parcel of this visit directly. The wait below makes sure it is handed out before
      // the view asks for the same one.
      api_->ServeGully([&](std::vector<RewardItemData>) { done = true; }, nullptr, visit);
      ASSERT_TRUE(PumpUntil([&] { return done; }));
    } else {
      localserver::Failure down;
      down.status = 500;
      down.message = "The post office is closed.";
      server_.InjectFailure(kReward, down);
    }
    // The counter runs on through both cases, so each compares with its value before opening.
    const int closings = birdClosings_;
    PostBirdView* view = OpenParcel(visit);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !view->gameObject->activeSelf(); }, 3)) << "the view has an exit";
    EXPECT_TRUE(Toasted(c.sameVisitAgain ? "already handed out this visit's parcel" : "The post office is closed."));
    EXPECT_FALSE(view->windowReward->isOn());
    EXPECT_EQ(birdClosings_, closings + 1) << "the bird leaves";
    // Without this the second case would fail on its own first request, since it uses the same
    // endpoint.
    server_.ClearFailures();
  }
}

}  // namespace
}  // namespace restauranttest
