#include "local_server/Connections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// The descriptor scans below look at every descriptor of the process while
// other threads open and close theirs. That is by design: a descriptor is
// taken only once it is checked to be a socket accepted on our port, and we
// keep our own duplicate of it. The thread checker would otherwise report
// each look as a race with the other threads' descriptors (and can fail
// while building that report), so the scans tell it to skip their reads.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KAVRA_THREAD_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define KAVRA_THREAD_CHECKED 1
#endif
#ifdef KAVRA_THREAD_CHECKED
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

namespace localserver {
namespace {

struct DescriptorScan {
#ifdef KAVRA_THREAD_CHECKED
  DescriptorScan() { AnnotateIgnoreReadsBegin(__FILE__, __LINE__); }
  ~DescriptorScan() { AnnotateIgnoreReadsEnd(__FILE__, __LINE__); }
#else
  DescriptorScan() = default;
#endif
  DescriptorScan(const DescriptorScan&) = delete;
  DescriptorScan& operator=(const DescriptorScan&) = delete;
};

using Clock = std::chrono::steady_clock;

// The peer's port when fd is our side of a connection to local `port`, else 0.
// The peer's IPv4 address (host order) of a connected socket; 0 when unknown.
std::uint32_t PeerAddressOf(int fd) {
  sockaddr_in peer{};
  socklen_t length = sizeof(peer);
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET) return 0;
  return ntohl(peer.sin_addr.s_addr);
}

int PeerPortOf(int fd, int port) {
  sockaddr_in local{};
  socklen_t length = sizeof(local);
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET ||
      ntohs(local.sin_port) != port) {
    return 0;
  }
  // The listening socket has no peer.
  sockaddr_in peer{};
  length = sizeof(peer);
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET) return 0;
  return ntohs(peer.sin_port);
}

bool IsAcceptedSocket(int fd, int port) { return PeerPortOf(fd, port) != 0; }

}  // namespace

std::vector<AcceptedSocket> AcceptedSockets(int port) {
  [[maybe_unused]] DescriptorScan scan;
  std::vector<AcceptedSocket> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (const std::exception&) {
      continue;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
    const int peerPort = PeerPortOf(fd, port);
    if (peerPort != 0) found.push_back({fd, static_cast<unsigned long>(info.st_ino), peerPort});
  }
  return found;
}

struct ConnectionPool::Connection {
  int fd = -1;  // our own duplicate of the socket, so it is always this connection's
  unsigned long inode = 0;
  std::uint32_t peer = 0;  // the peer's address
  // When a thread began to read its request; the time a connection waits for
  // a free thread is not its peer's doing. Guarded by the pool's lock.
  std::optional<Clock::time_point> served;
  std::atomic<bool> read{false};
  bool cut = false;

  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {
thread_local std::atomic<bool>* tRequestRead = nullptr;
thread_local int tSocket = -1;
}  // namespace

ConnectionPool::ConnectionPool(int port, std::size_t threads, std::chrono::milliseconds readLimit,
                               std::size_t peerReading, std::chrono::milliseconds peerGrace)
    : port_(port),
      readLimit_(readLimit),
      peerReading_(std::max<std::size_t>(peerReading, 1)),
      peerGrace_(std::max(peerGrace, std::chrono::milliseconds(0))) {
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) workers_.emplace_back([this] { Work(); });
  watcher_ = std::thread([this] { Watch(); });
}

ConnectionPool::~ConnectionPool() { shutdown(); }

void ConnectionPool::RequestRead() {
  if (tRequestRead != nullptr) tRequestRead->store(true);
}

int ConnectionPool::CurrentSocket() { return tSocket; }

