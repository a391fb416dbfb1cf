/*
 * Signs a player in on a local server that takes its time from the test's own counter, and gives
 * tests ways to read and change that player. SetUp comes first: it fills the token the requests
 * carry and the id the database edits bind. Reads go over HTTP, while direct edits stop the
 * server, write to its database file and start it again.
 */
#include "GameFixture.h"

#include "local_server/Database.h"

namespace localservertest::game {

namespace {

// Int is stricter than Number: 5 passes as both, 4.5 as Number alone.
bool IsKind(const nlohmann::json& value, Kind kind) {
  switch (kind) {
    case Kind::Int:
      return value.is_number_integer();
    case Kind::Number:
      return value.is_number();
    case Kind::Text:
      return value.is_string();
    case Kind::Bool:
      return value.is_boolean();
    case Kind::Array:
      return value.is_array();
    case Kind::Object:
      return value.is_object();
    case Kind::Null:
      return value.is_null();
  }
  return false;
}

}  // namespace

void ExpectShape(const nlohmann::json& record, std::initializer_list<std::pair<const char*, Kind>> members,
                 const std::string& what) {
  // Stops this check but not the calling test. Members beyond the listed ones are accepted.
  ASSERT_TRUE(record.is_object()) << what << ": " << record.dump();
  for (const auto& [name, kind] : members) {
    ASSERT_TRUE(record.contains(name)) << what << " lacks " << name << ": " << record.dump();
    EXPECT_TRUE(IsKind(record[name], kind)) << what << "." << name << " = " << record[name].dump();
  }
}

nlohmann::json DataOf(const Answer& answer, const std::string& what) {
  // A fatal assertion needs a function returning void, so a failure is recorded here and the data
  // is returned regardless.
  EXPECT_EQ(answer.status, 200) << what << ": " << answer.body;
  EXPECT_EQ(answer.code(), 200) << what;
  return answer.data();
}

void GameTest::SetUp() {
  LocalServerTest::SetUp();
  // Reads the counter at each call, so Advance takes effect without a restart.
  server.SetClock([this] { return now.load(); });
  const Answer signIn = SignIn("sailor@example.org");
  ASSERT_EQ(signIn.status, 200) << signIn.body;
  token = signIn.data().value("accessToken", std::string());
  playerId = signIn.data().at("user").value("id", 0);
}

std::string GameTest::Visit(int customerId, const std::string& who) const {
  const Answer answer = Send("PATCH", "customer/" + std::to_string(customerId) + "/visit", {}, who.empty() ? token : who);
  EXPECT_EQ(answer.status, 200) << "a visit of customer " << customerId << ": " << answer.body;
  if (answer.status != 200) return {};
  return std::to_string(answer.data().at("visit_id").get<std::int64_t>());
}

nlohmann::json GameTest::Profile() const { return Read("me/profile?all=0").data(); }

int GameTest::Stock(int ingredientId) const {
  const nlohmann::json items = Read("v2/shop").data().at("items");
  for (const nlohmann::json& item : items) {
    if (item.at("id") == ingredientId) return item.at("quantity").get<int>();
  }
  ADD_FAILURE() << "no shop item " << ingredientId;
  return -1;
}

void GameTest::SetPlayerColumn(const std::string& column, std::int64_t value) {
  // The server is stopped before the file is opened, and the inner block closes the database
  // before the restart.
  server.Stop();
  {
    localserver::Database db;
    db.Open(dir.path() / "kavra.db");
    // The column is the test's own constant.
    db.Prepare("UPDATE players SET " + column + " = ? WHERE id = ?").Bind(value, playerId).Run();
  }
  Restart();
}

void GameTest::ExecForPlayer(const std::string& sql) {
  server.Stop();
  {
    localserver::Database db;
    db.Open(dir.path() / "kavra.db");
    db.Prepare(sql).Bind(playerId).Run();
  }
  Restart();
}

}  // namespace localservertest::game
