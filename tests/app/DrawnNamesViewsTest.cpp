// The drawn-names walk of the shops, the daily features and the story views
// (DrawnNamesWalk.h): a returning player with shells, the crew hired and an
// accessory won opens each shop and daily feature from the HUD and taps
// through its tabs, cells and pop-ups, then replays the staff introductions
// and the special customers' comics from the wiki and reads their dialogs;
// a new player reads the opening story and the first-day tutorial's
// windows. Every name the views draw on the way must have a picture in the
// art catalogue (the restaurant behind them is its own walk's).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "server/Saver.h"
#include "tests/app/DrawnNamesWalk.h"
#include "tutorial/IntroController.h"
#include "tutorial/IntroViews.h"
#include "tutorial/UnlockRecipeTutorial.h"
#include "tests/support/server/ServerEdits.h"

namespace journey {
namespace {

using Stop = DrawnNamesWalk::Stop;

// ---------------------------------------------------------------- what is shown

engine::GameObject* ActivePart(engine::GameObject* root, const std::string& name) {
  // The loop in ViewPart stops at the first null, and a null root handed in directly gives null
  // too, so a lookup never dereferences a missing parent.
  if (root == nullptr) return nullptr;
  // The name alone is not enough: a hidden object with the same name is passed over, because a
  // player could not tap it.
  engine::Transform* t = root->transform->FindDeep(
      [&name](engine::Transform* c) { return c->gameObject->name == name && c->gameObject->activeInHierarchy(); });
  return t != nullptr ? t->gameObject : nullptr;
}

// A shown part of an active view by a path of names ("ShopWindow/BtnClose"),
// each found below the one before.
engine::GameObject* ViewPart(DrawnNamesWalk& w, ViewId id, const std::string& path) {
  // A view that is not active gives null, just like a missing part, so a caller's failure message
  // names both the path and the view.
  BaseView* view = w.ActiveView(id);
  engine::GameObject* at = view != nullptr ? view->gameObject : nullptr;
  // For "ShopWindow/BtnClose" the first round looks up characters 0 to 9, "ShopWindow", and sets
  // from to 11. The second finds no further slash, so min() turns npos into the length, 19, and it
  // looks up "BtnClose". Then from is 20, past the length, and the loop ends. The first match at
  // each step is kept: if the next name is not below it, the result is null and no other match is
  // tried.
  for (std::size_t from = 0; at != nullptr && from <= path.size();) {
    const std::size_t to = std::min(path.find('/', from), path.size());
    at = ActivePart(at, path.substr(from, to - from));
    from = to + 1;
  }
  return at;
}

// Whether the view's pop-up of that name is open.
bool WindowOn(DrawnNamesWalk& w, ViewId id, const std::string& path) {
  // Three cases count as not open: the part is not shown, it has no ToggleWindow, or its
  // ToggleWindow is off.
  engine::GameObject* go = ViewPart(w, id, path);
  const auto* window = go != nullptr ? go->GetComponent<engine::ToggleWindow>() : nullptr;
  return window != nullptr && window->isOn();
}

// The first active view in the order of the list, or ViewId::None when none of them is active.
// Callers must check for None before they use the result.
ViewId ActiveOf(DrawnNamesWalk& w, std::initializer_list<ViewId> ids) {
  for (ViewId id : ids) {
    if (w.IsActive(id)) return id;
  }
  return ViewId::None;
}

// ---------------------------------------------------------------- taps

// Taps a shown part of an active view and lets what it opens settle.
void TapIn(DrawnNamesWalk& w, ViewId id, const std::string& path, int frames = 60) {
  // A fatal assertion returns only from the function it stands in, so a caller that goes on
  // afterwards wraps this call in ASSERT_NO_FATAL_FAILURE. Without that, the steps after a missing
  // part would still run and bury the first failure under later ones.
  engine::GameObject* part = ViewPart(w, id, path);
  ASSERT_NE(part, nullptr) << path << " in " << ToString(id);
  w.Tap(part);
  w.Frames(frames);
}

// Taps a shown part until what it opens shows, as a player taps again on a
// button that did nothing; each tap that did nothing is reported (what the
// tap reached), and the third fails.
void TapUntilShown(DrawnNamesWalk& w, ViewId id, const std::string& path, const std::string& opens) {
  // The loop has no condition of its own: it leaves by the return once the part shows, or by
  // ASSERT_LT. Taps 1 and 2 that open nothing are printed and tried again; at tap 3 the check 3 <
  // 3 fails.
  for (int tap = 1;; ++tap) {
    // Looked up afresh each round, as the view may have changed since the last tap.
    engine::GameObject* part = ViewPart(w, id, path);
    ASSERT_NE(part, nullptr) << path << " in " << ToString(id);
    // Taken before the tap, so that it describes the screen the tap met and not what the tap left
    // behind.
    const std::string reaches = DrawnNamesWalk::WhatAPressReaches(engine::InputDriver::ScreenPointOf(part));
    w.Tap(part);
    if (w.PumpUntil([&] { return ViewPart(w, id, opens) != nullptr; }, 60)) return;
    ASSERT_LT(tap, 3) << "three taps on " << path << " did not open " << opens << "; " << reaches;
    std::cout << "a tap on " << path << " did not open " << opens << "; " << reaches << "\n";
  }
}

// Taps the first shown button of that name that takes taps.
void TapEnabled(DrawnNamesWalk& w, ViewId id, const std::string& name, int frames = 60) {
  BaseView* view = w.ActiveView(id);
  ASSERT_NE(view, nullptr) << ToString(id);
  // TapIn takes the first shown part of a name whether or not it reacts. Here buttons of that name
  // that are not interactable are passed over, which matters in a list where several rows have the
  // same button.
  for (engine::Button* b : view->gameObject->GetComponentsInChildren<engine::Button>()) {
    if (b->gameObject->name == name && b->IsInteractable()) {
      w.Tap(b->gameObject);
      w.Frames(frames);
      return;
    }
  }
  FAIL() << "no " << name << " takes taps in " << ToString(id);
}

// Opens a view through one of the HUD's menus. The HUD must be active and the menu closed at the
// start. The menu gets 60 frames to settle because its item has to be shown before it can be
// found; the item's tap needs only 10, as the wait after it allows up to 600 for the view to come
// up.
void OpenFromHud(DrawnNamesWalk& w, const char* menu, const char* item, ViewId opens) {
  ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShipMenuView, menu, 60));
  ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShipMenuView, item, 10));
  ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(opens); }, 600)) << ToString(opens);
  w.Frames(90);
}

