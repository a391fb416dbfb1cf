#pragma once
// In-game notices made from the player's document in the cloud store: the
// recipes and islands that can now be unlocked. The player data keeps the
// ones already announced, so each is announced once.
#include <string>
#include <utility>

namespace Listener {

struct UnlockRecipe {
  std::string name;
  int id = 0;
  std::string message;

  UnlockRecipe() = default;
  UnlockRecipe(int id_, std::string name_, std::string message_)
      : name(std::move(name_)), id(id_), message(std::move(message_)) {}
};

struct UnlockIsland {
  std::string name;
  int id = 0;
  std::string message;

  UnlockIsland() = default;
  UnlockIsland(int id_, std::string name_, std::string message_)
      : name(std::move(name_)), id(id_), message(std::move(message_)) {}
  UnlockIsland(std::string name_, std::string message_) : name(std::move(name_)), message(std::move(message_)) {}
};

}  // namespace Listener
