#pragma once
// The rules of every Vedovere Zizozi round, by level: the bowls needed for
// one, two and three stars, the round's length, how many thefts the octopus
// may start, which ingredients run out on their plates, and the odds with
// which each bowl's recipe is drawn from groups of recipes. The table is
// made from fixed rules by level band (GenerateData); the recipes are
// authored data (content/minigames/chirashi.json).
#include <vector>

#include "minigames/Chirashi/IngredientItem.h"

namespace Chirashi {

// One recipe: its steps in the order they go into the bowl.
struct RecipeItemData {
  std::vector<IngredientItem> ingredients;
};

// A group of recipes (numbers from 1, positions in recipesAll) and its share in percent.
struct RecipRatio {
  std::vector<int> recipeId;
  int ratio = 0;
};

struct GameConfig {
  int id = 0;
  int level = 0;
  int oneStarRequest = 0;
  int twoStarRequest = 0;
  int threeStarRequest = 0;
  int gameDuration = 0;  // seconds
  std::vector<RecipRatio> RecipRatio;  // empty: any recipe
  int smackThief = 0;                  // the most thefts the octopus starts in a round
  std::vector<IngredientItem> itemLimit;

  // The ingredient's plate runs out in this level.
  bool CheckItemExis(IngredientItem item) const;
  // 3, 2, 1 or 0 stars for n finished bowls.
  int GetStar(int finishedBowls) const;
};

// The group a draw r (0 to 99) lands in: the groups share the hundred values
// in order, each exactly its ratio (with 70/30, r 0 to 69 is the first
// group). Null when there are no groups; the last group when the shares add
// up to less than r + 1.
const RecipRatio* GroupOfDraw(const std::vector<RecipRatio>& groups, int r);

class GameLevelConfigAsset {
 public:
  struct StarRequest {
    int one = 0, two = 0, three = 0, seconds = 0;
  };

  int maxLevel = 200;
  std::vector<GameConfig> GameConfigs;   // entry i is level i + 1
  std::vector<RecipeItemData> recipesAll;  // recipe k is entry k - 1

  // Rewrites the table: levels 1 to maxLevel from the rules below.
  void GenerateData();

  // The level's rules; null outside the table.
  const GameConfig* getGameConfigByLevelIdx(int level) const;
  // Recipe number k (from 1); null outside the list.
  const RecipeItemData* GetItemDataByIdx(int k) const;

  // The rules by level band.
  static StarRequest GetStarRequestByLevel(int level);
  static int getSmackThiefRequestByLevel(int level);
  static std::vector<IngredientItem> getItemLimitByLevel(int level);
  static std::vector<RecipRatio> getRecipRatio(int level);

  static std::vector<IngredientItem> getSauces();
  static std::vector<IngredientItem> getProtein();
  static std::vector<IngredientItem> getGarnish();
  static std::vector<IngredientItem> getChirashiMix();

  // The table the game ships: GenerateData over the authored recipes.
  static const GameLevelConfigAsset& Shipped();
};

}  // namespace Chirashi
