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
void AddDocumentRoutes(Router& router);  // docs/kavra_staging/data[/users/{userID}], read-only
// Serving, shell claims, offline earnings, the golden bag, customer.
void AddRestaurantRoutes(Router& router);
// customer/{customerId}/visit (a special customer walks in) and /reward (the quiz and
// parcel customers, one reward per visit).
void AddVisitorRoutes(Router& router);
// v2/shop, shop/{itemId} (detail, unlock, upgrade, buy).
void AddShopRoutes(Router& router);
// v2/furniture, furniture/{furnitureId} (detail, unlock, upgrade, styles).
void AddFurnitureRoutes(Router& router);
// staff, staff/{staffId} (detail, upgrade).
void AddStaffRoutes(Router& router);
// world-map/islands/{islandId}: visiting, harvests and the island stores.
void AddIslandActionRoutes(Router& router);
// attendance (calendar, mark, makeup).
void AddAttendanceRoutes(Router& router);
// gift-code/redeem.
void AddGiftCodeRoutes(Router& router);
// premium-shop (list, free pearls for ads, transaction, buy) and the stand-in store (store/purchase).
void AddPremiumShopRoutes(Router& router);
// task and achievement (lists, rewards, progress).
void AddMissionRoutes(Router& router);
// mini-game (list, levels, play, round rewards, star rewards).
void AddMiniGameRoutes(Router& router);
// fish (kinds, stable, release, rest, upgrade, tutorial fish).
void AddFishRoutes(Router& router);
// gachapon (draws, accessories).
void AddGachaponRoutes(Router& router);
// cabin (rooms, shop, bought furniture).
void AddCabinRoutes(Router& router);

// dev/level: the developer's level keys, only with developer commands allowed.
void AddLevelRoutes(Router& router);

inline void AddAllRoutes(Router& router) {
  AddAuthRoutes(router);
  AddMeRoutes(router);
  AddConfigRoutes(router);
  AddIslandRoutes(router);
  AddRestaurantRoutes(router);
  AddVisitorRoutes(router);
  AddShopRoutes(router);
  AddFurnitureRoutes(router);
  AddStaffRoutes(router);
  AddIslandActionRoutes(router);
  AddAttendanceRoutes(router);
  AddGiftCodeRoutes(router);
  AddPremiumShopRoutes(router);
  AddMissionRoutes(router);
  AddMiniGameRoutes(router);
  AddFishRoutes(router);
  AddGachaponRoutes(router);
  AddCabinRoutes(router);
  AddDocumentRoutes(router);
  AddLevelRoutes(router);
}

// Sign-in codes have four digits; their lifetime and the limits on sending
// and guessing them are settings (Settings.h).
inline constexpr int kOtpDigits = 4;

// The e-mail shape the sign-in view accepts: something without '@' or white
// space, '@', and a dotted part of the same kind; at most 254 characters.
bool IsValidEmail(std::string_view email);

}  // namespace localserver
