/*
 * Exercises the random helpers: percentage draws, list picks, shuffles and enum picks. Exact rules
 * are tested on fixed inputs, while spread is tested by drawing many times and comparing counts
 * with a tolerance. Two sources of randomness are involved: engine::Random, seeded through
 * InitState, and the seed source of ListUtils, which the fixture replaces. Both are shared state,
 * so a test sets the one it relies on before drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/Object.h"
#include "engine/Random.h"
#include "frame/Utilities/EnumExtension.h"
#include "frame/Utilities/ListUtils.h"
#include "frame/Utilities/RandomBy.h"
#include "tests/support/EngineFixture.h"

namespace {

using Utilities::EnumExtension;
using Utilities::ListUtils;
using Utilities::RandomBy;
using Utilities::ShuffleList;

TEST(RandomBy, WholePercentageRoundsHalfToEven) {
  // Ties go to the even neighbour: 0.325 is 32.5 percent and gives 32, while 0.655 is 65.5 percent
  // and gives 66. Plain half-up rounding would fail on the first of these.
  const std::pair<float, int> cases[] = {
      {0.0f, 0}, {1.0f, 100}, {0.325f, 32}, {0.655f, 66}, {0.255f, 26}, {0.004f, 0}, {0.006f, 1}, {0.995f, 100},
  };
  for (const auto& [v, p] : cases) EXPECT_EQ(RandomBy::WholePercentage(v), p) << v;
}

TEST(RandomBy, ThresholdsOnThePercentage) {
  struct Case {
    int p, two, three;
    bool half, quarter;
  };
  // The rows stand on both sides of each cut. Upper bounds are inclusive: Bool25 holds up to 25,
  // Bool50 up to 50, and the three-way split changes after 32 and after 65.
  const Case cases[] = {
      {0, 1, 1, true, true},    {25, 1, 1, true, true},   {26, 1, 1, true, false}, {32, 1, 1, true, false},
      {33, 1, 2, true, false},  {50, 1, 2, true, false},  {51, 2, 2, false, false}, {65, 2, 2, false, false},
      {66, 2, 3, false, false}, {100, 2, 3, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(RandomBy::AmongTwoValues(c.p), c.two);
    EXPECT_EQ(RandomBy::AmongThreeValues(c.p), c.three);
    EXPECT_EQ(RandomBy::Bool50(c.p), c.half);
    EXPECT_EQ(RandomBy::Bool25(c.p), c.quarter);
  }
}

TEST(RandomBy, DrawsStayInRangeAndReachEveryValue) {
  engine::Random::InitState(99);
  std::map<int, int> three;
  std::map<int, int> two;
  int quarter = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    ++three[RandomBy::RandomAmongThreeValues()];
    ++two[RandomBy::RandomAmongTwoValues()];
    quarter += RandomBy::RandomBool_25Percents() ? 1 : 0;
  }
  // Three distinct keys, of which the smallest is 1 and the largest 3, leave 2 as the only
  // possible middle value.
  EXPECT_EQ(three.size(), 3u);
  EXPECT_EQ(three.begin()->first, 1);
  EXPECT_EQ(three.rbegin()->first, 3);
  EXPECT_EQ(two.size(), 2u);
  // The expected share is 0.255, not 0.25: draws are rounded to a whole percentage first, so those
  // up to about 0.255 still land on 25 and count as true.
  EXPECT_NEAR(static_cast<double>(quarter) / n, 0.255, 0.02);
}

class ListUtilsTest : public testsupport::EngineTest {
 protected:
  ListUtilsTest() {
    // A different but repeatable seed for each call.
    ListUtils::SetSeedSource([this] { return ++seed_; });
  }
  // The seed source captures this fixture, so it must be removed before the fixture goes away; a
  // later pick would otherwise call into a dead object. A null source brings back the clock seed.
  ~ListUtilsTest() override { ListUtils::SetSeedSource(nullptr); }
  std::uint32_t seed_ = 0;
};

TEST_F(ListUtilsTest, AddIfNotExistRefusesDuplicatesWithAnErrorLine) {
  std::vector<int> list = {1, 5};
  EXPECT_TRUE(ListUtils::AddIfNotExist(list, 7));
  // A refused item leaves the list as it was and logs a single error line that names the item.
  EXPECT_FALSE(ListUtils::AddIfNotExist(list, 5));
  EXPECT_EQ(list, (std::vector<int>{1, 5, 7}));
  const auto errors = Lines(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, "AddIfNotExist, duplicated item: 5");

  // Scene objects are named by their own name.
  auto* go = engine::GameObject::Create("Customer_7");
  std::vector<engine::GameObject*> objects = {go};
  EXPECT_FALSE(ListUtils::AddIfNotExist(objects, go));
  EXPECT_TRUE(Logged("AddIfNotExist, duplicated item: Customer_7", engine::LogType::Error));
}

TEST_F(ListUtilsTest, GetRandomItemGivesTheDefaultWhenNothingIsLeft) {
  // With no candidate left the result is the type's default value: 0, a null pointer or a zero
  // vector. For int this can't be told from a real 0 in the list.
  EXPECT_EQ(ListUtils::GetRandomItem(std::vector<int>{}), 0);
  EXPECT_EQ(ListUtils::GetRandomItem(std::vector<int>{4, 4, 4}, 4), 0);
  EXPECT_EQ(ListUtils::GetRandomItem(std::vector<engine::GameObject*>{}), nullptr);
  EXPECT_EQ(ListUtils::GetRandomItem(std::vector<engine::Vector3>{{1, 1, 0}}, engine::Vector3{1, 1, 0}),
            engine::Vector3{});
}

TEST_F(ListUtilsTest, GetRandomItemNeverGivesTheExcludedItem) {
  // 2 appears twice, so the exclusion has to cover every equal entry and not just the first one
  // found.
  const std::vector<int> list = {1, 2, 3, 2};
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    const int item = ListUtils::GetRandomItem(list, 2);
    EXPECT_NE(item, 2);
    seen.insert(item);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 3}));

  seen.clear();
  // Without an exclusion the same list yields 2 as well, which shows that its absence above came
  // from the argument.
  for (int i = 0; i < 300; ++i) seen.insert(ListUtils::GetRandomItem(list));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));

  // A null pointer is "no exclusion".
  auto* a = engine::GameObject::Create("a");
  auto* b = engine::GameObject::Create("b");
  std::set<engine::GameObject*> objects;
  // The item type is spelled out because a braced list gives the compiler nothing to deduce it
  // from.
  for (int i = 0; i < 100; ++i) objects.insert(ListUtils::GetRandomItem<engine::GameObject*>({a, b}, nullptr));
  EXPECT_EQ(objects.size(), 2u);
}

TEST_F(ListUtilsTest, GetRandomItemExcludeListIsASetDifference) {
  const std::vector<int> list = {1, 1, 1, 2, 3};
  // 9 is not in the list and has no effect. What remains after the difference is {1, 2}, so each
  // is expected half of the time.
  const std::vector<int> exclude = {3, 9};
  int ones = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    const int item = ListUtils::GetRandomItemExcludeList(list, &exclude);
    ASSERT_TRUE(item == 1 || item == 2) << item;
    ones += item == 1 ? 1 : 0;
  }
  EXPECT_NEAR(static_cast<double>(ones) / n, 0.5, 0.05);  // distinct items: 1 counts once

  ones = 0;
  // Here the duplicates keep their weight: 1 fills three of the five entries, hence 0.6.
  for (int i = 0; i < n; ++i) ones += ListUtils::GetRandomItemExcludeList(list) == 1 ? 1 : 0;
  EXPECT_NEAR(static_cast<double>(ones) / n, 0.6, 0.05);  // no exclusion: every entry counts

  const std::vector<int> all = {1, 2, 3};
  EXPECT_EQ(ListUtils::GetRandomItemExcludeList(list, &all), 0);
}

TEST_F(ListUtilsTest, EachPickSeedsANewGenerator) {
  // With a constant seed, a generator made anew for each call repeats its first draw, so every
  // pick is the same. A generator kept between calls would move on and give other items.
  ListUtils::SetSeedSource([] { return 7u; });
  const std::vector<int> list = {10, 20, 30, 40, 50, 60, 70, 80};
  const int first = ListUtils::GetRandomItem(list);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ListUtils::GetRandomItem(list), first);

  // The clock seed still varies between calls made in the same instant.
  ListUtils::SetSeedSource(nullptr);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(ListUtils::GetRandomItem(list));
  // Eight items and 200 picks would normally reach them all; the loose bound keeps the test steady
  // while still failing if the clock seed repeats.
  EXPECT_GT(seen.size(), 4u);
}

TEST(ShuffleList, KeepsTheItemsAndReturnsTheSameList) {
  engine::Random::InitState(5);
  std::vector<int> empty;
  // Comparing addresses shows that the list is shuffled in place and returned by reference, not
  // copied.
  EXPECT_EQ(&ShuffleList::Shuffle(empty), &empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one = {42};
  EXPECT_EQ(ShuffleList::Shuffle(one), (std::vector<int>{42}));

  std::vector<int> many = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<int> shuffled = many;
  EXPECT_EQ(&ShuffleList::Shuffle(shuffled), &shuffled);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), many.begin()));

  // Repeatable under a seed.
  engine::Random::InitState(77);
  std::vector<int> x = many;
  ShuffleList::Shuffle(x);
  // The seed is set again just before the second shuffle, since the first one has used up draws
  // from the shared generator.
  engine::Random::InitState(77);
  std::vector<int> y = many;
  ShuffleList::Shuffle(y);
  EXPECT_EQ(x, y);
}

TEST(ShuffleList, EveryOrderIsEquallyLikely) {
  engine::Random::InitState(2024);
  std::map<std::vector<int>, int> orders;
  const int n = 30000;
  for (int i = 0; i < n; ++i) {
    std::vector<int> v = {1, 2, 3};
    ++orders[ShuffleList::Shuffle(v)];
  }
  ASSERT_EQ(orders.size(), 6u);
  // Three items have 6 orders, about 5000 hits each. The tolerance is tight enough to catch the
  // common mistake of swapping every position with any position: its 27 equally likely paths give
  // shares of 4/27 or 5/27, about 0.0185 away from 1/6.
  for (const auto& [order, count] : orders) EXPECT_NEAR(static_cast<double>(count) / n, 1.0 / 6, 0.015);
}

enum class Fruit { Apple, Pear, Plum };

TEST(EnumExtension, RandomEnumValueReachesTheLastValue) {
  engine::Random::InitState(3);
  constexpr std::array<Fruit, 3> kFruits = {Fruit::Apple, Fruit::Pear, Fruit::Plum};
  std::set<Fruit> seen;
  // Missing the last value is the usual slip when an upper bound is exclusive; 200 draws over
  // three values make a chance miss negligible.
  for (int i = 0; i < 200; ++i) seen.insert(EnumExtension::RandomEnumValue(kFruits));
  EXPECT_EQ(seen.size(), 3u);
  // An empty span has nothing to pick, so the result is the enum's zero value, which is Apple
  // here.
  EXPECT_EQ(EnumExtension::RandomEnumValue(std::span<const Fruit>()), Fruit::Apple);
}

}  // namespace