// The view's own close button (its pop-ups have theirs).
void Close(DrawnNamesWalk& w, ViewId id) {
  BaseView* view = w.ActiveView(id);
  ASSERT_NE(view, nullptr) << ToString(id);
  // Uses the transform's Find and not ViewPart, whose search at any depth could meet a pop-up's
  // BtnClose first.
  engine::Transform* close = view->gameObject->transform->Find("BtnClose");
  ASSERT_NE(close, nullptr) << ToString(id);
  w.Tap(close->gameObject);
  w.Frames(10);
  // The view must really be gone before the next step taps the HUD, so this waits for it to turn
  // inactive rather than for a fixed time.
  ASSERT_TRUE(w.PumpUntil([&] { return !w.IsActive(id); }, 300)) << ToString(id);
  w.Frames(30);
}

// Taps a story or dialog on, beat by beat, until it ends; with look, each
// beat is kept as a picture too.
void ReadThrough(DrawnNamesWalk& w, ViewId id, bool look = false) {
  // At most 40 beats, so a story that never ends fails the test and does not hang it. A view that
  // is not active on entry skips the loop and passes, so callers first check that it is shown.
  for (int tap = 0; tap < 40 && w.IsActive(id); ++tap) {
    w.Frames(90);
    // The view may end by itself during those 90 frames; looking for its next button then would
    // fail a story that ended properly.
    if (!w.IsActive(id)) break;
    if (look) w.Look();
    // Story views name their button differently, so the three names are tried in turn, the
    // dialog's own button first.
    engine::GameObject* next = ViewPart(w, id, "Dialog/BtnNextDialog");
    if (next == nullptr) next = ViewPart(w, id, "BtnTapToContinue");
    if (next == nullptr) next = ViewPart(w, id, "BtnNext");
    ASSERT_NE(next, nullptr) << ToString(id);
    w.Tap(next);
  }
  ASSERT_FALSE(w.IsActive(id)) << ToString(id) << " did not end";
}

