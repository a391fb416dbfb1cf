// Starting and stopping, state across restarts, what is kept on disk and in
// the log, concurrent clients, and the standalone executable.
#include "LocalServerFixture.h"

#include "local_server/Crypto.h"
#include "tests/support/FileModes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

// Handed to posix_spawn below so that the child gets the test's own environment.
extern char** environ;

namespace localservertest {
namespace {

// Returns the whole file byte for byte, or an empty string when it cannot be opened. A check that
// some text is absent therefore needs a second check that expected text is present.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ServerLifecycle, StartsAndStopsManyTimesOnOneFolder) {
  TempDir dir;
  localserver::Server server;
  EXPECT_FALSE(server.running());
  EXPECT_EQ(server.baseUrl(), "");
  server.Stop();  // harmless when not running
  std::set<int> ports;
  for (int i = 0; i < 20; ++i) {
    // Port 0 lets the system choose a free port. Start returns the port it got, or -1 on failure
    // with the reason in lastError().
    const int port = server.Start(0, dir.path());
    ASSERT_GT(port, 0) << server.lastError();
    ports.insert(port);
    EXPECT_TRUE(server.running());
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/api/");
    EXPECT_EQ(server.dataDir(), dir.path());
    // The request carries no token, so 401 is the expected answer and proves that the server is
    // listening and handling requests.
    EXPECT_EQ(Client(port).Send("GET", "configs").status, 401);
    server.Stop();
    EXPECT_FALSE(server.running());
    // No connection at all, as opposed to an error status: Stop() has closed the port by the time
    // it returns.
    EXPECT_FALSE(Client(port).Send("GET", "configs").transportOk);
  }
  server.Stop();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "kavra.db"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "server.log"));
}

// The database holds e-mail addresses and session hashes, the outbox
// sign-in codes, the log addresses.
TEST(ServerLifecycle, TheServersFilesAreItsOwnersOnly) {
  testsupport::UsualUmask umask;
  TempDir dir;
  // Neither folder exists yet, so the server has to create both, and both modes are checked below.
  const std::filesystem::path data = dir.path() / "new" / "data";
  localserver::Server server;
  ASSERT_GT(server.Start(0, data), 0) << server.lastError();
  // Asking for a code makes the server write the outbox, which has to exist before its mode can be
  // checked.
  EXPECT_EQ(Client(server.port()).Send("POST", "auth/send-email-otp", {{"email", "own@example.org"}}).status, 200);
  EXPECT_EQ(testsupport::ModeOf(dir.path() / "new"), 0700);
  EXPECT_EQ(testsupport::ModeOf(data), 0700);
  for (const char* name : {"kavra.db", "outbox.txt", "server.log"}) EXPECT_EQ(testsupport::ModeOf(data / name), 0600) << name;
  // The three names above must exist; this loop adds whatever else lies in the folder while the
  // server is running.
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    EXPECT_EQ(testsupport::ModeOf(entry.path()), 0600) << entry.path();
  }
  server.Stop();

  // Files an earlier run left readable to others are narrowed.
  for (const char* name : {"kavra.db", "outbox.txt", "server.log"}) {
    std::filesystem::permissions(data / name, std::filesystem::perms(0644));
  }
  ASSERT_GT(server.Start(0, data), 0) << server.lastError();
  // The outbox is written once more before the modes are read again.
  EXPECT_EQ(Client(server.port()).Send("POST", "auth/send-email-otp", {{"email", "own@example.org"}}).status, 200);
  for (const char* name : {"kavra.db", "outbox.txt", "server.log"}) EXPECT_EQ(testsupport::ModeOf(data / name), 0600) << name;
}

