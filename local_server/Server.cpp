#include "local_server/Server.h"

#include "local_server/Catalogue.h"
#include "local_server/Connections.h"
#include "local_server/Crypto.h"
#include "local_server/Database.h"
#include "local_server/Dispatch.h"
#include "local_server/Players.h"
#include "local_server/PrivateFiles.h"
#include "local_server/Router.h"
#include "local_server/ServerLog.h"

#include <httplib.h>

#include <sys/socket.h>

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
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
constexpr int kListenQueue = 128;

std::int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Closes the server's end of the connection from client port `remotePort`
// to our `localPort` before anything is written, so the client sees the
// connection end with no answer.
bool ShutdownConnection(int localPort, int remotePort) {
  for (const AcceptedSocket& socket : AcceptedSockets(localPort)) {
    if (socket.peerPort == remotePort) return ::shutdown(socket.fd, SHUT_RDWR) == 0;
  }
  return false;
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Unknown";
  }
}

// A peer may close its side once it has sent its whole request; httplib then
// takes the connection for gone and writes nothing. Such a peer is answered
// here, on its socket, and its connection ended.
void AnswerHalfClosedPeer(const httplib::Response& res) {
  const int fd = ConnectionPool::CurrentSocket();
  if (fd < 0) return;
  char probe = 0;
  if (::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT) != 0) return;  // more data, or none yet: still open
  std::string text = fmt::format("HTTP/1.1 {} {}\r\n", res.status, ReasonPhrase(res.status));
  for (const auto& [name, value] : res.headers) text += name + ": " + value + "\r\n";
  if (!res.has_header("Connection")) text += "Connection: close\r\n";
  if (!res.has_header("Content-Length")) text += fmt::format("Content-Length: {}\r\n", res.body.size());
  text += "\r\n" + res.body;
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(fd, SHUT_RDWR);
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
  int Start(int requestedPort, const fs::path& folder);
  void Stop();
  // What httplib has read: the checks before any body is read, the bodies
  // read within the limit, and the request with its body.
  std::optional<Reply> Gate(const httplib::Request& req) const;
  void ReadBodyAndHandle(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read);
  void Handle(const httplib::Request& req, const std::string& body, httplib::Response& res);
  void Refuse(const httplib::Request& req, httplib::Response& res, const Reply& reply);
  Reply Dispatch(const httplib::Request& req, const std::string& relative, const std::string& body,
                 std::int64_t& playerId);
  std::optional<Failure> TakeFailure(const std::string& method, const std::string& relative);
  void WaitUnlessStopping(int ms);
  std::int64_t Now();
  void Record(const httplib::Request& req, const std::string& body);

  Dispatcher dispatcher;
  ServerSettings requestedSettings;  // what SetSettings asked for
  ServerSettings settings;           // in force while running: requested, then the data folder's file
  std::string identityKey;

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
  if (!CreatePrivateFolder(folder)) {
    lastError = fmt::format("cannot create the data folder {}", folder.string());
    return -1;
  }
  settings = requestedSettings;
  std::error_code ec;
  if (fs::exists(folder / kSettingsFileName, ec)) {
    std::string problem = ReadSettingsFile(folder / kSettingsFileName, settings);
    if (!problem.empty()) {
      lastError = std::move(problem);
      return -1;
    }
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
  services = std::make_unique<Services>(Services{db, *catalogue, log, folder, [this] { return Now(); }, settings});
  // A new key on every start: only the program that started this server
  // (and so could ask for it) has it.
  identityKey = RandomHex(32);
  dispatcher.SetIdentityKey(identityKey);

  auto server = std::make_unique<httplib::Server>();
  server->new_task_queue = [this] {
    return new ConnectionPool(port, static_cast<std::size_t>(settings.connectionThreads),
                              std::chrono::milliseconds(settings.requestReadMs),
                              static_cast<std::size_t>(settings.peerReadingConnections),
                              std::chrono::milliseconds(settings.peerReadingGraceMs));
  };
  // httplib's default sets SO_REUSEPORT, which lets a second server bind the
  // same port and take a share of its connections. SO_REUSEADDR alone still
  // allows a quick restart on a fixed port.
  auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
  server->set_socket_options([listening](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    *listening = sock;
  });
  // One request per connection: an idle kept-alive connection would hold a
  // connection thread, and so Stop, for the keep-alive time.
  server->set_keep_alive_max_count(1);
  server->set_keep_alive_timeout(1);
  // Per read and write; the whole request has its own limit (ConnectionPool).
  server->set_read_timeout(5);
  server->set_write_timeout(5);
  server->set_payload_max_length(static_cast<std::size_t>(settings.maxBodyBytes));
  // Everything that can be judged from the request line and headers is
  // judged here, before httplib reads any body. A request with neither
  // Content-Length nor Transfer-Encoding has no body (RFC 9112), but this
  // httplib waits for one on POST, PUT and PATCH until its read time-out:
  // such requests are answered here too.
  server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (const std::optional<Reply> refusal = Gate(req)) {
      Refuse(req, res, *refusal);
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.has_header("Content-Length") || req.has_header("Transfer-Encoding")) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    Handle(req, {}, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  server->set_post_routing_handler([](const httplib::Request&, httplib::Response& res) { AnswerHalfClosedPeer(res); });
  // Faults httplib answers itself (a malformed request line, a path too
  // long) still get the envelope.
  server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    res.set_content(EnvelopeText(Fail(res.status, HttpErrorMessage(res.status))), "application/json");
  });
  const httplib::Server::Handler plain = [this](const httplib::Request& req, httplib::Response& res) {
    Handle(req, req.body, res);
  };
  // Bodies are read here, not by httplib, so that reading stops at the size
  // limit whatever the framing (a chunked body has no length to check first).
  const httplib::Server::HandlerWithContentReader reading =
      [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
        ReadBodyAndHandle(req, res, read);
      };
  server->Get(".*", plain);
  server->Post(".*", reading);
  server->Put(".*", reading);
  server->Patch(".*", reading);
  server->Delete(".*", reading);
  server->Delete(".*", plain);

  int bound = -1;
  if (requestedPort == 0) {
    bound = server->bind_to_any_port("127.0.0.1");
  } else if (server->bind_to_port("127.0.0.1", requestedPort)) {
    bound = requestedPort;
  }
  if (bound <= 0) return fail(fmt::format("cannot listen on 127.0.0.1:{}", requestedPort));
  // httplib listens with a queue of 5 connections; a burst of more (a few
  // slow peers and the game at once) would wait a second for a retry.
  if (*listening != INVALID_SOCKET) ::listen(*listening, kListenQueue);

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
  identityKey.clear();
  dispatcher.SetIdentityKey({});
  port = 0;
}

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// "127.0.0.1" or "localhost", with this server's port after a colon, or with
// no port when that is allowed.
bool IsOwnAuthority(std::string_view authority, int port, bool portless) {
  const std::size_t colon = authority.rfind(':');
  const std::string_view name = authority.substr(0, colon);
  if (!EqualsNoCase(name, "127.0.0.1") && !EqualsNoCase(name, "localhost")) return false;
  if (colon == std::string_view::npos) return portless;
  const auto given = ParseInteger(authority.substr(colon + 1), 1, 65535);
  return given && *given == port;
}

}  // namespace

