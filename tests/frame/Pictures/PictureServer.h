/*
 * One helper opens a listening socket on a port picked by the system, and the rest is built on it:
 * a server that answers on its own thread, a listener that stays silent, and an address that
 * refuses connections. The test thread adds routes while the server thread looks them up, so the
 * route map is guarded by a mutex, and the stop flag and the request count are atomic.
 */
#pragma once
// A tiny loopback HTTP server for the picture tests: fixed answers by path,
// one request per connection, and a count of the requests it served. Also
// a listener that accepts connections but never answers, and BMP files
// made in memory.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace picturetest {

// The socket is already listening on return, so a client may connect before accept is called and
// wait in the queue. The caller owns the descriptor and has to close it.
inline int ListenOnLoopback(int* portOut) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, so tests running side by side do not collide. The
  // chosen number is read back with getsockname.
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  ::listen(fd, 16);
  socklen_t len = sizeof(addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *portOut = ntohs(addr.sin_port);
  return fd;
}

class PictureServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
  };

  PictureServer() {
    fd_ = ListenOnLoopback(&port_);
    // Started in the constructor's body, when the socket listens and the members declared after
    // the thread exist; Serve uses them straight away.
    thread_ = std::thread([this] { Serve(); });
  }
  ~PictureServer() {
    // The order matters: the flag is set, the shutdown ends a blocked accept, the thread is
    // joined, and the descriptor is closed last, so its number cannot be reused while the thread
    // still works with it.
    stopping_ = true;
    ::shutdown(fd_, SHUT_RDWR);  // wakes the accept
    thread_.join();
    ::close(fd_);
  }

  void Route(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(answer);
  }
  // The path is appended right after the port, so it must begin with a slash.
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int served() const { return served_; }

 private:
  void Serve() {
    while (!stopping_) {
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) break;
      std::string request;
      char buffer[2048];
      // A request may arrive in several pieces, so reading goes on until the blank line that ends
      // the headers. A body is not waited for, which suits the plain downloads of these tests.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      // The path stands between the first two spaces. In "GET /red.bmp HTTP/1.1" it starts at 4,
      // the next space is at 12, and 8 characters are taken.
      const std::size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      Answer answer{404, "no such picture", "text/plain"};
      {
        // Held while the answer is copied and released before sending, so a slow client does not
        // block Route.
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = routes_.find(path); it != routes_.end()) answer = it->second;
      }
      const std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                               (answer.status == 200 ? "OK" : "Error") + "\r\nContent-Type: " + answer.contentType +
                               "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                               "\r\nConnection: close\r\n\r\n";
      const std::string all = head + answer.body;
      ++served_;  // counted before the answer leaves, so a client that has it sees the count
      ::send(client, all.data(), all.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> served_{0};
  std::mutex mutex_;
  std::map<std::string, Answer> routes_;
};

// Accepts connections in the kernel's queue but never reads or answers.
class SilentListener {
 public:
  SilentListener() { fd_ = ListenOnLoopback(&port_); }
  ~SilentListener() { ::close(fd_); }
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port nobody listens on.
inline std::string RefusedUrl() {
  // Opening and closing a listener yields a port number that was free a moment ago, so a
  // connection to it is refused rather than left waiting.
  int port = 0;
  ::close(ListenOnLoopback(&port));
  return "http://127.0.0.1:" + std::to_string(port) + "/picture.bmp";
}

// A 24-bit BMP of one colour.
inline std::string Bmp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // BMP rows are padded to a multiple of four bytes: 30 pixels take 90 bytes and are stored in 92,
  // while 20 pixels take 60 and need no padding.
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
  std::string out;
  // BMP numbers are little-endian, so the low byte goes out first whatever the machine's own
  // order.
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  out += "BM";
  // The file header of 14 bytes and the info header of 40 come before the pixels. A 30 by 20
  // picture thus has 54 + 92 * 20 = 1894 bytes.
  u32(54 + pixelBytes);
  u32(0);
  u32(54);
  u32(40);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));
  u16(1);
  u16(24);
  u32(0);
  u32(pixelBytes);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // BMP stores a pixel as blue, green, red.
      out.push_back(static_cast<char>(b));
      out.push_back(static_cast<char>(g));
      out.push_back(static_cast<char>(r));
    }
    for (int p = width * 3; p < rowBytes; ++p) out.push_back('\0');
  }
  return out;
}

}  // namespace picturetest
