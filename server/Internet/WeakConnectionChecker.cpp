/*
 * Runs a coroutine that pings one address, broadcasts whether the connection is weak, waits and
 * starts over. The stored handle marks a watch as taken, so a second start does nothing until
 * StopCheckingConnection clears it.
 */
#include "server/Internet/WeakConnectionChecker.h"

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/net/Reachability.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "server/ConstAPI.h"

void WeakConnectionChecker::OnEnable() {
  if (started_) return;
  started_ = true;
  StartCheckingConnection();
}

void WeakConnectionChecker::StartCheckingConnection() {
  if (pingCoroutine) return;
  // An engine coroutine: it also ends when the object becomes inactive.
  pingCoroutine = StartCoroutine(CO_CheckPing());
}

void WeakConnectionChecker::StopCheckingConnection() {
  if (!pingCoroutine) return;
  StopCoroutine(*pingCoroutine);
  pingCoroutine.reset();
}

namespace {
// host:port of the game server's base URL ("http://127.0.0.1:8080/api/" -> "127.0.0.1:8080").
std::string ServerHostAndPort() {
  std::string url = ConstAPI::URL();
  const auto scheme = url.find("://");
  const bool https = url.rfind("https", 0) == 0;
  if (scheme != std::string::npos) url = url.substr(scheme + 3);
  url = url.substr(0, url.find('/'));
  if (url.empty()) return {};
  if (url.find(':') == std::string::npos) url += https ? ":443" : ":80";
  return url;
}
}  // namespace

engine::Routine WeakConnectionChecker::CO_CheckPing() {
  while (true) {
    // With no server configured there is nothing to reach: the ping fails.
    const std::string address = pingAddress.empty() ? ServerHostAndPort() : pingAddress;
    engine::Ping ping(address);
    const float start = engine::Time::time();
    // Waits frame by frame, so a pending ping does not block the game.
    while (!ping.isDone()) {
      if (engine::Time::time() - start >= static_cast<float>(timeout) / 1000.0f) {
        Utilities::DebugUtil::Log("Ping timeout");
        co_return;
      }
      co_await engine::NextFrame{};
    }
    const int ms = ping.time();
    // A failed ping reports -1, which is below any normal threshold and needs its own test; with
    // 200, a time of 200 sends false and 201 sends true.
    engine::Messenger::Broadcast(UIEvent::WeakConnect, ms == -1 || ms > weakPingThreshold);
    co_await engine::WaitForSeconds{INTERVAL_BETWEEN_PINGS};
  }
}
