/*
 * Converts the board's enums to and from their names through constant tables, and gives the
 * physics layers their names. The ingredient and order tables are indexed by enum value, so their
 * order must follow the enums. Obstacle values are bit sets with gaps, so that table stores value
 * and name pairs and is searched. Unknown input yields an empty name, None or -1 instead of an
 * error.
 */
#include "prep_rumble/RumbleTypes.h"

#include <array>
#include <charconv>
#include <utility>

#include "engine/Layers.h"

namespace PrepRumble {

namespace {

// The extra slot holds "None" at index 14. A new ingredient needs its enum value, its name at the
// same index and a higher kIngredientCount.
constexpr std::array<std::string_view, kIngredientCount + 1> kIngredientNames{
    "Beef", "EggPlant", "MentaikoSauce", "Nori", "Octopus", "Onion", "Rice", "Salmon",
    "Shoyu", "Squid", "Udon", "Uni", "Wasabi", "Yuzu", "None"};

// Lists only the single kinds and the named mixes. Caramel with Butter, value 5, works as flags
// but has no name here.
constexpr std::pair<ObstacleType, std::string_view> kObstacleNames[] = {
    {ObstacleType::None, "None"},
    {ObstacleType::Caramel, "Caramel"},
    {ObstacleType::Potato, "Potato"},
    {ObstacleType::PotatoCaramel, "PotatoCaramel"},
    {ObstacleType::Butter, "Butter"},
    {ObstacleType::PotatoCaramelButter, "PotatoCaramelButter"},
    {ObstacleType::Ice, "Ice"},
    {ObstacleType::PotatoCaramelIce, "PotatoCaramelIce"},
    {ObstacleType::ButterIce, "ButterIce"},
    {ObstacleType::CaramelButterIce, "CaramelButterIce"},
    {ObstacleType::PotatoButterIce, "PotatoButterIce"},
    {ObstacleType::Jelly, "Jelly"},
    {ObstacleType::PotatoCaramelJelly, "PotatoCaramelJelly"},
    {ObstacleType::ButterJelly, "ButterJelly"},
    {ObstacleType::CaramelButterJelly, "CaramelButterJelly"},
    {ObstacleType::PotatoButterJelly, "PotatoButterJelly"},
    {ObstacleType::CaramelIceJelly, "CaramelIceJelly"},
    {ObstacleType::PotatoIceJelly, "PotatoIceJelly"},
    {ObstacleType::ButterIceJelly, "ButterIceJelly"},
};

constexpr std::array<std::string_view, 8> kOrderNames{"Score",          "ItemCleared", "LinkageCompleted",
                                                      "ObstacleCleared", "ComboX",      "MaxItemInLinkage",
                                                      "FeverMode",      "SweepClearance"};

}  // namespace

std::string_view IngredientName(IngredientType type) {
  const int i = static_cast<int>(type);
  // The upper bound is inclusive because None, at kIngredientCount, has a name too; 15 gives an
  // empty view.
  return i >= 0 && i <= kIngredientCount ? kIngredientNames[static_cast<std::size_t>(i)] : std::string_view{};
}

IngredientType IngredientFromName(std::string_view name) {
  for (std::size_t i = 0; i < kIngredientNames.size(); ++i) {
    if (kIngredientNames[i] == name) return static_cast<IngredientType>(i);
  }
  return IngredientType::None;
}

std::string_view ObstacleName(ObstacleType type) {
  for (const auto& [value, name] : kObstacleNames) {
    if (value == type) return name;
  }
  return {};
}

ObstacleType ObstacleFromName(std::string_view name) {
  for (const auto& [value, text] : kObstacleNames) {
    if (text == name) return value;
  }
  // Text that is no known name is read as flags, so "5" gives Caramel and Butter. The whole text
  // must be a number: "5x", a negative, an empty or an overflowing value ends as None.
  int flags = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), flags);
  if (ec == std::errc() && end == name.data() + name.size() && flags >= 0) return static_cast<ObstacleType>(flags);
  return ObstacleType::None;
}

std::string_view OrderTypeName(OrderType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(kOrderNames.size()) ? kOrderNames[static_cast<std::size_t>(i)]
                                                             : std::string_view{};
}

// Returns an int because OrderType has no value that could stand for an unknown name; check for -1
// before casting.
int OrderTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kOrderNames.size(); ++i) {
    if (kOrderNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

void BoardLayers::Name() {
  engine::LayerMask::SetLayerName(Item, "RumbleItem");
  engine::LayerMask::SetLayerName(Obstacle, "RumbleObstacle");
  engine::LayerMask::SetLayerName(Clearance, "RumbleClearance");
  engine::LayerMask::SetLayerName(Blast, "RumbleBlast");
  engine::LayerMask::SetLayerName(Wall, "RumbleWall");
}

}  // namespace PrepRumble
