// A brand-new player end to end, headless, against the local game server:
// the first sign-up watches the opening story, enters the game and is walked
// through the first-day tutorial in the real restaurant, with taps, to a
// served customer, a collected shell and a full promote bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "restaurant/CustomerController.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "floor/ShellOnGround.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Records/ShopRecords.h"
#include "server/Saver.h"
#include "shops/AllShopItemPanel.h"
#include "shops/IngredientDetailPanel.h"
#include "shops/IngredientForShopItemCell.h"
#include "shops/IngredientScrollerInShopItem.h"
#include "shops/IngredientSourceCellView.h"
#include "shops/IngredientSourceScroller.h"
#include "shops/InvolvedRecipeCellView.h"
#include "shops/RecipeCategoryFilter.h"
#include "shops/RecipeInvolvedScroller.h"
#include "shops/RecipeShop.h"
#include "shops/SauceDetailPanel.h"
#include "shops/ShopPanel.h"
#include "shops/ShopRecipeDetailPanel.h"
#include "shops/ShopSubCategoryFilter.h"
#include "shops/ShopView.h"
#include "shops/ShopWindowController.h"
#include "shops/ShowRecipeDetailButton.h"
#include "shops/ToogleSubcategory.h"
#include "tests/app/JourneyFixture.h"
#include "tutorial/FirstDayTutorial.h"
#include "tutorial/HoleInImage.h"
#include "tutorial/IntroController.h"
#include "tutorial/ViewTutorialMappingController.h"

namespace journey {
namespace {

using Intro::TutorialBuyIngredientFurniture;

class FirstDayJourneyTest : public JourneyTest {
 protected:
  FirstDayJourneyTest() {
    guidance_ = true;
    TutorialBuyIngredientFurniture::importantApis = {TutorialBuyIngredientFurniture::API_UNLOCK_TABLE_1,
                                                     TutorialBuyIngredientFurniture::API_UNLOCK_STOVE_1};
  }

  ViewTutorialMappingController& registry() {
    return *dynamic_cast<ViewTutorialMappingController*>(
        engine::Object::FindObjectOfType<DDOL>()->viewTutorialMappingController.get());
  }
  TutorialBuyIngredientFurniture* Tutorial() {
    return dynamic_cast<TutorialBuyIngredientFurniture*>(ActiveView(ViewId::Tutorial_BuyFurnitureIngredient));
  }

  // Taps through the opening story until the entry loading takes over.
  void WatchTheStory() {
    for (int taps = 0; taps < 60 && IsActive(ViewId::StoryLineViewBeginning); ++taps) {
      eng().RunSeconds(1.5f);
      BaseView* story = ActiveView(ViewId::StoryLineViewBeginning);
      if (story == nullptr) break;
      for (auto* button : story->gameObject->GetComponentsInChildren<engine::Button>()) {
        if (button->gameObject->name == "BtnTapToContinue") {
          Tap(button->gameObject);
          break;
        }
      }
      Frames(2);
    }
  }

  // The tutorial's step on screen (its routine has run), or -1 while it waits.
  int StepOnScreen() {
    TutorialBuyIngredientFurniture* t = Tutorial();
    if (t == nullptr) return -1;
    // A step of several pages stays on one index while its pages show.
    const bool shown = t->stepIdx() > t->currentStepIndex || t->messageIdx > 0;
    return shown ? t->currentStepIndex : -1;
  }

  // What the player sees of the step on the portrait screen: its dialog
  // box, the skip button, the next button on top and the finger stand apart,
  // on the screen and off the highlighted target.
  void ExpectStepLaidOut(int step) {
    TutorialBuyIngredientFurniture* t = Tutorial();
    const Intro::StepTutorial& s = t->steps[static_cast<std::size_t>(step)];
    SCOPED_TRACE("step " + std::to_string(step));
    struct Part {
      engine::Rect at;
      std::string name;
    };
    const auto screen = [](engine::GameObject* go) {
      const auto c = HoleInImage::GetWorldCorners(go->GetComponent<engine::RectTransform>());
      return engine::Rect::MinMax(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                                  std::max(c[0].y, c[2].y));
    };
    std::vector<Part> parts;
    if (!s.Text.empty() && t->dialogViews[0]->gameObject->activeInHierarchy())
      parts.push_back({screen(t->dialogViews[0]->gameObject), "dialog box"});
    for (const auto& skip : t->buttonSkips) {
      if (skip->gameObject->activeInHierarchy()) parts.push_back({screen(skip->gameObject), "skip button"});
    }
    if (t->btnNextTop->gameObject->activeInHierarchy()) parts.push_back({screen(t->btnNextTop->gameObject), "next button"});
    if (t->holeInImage->fingerAnim->activeInHierarchy())
      parts.push_back({screen(t->holeInImage->fingerAnim.get()), "finger"});
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    for (const Part& p : parts) {
      EXPECT_TRUE(p.at.xMin() >= -1 && p.at.xMax() <= w + 1 && p.at.yMin() >= -1 && p.at.yMax() <= h + 1)
          << p.name << " leaves the screen";
    }
    if (s.HighlightViewighlightView) {
      if (engine::GameObject* target = registry().GetGameObjectByName(s.HighlightViewighlightView->name)) {
        parts.push_back({HoleInImage::TargetOnScreen(target, s.HighlightViewighlightView->pivot), "highlighted target"});
      }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const engine::Rect& a = parts[i].at;
        const engine::Rect& b = parts[j].at;
        const bool apart = a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() || b.yMax() <= a.yMin();
        EXPECT_TRUE(apart) << parts[i].name << " overlaps " << parts[j].name;
      }
    }
  }

