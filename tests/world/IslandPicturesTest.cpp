// Every island the world's content lays out has pictures of its own in the
// art catalogue (content/art/): its card on the map and its veiled card,
// its ground, its harvest spot ready and picked or its store and the
// store's page; no two islands look alike on the map or on their ground,
// and a veiled card is a greyed island.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/desktop/PictureMaker.h"
#include "engine/desktop/PictureSources.h"
#include "frame/Pictures/GameArt.h"
#include "world/WorldContent.h"

namespace {

struct Drawn {
  std::string name;
  engine::art::Pixmap pixels;
};

// The mean difference of two pictures of one size, over their channels (0 to 1).
float Difference(const engine::art::Pixmap& a, const engine::art::Pixmap& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.px.size() && i < b.px.size(); ++i) sum += std::abs(a.px[i] - b.px[i]);
  return a.px.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(a.px.size()));
}

// The mean spread of the colour channels (max - min) of a picture's opaque
// pixels: grey is 0. On a card, over the left of its island, clear of a lock.
float Colourfulness(const engine::art::Pixmap& p) {
  double sum = 0;
  int n = 0;
  for (int y = p.h * 64 / 100; y < p.h * 82 / 100; ++y) {
    for (int x = p.w * 15 / 100; x < p.w * 33 / 100; ++x) {
      const float* c = p.At(x, y);
      if (c[3] < 0.9f) continue;
      sum += std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
      ++n;
    }
  }
  return n > 0 ? static_cast<float>(sum / n) : 0.0f;
}

// Each two of the pictures differ by more than `apart`.
void ExpectAllApart(const std::vector<Drawn>& drawn, float apart) {
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      EXPECT_GT(Difference(drawn[i].pixels, drawn[j].pixels), apart)
          << drawn[i].name << " and " << drawn[j].name << " look alike";
    }
  }
}

TEST(IslandPicturesTest, EveryIslandHasPicturesOfItsOwnAndALockedOneIsGreyed) {
  const auto art = GameArt::Catalogue();
  ASSERT_TRUE(art);
  engine::desktop::PictureSources sources;
  engine::desktop::PictureMaker maker(sources);
  const auto make = [&](const std::string& name, int w, int h) {
    const auto picture = art->Find(name);
    EXPECT_TRUE(picture.has_value()) << "no picture for \"" << name << "\"";
    return picture ? maker.Make(*art, *picture, w, h) : engine::art::Pixmap{};
  };

  const Map::MapLayout& map = Map::WorldMapLayout();
  ASSERT_EQ(map.cards.size(), 12u);
  std::vector<Drawn> cards, grounds;
  for (const Map::CardLayout& card : map.cards) {
    SCOPED_TRACE(Map::ToString(card.id));
    const engine::art::Pixmap open = make(card.sprite, 96, 88);
    const engine::art::Pixmap locked = make(card.sprite + "_locked", 96, 88);
    // Veiled: grey, and plainly not the open card (a pale island is grey already).
    EXPECT_LT(Colourfulness(locked), 0.1f) << card.sprite << "_locked is not greyed";
    EXPECT_GT(Difference(open, locked), 0.08f) << card.sprite << "_locked is not veiled";
    cards.push_back({card.sprite, open});

    const Island::IslandLayout* island = Island::FindIslandLayout(card.id);
    ASSERT_NE(island, nullptr);
    grounds.push_back({island->background, make(island->background, 56, 96)});
    ASSERT_TRUE(island->harvest.has_value() != island->store.has_value()) << "a harvest spot or a store";
    if (island->harvest) {
      const engine::art::Pixmap full = make(island->harvest->sprite + "_full", 68, 52);
      const engine::art::Pixmap picked = make(island->harvest->sprite + "_empty", 68, 52);
      EXPECT_GT(Difference(full, picked), 0.008f) << island->harvest->sprite << ": a picked spot shows it";
    } else {
      EXPECT_FALSE(make(island->store->sprite, 68, 52).empty());
      ASSERT_TRUE(island->storePage.has_value());
      EXPECT_FALSE(make(island->storePage->background, 50, 64).empty());
    }
  }
  ExpectAllApart(cards, 0.04f);
  ExpectAllApart(grounds, 0.04f);
}

}  // namespace