// ---------------------------------------------------------------- the players

// A player back another day at level 3 (far enough from level 4 that the
// walk's serves bring no level-up, its tutorials done) with shells and pearls to spend, the
// sailor, the server, the sweeper, the cashier and the influencer hired and
// the cashier's visor won, in the restaurant.
void ReturningPlayer(DrawnNamesWalk& w, const std::string& email) {
  // The first sign-in is there to create the account: the edits below need a player record to
  // change.
  w.Launch();
  ASSERT_TRUE(w.ReachSignIn());
  w.SignInByEmail(email);
  ASSERT_TRUE(w.PumpUntil([&] { return w.InRestaurantWithHud(); }, 2400));
  // An assertion inside the lambda leaves only the lambda; the macro around it is what stops the
  // set-up when the player is not found.
  ASSERT_NO_FATAL_FAILURE(testsupport::WithServerRecords(w.serverDir(), [&](localserver::Database& db) {
    const auto player = localserver::FindPlayerByEmail(db, email);
    ASSERT_TRUE(player.has_value()) << email;
    db.Prepare("UPDATE players SET level = 3, shell = 250000, pearl = 400 WHERE id = ?1").Bind(*player).Run();
    // Both tutorials are marked as seen so that they do not come up over the views the walk wants
    // to tap.
    for (const char* tutorial : {"mini-game", "harvest"}) {
      db.Prepare("INSERT INTO tutorials_seen (player_id, tutorial, seen_at) VALUES (?1, ?2, 0)").Bind(*player, tutorial).Run();
    }
    // Five rows, staff 2 to 6. The story walk counts on exactly these: it expects five
    // introductions in the wiki, so a change here must be matched there.
    for (int staff = 2; staff <= 6; ++staff) {
      db.Prepare("INSERT INTO player_staff (player_id, staff_id, star, unlocked_at) VALUES (?1, ?2, 2, '2026-01-01T00:00:00Z')")
          .Bind(*player, staff)
          .Run();
    }
    db.Prepare("INSERT INTO player_accessories (player_id, accessory_id, obtained_at) VALUES (?1, 504, '2026-01-01T00:00:00Z')")
        .Bind(*player)
        .Run();
  }));
  // The running app still holds what it loaded before the edits, so it is started again to read
  // them. No e-mail sign-in follows: the restaurant is expected to come up for the player already
  // signed in.
  w.Restart();
  ASSERT_TRUE(w.PumpUntil([&] { return w.InRestaurantWithHud(); }, 2400));
  w.Frames(60);
}

// ---------------------------------------------------------------- the shops and the daily features

