// The server's edge as a hostile peer meets it: bodies too large to read,
// peers that never finish their request, requests addressed to another
// host or posted from a web page, and callers of the identity service that
// are not this program's sign-in stand-ins.
#include "LocalServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

namespace localservertest {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A connection that sent `text` and then goes silent, as a slow peer does.
class SilentPeer {
 public:
  SilentPeer(int port, const std::string& text) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                 ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  ~SilentPeer() {
    if (fd_ >= 0) ::close(fd_);
  }
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;

  bool connected() const { return connected_; }
  // The sending side closed, as a peer may once its request is out.
  void HalfClose() { ::shutdown(fd_, SHUT_WR); }
  bool Send(const std::string& text) {
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // What the server sent until it ended the connection, within `ms`.
  std::string Reply(int ms) {
    std::string reply;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ms);
    char buffer[4096];
    while (SteadyClock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      reply.append(buffer, static_cast<std::size_t>(n));
    }
    return reply;
  }
  // Whether the server ended the connection within `ms` (whatever it sent first).
  bool EndedWithin(int ms) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ms);
    char buffer[4096];
    while (SteadyClock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(1, left.count()))) <= 0) continue;
      const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0) return true;
    }
    return false;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// `count` connections of this process that each sent `text`.
std::vector<std::unique_ptr<SilentPeer>> Peers(int port, int count, const std::string& text) {
  std::vector<std::unique_ptr<SilentPeer>> peers;
  for (int i = 0; i < count; ++i) {
    peers.push_back(std::make_unique<SilentPeer>(port, text));
    EXPECT_TRUE(peers.back()->connected()) << "peer " << i;
  }
  return peers;
}

// A server with few threads, a share of two connections still sending per
// peer, the given grace, and a time limit (20 s) no test waits for.
localserver::ServerSettings PeerShare(std::int64_t threads, std::int64_t graceMs) {
  localserver::ServerSettings settings;
  settings.connectionThreads = threads;
  settings.requestReadMs = 20'000;
  settings.peerReadingConnections = 2;
  settings.peerReadingGraceMs = graceMs;
  return settings;
}

const std::string kUnfinishedHeaders = "GET /api/configs HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

std::string Request(int port, const std::string& headLines, const std::string& body = {}) {
  return "POST /api/auth/send-email-otp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + headLines +
         "Connection: close\r\n\r\n" + body;
}

int StatusOf(const std::string& reply) {
  if (reply.rfind("HTTP/1.1 ", 0) != 0 || reply.size() < 12) return 0;
  return std::stoi(reply.substr(9, 3));
}

// ---------------------------------------------------------------- size

TEST_F(LocalServerTest, BodiesOverTheLimitAreRefusedBeforeTheyAreRead) {
  const int port = server.port();
  const std::string limit = std::to_string(server.settings().maxBodyBytes);
  const std::string over = std::to_string(server.settings().maxBodyBytes + 1);
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  // The headers announce a body that never comes: refused at once, not
  // waited for, with or without a token.
  const Case cases[] = {
      {"512 MB as a form", Request(port, "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 536870912\r\n"),
       413},
      {"512 MB of another type", Request(port, "Content-Type: text/plain\r\nContent-Length: 536870912\r\n"), 413},
      {"512 MB untyped", Request(port, "Content-Length: 536870912\r\n"), 413},
      {"one byte over", Request(port, "Content-Length: " + over + "\r\n"), 413},
      {"of another type", Request(port, "Content-Type: application/json\r\nContent-Length: " + limit + "\r\n"), 415},
      {"compressed", Request(port, "Content-Encoding: gzip\r\nContent-Length: 20\r\n"), 415},
      {"a length that is no number", Request(port, "Content-Length: 12abc\r\n"), 400},
  };
  for (const Case& c : cases) {
    const auto started = SteadyClock::now();
    const std::string reply = RawExchange(port, c.request);
    EXPECT_EQ(StatusOf(reply), c.status) << c.what << "\n" << reply;
    EXPECT_LT(SteadyClock::now() - started, std::chrono::milliseconds(2500)) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "outbox.txt"));
}

TEST_F(LocalServerTest, AChunkedBodyIsCutOffAtTheLimit) {
  const int port = server.port();
  const auto chunked = [port](std::size_t size) {
    std::string body = "email=a%40example.org&pad=" + std::string(size, 'x');
    char length[32];
    std::snprintf(length, sizeof(length), "%zx", body.size());
    return Request(port, "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n",
                   std::string(length) + "\r\n" + body + "\r\n0\r\n\r\n");
  };
  const std::string over = RawExchange(port, chunked(static_cast<std::size_t>(server.settings().maxBodyBytes)));
  EXPECT_EQ(StatusOf(over), 413) << over.substr(0, 300);
  EXPECT_FALSE(OutboxCode("a@example.org").has_value());
  const std::string small = RawExchange(port, chunked(100));
  EXPECT_EQ(StatusOf(small), 200) << small.substr(0, 300);
  EXPECT_TRUE(OutboxCode("a@example.org").has_value());
}

