// The drawn-names walk of the mini-games (DrawnNamesWalk.h): the mini-game
// list; Fish Race from its level select and star rewards through the stable,
// a fish's page, its upgrade and release, a race and its end, a resting
// fish and the ticket pop-up; Vedovere Zizozi's level select, a round with
// the octopus thief and every refill pop-up played through its gesture; the
// Gachapon machine with a single and a ten draw and the ad offer; and the
// first Vedovere Zizozi tutorial's lines and highlights on these screens.
// Every name drawn on the way must have a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "frame/ViewManager.h"
#include "local_server/Database.h"
#include "minigames/Chirashi/GameManager.h"
#include "minigames/Chirashi/GamePlayView.h"
#include "minigames/Chirashi/RefillPopups.h"
#include "minigames/Chirashi/ThiefOctopus.h"
#include "minigames/FishRace/FishDetail.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/FishRace/InventoryView.h"
#include "minigames/Gachapon/GachaponMainView.h"
#include "minigames/LevelSelect.h"
#include "minigames/ListMiniGameView.h"
#include "minigames/ResultPopups.h"
#include "minigames/UIGameManager.h"
#include "server/APICaller.h"
#include "tests/app/DrawnNamesWalk.h"
#include "tutorial/ChirashiTutorial.h"
#include "tests/support/server/ServerEdits.h"
#include "tests/support/LevelUpTaps.h"

namespace journey {
namespace {

using engine::Vector2;
using I = Chirashi::IngredientItem;
using Stop = DrawnNamesWalk::Stop;
using MiniGame::PopupType;
using MiniGame::ViewType;

// Null while no mini-game frame exists, which is why the two lookups below test it before asking
// for a view or pop-up.
MiniGame::UIGameManager* Frame() { return MiniGame::CurrentFrame(); }

// Gives null when there is no frame, when the view is of another class or when it is inactive.
// That makes it usable as a wait condition, and it is asked again at each use so that no pointer
// to a closed screen is kept.
template <class V>
V* ShownView(ViewType type) {
  auto* view = Frame() != nullptr ? dynamic_cast<V*>(Frame()->GetViewBase(type)) : nullptr;
  return view != nullptr && view->gameObject->activeInHierarchy() ? view : nullptr;
}

// The same lookup for pop-ups: null covers both a pop-up that is closed and one of another class,
// so a non-null answer means it is open now.
template <class P>
P* ShownPopup(PopupType type) {
  auto* popup = Frame() != nullptr ? dynamic_cast<P*>(Frame()->GetPopupBase(type)) : nullptr;
  return popup != nullptr && popup->gameObject->activeInHierarchy() ? popup : nullptr;
}

// The active part of that name below root, or null.
engine::GameObject* Part(engine::GameObject* root, const std::string& name) {
  // A null root gives null, so a lookup that failed before can be passed straight in. Inactive
  // parts of the same name are passed over in the search.
  if (root == nullptr) return nullptr;
  engine::Transform* t = root->transform->FindDeep(
      [&name](engine::Transform* c) { return c->gameObject->name == name && c->gameObject->activeInHierarchy(); });
  return t != nullptr ? t->gameObject : nullptr;
}

Vector2 At(const engine::GameObject* go) { return engine::InputDriver::ScreenPointOf(go); }

// A player's finger, the walk drawing every frame it moves.
class Hand {
 public:
  // The driver works on the walk's own engine, and the walk is held by reference, so a Hand must
  // not outlive the stop that made it.
  explicit Hand(DrawnNamesWalk& w) : w_(w), input_(w.engine()) {}
  void Press(Vector2 at) {
    input_.Press(at);
    w_.Draw();
  }
  // Straight to `to` in `frames` frames.
  void MoveTo(Vector2 to, int frames = 1) {
    // The start is read once, before the loop, so that the steps are evenly spaced. With 4 frames
    // the finger stands at 0.25, 0.5, 0.75 and 1 of the way, and the last step lands exactly on
    // the target.
    const Vector2 from = input_.pointerPosition();
    for (int i = 1; i <= frames; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(frames);
      input_.MoveTo({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}, 1);
      w_.Draw();
    }
  }
  void Release() {
    input_.Release();
    w_.Draw();
  }
  void Drag(Vector2 from, Vector2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
    Release();
  }
  // Round a centre from one angle to another (degrees, counter-clockwise), a frame per step.
  void Circle(Vector2 centre, float radius, float from, float to, float step = 15.0f) {
    // Screen y grows upward, so rising angles go counter-clockwise and falling ones clockwise.
    // Angle 0 is the point to the right of the centre.
    const auto point = [&](float degrees) {
      const float r = degrees * 3.14159265f / 180.0f;
      return Vector2{centre.x + radius * std::cos(r), centre.y + radius * std::sin(r)};
    };
    Press(point(from));
    // The step count uses the size of the angle, the direction its sign. From 0 to -380 with steps
    // of 15 gives 380 / 15 = 25.3, rounded up to 26 steps of about -14.6 degrees, so the finger
    // ends exactly at the last angle.
    const int steps = static_cast<int>(std::ceil(std::fabs(to - from) / step));
    for (int i = 1; i <= steps; ++i) MoveTo(point(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)));
    Release();
  }

