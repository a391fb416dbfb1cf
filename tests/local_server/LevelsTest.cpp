// The player's level on the local server: the experience each level needs,
// the experience the game's acts earn, the level-up and the islands it
// opens, what the player's document shows of it, and the developer's
// level keys.
#include "GameFixture.h"

#include "local_server/Catalogue.h"
#include "local_server/families/Content.h"
#include "local_server/families/Levels.h"

#include <functional>
#include <stdexcept>

namespace localservertest::game {
namespace {

using localserver::GameContent;
using localserver::LevelRules;
using nlohmann::json;

// The JSON gives three steps and the call names 20 as the last level. From a step with
// more_per_level the need grows by that amount for each level past the step's first one: level 6
// needs 500 + 1 * 100 = 600 and level 19 needs 500 + 14 * 100 = 1900.
TEST(LevelRulesTest, EachLevelNeedsItsStepsExperienceAndTheLastLevelNeedsNone) {
  GameContent content;
  localserver::ReadLevels(json::parse(R"({"acts": {"serve": 2},
      "steps": [{"from": 1, "experience": 30}, {"from": 2, "experience": 100},
                {"from": 5, "experience": 500, "more_per_level": 100}],
      "islands": []})"),
                          20, content);
  const LevelRules& rules = content.levels;
  const struct {
    int level;
    std::int64_t toNext;
  } cases[] = {
      {1, 30}, {2, 100}, {4, 100},  // a step holds until the next one
      {5, 500}, {6, 600}, {19, 1900},
      {20, 0}, {21, 0},             // the last level, and above it
      {0, 30},                      // below the first level: the first step
  };
  for (const auto& c : cases) EXPECT_EQ(rules.ToNext(c.level), c.toNext) << "level " << c.level;
  EXPECT_EQ(rules.ForAct("serve"), 2);
  // An act the file does not name earns nothing and is no error.
  EXPECT_EQ(rules.ForAct("juggling"), 0);
}

TEST(LevelRulesTest, AFaultyLevelsFileIsRefused) {
  // Each text breaks one rule and is otherwise plain: no steps at all, a first step that does not
  // start at level 1, two steps from one level, a need of 0, an act with negative experience, an
  // island at level 1 and an island at 99, above the last level of 20.
  const char* faulty[] = {
      R"({"acts": {}, "steps": [], "islands": []})",
      R"({"acts": {}, "steps": [{"from": 2, "experience": 10}], "islands": []})",
      R"({"acts": {}, "steps": [{"from": 1, "experience": 10}, {"from": 1, "experience": 20}], "islands": []})",
      R"({"acts": {}, "steps": [{"from": 1, "experience": 0}], "islands": []})",
      R"({"acts": {"serve": -1}, "steps": [{"from": 1, "experience": 10}], "islands": []})",
      R"({"acts": {}, "steps": [{"from": 1, "experience": 10}], "islands": [{"island": 7, "level": 1}]})",
      R"({"acts": {}, "steps": [{"from": 1, "experience": 10}], "islands": [{"island": 7, "level": 99}]})",
  };
  for (const char* text : faulty) {
    // New content for each text, so nothing read from one faulty file can affect the next.
    GameContent content;
    EXPECT_THROW(localserver::ReadLevels(json::parse(text), 20, content), std::runtime_error) << text;
  }
  // An island the island list does not hold.
  const GameContent embedded = localserver::Catalogue::LoadEmbedded().content();
  // ReadLevels writes into the content it is given, so it gets a copy that already holds the real
  // island list. Level 3 lies within the 20 levels, which leaves the island's id as the reason for
  // the refusal.
  GameContent content = embedded;
  EXPECT_THROW(localserver::ReadLevels(json::parse(R"({"acts": {}, "steps": [{"from": 1, "experience": 10}],
                                                       "islands": [{"island": 5, "level": 3}]})"),
                                       20, content),
               std::runtime_error);
}

