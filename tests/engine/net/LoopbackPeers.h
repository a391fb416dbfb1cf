#pragma once
// Loopback peers for the network tests: an echoing HTTP server, a listener
// that never answers, one that never even completes a connection, and a
// port with nobody behind it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// Answers every GET, POST, PATCH and DELETE with a JSON echo of the request
// ({method, path, body, headers by lower-case name}) and the header "X-Echo: yes". Paths of the
// form /status/<code> answer with that status and the body "status <code>"; /bytes/<n> answers n
// bytes with their length announced, /chunked/<n> n bytes in chunks without it.
class EchoServer {
 public:
  EchoServer() {
    // One request per connection, so no kept-alive socket delays stop().
    server_.set_keep_alive_max_count(1);
    server_.new_task_queue = [] { return new httplib::ThreadPool(2); };
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Echo", "yes");
      if (req.path.rfind("/status/", 0) == 0) {
        res.status = std::stoi(req.path.substr(8));
        res.set_content("status " + req.path.substr(8), "text/plain");
        return;
      }
      if (req.path.rfind("/bytes/", 0) == 0) {
        res.set_content(std::string(std::stoul(req.path.substr(7)), 'x'), "text/plain");
        return;
      }
      if (req.path.rfind("/chunked/", 0) == 0) {
        const std::size_t total = std::stoul(req.path.substr(9));
        res.set_chunked_content_provider("text/plain", [total, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
          if (sent >= total) {
            sink.done();
            return true;
          }
          const std::string piece(std::min<std::size_t>(1000, total - sent), 'x');
          sent += piece.size();
          return sink.write(piece.data(), piece.size());
        });
        return;
      }
      nlohmann::json headers = nlohmann::json::object();
      // Names in lower case: they are case-insensitive on the wire.
      for (const auto& [name, value] : req.headers) {
        std::string lower = name;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        headers[lower].push_back(value);
      }
      nlohmann::json j = {{"method", req.method}, {"path", req.path}, {"body", req.body}, {"headers", headers}};
      res.set_content(j.dump(), "application/json");
    };
    server_.Get(".*", echo);
    server_.Post(".*", echo);
    server_.Patch(".*", echo);
    server_.Delete(".*", echo);
    // Bound and listening before the thread starts, so no request can arrive too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the accept loop runs, so wait for it (a few
    // microseconds) lest a short test's stop() leave the thread in accept().
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~EchoServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

inline int ListenOnLoopback(int backlog, int* portOut) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  ::listen(fd, backlog);
  socklen_t len = sizeof(addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *portOut = ntohs(addr.sin_port);
  return fd;
}

// Accepts connections in the kernel's queue but never reads or answers.
class SilentListener {
 public:
  SilentListener() { fd_ = ListenOnLoopback(16, &port_); }
  ~SilentListener() { ::close(fd_); }
  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A listener whose accept queue is full: the kernel drops further SYNs, so a
// new connection attempt hangs in the connect phase.
class FullListener {
 public:
  FullListener() {
    fd_ = ListenOnLoopback(0, &port_);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    for (int i = 0; i < 3; ++i) {
      const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
      fillers_.push_back(c);
    }
  }
  ~FullListener() {
    for (int c : fillers_) ::close(c);
    ::close(fd_);
  }
  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

// A loopback port that was just freed, so connecting to it is refused.
inline int ClosedPort() {
  int port = 0;
  ::close(ListenOnLoopback(1, &port));
  return port;
}

}  // namespace nettest
