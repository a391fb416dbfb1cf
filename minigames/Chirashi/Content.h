#pragma once
// The authored data of Vedovere Zizozi (content/minigames/chirashi.json):
// the recipes, each ingredient's pictures (recipe icon, plate, bowl layer
// by state) with the bowl's merge rules, the plates' stock and looks, the
// refill pop-ups' tuning and the level backgrounds.
#include <string>
#include <vector>

#include "minigames/Chirashi/LevelConfig.h"

namespace Chirashi {

// Added right after the layer's ingredient, `type` shows inside that layer in `state`.
struct ChirashiItemRecipeData {
  IngredientItem type = IngredientItem::None;
  int state = 0;
};

struct IngredientArt {
  IngredientItem type = IngredientItem::None;
  std::string icon;                   // the recipe strip's icon and the dragged copy
  std::string plate;                  // the plate's picture
  std::vector<std::string> bowl;      // the bowl layer's pictures for states 1, 2, ...
  std::vector<ChirashiItemRecipeData> merges;
};

struct ChirashiContent {
  std::vector<RecipeItemData> recipes;
  std::vector<IngredientArt> ingredients;
  std::string iconDefault = "chirashi_icon_unknown";
  int plateMax = 5;
  int plateThresholdLow = 0;   // t0: at or below, the plate looks empty
  int plateThresholdHigh = 2;  // t1: at or below, half full
  float plateRefillSeconds = 0.6f;
  float sauceFillSeconds = 2.5f;
  float swipeThreshold = 50.0f;
  float completionSeconds = 0.8f;
  float knifeOffsetEnd = -140.0f;
  float triggerDistance = 50.0f;
  float traceTolerance = 20.0f;
  int tracePoints = 3;
  int lineFadeSeconds = 1;
  struct Background {
    int id = 0;
    std::string sprite;
  };
  std::vector<Background> backgrounds;

  const IngredientArt* ArtOf(IngredientItem item) const;

  // Reads the file's text; throws std::runtime_error naming what is wrong.
  static ChirashiContent Parse(std::string_view text);
  // The shipped data; a round-less default (logged) when it cannot be read.
  static const ChirashiContent& Shipped();
};

}  // namespace Chirashi