TEST_F(LocalServerTest, CommaListsHoldABoundedNumberOfItems) {
  localserver::ServerSettings settings;
  settings.maxListItems = 3;
  RestartWith(settings);
  const std::string token = TokenFor("lists@example.org");
  const Answer answer = Send("PATCH", "v2/shell/claim",
                             {{"trash", "0"},
                              {"shell_serve_ids", "a,b,c,d"},
                              {"customer_ids", "0"},
                              {"style_ids", "0"}},
                             token);
  EXPECT_EQ(answer.status, 400);
  EXPECT_EQ(answer.message(), "The shell_serve_ids field lists more than 3 items.");
}

// ---------------------------------------------------------------- slow peers

TEST_F(LocalServerTest, APeerThatNeverFinishesItsRequestIsCutOffAtTheTimeLimit) {
  localserver::ServerSettings settings;
  settings.connectionThreads = 2;
  settings.requestReadMs = 1000;
  RestartWith(settings);
  // Every connection thread is held by a peer that stopped half-way through
  // its headers (or its body).
  SilentPeer head(server.port(), kUnfinishedHeaders);
  SilentPeer body(server.port(), Request(server.port(), "Content-Length: 100\r\n", "email=a"));
  ASSERT_TRUE(head.connected() && body.connected());

  // Well before the read time-out of 5 s ends the peers' reads: the whole
  // request has 1 s (the margins are for a busy machine).
  const auto started = SteadyClock::now();
  const Answer answer = Client(server.port()).Send("GET", "configs", {}, {}, 4000);
  EXPECT_TRUE(answer.transportOk) << httplib::to_string(answer.error);
  EXPECT_EQ(answer.status, 401);
  EXPECT_LT(SteadyClock::now() - started, std::chrono::milliseconds(3500));
  EXPECT_TRUE(head.EndedWithin(2000));
  EXPECT_TRUE(body.EndedWithin(2000));
}

TEST_F(LocalServerTest, AFewSlowPeersDoNotStallTheServer) {
  const auto peers = Peers(server.port(), 12, kUnfinishedHeaders);
  ASSERT_FALSE(HasFailure());
  // Held up, it would wait for the read time-out of 5 s.
  const auto started = SteadyClock::now();
  const Answer answer = Client(server.port()).Send("GET", "configs", {}, {}, 4000);
  EXPECT_EQ(answer.status, 401) << httplib::to_string(answer.error);
  EXPECT_LT(SteadyClock::now() - started, std::chrono::seconds(3));
}

