#pragma once
// The endpoint families, one source file each. A family registers its paths
// with the router; adding one means a new file and a line in AddAllRoutes.
#include "local_server/Router.h"

#include <string_view>

namespace localserver {

// auth/send-email-otp, auth/verify-email-otp, auth/logout, DELETE me.
void AddAuthRoutes(Router& router);
// me/profile (all readings), me/statistic, me/used-skip-ad-ticket, v2/me/tutorial.
void AddMeRoutes(Router& router);
// configs.
void AddConfigRoutes(Router& router);
// world-map/islands.
void AddIslandRoutes(Router& router);

inline void AddAllRoutes(Router& router) {
  AddAuthRoutes(router);
  AddMeRoutes(router);
  AddConfigRoutes(router);
  AddIslandRoutes(router);
}

// Sign-in codes: four digits, valid for five minutes, five wrong tries.
inline constexpr int kOtpDigits = 4;
inline constexpr int kOtpLifetimeSeconds = 300;
inline constexpr int kOtpMaxAttempts = 5;

// The e-mail shape the sign-in view accepts: something without '@' or white
// space, '@', and a dotted part of the same kind; at most 254 characters.
bool IsValidEmail(std::string_view email);

}  // namespace localserver