// Each tab of a furniture shop, its first piece's pages, and back.
void FurnitureShop(DrawnNamesWalk& w, const char* button, ViewId shop) {
  // The shop is left open at the end; the stop that follows closes it.
  ASSERT_NO_FATAL_FAILURE(OpenFromHud(w, "BtnLeftMenu", button, shop));
  for (int tab = 1; tab <= 5; ++tab) {
    ASSERT_NO_FATAL_FAILURE(TapIn(w, shop, "Tabs/Tab" + std::to_string(tab), 60));
    ASSERT_NO_FATAL_FAILURE(TapIn(w, shop, "Grid/Cell1", 60));
    // Not every piece has all three pages, so a page button is tapped only when it is shown.
    for (const char* page : {"LeftColumn/Left1", "LeftColumn/Left2", "LeftColumn/Left3"}) {
      if (ViewPart(w, shop, page) != nullptr) ASSERT_NO_FATAL_FAILURE(TapIn(w, shop, page, 60));
    }
    if (tab == 1) w.Look();
    // Goes back from the piece to the grid where there is such a button, so that the next tab
    // starts from its cells.
    if (ViewPart(w, shop, "Content/BtnBack") != nullptr) ASSERT_NO_FATAL_FAILURE(TapIn(w, shop, "Content/BtnBack", 60));
  }
}

