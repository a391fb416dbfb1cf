#pragma once
// The kinds of mission event the game reports to the server. The server
// reads a kind as the value's name in lower case ("clean_up_trash"), in the
// form field "type"; the numbers are the server's too.
#include <string>
#include <string_view>

enum class MissionId : int {
  CLEAN_UP_TRASH = 1,
  PLAY_MINI_GAME = 2,
  WATCH_AD = 3,
  CHASE = 4,
  INTERACT = 5,
  LOGIN = 6,
  PROMOTE_RESTAURANT = 7,
  SERVE_CUSTOMER = 101,
  PURCHASE = 102,
  HARVESTED = 103,
};

// The value's name in lower case, as the server reads it; the decimal
// number for a value that is not a kind.
inline std::string ToLowerName(MissionId id) {
  switch (id) {
    case MissionId::CLEAN_UP_TRASH: return "clean_up_trash";
    case MissionId::PLAY_MINI_GAME: return "play_mini_game";
    case MissionId::WATCH_AD: return "watch_ad";
    case MissionId::CHASE: return "chase";
    case MissionId::INTERACT: return "interact";
    case MissionId::LOGIN: return "login";
    case MissionId::PROMOTE_RESTAURANT: return "promote_restaurant";
    case MissionId::SERVE_CUSTOMER: return "serve_customer";
    case MissionId::PURCHASE: return "purchase";
    case MissionId::HARVESTED: return "harvested";
  }
  return std::to_string(static_cast<int>(id));
}
