#pragma once
// The authored layouts of the world map and of every island scene, read
// from content/world/ (map.json, islands.json). Positions on the map are
// canvas units along the strip of island cards; positions on an island are
// world units of that island's scene.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/nav/Navigation.h"
#include "server/Records/IslandId.h"

namespace Map {

struct CardLayout {
  IslandId id{};
  float x = 0;  // the card's left edge from the strip's start
  float y = 0;  // the card's middle above the strip's middle
  std::string sprite;
  engine::Vector2 location;  // where the ship lies, from the card's left-middle point
};

struct CloudLayout {
  std::string sprite;
  engine::Vector2 position;  // anchored at the screen's middle
  engine::Vector2 size;
  float speed = 50;
  float minX = -900;
  float maxX = 900;
};

// A drawn path of the ship between two islands, in strip units.
struct JourneyLayout {
  IslandId from{};
  IslandId to{};
  std::vector<engine::Vector2> points;
};

struct MapLayout {
  float stripWidth = 0;
  engine::Vector2 cardSize{560, 560};
  engine::Vector2 shipSize{200, 150};
  std::vector<CardLayout> cards;
  std::vector<CloudLayout> clouds;
  std::vector<JourneyLayout> journeys;
};

// The world map's layout (empty, with an error logged, when it cannot be read).
const MapLayout& WorldMapLayout();

}  // namespace Map

namespace Island {

struct SpotLayout {
  engine::Vector2 position;
  engine::Vector2 size;
  std::string sprite;
};

struct UnitLayout {
  std::string name;
  std::string sprite;
  engine::Vector2 position;
};

// A frame animation standing on the island: "waves" (Waves) or "flag" (AutoAnimation).
struct DecorationLayout {
  std::string kind;
  std::string sprite;  // frames are sprite0, sprite1, ...
  int frames = 1;
  engine::Vector2 position;
  engine::Vector2 size{1, 1};
  float timeForAFrame = 0.2f;
  int frameLastLonger = 0;
};

// The store view's page of a store island: its backdrop and how many slot
// buttons of each kind it lays out.
struct StorePage {
  std::string background;
  int specialButtons = 0;
  int normalButtons = 0;
};

struct IslandLayout {
  Map::IslandId id{};
  std::string background;
  engine::Vector2 backgroundSize{12, 22};
  std::vector<engine::NavArea> walkable;
  std::optional<SpotLayout> harvest;  // a harvest island's spot
  std::optional<SpotLayout> store;  // a store island's spot
  std::optional<StorePage> storePage;
  engine::Vector2 bearStart;
  float bearSpeed = 3.0f;
  float stoppingDistance = 0.1f;
  engine::Vector2 pathStart;
  engine::Vector2 pathEnd;
  std::vector<engine::Vector2> paws;  // in walking order, from the path's start
  std::vector<engine::Vector2> hangouts;
  std::vector<UnitLayout> units;
  float unitShowSeconds = 5;
  float unitHideSeconds = 3;
  std::vector<DecorationLayout> decorations;
};

// Every island's layout, in the order of the file.
const std::vector<IslandLayout>& IslandLayouts();
// The layout of one island, or null.
const IslandLayout* FindIslandLayout(Map::IslandId id);

}  // namespace Island
