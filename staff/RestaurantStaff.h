#pragma once
// The staff bears in the restaurant scene, built from
// content/restaurant/staff.json: the roster, one bear per restaurant role
// with its agent, frames, accessory looks and hangout points, the sweeper's
// triggers and room, the floor's dirt registry, and the kitchen's walkable
// area for the chef. The scene master's staff hooks are given to the roster.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Manager {
class StaffController;
}

namespace StaffContent {

struct Frames {
  std::vector<std::string> idle, walking, working, chasing;
};

struct Accessory {
  int id = 0;
  Frames frames;
};

struct Bear {
  std::string role;
  engine::Vector2 init{};
  bool walks = true;
  std::vector<engine::Vector2> hangout;
  Frames frames;
  std::vector<Accessory> accessories;
};

struct Box {
  engine::Vector2 center{};
  engine::Vector2 size{};
};

struct Layout {
  std::vector<engine::Vector2> kitchenWalkable;
  engine::Vector2 size{1, 1};
  float frameTime = 0.25f;
  float stoppingDistance = 0.1f;
  float sweeperStoppingDistance = 1.0f;
  float triggerRadius = 0.5f;
  std::vector<Bear> bears;
  engine::Vector2 roomMin{}, roomMax{};
  std::vector<Box> sweeperTriggers;

  const Bear* Find(std::string_view role) const;
};

// Reads the text of a staff file; a fault names the member that is wrong.
Layout ReadStaff(std::string_view text);
// The staff file compiled into the game.
const Layout& DefaultStaff();

}  // namespace StaffContent

// Builds the staff into the scene being loaded and hands the scene master's
// staff hooks to the roster, which it returns.
Manager::StaffController* BuildRestaurantStaff(const StaffContent::Layout& layout);

// From now on every "Restaurant" scene that loads gets its staff.
void RegisterRestaurantStaff();
