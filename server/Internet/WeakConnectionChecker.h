#pragma once
// Pings the configured address every few seconds and broadcasts "WeakConnect"
// with true when the ping failed or took longer than weakPingThreshold
// milliseconds, else with false. A ping that outlives `timeout` ends the
// watch (logged as "Ping timeout") until StopCheckingConnection is called.
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

class WeakConnectionChecker : public engine::Component {
 public:
  static constexpr float INTERVAL_BETWEEN_PINGS = 5;

  // A setting: the address to ping (host:port). Empty means the game server's
  // own host, so the game never reaches a host it was not given.
  std::string pingAddress;
  int timeout = 100;                        // milliseconds (game time)
  int weakPingThreshold = 200;              // milliseconds
  std::optional<engine::RoutineHandle> pingCoroutine;  // set from the start of a watch until it is stopped

  void OnEnable() override;

  void StartCheckingConnection();
  void StopCheckingConnection();

 private:
  engine::Routine CO_CheckPing();
  bool started_ = false;
};
