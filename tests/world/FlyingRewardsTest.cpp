// The harvest's reward animation: when each icon and text starts, when the
// bear is let go, the texts' look, and the pools.
#include <gtest/gtest.h>

#include <array>

#include "engine/Engine.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "server/DataManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"
#include "world/HarvestFlying.h"
#include "world/IslandBear.h"

namespace {

// The scene is wired by hand, without an island: the icon flight and the text controller start
// from one spot and the flight ends at the bear's harvest point. A test swaps a factory, a
// capacity or a controller before PlayHarvestAnimation, while the pools are still empty.
class FlyingRewardsTest : public testsupport::EngineTest {
 protected:
  FlyingRewardsTest() {
    services_.With<&DDOL::DataManager>();
    auto* bearGo = engine::GameObject::Create("Bear");
    bearGo->transform->SetPosition({0, -5, 0});
    bear_ = bearGo->AddComponent<TapToDirectBear>();
    bear_->bearHarvestPoint = engine::GameObject::Create("HarvestPoint", bearGo->transform)->transform;
    auto* spot = engine::GameObject::Create("Spot");
    spot->transform->SetPosition({0, 5, 0});

    auto* go = engine::GameObject::Create("RewardFlight");
    flight_ = go->AddComponent<HarvestFlyingAnimController>();
    flight_->tapToDirectBear = bear_;
    flight_->startingPointForFlying = spot->transform;
    auto icons = std::make_shared<HarvestIngredientsHandler>();
    // Ids 5 and 7 are the known ingredients, and the third value is the sprite name an icon gets.
    // A harvest of another id, such as 99, finds no entry here and its icon keeps an empty sprite
    // name.
    icons->harvestIngredientItems = {{"Rice", 5, "ingredient_5"}, {"Trout", 7, "ingredient_7"}};
    flight_->harvestIngredientsHandler = icons;
    iconPool_ = go->AddComponent<engine::ObjectPool>();
    iconPool_->capacity = 20;
    iconPool_->factory = [](engine::Transform* parent) {
      auto* icon = engine::GameObject::Create("Icon", parent);
      icon->AddComponent<FlyingHarvestItem>()->spriteRen = icon->AddComponent<engine::SpriteRenderer>();
      return icon;
    };
    flight_->flyingHarvestItemPool = iconPool_;

    auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Texts");
    canvas->AddComponent<engine::Canvas>();
    texts_ = canvas->AddComponent<IngredientTextAnimController>();
    texts_->startingPointForFlying = spot->transform;
    texts_->endingPointForFlying = engine::GameObject::Create("TextEnd")->transform;
    textPool_ = canvas->AddComponent<engine::ObjectPool>();
    textPool_->factory = [](engine::Transform* parent) {
      auto* text = engine::GameObject::CreateWith<engine::RectTransform>("Text", parent);
      text->AddComponent<FlyingIngredientText_Item>()->text = text->AddComponent<engine::Text>();
      return text;
    };
    texts_->textAnimPool = textPool_;
    flight_->ingredientTextAnimCtrl = texts_;
    eng().RunFrames(1);
  }

  // Steps of a millisecond; the times (from now) at which `count()` grew.
  std::vector<float> TimesOf(const std::function<int()>& count, float seconds) {
    // The count is compared with the previous sample, so a jump of two records the same time
    // twice, and a drop lowers the baseline. A return and a start within the same millisecond
    // cancel out and leave no entry.
    std::vector<float> times;
    const float start = engine::Time::time();
    int last = count();
    while (engine::Time::time() - start < seconds) {
      eng().Step(0.001f);
      const int now = count();
      for (int k = last; k < now; ++k) times.push_back(engine::Time::time() - start);
      last = now;
    }
    return times;
  }

