#pragma once
// The prefabs of the restaurant's bars and offers: the golden shells view
// (40011), the offline earnings view (40010), the level-up view (60001) and
// the player level view (40001); and the golden bags of the restaurant
// scene, whose spawn points and look the restaurant reads from
// content/restaurant/golden_bags.json.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Utilities::UI_Manager_System {
class ViewAssets;
}
namespace engine {
class Transform;
}
class GoldenShellsManager;

struct BarViewPrefabs {
  static constexpr const char* GoldenShells = "GoldenShellsView";
  static constexpr const char* OfflineEarnings = "OfflineEarningsView";
  static constexpr const char* LevelUp = "LevelUpView";
  static constexpr const char* PlayerLevel = "ShowPlayerLvView";
};

// Registers the four prefabs and adds the views to the catalogue.
void RegisterBarViews(Utilities::UI_Manager_System::ViewAssets& assets);

struct GoldenBagsLayout {
  std::vector<engine::Vector2> spawnPoints;
  engine::Vector2 bagSize{1.3f, 1.3f};
  std::string sprite = "Golden shell bag";
  engine::Color tint{1, 1, 1, 1};
  std::string destroyFxSprite = "Sparkles";
  int sortingOrder = 20000;
};
// content/restaurant/golden_bags.json; throws naming the file and member that is wrong.
GoldenBagsLayout ReadGoldenBags(const std::string& text);

// The manager with its spawn points and bag template, in the scene being built.
GoldenShellsManager* BuildGoldenShells(const GoldenBagsLayout& layout);
