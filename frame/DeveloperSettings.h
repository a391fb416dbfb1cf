#pragma once
// The developer setting: off unless the program is started with
// --developer. Developer-only input (the mini-games' test keys) works only
// while it is on.
struct DeveloperSettings {
  static inline bool enabled = false;
};
