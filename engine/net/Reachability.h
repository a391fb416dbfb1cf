#pragma once
// Whether the device has a network, and a rough round-trip time to a host.
#include <memory>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
const char* ToString(NetworkReachability value);

class Reachability {
 public:
  // The device's reading unless a test forced one: any network interface
  // other than loopback that is up and running with an address counts as a
  // local network (a desktop cannot tell a carrier link from any other).
  static NetworkReachability current();
  // Tests and the headless driver pin the answer until ClearForce.
  static void Force(NetworkReachability value);
  static void ClearForce();
  static bool isForced();
};

// A ping without raw sockets: the time a TCP connection to the address takes
// to be answered, measured on a background thread. A refused connection is an
// answer too (the host replied), so it counts; no answer within the time-out,
// an unreachable network or an unknown host read as a failure (-1).
//
// The address is a host name or an IP, with an optional port ("host:443",
// "10.0.0.1:53", "[::1]:8080"); without one, port 80 is tried.
class Ping {
 public:
  static constexpr int kDefaultPort = 80;
  static constexpr int kDefaultTimeoutMs = 4000;

  explicit Ping(std::string address, int timeoutMs = kDefaultTimeoutMs);

  const std::string& address() const { return address_; }
  bool isDone() const;
  // Milliseconds once done; -1 while running and after a failure.
  int time() const;
  // Blocks up to maxMs until the ping is done (tests and the headless driver
  // wait this way instead of sleeping); true when it is done.
  bool Wait(int maxMs) const;

  // Tests: every Ping made from now on ends at once with `ms` (-1 = failed),
  // or, after ForcePending, never ends; ClearForce measures for real again.
  static void Force(int ms);
  static void ForcePending();
  static void ClearForce();

  struct State;

 private:
  std::string address_;
  std::shared_ptr<State> state_;  // shared with the background attempt, which may outlive this object
};

}  // namespace engine