std::optional<Reply> Server::Impl::Gate(const httplib::Request& req) const {
  // A web page must not reach the server: not through a name of its own that
  // resolves to loopback (DNS rebinding: the Host is that name), and not by
  // posting a form across origins (the browser names the page's origin).
  // Without a port the Host means port 80, which no browser would omit for
  // another port; the Origin of a page on port 80 is another origin.
  if (!IsOwnAuthority(req.get_header_value("Host"), port, true)) {
    return Fail(403, "This server answers only requests addressed to it on 127.0.0.1.");
  }
  if (req.has_header("Origin") && !(StartsWithNoCase(req.get_header_value("Origin"), "http://") &&
                                    IsOwnAuthority(req.get_header_value("Origin").substr(7), port, port == 80))) {
    return Fail(403, "Requests from web pages of other origins are refused.");
  }

  bool hasBody = req.has_header("Transfer-Encoding");
  if (req.has_header("Content-Length")) {
    const std::string text = req.get_header_value("Content-Length");
    const auto length = ParseInteger(text, 0, std::numeric_limits<std::int64_t>::max());
    if (!length || text.front() == '-') return Fail(400, "The Content-Length header is not valid.");
    if (*length > settings.maxBodyBytes) {
      return Fail(413, fmt::format("The request body is too large (at most {} bytes).", settings.maxBodyBytes));
    }
    hasBody = hasBody || *length > 0;
  }
  if (!hasBody) return std::nullopt;
  if (req.has_header("Content-Encoding") && !EqualsNoCase(req.get_header_value("Content-Encoding"), "identity")) {
    return Fail(415, "The request body must not be compressed.");
  }
  const std::string type = req.get_header_value("Content-Type");
  if (!type.empty() && !StartsWithNoCase(type, "application/x-www-form-urlencoded")) {
    return Fail(415, "The request body must be application/x-www-form-urlencoded.");
  }
  return std::nullopt;
}