TEST(ServerLifecycle, ASettingsFileInTheDataFolderChangesTheSettings) {
  TempDir dir;
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next Start() reads it. Each call replaces the earlier text.
  const auto write = [&](const std::string& text) { std::ofstream(dir.path() / "settings.json") << text; };
  localserver::ServerSettings given;
  // A value that differs from the default and is not in the file, to tell the given settings from
  // the built-in ones.
  given.otpMaxWrongGuesses = 7;
  localserver::Server server(given);
  write(R"({"max_tokens_per_player": 2, "token_idle_seconds": 3600})");
  ASSERT_GT(server.Start(0, dir.path()), 0) << server.lastError();
  EXPECT_EQ(server.settings().maxTokensPerPlayer, 2);
  EXPECT_EQ(server.settings().tokenIdleSeconds, 3600);
  EXPECT_EQ(server.settings().otpMaxWrongGuesses, 7) << "the given settings stay where the file is silent";
  EXPECT_EQ(server.settings().maxBodyBytes, localserver::ServerSettings{}.maxBodyBytes);
  server.Stop();

  // Each text is paired with a part of the message it must cause. The rows cover an unknown name,
  // zero, a negative number, a fraction, a number in quotes, a number too large for a signed
  // 64-bit integer, an array in place of an object, and broken JSON.
  const struct {
    const char* text;
    const char* expected;
  } bad[] = {
      {R"({"max_tokens": 2})", "\"max_tokens\" is not a setting"},
      {R"({"max_tokens_per_player": 0})", "\"max_tokens_per_player\" must be a whole number"},
      {R"({"max_tokens_per_player": -3})", "must be a whole number"},
      {R"({"max_tokens_per_player": 2.5})", "must be a whole number"},
      {R"({"max_tokens_per_player": "2"})", "must be a whole number"},
      {R"({"max_tokens_per_player": 18446744073709551615})", "must be a whole number"},
      {"[1, 2]", "is not a JSON object of settings"},
      {"{", "is not a JSON object of settings"},
  };
  // The same server object is used for every row. The settings file is read at each start, and a
  // refused start leaves the server stopped, so the next row can try again.
  for (const auto& c : bad) {
    write(c.text);
    EXPECT_EQ(server.Start(0, dir.path()), -1) << c.text;
    EXPECT_NE(server.lastError().find(c.expected), std::string::npos) << server.lastError();
    EXPECT_NE(server.lastError().find("settings.json"), std::string::npos) << server.lastError();
    EXPECT_FALSE(server.running());
  }
}

TEST(ServerLifecycle, StartReportsWhatStopsIt) {
  TempDir dir;
  localserver::Server first;
  const int port = first.Start(0, dir.path() / "a");
  ASSERT_GT(port, 0) << first.lastError();
  // A second Start() on a running server is refused and leaves the first run going, which is why
  // running() is still true.
  EXPECT_EQ(first.Start(0, dir.path() / "a"), -1);
  EXPECT_EQ(first.lastError(), "the server is already running");
  EXPECT_TRUE(first.running());

  localserver::Server second;
  // The port is held by the first server, so the failure comes from the port and not from the
  // folder, which is a different one.
  EXPECT_EQ(second.Start(port, dir.path() / "b"), -1);
  EXPECT_NE(second.lastError().find(std::to_string(port)), std::string::npos) << second.lastError();
  EXPECT_FALSE(second.running());
  EXPECT_EQ(second.Start(0, {}), -1);
  EXPECT_EQ(second.lastError(), "a data folder is required");
  // 70000 is above 65535, the highest port number.
  EXPECT_EQ(second.Start(70000, dir.path() / "b"), -1);
  // A plain file where the data folder should be, so no folder can be made there.
  std::ofstream(dir.path() / "file") << "x";
  EXPECT_EQ(second.Start(0, dir.path() / "file"), -1);
  EXPECT_FALSE(second.lastError().empty());

  // A failed start leaves the object usable.
  EXPECT_GT(second.Start(0, dir.path() / "b"), 0) << second.lastError();
  // The first server still answers.
  EXPECT_EQ(Client(port).Send("GET", "configs").status, 401);
}

