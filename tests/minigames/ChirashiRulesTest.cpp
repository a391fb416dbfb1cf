// The rules of Vedovere Zizozi that need no scene: the level table by band,
// the stars of a round, the recipe-group draw and the authored recipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "minigames/Chirashi/Content.h"
#include "minigames/Chirashi/LevelConfig.h"
#include "minigames/Chirashi/SceneUtilities.h"
#include "minigames/MiniGamesContent.h"

namespace minigametest {
namespace {

using Chirashi::GameConfig;
using Chirashi::GameLevelConfigAsset;
using Chirashi::IngredientItem;
using I = Chirashi::IngredientItem;

TEST(ChirashiLevelTable, TheBandEdgesCarryTheirRules) {
  GameLevelConfigAsset asset;
  asset.GenerateData();
  ASSERT_EQ(asset.GameConfigs.size(), 200u);
  // Each row gives the level, the bowls for one, two and three stars, the seconds, the thefts
  // allowed, and then the number of limited ingredients and of recipe groups. The rows stand in
  // pairs, the first and last level of a band, so a band edge that shifts by one level fails.
  struct Case {
    int level;
    int one, two, three, seconds, thefts;
    std::size_t limited;
    std::size_t groups;
  };
  // The two- and three-star counts never drop from one level to the next:
  // from 101 on they stay those of 81 to 100.
  const Case cases[] = {
      {1, 5, 9, 15, 60, 0, 0, 0},     {20, 5, 9, 15, 60, 0, 0, 0},    {21, 5, 9, 15, 60, 3, 0, 0},
      {40, 5, 9, 15, 60, 3, 0, 0},    {41, 5, 9, 15, 90, 5, 5, 2},    {60, 5, 9, 15, 90, 5, 5, 2},
      {61, 5, 9, 15, 90, 5, 8, 3},    {80, 5, 9, 15, 90, 5, 8, 3},    {81, 6, 17, 25, 120, 5, 12, 2},
      {100, 6, 17, 25, 120, 5, 12, 2}, {101, 6, 17, 25, 120, 5, 13, 0}, {200, 6, 17, 25, 120, 5, 13, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const GameConfig* config = asset.getGameConfigByLevelIdx(c.level);
    ASSERT_NE(config, nullptr);
    // The id and the level both equal the number asked for, so an offset of one in the lookup
    // would show here.
    EXPECT_EQ(config->id, c.level);
    EXPECT_EQ(config->level, c.level);
    EXPECT_EQ(config->oneStarRequest, c.one);
    EXPECT_EQ(config->twoStarRequest, c.two);
    EXPECT_EQ(config->threeStarRequest, c.three);
    EXPECT_EQ(config->gameDuration, c.seconds);
    EXPECT_EQ(config->smackThief, c.thefts);
    EXPECT_EQ(config->itemLimit.size(), c.limited);
    EXPECT_EQ(config->RecipRatio.size(), c.groups);
    int shares = 0;
    for (const auto& group : config->RecipRatio) shares += group.ratio;
    // The shares are percentages: where a level has groups they must add up to 100, or some draws
    // would land in no group. A level without groups adds up to 0.
    EXPECT_EQ(shares, c.groups == 0 ? 0 : 100);
  }
  // The rows above look at the band edges; this walk compares each level with the one before it
  // across the whole table.
  for (int level = 2; level <= 200; ++level) {
    const GameConfig* before = asset.getGameConfigByLevelIdx(level - 1);
    const GameConfig* now = asset.getGameConfigByLevelIdx(level);
    EXPECT_LE(before->twoStarRequest, now->twoStarRequest) << level;
    EXPECT_LE(before->threeStarRequest, now->threeStarRequest) << level;
  }
  // The groups are appended in their order: sauces, protein, garnish, the mix.
  EXPECT_EQ(asset.getGameConfigByLevelIdx(41)->itemLimit,
            (std::vector<IngredientItem>{I::Mentaiko_Sauce, I::Umami_Sauce, I::Wasabi_Sauce, I::Sanshoku_Sauce,
                                         I::Kabayaki_Sauce}));
  EXPECT_EQ(asset.getGameConfigByLevelIdx(200)->itemLimit.back(), I::Chirashi_Mix);
  // Level 61 limits eight ingredients, three more than the five sauces of level 41. Unagi is among
  // them and ikura is not.
  EXPECT_TRUE(asset.getGameConfigByLevelIdx(61)->CheckItemExis(I::Unagi));
  EXPECT_FALSE(asset.getGameConfigByLevelIdx(61)->CheckItemExis(I::Ikura));
  // Levels are counted from 1, so 0 and 201 lie just outside the table on either side and give no
  // configuration.
  EXPECT_EQ(asset.getGameConfigByLevelIdx(0), nullptr);
  EXPECT_EQ(asset.getGameConfigByLevelIdx(201), nullptr);

  // A second generation rewrites the table rather than adding to it.
  asset.maxLevel = 50;
  // Generating again with a limit of 50 must leave 50 entries; adding to the old table would leave
  // 250.
  asset.GenerateData();
  EXPECT_EQ(asset.GameConfigs.size(), 50u);
  EXPECT_EQ(asset.GameConfigs.back().level, 50);
}

TEST(ChirashiLevelTable, StarsByFinishedBowls) {
  const GameConfig& level1 = *GameLevelConfigAsset::Shipped().getGameConfigByLevelIdx(1);
  // A star is earned as soon as its count is reached: 4 bowls give none and 5 give one, 14 give
  // two and 15 give three. Going beyond the last count, as with 30, still gives three.
  const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {5, 1}, {8, 1}, {9, 2}, {14, 2}, {15, 3}, {30, 3}};
  for (const auto& [bowls, stars] : cases) EXPECT_EQ(level1.GetStar(bowls), stars) << bowls;
}

TEST(ChirashiLevelTable, EachRecipeGroupGetsExactlyItsShareOfTheHundredDraws) {
  for (int level : {41, 61, 81}) {
    const auto groups = GameLevelConfigAsset::getRecipRatio(level);
    std::map<const Chirashi::RecipRatio*, int> landed;
    // Every draw from 0 to 99 is made once and counted by the group it returns. A draw that found
    // no group would be counted under null and leave some group short of its ratio.
    for (int r = 0; r < 100; ++r) landed[Chirashi::GroupOfDraw(groups, r)] += 1;
    for (const auto& group : groups) EXPECT_EQ(landed[&group], group.ratio) << "level " << level;
  }
  const auto groups = GameLevelConfigAsset::getRecipRatio(41);
  // The first group of level 41 holds 70 of the hundred draws, 0 to 69, so 70 is the first draw of
  // the second group. The pointers are compared, which means the groups must be the very elements
  // of this vector.
  EXPECT_EQ(Chirashi::GroupOfDraw(groups, 69), &groups[0]);
  EXPECT_EQ(Chirashi::GroupOfDraw(groups, 70), &groups[1]);
  // With no groups to choose from the draw returns null, which the caller has to handle.
  EXPECT_EQ(Chirashi::GroupOfDraw({}, 5), nullptr);
}

TEST(ChirashiContent, TheShippedRecipesAndPicturesCoverTheTable) {
  const auto& content = Chirashi::ChirashiContent::Shipped();
  // The groups of the table name recipes 1 to 10; recipe 5 is the first lesson's.
  ASSERT_GE(content.recipes.size(), 10u);
  EXPECT_EQ(GameLevelConfigAsset::Shipped().recipesAll.size(), content.recipes.size());
  std::set<IngredientItem> used;
  for (const auto& recipe : content.recipes) {
    ASSERT_FALSE(recipe.ingredients.empty());
    used.insert(recipe.ingredients.begin(), recipe.ingredients.end());
  }
  // The set drops repeats, so its size equals the number of ingredients only when the recipes
  // together name as many different ones as there are plates.
  EXPECT_EQ(used.size(), Chirashi::AllIngredients().size()) << "every plate is needed by some recipe";
  for (IngredientItem item : Chirashi::AllIngredients()) {
    const Chirashi::IngredientArt* art = content.ArtOf(item);
    ASSERT_NE(art, nullptr) << Chirashi::IngredientName(item);
    EXPECT_FALSE(art->icon.empty());
    EXPECT_GE(art->bowl.size(), 2u) << "one portion and a double portion";
  }
  // Two steps in a row merge only where a layer has the rule for it.
  for (const auto& recipe : content.recipes) {
    // The loop starts at the second step because each step is compared with the one before it.
    for (std::size_t i = 1; i < recipe.ingredients.size(); ++i) {
      if (recipe.ingredients[i] != recipe.ingredients[i - 1]) continue;
      const auto& merges = content.ArtOf(recipe.ingredients[i])->merges;
      // A repeated step needs a merge rule naming its own type. Without one the second portion
      // would have no double picture to change to.
      EXPECT_TRUE(std::any_of(merges.begin(), merges.end(), [&](const auto& m) { return m.type == recipe.ingredients[i]; }));
    }
  }
  EXPECT_FALSE(minigamescontent::FileText("chirashi.json").empty());
}

TEST(ChirashiContent, AFileThatNamesWhatIsNotThereIsRefused) {
  const std::string base = R"({"recipes": [["Tamago"]], "plate": {"max": 5, "thresholds": [0, 2], "refill_seconds": 1},
    "refill": {"sauce_fill_seconds": 2, "swipe_threshold": 50, "completion_seconds": 1, "knife_offset_end": -140,
               "trigger_distance": 50, "trace_tolerance": 20, "trace_points": 3, "line_fade_seconds": 1},
    "ingredients": [INGREDIENTS]})";
  auto with = [&base](const std::string& ingredients) {
    std::string text = base;
    // The placeholder is 11 characters long and written in capitals, so the search passes over the
    // lower-case key with the same letters.
    text.replace(text.find("INGREDIENTS"), 11, ingredients);
    return text;
  };
  // The accepted entry comes first, to show that the surrounding text is valid and that the
  // refusals below come from the entries. Its merge leads to state 2, which its two bowl pictures
  // cover.
  EXPECT_NO_THROW(Chirashi::ChirashiContent::Parse(
      with(R"({"type": "Tamago", "icon": "i", "plate": "p", "bowl": ["a", "b"], "merges": [{"type": "Tamago", "state": 2}]})")));
  // Each entry has one mistake: a type that is no ingredient, a merge to state 2 with a single
  // bowl picture, and an ingredient without any bowl picture.
  const std::string refused[] = {
      R"({"type": "Tofu", "icon": "i", "plate": "p", "bowl": ["a"]})",
      R"({"type": "Tamago", "icon": "i", "plate": "p", "bowl": ["a"], "merges": [{"type": "Tamago", "state": 2}]})",
      R"({"type": "Tamago", "icon": "i", "plate": "p", "bowl": []})",
  };
  for (const std::string& entry : refused) {
    EXPECT_THROW(Chirashi::ChirashiContent::Parse(with(entry)), std::runtime_error) << entry;
  }
  // Text that is not complete JSON is reported with the same exception type as wrong content, so a
  // caller needs one handler for both.
  EXPECT_THROW(Chirashi::ChirashiContent::Parse("{"), std::runtime_error);
}

TEST(ChirashiContent, TheBackgroundOfALevelIsTheFirstEntryWithItsId) {
  // Level 41 is entered twice to show that the earlier entry wins; a level without an entry gives
  // an empty name and no error.
  Chirashi::Chirashi_BackgroundAsset asset{{{1, "first"}, {41, "market"}, {41, "second"}}};
  EXPECT_EQ(asset.GetBackgroundSelectLevelByLevel(41), "market");
  EXPECT_EQ(asset.GetBackgroundSelectLevelByLevel(2), "");
}

}  // namespace
}  // namespace minigametest