// The game's own numbers: the first level comes with the first-day
// tutorial's two purchases and a few serves, and every later level needs
// more than the one before.
TEST(LevelRulesTest, TheFirstLevelTakesAFewServesAndTheLaterOnesMore) {
  const localserver::Catalogue catalogue = localserver::Catalogue::LoadEmbedded();
  const LevelRules& rules = catalogue.content().levels;
  EXPECT_EQ(rules.lastLevel, 150);
  // What the tutorial earns: two furniture purchases and one serve, 2 * 10 + 2 = 22 with the
  // experience the tests below see.
  const std::int64_t tutorial = 2 * rules.ForAct(localserver::act::kUnlockFurniture) + rules.ForAct("serve");
  // Adding one serve's experience less 1 before dividing rounds up, because a part of a serve
  // cannot be played. With 30 needed and 22 earned this is (8 + 2 - 1) / 2 = 4 more serves.
  const std::int64_t serves = (rules.ToNext(1) - tutorial + rules.ForAct("serve") - 1) / rules.ForAct("serve");
  // More than zero means the tutorial alone does not reach level 2.
  EXPECT_GT(serves, 0);
  EXPECT_LE(serves, 10) << "level 2 in the first minutes";
  // Starts at 2 because each level is compared with the one before, and stops short of the last
  // level, whose need is 0 and would break the rise.
  for (int level = 2; level < rules.lastLevel; ++level) {
    EXPECT_GT(rules.ToNext(level), rules.ToNext(level - 1)) << "level " << level;
  }
}

// Drives one player through the server's own requests and looks at the level from two sides.
// Level() reads the profile, which has the new level at once. Levels() reads the player's
// document, where the first read after an earned level-up still shows the old level with a full
// bar, so the number and order of document reads matter in these tests.
class LevelsTest : public GameTest {
 protected:
  json Document() const { return DataOf(Read("docs/kavra_staging/data/users/" + std::to_string(playerId)), "doc"); }
  // All four values come from a single read of the document. Reading it once per field could mix
  // the full bar of the old level with the numbers of the new one.
  json Levels() const {
    const json doc = Document();
    return {{"level", doc.at("fields").at("current_level")},
            {"next", doc.at("fields").at("next_level")},
            {"xp", doc.at("fields").at("current_xp")},
            {"need", doc.at("fields").at("xp_to_up_level")}};
  }
  int Level() const { return Profile().at("level").get<int>(); }
  // A dish is prepared before it is served, so every call makes both requests. The check on the
  // first is an EXPECT because an ASSERT cannot be used in a function that returns a value.
  json Serve(const char* table = "178") const {
    EXPECT_EQ(Patch("shop/53/prep-serve").status, 200);
    return DataOf(Patch("v2/shop/53/serve", {{"customer_id", "1"}, {"table_id", table}}), "serve");
  }
  bool IslandOpen(int id) const {
    for (const json& island : DataOf(Read("world-map/islands"), "islands")) {
      if (island.at("id") == id) return island.at("is_unlocked").get<bool>();
    }
    // A missing island fails the test here. Returning false alone would let an EXPECT_FALSE pass
    // for an id that is not in the list.
    ADD_FAILURE() << "no island " << id;
    return false;
  }
};