void Server::Impl::ReadBodyAndHandle(const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& read) {
  const auto limit = static_cast<std::size_t>(settings.maxBodyBytes);
  std::string body;
  bool tooLarge = false;
  const bool whole = read([&](const char* data, std::size_t size) {
    if (size > limit - body.size()) {
      tooLarge = true;
      return false;
    }
    body.append(data, size);
    return true;
  });
  if (tooLarge) {
    Refuse(req, res, Fail(413, fmt::format("The request body is too large (at most {} bytes).", limit)));
  } else if (!whole) {
    Refuse(req, res, Fail(400, "The request body could not be read."));
  } else {
    Handle(req, body, res);
  }
}

void Server::Impl::Refuse(const httplib::Request& req, httplib::Response& res, const Reply& reply) {
  ConnectionPool::RequestRead();
  res.status = reply.status;
  res.set_content(EnvelopeText(reply), "application/json");
  log.Write(fmt::format("{} {} {} refused", req.method, OneLine(req.path), reply.status));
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

void Server::Impl::Record(const httplib::Request& req, const std::string& body) {
  std::lock_guard lock(stateMutex);
  if (!recording) return;
  ReceivedRequest got;
  got.method = req.method;
  got.path = req.path;
  const auto question = req.target.find('?');
  if (question != std::string::npos) got.query = req.target.substr(question + 1);
  got.body = body;
  got.contentType = req.get_header_value("Content-Type");
  if (auto form = Form::Parse(body)) got.fields = form->fields();
  received.push_back(std::move(got));
}

void Server::Impl::Handle(const httplib::Request& req, const std::string& body, httplib::Response& res) {
  // From here on the request is answered, however long that takes.
  ConnectionPool::RequestRead();
  const auto started = Clock::now();
  const bool underRoot = req.path.rfind(kApiRoot, 0) == 0;
  const std::string rootless = underRoot ? req.path.substr(std::string_view(kApiRoot).size()) : std::string();
  std::int64_t playerId = 0;

  if (underRoot) Record(req, body);
  std::optional<Failure> failure = underRoot ? TakeFailure(req.method, rootless) : std::nullopt;
  if (failure && failure->delayMs > 0) WaitUnlessStopping(failure->delayMs);

  if (failure && failure->dropConnection) {
    if (!ShutdownConnection(req.local_port, req.remote_port)) {
      // Not found: end the answer right after its headers instead.
      res.set_content_provider(
          1, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    }
    log.Write(fmt::format("{} {} dropped (injected)", req.method, OneLine(req.path)));
    return;
  }
  if (failure && failure->malformedBody) {
    res.status = failure->status != 0 ? failure->status : 200;
    res.set_content(R"({"code":200,"message":"Succ)", "application/json");
    log.Write(fmt::format("{} {} {} malformed (injected)", req.method, OneLine(req.path), res.status));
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
    log.Write(fmt::format("{} {} {} (injected)", req.method, OneLine(req.path), status));
    return;
  }

  const Reply reply = underRoot ? Dispatch(req, rootless, body, playerId) : Fail(404, "Not found.");
  res.status = reply.status;
  res.set_content(EnvelopeText(reply), "application/json");

  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
  log.Write(fmt::format("{} {} {} player={} {:.1f}ms", req.method, OneLine(req.path), reply.status, playerId,
                        static_cast<double>(micros) / 1000.0));
}

Reply Server::Impl::Dispatch(const httplib::Request& req, const std::string& relative, const std::string& body,
                             std::int64_t& playerId) {
  ApiRequest request;
  request.method = req.method;
  request.path = relative;
  if (const auto question = req.target.find('?'); question != std::string::npos) {
    request.query = req.target.substr(question + 1);
  }
  request.body = body;
  request.contentType = req.get_header_value("Content-Type");
  request.authorization = req.get_header_value("Authorization");
  request.identityKey = req.get_header_value(kIdentityKeyHeader);
  request.peer = req.remote_addr;
  std::lock_guard lock(handlerMutex);
  return dispatcher.Dispatch(*services, request, playerId);
}

Server::Server() : impl_(std::make_unique<Impl>()) {}

Server::Server(ServerSettings settings) : Server() { impl_->requestedSettings = std::move(settings); }

void Server::SetSettings(ServerSettings settings) { impl_->requestedSettings = std::move(settings); }

const ServerSettings& Server::settings() const { return running() ? impl_->settings : impl_->requestedSettings; }

const std::string& Server::identityKey() const { return impl_->identityKey; }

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