  testsupport::ServiceObject services_;
  TapToDirectBear* bear_ = nullptr;
  HarvestFlyingAnimController* flight_ = nullptr;
  engine::ObjectPool* iconPool_ = nullptr;
  IngredientTextAnimController* texts_ = nullptr;
  engine::ObjectPool* textPool_ = nullptr;
};

TEST_F(FlyingRewardsTest, IconsTextsAndTheBearsReleaseStartOnTheirTimes) {
  // The release is detected as isInHarvesting turning false, so the bear has to be harvesting
  // first; otherwise the first step of the loop would already count as the release.
  bear_->InHarvesting();
  const std::vector<IngredientGotFromHarvest> lines{{5, "Rice", 2, "ingredient"}, {7, "Trout", 1, "fish-race"}};
  int made = 0;
  float released = -1;
  const float start = engine::Time::time();
  flight_->PlayHarvestAnimation(lines);
  // The first icon leaves within the call.
  made = iconPool_->spawnedCount();
  EXPECT_EQ(made, 1);
  // PlayHarvestAnimation has already spawned the first icon, which the loop cannot see as growth,
  // so its time is entered by hand. The loop then adds the other two of 2 + 1 units.
  std::vector<float> icons{0.0f};
  std::vector<float> texts;
  int textCount = 0;
  // The window reaches past the last expected start, 1.04 s, and ends while the icons are still
  // out of their pool, so their sprite names can be read from spawned() afterwards.
  while (engine::Time::time() - start < 1.2f) {
    eng().Step(0.001f);
    const float t = engine::Time::time() - start;
    for (int k = made; k < iconPool_->spawnedCount(); ++k) icons.push_back(t);
    made = std::max(made, iconPool_->spawnedCount());
    for (int k = textCount; k < textPool_->spawnedCount(); ++k) texts.push_back(t);
    textCount = std::max(textCount, textPool_->spawnedCount());
    if (released < 0 && !bear_->isInHarvesting) released = t;
  }
  ASSERT_EQ(icons.size(), 3u) << "one icon per unit";
  // The gaps grow: 12 ms after the first icon, then another 24 ms, which puts the third at 36 ms.
  // The tolerance is two steps of the loop.
  EXPECT_NEAR(icons[1], 0.012f, 0.002f);
  EXPECT_NEAR(icons[2], 0.036f, 0.002f);
  ASSERT_EQ(texts.size(), 2u) << "one text per line";
  // The texts wait 0.8 s and then follow each other by 0.24 s.
  EXPECT_NEAR(texts[0], 0.8f, 0.003f);
  EXPECT_NEAR(texts[1], 1.04f, 0.003f);
  EXPECT_NEAR(released, 0.45f, 0.003f);

  std::vector<std::string> shown;
  for (const auto& go : textPool_->spawned())
    shown.push_back(go->GetComponent<FlyingIngredientText_Item>()->text->text());
  EXPECT_EQ(shown, (std::vector<std::string>{"Harvested 2x Rice", "<color=#6ba0e9>Harvested 1x Trout</color>"}));
  std::vector<std::string> sprites;
  for (const auto& go : iconPool_->spawned()) sprites.push_back(go->GetComponent<engine::SpriteRenderer>()->sprite);
  EXPECT_EQ(sprites, (std::vector<std::string>{"ingredient_5", "ingredient_5", "ingredient_7"}));
}

// The lines of one harvest, laid out as on an island (texts a little under
// half as tall as their way up), float on rows of their own: no two lie over
// each other while both show, and the next harvest starts on the first row.
TEST_F(FlyingRewardsTest, TheLinesOfOneHarvestNeverLieOverEachOther) {
  texts_->startingPointForFlying = engine::GameObject::Create("TextStart")->transform;
  texts_->startingPointForFlying->SetPosition({0, 5.6f, 0});
  texts_->endingPointForFlying->SetPosition({0, 7.4f, 0});
  // Replaced before the first text is made, so the texts of both harvests have a real size for the
  // corner check below.
  textPool_->factory = [](engine::Transform* parent) {
    auto* text = engine::GameObject::CreateWith<engine::RectTransform>("Text", parent);
    static_cast<engine::RectTransform*>(text->transform)->SetSizeDelta({7.0f, 0.8f});
    text->AddComponent<FlyingIngredientText_Item>()->text = text->AddComponent<engine::Text>();
    return text;
  };
  const std::vector<IngredientGotFromHarvest> lines{
      {5, "Rice", 3, "ingredient"}, {7, "Trout", 3, "ingredient"}, {5, "Rice", 1, "ingredient"}};
  for (int harvest = 0; harvest < 2; ++harvest) {
    SCOPED_TRACE(harvest == 0 ? "the first harvest" : "a later one");
    flight_->PlayHarvestAnimation(lines);
    for (int ms = 0; ms < 3500; ms += 5) {
      eng().Step(0.005f);
      std::vector<std::array<engine::Vector3, 4>> shown;
      for (const auto& go : textPool_->spawned()) {
        auto* item = go->GetComponent<FlyingIngredientText_Item>();
        if (go->activeInHierarchy() && item->text->color().a > 0.05f)
          shown.push_back(static_cast<engine::RectTransform*>(go->transform)->GetWorldCorners());
      }
      for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          // Corner 0 is at the bottom and corner 1 at the top of the same side, so a pair is apart
          // when the top of one is no higher than the bottom of the other. Widths are not
          // compared, since the texts rise in one column. The 0.001 lets rows pass that share an
          // edge.
          const bool apart = shown[i][1].y <= shown[j][0].y + 0.001f || shown[j][1].y <= shown[i][0].y + 0.001f;
          ASSERT_TRUE(apart) << "two texts over each other at " << ms << " ms";
        }
      }
    }
    ASSERT_FALSE(textPool_->spawned().empty());
    // Rows go down from the end point by one text height: 7.4, 6.6, then 5.8 for the third.
    // Reading 5.8 in the second round too shows that the rows were counted from the top again.
    EXPECT_NEAR(textPool_->spawned().back()->transform->position().y, 7.4f - 2 * 0.8f, 0.01f) << "the third row";
  }
}

