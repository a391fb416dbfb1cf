#pragma once
// Keeps a stopped server's port while the server is away. Tests that stop
// the local server and start it again on its port (the game keeps the
// address it was given) would otherwise race every other program on the
// machine for the port: a server started on "any free port" or a client's
// outgoing connection may take it meanwhile, and the restart fails. The
// hold binds the port without listening, so a connection to it is refused,
// as to a server that is away.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cstdint>

namespace testsupport {

class PortHold {
 public:
  PortHold() = default;
  explicit PortHold(int port) { Hold(port); }
  PortHold(const PortHold&) = delete;
  PortHold& operator=(const PortHold&) = delete;
  ~PortHold() { Release(); }

  // Binds 127.0.0.1:port; false when it is taken already.
  bool Hold(int port) {
    Release();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<std::uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
      Release();
      return false;
    }
    return true;
  }
  // Lets the port go, just before the server starts on it again.
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool holding() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace testsupport
