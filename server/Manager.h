#pragma once
// Names shared by the scene managers: the scene the player is in, and the
// configuration keys that parts outside the player data read directly.

namespace Manager {

// Held in DataManager::currentScene; each scene's manager sets its own value
// when it becomes active. The island values carry the island scenes' names.
enum class CurrentScene : int {
  Restaurant = 0,
  PrepRumble = 1,
  KavraFujiSan = 2,
  BenjiRanch = 3,
  CaveIsland = 4,
  EasterNest = 5,
  InconvenientStore = 6,
  MapleTown = 7,
  ToyFare = 8,
  TropicalParadise = 9,
  WaterfallBoost = 10,
  ZeusCreek = 11,
  WorldMap = 12,
};

// Read through DataManager::GetConfigCore_Int with the default -1.
struct ConfigureKey {
  ConfigureKey() = delete;
  // Shells given for an accessory the player already owns.
  static constexpr const char* SHELL_FOR_DUPLICATED_ACCESSORY = "DUPLICATED_ACCESSORY_SHELL_PRICE";
  // Pearls that end a fish's cool-down.
  static constexpr const char* PEARL_COST_REFRESH_FISH_COOLDOWN = "REFRESH_FISH_COOLDOWN_PRICE";
};

}  // namespace Manager
