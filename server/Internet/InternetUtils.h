#pragma once
// The one test for a missing network, which the request pipeline asks before
// every send, and the question whether the game server answers at all.
//
// The network is judged for the game server the program talks to: a server
// on loopback (the embedded one) is reached without any outside interface.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class HttpRequest;
}

class InternetUtils {
 public:
  InternetUtils() = delete;
  // True exactly when the device reports no network that reaches the game
  // server's host (ConstAPI::URL()).
  static bool IsInternetNotAvailable();
  // The host of a URL ("http://127.0.0.1:8080/api/" -> "127.0.0.1", IPv6
  // addresses with their brackets); empty when it has none.
  static std::string HostOf(const std::string& url);

  // Time limits of one probe, in milliseconds.
  static constexpr int kProbeConnectMs = 3000;
  static constexpr int kProbeTimeoutMs = 5000;
  // Asks the game server's base URL for anything: done(true) once any answer
  // arrives (whatever its status), done(false) when none comes (refused,
  // time-out, no network). It goes past the request pipeline: no view, no
  // in-flight entry, no callback of a caller. Without a base URL there is
  // nothing to ask and the network alone decides, on the next frame. The
  // request is returned (null without one) so its owner may abort it;
  // done runs on the main thread, inside a frame.
  static std::shared_ptr<engine::HttpRequest> ProbeGameServer(std::function<void(bool answered)> done);
};