 private:
  DrawnNamesWalk& w_;
  engine::InputDriver input_;
};

// Changes the server's records while it runs: it reads them afresh for
// each request, and the game's connections stay as they are.
void OnServer(DrawnNamesWalk& w, const std::function<void(localserver::Database&)>& change) {
  testsupport::WithServerRecords(w.serverDir(), change);
}

// The balances read again from the server, as the game's refreshes read them.
void ReadBalances(DrawnNamesWalk& w) {
  // A change made in the server's records is not yet in the game's own balances; this request
  // brings it over. The callback writes to a local, so the function waits for it before it
  // returns.
  bool read = false;
  w.api().GetProfile_UpdateCurrency([&read] { read = true; });
  ASSERT_TRUE(w.PumpUntil([&read] { return read; }));
}

// The level select's cell of that level, once the list shows it.
MiniGame::UILevelSelectItemView* LevelCell(int level) {
  // Null stands for no level select, for a list still without data and for a level that has no
  // active cell. Waiting for level 1 to be non-null therefore waits for the view and its contents
  // together.
  auto* levels = ShownView<MiniGame::UILevelSelectView>(ViewType::LevelSelect);
  if (levels == nullptr) return nullptr;
  for (const auto& [index, go] : levels->scrollerLevels->activeCells()) {
    auto* cell = go->GetComponent<MiniGame::UILevelSelectItemView>();
    // A cell can be active before it has been given its level, so `hasData` is tested before the
    // level is read.
    if (cell != nullptr && cell->hasData && cell->_data.level == level) return cell;
  }
  return nullptr;
}

// Looked up at each call, since the list does not exist yet when the stops are put together.
GameView::ListMiniGameView* List() { return engine::Object::FindObjectOfType<GameView::ListMiniGameView>(); }

// The restaurant with its HUD, signed in by e-mail.
const Stop kSignIn{"the sign-in and the restaurant", [](DrawnNamesWalk& w) {
                     // The order matters: the sign-in can be typed only after the launch has
                     // reached its screen, and the later stops need the HUD's menu button. The
                     // wait for the restaurant gets 2400 frames because it covers the whole
                     // sign-in.
                     w.Launch();
                     ASSERT_TRUE(w.ReachSignIn());
                     w.SignInByEmail("minigames@example.com");
                     ASSERT_TRUE(w.PumpUntil([&] { return w.InRestaurantWithHud(); }, 2400));
                     w.Frames(30);
                   }};

const Stop kList{"the mini-game list", [](DrawnNamesWalk& w) {
                   // The mini-games button is reached through the left menu, so the menu is opened
                   // first and given 30 frames.
                   w.Tap(engine::GameObject::Find("BtnLeftMenu"));
                   w.Frames(30);
                   w.Tap(engine::GameObject::Find("BtnMiniGames"));
                   ASSERT_TRUE(w.PumpUntil([] {
                     auto* list = List();
                     return list != nullptr && list->vListMinigames && list->vListMinigames->activeInHierarchy();
                   }));
                   w.Frames(40);
                 }};

// From the list to the level select of the game behind that button.
Stop LevelSelectOf(const char* where, engine::Ref<engine::Button> GameView::ListMiniGameView::*game) {
  // Takes a pointer to the button's member and not the button, because the list view is not there
  // when the stop is built. `game` is captured by value, as the stop runs after this function has
  // returned.
  return {where, [game](DrawnNamesWalk& w) {
            w.Tap(List()->*game);
            ASSERT_TRUE(w.PumpUntil([] { return LevelCell(1) != nullptr; }, 2400)) << "no level select";
            w.Frames(30);
          }};
}

// ---------------------------------------------------------------- Fish Race

FishRace::UIInventoryView* Stable() { return ShownView<FishRace::UIInventoryView>(ViewType::FishInventory); }
// Goes through the stable, so it is null as soon as the stable is hidden, even if the page object
// still exists.
FishRace::UIFishDetailView* Detail() { return Stable() != nullptr ? Stable()->_uiFishDetailView.get() : nullptr; }

// The stable's slot of the fish of that kind and star.
FishRace::UIInventoryItemView* SlotOf(int kind, int star) {
  // Needs the stable to be shown; the waits test `Stable()` first for that reason. A slot may hold
  // no fish, so its data is tested too. Of two equal fish the first slot is returned.
  for (const auto& slot : Stable()->_itemViews) {
    if (slot->_data && slot->_data->infoId == kind && slot->_data->star == star) return slot.get();
  }
  return nullptr;
}

// Serves the Vedovere Zizozi round as well, since both games end in the same win and lose pop-ups.
bool RaceOver() {
  return ShownPopup<MiniGame::UIPopupWinGame>(PopupType::POPUP_WINGAME) != nullptr ||
         ShownPopup<MiniGame::UIPopupLoseGame>(PopupType::POPUP_LOSEGAME) != nullptr;
}

TEST_F(DrawnNamesWalk, TheMiniGameListAndFishRace) {
  // The stops form one continuous play: a stop starts on the screen the one before left open, so
  // many of them begin by closing a pop-up. Moving or dropping one breaks those after it.
  Walk({
      kSignIn,
      kList,
      {"Fish Race's level select, a stable of fish waiting",
       [](DrawnNamesWalk& w) {
         // Two twins to feed one to the other, a fish at the top star and one at three.
         OnServer(w, [](localserver::Database& db) {
           // Kind 226 is listed twice on purpose: the upgrade needs a second fish of the same
           // kind. The rows go in before the stable is first opened, so its first reading already
           // has them.
           for (const auto& [kind, star] : {std::pair{226, 0}, {226, 0}, {239, 5}, {234, 3}}) {
             db.Prepare("INSERT INTO player_fish (player_id, item_id, star, created_at) VALUES (1, ?, ?, ?)")
                 .Bind(kind, star, "2024-01-01 00:00:00")
                 .Run();
           }
         });
         // The player's level-up news may come over the list at any moment:
         // a player waits for it to go and taps again when it took the tap.
         ASSERT_TRUE(testsupport::TapPastTheLevelUp(
             [&](const std::function<bool()>& done, int frames) { return w.PumpUntil(done, frames); },
             [&] { w.Tap(List()->btnFishRace); },
             [] { return LevelCell(1) != nullptr; }, 1200))
             << "the level-up news stays";
         ASSERT_TRUE(w.PumpUntil([] { return LevelCell(1) != nullptr; }, 1200)) << "no level select";
         w.Frames(30);
       }},
      {"the star rewards",
       [](DrawnNamesWalk& w) {
         w.Tap(ShownView<MiniGame::UILevelSelectView>(ViewType::LevelSelect)->btnStar);
         // The pop-up can be open before its rewards are in, so the wait asks for both; otherwise
         // the names of the rewards might not be drawn.
         ASSERT_TRUE(w.PumpUntil([] {
           auto* popup = ShownPopup<MiniGame::UIPopupStarRewards>(PopupType::POPUP_STAR_REWARDS);
           return popup != nullptr && popup->hasRewards;
         }));
         w.Frames(40);
       }},
      {"the fish stable and a fish's page",
       [](DrawnNamesWalk& w) {
         // The pop-up lies over the level list and has to go before the level's cell can be
         // tapped.
         w.Tap(ShownPopup<MiniGame::UIPopupStarRewards>(PopupType::POPUP_STAR_REWARDS)->_btnClose);
         w.Frames(40);
         w.Tap(LevelCell(1)->_btnSelect);
         // Waiting for one of the inserted fish shows that the stable's contents have arrived and
         // not just its empty view.
         ASSERT_TRUE(w.PumpUntil([] { return Stable() != nullptr && SlotOf(234, 3) != nullptr; })) << "no stable";
         w.Frames(20);
         // The top-star fish is opened first so that its page is drawn too. The twin comes second
         // and stays selected: the upgrade, release and race stops that follow act on it.
         w.Tap(SlotOf(239, 5)->_btnClick);
         w.Frames(30);
         w.Tap(SlotOf(226, 0)->_btnClick);
         w.Frames(40);
         ASSERT_EQ(Detail()->page(), 1);
       }},
      {"the upgrade page",
       [](DrawnNamesWalk& w) {
         w.Tap(Detail()->_btnUpgrade);
         // Page 1 is the fish's own page and page 2 the upgrade. The page is read from the view,
         // so the wait does not depend on how long the change takes.
         ASSERT_TRUE(w.PumpUntil([] { return Detail()->page() == 2; }));
         w.Frames(60);
       }},
      {"the release pop-up",
       [](DrawnNamesWalk& w) {
         // The release button is tapped on page 1, so the walk goes back from the upgrade page
         // first and waits until it is there.
         w.Tap(Detail()->_btnBack);
         ASSERT_TRUE(w.PumpUntil([] { return Detail()->page() == 1; }));
         w.Frames(20);
         w.Tap(Detail()->_btnRelease);
         ASSERT_TRUE(w.PumpUntil([] {
           return ShownPopup<FishRace::UIPopupReleaseView>(PopupType::POPUP_REALEASE_FISH) != nullptr;
         }));
         w.Frames(40);
       }},
      {"the race under way",
       [](DrawnNamesWalk& w) {
         // Answered with no, because this fish is still needed for the race. The release itself is
         // played later with the fish of kind 234.
         w.Tap(ShownPopup<FishRace::UIPopupReleaseView>(PopupType::POPUP_REALEASE_FISH)->_btnNo);
         w.Frames(40);
         w.Tap(Detail()->_btnRace);
         ASSERT_TRUE(w.PumpUntil([] { return FishRace::GameManager::gameState == FishRace::GameState::Running; }, 600))
             << "the race did not start";
         // To the server the race took a minute, as long as a player's would,
         // so a won race is taken.
         testsupport::SetServerClockAhead(w.server_, 60);
         // Eight taps with 20 frames between them, so that the race is drawn while the player acts
         // and not just while it runs by itself.
         Hand hand(w);
         for (int i = 0; i < 8; ++i) {
           hand.Press({180, 320});
           hand.Release();
           w.Frames(20);
         }
         // The y coordinate falls from 300 to 200, so the finger moves down the screen, over 3
         // frames.
         hand.Drag({180, 300}, {180, 200}, 3);  // a jump
         w.Frames(30);
       }},
      {"the pause pop-up",
       [](DrawnNamesWalk& w) {
         // The base class is enough for the lookup, as the pause button is found by its name below
         // the view.
         w.Tap(Part(ShownView<MiniGame::UIViewBase>(ViewType::GamePlay)->gameObject, "BtnPause"));
         ASSERT_TRUE(w.PumpUntil([] { return ShownPopup<MiniGame::UIPopupPause>(PopupType::POPUP_PAUSE) != nullptr; }));
         w.Frames(40);
       }},
      {"the end of the race",
       [](DrawnNamesWalk& w) {
         // The race does not go on until the pause is lifted. After that either end is accepted,
         // with a limit of 60 * 90 = 5400 frames.
         w.Tap(ShownPopup<MiniGame::UIPopupPause>(PopupType::POPUP_PAUSE)->_btnContinue);
         ASSERT_TRUE(w.PumpUntil(RaceOver, 60 * 90)) << "the race did not end";
         w.Frames(150);
       }},
      {"a resting fish",
       [](DrawnNamesWalk& w) {
         // How the race ends is not fixed, so both ways are handled. If neither pop-up is open the
         // assertion stops the stop before the null pointer is used.
         if (auto* win = ShownPopup<MiniGame::UIPopupWinGame>(PopupType::POPUP_WINGAME)) {
           w.Tap(win->_btnReplay);
         } else {
           auto* lose = ShownPopup<MiniGame::UIPopupLoseGame>(PopupType::POPUP_LOSEGAME);
           ASSERT_NE(lose, nullptr) << "the race ended without its pop-up";
           w.Tap(lose->btnBack);
         }
         // A win goes back to the level select, a loss to the stable.
         ASSERT_TRUE(w.PumpUntil([] { return LevelCell(1) != nullptr || Stable() != nullptr; }));
         w.Frames(20);
         // After a win the stable is closed and is opened again through level 1; after a loss it
         // is already there and the tap is left out.
         if (Stable() == nullptr) w.Tap(LevelCell(1)->_btnSelect);
         ASSERT_TRUE(w.PumpUntil([] { return Stable() != nullptr && SlotOf(226, 0) != nullptr; }));
         w.Frames(20);
         FishRace::UIInventoryItemView* raced = nullptr;
         // The raced fish is found by its cooldown and not by kind and star, because its twin has
         // the same kind and star and `SlotOf` could return the wrong one of the two.
         for (const auto& slot : Stable()->_itemViews) {
           if (slot->_data && slot->_data->isOnCooldown) raced = slot.get();
         }
         ASSERT_NE(raced, nullptr) << "the raced fish rests";
         w.Tap(raced->_btnClick);
         ASSERT_TRUE(w.PumpUntil([] { return ShownPopup<FishRace::UIResetCooldown>(PopupType::POPUP_RESET_FISH) != nullptr; }));
         w.Frames(40);
       }},
      {"a fish released",
       [](DrawnNamesWalk& w) {
         // The cooldown pop-up is closed first so that the tap below reaches the stable's slot.
         w.Tap(ShownPopup<FishRace::UIResetCooldown>(PopupType::POPUP_RESET_FISH)->_btnClose);
         w.Frames(30);
         w.Tap(SlotOf(234, 3)->_btnClick);
         w.Frames(30);
         w.Tap(Detail()->_btnRelease);
         ASSERT_TRUE(w.PumpUntil([] {
           return ShownPopup<FishRace::UIPopupReleaseView>(PopupType::POPUP_REALEASE_FISH) != nullptr;
         }));
         w.Frames(30);
         w.Tap(ShownPopup<FishRace::UIPopupReleaseView>(PopupType::POPUP_REALEASE_FISH)->_btnYes);
         // The farewell is shown for a while only, so the stop waits for its appearance and then
         // lets just 20 frames pass, to be drawn while it is still there.
         ASSERT_TRUE(w.PumpUntil([] { return Stable()->_trGoodbye->gameObject->activeInHierarchy(); }, 300));
         w.Frames(20);
       }},
      {"the ticket pop-up",
       [](DrawnNamesWalk& w) {
         // The farewell over and the stable read again without the fish.
         ASSERT_TRUE(w.PumpUntil([] { return SlotOf(234, 3) == nullptr && SlotOf(239, 5) != nullptr; }, 600));
         w.Frames(60);
         // The server's count is changed first and then read into the game, so that the tap on the
         // race button meets a player without tickets and opens the pop-up.
         OnServer(w, [](localserver::Database& db) { db.Prepare("UPDATE players SET ticket = 0 WHERE id = 1").Run(); });
         ReadBalances(w);
         w.Tap(SlotOf(239, 5)->_btnClick);
         w.Frames(30);
         w.Tap(Detail()->_btnRace);
         ASSERT_TRUE(w.PumpUntil([] { return ShownPopup<MiniGame::UIPopupBuyTicket>(PopupType::POPUP_BUYTICKET) != nullptr; }));
         w.Frames(40);
       }},
  });
}

// ---------------------------------------------------------------- Vedovere Zizozi

Chirashi::UIGamePlayView* Round() { return ShownView<Chirashi::UIGamePlayView>(ViewType::GamePlay); }

// The round's plate of that ingredient.
Chirashi::ChirashiItemView* Plate(I item) {
  // Needs a running round, as the view is used without a test. An ingredient that has no plate
  // gives null.
  for (const auto& p : Round()->_items) {
    if (p->GetIngredientType() == item) return p.get();
  }
  return nullptr;
}

const Stop kRound{"the round: the bowl, the recipe strip and the plates", [](DrawnNamesWalk& w) {
                    // The play button belongs to the confirmation that a tap on a level opens, so
                    // a stop using this one must have tapped the level before.
                    w.Tap(ShownView<MiniGame::UILevelSelectView>(ViewType::LevelSelect)->_btnPlay);
                    // The view can be shown before its level's settings are set, and the recipe is
                    // read right after this, so both are waited for.
                    ASSERT_TRUE(w.PumpUntil([] { return Round() != nullptr && Round()->config != nullptr; }))
                        << "no round";
                    w.Frames(30);
                    // The first two steps of the bowl dragged from their plates onto the rice.
                    Hand hand(w);
                    // The recipe is read from the view and not written down here, so the drags
                    // follow whatever bowl the round asks for. They must go in recipe order, from
                    // step 0 to step 1.
                    for (int step = 0; step < 2; ++step) {
                      const I item = Round()->recipeSteps[static_cast<std::size_t>(step)];
                      hand.Drag(At(Plate(item)->gameObject), At(Round()->_riceCenter->gameObject), 8);
                      w.Frames(10);
                    }
                    // The position moves on for an ingredient that was accepted, so 2 proves that
                    // both drags reached the rice.
                    EXPECT_EQ(Round()->currentStepInRecipe, 2);
                    w.Frames(20);
                  }};

// The plate of the ingredient emptied (as the round's use would) and
// tapped: its refill pop-up, open and taking input.
template <class P>
P* OpenRefill(DrawnNamesWalk& w, I item, PopupType type) {
  // A refill opens from an empty plate, so the plate is emptied first; the few frames let it show
  // as empty before the tap.
  Chirashi::GameManager::Current()->TakeAllIngredient(item);
  w.Frames(4);
  w.Tap(Plate(item)->gameObject);
  P* popup = nullptr;
  // The pointer is set inside the condition, so the pop-up that ended the wait is the one
  // returned. EXPECT is used because gtest's ASSERT cannot stand in a function that returns a
  // value; the callers test for null themselves.
  EXPECT_TRUE(w.PumpUntil([&] { return (popup = ShownPopup<P>(type)) != nullptr && popup->takesInput(); }))
      << Chirashi::IngredientName(item);
  w.Frames(10);
  return popup;
}

// Waits for the refill's completion to close its pop-up.
void UntilRefilled(DrawnNamesWalk& w, PopupType type) {
  // Asks the frame for the pop-up directly, since `ShownPopup` gives null for a closed one and
  // would leave nothing to look at.
  ASSERT_TRUE(w.PumpUntil([type] { return Frame()->GetPopupBase(type)->gameObject->activeInHierarchy() == false; }, 400))
      << "the refill did not end";
  w.Frames(20);
}

// Cuts the protein's pieces along their lines, `count` of them from the first.
void Slice(DrawnNamesWalk& w, Chirashi::PopupRefillingProtein* popup, std::size_t from, std::size_t count) {
  Hand hand(w);
  // Stops at the last piece even when `count` asks for more. The two calls for a protein are (0,
  // 1), which cuts piece 0, and (1, 2), which cuts pieces 1 and 2.
  for (std::size_t i = from; i < from + count && i < popup->items.size(); ++i) {
    const auto& points = popup->items[i]->tracePoints;
    const Vector2 first = At(points.front()->gameObject), last = At(points.back()->gameObject);
    // The cut starts 20 before the first point and ends 20 past the last, so the end points are
    // crossed and not just touched. With points at x = 100 and x = 180 the finger goes from 80 to
    // 200, 10 per frame over 12 frames.
    hand.Drag({first.x - 20, first.y}, {last.x + 20, last.y}, 12);
    w.Frames(10);
  }
}

// Each protein's slicing: one piece cut (the stop's picture), then the other two.
std::vector<Stop> Slicings() {
  std::vector<Stop> stops;
  const std::pair<I, PopupType> proteins[] = {{I::Salmon_Slices, PopupType::POPUP_REFILL_SALMON},
                                              {I::Tamago, PopupType::POPUP_REFILL_TAMAGO},
                                              {I::Unagi, PopupType::POPUP_REFILL_UNAGI}};
  for (const auto& protein : proteins) {
    // Copied into locals so that the lambdas can hold them by value: the table is gone by the time
    // the stops run.
    const I item = protein.first;
    const PopupType type = protein.second;
    stops.push_back({"a protein's refill: the slicing lines", [item, type](DrawnNamesWalk& w) {
                       auto* popup = OpenRefill<Chirashi::PopupRefillingProtein>(w, item, type);
                       ASSERT_NE(popup, nullptr);
                       Slice(w, popup, 0, 1);
                       // One cut must have been counted here, or the next stop, which begins at
                       // the second piece, would leave the first one whole and the pop-up open.
                       ASSERT_EQ(popup->currentState, 1) << Chirashi::IngredientName(item) << ": the first piece is cut";
                     }});
    stops.push_back({"the protein refilled", [type](DrawnNamesWalk& w) {
                       // The pop-up is looked up again because stops share no variables. It is
                       // still open from the stop before, which cut one piece of three.
                       Slice(w, ShownPopup<Chirashi::PopupRefillingProtein>(type), 1, 2);
                       UntilRefilled(w, type);
                     }});
  }
  return stops;
}

// Joins lists of stops in order, so that the generated slicing stops can stand between written
// ones. The first list is taken by value and extended; the second is copied.
std::vector<Stop> Concat(std::vector<Stop> a, const std::vector<Stop>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(DrawnNamesWalk, AVedovereZizoziRoundItsThiefItsPourAndItsSlicing) {
  Walk(Concat(
      {
          kSignIn,
          kList,
          LevelSelectOf("Vedovere Zizozi's level select", &GameView::ListMiniGameView::btnVedovereZizozi),
          {"the round's confirmation",
           [](DrawnNamesWalk& w) {
             // This opens the confirmation only; the round starts with the play button in the next
             // stop.
             w.Tap(LevelCell(1)->_btnSelect);
             w.Frames(40);
           }},
          kRound,
          {"the octopus thief",
           [](DrawnNamesWalk& w) {
             auto* thief = Round()->_smackThiefController.get();
             thief->StartStealing(false);  // as the level's draw would
             w.Frames(40);
             // The thief is tapped after 40 frames, once it has had time to come into view, and 30
             // more frames show how it reacts.
             w.Tap(thief->gameObject);
             w.Frames(30);
           }},
          {"a sauce's refill: the pour",
           [](DrawnNamesWalk& w) {
             auto* sauce = OpenRefill<Chirashi::PopupRefillingSauce>(w, I::Umami_Sauce, PopupType::POPUP_REFILL_SAUCE_UMAMI);
             ASSERT_NE(sauce, nullptr);
             // The finger's position is taken from the pop-up's content, so the swipe starts on it
             // wherever the layout has placed it.
             const Vector2 panel = At(sauce->content->gameObject);
             Hand(w).Drag(panel, {panel.x, panel.y - 60}, 3);  // swipe down: pour
             // Waits for the fill level and not for a number of frames, because the next stop has
             // to end the pour while the level is between the lines.
             ASSERT_TRUE(w.PumpUntil([&] { return sauce->_imgFill->fillAmount() > 0.76f; }, 400));
           }},
          {"the sauce refilled",
           [](DrawnNamesWalk& w) {
             auto* sauce = ShownPopup<Chirashi::PopupRefillingSauce>(PopupType::POPUP_REFILL_SAUCE_UMAMI);
             const Vector2 panel = At(sauce->content->gameObject);
             // The opposite swipe, from the middle to 60 above it, ends the pour. The pop-up
             // closes only if the level was right, and that is what the wait below checks.
             Hand(w).Drag(panel, {panel.x, panel.y + 60}, 2);  // swipe up between the lines
             UntilRefilled(w, PopupType::POPUP_REFILL_SAUCE_UMAMI);
           }},
      },
      Concat(Slicings(), {{"the end of the round", [](DrawnNamesWalk& w) {
                             // No more bowls are served; the stop just waits, up to 5400 frames,
                             // for the win or the lose pop-up.
                             ASSERT_TRUE(w.PumpUntil(RaceOver, 60 * 90)) << "the round did not end";
                             w.Frames(150);
                           }}})));
}

TEST_F(DrawnNamesWalk, TheVedovereZizoziRefillsThatChopGrateAndStir) {
  Walk({
      kSignIn,
      kList,
      LevelSelectOf("Vedovere Zizozi's level select", &GameView::ListMiniGameView::btnVedovereZizozi),
      {"the round",
       [](DrawnNamesWalk& w) {
         w.Tap(LevelCell(1)->_btnSelect);
         w.Frames(40);
         // Runs the shared stop's action inside this one, so the level's confirmation and the
         // round count as a single stop here. It relies on the tap above having opened the
         // confirmation.
         kRound.reach(w);
       }},
      {"the spring onion's refill: the knife",
       [](DrawnNamesWalk& w) {
         auto* onion = OpenRefill<Chirashi::PopupRefillingOnion>(w, I::Spring_onion, PopupType::POPUP_REFILL_ONION);
         ASSERT_NE(onion, nullptr);
         Hand hand(w);
         // Half of the chopping: three taps here and three in the next stop make the six that
         // finish it. The 12 frames between them keep the taps apart as separate chops.
         for (int i = 0; i < 3; ++i) {
           hand.Press(At(onion->content->gameObject));
           hand.Release();
           w.Frames(12);
         }
         ASSERT_EQ(onion->_currentTap, 3) << "three chops";
       }},
      {"the spring onion chopped",
       [](DrawnNamesWalk& w) {
         auto* onion = ShownPopup<Chirashi::PopupRefillingOnion>(PopupType::POPUP_REFILL_ONION);
         Hand hand(w);
         // The count goes on from the three chops already made, so these three complete the
         // refill. Tapping all six in the stop before would close the pop-up before it was drawn
         // half chopped.
         for (int i = 0; i < 3; ++i) {
           hand.Press(At(onion->content->gameObject));
           hand.Release();
           w.Frames(12);
         }
         UntilRefilled(w, PopupType::POPUP_REFILL_ONION);
       }},
      {"the truffle garlic's refill: chopped, then shaken",
       [](DrawnNamesWalk& w) {
         auto* truffle =
             OpenRefill<Chirashi::PopupTruffleGarlic>(w, I::Truffle_Garlic, PopupType::POPUP_REFILL_TRUFLEGARLIC);
         ASSERT_NE(truffle, nullptr);
         Hand hand(w);
         // Six chops end the first part, after which the pop-up changes to the shaking by itself.
         for (int i = 0; i < 6; ++i) {
           hand.Press(At(truffle->content->gameObject));
           hand.Release();
           w.Frames(14);
         }
         // The shaking has parts of its own that come into use with this mark, so the bowl's
         // position is read after it is set.
         ASSERT_TRUE(w.PumpUntil([truffle] { return truffle->_isGame2; }, 400)) << "no shaking";
         w.Frames(10);
         const Vector2 bowl = At(truffle->_game2Main3.get());
         hand.Press(bowl);
         // One stroke down by 70 and one up by 140, from 70 below the middle to 70 above it:
         // enough to draw the bowl in motion, while the refill is completed in the next stop.
         hand.MoveTo({bowl.x, bowl.y - 70}, 4);
         hand.MoveTo({bowl.x, bowl.y + 70}, 6);
         w.Frames(6);
       }},
      {"the truffle garlic shaken",
       [](DrawnNamesWalk& w) {
         auto* truffle = ShownPopup<Chirashi::PopupTruffleGarlic>(PopupType::POPUP_REFILL_TRUFLEGARLIC);
         Hand hand(w);
         const Vector2 bowl = At(truffle->_trTrigger->gameObject);
         hand.Press(bowl);
         // Four rounds of down and up without lifting the finger. Apart from the first, of 70, the
         // strokes are 140 long and take 4 frames.
         for (int i = 0; i < 4; ++i) {
           hand.MoveTo({bowl.x, bowl.y - 70}, 4);
           hand.MoveTo({bowl.x, bowl.y + 70}, 4);
         }
         hand.Release();
         UntilRefilled(w, PopupType::POPUP_REFILL_TRUFLEGARLIC);
       }},
      {"the ikura's refill: the grater",
       [](DrawnNamesWalk& w) {
         auto* ikura = OpenRefill<Chirashi::PopupRefillingIkura>(w, I::Ikura, PopupType::POPUP_REFILL_IKUMA);
         ASSERT_NE(ikura, nullptr);
         const Vector2 middle = At(ikura->_trTrigger->gameObject);
         Hand hand(w);
         // The finger takes hold of the dragged object and then swings 80 to either side of the
         // trigger's middle, so that every stroke after the first crosses the whole trigger.
         hand.Press(At(ikura->_dragObject->gameObject));
         for (int i = 0; i < 3; ++i) {
           hand.MoveTo({middle.x + 80, middle.y}, 4);
           hand.MoveTo({middle.x - 80, middle.y}, 4);
         }
         hand.Release();
         w.Frames(4);
         // The counter starts at `MAX_ACTION` and goes down as the grater works, so a smaller
         // value proves that the strokes were noticed.
         ASSERT_LT(ikura->_currentTap, Chirashi::PopupRefillingIkura::MAX_ACTION) << "the grater grates";
       }},
      {"the ikura grated",
       [](DrawnNamesWalk& w) {
         auto* ikura = ShownPopup<Chirashi::PopupRefillingIkura>(PopupType::POPUP_REFILL_IKUMA);
         const Vector2 middle = At(ikura->_trTrigger->gameObject);
         Hand hand(w);
         hand.Press(At(ikura->_dragObject->gameObject));
         // Carries on from the count the stop before left and ends once it reaches zero, so no
         // stroke is made on a finished refill. Six rounds are the limit.
         for (int i = 0; i < 6 && ikura->_currentTap > 0; ++i) {
           hand.MoveTo({middle.x + 80, middle.y}, 4);
           hand.MoveTo({middle.x - 80, middle.y}, 4);
         }
         hand.Release();
         UntilRefilled(w, PopupType::POPUP_REFILL_IKUMA);
       }},
      {"the spicy lobster's refill: the spoon",
       [](DrawnNamesWalk& w) {
         auto* lobster =
             OpenRefill<Chirashi::PopupRefillingSpicyLobster>(w, I::Spicy_Lobster, PopupType::POPUP_REFILL_SPICYLOBSTER);
         ASSERT_NE(lobster, nullptr);
         // The way the arrow shows: clockwise turns the angle down.
         const float way = lobster->stir.clockwise ? -1.0f : 1.0f;
         // 380 degrees is one full turn and 20 more, so that the turn is counted even if its first
         // few degrees are not. The sign follows the arrow: clockwise goes from 0 to -380.
         Hand(w).Circle(At(lobster->_mainGameobject->gameObject), 60, 0, way * 380);
         ASSERT_EQ(lobster->currentStep, 1) << "one turn";
       }},
      {"the spicy lobster stirred",
       [](DrawnNamesWalk& w) {
         auto* lobster = ShownPopup<Chirashi::PopupRefillingSpicyLobster>(PopupType::POPUP_REFILL_SPICYLOBSTER);
         // The direction is read again and not assumed to be the one of the first turn. This
         // second turn completes the refill.
         const float way = lobster->stir.clockwise ? -1.0f : 1.0f;
         Hand(w).Circle(At(lobster->_mainGameobject->gameObject), 60, 0, way * 380);
         UntilRefilled(w, PopupType::POPUP_REFILL_SPICYLOBSTER);
       }},
      {"the chirashi mix's refill: the order, then the stirring",
       [](DrawnNamesWalk& w) {
         auto* mix = OpenRefill<Chirashi::PopupRefillingMix>(w, I::Chirashi_Mix, PopupType::POPUP_REFILL_MIX);
         ASSERT_NE(mix, nullptr);
         w.Frames(90);  // the three blink in their order
         // Taps the buttons in the order in which they blinked. The loop runs over a copy of the
         // list, so it holds even if the pop-up changes its own list during the taps.
         for (int id : std::vector<int>(mix->shuffledIds)) {
           w.Tap(mix->GetButtonById(id)->gameObject);
           w.Frames(15);
         }
         // The stirring starts only after the right order, so this is tested before a circle is
         // drawn.
         ASSERT_TRUE(mix->_triggerGame2) << "the order was repeated";
         const float way = mix->stir.clockwise ? -1.0f : 1.0f;
         Hand(w).Circle(At(mix->_mainGameobject->gameObject), 60, 0, way * 380);
         ASSERT_EQ(mix->currentStepGame2, 1) << "one turn";
       }},
      {"the chirashi mix stirred",
       [](DrawnNamesWalk& w) {
         auto* mix = ShownPopup<Chirashi::PopupRefillingMix>(PopupType::POPUP_REFILL_MIX);
         const float way = mix->stir.clockwise ? -1.0f : 1.0f;
         // Two more turns after the one of the stop before, three in all, where the lobster takes
         // two. The 6 frames between them separate one circle's release from the next one's press.
         Hand(w).Circle(At(mix->_mainGameobject->gameObject), 60, 0, way * 380);
         w.Frames(6);
         Hand(w).Circle(At(mix->_mainGameobject->gameObject), 60, 0, way * 380);
         UntilRefilled(w, PopupType::POPUP_REFILL_MIX);
       }},
  });
}

// The first Vedovere Zizozi tutorial, as the level-37 intro starts it in the
// restaurant: its lines and highlights over the HUD, the mini-game list, the
// level select and the round, and its finger over the first bowl.
Intro::TutorialChirashi* ChirashiTutorial() {
  return engine::Object::FindObjectOfType<Intro::TutorialChirashi>();
}
// Without a tutorial the step is -1, which no real step equals, so waits for a given step simply
// go on until the tutorial is there.
int TutorialStep() { return ChirashiTutorial() != nullptr ? ChirashiTutorial()->currentStepIndex : -1; }

// The step's line typed out, then a tap on its box, until the step moves on.
void NextLine(DrawnNamesWalk& w) {
  // Remembers the step it started on and taps until the tutorial leaves it. A line may need more
  // than one tap, so up to six are tried, with the step tested again before each.
  const int at = TutorialStep();
  auto on = [at] { return TutorialStep() == at && ChirashiTutorial()->currentStep() != nullptr; };
  for (int page = 0; page < 6 && on(); ++page) {
    // Gives the text time to be typed out to the end, so that the whole line is drawn and the tap
    // moves on.
    w.Frames(300);
    const auto* step = ChirashiTutorial()->currentStep();
    ASSERT_NE(step, nullptr);
    // The tutorial has several dialog boxes; the step's own number tells which one shows its line,
    // and so which button to tap.
    w.Tap(ChirashiTutorial()->dialogViews[static_cast<std::size_t>(step->DialogStateNumber)]->btnNextDialog);
    w.Frames(10);
  }
  ASSERT_FALSE(on()) << "the line did not move on";
}

// Taps the step's highlighted target once it is highlighted.
void TapHighlighted(DrawnNamesWalk& w, int step) {
  // The step number alone is not enough: the target is set when it is highlighted, which can come
  // later, and the tap below uses it.
  ASSERT_TRUE(w.PumpUntil([step] { return TutorialStep() == step && ChirashiTutorial()->lastHighlightedTarget; }))
      << "step " << step << " (at " << TutorialStep() << ")";
  w.Frames(20);
  w.Tap(ChirashiTutorial()->lastHighlightedTarget.get());
  w.Frames(30);
}

TEST_F(DrawnNamesWalk, TheFirstVedovereZizoziTutorialsLinesAndHighlights) {
  Walk({
      kSignIn,
      {"the tutorial's first line",
       [](DrawnNamesWalk& w) {
         w.views().Show(ViewId::Tutorial_Chirashi, {}, 0, true);
         ASSERT_TRUE(w.PumpUntil([] { return TutorialStep() == 0; }));
         w.Frames(300);
       }},
      {"the highlighted menu, mini-games and Vedovere Zizozi buttons",
       [](DrawnNamesWalk& w) {
         // A failed ASSERT in a helper leaves just that helper. The wrapper makes the failure end
         // this stop too, so the walk does not tap on from the wrong screen.
         ASSERT_NO_FATAL_FAILURE(NextLine(w));
         for (int step = 1; step <= 3; ++step) ASSERT_NO_FATAL_FAILURE(TapHighlighted(w, step));
       }},
      {"the highlighted round 1 and its play button",
       [](DrawnNamesWalk& w) {
         for (int step = 4; step <= 5; ++step) ASSERT_NO_FATAL_FAILURE(TapHighlighted(w, step));
         // The tap of step 5 starts the round. Both the round and step 6 are waited for, because
         // the next lines are spoken over the round.
         ASSERT_TRUE(w.PumpUntil([] { return Round() != nullptr && TutorialStep() == 6; })) << "no round";
         w.Frames(30);
       }},
      {"the lines over the round",
       [](DrawnNamesWalk& w) {
         // Four lines, steps 6 to 9. `NextLine` reads the current step itself, so the loop
         // variable here only counts them.
         for (int step = 6; step <= 9; ++step) ASSERT_NO_FATAL_FAILURE(NextLine(w));
         ASSERT_TRUE(w.PumpUntil([] { return TutorialStep() >= 10; }));
         w.Frames(60);
       }},
      {"the first bowl under the tutorial's finger",
       [](DrawnNamesWalk& w) {
         Hand hand(w);
         // At most eight passes, and a pass spent on a line counts as well as a drag. Step 15
         // means the bowl is done and ends the loop early.
         for (int dragged = 0; dragged < 8 && TutorialStep() < 15; ++dragged) {
           ASSERT_TRUE(w.PumpUntil([] { return TutorialStep() >= 10; }));
           w.Frames(30);
           // A step with text waits for a tap on its box, one without text for a drag, so the text
           // decides what this pass does.
           if (!ChirashiTutorial()->currentStep()->Text.empty()) {  // a line between the drags
             ASSERT_NO_FATAL_FAILURE(NextLine(w));
             continue;
           }
           // Takes the ingredient the round expects now, so a drag that was not accepted is simply
           // tried again in the next pass.
           const I item = Round()->recipeSteps[static_cast<std::size_t>(Round()->currentStepInRecipe)];
           hand.Drag(At(Plate(item)->gameObject), At(Round()->_riceCenter->gameObject), 8);
           w.Frames(30);
         }
         ASSERT_TRUE(w.PumpUntil([] { return TutorialStep() == 15; })) << "the bowl was not finished";
         w.Frames(60);
       }},
  });
}

// ---------------------------------------------------------------- Gachapon

Gachapon::GachaponMainView* Machine() { return ShownView<Gachapon::GachaponMainView>(ViewType::GamePlay); }

// Waits for the prizes of a draw and taps them away.
void ClosePrizes(DrawnNamesWalk& w, Gachapon::GachaponDrawRewardPopup* popup) {
  w.Tap(popup->_close);
  // The pop-up gone is not enough: the machine must also have finished its draw, or the next tap
  // on a draw button could come too early.
  ASSERT_TRUE(w.PumpUntil([&] { return !popup->gameObject->activeInHierarchy() && !Machine()->drawing(); }, 600));
  w.Frames(20);
}

TEST_F(DrawnNamesWalk, GachaponDrawsAndItsOffer) {
  Walk({
      kSignIn,
      {"the Gachapon machine",
       [](DrawnNamesWalk& w) {
         w.Tap(engine::GameObject::Find("BtnLeftMenu"));
         w.Frames(30);
         w.Tap(engine::GameObject::Find("BtnGachapon"));
         ASSERT_TRUE(w.PumpUntil([] { return Machine() != nullptr; })) << "no machine";
         w.Frames(40);
       }},
      {"a draw: the shake and the capsule",
       [](DrawnNamesWalk& w) {
         w.Tap(Machine()->_btnDrawOne);
         // A fixed wait, since the stop wants to be in the middle of the draw and not at its end.
         w.Frames(120);
       }},
      {"the prize",
       [](DrawnNamesWalk& w) {
         auto* popup = Machine()->_oneDraw.get();
         // The close button appears when the prize has been shown, so it marks the end of the
         // draw. The limit is 60 * 12 = 720 frames.
         ASSERT_TRUE(w.PumpUntil([&] { return popup->_close->gameObject->activeInHierarchy(); }, 60 * 12));
         w.Frames(30);
       }},
      {"ten draws",
       [](DrawnNamesWalk& w) {
         // The prizes of the single draw are closed before the tokens are changed, so that the ten
         // draw starts from a machine at rest.
         ClosePrizes(w, Machine()->_oneDraw.get());
         OnServer(w, [](localserver::Database& db) {
           db.Prepare("UPDATE players SET gachapon_token = 10 WHERE id = 1").Run();
         });
         // The game has to know of the ten tokens before the button is tapped, as it would
         // otherwise still hold the balance from before.
         ReadBalances(w);
         w.Tap(Machine()->_btnDrawTen);
         auto* popup = Machine()->_tenDraw.get();
         ASSERT_TRUE(w.PumpUntil([&] { return popup->_close->gameObject->activeInHierarchy(); }, 60 * 15));
         w.Frames(30);
       }},
      {"the offer of a draw for an ad",
       [](DrawnNamesWalk& w) {
         ClosePrizes(w, Machine()->_tenDraw.get());
         // Out of tokens, whatever the draws brought.
         OnServer(w, [](localserver::Database& db) {
           db.Prepare("UPDATE players SET gachapon_token = 0 WHERE id = 1").Run();
         });
         ReadBalances(w);
         w.Frames(10);
         // The same button that drew before now leads to the offer, because the balance just read
         // is zero.
         w.Tap(Machine()->_btnDrawOne);
         // Nothing in the pop-up is used beyond its being open, so the base class is enough for
         // the lookup.
         ASSERT_TRUE(w.PumpUntil([] { return ShownPopup<MiniGame::UIPopupBase>(PopupType::POPUP_BUY_TOKEN) != nullptr; }));
         w.Frames(40);
       }},
  });
}

}  // namespace
}  // namespace journey