TEST_F(FlyingRewardsTest, IconsReachTheBearFadeAndGoBackToTheirPool) {
  flight_->PlayHarvestAnimation({{5, "Rice", 1, "ingredient"}});
  // The icon has arrived by 1.15 s, has faded by 1.35 s and is back in the pool by 3.35 s. The
  // text starts at 0.8 s, arrives at 2.3 s and leaves at 4.3 s, between the last two checks at
  // 3.35 s and 4.35 s.
  eng().RunSeconds(1.15f, 0.01f);
  ASSERT_EQ(iconPool_->spawnedCount(), 1);
  engine::GameObject* icon = iconPool_->spawned().front().get();
  EXPECT_NEAR(icon->transform->position().y, bear_->bearHarvestPoint->position().y, 0.01f);
  eng().RunSeconds(0.2f, 0.01f);
  EXPECT_LT(icon->GetComponent<engine::SpriteRenderer>()->color.a, 0.01f);
  eng().RunSeconds(2.0f, 0.01f);
  EXPECT_EQ(iconPool_->spawnedCount(), 0);
  EXPECT_EQ(textPool_->spawnedCount(), 1) << "the text rises 1.5 s from 0.8 s";
  eng().RunSeconds(1.0f, 0.01f);
  EXPECT_EQ(textPool_->spawnedCount(), 0) << "and is back 2 s after it arrived";
}

TEST_F(FlyingRewardsTest, AnUnknownIngredientFliesWithoutAPictureAndWithoutTextsOnlyIconsFly) {
  flight_->ingredientTextAnimCtrl = nullptr;
  flight_->PlayHarvestAnimation({{99, "Mystery", 1, "ingredient"}});
  eng().RunSeconds(1.5f, 0.01f);
  ASSERT_EQ(iconPool_->spawnedCount(), 1);
  EXPECT_EQ(iconPool_->spawned().front()->GetComponent<engine::SpriteRenderer>()->sprite, "");
  // totalCount also includes objects waiting in the pool, so zero means that no text was made at
  // all, not just that none is showing.
  EXPECT_EQ(textPool_->totalCount(), 0);
}

TEST_F(FlyingRewardsTest, AFullPoolGivesEveryIconBackBeforeTheNextOneFlies) {
  // Traced with room for two: the first icon leaves within the call, the second makes the count 2,
  // and the third finds the pool full, so both are taken back and it flies alone with a reused
  // object. The count goes 1, 2, 1, which is one growth.
  iconPool_->capacity = 2;
  flight_->PlayHarvestAnimation({{5, "Rice", 3, "ingredient"}});
  const std::vector<float> growth = TimesOf([this] { return iconPool_->spawnedCount(); }, 0.1f);
  EXPECT_EQ(iconPool_->spawnedCount(), 1) << "the third icon started after the first two went back";
  EXPECT_EQ(iconPool_->totalCount(), 2);
  EXPECT_EQ(growth.size(), 1u);
}

}  // namespace