TEST_F(LocalServerTest, StateSurvivesARestartOnTheSameFolder) {
  const Answer signIn = SignIn("keep@example.org");
  const std::string token = signIn.data().value("accessToken", "");
  const int id = signIn.data()["user"].value("id", 0);
  ASSERT_EQ(Send("PATCH", "v2/me/tutorial", {{"tutorial-type", "travel"}}, token).status, 200);
  // The answer is kept and compared after the restart, so the test does not depend on how many
  // tickets a player starts with.
  const Answer used = Send("PATCH", "me/used-skip-ad-ticket", {}, token);
  ASSERT_EQ(used.status, 200);
  // This code is requested but not used yet, so that it is still pending when the server stops.
  ASSERT_EQ(Send("POST", "auth/send-email-otp", {{"email", "pending@example.org"}}).status, 200);

  Restart();

  const Answer profile = Get("me/profile?all=0", token);
  ASSERT_EQ(profile.status, 200) << "the session survives";
  EXPECT_EQ(profile.data().at("id"), id);
  EXPECT_EQ(profile.data().at("tutorials_showed"), "travel");
  EXPECT_EQ(profile.data().at("skip_ad_ticket"), used.data().at("skip_ad_ticket"));
  // A code sent before the restart still signs in.
  const Answer pending = Send("POST", "auth/verify-email-otp",
                              {{"email", "pending@example.org"}, {"otp_token", OutboxCode("pending@example.org").value()}});
  EXPECT_EQ(pending.status, 200) << pending.body;
  const Answer again = SignIn("keep@example.org");
  // The address is still known after the restart: signing in finds the same player and creates no
  // new one.
  EXPECT_FALSE(again.data()["user"].at("is_signup").get<bool>());
  EXPECT_EQ(again.data()["user"].at("id"), id);
}

TEST_F(LocalServerTest, TokensAreStoredOnlyAsHashesAndNeverLogged) {
  const std::string token = TokenFor("secret@example.org");
  ASSERT_EQ(token.size(), 64u);
  EXPECT_EQ(Get("me/profile?all=0", token).status, 200);
  // A refused request that carries the token inside a wrong one, so the log check below covers
  // failed sign-ins as well.
  EXPECT_EQ(Get("configs", "wrong-" + token).status, 401);
  // A second session of the same player, ended by the logout below, which puts that path under the
  // log check too.
  const std::string other = TokenFor("secret@example.org");
  EXPECT_EQ(Send("POST", "auth/logout", {}, other).status, 200);
  // Stopped before the files are read, so that they are no longer being written to.
  server.Stop();

  std::string stored;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // Takes each file whose name begins with kavra.db, so side files the database may leave next
    // to it are searched as well.
    if (entry.path().filename().string().rfind("kavra.db", 0) == 0) stored += ReadFile(entry.path());
  }
  EXPECT_EQ(stored.find(token), std::string::npos);
  // Finding the hash shows that the search looks at the right data. Without it, the missing token
  // above would prove nothing.
  EXPECT_NE(stored.find(localserver::Sha256Hex(token)), std::string::npos);

  const std::string log = ReadFile(dir.path() / "server.log");
  // The request was for me/profile?all=0, so this also shows that the log line goes from the path
  // straight to the status, without the query.
  EXPECT_NE(log.find("GET /api/me/profile 200"), std::string::npos) << log;
  for (const std::string& secret : {token, other, localserver::Sha256Hex(token)}) {
    EXPECT_EQ(log.find(secret), std::string::npos);
  }
}

TEST_F(LocalServerTest, ConcurrentClientsAreServedAndKeptApart) {
  constexpr int kClients = 6;
  // Each thread writes only the element at its own index, so the two vectors need no lock. They
  // are read after all threads have been joined.
  std::vector<int> ids(kClients, 0);
  std::vector<int> failures(kClients, 0);
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    // The index is captured by value, because the loop changes i while the threads run. Everything
    // else is shared by reference and outlives them.
    threads.emplace_back([&, i] {
      const std::string email = "crowd" + std::to_string(i) + "@example.org";
      Client client(server.port());
      if (client.Send("POST", "auth/send-email-otp", {{"email", email}}).status != 200) ++failures[i];
      // All clients share one outbox, so the code is looked up by address.
      const auto code = localserver::LatestOutboxCode(dir.path(), email);
      const Answer login =
          client.Send("POST", "auth/verify-email-otp", {{"email", email}, {"otp_token", code.value_or("")}});
      const std::string token = login.data().value("accessToken", "");
      for (int n = 0; n < 10; ++n) {
        const Answer profile = client.Send("GET", "me/profile?all=0", {}, token);
        // A profile with another client's address counts as a failure, which is how mixed-up
        // sessions would show.
        if (profile.status != 200 || profile.data().value("email", "") != email) ++failures[i];
        ids[i] = profile.data().value("id", 0);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures, std::vector<int>(kClients, 0));
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), static_cast<std::size_t>(kClients));
}