TEST_F(LevelsTest, ServesFillTheLevelAndTheDocumentShowsTheFullBarOnceBeforeTheNewLevel) {
  EXPECT_EQ(Levels(), (json{{"level", 1}, {"next", 2}, {"xp", 0}, {"need", 30}})) << "a new player";
  ASSERT_EQ(Patch("furniture/178/unlock").status, 200);
  ASSERT_EQ(Patch("furniture/201/unlock").status, 200);
  EXPECT_EQ(Levels().at("xp"), 20) << "the first table and stove";
  // Four serves at 2 each take 20 to 28, two short of the 30 needed.
  for (int i = 0; i < 4; ++i) Serve();
  EXPECT_EQ(Levels().at("xp"), 28);
  EXPECT_EQ(Level(), 1);

  // An unlocked recipe brings 15: the level is full and 13 carry over.
  ASSERT_EQ(Patch("shop/1/unlock").status, 200);
  // Asked through the profile, which leaves the full bar waiting for the first document read
  // below.
  EXPECT_EQ(Level(), 2) << "the level rises at once";
  EXPECT_EQ(Levels(), (json{{"level", 1}, {"next", 2}, {"xp", 30}, {"need", 30}})) << "first the full bar";
  EXPECT_EQ(Levels(), (json{{"level", 2}, {"next", 3}, {"xp", 13}, {"need", 100}})) << "then the new level";
  EXPECT_EQ(Levels().at("level"), 2) << "the full bar shows once";
  Restart();
  EXPECT_EQ(Levels(), (json{{"level", 2}, {"next", 3}, {"xp", 13}, {"need", 100}})) << "kept across a restart";
}

TEST_F(LevelsTest, EachActTheGameReportsEarnsItsExperience) {
  ASSERT_EQ(Patch("furniture/178/unlock").status, 200);
  ASSERT_EQ(Patch("furniture/201/unlock").status, 200);
  SetPlayerColumn("level", 5);  // 500 to the next: nothing below rises a level
  SetPlayerColumn("shell", 1'000'000);
  const auto xp = [&] { return Levels().at("xp").get<int>(); };
  // The rows run in order on one player, and some build on earlier ones: recipe 2 is unlocked
  // before it is upgraded, and furniture 201 was unlocked above. The last row shows a purchase
  // that earns nothing.
  const struct {
    const char* act;
    std::function<void()> play;
    int earned;
  } cases[] = {
      {"serve", [&] { Serve(); }, 2},
      {"harvest", [&] { ASSERT_EQ(Patch("world-map/islands/1/harvest").status, 200); }, 10},
      {"unlock a recipe", [&] { ASSERT_EQ(Patch("shop/2/unlock").status, 200); }, 15},
      {"upgrade a recipe", [&] { ASSERT_EQ(Patch("shop/2/upgrade").status, 200); }, 10},
      {"unlock furniture", [&] { ASSERT_EQ(Patch("furniture/186/unlock").status, 200); }, 10},
      {"upgrade furniture", [&] { ASSERT_EQ(Patch("furniture/201/upgrade").status, 200); }, 8},
      {"upgrade staff", [&] { ASSERT_EQ(Patch("staff/1/upgrade").status, 200); }, 12},
      {"buy ingredients", [&] { ASSERT_EQ(Patch("shop/61/buy", {{"quantity", "2"}}).status, 200); }, 0},
  };
  for (const auto& c : cases) {
    // Only the difference counts, so the 20 experience from the two unlocks above does not disturb
    // the rows.
    const int before = xp();
    c.play();
    EXPECT_EQ(xp() - before, c.earned) << c.act;
  }
  // All rows together earn 67, far below 500. A level-up in between would have made the
  // differences meaningless.
  EXPECT_EQ(Level(), 5);
}

// A table's star buys something: each dish served at it pays more and earns
// more experience, and its detail shows the now and the next of both.
TEST_F(LevelsTest, ATablesStarAddsShellsAndExperienceToEachServeAtIt) {
  ASSERT_EQ(Patch("furniture/178/unlock").status, 200);
  // At level 5 the need is 500, so the few points earned here cannot start a new level and reset
  // the count.
  SetPlayerColumn("level", 5);
  // Read before the upgrade, so the current values are those of the first star and the next ones
  // those of star 2. Shells come first in both lists and experience second.
  const json detail = DataOf(Read("furniture/178?all=true"), "detail");
  const json& current = detail.at("attributes").at("current_attribute_new");
  const json& next = detail.at("attributes").at("next_attribute_new");
  ASSERT_EQ(current.size(), 2u);
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(current[0].at("name"), "increase_shell");
  EXPECT_EQ(current[0].at("value"), 0);
  EXPECT_EQ(next[0].at("value"), 2);
  EXPECT_EQ(next[0].at("star"), 2);
  EXPECT_EQ(current[1].at("name"), "increase_xp");
  EXPECT_EQ(next[1].at("value"), 1);

  const std::int64_t price = Serve().at("shell").get<std::int64_t>();
  ASSERT_EQ(Patch("furniture/178/upgrade").status, 200);
  // Taken after the upgrade, which earns experience of its own, so that only the serve is
  // measured.
  const int before = Levels().at("xp").get<int>();
  EXPECT_EQ(Serve().at("shell").get<std::int64_t>(), price + 2) << "the table's increase_shell at star 2";
  EXPECT_EQ(Levels().at("xp").get<int>() - before, 2 + 1) << "a serve and the table's increase_xp";
}

