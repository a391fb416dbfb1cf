#include "local_server/Server.h"

#include "local_server/Catalogue.h"
#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/Router.h"
#include "local_server/ServerLog.h"
#include "local_server/families/Families.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace localserver {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kApiRoot = "/api/";
constexpr const char* kDatabaseFileName = "kavra.db";
constexpr const char* kLogFileName = "server.log";
constexpr std::size_t kConnectionThreads = 8;

std::int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// The token of an "Authorization: Bearer <token>" header (RFC 6750; the
// scheme name is case-insensitive), or empty.
std::string BearerToken(const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
  if (!StartsWithNoCase(header, "bearer ")) return {};
  std::string_view token = std::string_view(header).substr(7);
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  return std::string(token);
}

// Log lines stay one line whatever a client puts into a path.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

// Closes the server's end of the connection from client port `remotePort`
// to our `localPort` before anything is written, so the client sees the
// connection end with no answer. The connection's socket is found among the
// process's descriptors by its two ports.
bool ShutdownConnection(int localPort, int remotePort) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (const std::exception&) {
      continue;
    }
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET ||
        ntohs(local.sin_port) != localPort) {
      continue;
    }
    sockaddr_in peer{};
    length = sizeof(peer);
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET ||
        ntohs(peer.sin_port) != remotePort) {
      continue;
    }
    return ::shutdown(fd, SHUT_RDWR) == 0;
  }
  return false;
}

std::string HttpErrorMessage(int status) {
  switch (status) {
    case 400: return "Bad request.";
    case 404: return "Not found.";
    case 405: return "Method not allowed.";
    case 413: return "The request body is too large.";
    case 414: return "The request path is too long.";
    default: return fmt::format("The request failed with status {}.", status);
  }
}

struct ArmedFailure {
  std::string pattern;
  std::optional<PathPattern> matcher;  // none for "*"
  Failure failure;
};

}  // namespace

std::string EnvelopeText(const Reply& reply) {
  const nlohmann::json envelope = {{"code", reply.status}, {"message", reply.message}, {"data", reply.data}};
  // Replace bad UTF-8 from client-supplied text instead of failing the answer.
  return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct Server::Impl {
  Impl() { AddAllRoutes(router); }

  int Start(int requestedPort, const fs::path& folder);
  void Stop();
  void Handle(const httplib::Request& req, httplib::Response& res);
  Reply Dispatch(const httplib::Request& req, const std::string& relative, std::int64_t& playerId);
  std::optional<Failure> TakeFailure(const std::string& method, const std::string& relative);
  void WaitUnlessStopping(int ms);
  std::int64_t Now();
  void Record(const httplib::Request& req);

  Router router;

  // Guards `failures` and `clock`, which tests change while requests run.
  std::mutex stateMutex;
  std::vector<ArmedFailure> failures;
  std::function<std::int64_t()> clock;
  bool recording = false;
  std::vector<ReceivedRequest> received;

  // Handlers run one at a time: they share one database connection.
  std::mutex handlerMutex;

  std::mutex stopMutex;
  std::condition_variable stopSignal;
  bool stopping = false;

  std::unique_ptr<httplib::Server> http;
  std::thread listener;
  std::atomic<bool> listenerEnded{false};

  Database db;
  ServerLog log;
  std::optional<Catalogue> catalogue;
  std::unique_ptr<Services> services;

  int port = 0;
  fs::path dataDir;
  std::string lastError;
};

std::int64_t Server::Impl::Now() {
  std::lock_guard lock(stateMutex);
  return clock ? clock() : SystemNow();
}

int Server::Impl::Start(int requestedPort, const fs::path& folder) {
  lastError.clear();
  if (http) {
    lastError = "the server is already running";
    return -1;
  }
  if (folder.empty()) {
    lastError = "a data folder is required";
    return -1;
  }
  if (requestedPort < 0 || requestedPort > 65535) {
    lastError = fmt::format("{} is not a port number", requestedPort);
    return -1;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder)) {
    lastError = fmt::format("cannot create the data folder {}", folder.string());
    return -1;
  }
  const auto fail = [this](std::string message) {
    lastError = std::move(message);
    services.reset();
    db.Close();
    log.Close();
    return -1;
  };
  try {
    catalogue = Catalogue::LoadEmbedded();
  } catch (const std::exception& e) {
    return fail(fmt::format("the server's content is invalid: {}", e.what()));
  }
  if (!log.Open(folder / kLogFileName)) return fail(fmt::format("cannot write {}", (folder / kLogFileName).string()));
  try {
    db.Open(folder / kDatabaseFileName);
    CreateSchema(db);
  } catch (const DatabaseError& e) {
    return fail(e.what());
  }
  dataDir = folder;
  services = std::make_unique<Services>(Services{db, *catalogue, log, folder, [this] { return Now(); }});

  auto server = std::make_unique<httplib::Server>();
  server->new_task_queue = [] { return new httplib::ThreadPool(kConnectionThreads); };
  // httplib's default sets SO_REUSEPORT, which lets a second server bind the
  // same port and take a share of its connections. SO_REUSEADDR alone still
  // allows a quick restart on a fixed port.
  server->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  // One request per connection: an idle kept-alive connection would hold a
  // connection thread, and so Stop, for the keep-alive time.
  server->set_keep_alive_max_count(1);
  server->set_keep_alive_timeout(1);
  server->set_read_timeout(5);
  server->set_write_timeout(5);
  const httplib::Server::Handler handler = [this](const httplib::Request& req, httplib::Response& res) {
    Handle(req, res);
  };
  // A request with neither Content-Length nor Transfer-Encoding has no body
  // (RFC 9112), but this httplib waits for one on POST, PUT and PATCH until
  // its read time-out and then answers 400. Such requests are answered here,
  // before httplib reads any body.
  server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (req.has_header("Content-Length") || req.has_header("Transfer-Encoding")) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    Handle(req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  // Faults httplib answers itself (a malformed request line, a body too
  // large) still get the envelope.
  server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    res.set_content(EnvelopeText(Fail(res.status, HttpErrorMessage(res.status))), "application/json");
  });
  server->Get(".*", handler);
  server->Post(".*", handler);
  server->Put(".*", handler);
  server->Patch(".*", handler);
  server->Delete(".*", handler);

  int bound = -1;
  if (requestedPort == 0) {
    bound = server->bind_to_any_port("127.0.0.1");
  } else if (server->bind_to_port("127.0.0.1", requestedPort)) {
    bound = requestedPort;
  }
  if (bound <= 0) return fail(fmt::format("cannot listen on 127.0.0.1:{}", requestedPort));

  {
    std::lock_guard lock(stopMutex);
    stopping = false;
  }
  http = std::move(server);
  port = bound;
  listenerEnded = false;
  listener = std::thread([this] {
    http->listen_after_bind();
    listenerEnded = true;
  });
  // Stop only takes effect once the listener runs, so wait for it here.
  while (!http->is_running() && !listenerEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (listenerEnded) {
    listener.join();
    http.reset();
    port = 0;
    return fail("the listener ended at once");
  }
  log.Write(fmt::format("listening on 127.0.0.1:{}", port));
  return port;
}