// The executable sits in the build tree beside the test binary's folder.
std::filesystem::path ServerExecutable() {
  std::error_code ec;
  // The link names the running test binary. For a binary at build/tests/name the result is
  // build/local_server/kavra-server. If the link cannot be read, the path is empty and the callers
  // skip their test.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "local_server" / "kavra-server";
}

// A started process and the pipe from it. Whoever gets one has to wait for the process and close
// the descriptor, as nothing here does so by itself. A pid of -1 means that nothing was started.
struct Child {
  pid_t pid = -1;
  int out = -1;  // read end of its stdout
};

// Starts the program named by the first argument, which must be a path because posix_spawn does
// not search PATH, and connects its stdout to a pipe.
Child Spawn(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  // The pointers refer to the caller's strings, which stay alive during the call. The cast is
  // needed because the interface takes non-const pointers, though it does not change the text.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  Child child;
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its copy of the write end. While it is open, a read from the pipe
  // would never see the end of the output, even after the child has exited.
  close(pipeFds[1]);
  child.out = pipeFds[0];
  return child;
}

// Reads one byte at a time, so nothing after the line break is taken and the next read starts at
// the next line. It blocks until a line or the end of the output arrives.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// Gives the exit status, or 128 plus the signal number for a process that a signal ended, as
// shells do: an unhandled SIGTERM, number 15, would give 143. A failed wait gives -1.
int WaitExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(StandaloneServer, PrintsItsUrlServesAndStopsOnSigterm) {
  const auto exe = ServerExecutable();
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "kavra-server not built at " << exe;
  TempDir dir;
  Child child = Spawn({exe.string(), "--port", "0", "--data-dir", (dir.path() / "data").string()});
  ASSERT_GT(child.pid, 0);
  // Waiting for this line also waits for the server to be ready, so no sleep is needed before the
  // first request.
  const std::string line = ReadLine(child.out);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(kavra-server listening on http://127\.0\.0\.1:(\d+)/api/)")))
      << line;
  const int port = std::stoi(match[1]);
  const Client client(port);
  EXPECT_EQ(client.Send("POST", "auth/send-email-otp", {{"email", "solo@example.org"}}).status, 200);
  EXPECT_TRUE(localserver::LatestOutboxCode(dir.path() / "data", "solo@example.org").has_value());
  EXPECT_EQ(client.Send("GET", "configs").status, 401);

  // The identity key is in a file only its owner reads, never on stdout.
  const std::filesystem::path keyFile = dir.path() / "data" / "identity.key";
  EXPECT_EQ(ReadLine(child.out), "kavra-server identity key in " + keyFile.string());
  EXPECT_EQ(std::filesystem::status(keyFile).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string key = ReadFile(keyFile);
  EXPECT_EQ(key.size(), 64u);
  // The key from the file, sent in the header, is accepted by the running server, so the file
  // holds the key in use.
  EXPECT_EQ(client.Send("POST", "identity/apple/sign-in", {{"user_id", "solo"}}, {}, 5000, {{"X-Identity-Key", key}})
                .status,
            200);

  kill(child.pid, SIGTERM);
  // Status 0 means that the program handled SIGTERM and ended normally, since death by the signal
  // would give 143.
  EXPECT_EQ(WaitExit(child.pid), 0);
  // Only the address and the key's file went to stdout: no code, no log line.
  char rest[256];
  // A result of 0 is the end of the output. The child has exited and the parent closed its write
  // end, so the read cannot hang.
  EXPECT_EQ(read(child.out, rest, sizeof(rest)), 0);
  close(child.out);
}

TEST(StandaloneServer, BadOptionsExitWithStatusTwo) {
  const auto exe = ServerExecutable();
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "kavra-server not built at " << exe;
  // The port is a word where a number is required.
  Child child = Spawn({exe.string(), "--port", "http"});
  ASSERT_GT(child.pid, 0);
  EXPECT_EQ(WaitExit(child.pid), 2);
  close(child.out);
}

}  // namespace
}  // namespace localservertest
