// The store's stand-in against the local game server's store service: a
// purchase yields a receipt for that product and transaction, a cancelled
// or failed one yields none.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/StoreService.h"
#include "engine/ui/Selectable.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

using engine::store::Choice;
using engine::store::Result;
using engine::store::StoreService;

class StoreServiceTest : public ShopsTest {
 protected:
  Result Buy(const std::string& product) {
    Result result;
    bool done = false;
    StoreService::Purchase(product, "$0.99", "0123456789abcdef", [&](const Result& r) {
      result = r;
      done = true;
    });
    if (StoreService::panel() != nullptr) return result;
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return result;
  }
};

TEST_F(StoreServiceTest, EachAnswerOfThePlayerEndsThePurchaseItsWay) {
  struct Case {
    const char* name;
    Choice choice;
    const char* product;
    Result::Outcome outcome;
    bool receipt;
  };
  // The first three cases differ only in the answer. The fourth answers Buy as well, so its
  // failure comes from the product.
  const Case cases[] = {
      {"bought", Choice::Buy, "kavra.pearl.pouch", Result::Outcome::Purchased, true},
      {"cancelled", Choice::Cancel, "kavra.pearl.pouch", Result::Outcome::Cancelled, false},
      {"failed", Choice::Fail, "kavra.pearl.pouch", Result::Outcome::Failed, false},
      {"a product the store does not sell", Choice::Buy, "kavra.shell.bag", Result::Outcome::Failed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripted anew before each purchase, so the answer is given without a panel.
    StoreService::Script(c.choice);
    const Result r = Buy(c.product);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(!r.receipt.empty(), c.receipt);
    if (c.outcome == Result::Outcome::Failed) EXPECT_FALSE(r.error.empty());
  }
  // Only the two Buy cases reach the server, the unsold product among them. Cancelling and failing
  // are settled on the device.
  EXPECT_EQ(Received("store/purchase").size(), 2u);
}

TEST_F(StoreServiceTest, ThePanelAsksThePlayerAndAnEarlierPanelIsCancelled) {
  Result first;
  StoreService::Purchase("kavra.pearl.pouch", "$0.99", "t1", [&](const Result& r) { first = r; });
  ASSERT_NE(StoreService::panel(), nullptr);
  first.outcome = Result::Outcome::Purchased;  // overwritten by the cancel
  bool secondDone = false;
  Result second;
  // Nothing is scripted here, so the first purchase is still waiting on its panel when this one
  // starts and takes its place.
  StoreService::Purchase("kavra.pearl.chest", "$4.99", "t2", [&](const Result& r) {
    second = r;
    secondDone = true;
  });
  eng().RunFrames(2);
  EXPECT_EQ(first.outcome, Result::Outcome::Cancelled);
  ASSERT_NE(StoreService::button(Choice::Buy), nullptr);
  Click(StoreService::button(Choice::Buy));
  EXPECT_EQ(StoreService::panel(), nullptr);
  // The panel closes with the tap, but the receipt comes later with the server's answer.
  ASSERT_TRUE(PumpUntil([&] { return secondDone; }));
  EXPECT_EQ(second.outcome, Result::Outcome::Purchased);
  EXPECT_FALSE(second.receipt.empty());
}

}  // namespace
}  // namespace shopstest
