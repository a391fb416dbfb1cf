#pragma once
// The server's ids of the mini-games. The value names also appear in the
// tutorial scheduler's round keys ("CHIRASHI-21"), so they keep their spelling.
//
// This lives in API::MiniGame, apart from the mini-game frame's own namespace
// MiniGame: write API::MiniGame::Id.

namespace API::MiniGame {

enum class Id : int {
  UNKNOWN = -1,
  PREP_RUMBLE = 1,
  FISH_RACE = 2,
  CHIRASHI = 3,
};

}  // namespace API::MiniGame
