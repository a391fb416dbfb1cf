#pragma once
// Settings for developers only, all off unless the program is started with
// them (see `kavra --help`). Nothing a player does turns them on.
namespace DeveloperSettings {

// --developer: developer-only input (the mini-games' test keys) works only
// while this is on.
inline bool enabled = false;

// Island cards show unlocked and take taps whatever the server says. The
// server still refuses a visit to a locked island, so this only lets a
// developer try the refusal and the cards' looks.
inline bool unlockAllIslands = false;

}  // namespace DeveloperSettings
