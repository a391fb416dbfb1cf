/*
 * Answers two questions about the game server's base URL: whether the device has a network towards
 * its host, and whether the server itself replies. The first is a local check on the host cut out
 * by HostOf; the second sends a real request and reports through a callback.
 */
#include "server/Internet/InternetUtils.h"

#include <utility>

#include "engine/Timers.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "server/ConstAPI.h"

bool InternetUtils::IsInternetNotAvailable() {
  return engine::Reachability::ToHost(HostOf(ConstAPI::URL())) == engine::NetworkReachability::NotReachable;
}

std::string InternetUtils::HostOf(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  std::string authority = url.substr(scheme + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // Drops user information before the port is cut: "user:pw@host:80" becomes "host:80", then
  // "host".
  if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  // Brackets come first because an IPv6 address holds colons itself: "[::1]:8080" gives "[::1]".
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    return close == std::string::npos ? std::string() : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

std::shared_ptr<engine::HttpRequest> InternetUtils::ProbeGameServer(std::function<void(bool answered)> done) {
  const std::string& base = ConstAPI::URL();
  if (base.empty()) {
    // Deferred by a timer so that done is not called before this function has returned, as with a
    // real request.
    engine::Timers::Register(
        0, [done = std::move(done)] {
          if (done) done(!IsInternetNotAvailable());
        },
        nullptr, true);
    return nullptr;
  }
  auto request = engine::HttpRequest::Create(engine::HttpVerb::Get, base);
  request->settings().connectTimeoutMs = kProbeConnectMs;
  request->settings().timeoutMs = kProbeTimeoutMs;
  request->SetHeader("Accept", "application/json");
  request->SetOnComplete([done = std::move(done)](engine::HttpRequest& ended) {
    if (done) done(ended.state() == engine::HttpRequestState::Finished);
  });
  request->Send();
  return request;
}
