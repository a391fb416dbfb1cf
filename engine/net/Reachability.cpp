/*
 * Answers two questions: whether an interface that could carry traffic is up, and how long a TCP
 * connection to an address takes to be answered. The reachability side reduces the interface list
 * to three flags per entry and lets Judge pick from them, after looking for a forced answer. A
 * Ping copies the forced mode when it is built, then either settles at once, stays pending, or
 * hands a State to a detached thread. That thread resolves, connects and calls Finish, while
 * isDone, time and Wait read the same State under its mutex.
 */
#include "engine/net/Reachability.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace engine {

const char* ToString(NetworkReachability value) {
  switch (value) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

// ---------------------------------------------------------------- Reachability

namespace {
// Guards both values below. It is not recursive, so Forced and ReadInterfaces each take and
// release it in turn, never one inside the other.
std::mutex gForceMutex;
std::optional<NetworkReachability> gForcedReachability;
std::optional<std::vector<Reachability::Interface>> gForcedInterfaces;

// Yields a list with one entry per address, not per interface. When the system call fails the list
// is empty, which Judge turns into NotReachable.
std::vector<Reachability::Interface> ReadInterfaces() {
  {
    std::lock_guard lock(gForceMutex);
    if (gForcedInterfaces) return *gForcedInterfaces;
  }
  std::vector<Reachability::Interface> found;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return found;
  for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
    // getifaddrs may list an interface without an address; reading its family would dereference
    // null.
    if (i->ifa_addr == nullptr) continue;
    const int family = i->ifa_addr->sa_family;
    const unsigned flags = i->ifa_flags;
    // Entries of other families, such as link-level ones, stay in the list with hasAddress false,
    // so Judge passes over them.
    found.push_back({.hasAddress = family == AF_INET || family == AF_INET6,
                     .up = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0,
                     .loopback = (flags & IFF_LOOPBACK) != 0});
  }
  ::freeifaddrs(list);
  return found;
}

std::optional<NetworkReachability> Forced() {
  std::lock_guard lock(gForceMutex);
  return gForcedReachability;
}
}  // namespace

NetworkReachability Reachability::current() {
  if (const auto forced = Forced()) return *forced;
  return Judge(ReadInterfaces(), false);
}

// The host only selects which interfaces count. It is not looked up or contacted, so an unknown
// name gets the same answer as a known one.
NetworkReachability Reachability::ToHost(std::string_view host) {
  if (const auto forced = Forced()) return *forced;
  return Judge(ReadInterfaces(), IsLoopbackHost(host));
}