std::shared_ptr<ConnectionPool::Connection> ConnectionPool::FindAccepted() {
  // Called with the lock held, right after the accept: the one socket to our
  // port that is not a known connection is the new one. An accept takes the
  // lowest free descriptor, so counting up finds it after about as many
  // descriptors as the process holds.
  const long most = std::min<long>(::sysconf(_SC_OPEN_MAX), 1 << 16);
  [[maybe_unused]] DescriptorScan scan;
  for (int fd = 0; fd < most; ++fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
    const auto inode = static_cast<unsigned long>(info.st_ino);
    if (std::any_of(open_.begin(), open_.end(), [&](const auto& c) { return c->inode == inode; })) continue;
    if (!IsAcceptedSocket(fd, port_)) continue;
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return nullptr;
    auto connection = std::make_shared<Connection>();
    connection->fd = copy;
    connection->inode = inode;
    connection->peer = PeerAddressOf(copy);
    return connection;
  }
  return nullptr;
}

void ConnectionPool::enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    std::shared_ptr<Connection> connection = FindAccepted();
    if (connection) open_.push_back(connection);
    jobs_.push_back({std::move(connection), std::move(job)});
  }
  jobReady_.notify_one();
  watchWake_.notify_one();
}

void ConnectionPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      jobReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left to serve
      job = std::move(jobs_.front());
      jobs_.pop_front();
      if (job.connection) {
        job.connection->served = Clock::now();
        BoundPeer(job.connection->peer);
      }
    }
    tRequestRead = job.connection ? &job.connection->read : nullptr;
    tSocket = job.connection ? job.connection->fd : -1;
    job.run();
    tRequestRead = nullptr;
    tSocket = -1;
    if (job.connection) {
      std::lock_guard lock(mutex_);
      std::erase(open_, job.connection);
    }
  }
}

void ConnectionPool::BoundPeer(std::uint32_t peer) {
  std::vector<Connection*> reading;
  for (const auto& c : open_) {
    if (c->peer == peer && c->served && !c->read && !c->cut) reading.push_back(c.get());
  }
  if (reading.size() <= peerReading_) return;
  std::sort(reading.begin(), reading.end(), [](const Connection* a, const Connection* b) { return *a->served < *b->served; });
  const auto now = Clock::now();
  for (std::size_t i = 0; i + peerReading_ < reading.size() && now - *reading[i]->served >= peerGrace_; ++i) {
    Cut(*reading[i]);
  }
}

void ConnectionPool::Cut(Connection& connection) {
  connection.cut = true;
  // Ends any read or write on the connection's thread at once.
  ::shutdown(connection.fd, SHUT_RDWR);
}

void ConnectionPool::Watch() {
  // Often enough that a peer is cut soon after its limit.
  const auto tick = std::clamp<std::chrono::milliseconds>(readLimit_ / 10, std::chrono::milliseconds(10),
                                                          std::chrono::milliseconds(250));
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (open_.empty()) {
      watchWake_.wait(lock, [this] { return stopping_ || !open_.empty(); });
      continue;
    }
    watchWake_.wait_for(lock, tick);
    const auto now = Clock::now();
    std::vector<std::uint32_t> peers;
    for (const auto& connection : open_) {
      if (connection->cut || connection->read || !connection->served) continue;
      if (now - *connection->served >= readLimit_) {
        Cut(*connection);
      } else if (std::find(peers.begin(), peers.end(), connection->peer) == peers.end()) {
        peers.push_back(connection->peer);
      }
    }
    // A peer's share, for connections that were young when the last was taken up.
    for (std::uint32_t peer : peers) BoundPeer(peer);
  }
}

void ConnectionPool::shutdown() {
  {
    std::lock_guard lock(mutex_);
    if (joined_) return;
    stopping_ = true;
    // The server is stopping: a peer still sending its request gets no answer.
    for (const auto& connection : open_) {
      if (!connection->cut && !connection->read) Cut(*connection);
    }
  }
  jobReady_.notify_all();
  watchWake_.notify_all();
  for (auto& worker : workers_) worker.join();
  watcher_.join();
  std::lock_guard lock(mutex_);
  joined_ = true;
}

}  // namespace localserver
