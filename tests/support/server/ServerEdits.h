#pragma once
// What a test reads or changes in the local game server's records, and its
// clock, behind the game's back.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>

#include "local_server/Database.h"
#include "local_server/Server.h"
#include "tests/support/server/PortHold.h"

namespace testsupport {

// Opens the records of the server keeping its state in `dataDir`, for a
// look or an edit, while it runs: it reads them afresh for each request. A
// request being answered meanwhile holds the database only briefly, so the
// edit waits for it.
inline void WithServerRecords(const std::filesystem::path& dataDir,
                              const std::function<void(localserver::Database&)>& change) {
  localserver::Database db;
  db.Open(dataDir / "kavra.db");
  db.Prepare("PRAGMA busy_timeout = 5000").Step();
  change(db);
  db.Close();
}

inline void WithServerRecords(const localserver::Server& server,
                              const std::function<void(localserver::Database&)>& change) {
  WithServerRecords(server.dataDir(), change);
}

// The same with the server stopped around the change and started again on
// its port, for fixtures whose course depends on the server starting afresh.
// False, with the reason, when it does not come back.
inline ::testing::AssertionResult WithServerStopped(localserver::Server& server,
                                                    const std::function<void(localserver::Database&)>& change) {
  const int port = server.port();
  const std::filesystem::path dir = server.dataDir();
  server.Stop();
  {
    PortHold away(port);
    WithServerRecords(dir, change);
  }
  if (server.Start(port, dir) != port) return ::testing::AssertionFailure() << server.lastError();
  return ::testing::AssertionSuccess();
}

// The frames run faster than the clock: the server's clock is set this many
// seconds ahead, so a round played in a few seconds of frames took as long
// to the server as a player's would.
inline void SetServerClockAhead(localserver::Server& server, int seconds) {
  server.SetClock([seconds] { return static_cast<std::int64_t>(std::time(nullptr)) + seconds; });
}

}  // namespace testsupport