// The list is built once, on the first call. Its order matters: most stops begin by closing the
// view or pop-up the stop before left open, so a stop that is moved, removed or added needs its
// neighbours adjusted.
const std::vector<Stop>& ShopStops() {
  static const std::vector<Stop> stops = {
      {"a returning player in the restaurant", [](DrawnNamesWalk& w) { ReturningPlayer(w, "browser@example.com"); }},
      {"the recipe shop's recipes, a recipe's detail and a later level's pop-up",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(OpenFromHud(w, "BtnLeftMenu", "BtnRecipeShop", ViewId::ShopRecipeView));
         w.Look();
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "Grid/Cell1", 90));
         w.Look();
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "RecipeDetail/BtnBack", 60));
         // The next page holds recipes of later levels, so its first cell opens the ShopWindow
         // pop-up instead of a detail. It stays open for the next stop to close.
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "BtnNextPage"));
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "Grid/Cell1", 90));
       }},
      {"the recipe shop's ingredients and an ingredient's detail",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "ShopWindow/BtnClose", 60));
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "TabIngredients", 90));
         w.Look();
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "Grid/Cell1", 90));
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "BtnPlus", 30));
       }},
      {"the recipe shop's sauces, one unlocked and its detail",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "IngredientDetail/BtnBack", 60));
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "TabSauces", 90));
         // The same cell is tapped twice in this stop. While the sauce is locked the tap opens
         // ShopWindow, whose confirm button unlocks it; after that the tap opens the sauce's
         // detail.
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "Grid/Cell1", 90));
         w.Look();
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "ShopWindow/BtnConfirm", 120));
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShopRecipeView, "Grid/Cell1", 90));
       }},
      {"the restaurant's furniture shop",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(Close(w, ViewId::ShopRecipeView));
         // The last call of a stop needs no ASSERT_NO_FATAL_FAILURE, since nothing follows it that
         // a failure should hold back.
         FurnitureShop(w, "BtnRestaurantFurniture", ViewId::RestaurantFurnitureView);
       }},
      {"the kitchen's furniture shop",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(Close(w, ViewId::RestaurantFurnitureView));
         // The kitchen's shop is opened from the kitchen, so the view is swiped there first. The
         // next stop swipes back with false before it opens the wiki.
         ASSERT_NO_FATAL_FAILURE(w.SwipeTo(true, 0.6f));
         w.Frames(60);
         FurnitureShop(w, "BtnKitchenFurniture", ViewId::KitchenFurnitureView);
       }},
      {"the wiki's crew: a hired bear's pages and a bear not met yet",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(Close(w, ViewId::KitchenFurnitureView));
         ASSERT_NO_FATAL_FAILURE(w.SwipeTo(false, 0.6f));
         w.Frames(60);
         ASSERT_NO_FATAL_FAILURE(OpenFromHud(w, "BtnLeftMenu", "BtnWiki", ViewId::WikiView));
         w.Look();
         bool notMet = false;
         // Both ways through the loop end on the staff list again, by BtnOk for a bear not met and
         // by BtnBack for a hired one; otherwise the next cell could not be tapped.
         for (int cell = 1; cell <= 8; ++cell) {
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "StaffList/Cell" + std::to_string(cell), 60));
           if (WindowOn(w, ViewId::WikiView, "NotMetWindow")) {
             notMet = true;
             ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "NotMetWindow/BtnOk", 60));
             continue;
           }
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "MemberBar/TabAccessories", 60));
           if (cell == 5) w.Look();
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "MemberBar/BtnBack", 60));
         }
         // An EXPECT, so the walk goes on to the later stops even when every bear turned out to be
         // hired.
         EXPECT_TRUE(notMet) << "the farmer and the fisher are not hired";
       }},
      {"the wiki's customers and special customers",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "Tabs/TabCustomers", 60));
         w.Look();
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "NormalCustomers/Cell1", 60));
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "CustomerPopup/BtnClose", 60));
         // Pages on until the button is no longer shown, at most six times, so the number of
         // customers may change without changing the walk.
         for (int page = 0; page < 6 && ViewPart(w, ViewId::WikiView, "NormalCustomers/BtnNextPage") != nullptr; ++page) {
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "NormalCustomers/BtnNextPage", 40));
         }
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "Tabs/TabSpecials", 60));
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "SpecialCustomers/Cell1", 60));
       }},
      {"the premium shop's six categories",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "SpecialPopup/BtnClose", 60));
         ASSERT_NO_FATAL_FAILURE(Close(w, ViewId::WikiView));
         ASSERT_NO_FATAL_FAILURE(OpenFromHud(w, "BtnRightMenu", "ItemPremiumShop", ViewId::PremiumShop));
         for (const char* tab : {"TabShells", "TabPearls", "TabTickets", "TabTokens", "TabSkipAds", "TabBundles"}) {
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::PremiumShop, std::string("Tabs/") + tab, 60));
           w.Look();
         }
       }},
      {"the sign-in calendar and today's reward",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(Close(w, ViewId::PremiumShop));
         ASSERT_NO_FATAL_FAILURE(OpenFromHud(w, "BtnRightMenu", "ItemDailyReward", ViewId::DailySignReward));
         w.Look();
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::DailySignReward, "Days/Day1", 90));
       }},
      {"the daily tasks and achievements, and a task's reward",
       [](DrawnNamesWalk& w) {
         // Unlike Close, this taps the first BtnClose shown at any depth and does not check that
         // the view has gone.
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::DailySignReward, "BtnClose", 60));
         ASSERT_NO_FATAL_FAILURE(OpenFromHud(w, "BtnRightMenu", "ItemMissions", ViewId::MissionView));
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::MissionView, "BtnAchievements", 60));
         w.Look();
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::MissionView, "BtnTasks", 60));
         // A task that is not finished may show its claim button too, so the first one that takes
         // taps is chosen.
         ASSERT_NO_FATAL_FAILURE(TapEnabled(w, ViewId::MissionView, "BtnClaim", 90));
       }},
      {"the settings' account windows and a gift code's rewards",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(Close(w, ViewId::MissionView));
         // The settings button sits on the HUD itself and not in one of its menus, so OpenFromHud
         // does not fit here.
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::ShipMenuView, "BtnSetting", 10));
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::MainSettingView); }, 300));
         w.Frames(60);
         for (const char* window : {"LogoutWindow", "DeleteAccountWindow"}) {
           // Making one side a std::string compares the text; two char pointers would compare
           // addresses. Each window is closed again without confirming, so the account stays
           // signed in for the gift code.
           ASSERT_NO_FATAL_FAILURE(
               TapIn(w, ViewId::MainSettingView, window == std::string("LogoutWindow") ? "BtnLogout" : "BtnDeleteAccount", 60));
           w.Look();
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::MainSettingView, std::string(window) + "/BtnClose", 60));
         }
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::MainSettingView, "BtnRedemption", 60));
         // The tap gives the input field the focus, without which the typed text would have
         // nowhere to go.
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::MainSettingView, "RedemptionCodeInputWindow/CodeInput", 10));
         engine::InputDriver(w.eng()).TypeText("WELCOMEABOARD");
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::MainSettingView, "RedemptionCodeInputWindow/BtnSubmit", 10));
         // The condition is never true, so this runs to its limit of 60 and gives the rewards time
         // to be drawn. Its result is ignored on purpose.
         w.PumpUntil([] { return false; }, 60);
       }},
  };
  return stops;
}

