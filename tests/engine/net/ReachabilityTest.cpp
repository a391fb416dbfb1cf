/*
 * Checks the reachability answers and the ping that times a TCP connect, mostly with forced
 * values, hand-made interface lists and loopback peers, so that little depends on the machine's
 * real network. Forced values are process-wide and override real readings until cleared, so the
 * fixture clears them after each test. The interface rules are tested through Judge, which takes
 * its list as an argument, before ToHost is tried on the real machine.
 */
#include "engine/net/Reachability.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/net/LoopbackPeers.h"

namespace {

using engine::NetworkReachability;
using engine::Ping;
using engine::Reachability;

class ReachabilityTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so a forced answer cannot leak into the next test.
  void TearDown() override {
    Reachability::ClearForce();
    Ping::ClearForce();
  }
};

TEST_F(ReachabilityTest, ForcedAnswerHoldsUntilCleared) {
  // Read before anything is forced, to compare with the reading after the clear.
  const NetworkReachability real = Reachability::current();
  EXPECT_FALSE(Reachability::isForced());
  for (auto value : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                     NetworkReachability::ReachableViaLocalAreaNetwork}) {
    Reachability::Force(value);
    EXPECT_TRUE(Reachability::isForced());
    EXPECT_EQ(Reachability::current(), value) << engine::ToString(value);
  }
  Reachability::ClearForce();
  EXPECT_FALSE(Reachability::isForced());
  EXPECT_EQ(Reachability::current(), real);
  // A desktop reading is never the carrier network.
  EXPECT_NE(real, NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(ReachabilityTest, AServerOnLoopbackIsReachedWithoutAnOutsideInterface) {
  using I = Reachability::Interface;
  // An interface counts only if it has an address and is up; the three unusable ones below each
  // break one of these conditions.
  const I loopback{.hasAddress = true, .up = true, .loopback = true};
  const I outside{.hasAddress = true, .up = true, .loopback = false};
  const I outsideDown{.hasAddress = true, .up = false, .loopback = false};
  const I loopbackDown{.hasAddress = true, .up = false, .loopback = true};
  const I outsideWithoutAddress{.hasAddress = false, .up = true, .loopback = false};
  struct Case {
    const char* name;
    std::vector<I> interfaces;
    bool loopbackHost;
    bool reachable;
  };
  // A loopback host is judged by loopback interfaces alone and an outside host by the others
  // alone. So {outside} with a loopback server is unreachable, although that interface works.
  const Case cases[] = {
      {"only loopback, a loopback server", {loopback}, true, true},
      {"only loopback, an outside server", {loopback}, false, false},
      {"loopback and outside, an outside server", {loopback, outside}, false, true},
      {"outside only, a loopback server", {outside}, true, false},
      {"loopback down, a loopback server", {loopbackDown, outside}, true, false},
      {"an outside interface down", {loopback, outsideDown}, false, false},
      {"an outside interface without address", {loopback, outsideWithoutAddress}, false, false},
      {"no interface at all", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A reachable loopback server is also reported as the local area network; it has no value of
    // its own.
    EXPECT_EQ(Reachability::Judge(c.interfaces, c.loopbackHost),
              c.reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
  }

  // The whole 127.x.x.x range counts, as do bracketed and IPv4-mapped forms and any letter case. A
  // name that merely begins with "localhost" does not, nor does an empty one.
  const std::pair<const char*, bool> hosts[] = {
      {"127.0.0.1", true}, {"127.1.2.3", true},  {"localhost", true},     {"LocalHost", true},
      {"::1", true},       {"[::1]", true},      {"::ffff:127.0.0.1", true}, {"128.0.0.1", false},
      {"10.0.0.1", false}, {"example.org", false}, {"localhost.example.org", false}, {"", false},
  };
  for (const auto& [host, loopbackHost] : hosts) {
    EXPECT_EQ(Reachability::IsLoopbackHost(host), loopbackHost) << host;
  }

  // This machine has a loopback interface, whatever else it has.
  EXPECT_EQ(Reachability::ToHost("127.0.0.1"), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Reachability::ToHost("example.org"), Reachability::current());
  // Comes last, since it would override the real readings compared above.
  Reachability::Force(NetworkReachability::NotReachable);
  EXPECT_EQ(Reachability::ToHost("127.0.0.1"), NetworkReachability::NotReachable) << "a forced answer holds for every host";
}

TEST_F(ReachabilityTest, ForcedPingsEndAtOnceOrNever) {
  // Forcing -1 gives a ping that is done but failed; zero is a valid time.
  for (int ms : {0, 200, 201, -1}) {
    Ping::Force(ms);
    Ping ping("203.0.113.1");
    EXPECT_TRUE(ping.isDone());
    EXPECT_EQ(ping.time(), ms);
  }
  Ping::ForcePending();
  Ping pending("203.0.113.1");
  EXPECT_FALSE(pending.isDone());
  // The time is -1 while pending as well as after a failure, so only isDone tells the two apart.
  EXPECT_EQ(pending.time(), -1);
  EXPECT_FALSE(pending.Wait(0));
}

TEST_F(ReachabilityTest, PingMeasuresATcpConnectOnLoopback) {
  nettest::SilentListener listener;  // connections complete in the kernel's queue
  Ping ping("127.0.0.1:" + std::to_string(listener.port()));
  // True means that the ping ended, not that it succeeded; the time decides that.
  ASSERT_TRUE(ping.Wait(3000));
  EXPECT_GE(ping.time(), 0);
  EXPECT_LT(ping.time(), 1000);

  // A refused connection is still an answer from the host.
  Ping refused("localhost:" + std::to_string(nettest::ClosedPort()));
  ASSERT_TRUE(refused.Wait(3000));
  // Zero or more counts as an answer, where a failed ping would give -1.
  EXPECT_GE(refused.time(), 0);
}

TEST_F(ReachabilityTest, PingWithoutAnAnswerFails) {
  nettest::FullListener full;  // the SYN is dropped: no answer at all
  // The ping's own limit of 100 is far below the 3000 of the Wait, so the Wait sees the ping give
  // up rather than running out itself.
  Ping ping("127.0.0.1:" + std::to_string(full.port()), 100);
  ASSERT_TRUE(ping.Wait(3000));
  EXPECT_EQ(ping.time(), -1);
}

TEST_F(ReachabilityTest, MalformedAddressesFailAtOnce) {
  // In turn: nothing at all, a port that is empty, not a number, zero or above 65535, a bracket
  // left open, and text after the closing bracket that is no port.
  for (const char* address : {"", "127.0.0.1:", "127.0.0.1:http", "127.0.0.1:0", "127.0.0.1:70000", "[::1", "[::1]x"}) {
    Ping ping(address);
    ASSERT_TRUE(ping.Wait(3000)) << address;
    EXPECT_EQ(ping.time(), -1) << address;
  }
}

}  // namespace