NetworkReachability Reachability::Judge(const std::vector<Interface>& interfaces, bool loopbackHost) {
  // The loopback flag must equal the kind of host. With loopback up and the outside link down,
  // localhost is reachable and any other host is not.
  const bool found = std::any_of(interfaces.begin(), interfaces.end(), [loopbackHost](const Interface& i) {
    return i.hasAddress && i.up && i.loopback == loopbackHost;
  });
  return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool Reachability::IsLoopbackHost(std::string_view host) {
  // "[::1]" has 5 characters, so substr(1, 3) leaves "::1". The size test comes first because
  // front and back need a non-empty view.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::string lower(host);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "localhost" || lower.ends_with(".localhost")) return true;
  in_addr v4{};
  if (::inet_pton(AF_INET, lower.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (::inet_pton(AF_INET6, lower.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    // An IPv4 loopback address written as IPv6 (::ffff:127.0.0.1).
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
  }
  return false;
}

void Reachability::Force(NetworkReachability value) {
  std::lock_guard lock(gForceMutex);
  gForcedReachability = value;
}

void Reachability::ForceInterfaces(std::vector<Interface> interfaces) {
  std::lock_guard lock(gForceMutex);
  gForcedInterfaces = std::move(interfaces);
}

void Reachability::ClearForce() {
  std::lock_guard lock(gForceMutex);
  gForcedReachability.reset();
  gForcedInterfaces.reset();
}

// Reports a forced answer only; after ForceInterfaces alone this stays false.
bool Reachability::isForced() {
  std::lock_guard lock(gForceMutex);
  return gForcedReachability.has_value();
}

// ---------------------------------------------------------------- Ping

struct Ping::State {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool done = false;
  int ms = -1;

  // Sets the flag and the time under one lock, so a reader never sees done with the old time.
  // Waiters are woken after the unlock and can take the mutex straight away.
  void Finish(int result) {
    {
      std::lock_guard lock(mutex);
      done = true;
      ms = result;
    }
    changed.notify_all();
  }
};

namespace {

// What a forced Ping does: nothing (measure), end at once with a time, or never end.
enum class ForceMode { None, Result, Pending };
std::mutex gPingForceMutex;
ForceMode gPingForce = ForceMode::None;
int gPingForcedMs = -1;

struct Target {
  std::string host;
  std::string port;
};

// "host", "host:port", "1.2.3.4:53", "[::1]:80" or a bare IPv6 address.
std::optional<Target> ParseAddress(const std::string& address) {
  // Starts with the whole text as host and the default port. A bare "::1" has more than one colon,
  // matches neither branch below and keeps both.
  Target t{address, std::to_string(Ping::kDefaultPort)};
  if (address.empty()) return std::nullopt;
  if (address.front() == '[') {
    const auto close = address.find(']');
    if (close == std::string::npos) return std::nullopt;
    // For "[::1]:80" the bracket closes at index 4: the host is "::1", the rest is ":80" and the
    // port becomes "80".
    t.host = address.substr(1, close - 1);
    const std::string rest = address.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      t.port = rest.substr(1);
    }
  } else if (address.find(':') != std::string::npos && address.find(':') == address.rfind(':')) {
    t.host = address.substr(0, address.find(':'));
    t.port = address.substr(address.find(':') + 1);
  }
  // Runs before stoi, which would throw on an empty, non-numeric or huge text. What passes is at
  // most 99999, left for the range test below.
  if (t.host.empty() || t.port.empty() || t.port.size() > 5 ||
      t.port.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int port = std::stoi(t.port);
  if (port < 1 || port > 65535) return std::nullopt;
  return t;
}

// One TCP connection attempt; the connect time in ms, or -1.
int Measure(const std::string& address, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  // Taken before the name lookup, so lookup time comes off what is left for connecting: of 4000
  // ms, a 500 ms lookup leaves 3500.
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  const auto target = ParseAddress(address);
  if (!target) return -1;

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(target->host.c_str(), target->port.c_str(), &hints, &found) != 0) return -1;

  int result = -1;
  // Tries the resolved addresses in order until one answers, all against the same deadline.
  for (addrinfo* a = found; a != nullptr && result < 0; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // Restarted for each address, so the reported time leaves out the lookup and earlier failed
    // addresses.
    const auto start = Clock::now();
    int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
    int error = rc == 0 ? 0 : errno;
    if (rc != 0 && errno == EINPROGRESS) {
      // Stands unless poll reports the socket ready, so running out of time counts as no answer.
      error = ETIMEDOUT;
      for (;;) {
        // Worked out afresh each round, so a signal interrupting poll does not lengthen the total
        // wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0) {
          // A socket also turns ready when its connection fails; SO_ERROR tells success (0) from
          // refusal and other errors.
          socklen_t len = sizeof(error);
          if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
        }
        break;
      }
    }
    // Connected, or refused by the host: either way the host answered.
    if (error == 0 || error == ECONNREFUSED) {
      // Rounds down to whole milliseconds, so a fast answer may give 0. That is a success and ends
      // the loop, as only -1 means failure.
      result = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }
    ::close(fd);
    if (Clock::now() >= deadline) break;
  }
  ::freeaddrinfo(found);
  return result;
}

}  // namespace

Ping::Ping(std::string address, int timeoutMs) : address_(std::move(address)), state_(std::make_shared<State>()) {
  ForceMode mode;
  int forcedMs;
  {
    // Copied once here, so a later Force or ClearForce does not change a Ping that already exists.
    std::lock_guard lock(gPingForceMutex);
    mode = gPingForce;
    forcedMs = gPingForcedMs;
  }
  if (mode == ForceMode::Result) {
    state_->Finish(forcedMs);
    return;
  }
  if (mode == ForceMode::Pending) return;
  // Detached: name lookup cannot be cancelled, and a Ping dropped early must
  // not make its owner wait for it. The attempt keeps the shared state alive.
  try {
    // Captures copies and no this pointer, because the Ping may be destroyed before the thread
    // ends.
    std::thread([state = state_, address = address_, timeoutMs] { state->Finish(Measure(address, timeoutMs)); })
        .detach();
  } catch (const std::system_error&) {
    // No thread could be started; finishing as failed keeps Wait from blocking for a result that
    // would not come.
    state_->Finish(-1);
  }
}

bool Ping::isDone() const {
  std::lock_guard lock(state_->mutex);
  return state_->done;
}

int Ping::time() const {
  std::lock_guard lock(state_->mutex);
  return state_->done ? state_->ms : -1;
}

// The predicate is tested before sleeping and after each wake-up, so a finished Ping returns at
// once and a spurious wake-up does not count. Zero or less just polls.
bool Ping::Wait(int maxMs) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, std::chrono::milliseconds(std::max(0, maxMs)), [&] { return state_->done; });
}

void Ping::Force(int ms) {
  std::lock_guard lock(gPingForceMutex);
  gPingForce = ForceMode::Result;
  gPingForcedMs = ms;
}

void Ping::ForcePending() {
  std::lock_guard lock(gPingForceMutex);
  gPingForce = ForceMode::Pending;
}

void Ping::ClearForce() {
  std::lock_guard lock(gPingForceMutex);
  gPingForce = ForceMode::None;
  gPingForcedMs = -1;
}

}  // namespace engine