  // Plays the steps as they show, as a player would, until `last` was played
  // (or the tutorial ended).
  void PlayThrough(int last) {
    std::vector<int> played;
    for (int guard = 0; guard < 4000 && Tutorial() != nullptr; ++guard) {
      const int step = StepOnScreen();
      if (step < 0 || (!played.empty() && played.back() == step)) {
        PumpUntil([&] { return Tutorial() == nullptr || (StepOnScreen() >= 0 && StepOnScreen() != step); }, 60 * 30);
        if (Tutorial() != nullptr && StepOnScreen() == step) {
          TutorialBuyIngredientFurniture* t = Tutorial();
          FAIL() << "stuck at step " << step << " (next " << t->stepIdx() << ", current " << t->currentStepIndex
                 << ", typing " << (t->messageStatus == Intro::MessageStatus::Showing) << ", next button shown "
                 << (t->dialogViews[0]->btnNextDialog && t->dialogViews[0]->btnNextDialog->gameObject->activeInHierarchy())
                 << ")";
        }
        continue;
      }
      played.push_back(step);
      PlayStep(step);
      if (HasFatalFailure() || step == last) return;
    }
  }

  // Plays one step as a player would: a tap on the highlighted target, the
  // next button on top, the dialog's next, or promote presses until the bar is full.
  void PlayStep(int step) {
    TutorialBuyIngredientFurniture* t = Tutorial();
    const Intro::StepTutorial& s = t->steps[static_cast<std::size_t>(step)];
    eng().RunSeconds(0.5f);  // the page types, the shop slides open
    ExpectStepLaidOut(step);
    if (s.HighlightViewighlightView) {
      const Intro::HighlightView& h = *s.HighlightViewighlightView;
      if (h.shouldAddClickEvent) {
        engine::GameObject* target = registry().GetGameObjectByName(h.name);
        ASSERT_NE(target, nullptr) << h.name;
        Tap(target);
      } else if (h.shouldTurnOnButtonNextOnTop) {
        Tap(t->btnNextTop);
      } else {
        engine::GameObject* promote = registry().GetGameObjectByName(h.name);
        ASSERT_NE(promote, nullptr);
        for (int presses = 0; presses < 200 && StepOnScreen() == step; ++presses) {
          Tap(promote);
          Frames(3);
        }
      }
    } else if (!s.Text.empty()) {
      // Page by page; a tap while a page still types only completes it.
      for (int taps = 0; taps < 12 && StepOnScreen() == step; ++taps) {
        Tap(t->dialogViews[0]->btnNextDialog);
        eng().RunSeconds(0.3f);
      }
    }
    Frames(2);
  }
};

TEST_F(FirstDayJourneyTest, ANewPlayerWatchesTheStoryAndIsWalkedThroughTheFirstDayToAServedCustomer) {
  Launch();
  ASSERT_TRUE(ReachSignIn());
  SignInByEmail("first-day@example.org");
  ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::StoryLineViewBeginning); }, 1200)) << "a first sign-up";
  WatchTheStory();
  ASSERT_FALSE(IsActive(ViewId::StoryLineViewBeginning));
  ASSERT_TRUE(PumpUntil([&] { return Tutorial() != nullptr && ActiveSceneName() == "Restaurant"; }, 2400));
  ASSERT_EQ(data().profileData.level, 1);

  std::vector<int> played;
  NormalCustomer* firstCustomer = nullptr;
  for (int guard = 0; guard < 4000 && Tutorial() != nullptr; ++guard) {
    const int step = StepOnScreen();
    if (step < 0 || (!played.empty() && played.back() == step)) {
      // A step waiting for the restaurant (the shop's unlock, the customer, its serve).
      PumpUntil([&] { return Tutorial() == nullptr || (StepOnScreen() >= 0 && StepOnScreen() != step); }, 60 * 30);
      if (Tutorial() != nullptr && StepOnScreen() == step) {
        TutorialBuyIngredientFurniture* t = Tutorial();
        FAIL() << "stuck at step " << step << " (next " << t->stepIdx() << ", current " << t->currentStepIndex
               << ", typing " << (t->messageStatus == Intro::MessageStatus::Showing) << ")";
      }
      continue;
    }
    played.push_back(step);
    // The shop shows what the tutorial says: "we're just only lacking Chilli
    // for our Spicy Yakiniku recipe".
    if (step == 16 || step == 20) {
      eng().RunSeconds(0.5f);
      const Intro::StepTutorial& s = Tutorial()->steps[static_cast<std::size_t>(step)];
      engine::GameObject* cell = registry().GetGameObjectByName(s.HighlightViewighlightView->name);
      ASSERT_NE(cell, nullptr);
      auto* shown = cell->GetComponent<ShowRecipeDetailButton>();
      ASSERT_TRUE(shown != nullptr && shown->currentItem);
      EXPECT_EQ(shown->currentItem->name, step == 16 ? "Spicy Yakiniku" : "Chilli");
      if (step == 16) EXPECT_EQ(shown->currentItem->id, 53) << "the recipe the first customer ordered";
    }
    if (step == 17) {
      eng().RunSeconds(0.5f);
      engine::GameObject* marked = registry().GetGameObjectByName("[tutorial-view] [dummy] item 2");
      ASSERT_NE(marked, nullptr);
      auto* shop = engine::Object::FindObjectOfType<ShopView>();
      ASSERT_NE(shop, nullptr);
      IngredientForShopItemCell* firstRow = nullptr;
      for (auto* row : shop->recipeDetailPanel->gameObject->GetComponentsInChildren<IngredientForShopItemCell>()) {
        if (firstRow == nullptr || row->transform->position().y > firstRow->transform->position().y) firstRow = row;
      }
      ASSERT_NE(firstRow, nullptr);
      EXPECT_EQ(firstRow->name2Txt->text(), "Chilli");
      EXPECT_EQ(firstRow->recipe2Txt->text(), "0/1") << "lacking";
      EXPECT_NE(firstRow->recipe1Txt->text().substr(0, 2), "0/") << "the other one in stock";
      const engine::Rect hole = HoleInImage::TargetOnScreen(marked, {0.5f, 0.5f});
      const auto c = HoleInImage::GetWorldCorners(static_cast<engine::RectTransform*>(firstRow->recipe2Txt->transform));
      const float x = (c[0].x + c[2].x) * 0.5f, y = (c[0].y + c[2].y) * 0.5f;
      EXPECT_TRUE(hole.xMin() < x && x < hole.xMax() && hole.yMin() < y && y < hole.yMax())
          << "the hole shows the Chilli's count";
      const auto o = HoleInImage::GetWorldCorners(static_cast<engine::RectTransform*>(firstRow->recipe1Txt->transform));
      const float ox = (o[0].x + o[2].x) * 0.5f, oy = (o[0].y + o[2].y) * 0.5f;
      EXPECT_FALSE(hole.xMin() < ox && ox < hole.xMax() && hole.yMin() < oy && oy < hole.yMax())
          << "and not the other one's";
    }
    if (step == 13) {
      for (NormalCustomer* c : engine::Object::FindObjectsOfType<NormalCustomer>())
        if (c->isForTutorial) firstCustomer = c;
      EXPECT_NE(firstCustomer, nullptr) << "the scripted customer sits at the new table";
    }
    PlayStep(step);
    if (HasFatalFailure()) return;
  }
  ASSERT_EQ(Tutorial(), nullptr) << "the tutorial ended";
  std::vector<int> all(38);
  for (int i = 0; i < 38; ++i) all[static_cast<std::size_t>(i)] = i;
  std::vector<int> shown = played;
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  EXPECT_EQ(shown, all);

  // What the server was told: the tutorial's key at its start, the two
  // purchases by the shops, a serve and the shell's claim, then the profile read again.
  const auto calls = ReceivedCalls();
  auto has = [&](const std::string& prefix) {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("PATCH v2/me/tutorial"));
  // The shops bought the table and the stove; the end buys neither again.
  for (const char* unlock : {"PATCH furniture/178/unlock", "PATCH furniture/201/unlock"})
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(unlock)), 1) << unlock;
  EXPECT_TRUE(has("PATCH v2/shop/53/serve") || has("PATCH v2/shop/")) << "the first customer's serve";
  EXPECT_TRUE(has("PATCH v2/shell/claim"));
  EXPECT_NE(data().profileData.tutorialsShowed.find("buying-furniture-ingredient"), std::string::npos);
  auto owns = [](const auto& items, int id) {
    return std::any_of(items.begin(), items.end(), [id](const auto& i) { return i.id == id; });
  };
  EXPECT_TRUE(owns(data().profileData.restaurants, 178));
  EXPECT_TRUE(owns(data().profileData.kitchens, 201));
  // The restaurant works on its own now.
  RestaurantSceneMaster* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
  ASSERT_NE(master, nullptr);
  EXPECT_TRUE(master->customerController->canSpawnCustomer);
  EXPECT_FALSE(engine::Object::FindObjectOfType<DDOL>()->IntroController->currentIntroId() ==
               ViewId::Tutorial_BuyFurnitureIngredient);

  // The Chilli for more dishes, then a few minutes of customers served whose
  // shells stay on the floor: only the tutorial's own shell was its target,
  // so no error line is written.
  bool bought = false;
  api().BuyIngredientQuantity(
      97, 30, [&](const BuyIngredientQuantity&) { bought = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return bought; }));
  const std::size_t before = Lines(engine::LogType::Error).size();
  const std::size_t served = engine::Object::FindObjectsOfType<ShellOnGroundItem>().size();
  PumpUntil([&] { return engine::Object::FindObjectsOfType<ShellOnGroundItem>().size() >= served + 3; }, 60 * 240);
  ASSERT_GE(engine::Object::FindObjectsOfType<ShellOnGroundItem>().size(), served + 3) << "dishes were served";
  const auto errors = Lines(engine::LogType::Error);
  for (std::size_t i = before; i < errors.size(); ++i) ADD_FAILURE() << errors[i].text;
}

