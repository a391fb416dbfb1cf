// Bearer tokens: they expire when unused for a while and when old, and a
// player holds only so many of them.
#include "LocalServerFixture.h"

#include "local_server/Catalogue.h"
#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/Players.h"

#include <atomic>
#include <chrono>

namespace localservertest {
namespace {

// Moves a fake clock up to the token limits, signs in over the cap and starts a server on an older
// database, asking after each step which tokens still work. Sign-in yields a bearer token, and Use
// turns a profile read with it into a status: 200 while it holds, 401 once it does not. A
// successful Use also counts as activity, so the order of reads and clock steps decides the
// results. The upgrade test works without the fixture and builds its own database and server.
class SessionTest : public ClockedServerTest {
 protected:
  int Use(const std::string& token) const { return Get("me/profile?all=0", token).status; }
};

TEST_F(SessionTest, ATokenExpiresWhenUnusedForTheIdleTimeAndWhenOld) {
  const std::int64_t signedInAt = now;
  const std::string used = TokenFor("busy@example.org");
  const std::string idle = TokenFor("busy@example.org");

  now += defaults.tokenIdleSeconds - 1;
  EXPECT_EQ(Use(used), 200);
  now += 1;
  EXPECT_EQ(Use(idle), 401) << "unused for the idle time";
  EXPECT_EQ(Use(idle), 401) << "and gone for good";
  EXPECT_EQ(Use(used), 200) << "used a second ago";

  // In use all along, a token still ends at its greatest age.
  while (now + defaults.tokenIdleSeconds / 2 < signedInAt + defaults.tokenMaxAgeSeconds) {
    // Half the idle time per step keeps the token active, so disuse cannot end it. The loop stops
    // with at most half an idle time left to the greatest age, so the 401 after the last jump
    // comes from age alone.
    now += defaults.tokenIdleSeconds / 2;
    ASSERT_EQ(Use(used), 200) << now - signedInAt;
  }
  now = signedInAt + defaults.tokenMaxAgeSeconds;
  EXPECT_EQ(Use(used), 401);
  const Answer logout = Send("POST", "auth/logout", {}, used);
  EXPECT_EQ(logout.status, 401);
  EXPECT_EQ(logout.message(), "Unauthenticated.");

  // Signing in again works as ever.
  EXPECT_EQ(Use(TokenFor("busy@example.org")), 200);
}

TEST_F(SessionTest, APlayerHoldsABoundedNumberOfTokensTheOldestGoingFirst) {
  localserver::ServerSettings settings;
  settings.maxTokensPerPlayer = 3;
  RestartWith(settings);
  const std::string other = TokenFor("other@example.org");
  std::vector<std::string> tokens;
  for (int i = 0; i < 4; ++i) {
    tokens.push_back(TokenFor("many@example.org"));
    // Each sign-in gets its own second, so the oldest token is never a tie. The fourth goes over
    // the limit of 3 and pushes out tokens[0].
    now += 1;
  }
  EXPECT_EQ(Use(tokens[0]), 401) << "the oldest was revoked";
  for (int i = 1; i < 4; ++i) EXPECT_EQ(Use(tokens[static_cast<std::size_t>(i)]), 200) << i;
  EXPECT_EQ(Use(other), 200) << "another player's token stays";
}

// A database of the second schema: its sessions go on, and its pending
// codes, kept in clear then, are dropped.
TEST(SessionUpgrade, ASecondSchemaDatabaseKeepsItsSessionsAndDropsItsCodes) {
  TempDir dir;
  const std::string token(64, 'a');
  // Real time, because this server is given no fake clock and the token must still be young when
  // it is used.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  {
    localserver::Database db;
    db.Open(dir.path() / "kavra.db");
    localserver::CreateSchema(db);
    const auto catalogue = localserver::Catalogue::LoadEmbedded();
    const std::int64_t player = localserver::CreatePlayer(db, catalogue.start(), "old@example.org", now);
    // CreatePlayer has run on the current schema; now these tables return to their earlier form
    // and user_version to 2, so the server's start has an upgrade to do.
    db.ExecScript(
        "DROP TABLE tokens; DROP TABLE otp_codes; DROP TABLE otp_sends; DROP TABLE otp_guards;"
        "CREATE TABLE tokens (hash TEXT PRIMARY KEY, player_id INTEGER NOT NULL, created_at INTEGER NOT NULL);"
        "CREATE TABLE otp_codes (email TEXT PRIMARY KEY, code TEXT NOT NULL, expires_at INTEGER NOT NULL,"
        " attempts INTEGER NOT NULL DEFAULT 0);"
        "PRAGMA user_version = 2;");
    // The row holds the hash alone, so the plain token sent later must hash to the same value.
    db.Prepare("INSERT INTO tokens (hash, player_id, created_at) VALUES (?, ?, ?)")
        .Bind(localserver::Sha256Hex(token), player, now)
        .Run();
    // With 300 seconds left, the later refusal cannot be put down to expiry.
    db.Prepare("INSERT INTO otp_codes (email, code, expires_at) VALUES ('old@example.org', '1234', ?)")
        .Bind(now + 300)
        .Run();
  }
  localserver::Server server;
  ASSERT_GT(server.Start(0, dir.path()), 0) << server.lastError();
  const Client client(server.port());
  EXPECT_EQ(client.Send("GET", "me/profile?all=0", {}, token).status, 200);
  EXPECT_EQ(client.Send("POST", "auth/verify-email-otp", {{"email", "old@example.org"}, {"otp_token", "1234"}}).message(),
            "OTP is invalid. Please request a new code.");
  ASSERT_EQ(client.Send("POST", "auth/send-email-otp", {{"email", "old@example.org"}}).status, 200);
  const std::string code = localserver::LatestOutboxCode(dir.path(), "old@example.org").value();
  EXPECT_EQ(client.Send("POST", "auth/verify-email-otp", {{"email", "old@example.org"}, {"otp_token", code}}).status,
            200);
}

}  // namespace
}  // namespace localservertest
