/*
 * Builds a table with one rule set per level and answers lookups into it. GenerateData walks the
 * levels from 1 and fills each entry from static functions that map level bands to star counts,
 * thefts, limited plates and recipe odds. GroupOfDraw later turns a random draw into one of those
 * recipe groups, whose numbers are resolved against recipesAll. Shipped does this building once
 * and hands out the shared constant table.
 */
#include "minigames/Chirashi/LevelConfig.h"

#include <algorithm>

#include "minigames/Chirashi/Content.h"

namespace Chirashi {

bool GameConfig::CheckItemExis(IngredientItem item) const {
  return std::find(itemLimit.begin(), itemLimit.end(), item) != itemLimit.end();
}

int GameConfig::GetStar(int finishedBowls) const {
  // Tested from the top down, so the thresholds must not decrease from one star to three. With 5,
  // 9 and 15, a count of 14 fails the first test and passes the second, giving 2.
  if (finishedBowls >= threeStarRequest) return 3;
  if (finishedBowls >= twoStarRequest) return 2;
  if (finishedBowls >= oneStarRequest) return 1;
  return 0;
}

const RecipRatio* GroupOfDraw(const std::vector<RecipRatio>& groups, int r) {
  if (groups.empty()) return nullptr;
  int remaining = r;
  for (const RecipRatio& group : groups) {
    // With shares 60, 30 and 10, a draw of 65 leaves 5 after the first group and -25 after the
    // second, so the second group is returned.
    remaining -= group.ratio;
    // Strictly below zero: a group of ratio p takes exactly p of the values.
    if (remaining < 0) return &group;
  }
  return &groups.back();
}

void GameLevelConfigAsset::GenerateData() {
  // Cleared first so that a second call replaces the table instead of appending to it. Pointers
  // handed out by getGameConfigByLevelIdx do not survive such a call.
  GameConfigs.clear();
  for (int level = 1; level <= maxLevel; ++level) {
    GameConfig config;
    config.id = level;
    config.level = level;
    const StarRequest stars = GetStarRequestByLevel(level);
    config.oneStarRequest = stars.one;
    config.twoStarRequest = stars.two;
    config.threeStarRequest = stars.three;
    config.gameDuration = stars.seconds;
    config.RecipRatio = getRecipRatio(level);
    config.smackThief = getSmackThiefRequestByLevel(level);
    config.itemLimit = getItemLimitByLevel(level);
    GameConfigs.push_back(std::move(config));
  }
}

const GameConfig* GameLevelConfigAsset::getGameConfigByLevelIdx(int level) const {
  // The argument is a level number counted from 1, not an array index: level 1 reads entry 0, and
  // level 0 gives null.
  if (level < 1 || level > static_cast<int>(GameConfigs.size())) return nullptr;
  return &GameConfigs[static_cast<std::size_t>(level - 1)];
}

const RecipeItemData* GameLevelConfigAsset::GetItemDataByIdx(int k) const {
  if (k < 1 || k > static_cast<int>(recipesAll.size())) return nullptr;
  return &recipesAll[static_cast<std::size_t>(k - 1)];
}

GameLevelConfigAsset::StarRequest GameLevelConfigAsset::GetStarRequestByLevel(int level) {
  if (level <= 40) return {5, 9, 15, 60};
  if (level <= 80) return {5, 9, 15, 90};
  // From level 101 on the rounds are at least as demanding as levels 81 to
  // 100 (the counts never drop from one level to the next).
  return {6, 17, 25, 120};
}

int GameLevelConfigAsset::getSmackThiefRequestByLevel(int level) {
  if (level <= 20) return 0;
  if (level <= 40) return 3;
  return 5;
}

std::vector<IngredientItem> GameLevelConfigAsset::getItemLimitByLevel(int level) {
  std::vector<IngredientItem> out;
  auto append = [&out](const std::vector<IngredientItem>& group) { out.insert(out.end(), group.begin(), group.end()); };
  // The bands accumulate, each adding a group to those before it: none up to level 40, then 5
  // sauces, 8 plates from level 61, 12 from 81 and all 13 from 101.
  if (level <= 40) return out;
  append(getSauces());
  if (level <= 60) return out;
  append(getProtein());
  if (level <= 80) return out;
  append(getGarnish());
  if (level <= 100) return out;
  append(getChirashiMix());
  return out;
}

std::vector<RecipRatio> GameLevelConfigAsset::getRecipRatio(int level) {
  if (level <= 40) return {};
  // In each band with groups the shares add up to 100 and every recipe from 1 to 10 appears in
  // exactly one group. A share belongs to the whole group, not to each recipe in it.
  if (level <= 60) return {{{1, 2, 3, 4, 7, 9}, 70}, {{5, 6, 8, 10}, 30}};
  if (level <= 80) return {{{2, 3, 4, 10}, 60}, {{1, 7, 9}, 30}, {{5, 6, 8}, 10}};
  if (level <= 100) return {{{1, 5, 8, 10}, 60}, {{2, 3, 4, 6, 7, 9}, 40}};
  return {};
}

std::vector<IngredientItem> GameLevelConfigAsset::getSauces() {
  using I = IngredientItem;
  return {I::Mentaiko_Sauce, I::Umami_Sauce, I::Wasabi_Sauce, I::Sanshoku_Sauce, I::Kabayaki_Sauce};
}

std::vector<IngredientItem> GameLevelConfigAsset::getProtein() {
  using I = IngredientItem;
  return {I::Tamago, I::Unagi, I::Salmon_Slices};
}

std::vector<IngredientItem> GameLevelConfigAsset::getGarnish() {
  using I = IngredientItem;
  return {I::Spring_onion, I::Spicy_Lobster, I::Truffle_Garlic, I::Ikura};
}

std::vector<IngredientItem> GameLevelConfigAsset::getChirashiMix() { return {IngredientItem::Chirashi_Mix}; }

const GameLevelConfigAsset& GameLevelConfigAsset::Shipped() {
  // Built on the first call and kept for the rest of the program, so pointers into its entries
  // stay valid between rounds.
  static const GameLevelConfigAsset asset = [] {
    GameLevelConfigAsset a;
    a.GenerateData();
    a.recipesAll = ChirashiContent::Shipped().recipes;
    return a;
  }();
  return asset;
}

}  // namespace Chirashi