// Slow peers that hold every thread and reconnect as soon as they are cut:
// one peer address has only so many connections still sending at once, so
// a request sent whole is served long before the slow ones' time limit.
TEST_F(LocalServerTest, SlowPeersHoldNoMoreThanTheirShareOfTheThreads) {
  RestartWith(PeerShare(4, 1'000));
  const auto peers = Peers(server.port(), 8, kUnfinishedHeaders);
  ASSERT_FALSE(HasFailure());
  // Held up, it would wait for the slow peers' 20 s.
  const auto started = SteadyClock::now();
  const Answer answer = Client(server.port()).Send("GET", "configs", {}, {}, 8000);
  EXPECT_EQ(answer.status, 401) << httplib::to_string(answer.error);
  EXPECT_LT(SteadyClock::now() - started, std::chrono::seconds(6));
  // The oldest go first, each once past the grace time; the newest two are within the share.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(peers[i]->EndedWithin(3000)) << "peer " << i << " was cut";
}

// A burst of requests from one peer that the server's threads take up
// before their bytes are in (as a busy machine's threads may): none is cut
// for the peer's share while it is young, and every one is answered.
TEST_F(LocalServerTest, ABurstOfRequestsFromOnePeerIsAnsweredWhole) {
  RestartWith(PeerShare(8, 10'000));
  const auto burst = Peers(server.port(), 6, "");
  ASSERT_FALSE(HasFailure());
  // Answered once the six before it were taken up: the threads take the connections in turn.
  EXPECT_EQ(Client(server.port()).Send("GET", "configs", {}, {}, 8000).status, 401);
  const std::string request = "GET /api/configs HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  for (auto& peer : burst) ASSERT_TRUE(peer->Send(request));
  for (std::size_t i = 0; i < burst.size(); ++i) EXPECT_EQ(StatusOf(burst[i]->Reply(5000)), 401) << "request " << i;
}

// A peer may close its sending side once its request is out: it is
// answered all the same, with a body or without.
TEST_F(LocalServerTest, ACompleteRequestFollowedByAHalfCloseIsAnswered) {
  const std::string requests[] = {
      "GET /api/configs HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n\r\n",
      Request(server.port(), "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 7\r\n", "email=a"),
  };
  const int statuses[] = {401, 400};
  for (std::size_t i = 0; i < std::size(requests); ++i) {
    SCOPED_TRACE(i);
    SilentPeer peer(server.port(), requests[i]);
    ASSERT_TRUE(peer.connected());
    peer.HalfClose();
    const std::string reply = peer.Reply(5000);
    EXPECT_EQ(StatusOf(reply), statuses[i]) << reply;
    EXPECT_NE(reply.find("\r\n\r\n{\"code\""), std::string::npos) << "the envelope follows the headers: " << reply;
    EXPECT_EQ(reply.find("Content-Length"), reply.rfind("Content-Length")) << "its headers once";
  }
}

TEST(ServerLifecycle, StopDoesNotWaitForSlowPeers) {
  TempDir dir;
  localserver::Server server;
  ASSERT_GT(server.Start(0, dir.path()), 0) << server.lastError();
  SilentPeer peer(server.port(), kUnfinishedHeaders);
  ASSERT_TRUE(peer.connected());
  // Let the connection reach its thread.
  EXPECT_EQ(Client(server.port()).Send("GET", "configs").status, 401);
  const auto started = SteadyClock::now();
  server.Stop();
  EXPECT_LT(SteadyClock::now() - started, std::chrono::seconds(3)) << "not the read time-out of 5 s";
}

// ---------------------------------------------------------------- host and origin

TEST_F(LocalServerTest, OnlyRequestsAddressedToThisServerFromNoOtherOriginAreServed) {
  const int port = server.port();
  const std::string own = std::to_string(port);
  const std::string other = std::to_string(port == 65535 ? port - 1 : port + 1);
  struct Case {
    const char* what;
    std::string headers;
    int status;
  };
  const Case cases[] = {
      {"the loopback address and port", "Host: 127.0.0.1:" + own + "\r\n", 200},
      {"the loopback address alone", "Host: 127.0.0.1\r\n", 200},
      {"localhost", "Host: LocalHost:" + own + "\r\n", 200},
      {"its own origin", "Host: 127.0.0.1:" + own + "\r\nOrigin: http://127.0.0.1:" + own + "\r\n", 200},
      {"a name that resolves here", "Host: rebind.example:" + own + "\r\n", 403},
      {"another port", "Host: 127.0.0.1:" + other + "\r\n", 403},
      {"another address", "Host: 127.0.0.2:" + own + "\r\n", 403},
      {"no host at all", "", 403},
      {"a page of another origin", "Host: 127.0.0.1:" + own + "\r\nOrigin: http://evil.example\r\n", 403},
      {"a page on another port", "Host: 127.0.0.1:" + own + "\r\nOrigin: http://127.0.0.1:" + other + "\r\n", 403},
      {"a page on port 80", "Host: 127.0.0.1:" + own + "\r\nOrigin: http://127.0.0.1\r\n", 403},
      {"a sandboxed page", "Host: 127.0.0.1:" + own + "\r\nOrigin: null\r\n", 403},
      {"a secure page of the name", "Host: 127.0.0.1:" + own + "\r\nOrigin: https://127.0.0.1:" + own + "\r\n", 403},
  };
  int sent = 0;
  for (const Case& c : cases) {
    const std::string email = "host" + std::to_string(sent++) + "@example.org";
    const std::string body = "email=" + email.substr(0, email.find('@')) + "%40example.org";
    const std::string reply = RawExchange(
        port, "POST /api/auth/send-email-otp HTTP/1.1\r\n" + c.headers +
                  "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body);
    EXPECT_EQ(StatusOf(reply), c.status) << c.what << "\n" << reply;
    EXPECT_EQ(OutboxCode(email).has_value(), c.status == 200) << c.what;
  }
}

// ---------------------------------------------------------------- identity service

TEST_F(LocalServerTest, TheIdentityServiceAnswersOnlyCallersWithThisRunsKey) {
  const std::string key = server.identityKey();
  ASSERT_EQ(key.size(), 64u);
  const Fields fields = {{"user_id", "anyone"}};
  const auto issue = [&](const httplib::Headers& headers) {
    return Client(server.port()).Send("POST", "identity/apple/sign-in", fields, {}, 5000, headers);
  };
  for (const httplib::Headers& refused : std::vector<httplib::Headers>{
           {}, {{"X-Identity-Key", ""}}, {{"X-Identity-Key", key.substr(1)}}, {{"X-Identity-Key", key + "0"}}}) {
    const Answer answer = issue(refused);
    EXPECT_EQ(answer.status, 403);
    EXPECT_EQ(answer.message(), "The identity service answers only this program's sign-in.");
    EXPECT_TRUE(answer.data().is_null()) << "no credential";
  }
  EXPECT_EQ(issue({{"X-Identity-Key", key}}).status, 200);
  EXPECT_EQ(Client(server.port())
                .Send("POST", "identity/facebook/graph", {{"path", "/me"}, {"access_token", "x"}}, {}, 5000, {})
                .status,
            403);

  // A new run, a new key.
  Restart();
  EXPECT_NE(server.identityKey(), key);
  EXPECT_EQ(issue({{"X-Identity-Key", key}}).status, 403);
  EXPECT_EQ(issue({{"X-Identity-Key", server.identityKey()}}).status, 200);
}

}  // namespace
}  // namespace localservertest
