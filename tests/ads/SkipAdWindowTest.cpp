// The reward-for-ad window: tickets or an ad, the count the server holds,
// and a ticket spent locally that the server refused put back.
#include <gtest/gtest.h>

#include <string>

#include "server/DataManager.h"
#include "ads/SkipAdWindowController.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

class SkipAdWindowTest : public ShopsTest {
 protected:
  SkipAdWindowTest() {
    window = BuildSkipAdWindow(canvas_->transform);
    eng().RunFrames(1);
  }

  void Offer() {
    window->ShowWindowAndSetActions([this] { ++watched; }, [this] { ++ticketsUsed; });
  }
  bool Open() const { return window->window->isFullyOn(); }
  // Spends tickets on the server directly, leaving the local count alone.
  void SpendOnServer(int n) {
    for (int i = 0; i < n; ++i) {
      bool done = false;
      api_->UseSkipAdTicket([&] { done = true; });
      ASSERT_TRUE(PumpUntil([&] { return done; }));
    }
  }

  SkipAdWindowController* window = nullptr;
  int watched = 0;
  int ticketsUsed = 0;
};

TEST_F(SkipAdWindowTest, WithoutTicketsTheAdRunsAtOnceAndNoWindowShows) {
  SignInAndRead();
  data_->skipAdTicket = 0;
  server_.ClearReceived();
  Offer();
  EXPECT_EQ(watched, 1) << "inside the offer itself";
  EXPECT_FALSE(Open());
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(server_.received().empty());
}

TEST_F(SkipAdWindowTest, WithTicketsTheWindowOpensOnTheServersCount) {
  SignInAndRead();  // a new player holds 2
  data_->skipAdTicket = 7;  // a stale local count
  Offer();
  EXPECT_FALSE(Open()) << "not before the currencies are read";
  ASSERT_TRUE(PumpUntil([this] { return Open(); }));
  EXPECT_EQ(window->skipAdRemainTxt->text(), "Tickets remaining: 2");
  EXPECT_EQ(watched + ticketsUsed, 0);

  // A second offer replaces the actions; the buttons run the new ones.
  int secondWatch = 0;
  window->ShowWindowAndSetActions([&] { ++secondWatch; }, [] {});
  ASSERT_TRUE(PumpUntilIdle());
  Click(window->gameObject, "BtnWatchAd");
  EXPECT_EQ(secondWatch, 1);
  EXPECT_EQ(watched, 0);
  eng().RunSeconds(0.3f);
  EXPECT_FALSE(Open());
}

TEST_F(SkipAdWindowTest, ARefreshedCountOfNoneStillOpensAndTheTicketButtonSaysSo) {
  SignInAndRead();
  SpendOnServer(2);
  data_->skipAdTicket = 2;
  Offer();
  ASSERT_TRUE(PumpUntil([this] { return Open(); }));
  EXPECT_EQ(data_->skipAdTicket, 0);
  Click(window->gameObject, "BtnUseTicket");
  EXPECT_TRUE(window->notEnoughTicketWindow->isOn());
  EXPECT_EQ(ticketsUsed, 0);
}

TEST_F(SkipAdWindowTest, ATicketGoesDownBeforeTheServerAnswersAndComesBackWhenItRefuses) {
  SignInAndRead();
  SpendOnServer(1);  // the server holds 1
  Offer();
  ASSERT_TRUE(PumpUntil([this] { return Open(); }));
  ASSERT_EQ(data_->skipAdTicket, 1);

  // The caller's ticket action tells the server.
  int granted = 0;
  window->ShowWindowAndSetActions([] {}, [&] { window->RedeemTicket([&] { ++granted; }); });
  ASSERT_TRUE(PumpUntilIdle());
  window->UseTicket();  // what the button does after its press feedback
  EXPECT_EQ(data_->skipAdTicket, 0) << "lowered before the answer";
  EXPECT_EQ(window->skipAdRemainTxt->text(), "Tickets remaining: 0");
  ASSERT_TRUE(PumpUntil([&] { return granted == 1; }));
  EXPECT_EQ(data_->skipAdTicket, 0) << "the server's count";
  EXPECT_EQ(window->ticketsHeldBack(), 0);

  // Now the server holds none, while the device still thinks it has one.
  data_->skipAdTicket = 1;
  int refused = 0;
  int countAtRefusal = -1;
  window->ShowWindowAndSetActions([] {}, [&] {
    window->RedeemTicket([&] { ++granted; }, [&] {
      ++refused;
      countAtRefusal = data_->skipAdTicket;
    });
  });
  ASSERT_TRUE(PumpUntil([this] { return window->window->isFullyOn(); }));
  ASSERT_TRUE(PumpUntilIdle());
  data_->skipAdTicket = 1;  // the reading said 0; the device believes otherwise
  window->UseTicket();
  EXPECT_EQ(data_->skipAdTicket, 0);
  ASSERT_TRUE(PumpUntil([&] { return refused == 1; }));
  EXPECT_EQ(countAtRefusal, 1) << "the ticket the server did not take is back";
  EXPECT_EQ(window->skipAdRemainTxt->text(), "Tickets remaining: 1");
  EXPECT_EQ(granted, 1) << "nothing granted for a refused ticket";
  EXPECT_TRUE(Toasted("You have no skip ad ticket.")) << "the server's message";
  EXPECT_EQ(window->ticketsHeldBack(), 0);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(data_->skipAdTicket, 0) << "then the server's count";
}

}  // namespace
}  // namespace shopstest