// The flag has to be set before Walk. Each TEST_F runs on a fixture object of its own, so it does
// not carry over to the other walks.
TEST_F(DrawnNamesWalk, TheShopsAndTheDailyFeaturesDrawOnlyPictures) {
  viewsOnly_ = true;
  Walk(ShopStops());
}

// ---------------------------------------------------------------- the story views

constexpr std::initializer_list<ViewId> kStaffIntros = {
    ViewId::IntroStaffView_Sailor, ViewId::IntroStaffView_Sweeper, ViewId::IntroStaffView_GusTheServer,
    ViewId::IntroStaffView_Cashier, ViewId::IntroStaffView_Influencer};
// ActiveOf searches these to learn which comic a cell opened, so the walk does not depend on the
// order of the wiki's cells. A new comic must be added here, or its cell is reported as opening
// nothing.
constexpr std::initializer_list<ViewId> kComics = {
    ViewId::IntroSCustomer_Skipper_Commic,          ViewId::IntroSCustomer_DivaDaisy_Commic,
    ViewId::IntroSCustomer_Dravsy_Commic,           ViewId::IntroSCustomer_Cranky_Commic,
    ViewId::IntroSCustomer_Bully_Commic,            ViewId::IntroSCustomer_Greedy_Commic,
    ViewId::IntroSCustomer_GullyThePostBird_Commic, ViewId::IntroSCustomer_Owlbert_Commic};

// Usable only once the app has been launched, as it goes through the DDOL instance; the object
// held there must be an IntroController, because the result of the cast is used at once.
IntroController& Intros() { return *dynamic_cast<IntroController*>(DDOL::Instance()->IntroController.get()); }

