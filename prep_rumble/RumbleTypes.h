#pragma once
// The board's vocabulary: the ingredients an icon shows, the obstacle kinds
// (bit flags, with the named mixes a round's orders use), the board frames,
// the order kinds, the tags and physics layers of the board's objects, and
// the empty base of what the player sees and touches on the board.
#include <string_view>

#include "engine/Object.h"

namespace PrepRumble {

enum class IngredientType : int {
  Beef = 0,
  EggPlant = 1,
  MentaikoSauce = 2,
  Nori = 3,
  Octopus = 4,
  Onion = 5,
  Rice = 6,
  Salmon = 7,
  Shoyu = 8,
  Squid = 9,
  Udon = 10,
  Uni = 11,
  Wasabi = 12,
  Yuzu = 13,
  None = 14,
};
inline constexpr int kIngredientCount = 14;

// "Beef", "EggPlant", ... "None"; "" outside the enum.
std::string_view IngredientName(IngredientType type);
// The type of a name; None for an unknown one.
IngredientType IngredientFromName(std::string_view name);

// An obstacle object carries one single kind; a round's orders name a mix.
enum class ObstacleType : int {
  None = 0,
  Caramel = 1,
  Potato = 2,
  PotatoCaramel = 3,
  Butter = 4,
  PotatoCaramelButter = 7,
  Ice = 8,
  PotatoCaramelIce = 11,
  ButterIce = 12,
  CaramelButterIce = 13,
  PotatoButterIce = 14,
  Jelly = 16,
  PotatoCaramelJelly = 19,
  ButterJelly = 20,
  CaramelButterJelly = 21,
  PotatoButterJelly = 22,
  CaramelIceJelly = 25,
  PotatoIceJelly = 26,
  ButterIceJelly = 28,
};

constexpr bool HasFlag(ObstacleType set, ObstacleType flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}
// The name of a single kind or a named mix; "" for any other value.
std::string_view ObstacleName(ObstacleType type);
// A name or a number (flags); None for an unknown name.
ObstacleType ObstacleFromName(std::string_view name);

enum class FrameType : int {
  LevelUnder20 = 0,
  LevelUnder40 = 1,
  LevelUnder60 = 2,
  LevelUnder80 = 3,
  LevelUnder100 = 4,
  LevelOver100 = 5,
  RoundTutorial = 6,
};

enum class OrderType : int {
  Score = 0,
  ItemCleared = 1,
  LinkageCompleted = 2,
  ObstacleCleared = 3,
  ComboX = 4,
  MaxItemInLinkage = 5,
  FeverMode = 6,
  SweepClearance = 7,
};
std::string_view OrderTypeName(OrderType type);
// -1 for an unknown name.
int OrderTypeFromName(std::string_view name);

// Tags the board's objects carry (a jelly icon switches to the obstacle tag).
struct RumbleTags {
  static constexpr const char* Item = "RumbleItem";
  static constexpr const char* Obstacle = "RumbleObstacle";
  static constexpr const char* Clearance = "RumbleClearance";
};

// Physics layers of the board: icons and obstacles take the pointer and fill
// places; blast areas (an icon's blast circle, a sweep's explosion) only
// report what enters them.
struct BoardLayers {
  static constexpr int Item = 8;
  static constexpr int Obstacle = 9;
  static constexpr int Clearance = 10;
  static constexpr int Blast = 11;
  static constexpr int Wall = 12;
  static constexpr int ItemAndObstacleMask = (1 << Item) | (1 << Obstacle);
  static constexpr int PointerMask = (1 << Item) | (1 << Obstacle) | (1 << Clearance);
  // Names the layers (a project setting; safe to call again).
  static void Name();
};

// The base of the three board objects the player sees and touches: icons,
// Clearance Sweeps and frames.
class RumbleItem : public engine::Component {};

// The mini-game's id on the server and in the round flags.
inline constexpr int kPrepRumbleGameId = 1;

}  // namespace PrepRumble
