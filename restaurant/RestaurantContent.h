#pragma once
// The restaurant scene as authored data: the room layout (content/restaurant/
// layout.json) and the normal customers' templates (customers.json), both
// compiled into the game. The scene builder reads them; positions are world
// units (x right, y up), offsets are from the piece's own position.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace RestaurantContent {

struct Box {
  engine::Vector2 center;
  engine::Vector2 size;
};

struct Backdrop {
  std::string name;  // also the placeholder sprite
  Box box;
  engine::Color tint;
};

struct WalkableArea {
  std::vector<engine::Vector2> outline;
  std::vector<std::vector<engine::Vector2>> holes;
};

// One piece of furniture, dining room or kitchen.
struct Piece {
  int id = 0;
  std::string name;      // the furniture id's name (Table1, Stove3, ...); style children are "<name> <style>"
  std::string category;  // "Table", "Stove", ...
  engine::Vector2 position;
  engine::Vector2 size;
  std::optional<engine::Vector2> obstacle;  // what customers walk around
  // "wall" and "floor" pieces lie flat behind the customers; others stand in the room.
  std::string mount;
  bool incentive = false;                         // customers visit it after their meal
  std::optional<engine::Vector2> incentivePoint;  // world: where a visiting customer stands
  engine::Vector2 shellPoint;                     // offset: where its shells land
  // Tables
  engine::Vector2 seat;
  engine::Vector2 dish;
  // Stoves
  engine::Vector2 fire, smoke, foodIcon;
  engine::Vector2 dishTarget;  // world: where a finished dish flies
};

struct Room {
  Box wall;
  Box floor;
};

struct Layout {
  std::vector<std::string> sortingLayers;
  float orthographicSize = 10;
  engine::Vector3 diningCamera;
  engine::Vector3 kitchenCamera;
  float cameraMoveSeconds = 0.45f;
  float navAgentRadius = 0.45f;
  float navCellSize = 0.1f;
  std::vector<WalkableArea> walkable;
  struct Area {
    std::string tag;
    Box box;
  };
  std::vector<Area> areas;
  std::vector<engine::Vector2> doors;
  engine::Vector2 queuePoint;
  // How many customers the queue holds: its slots stand on walkable ground,
  // leave the deck passable between the doors and keep clear of the HUD.
  int queueCapacity = 1;
  std::vector<engine::Vector2> hangoutPoints;
  std::map<int, engine::Vector2> specialWaitingPoints;               // by special customer id
  std::map<int, std::vector<engine::Vector2>> specialHangoutPoints;  // by special customer id
  std::vector<Backdrop> backdrop;
  Room restaurant;
  Room kitchen;
  engine::Vector2 alertRestaurant;
  engine::Vector2 alertKitchen;
  int moneyCapacity = 20;
  engine::Vector2 moneySize{0.6f, 0.6f};
  std::vector<Piece> restaurantFurniture;
  std::vector<Piece> kitchenFurniture;
};

struct CustomerTemplate {
  int id = 0;
  std::string name;
  int pool = 4;  // how many of this customer can be in the restaurant at once
  // Placeholder sprites per state: standing, walking, seated at a table, eating.
  std::string idle, walk, seated, eat;
};

struct Customers {
  float agentHeight = 2;
  float agentRadius = 0.5f;
  float agentAcceleration = 8;
  float agentAngularSpeed = 100;
  float agentStoppingDistance = 0.1f;
  engine::Vector2 size{1.1f, 1.6f};
  float triggerRadius = 0.3f;
  engine::Vector2 bubbleOffset;
  engine::Vector2 bubbleSize;
  engine::Vector2 recipeSize;
  std::vector<CustomerTemplate> customers;

  const CustomerTemplate* Find(int id) const;
};

// The style names every piece has a child for, in the children's order.
inline constexpr const char* kStyles[] = {"Wooden", "American", "Kawaii", "Cottage",
                                          "Jungle", "Japanese", "Christmas", "Rustic"};

// Read from text; throws std::runtime_error naming the file and what is wrong.
Layout ReadLayout(std::string_view json);
Customers ReadCustomers(std::string_view json);

// The compiled-in files, read once.
// The text of a file of content/restaurant/ compiled into the game; throws when it is not.
std::string_view EmbeddedText(std::string_view name);
const Layout& DefaultLayout();
const Customers& DefaultCustomers();

}  // namespace RestaurantContent
