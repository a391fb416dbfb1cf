#pragma once
// A signed-in player on a local server with a clock the test moves, for the
// game families' integration tests, and a check of a record's wire shape.
#include "LocalServerFixture.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace localservertest::game {

enum class Kind { Int, Number, Text, Bool, Array, Object, Null };

// Every member is present with its JSON kind.
void ExpectShape(const nlohmann::json& record, std::initializer_list<std::pair<const char*, Kind>> members,
                 const std::string& what);

class GameTest : public LocalServerTest {
 protected:
  // Wednesday 2023-11-15 12:00:00 UTC: days and weeks are far from their edges.
  static constexpr std::int64_t kStart = 1'700'049'600;
  static constexpr std::int64_t kHour = 3600;
  static constexpr std::int64_t kDay = 86'400;

  void SetUp() override;

  Answer Call(const std::string& method, const std::string& path, const Fields& fields = {}) const {
    return Send(method, path, fields, token);
  }
  Answer Patch(const std::string& path, const Fields& fields = {}) const { return Call("PATCH", path, fields); }
  Answer Read(const std::string& path) const { return Call("GET", path); }

  // The profile without its lists.
  nlohmann::json Profile() const;
  std::int64_t Shells() const { return Profile().at("shell").get<std::int64_t>(); }
  int Pearls() const { return Profile().at("pearl").get<int>(); }
  // The player's stock of an ingredient, as the shop lists it.
  int Stock(int ingredientId) const;
  // The first recipe (Spicy Yakiniku) lacks its Chilli until the first-day
  // tutorial buys some: a player past it, with 30 bought (the token's player).
  static constexpr int kChilli = 97;
  void BuyTheTutorialsChilli(const std::string& who = {}) const {
    const Answer bought = Send("PATCH", "shop/" + std::to_string(kChilli) + "/buy", {{"quantity", "30"}},
                               who.empty() ? token : who);
    EXPECT_EQ(bought.status, 200) << bought.body;
  }

  // A special customer walks in (the player's own, or `who`'s): the visit the
  // server handed out, or "" when it refused one (the test has failed).
  std::string Visit(int customerId, const std::string& who = {}) const;

  void Advance(std::int64_t seconds) { now += seconds; }
  // Changes the player's record directly in the database, with the server
  // stopped and started again around it.
  void SetPlayerColumn(const std::string& column, std::int64_t value);
  // Runs a statement on the database the same way; ?1 is the player's id.
  void ExecForPlayer(const std::string& sql);

  std::atomic<std::int64_t> now{kStart};
  std::string token;
  std::int64_t playerId = 0;
};

// The answer succeeded; its data.
nlohmann::json DataOf(const Answer& answer, const std::string& what);

}  // namespace localservertest::game
