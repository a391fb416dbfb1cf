#pragma once
// Whether the device has a network (to a given host), and a rough
// round-trip time to a host.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
const char* ToString(NetworkReachability value);

class Reachability {
 public:
  // One network interface as the reading sees it.
  struct Interface {
    bool hasAddress = false;  // an IPv4 or IPv6 address
    bool up = false;          // up and running
    bool loopback = false;
  };

  // The device's reading unless a test forced one: any network interface
  // other than loopback that is up and running with an address counts as a
  // local network (a desktop cannot tell a carrier link from any other).
  static NetworkReachability current();
  // The same for one host: a loopback host (localhost, 127.x.x.x, ::1) is
  // reached through the loopback interface alone, any other host through an
  // outside one. A forced answer holds for every host.
  static NetworkReachability ToHost(std::string_view host);
  // The rule itself, over a list of interfaces.
  static NetworkReachability Judge(const std::vector<Interface>& interfaces, bool loopbackHost);
  // localhost, 127.0.0.0/8 and ::1, with or without brackets.
  static bool IsLoopbackHost(std::string_view host);
  // Tests and the headless driver pin the answer until ClearForce.
  static void Force(NetworkReachability value);
  // Tests: the interfaces the reading sees instead of the device's, until
  // ClearForce (a forced answer still wins).
  static void ForceInterfaces(std::vector<Interface> interfaces);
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
