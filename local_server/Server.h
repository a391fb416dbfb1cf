#pragma once
// The local game server: a real HTTP server on 127.0.0.1 that answers the
// game's REST API under "/api/" and keeps the players' state in SQLite in a
// data folder. The game's tests talk to it over loopback and the app embeds
// it as its default server; `kavra-server` runs it on its own.
//
//   localserver::Server server;
//   int port = server.Start(0, dataDir);   // 0 picks a free port
//   ... requests to server.baseUrl() ...
//   server.Stop();
//
// The listener runs on its own thread (with a pool of connection threads);
// Start returns once it accepts connections and Stop returns once every
// thread has ended.
//
// It answers only requests addressed to it on loopback (Host), and no web
// page of another origin (Origin). The limits it keeps (request size and
// time, sign-in codes, sessions, growth) are settings (Settings.h): the
// ones given to the server, then those of a settings.json in the data folder.
#include "local_server/Settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace localserver {

// Where kavra-server writes its identity key in its data folder.
inline constexpr const char* kIdentityKeyFileName = "identity.key";

// A request as the server received it, for tests that check what the game
// sends: verb, path (without query), the query text, and the form body's
// fields in their order (decoded; empty when the body is not a form).
struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string query;
  std::string body;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> fields;
};

// A failure the server plays instead of (or before) its normal answer, for
// tests of the client's failure handling. Armed in-process only.
struct Failure {
  int status = 0;               // HTTP status to answer with; 0: no forced status
  int code = 0;                 // envelope code; 0: the same as the status
  std::string message = "Injected failure.";
  std::string data = "null";    // the envelope's "data", as JSON text
  bool malformedBody = false;   // answer a body that is not JSON (HTTP 200 unless `status`)
  int delayMs = 0;              // wait this long first; alone it only delays the normal answer
  bool dropConnection = false;  // close the connection without sending anything
  int count = -1;               // how many matching requests it applies to; -1: until cleared
  std::string method;           // only requests with this verb; empty: any verb
};

class Server {
 public:
  Server();
  explicit Server(ServerSettings settings);
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server();  // stops a running server

  // Opens (or creates) the state in `dataDir` and listens on 127.0.0.1:port;
  // port 0 picks a free port. Returns the bound port, or -1 with lastError().
  int Start(int port = 0, const std::filesystem::path& dataDir = {});
  // Stops listening, ends in-flight waits and joins every thread. Safe to call
  // when not running.
  void Stop();

  bool running() const;
  int port() const;
  // "http://127.0.0.1:PORT/api/"; empty when not running.
  std::string baseUrl() const;
  const std::filesystem::path& dataDir() const;
  const std::string& lastError() const;

  // The settings for the next Start (a settings.json in the data folder
  // still changes them).
  void SetSettings(ServerSettings settings);
  // In force while running; else the ones for the next Start.
  const ServerSettings& settings() const;

  // A secret made anew at every Start, empty when not running. The identity
  // service (the social sign-in stand-ins' provider) answers only requests
  // that carry it in the X-Identity-Key header: the program hands it to its
  // own sign-in kit stand-ins.
  const std::string& identityKey() const;

  // Arms a failure for requests whose path (relative to "/api/", query
  // ignored) matches `pathPattern`, written like the endpoint table
  // ("me/profile", "world-map/islands/{id}"), or "*" for every path. The
  // first armed failure that matches is played. Failures end with Stop.
  void InjectFailure(std::string pathPattern, Failure failure);
  void ClearFailures();

  // Replaces the clock the server reads (epoch seconds, UTC), e.g. to expire
  // a sign-in code; nullptr restores the system clock. Kept across restarts.
  void SetClock(std::function<std::int64_t()> epochSeconds);

  // Every request under "/api/" received since Start (or the last clear),
  // oldest first; kept across restarts. Recording is off until turned on.
  void RecordRequests(bool on);
  std::vector<ReceivedRequest> received() const;
  void ClearReceived();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace localserver