TEST_F(LevelsTest, ALevelOpensItsIslandsAndTheDocumentAnnouncesThem) {
  EXPECT_FALSE(IslandOpen(7));
  EXPECT_EQ(Document().at("fields").at("last_unlocked_islands"), json::array());
  SetPlayerColumn("level", 5);
  // 495 of the 500 that level 5 needs, so that one harvest crosses the border: 495 + 10 = 505.
  ExecForPlayer("INSERT INTO player_counters (player_id, name, value) VALUES (?1, 'level.experience', 495)");
  ASSERT_EQ(Patch("world-map/islands/1/harvest").status, 200);  // 10 more: level 6
  EXPECT_EQ(Level(), 6);
  EXPECT_TRUE(IslandOpen(7)) << "Tropical Paradise opens at level 6";
  EXPECT_FALSE(IslandOpen(9)) << "Easter Nest at 7";
  EXPECT_EQ(Patch("world-map/islands/7").status, 200) << "and can be visited";
  // This is the first document read since the level-up, and the opened island is already in it.
  const json islands = Document().at("fields").at("last_unlocked_islands");
  ASSERT_EQ(islands.size(), 1u);
  EXPECT_EQ(islands[0].at("id"), 7);
  EXPECT_EQ(islands[0].at("name"), "Tropical Paradise");
  EXPECT_FALSE(islands[0].at("message").get<std::string>().empty());
}

// The developer's level keys reach a server that allows developer commands
// only; any other server does not know the path.
TEST_F(LevelsTest, TheDeveloperLevelIsSetOnlyWhereDeveloperCommandsAreAllowed) {
  const Answer unknown = Patch("dev/level", {{"level", "15"}});
  EXPECT_EQ(unknown.status, 404) << unknown.body;
  EXPECT_EQ(Level(), 1);

  localserver::ServerSettings developer;
  developer.developerCommands = true;
  RestartWith(developer);
  // 151 and 0 lie just outside the levels 1 to 150 at either end.
  EXPECT_EQ(Patch("dev/level", {{"level", "151"}}).status, 400) << "beyond the last level";
  EXPECT_EQ(Patch("dev/level", {{"level", "0"}}).status, 400);
  ASSERT_EQ(Patch("dev/level", {{"level", "15"}}).status, 200);
  EXPECT_EQ(Level(), 15);
  // A level that is set, not earned, shows at once: the first document read has level 15 with an
  // empty bar, and no full bar of the old level comes before it.
  EXPECT_EQ(Levels(), (json{{"level", 15}, {"next", 16}, {"xp", 0}, {"need", 1500}}));
  // One jump from level 1 to 15 opens all the islands passed on the way, not just those of level
  // 15 itself.
  for (int island : {7, 9, 8, 11, 14, 10}) EXPECT_TRUE(IslandOpen(island)) << island;
  EXPECT_FALSE(IslandOpen(15)) << "Zeus Creek opens at 18";
  EXPECT_EQ(Send("PATCH", "dev/level", {{"level", "2"}}).status, 401) << "a player's own level only";
}

}  // namespace
}  // namespace localservertest::game
