// The balance check before a purchase: the player data's shells against the
// price, with a warning in debug builds when they do not reach.
#include "server/ShellChecker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "frame/DDOL.h"
#include "server/DataManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"

namespace {

using Utilities::ShellChecker;

// The debug flag belongs to the whole application, so the fixture reads it before a test can
// switch it and writes it back on destruction. Without that, a test that turns it off would change
// what later tests log.
class ShellCheckerTest : public testsupport::EngineTest {
 protected:
  ShellCheckerTest() : wasDebug_(engine::Application::isDebugBuild()) {}
  ~ShellCheckerTest() override { engine::Application::SetDebugBuild(wasDebug_); }

  DataManager* MakeServices(std::int64_t shells) {
    DataManager* data = testsupport::ServiceObject().With<&DDOL::DataManager>();
    data->shell = shells;
    return data;
  }

 private:
  bool wasDebug_;
};

TEST_F(ShellCheckerTest, ComparesTheBalanceWithThePrice) {
  engine::Application::SetDebugBuild(true);
  // The comparison includes the price itself: 100 shells cover a price of 100 but not 101. A
  // negative price passes as well.
  MakeServices(100);
  EXPECT_TRUE(ShellChecker::IsEnoughMoney(100));
  EXPECT_TRUE(ShellChecker::IsEnoughMoney(-5));
  EXPECT_TRUE(Lines(engine::LogType::Warning).empty());
  EXPECT_FALSE(ShellChecker::IsEnoughMoney(101));
  const auto warnings = Lines(engine::LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text, "=== ShellYouHave: 100, - price: 101 shells");
}

TEST_F(ShellCheckerTest, BalancesBeyond32BitsCount) {
  MakeServices(5'000'000'000LL);
  // Cut to 32 bits, 5,000,000,000 would become 705,032,704, less than the 2,147,483,647 asked for
  // here, and the check would fail.
  EXPECT_TRUE(ShellChecker::IsEnoughMoney(std::numeric_limits<int>::max()));
}

TEST_F(ShellCheckerTest, ReleaseBuildsStayQuiet) {
  engine::Application::SetDebugBuild(false);
  MakeServices(3);
  EXPECT_FALSE(ShellChecker::IsEnoughMoney(4));
  // Only the message goes; the answer is still false.
  EXPECT_FALSE(Logged("ShellYouHave"));
}

TEST_F(ShellCheckerTest, WithoutPlayerDataTheBalanceIsZero) {
  engine::Application::SetDebugBuild(true);
  testsupport::ServiceObject services;  // no data manager set
  // Zero shells still cover a price of zero, so a missing data manager reads as an empty purse.
  EXPECT_TRUE(ShellChecker::IsEnoughMoney(0));
  EXPECT_FALSE(ShellChecker::IsEnoughMoney(1));
  EXPECT_TRUE(Logged("=== ShellYouHave: 0, - price: 1 shells", engine::LogType::Warning));
}

}  // namespace