void Server::Impl::Stop() {
  if (!http) return;
  {
    std::lock_guard lock(stopMutex);
    stopping = true;
  }
  stopSignal.notify_all();
  http->stop();
  if (listener.joinable()) listener.join();
  http.reset();
  {
    std::lock_guard lock(stateMutex);
    failures.clear();
  }
  log.Write("stopped");
  services.reset();
  db.Close();
  log.Close();
  catalogue.reset();
  port = 0;
}

void Server::Impl::WaitUnlessStopping(int ms) {
  std::unique_lock lock(stopMutex);
  stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
}

std::optional<Failure> Server::Impl::TakeFailure(const std::string& method, const std::string& relative) {
  std::lock_guard lock(stateMutex);
  for (auto it = failures.begin(); it != failures.end(); ++it) {
    if (!it->failure.method.empty() && it->failure.method != method) continue;
    if (it->matcher && !it->matcher->Match(relative)) continue;
    Failure played = it->failure;
    if (it->failure.count > 0 && --it->failure.count == 0) failures.erase(it);
    return played;
  }
  return std::nullopt;
}

void Server::Impl::Record(const httplib::Request& req) {
  std::lock_guard lock(stateMutex);
  if (!recording) return;
  ReceivedRequest got;
  got.method = req.method;
  got.path = req.path;
  const auto question = req.target.find('?');
  if (question != std::string::npos) got.query = req.target.substr(question + 1);
  got.body = req.body;
  got.contentType = req.get_header_value("Content-Type");
  if (auto form = Form::Parse(req.body)) got.fields = form->fields();
  received.push_back(std::move(got));
}

