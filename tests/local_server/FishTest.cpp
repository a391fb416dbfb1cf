// The Fish Race stable over HTTP: the kinds, the tutorial fish, rests,
// upgrades and releases.
#include "GameFixture.h"

#include <vector>

namespace localservertest::game {
namespace {

using nlohmann::json;

// Stable only reads, while TutorialFish changes the player on the server although it is const
// here: it hands out the fish and works once per player.
class FishTest : public GameTest {
 protected:
  json Stable() const { return DataOf(Read("fish"), "stable"); }
  int TutorialFish() const { return DataOf(Patch("fish/reward"), "tutorial fish").at("id").get<int>(); }
  // Path(7) gives "fish/7" and Path(7, "upgrade") gives "fish/7/upgrade".
  std::string Path(int fish, const char* action = nullptr) const {
    return "fish/" + std::to_string(fish) + (action != nullptr ? std::string("/") + action : std::string());
  }
};

// One shape serves both the kinds and the fish a player owns. last_raced_at has to be text in
// either case, so a fish that has not raced carries "" and not null.
void ExpectFishShape(const json& fish) {
  ExpectShape(fish,
              {{"id", Kind::Int},
               {"item_id", Kind::Int},
               {"name", Kind::Text},
               {"description", Kind::Text},
               {"star", Kind::Int},
               {"last_raced_at", Kind::Text},
               {"can_upgrade", Kind::Bool},
               {"attributes", Kind::Array}},
              "ApiFishData");
  for (const json& speed : fish.at("attributes")) EXPECT_TRUE(speed.is_number());
}

TEST_F(FishTest, KindsAndTheTutorialFish) {
  const json kinds = DataOf(Read("fish/all"), "kinds");
  ASSERT_EQ(kinds.size(), 14u);
  for (const json& kind : kinds) {
    ExpectFishShape(kind);
    // 226 to 239 are 14 ids, as many as there are kinds.
    EXPECT_GE(kind.at("item_id").get<int>(), 226);
    EXPECT_LE(kind.at("item_id").get<int>(), 239);
  }
  // Read before the reward is claimed, to show that a new player owns no fish.
  EXPECT_TRUE(Stable().empty());
  const int id = TutorialFish();
  const json stable = Stable();
  ASSERT_EQ(stable.size(), 1u);
  ExpectFishShape(stable[0]);
  // id names the single fish and is what the paths take; item_id names its kind, which several
  // fish can share.
  EXPECT_EQ(stable[0].at("id"), id);
  EXPECT_EQ(stable[0].at("item_id"), 226);
  EXPECT_EQ(stable[0].at("last_raced_at"), "");
  EXPECT_EQ(Patch("fish/reward").message(), "The tutorial fish was already given.");
}

TEST_F(FishTest, AnUpgradeFeedsARestedFishOfTheSameKindAndStar) {
  const int fish = TutorialFish();
  ASSERT_EQ(Patch("world-map/islands/1/harvest", {{"is_tutorial", "1"}}).status, 200);  // brings a second one
  ASSERT_EQ(Patch("world-map/islands/3/harvest", {{"is_tutorial", "0"}}).status, 200);  // and a fish of another kind
  const json stable = Stable();
  // The checks below go by position: the tutorial fish first, then its twin, then the other kind,
  // in the order they were gained.
  ASSERT_EQ(stable.size(), 3u);
  const int twin = stable[1].at("id").get<int>();
  const int other = stable[2].at("id").get<int>();
  // True because the twin is there to be eaten. The fish of the other kind has no match in the
  // stable, so it is offered no upgrade.
  EXPECT_TRUE(stable[0].at("can_upgrade").get<bool>());
  EXPECT_FALSE(stable[2].at("can_upgrade").get<bool>());

  // A fish cannot eat itself, though it matches its own kind and star. Next come a fish of another
  // kind, an id the player does not own (404) and a missing field.
  EXPECT_EQ(Patch(Path(fish, "upgrade"), {{"food_fish_id", std::to_string(fish)}}).status, 400);
  EXPECT_EQ(Patch(Path(fish, "upgrade"), {{"food_fish_id", std::to_string(other)}}).status, 400);
  EXPECT_EQ(Patch(Path(fish, "upgrade"), {{"food_fish_id", "999"}}).status, 404);
  EXPECT_EQ(Patch(Path(fish, "upgrade")).status, 400);

  // A resting fish is no food.
  ASSERT_EQ(Patch("mini-game/2/play", {{"type", "ticket"}, {"fish_id", std::to_string(twin)}}).status, 200);
  EXPECT_EQ(Patch(Path(fish, "upgrade"), {{"food_fish_id", std::to_string(twin)}}).message(),
            "The food fish is resting.");
  // Twelve hours are enough to end the rest, after which the request refused above goes through.
  Advance(12 * kHour);
  const json upgraded = DataOf(Patch(Path(fish, "upgrade"), {{"food_fish_id", std::to_string(twin)}}), "upgrade");
  EXPECT_EQ(upgraded.at("star"), 1);
  // The twin has been eaten, so nothing is left to feed this fish with.
  EXPECT_FALSE(upgraded.at("can_upgrade").get<bool>());
  EXPECT_EQ(Stable().size(), 2u) << "the food fish is gone";

  // After a restart the star can only come from what was stored.
  Restart();
  EXPECT_EQ(Stable()[0].at("star"), 1);
}

// Bubble Guppies (six stars, 0 to 5) fed with one another: only a twin of the
// same star is food, and a fish at its last star goes no further.
TEST_F(FishTest, OnlyATwinOfTheSameStarIsFoodAndTheLastStarIsTheLast) {
  // ?1 is the player's id, used in each row. The stars by index are 1, 2, 5, 5 and 1, and the
  // cases below refer to the fish by these indexes.
  ExecForPlayer(
      "INSERT INTO player_fish (player_id, item_id, star, created_at) VALUES "
      "(?1, 226, 1, 0), (?1, 226, 2, 0), (?1, 226, 5, 0), (?1, 226, 5, 0), (?1, 226, 1, 0)");
  const json stable = Stable();
  ASSERT_EQ(stable.size(), 5u);
  std::vector<int> ids;
  for (const json& fish : stable) ids.push_back(fish.at("id").get<int>());
  // Takes indexes into ids, not fish ids.
  const auto feed = [&](int fish, int food) {
    return Patch(Path(ids[fish], "upgrade"), {{"food_fish_id", std::to_string(ids[food])}});
  };
  struct Case {
    const char* why;
    int fish, food;
    const char* message;
  };
  const Case refused[] = {
      {"its kind at a higher star", 0, 1, "The food fish must be of the same kind and star."},
      {"its kind at a lower star", 1, 0, "The food fish must be of the same kind and star."},
      {"a twin at the last star", 2, 3, "That fish is at its last star."},
  };
  // Fish 2 and 3 are of the same kind and star, so that pair can only be refused for having
  // reached the last star.
  for (const Case& c : refused) EXPECT_EQ(feed(c.fish, c.food).message(), c.message) << c.why;
  EXPECT_FALSE(stable[2].at("can_upgrade").get<bool>()) << "the last star offers no upgrade";
  EXPECT_EQ(Stable().size(), 5u) << "no fish was eaten";
  // Comes last because it consumes fish 4, while the count above needs all five.
  EXPECT_EQ(DataOf(feed(0, 4), "a twin of the same star").at("star"), 2);
}

TEST_F(FishTest, RestsEndForPearlsAndReleasesPayShells) {
  const int fish = TutorialFish();
  EXPECT_EQ(Patch(Path(fish, "refresh")).message(), "That fish is not resting.");
  ASSERT_EQ(Patch("mini-game/2/play", {{"type", "ticket"}, {"fish_id", std::to_string(fish)}}).status, 200);
  // Read after the race, so the difference below is the price of the refresh alone.
  const int pearls = Pearls();
  ASSERT_EQ(Patch(Path(fish, "refresh")).status, 200);
  EXPECT_EQ(Pearls(), pearls - 5);
  EXPECT_EQ(Stable()[0].at("last_raced_at"), "");
  // The play succeeds only if the rest has ended. It also puts the fish to rest again; otherwise
  // the refresh below would be refused as not resting before the pearls mattered.
  EXPECT_EQ(Patch("mini-game/2/play", {{"type", "ticket"}, {"fish_id", std::to_string(fish)}}).status, 200)
      << "rested again";

  // One pearl short of the price of 5.
  SetPlayerColumn("pearl", 4);
  EXPECT_EQ(Patch(Path(fish, "refresh")).message(), "Not enough pearls.");

  const std::int64_t shells = Shells();
  // The fish is still resting, as the last refresh was refused, and that does not prevent its
  // release.
  ASSERT_EQ(Call("DELETE", Path(fish)).status, 200);
  EXPECT_EQ(Shells(), shells + 30);
  EXPECT_TRUE(Stable().empty());
  // A second release finds no fish, so the 30 shells cannot be collected twice.
  EXPECT_EQ(Call("DELETE", Path(fish)).status, 404);
  EXPECT_EQ(Patch(Path(fish, "refresh")).status, 404);
}

}  // namespace
}  // namespace localservertest::game