// As with the shops, each stop relies on where the last one ended: the wiki stays open from the
// staff introductions through the comics, and is closed before the dialogs.
const std::vector<Stop>& StoryStops() {
  static const std::vector<Stop> stops = {
      {"a returning player in the restaurant", [](DrawnNamesWalk& w) { ReturningPlayer(w, "reader@example.com"); }},
      {"the staff introductions, replayed from the wiki",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(OpenFromHud(w, "BtnLeftMenu", "BtnWiki", ViewId::WikiView));
         int read = 0;
         for (int cell = 1; cell <= 8; ++cell) {
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "StaffList/Cell" + std::to_string(cell), 60));
           if (WindowOn(w, ViewId::WikiView, "NotMetWindow")) {
             ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "NotMetWindow/BtnOk", 60));
             continue;
           }
           // The member's page fills in (its name, and which buttons it has) once the
           // server has answered, which a busy machine may take a while over.
           ASSERT_TRUE(w.PumpUntil(
               [&] {
                 engine::GameObject* name = ViewPart(w, ViewId::WikiView, "StaffDetail/Name");
                 const auto* text = name != nullptr ? name->GetComponent<engine::Text>() : nullptr;
                 return text != nullptr && !text->text().empty();
               },
               3000))
               << "cell " << cell;
           // Asked only after the name has filled in. Before that, a missing button could merely
           // mean that the answer had not come, and the introduction would be skipped without
           // notice.
           if (ViewPart(w, ViewId::WikiView, "StaffDetail/BtnReplayIntro") != nullptr) {
             ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "StaffDetail/BtnReplayIntro", 30));
             // The introduction shows once its view is made, which a busy machine may take a while over.
             w.PumpUntil([&] { return ActiveOf(w, kStaffIntros) != ViewId::None; }, 600);
             // The wait's own result is not checked; the assertion on the view found does that,
             // and names the cell.
             const ViewId intro = ActiveOf(w, kStaffIntros);
             ASSERT_NE(intro, ViewId::None) << "cell " << cell;
             ASSERT_NO_FATAL_FAILURE(ReadThrough(w, intro, true));
             ++read;
           }
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "MemberBar/BtnBack", 60));
         }
         // One for each staff row that ReturningPlayer adds. This catches an introduction that was
         // passed over because its replay button was missing.
         EXPECT_EQ(read, 5) << "the sailor, the server, the sweeper, the cashier and the influencer";
       }},
      {"the special customers' comics, replayed from the wiki",
       [](DrawnNamesWalk& w) {
         // As the first taps on each of them in the restaurant leave them.
         using GameData::Saver;
         // Ids 23 to 30 are eight customers, one for each cell tapped below and each view in
         // kComics.
         for (int id = 23; id <= 30; ++id) Saver::Save(id, Saver::MAP_SUFFIX.at(Saver::Suffix::CustomerIntroComic));
         ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "Tabs/TabSpecials", 60));
         w.Look();
         int read = 0;
         for (int cell = 1; cell <= 8; ++cell) {
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "SpecialCustomers/Cell" + std::to_string(cell), 60));
           if (cell == 1) w.Look();
           // Tapped without asking whether it is shown, unlike the staff's replay button: every
           // special customer must offer its comic here.
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "SpecialPopup/BtnIntro", 30));
           const ViewId comic = ActiveOf(w, kComics);
           ASSERT_NE(comic, ViewId::None) << "cell " << cell;
           ASSERT_NO_FATAL_FAILURE(ReadThrough(w, comic, true));
           ++read;
           ASSERT_NO_FATAL_FAILURE(TapIn(w, ViewId::WikiView, "SpecialPopup/BtnClose", 60));
         }
         EXPECT_EQ(read, 8);
         ASSERT_NO_FATAL_FAILURE(Close(w, ViewId::WikiView));
       }},
      {"the special customers' dialogs",
       [](DrawnNamesWalk& w) {
         // As the first tap on each in the restaurant brings it, once its comic was seen.
         for (const Intro::SpecialCustomerDialog& dialog : Intro::IntroSpecialCustomerDialog::All()) {
           // The controller is called directly instead of tapping customers in the restaurant.
           // Each dialog is read to its end before the next is asked for, so two are never open
           // together.
           Intros().ShowIntroDialogByCustomerId(dialog.customerId);
           ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(dialog.view); }, 300)) << ToString(dialog.view);
           ASSERT_NO_FATAL_FAILURE(ReadThrough(w, dialog.view, true));
         }
       }},
      {"the Prep Rumble intro",
       [](DrawnNamesWalk& w) {
         // As the start of level 2 shows it.
         DDOL::Instance()->ViewManager->Show(ViewId::Tutorial_MiniGame);
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::Tutorial_MiniGame); }, 300));
         ASSERT_NO_FATAL_FAILURE(ReadThrough(w, ViewId::Tutorial_MiniGame, true));
         // Reading the intro to its end leads on to the list of mini-games, which the next stop
         // closes.
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::ListMiniGames); }, 300));
       }},
      {"the unlock-recipe tutorial's windows and its skip question",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(Close(w, ViewId::ListMiniGames));
         // As the harvest tutorial hands over to it.
         Intro::TutorialView_UnlockingRecipe::ShowThisView();
         constexpr ViewId kTutorial = ViewId::TutorialUnlockingRecipe;
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(kTutorial); }, 300));
         w.Frames(90);
         ASSERT_NO_FATAL_FAILURE(TapIn(w, kTutorial, "BtnSkip", 60));
         w.Look();
         // The question is cancelled, not confirmed, because the tutorial has to go on for its
         // dialogs below to show.
         ASSERT_NO_FATAL_FAILURE(TapIn(w, kTutorial, "SkipWindow/BtnCancelSkip", 60));
         // Taps through Dialog45, Dialog46 and Dialog47 in that order. Closing one has to bring up
         // the next, as TapIn fails on a dialog that is not shown.
         for (int step = 45; step <= 47; ++step) {
           w.Look();
           ASSERT_NO_FATAL_FAILURE(TapIn(w, kTutorial, "Dialog" + std::to_string(step) + "/BtnClose", 60));
         }
       }},
  };
  return stops;
}