void Server::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
  const auto started = Clock::now();
  const bool underRoot = req.path.rfind(kApiRoot, 0) == 0;
  const std::string rootless = underRoot ? req.path.substr(std::string_view(kApiRoot).size()) : std::string();
  std::int64_t playerId = 0;

  if (underRoot) Record(req);
  std::optional<Failure> failure = underRoot ? TakeFailure(req.method, rootless) : std::nullopt;
  if (failure && failure->delayMs > 0) WaitUnlessStopping(failure->delayMs);

  if (failure && failure->dropConnection) {
    if (!ShutdownConnection(req.local_port, req.remote_port)) {
      // Not found: end the answer right after its headers instead.
      res.set_content_provider(
          1, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    }
    log.Write(fmt::format("{} {} dropped (injected)", req.method, Printable(req.path)));
    return;
  }
  if (failure && failure->malformedBody) {
    res.status = failure->status != 0 ? failure->status : 200;
    res.set_content(R"({"code":200,"message":"Succ)", "application/json");
    log.Write(fmt::format("{} {} {} malformed (injected)", req.method, Printable(req.path), res.status));
    return;
  }
  if (failure && (failure->status != 0 || failure->code != 0)) {
    const int status = failure->status != 0 ? failure->status : 200;
    res.status = status;
    nlohmann::json data = nlohmann::json::parse(failure->data, nullptr, false);
    if (data.is_discarded()) data = nullptr;
    const nlohmann::json envelope = {
        {"code", failure->code != 0 ? failure->code : status}, {"message", failure->message}, {"data", data}};
    res.set_content(envelope.dump(), "application/json");
    log.Write(fmt::format("{} {} {} (injected)", req.method, Printable(req.path), status));
    return;
  }

  const Reply reply = underRoot ? Dispatch(req, rootless, playerId) : Fail(404, "Not found.");
  res.status = reply.status;
  res.set_content(EnvelopeText(reply), "application/json");

  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
  log.Write(fmt::format("{} {} {} player={} {:.1f}ms", req.method, Printable(req.path), reply.status, playerId,
                        static_cast<double>(micros) / 1000.0));
}

Reply Server::Impl::Dispatch(const httplib::Request& req, const std::string& relative, std::int64_t& playerId) {
  const Router::Found found = router.Find(req.method, relative);
  if (found.route == nullptr) return found.pathKnown ? Fail(405, "Method not allowed.") : Fail(404, "Not found.");

  RequestContext context(*services, req.method, relative);
  Router::Bind(context, found);

  const auto question = req.target.find('?');
  if (question != std::string::npos) {
    auto query = Form::Parse(std::string_view(req.target).substr(question + 1));
    if (!query) return Fail(400, "The query string is not valid.");
    context.query = std::move(*query);
  }
  if (!req.body.empty()) {
    const std::string type = req.get_header_value("Content-Type");
    if (!type.empty() && !StartsWithNoCase(type, "application/x-www-form-urlencoded")) {
      return Fail(415, "The request body must be application/x-www-form-urlencoded.");
    }
    auto form = Form::Parse(req.body);
    if (!form) return Fail(400, "The request body is not a valid form.");
    context.form = std::move(*form);
  }

  std::lock_guard lock(handlerMutex);
  try {
    if (found.route->access == Access::Player) {
      const std::string token = BearerToken(req);
      if (token.empty()) return Fail(401, "Unauthenticated.");
      context.tokenHash = Sha256Hex(token);
      auto owner = PlayerOfToken(db, context.tokenHash);
      if (!owner) return Fail(401, "Unauthenticated.");
      context.playerId = *owner;
      playerId = *owner;
    }
    Reply reply = found.route->handler(context);
    if (playerId == 0) playerId = context.playerId;
    return reply;
  } catch (const RequestError& e) {
    return Fail(e.status(), e.what());
  } catch (const std::exception& e) {
    log.Write(fmt::format("{} {} failed: {}", req.method, Printable(req.path), Printable(e.what())));
    return Fail(500, "Internal server error.");
  }
}

Server::Server() : impl_(std::make_unique<Impl>()) {}

void Server::RecordRequests(bool on) {
  std::lock_guard lock(impl_->stateMutex);
  impl_->recording = on;
}

std::vector<ReceivedRequest> Server::received() const {
  std::lock_guard lock(impl_->stateMutex);
  return impl_->received;
}

void Server::ClearReceived() {
  std::lock_guard lock(impl_->stateMutex);
  impl_->received.clear();
}

Server::~Server() { Stop(); }

int Server::Start(int port, const std::filesystem::path& dataDir) { return impl_->Start(port, dataDir); }

void Server::Stop() { impl_->Stop(); }

bool Server::running() const { return impl_->http != nullptr; }

int Server::port() const { return impl_->port; }

std::string Server::baseUrl() const {
  return running() ? fmt::format("http://127.0.0.1:{}{}", impl_->port, kApiRoot) : std::string();
}

const std::filesystem::path& Server::dataDir() const { return impl_->dataDir; }

const std::string& Server::lastError() const { return impl_->lastError; }

void Server::InjectFailure(std::string pathPattern, Failure failure) {
  if (failure.count == 0) return;
  ArmedFailure armed;
  if (pathPattern != "*") armed.matcher.emplace(pathPattern);
  armed.pattern = std::move(pathPattern);
  armed.failure = std::move(failure);
  std::lock_guard lock(impl_->stateMutex);
  impl_->failures.push_back(std::move(armed));
}

void Server::ClearFailures() {
  std::lock_guard lock(impl_->stateMutex);
  impl_->failures.clear();
}

void Server::SetClock(std::function<std::int64_t()> epochSeconds) {
  std::lock_guard lock(impl_->stateMutex);
  impl_->clock = std::move(epochSeconds);
}

}  // namespace localserver
