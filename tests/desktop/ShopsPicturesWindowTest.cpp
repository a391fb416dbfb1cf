// The shops, the daily features and the story views in a real window show
// pictures, not labelled boxes: each screen of the table is opened with the
// mouse as a player opens it, its goods' pictures show colours where their
// cells hold them, and no asset name can be read on it (tesseract-ocr).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "frame/Views/BaseView.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using engine::desktop::Picture;

namespace {

class ShopsPicturesWindowTest : public desktoptest::GameWindowTest {
 protected:
  ShopsPicturesWindowTest() { pictures_ = true; }

  // A screen of the table: how a player gets there from the one before,
  // the view that shows, and the parts of it ("List53/Cell1/Icon") whose
  // rectangles must show a picture of at least `colours` colours.
  struct Screen {
    const char* name;
    std::function<void()> reach;
    ViewId view;
    std::vector<const char*> pictured;
    int colours;
  };

  // A shown part of an active view by a path of names, each found below the one before.
  static engine::GameObject* ViewPart(ViewId id, const std::string& path) {
    auto* view = View(id);
    engine::GameObject* at = view != nullptr && Active(id) ? view->gameObject : nullptr;
    for (std::size_t from = 0; at != nullptr && from <= path.size();) {
      const std::size_t to = std::min(path.find('/', from), path.size());
      at = Part(at, path.substr(from, to - from));
      from = to + 1;
    }
    return at;
  }

  static engine::Rect OnScreenRect(const engine::GameObject* part) {
    const auto* rt = static_cast<const engine::RectTransform*>(part->transform);
    const engine::Vector2 a = desktoptest::ScreenPointIn(rt, 0, 0), b = desktoptest::ScreenPointIn(rt, 1, 1);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }

  // Clicks a shown part of the view and lets what it opens settle.
  void ClickIn(ViewId id, const std::string& path, int frames = 40) {
    engine::GameObject* part = ViewPart(id, path);
    ASSERT_NE(part, nullptr) << path << " in " << ToString(id);
    ClickOn(part, frames);
  }

  // From the HUD's menu, the view it opens, shown and settled.
  void OpenFromHud(const char* menu, const char* item, ViewId opens) {
    ClickOn(Named(menu), 20);
    ClickOn(Named(item), 20);
    ASSERT_TRUE(FramesUntil([opens] { return Active(opens); })) << ToString(opens);
    Frames(60);
  }

  void CloseView(ViewId id) {
    ASSERT_NO_FATAL_FAILURE(ClickIn(id, "BtnClose", 20));
    ASSERT_TRUE(FramesUntil([id] { return !Active(id); })) << ToString(id) << " did not close";
    Frames(20);
  }

  void Visit(const std::vector<Screen>& screens) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE(screen.name);
      screen.reach();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(FramesUntil([&] { return Active(screen.view); })) << ToString(screen.view);
      // The goods come with the server's answer, which a busy machine can hold back.
      ASSERT_TRUE(FramesUntil([&] {
        return std::all_of(screen.pictured.begin(), screen.pictured.end(),
                           [&](const char* path) { return ViewPart(screen.view, path) != nullptr; });
      })) << "the goods of " << screen.name;
      const std::string shot = std::string("shops-") + screen.name;
      const Picture picture = Shot(shot);
      ASSERT_FALSE(picture.empty());
      ExpectNoAssetNamesOn(shot);
      for (const char* path : screen.pictured) {
        engine::GameObject* part = ViewPart(screen.view, path);
        ASSERT_NE(part, nullptr) << path;
        ExpectPictureIn(picture, OnScreenRect(part), screen.colours, path);
      }
    }
  }
};

TEST_F(ShopsPicturesWindowTest, TheShopsAndTheDailyFeaturesShowTheirGoodsAsPictures) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_NO_FATAL_FAILURE(WaitForTheRestaurant());
  const std::vector<Screen> screens = {
      {"recipes", [this] { OpenFromHud("BtnLeftMenu", "BtnRecipeShop", ViewId::ShopRecipeView); },
       ViewId::ShopRecipeView, {"Grid/Cell1/Icon", "Grid/Cell2/Icon"}, 30},
      {"ingredients", [this] { ClickIn(ViewId::ShopRecipeView, "TabIngredients", 60); }, ViewId::ShopRecipeView,
       {"Grid/Cell1/Icon", "Grid/Cell2/Icon"}, 30},
      {"pearls",
       [this] {
         ASSERT_NO_FATAL_FAILURE(CloseView(ViewId::ShopRecipeView));
         ASSERT_NO_FATAL_FAILURE(OpenFromHud("BtnRightMenu", "ItemPremiumShop", ViewId::PremiumShop));
         ClickIn(ViewId::PremiumShop, "Tabs/TabPearls", 40);
       },
       ViewId::PremiumShop, {"Cell1/Icon", "Cell2/Icon", "Cell3/Icon"}, 30},
      {"shells", [this] { ClickIn(ViewId::PremiumShop, "Tabs/TabShells", 40); }, ViewId::PremiumShop,
       {"Cell1/Icon", "Cell6/Icon"}, 30},
      {"crew",
       [this] {
         ASSERT_NO_FATAL_FAILURE(CloseView(ViewId::PremiumShop));
         OpenFromHud("BtnLeftMenu", "BtnWiki", ViewId::WikiView);
       },
       ViewId::WikiView, {"StaffList/Cell1/Picture"}, 30},
      {"sign-in-calendar",
       [this] {
         ASSERT_NO_FATAL_FAILURE(CloseView(ViewId::WikiView));
         OpenFromHud("BtnRightMenu", "ItemDailyReward", ViewId::DailySignReward);
       },
       ViewId::DailySignReward, {"Days/Day1/Icon", "Days/Day7/Icon"}, 20},
      {"tasks",
       [this] {
         ASSERT_NO_FATAL_FAILURE(CloseView(ViewId::DailySignReward));
         OpenFromHud("BtnRightMenu", "ItemMissions", ViewId::MissionView);
       },
       ViewId::MissionView, {"IconFrame/Icon"}, 20},
  };
  Visit(screens);
}

// A new player, launched with the opening story as the program has it.
class StoryPicturesWindowTest : public ShopsPicturesWindowTest {
 protected:
  StoryPicturesWindowTest() { guidance_ = true; }
};

TEST_F(StoryPicturesWindowTest, TheOpeningStoryShowsItsPictures) {
  ASSERT_NO_FATAL_FAILURE(SignInWithTheSocialStandIn());
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::StoryLineViewBeginning); }));
  Frames(90);
  const std::vector<Screen> screens = {
      {"opening-story", [] {}, ViewId::StoryLineViewBeginning, {"Pictures/Picture0"}, 60},
      {"opening-story-later",
       [this] {
         for (int tap = 0; tap < 3; ++tap) {
           Frames(90);
           engine::GameObject* next = ViewPart(ViewId::StoryLineViewBeginning, "Dialog/BtnNextDialog");
           if (next == nullptr) next = ViewPart(ViewId::StoryLineViewBeginning, "BtnTapToContinue");
           ASSERT_NE(next, nullptr);
           ClickOn(next, 10);
         }
         Frames(90);
       },
       ViewId::StoryLineViewBeginning, {"Pictures"}, 60},
  };
  Visit(screens);
}

}  // namespace
