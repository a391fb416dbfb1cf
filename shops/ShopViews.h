#pragma once
// The prefabs of the daily features: the premium shop (40006) with its
// package cells, confirm pop-up, free-pearl window and reward-for-ad
// window, the tasks and achievements view (40013) with its rows, and the
// sign-in calendar (40016). The premium shop's cells per category come
// from content/client/premium_shop.json.
#include <string>
#include <vector>

#include "frame/Views/ViewAssets.h"

namespace engine {
class Transform;
}
class SkipAdWindowController;

struct ShopViewPrefabs {
  static constexpr const char* PremiumShop = "PremiumShopView";
  static constexpr const char* Mission = "MissionView";
  static constexpr const char* MissionRow = "MissionRow";
  static constexpr const char* DailySignIn = "DailySignInRewardView";
  static constexpr const char* FlyingPearl = "FlyingPearl";
};

// One cell of the premium shop's layout: the package it sells and the
// currency word of its single buy button (empty for the two-button
// mini-game ticket cells).
struct PremiumCellLayout {
  int package = 0;
  std::string currency;
};
struct PremiumCategoryLayout {
  int id = 0;
  std::vector<PremiumCellLayout> cells;
};
struct PremiumShopLayout {
  int pearlPoolCapacity = 10;
  float pearlSpread = 40.0f;
  std::vector<PremiumCategoryLayout> categories;
};
// The layout of content/client/premium_shop.json (empty when it cannot be read, with an error).
const PremiumShopLayout& PremiumLayout();

// Registers the prefabs and adds the three views to the catalogue.
void RegisterShopViews(Utilities::UI_Manager_System::ViewAssets& assets);

// A reward-for-ad window (with its not-enough-tickets window) under parent,
// for a screen that offers rewards for ads.
SkipAdWindowController* BuildSkipAdWindow(engine::Transform* parent);
