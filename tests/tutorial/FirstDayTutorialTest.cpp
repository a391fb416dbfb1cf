/*
 * Plays the first-day tutorial from opening to end against a fake restaurant, checking what the
 * player sees and what the restaurant is asked to do. The fixture builds the tutorial view,
 * registers the objects its steps point at and hands over the fake through a static pointer. Walk
 * lists the player's and the restaurant's actions in order, Do carries out one and lets time pass,
 * and WalkTo stops midway. Requests land in the fake's log and owedSeen, start and end events in
 * startedIds and endIntros. A test that opens the tutorial repeatedly clears the records it reads
 * before each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Events.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/StateView.h"
#include "server/DataManager.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/UiTestSupport.h"
#include "tutorial/FirstDayTutorial.h"
#include "tutorial/HoleInImage.h"
#include "tutorial/IntroController.h"
#include "tutorial/TutorialViewName.h"
#include "tutorial/ViewTutorialMappingController.h"

namespace {

using Intro::TutorialBuyIngredientFurniture;
using Name = TutorialViewName;
using Strings = std::vector<std::string>;

// Records what the tutorial asks of the restaurant. The owed purchases and
// the profile reading answer with `reloadFailures` failures first.
class FakeRestaurant : public Intro::FirstDayRestaurant {
 public:
  Strings log;
  // One entry for each call of CompleteImportantApis, failed ones included. A single empty list
  // therefore means one call with nothing owed, while no entry at all means that the call was
  // never made.
  std::vector<Strings> owedSeen;
  // Failures still to be given; each failed answer uses one up, and at zero the calls succeed.
  int reloadFailures = 0;

  void ShowFloorTrashAndCobwebs() override { log.push_back("show litter"); }
  void HideFloorTrash() override { log.push_back("hide trash"); }
  void HideCobwebs() override { log.push_back("hide cobwebs"); }
  void DisableCameraSliding() override { log.push_back("no swipe"); }
  void MoveToKitchen() override { log.push_back("to kitchen"); }
  void MoveToRestaurant() override { log.push_back("to dining room"); }
  void SpawnTutorialCustomer() override { log.push_back("spawn customer"); }
  void CookForTutorialCustomer() override { log.push_back("cook"); }
  void TutorialCustomerEats() override { log.push_back("eat"); }
  void EnableSpawningCustomer() override { log.push_back("spawning on"); }
  void ReleaseTutorialCustomer() override { log.push_back("release customer"); }
  void CompleteImportantApis(const Strings& owed, std::function<void()> onDone,
                             std::function<void()> onFailed) override {
    // The call is recorded before it is answered, because the answer comes from inside this
    // method: whatever the tutorial does in the callback, such as asking again, is logged after
    // this entry.
    owedSeen.push_back(owed);
    log.push_back("complete");
    if (reloadFailures > 0) {
      // Lowered before the callback runs, so that a new attempt made from within onFailed already
      // sees the smaller count. With 1 failure the second attempt succeeds.
      --reloadFailures;
      onFailed();
    } else {
      onDone();
    }
  }
  void StartFunctioning(bool fill) override { log.push_back(fill ? "start filled" : "start"); }
};

// The first-day tutorial as the game builds it (its prefab, from the view
// catalogue), on a service object with the view manager, the intro
// scheduler and the target registry. Every target the steps point at is a
// button (the ingredients tab a toggle) registered under its name.
class FirstDayTutorialTest : public testsupport::UiTest {
 protected:
  FirstDayTutorialTest() {
    engine::Screen::SetSize(1080, 1920);
    // A bare view with a canvas group, enough for the view manager to show and hide. The tests
    // read nothing but the visibility of views built from it.
    engine::Assets::RegisterPrefabWith<engine::RectTransform>("TestPlainView", [](engine::GameObject& root) {
      auto* view = root.AddComponent<Utilities::UI_Manager_System::BaseView>();
      view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    });
    testsupport::ServiceObject services({.uiRoot = true, .tagged = true});
    services.root->AddComponent<engine::Canvas>();
    services.With<&DDOL::DataManager>();
    vm = services.WithViewLayers();
    RegisterFirstDayTutorialView(*vm->viewAssets);
    for (ViewId id : {ViewId::ToastView, ViewId::RestaurantFurnitureView, ViewId::KitchenFurnitureView,
                      ViewId::ShopRecipeView})
      vm->viewAssets->views.push_back({id, "TestPlainView"});
    services.With<&DDOL::IntroController, IntroController>();
    registry = services.With<&DDOL::viewTutorialMappingController, ViewTutorialMappingController>();
    // The list is static and loses an entry when its unlock is done in the tutorial, so every test
    // has to start from both entries again.
    TutorialBuyIngredientFurniture::importantApis = {TutorialBuyIngredientFurniture::API_UNLOCK_TABLE_1,
                                                     TutorialBuyIngredientFurniture::API_UNLOCK_STOVE_1};
    TutorialBuyIngredientFurniture::restaurant = &restaurant;
    // The token is kept because the destructor needs it to remove this listener; the lambda holds
    // a pointer to the fixture.
    ended = engine::Messenger::AddListener(UIEvent::EndIntro, [this] { ++endIntros; });
    started = engine::Messenger::AddListener(UIEvent::StartIntro, [this](ViewId id) { startedIds.push_back(id); });
    eng().RunFrames(1);
    canvas = MakeCanvas("Targets");
    for (const char* name : {Name::TRASH_ON_FLOOR, Name::COBWEB, Name::VIEW_SHELL_COUNTER, Name::BUTTON_OPEN_LEFT_MENU,
                             Name::BUTTON_FURNITURE_SHOP_RESTAURANT, Name::ITEM_FURNITURE_RESTAURANT_1,
                             Name::BUTTON_BUY_FURNITURE_RESTAURANT, Name::BUTTON_CONFIRM_BUY_FURNITURE_RESTAURANT,
                             Name::BUTTON_RECIPE_SHOP, Name::ITEM_RECIPE_SHOP_2, Name::DUMMY_RECIPE_LIST_ITEM_2,
                             Name::ITEM_RECIPE_SHOP_1, Name::BUTTON_BUY_INGREDIENT,
                             Name::BUTTON_CONFIRM_BUY_IN_SHOP_RECIPE, Name::BUTTON_FURNITURE_SHOP_KITCHEN,
                             Name::ITEM_FURNITURE_KITCHEN_1, Name::BUTTON_BUY_FURNITURE_KITCHEN,
                             Name::BUTTON_CONFIRM_BUY_FURNITURE_KITCHEN, Name::SHELL, Name::BUTTON_PROMOTE}) {
      // The buttons get no listener here and all share one rectangle. A click thus does only what
      // the tutorial attaches to it: no shop opens and nothing is really bought, which is why Walk
      // has Force entries where a shop would report its unlock.
      auto* go = MakeRect(name, canvas, 400, 900, 120, 80)->gameObject;
      go->AddComponent<engine::Button>();
      registry->AddMapper(go, name);
    }
    auto* tab = MakeRect(Name::TOGGLE_INGREDIENT, canvas, 400, 1200, 120, 80)->gameObject;
    // The tab gets a Toggle and no Button, which is how Do decides between flipping and clicking.
    tab->AddComponent<engine::Toggle>();
    registry->AddMapper(tab, Name::TOGGLE_INGREDIENT);
  }
  // The listeners and the static pointer all refer to this fixture, so they must be gone before
  // its members are. A later broadcast or tutorial would otherwise reach a destroyed object.
  ~FirstDayTutorialTest() override {
    engine::Messenger::RemoveListener(UIEvent::EndIntro, ended);
    engine::Messenger::RemoveListener(UIEvent::StartIntro, started);
    TutorialBuyIngredientFurniture::restaurant = nullptr;
  }

  // Shows the tutorial and waits until its first line is typed. The result is null when the view
  // manager has no such view or it is of another type, so tests assert on it before they use view,
  // which the helpers below dereference unchecked.
  TutorialBuyIngredientFurniture* Open() {
    vm->Show(ViewId::Tutorial_BuyFurnitureIngredient, {}, 0, true);
    Settle();
    view = dynamic_cast<TutorialBuyIngredientFurniture*>(vm->GetView(ViewId::Tutorial_BuyFurnitureIngredient));
    return view;
  }
  // The step routine, its highlight delay and the page's typing.
  void Settle() { eng().RunSeconds(4); }

  std::string Said() const { return view->dialogViews[0]->textComponent->text(); }
  // A view that the manager does not have counts as not showing, just like one that is inactive.
  bool Showing(ViewId id) {
    auto* v = vm->GetView(id);
    return v != nullptr && v->gameObject->activeSelf();
  }
  bool SkipShown() const { return view->svSkip->gameObject->activeSelf(); }
  bool OverlayOn() const { return view->holeInImage->image->gameObject->activeSelf(); }

  // One player action of the walk.
  struct Action {
    // Next taps the dialog box, Tap uses a registered target, LookNext taps the top button of a
    // highlight that is only looked at, and Force broadcasts the event with which a shop or the
    // restaurant moves the tutorial on.
    enum Kind { Next, Tap, LookNext, Force } kind;
    // Registry name of the object to use; read for Tap alone and null for the other kinds.
    const char* target = nullptr;
  };
  void Do(const Action& a) {
    switch (a.kind) {
      case Action::Next: {
        // A text too long for the box comes in pages, each with its own next.
        const int step = view->currentStepIndex;
        // Taps until the step index moves on. Each tap is followed by Settle, so the next one
        // meets a fully typed page and asks for more instead of completing the typing. The limit
        // of 6 keeps a step that never advances from looping forever.
        for (int page = 0; page < 6 && view->currentStepIndex == step; ++page) {
          view->dialogViews[0]->btnNextDialog->onClick.Invoke();
          Settle();
        }
        break;
      }
      case Action::LookNext: view->btnNextTop->onClick.Invoke(); break;
      case Action::Force: engine::Messenger::Broadcast(TutorialEvent::OnNextStep); break;
      case Action::Tap: {
        // The target must be registered and carry a Toggle or a Button, as neither pointer is
        // checked further. The toggle is set to the opposite of its present value so that it
        // really changes.
        engine::GameObject* go = registry->GetGameObjectByName(a.target);
        if (auto* toggle = go->GetComponent<engine::Toggle>()) toggle->SetIsOn(!toggle->isOn());
        else go->GetComponent<engine::Button>()->onClick.Invoke();
        break;
      }
    }
    Settle();
  }
  // The whole tutorial as the player and the restaurant move it, one entry per step.
  static std::vector<Action> Walk() {
    using A = Action;
    // There are 41 entries for the 38 steps, because steps 12, 13 and 30 wait for a Force before
    // they show and then need a Next to leave. Entry numbers therefore run ahead of step numbers:
    // entry 11 leaves step 11, entry 13 leaves step 12, entry 19 leaves step 17 and entry 40
    // leaves step 37.
    return {A{A::Next},                                      // 0
            A{A::Tap, Name::TRASH_ON_FLOOR},                 // 1
            A{A::Tap, Name::COBWEB},                         // 2
            A{A::Next},                                      // 3
            A{A::LookNext},                                  // 4 the shell counter
            A{A::Next},                                      // 5
            A{A::Tap, Name::BUTTON_OPEN_LEFT_MENU},          // 6
            A{A::Tap, Name::BUTTON_FURNITURE_SHOP_RESTAURANT},
            A{A::Next},                                      // 8
            A{A::Tap, Name::ITEM_FURNITURE_RESTAURANT_1},
            A{A::Tap, Name::BUTTON_BUY_FURNITURE_RESTAURANT},
            A{A::Tap, Name::BUTTON_CONFIRM_BUY_FURNITURE_RESTAURANT},  // 11
            A{A::Force},                                     // the shop's unlock shows 12
            A{A::Next},                                      // 12
            A{A::Force},                                     // the customer at its table shows 13
            A{A::Next},                                      // 13
            A{A::Tap, Name::BUTTON_OPEN_LEFT_MENU},          // 14
            A{A::Tap, Name::BUTTON_RECIPE_SHOP},
            A{A::Tap, Name::ITEM_RECIPE_SHOP_2},
            A{A::LookNext},                                  // 17
            A{A::Next},                                      // 18
            A{A::Tap, Name::TOGGLE_INGREDIENT},
            A{A::Tap, Name::ITEM_RECIPE_SHOP_1},
            A{A::Tap, Name::BUTTON_BUY_INGREDIENT},
            A{A::Tap, Name::BUTTON_CONFIRM_BUY_IN_SHOP_RECIPE},  // 22
            A{A::Next},                                      // 23
            A{A::Next},                                      // 24
            A{A::Tap, Name::BUTTON_OPEN_LEFT_MENU},          // 25
            A{A::Tap, Name::BUTTON_FURNITURE_SHOP_KITCHEN},
            A{A::Tap, Name::ITEM_FURNITURE_KITCHEN_1},
            A{A::Tap, Name::BUTTON_BUY_FURNITURE_KITCHEN},
            A{A::Tap, Name::BUTTON_CONFIRM_BUY_FURNITURE_KITCHEN},  // 29
            A{A::Force},                                     // the kitchen shop's unlock shows 30
            A{A::Next},                                      // 30
            A{A::Next},                                      // 31
            A{A::Force},                                     // the customer's serve: 32 to 33
            A{A::Next},                                      // 33
            A{A::Tap, Name::SHELL},                          // 34
            A{A::Next},                                      // 35
            A{A::Force},                                     // the full promote bar: 36 to 37
            A{A::Next}};                                     // 37 ends it
  }
  // Expects a tutorial that was just opened, since it always begins with entry 0. After WalkTo(13)
  // entries 0 to 12 are done and step 12 is on screen; a count beyond the list stops at its end.
  void WalkTo(std::size_t actions) {
    const auto walk = Walk();
    for (std::size_t i = 0; i < actions && i < walk.size(); ++i) Do(walk[i]);
  }
  void Skip() {
    view->buttonSkips[0]->onClick.Invoke();
    eng().RunFrames(2);
    // A failed assertion here returns from Skip only: the test is marked as failed, but its
    // remaining lines still run.
    ASSERT_TRUE(view->popupSkip->gameObject->activeSelf());
    view->popupSkip->buttonYes->onClick.Invoke();
    Settle();
  }

  FakeRestaurant restaurant;
  ViewManager* vm = nullptr;
  ViewTutorialMappingController* registry = nullptr;
  engine::GameObject* canvas = nullptr;
  TutorialBuyIngredientFurniture* view = nullptr;
  int endIntros = 0;
  std::vector<ViewId> startedIds;
  engine::ListenerToken ended, started;
};

TEST_F(FirstDayTutorialTest, StartingShowsTheLitterStopsTheSwipeAndSaysTheFirstLine) {
  ASSERT_NE(Open(), nullptr);
  // Exactly one start event, carrying the tutorial's own id.
  EXPECT_EQ(startedIds, std::vector<ViewId>{ViewId::Tutorial_BuyFurnitureIngredient});
  EXPECT_EQ(restaurant.log, (Strings{"show litter", "no swipe"}));
  EXPECT_FALSE(view->animSwipeLeft->activeSelf());
  EXPECT_FALSE(view->animSwipeRight->activeSelf());
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this line. The rest may differ or lie on a later page.
  EXPECT_EQ(Said().rfind("Phew! I’ve changed into this brand new chef uniform", 0), 0u) << Said();
  EXPECT_TRUE(SkipShown());
  // Steps 0 to 37, the numbering that Walk and the table of the next test rely on.
  EXPECT_EQ(view->steps.size(), 38u);
}

TEST_F(FirstDayTutorialTest, TheWholeWalkRunsEachStepOnItsOwnTriggerAndEndsInTheRestaurant) {
  ASSERT_NE(Open(), nullptr);
  const auto walk = Walk();
  // What shows after each action: the step on screen, its line's start, and
  // whether the skip button and the overlay are up.
  struct Expect {
    // Number of actions done so far, not the index of the last one: 13 means that entries 0 to 12
    // have run. The rows must rise in this number, because the walk only goes forward.
    std::size_t after;
    int step;
    const char* line;  // "" for a highlight or an empty step
    bool skip;
    bool overlay;
  };
  const Expect table[] = {
      {1, 1, "", false, true},
      {3, 3, "Nice! That was quick!", true, false},
      {4, 4, "", false, true},
      {11, 11, "", false, true},
      {12, 12, "", false, true},  // after the confirm, 12 waits for the shop's unlock
      {13, 12, "There’s our first table!", true, false},
      {14, 13, "", true, false},  // 13 waits for the customer
      {15, 13, "Our customer has decided what to order.", true, false},
      {20, 18, "Looks like we’re just only lacking Chilli", true, false},
      {25, 23, "Now we have all the ingredients that we need.", true, false},
      {26, 24, "Ack! We don’t have a stove!", true, false},
      {33, 30, "And here’s our stove!", true, false},
      {35, 32, "", false, false},
      {36, 33, "After the customer is done eating", false, false},
      {39, 36, "", false, true},
      {40, 37, "And here’s our next customer!", false, false},
  };
  std::size_t done = 0;
  for (const Expect& e : table) {
    // Runs only the actions since the previous row. Row 1 runs entry 0, and row 3 then runs
    // entries 1 and 2.
    for (; done < e.after; ++done) Do(walk[done]);
    SCOPED_TRACE("after action " + std::to_string(e.after));
    EXPECT_EQ(view->currentStepIndex, e.step);
    // Rows without a line leave the text unchecked, as the box may still hold an earlier one.
    if (*e.line != '\0') EXPECT_EQ(Said().rfind(e.line, 0), 0u) << Said();
    EXPECT_EQ(SkipShown(), e.skip);
    EXPECT_EQ(OverlayOn(), e.overlay);
    // The customer is called as step 12 is entered, so this holds in both rows for step 12: while
    // it waits for the unlock and once its line shows.
    if (e.step == 12) EXPECT_EQ(restaurant.log.back(), "spawn customer");
    if (e.step == 23) {
      EXPECT_TRUE(view->animSwipeLeft->activeSelf()) << "shown once the ingredient is bought";
      EXPECT_FALSE(Showing(ViewId::ShopRecipeView));
    }
    if (e.step == 24) {
      EXPECT_FALSE(view->animSwipeLeft->activeSelf()) << "hidden as the camera goes to the kitchen";
      EXPECT_EQ(restaurant.log.back(), "to kitchen");
    }
  }
  EXPECT_EQ(endIntros, 0);
  // The last row leaves done at 40, so this is the final entry, the Next on step 37. Until here no
  // end event may have come.
  Do(walk[done]);
  EXPECT_EQ(endIntros, 1);
  // The trash and the cobwebs are hidden twice: first early in the walk, then again by the ending,
  // which clears up however far the player got. The order also shows that the owed purchases are
  // completed before the clearing up, and that the restaurant starts last.
  EXPECT_EQ(restaurant.log,
            (Strings{"show litter", "no swipe", "hide trash", "hide cobwebs", "spawn customer", "to kitchen", "cook",
                     "to dining room", "eat", "spawning on", "complete", "hide trash", "hide cobwebs",
                     "release customer", "start"}));
  // Both owed unlocks were done by the shops, so nothing is owed at the end.
  EXPECT_EQ(restaurant.owedSeen, std::vector<Strings>{Strings{}});
  EXPECT_FALSE(Showing(ViewId::Tutorial_BuyFurnitureIngredient));
  // A further next after the end neither buys nor starts the restaurant again.
  view->GoToNextStep();
  // Gives a wrongly repeated ending time to show itself before the calls are counted.
  Settle();
  EXPECT_EQ(restaurant.owedSeen.size(), 1u);
}

TEST_F(FirstDayTutorialTest, ASkipEndsAtOnceAndStillGetsWhatIsOwed) {
  // Where the skip is confirmed, and what the restaurant is then still owed.
  struct Case {
    std::size_t actions;
    Strings owed;
    bool customer;
  };
  // After 13 actions the forced table unlock (entry 12) is behind the player, so only the stove is
  // owed. After 34 the forced stove unlock (entry 32) is too, and the owed list is empty, yet the
  // restaurant is still called once.
  const Case cases[] = {
      {0, {"unlock_table_1", "unlock_stove_1"}, false},  // step 0
      {13, {"unlock_stove_1"}, true},                    // step 12: the table was bought
      {34, {}, true},                                    // step 31: the stove too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("after " + std::to_string(c.actions) + " actions");
    // The previous case may have shortened this static list. Without the reset, a later case would
    // start with purchases already missing from what is owed.
    TutorialBuyIngredientFurniture::importantApis = {TutorialBuyIngredientFurniture::API_UNLOCK_TABLE_1,
                                                     TutorialBuyIngredientFurniture::API_UNLOCK_STOVE_1};
    restaurant.log.clear();
    restaurant.owedSeen.clear();
    endIntros = 0;
    ASSERT_NE(Open(), nullptr);
    WalkTo(c.actions);
    // Not every step offers a skip, so the stopping points are ones where the button is up.
    ASSERT_TRUE(SkipShown());
    Skip();
    EXPECT_EQ(endIntros, 1);
    EXPECT_EQ(restaurant.owedSeen, std::vector<Strings>{c.owed});
    const bool spawned = std::find(restaurant.log.begin(), restaurant.log.end(), "spawn customer") != restaurant.log.end();
    EXPECT_EQ(spawned, c.customer);
    // The check below steps back four entries from the end of the log, which is valid only if
    // there are that many.
    ASSERT_GE(restaurant.log.size(), 4u);
    // These same four requests close the log wherever the skip came. The customer is released even
    // when none was spawned, as in the first case.
    EXPECT_EQ(Strings(restaurant.log.end() - 4, restaurant.log.end()),
              (Strings{"hide trash", "hide cobwebs", "release customer", "start"}));
    EXPECT_FALSE(Showing(ViewId::Tutorial_BuyFurnitureIngredient));
    EXPECT_FALSE(view->popupSkip->gameObject->activeSelf());
  }
}

TEST_F(FirstDayTutorialTest, AFailedProfileReadingIsTriedAgainThenTheRestaurantOpensWithTheFailureSaid) {
  struct Case {
    int failures;
    std::size_t attempts;
    bool toast;
  };
  // One failure is made good by a second attempt. Two failures use up both attempts; no third
  // follows, and the toast tells the player. The restaurant opens all the same.
  for (const Case c : {Case{0, 1, false}, Case{1, 2, false}, Case{2, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.failures) + " failures");
    restaurant.log.clear();
    restaurant.owedSeen.clear();
    restaurant.reloadFailures = c.failures;
    // A toast still up from before would be taken for one raised by this case.
    if (Showing(ViewId::ToastView)) vm->Hide(ViewId::ToastView);
    Settle();
    ASSERT_NE(Open(), nullptr);
    Skip();
    // Counts attempts, since the fake records a call before it fails it: 2 failures give 2
    // entries, not 3.
    EXPECT_EQ(restaurant.owedSeen.size(), c.attempts);
    EXPECT_EQ(restaurant.log.back(), "start") << "the restaurant opens in every case";
    EXPECT_FALSE(Showing(ViewId::Tutorial_BuyFurnitureIngredient));
    EXPECT_EQ(Showing(ViewId::ToastView), c.toast);
  }
}

}  // namespace
