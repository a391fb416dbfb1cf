#pragma once
// A local server on a fresh data folder per test, and a small client that
// speaks to it over real HTTP the way the game does (form bodies, bearer
// token, envelope answers).
#include "local_server/Outbox.h"
#include "local_server/Server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace localservertest {

// A folder under the system's temporary folder, removed on destruction.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Answer {
  bool transportOk = false;  // false: no HTTP answer at all (connection failed or dropped)
  httplib::Error error = httplib::Error::Success;
  int status = 0;
  std::string body;
  nlohmann::json json;  // the parsed body; discarded when it is not JSON

  int code() const { return json.is_object() ? json.value("code", 0) : 0; }
  std::string message() const { return json.is_object() ? json.value("message", std::string()) : std::string(); }
  const nlohmann::json& data() const;
};

// Writes `request` as it is to a new connection and returns everything the
// server sends back before it closes the connection (or 3 s pass).
std::string RawExchange(int port, const std::string& request);

// Encodes fields as application/x-www-form-urlencoded.
std::string EncodeForm(const Fields& fields);

class Client {
 public:
  explicit Client(int port) : port_(port) {}

  // `path` is relative to "/api/" and may carry a query. `token` empty sends
  // no Authorization header; `extra` headers go along.
  Answer Send(const std::string& method, const std::string& path, const Fields& fields = {},
              const std::string& token = {}, int readTimeoutMs = 30000, const httplib::Headers& extra = {}) const;
  // Sends a raw request (exact headers and body).
  Answer SendRaw(const std::string& method, const std::string& target, const httplib::Headers& headers,
                 const std::string& body) const;

 private:
  int port_;
};

class LocalServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts (again) on the fixture's data folder.
  void Restart();
  // Restart with these settings (for this and later starts).
  void RestartWith(const localserver::ServerSettings& settings) {
    server.SetSettings(settings);
    Restart();
  }

  Answer Send(const std::string& method, const std::string& path, const Fields& fields = {},
              const std::string& token = {}) const {
    return Client(server.port()).Send(method, path, fields, token);
  }
  Answer Get(const std::string& path, const std::string& token) const { return Send("GET", path, {}, token); }
  // A POST to the identity service as the program's sign-in stand-ins make
  // it, with the server's identity key.
  Answer SendIdentity(const std::string& path, const Fields& fields) const {
    return Client(server.port()).Send("POST", path, fields, {}, 5000, {{"X-Identity-Key", server.identityKey()}});
  }

  // Asks for a code, reads it from the outbox and signs in; returns the
  // verify answer.
  Answer SignIn(const std::string& email);
  // SignIn and the access token; fails the test when sign-in fails.
  std::string TokenFor(const std::string& email);

  std::optional<std::string> OutboxCode(const std::string& email) const;

  TempDir dir;
  localserver::Server server;
};

// A LocalServerTest whose server reads a clock the test moves.
class ClockedServerTest : public LocalServerTest {
 protected:
  void SetUp() override {
    LocalServerTest::SetUp();
    server.SetClock([this] { return now.load(); });
  }
  void TearDown() override {
    server.SetClock(nullptr);
    LocalServerTest::TearDown();
  }

  const localserver::ServerSettings defaults{};
  std::atomic<std::int64_t> now{1'700'000'000};
};

}  // namespace localservertest