// The program killed during the first day (its key already recorded on the
// server): the next start walks the player on from where the server's
// purchases leave the run, rather than buying the table and stove itself.
TEST_F(FirstDayJourneyTest, AFirstDayLeftMidwayGoesOnAtTheNextStart) {
  struct Case {
    const char* what;
    int killedAfter;   // the last step played before the program ends
    int goesOnAt;      // the step the next start shows first
    bool tableOnTheServer, stoveOnTheServer;
  };
  const Case cases[] = {
      {"before the table", 5, 0, false, false},
      {"after the table", 13, TutorialBuyIngredientFurniture::kStepFirstCustomer, true, false},
      {"after the stove", 31, TutorialBuyIngredientFurniture::kStepPromote, true, true},
  };
  Launch();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (n > 0) {
      // Another player signs up on the device.
      GameData::Saver::DeleteAllLoginTokens();
      Restart();
    }
    TutorialBuyIngredientFurniture::importantApis = {TutorialBuyIngredientFurniture::API_UNLOCK_TABLE_1,
                                                     TutorialBuyIngredientFurniture::API_UNLOCK_STOVE_1};
    ASSERT_TRUE(ReachSignIn());
    SignInByEmail("midway" + std::to_string(n++) + "@example.org");
    ASSERT_TRUE(PumpUntil([&] { return IsActive(ViewId::StoryLineViewBeginning); }, 1200));
    WatchTheStory();
    ASSERT_TRUE(PumpUntil([&] { return Tutorial() != nullptr && StepOnScreen() == 0; }, 2400));
    PlayThrough(c.killedAfter);
    if (HasFatalFailure()) return;
    Frames(30);
    const std::size_t callsBefore = ReceivedCalls().size();

    // The program ends; the player starts it again.
    Restart();
    ASSERT_TRUE(PumpUntil([&] { return Tutorial() != nullptr && StepOnScreen() >= 0; }, 3600))
        << "the first day shows again";
    EXPECT_EQ(StepOnScreen(), c.goesOnAt);
    EXPECT_EQ(data().profileData.level, 1);
    auto owns = [](const auto& items, int id) {
      return std::any_of(items.begin(), items.end(), [id](const auto& i) { return i.id == id; });
    };
    EXPECT_EQ(owns(data().profileData.restaurants, 178), c.tableOnTheServer);
    EXPECT_EQ(owns(data().profileData.kitchens, 201), c.stoveOnTheServer);
    const auto calls = ReceivedCalls();
    for (std::size_t i = callsBefore; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].rfind("PATCH furniture/", 0), std::string::npos) << "nothing bought by itself: " << calls[i];
    }
    if (c.goesOnAt == TutorialBuyIngredientFurniture::kStepFirstCustomer) {
      bool scripted = false;
      for (NormalCustomer* customer : engine::Object::FindObjectsOfType<NormalCustomer>()) scripted |= customer->isForTutorial;
      EXPECT_TRUE(scripted) << "the first customer comes in again";
    }
  }
  // The last run played on to its end is not shown again.
  PlayThrough(37);
  if (HasFatalFailure()) return;
  PumpUntil([&] { return Tutorial() == nullptr; }, 60 * 30);
  ASSERT_EQ(Tutorial(), nullptr);
  Restart();
  ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 3600));
  Frames(120);
  EXPECT_EQ(Tutorial(), nullptr) << "a first day seen to its end does not come back";
}

}  // namespace
}  // namespace journey