TEST_F(DrawnNamesWalk, TheStoryViewsDrawOnlyPictures) {
  viewsOnly_ = true;
  Walk(StoryStops());
}

// These stops do not use ReturningPlayer, since its restart and edited records would leave no new
// player to show the story to.
const std::vector<Stop>& NewPlayerStops() {
  static const std::vector<Stop> stops = {
      {"the opening story",
       [](DrawnNamesWalk& w) {
         w.Launch();
         ASSERT_TRUE(w.ReachSignIn());
         w.SignInByEmail("newcomer@example.com");
         // A new account is led to the story first, so the wait is for that view and not for the
         // restaurant with its HUD.
         ASSERT_TRUE(w.PumpUntil([&] { return w.IsActive(ViewId::StoryLineViewBeginning); }, 1200));
         ASSERT_NO_FATAL_FAILURE(ReadThrough(w, ViewId::StoryLineViewBeginning, true));
       }},
      {"the first-day tutorial's dialog and its skip question",
       [](DrawnNamesWalk& w) {
         constexpr ViewId kTutorial = ViewId::Tutorial_BuyFurnitureIngredient;
         // Waits for the button itself and not just for the view, which may be active before its
         // parts are shown.
         ASSERT_TRUE(w.PumpUntil([&] { return ViewPart(w, kTutorial, "BtnSkip") != nullptr; }, 2400));
         w.Frames(120);
         w.Look();
         // Waiting for the cancel button proves that the question is open and that the tap closing
         // it has something to hit.
         ASSERT_NO_FATAL_FAILURE(TapUntilShown(w, kTutorial, "BtnSkip", "PopupSkip/BtnCancel"));
         w.Frames(60);
         w.Look();
         ASSERT_NO_FATAL_FAILURE(TapIn(w, kTutorial, "PopupSkip/BtnCancel", 60));
       }},
      {"the first-day tutorial's hole and finger",
       [](DrawnNamesWalk& w) {
         constexpr ViewId kTutorial = ViewId::Tutorial_BuyFurnitureIngredient;
         // A round taps the dialog on if its button is shown and otherwise just lets 60 frames
         // pass, so steps without a button are waited out. Twelve rounds allow up to 720 frames,
         // and the loop ends as soon as the finger shows, before another tap could move past it.
         for (int tap = 0; tap < 12 && ViewPart(w, kTutorial, "FingerAnim") == nullptr; ++tap) {
           if (engine::GameObject* next = ViewPart(w, kTutorial, "Dialog/BtnNextDialog")) w.Tap(next);
           w.Frames(60);
         }
         ASSERT_NE(ViewPart(w, kTutorial, "FingerAnim"), nullptr) << "a step that points at its target";
         w.Frames(60);
       }},
  };
  return stops;
}

// The only one of these walks that sets guidance_ as well, and like viewsOnly_ it must be set
// before Walk starts.
TEST_F(DrawnNamesWalk, ANewPlayersStoryAndFirstDayTutorialDrawOnlyPictures) {
  viewsOnly_ = true;
  guidance_ = true;
  Walk(NewPlayerStops());
}

}  // namespace
}  // namespace journey
