#pragma once
// The threads that serve the HTTP server's connections, and the bound on how
// long a peer may take to send its request.
//
// httplib reads a request with a time-out per read only, so a peer that
// trickles a header line every few seconds would hold a thread for ever;
// a few such peers would hold them all. Here every accepted connection must
// have sent its whole request (headers and body) within a time limit from
// when a thread takes it up; once it is past the limit, the connection is
// shut down, which ends the read on its thread. Request handling reports the end of reading with RequestRead.
// Answering takes as long as it takes.
//
// One peer address may have only so many connections still sending their
// request at once: beyond that, the ones that have been sending longest are
// cut, once they have been sending for a grace time (checked when a thread
// takes up another of its connections, and by the watcher). Slow peers that
// reconnect at once so never hold every thread for long, while a burst of
// requests sent whole, which a busy machine's threads may take a moment to
// read, is read before any of them could be cut.
//
// httplib hands the pool a connection's job without its socket, so the pool
// finds the socket itself when the job arrives (right after the accept, on
// the listener thread) among the process's descriptors, by the local port,
// and keeps a duplicate of it, which always names that connection.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace localserver {

// A socket of this process on the server's side of a connection to `port`.
struct AcceptedSocket {
  int fd = -1;
  unsigned long inode = 0;  // the socket's identity while it is open
  int peerPort = 0;
};
// Every such socket, found among the process's descriptors.
std::vector<AcceptedSocket> AcceptedSockets(int port);

class ConnectionPool final : public httplib::TaskQueue {
 public:
  // `port`: the server's own port, which tells its accepted sockets apart.
  ConnectionPool(int port, std::size_t threads, std::chrono::milliseconds readLimit, std::size_t peerReading,
                 std::chrono::milliseconds peerGrace);
  ~ConnectionPool() override;
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  void enqueue(std::function<void()> job) override;
  // Cuts the connections still sending their request, lets the others end,
  // and joins every thread.
  void shutdown() override;

  // On a connection's thread: its request has been read whole, so the time
  // limit no longer applies. Harmless on any other thread.
  static void RequestRead();
  // On a connection's thread: our own duplicate of its socket; -1 elsewhere
  // (and when the pool did not find the socket).
  static int CurrentSocket();

 private:
  struct Connection;
  struct Job {
    std::shared_ptr<Connection> connection;  // null when its socket was not found
    std::function<void()> run;
  };

  std::shared_ptr<Connection> FindAccepted();
  void Work();
  void Watch();
  void Cut(Connection& connection);
  // With the lock held: the peer's connections still reading beyond its
  // bound are cut, oldest first, those past the grace time.
  void BoundPeer(std::uint32_t peer);

  const int port_;
  const std::chrono::milliseconds readLimit_;
  const std::size_t peerReading_;
  const std::chrono::milliseconds peerGrace_;

  std::mutex mutex_;
  std::condition_variable jobReady_;
  std::condition_variable watchWake_;
  std::deque<Job> jobs_;
  std::vector<std::shared_ptr<Connection>> open_;
  bool stopping_ = false;
  bool joined_ = false;
  std::vector<std::thread> workers_;
  std::thread watcher_;
};

}  // namespace localserver
