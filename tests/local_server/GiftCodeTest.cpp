// Gift codes over HTTP: a code from the content file gives its rewards once
// per player.
#include "GameFixture.h"

namespace localservertest::game {
namespace {

using nlohmann::json;

using GiftCodeTest = GameTest;

TEST_F(GiftCodeTest, ACodeGivesItsRewardsOncePerPlayer) {
  const std::int64_t shells = Shells();
  const int pearls = Pearls();
  const json rewards = DataOf(Call("POST", "gift-code/redeem", {{"code", "  welcomeAboard "}}), "redeem");
  ASSERT_EQ(rewards.size(), 2u);
  for (const json& reward : rewards) {
    ExpectShape(reward, {{"id", Kind::Int}, {"quantity", Kind::Int}, {"name", Kind::Text}}, "RewardItemData");
  }
  EXPECT_EQ(Shells(), shells + 5000);
  EXPECT_EQ(Pearls(), pearls + 20);

  struct Case {
    Fields fields;
    const char* message;
  };
  const Case refused[] = {
      {{{"code", "WELCOMEABOARD"}}, "You have already redeemed this gift code."},
      {{{"code", "NOSUCHCODE"}}, "This gift code is not valid."},
      {{{"code", "NEWYEAR2020"}}, "This gift code has expired."},
      {{{"code", ""}}, "The code field is required."},
      {{}, "The code field is required."},
  };
  for (const Case& c : refused) {
    const Answer answer = Call("POST", "gift-code/redeem", c.fields);
    EXPECT_EQ(answer.status, 400) << EncodeForm(c.fields);
    EXPECT_EQ(answer.message(), c.message);
  }
  EXPECT_EQ(Shells(), shells + 5000);

  // Ingredients reach the stock; another player may use the same code.
  const int salmon = Stock(67);
  ASSERT_EQ(Call("POST", "gift-code/redeem", {{"code", "FRESHCATCH"}}).status, 200);
  EXPECT_EQ(Stock(67), salmon + 10);
  const std::string other = TokenFor("bosun@example.org");
  EXPECT_EQ(Send("POST", "gift-code/redeem", {{"code", "WELCOMEABOARD"}}, other).status, 200);
}

// Guessing is bounded per player: ten wrong codes an hour, then every code
// is refused until the oldest wrong one is an hour old.
TEST_F(GiftCodeTest, WrongCodesAreBoundedPerPlayerAndWindow) {
  const auto redeem = [this](const std::string& code, const std::string& who = {}) {
    return Send("POST", "gift-code/redeem", {{"code", code}}, who.empty() ? token : who);
  };
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(redeem("GUESS" + std::to_string(i)).status, 400) << i;
    Advance(60);
  }
  const Answer locked = redeem("GUESS10");
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.message(), "Too many wrong gift codes. Please try again in 50 minutes.");
  EXPECT_EQ(redeem("WELCOMEABOARD").status, 429) << "a right code too, while the window is full";
  EXPECT_EQ(redeem("WELCOMEABOARD", TokenFor("bosun@example.org")).status, 200) << "another player is not bound";

  Advance(50 * 60);  // the first wrong code is an hour old
  EXPECT_EQ(redeem("WELCOMEABOARD").status, 200);
  EXPECT_EQ(redeem("GUESS11").status, 400);
  EXPECT_EQ(redeem("GUESS12").status, 429) << "the other nine are still in the window";
}

TEST_F(GiftCodeTest, RedemptionsSurviveARestart) {
  ASSERT_EQ(Call("POST", "gift-code/redeem", {{"code", "KAVRA-SAILS"}}).status, 200);
  Restart();
  EXPECT_EQ(Call("POST", "gift-code/redeem", {{"code", "kavra-sails"}}).message(),
            "You have already redeemed this gift code.");
}

}  // namespace
}  // namespace localservertest::game
