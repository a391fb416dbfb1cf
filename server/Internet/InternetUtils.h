#pragma once
// The one test for a missing network; the request pipeline asks it before
// every send.
class InternetUtils {
 public:
  InternetUtils() = delete;
  // True exactly when the device reports no reachable network.
  static bool IsInternetNotAvailable();
};
