// The mini-game tickets a player holds stop at the configuration's
// MAX_TICKET, the number the game shows beside the count: a reward fills up
// to it, and a purchase that would go beyond it is refused before anything
// is paid.
#include "GameFixture.h"

#include <functional>
#include <string>

namespace localservertest::game {
namespace {

using nlohmann::json;

// Puts the player at a chosen ticket count, gets tickets by gift code or by pearls over HTTP, then
// compares the status, the new count and, for a refusal, the message and the pearls left. The
// counts are all offsets from the cap read from the server's own configuration, so the cases still
// hold if that number changes. Each case sets its own ticket count first, while the pearls run
// down from one shared stock.
class TicketsTest : public GameTest {
 protected:
  int Tickets() const { return Profile().at("ticket").get<int>(); }
  int Cap() const {
    for (const json& entry : DataOf(Read("configs"), "configs")) {
      if (entry.at("name") == "MAX_TICKET") return std::stoi(entry.at("value").get<std::string>());
    }
    ADD_FAILURE() << "no MAX_TICKET";
    return 0;
  }
  // Buys in two requests: the first opens a transaction, the second pays with its id. A refusal of
  // the first is returned as it is, so the caller sees the status and message of whichever step
  // failed.
  Answer BuyForPearls(int package) const {
    const Answer opened = Call("POST", "premium-shop/" + std::to_string(package) + "/transaction", {{"platform", "android"}});
    if (opened.status != 200) return opened;
    return Patch("premium-shop/" + std::to_string(package) + "/buy",
                 {{"transaction_id", opened.data().at("transaction_id").get<std::string>()},
                  {"platform", "android"},
                  {"currency", "pearl"}});
  }
};

TEST_F(TicketsTest, RewardsFillUpToTheCapAndPurchasesBeyondItAreRefused) {
  const int cap = Cap();
  // Below 50 the last case would start from a negative count. This also stops the test when Cap()
  // found no entry and returned 0.
  ASSERT_GE(cap, 50) << "the largest ticket package fits";
  SetPlayerColumn("pearl", 1000);
  // Two tickets on cap - 1 would make cap + 1: the gift still answers 200 and one ticket is lost.
  // Five on cap - 4 would also make cap + 1, but that purchase is refused whole and the count
  // stays at cap - 4.
  const struct {
    const char* what;
    int held;
    std::function<Answer()> get;
    int status;
    int heldAfter;
  } cases[] = {
      {"a gift code's two tickets, one short of the cap", cap - 1,
       [&] { return Call("POST", "gift-code/redeem", {{"code", "KAVRA-SAILS"}}); }, 200, cap},
      {"five tickets with room for them", cap - 5, [&] { return BuyForPearls(19); }, 200, cap},
      {"five tickets with room for four", cap - 4, [&] { return BuyForPearls(19); }, 400, cap - 4},
      {"fifty tickets at the cap", cap, [&] { return BuyForPearls(21); }, 400, cap},
      {"fifty tickets with room", cap - 50, [&] { return BuyForPearls(21); }, 200, cap},
  };
  for (const auto& c : cases) {
    SetPlayerColumn("ticket", c.held);
    const int pearls = Pearls();
    const Answer answer = c.get();
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    EXPECT_EQ(Tickets(), c.heldAfter) << c.what;
    if (c.status == 400) {
      EXPECT_EQ(answer.message(), "You can hold at most " + std::to_string(cap) + " mini-game tickets.") << c.what;
      EXPECT_EQ(Pearls(), pearls) << c.what << ": nothing paid";
    }
  }
}

}  // namespace
}  // namespace localservertest::game
