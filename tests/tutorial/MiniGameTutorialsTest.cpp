/*
 * Plays the Fish Race, Chirashi and mini-game tutorials step by step and checks the order of their
 * steps, the lines they show and the calls they make into the games. The fixture replaces the
 * games' hooks with recorders that append to one list of strings, so a test can compare what was
 * asked of the game and in which order. A test opens a tutorial, then moves it on with a dialog
 * press, a tap or a forced-next broadcast, and the helpers let the engine run after each of these.
 * The end is seen through a counter of EndIntro messages, which also stops the helpers' loops, so
 * a test that opens several tutorials has to reset both counter and list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Events.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/StateView.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/UiTestSupport.h"
#include "tutorial/ChirashiTutorial.h"
#include "tutorial/FishRaceTutorial.h"
#include "tutorial/IntroController.h"
#include "tutorial/TutorialViewName.h"
#include "tutorial/ViewTutorialMappingController.h"

namespace {

using namespace Intro;

// The Fish Race and Chirashi tutorials as the game builds them, in the view
// manager's catalogue, with every tutorial target registered as a button.
// The hooks into the mini-games record what the steps ask of the game.
class MiniGameTutorialsTest : public testsupport::UiTest {
 protected:
  MiniGameTutorialsTest() {
    engine::Screen::SetSize(1080, 1920);
    testsupport::ServiceObject services({.uiRoot = true, .tagged = true});
    services.root->AddComponent<engine::Canvas>();
    vm = services.WithViewLayers();
    // The player data where a tutorial records its key; no network, so
    // nothing goes further.
    data = services.With<&DDOL::DataManager>();
    services.With<&DDOL::ApiCaller>()->dataManager = data;
    engine::Reachability::Force(engine::NetworkReachability::NotReachable);
    RegisterMiniGameTutorialViews(*vm->viewAssets);
    registry = services.With<&DDOL::viewTutorialMappingController, ViewTutorialMappingController>();
    intros = services.With<&DDOL::IntroController, IntroController>();
    canvas = MakeCanvas();
    eng().RunFrames(1);  // the registry starts empty
    // A target is registered under the name its object carries, which is how Tap finds it again.
    // The buttons have no handler of their own here, so a click has an effect only through what a
    // tutorial attaches to it.
    for (std::string_view name : TutorialViewName::All) {
      auto* target = MakeRect(std::string(name), canvas, 100, 100, 100, 40)->gameObject;
      target->AddComponent<engine::Button>();
      registry->AddMapper(target);
    }
    MiniGameTutorialHooks::dispatch = [this](const std::string& name) { game.push_back(name); };
    // The progress is cut to a whole number to keep the record readable: 60.0 with fast false is
    // stored as "SPEED 60 normal".
    MiniGameTutorialHooks::dispatchSpeedUpdate = [this](float progress, bool fast) {
      game.push_back("SPEED " + std::to_string(static_cast<int>(progress)) + (fast ? " fast" : " normal"));
    };
    MiniGameTutorialHooks::startRaceCountdown = [this] { game.push_back("countdown"); };
    // The lambda reads the member at the time of the call, so a test can change inGamePlay between
    // two tutorials without setting the hook again.
    MiniGameTutorialHooks::frameShowsGamePlay = [this] { return inGamePlay; };
    MiniGameTutorialHooks::closeLeftMenu = [this] { game.push_back("close left menu"); };
    ChirashiTutorialHooks::takeAllIngredient = [this](const std::string& name) { game.push_back("take all " + name); };
    ChirashiTutorialHooks::askAThiefToShowUp = [this] { game.push_back("thief"); };
    ChirashiTutorialHooks::toogleSauceHintUp = [this](bool on) { game.push_back(on ? "hint up" : "hint off"); };
    // The order of these two calls matters: the destructor removes the listeners by position,
    // EndIntro with tokens[0] and the harvest event with tokens[1]. A new listener belongs after
    // them, with its own removal.
    tokens.push_back(engine::Messenger::AddListener(UIEvent::EndIntro, [this] { ++ended; }));
    tokens.push_back(engine::Messenger::AddListener(TutorialEvent::FishRace_EnableHarvestForce,
                                                    [this] { game.push_back("harvest enabled"); }));
    eng().RunFrames(1);
  }
  ~MiniGameTutorialsTest() override {
    engine::Messenger::RemoveListener(UIEvent::EndIntro, tokens[0]);
    engine::Messenger::RemoveListener(TutorialEvent::FishRace_EnableHarvestForce, tokens[1]);
    // The hooks are static and their lambdas hold this fixture's address, so they are emptied
    // before it goes away. A call from a later test would otherwise write into a destroyed object.
    MiniGameTutorialHooks::dispatch = nullptr;
    MiniGameTutorialHooks::dispatchSpeedUpdate = nullptr;
    MiniGameTutorialHooks::startRaceCountdown = nullptr;
    MiniGameTutorialHooks::frameShowsGamePlay = nullptr;
    MiniGameTutorialHooks::closeLeftMenu = nullptr;
    ChirashiTutorialHooks::takeAllIngredient = nullptr;
    ChirashiTutorialHooks::askAThiefToShowUp = nullptr;
    ChirashiTutorialHooks::toogleSauceHintUp = nullptr;
    // The scene name and the forced reachability outlive the fixture too. They are put back so
    // that a test running afterwards does not start in a mini-game scene or without a network.
    engine::SceneManager::GetActiveScene().name = sceneName;
    engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }

  // Shows the view and returns it once it has settled. The result is null when the view under that
  // id is of another type, which is why callers that go on to use its members assert on it first.
  template <class V>
  V* Open(ViewId id, ViewParams params = {}) {
    vm->Show(id, params, 0, true);
    Settle();
    return dynamic_cast<V*>(vm->GetView(id));
  }
  void Settle() { eng().RunSeconds(4); }
  // Looks the view up by `shown`, not by what was opened last. A Chirashi test therefore sets
  // `shown` before it uses step, Next, Tap, Walk or Text, all of which depend on this lookup.
  TutorialView* view() const { return dynamic_cast<TutorialView*>(vm->GetView(shown)); }
  int step() const { return view()->currentStepIndex; }
  // The dialog next of the step on screen, page by page until the step changes.
  void Next() {
    // The starting step is remembered because one step may spread its line over several pages, and
    // a press then turns the page without changing the step. The limit of 8 presses keeps a dialog
    // that does not move from looping forever; the caller's own check of the step then fails.
    const int at = step();
    for (int page = 0; page < 8 && step() == at && !Ended(); ++page) {
      const StepTutorial* s = view()->currentStep();
      ASSERT_NE(s, nullptr);
      // The step says which of the view's dialog boxes it speaks through, so the button is looked
      // up again for each page instead of being kept from the first one.
      view()->dialogViews[static_cast<std::size_t>(s->DialogStateNumber)]->btnNextDialog->onClick.Invoke();
      Settle();
    }
  }
  // A tap on the highlighted target.
  void Tap(const char* target) {
    // The assertion leaves Tap alone, not the test that called it. Its message names the target
    // and the step, since one test may tap many targets in a row.
    ASSERT_NE(registry->GetTutorialViewByName(target), nullptr) << target << " at step " << step();
    // The click is invoked on the button itself and not sent through the screen, so the position
    // of the target and whatever is drawn over it play no part.
    registry->GetTutorialViewByName(target)->gameObject->GetComponent<engine::Button>()->onClick.Invoke();
    Settle();
  }
  void Forced() {
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
    Settle();
  }
  bool Ended() const { return ended > 0; }
  // Plays the tutorial on screen to its end as the game and the player
  // would: a waiting step gets its forced next, a line its dialog next, a
  // hooked target its tap, anything else the game's forced next. Returns the
  // steps shown, in order, calling `shown` on each.
  std::vector<int> Walk(const std::function<void(int)>& shown = nullptr) {
    std::vector<int> seen;
    for (int i = 0; i < 100 && !Ended(); ++i) {
      const StepTutorial* s = view()->currentStep();
      if (s == nullptr) break;
      // This comes first because a waiting step may already carry a text or a target that is not
      // on screen yet. It is not counted as seen, and `shown` is not called, until it has stopped
      // waiting.
      if (s->MustForceToShow) {
        Forced();
        continue;
      }
      // The loop can come round to the same step again, for instance when a press did not move it.
      // Comparing with the last entry keeps such a step from being listed twice in a row, which
      // lets callers compare the size of the result with the number of steps.
      if (seen.empty() || seen.back() != step()) {
        seen.push_back(step());
        if (shown) shown(step());
      }
      // The text is tested before the target, so a step that has both is moved on by its dialog
      // and its target is not tapped.
      if (!s->Text.empty()) {
        Next();
      } else if (s->HighlightViewighlightView && s->HighlightViewighlightView->shouldAddClickEvent) {
        Tap(s->HighlightViewighlightView->name.c_str());
      } else {
        Forced();
      }
    }
    return seen;
  }
  std::string Text() const {
    const StepTutorial* s = view()->currentStep();
    return s != nullptr ? view()->dialogViews[static_cast<std::size_t>(s->DialogStateNumber)]->textComponent->text()
                        : std::string();
  }
  // A null reference counts as not visible. The whole chain of parents is considered, so an object
  // that is still active itself is reported as hidden once its view has been switched off.
  bool Visible(const engine::Ref<engine::GameObject>& go) const { return go && go->activeInHierarchy(); }

  ViewManager* vm = nullptr;
  DataManager* data = nullptr;
  ViewTutorialMappingController* registry = nullptr;
  IntroController* intros = nullptr;
  engine::GameObject* canvas = nullptr;
  ViewId shown = ViewId::Tutorial_FishRace;
  std::vector<std::string> game;
  bool inGamePlay = true;
  int ended = 0;
  std::vector<engine::ListenerToken> tokens;
  // A default member initializer runs before the constructor's body, so this holds the name of the
  // scene as the test found it.
  std::string sceneName = engine::SceneManager::GetActiveScene().name;
};

using TV = TutorialViewName;

TEST_F(MiniGameTutorialsTest, FishRaceRoundOneToursToTheRaceAndPausesAndResumesItThroughTheDispatcher) {
  engine::SceneManager::GetActiveScene().name = "FishRace";
  auto* fish = Open<TutorialFishRace>(ViewId::Tutorial_FishRace);  // no parameters: round 1
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->roundLevel, 1);
  EXPECT_TRUE(data->profileData.IsShowedTutorial(ProfileData::KEY_TUTORIAL_FISH_RACE)) << "recorded as it shows";
  // Steps are counted from 0, so 38 of them run from 0 to 37, and step 37 near the end of this
  // test is the last one.
  ASSERT_EQ(fish->steps.size(), 38u);
  EXPECT_EQ(step(), 0);
  for (int i = 0; i < 7; ++i) Next();
  EXPECT_EQ(step(), 7);  // the cave island loads; the tutorial waits for its harvest
  Forced();
  EXPECT_EQ(step(), 8);
  EXPECT_EQ(Text(), "Alright, let’s catch ya a Racer Fish!");
  Next();
  EXPECT_EQ(step(), 9);
  EXPECT_EQ(game, (std::vector<std::string>{"harvest enabled"}));
  Forced();  // the harvest succeeded
  Next();
  EXPECT_EQ(step(), 11);
  Forced();  // the loading view showed
  // Steps 12 to 14 take one tap each, which brings the tutorial to step 15.
  Tap(TV::BUTTON_OPEN_LEFT_MENU);
  Tap(TV::BUTTON_MINI_GAMES);
  Tap(TV::BUTTON_MINI_GAMES_FISH_RACE);
  const std::string waiting = "To select a fish to race, you’ll have to select a race first. It will also bring you to the fish inventory screen.";
  EXPECT_NE(Text(), waiting) << "step 15 waits for the level select";
  // Here the forced next does not leave the step, it brings up the step's line. The dialog press
  // after it moves on to 16 and the level tap to 17, where the next loop starts.
  Forced();
  EXPECT_EQ(Text(), waiting);
  Next();
  Tap(TV::BUTTON_SELECT_LEVEL_1);
  for (int i = 17; i <= 21; ++i) Next();
  EXPECT_EQ(step(), 22);
  Tap(TV::FISHRACE_BUTTON_UPGRADE);
  for (int i = 23; i <= 25; ++i) Next();
  Tap(TV::FISHRACE_RIGHT_LET_GO_BUTTON);
  EXPECT_EQ(step(), 27);
  EXPECT_TRUE(game.size() == 1) << "nothing reaches the race before it shows";
  Forced();  // the race view shows, paused
  EXPECT_EQ(step(), 28);
  Next();
  EXPECT_EQ(game.back(), "countdown");
  Forced();  // the countdown ended
  EXPECT_EQ(step(), 30);
  EXPECT_EQ(game.back(), "GAME_PAUSE");
  Next();
  EXPECT_EQ(game.back(), "GAME_START");
  Forced();  // the arrow passed the green
  EXPECT_EQ(step(), 32);
  EXPECT_EQ(game.back(), "GAME_PAUSE");
  EXPECT_TRUE(Visible(fish->_goTap));
  // The tap that restarts the race is reported by an event of its own instead of the forced next.
  // It has to move the step on and take the tap hint away.
  engine::Messenger::Broadcast(TutorialEvent::FishRace_TapToStart);
  Settle();
  EXPECT_EQ(step(), 33);
  EXPECT_FALSE(Visible(fish->_goTap));
  Forced();  // the orange
  EXPECT_EQ(step(), 34);
  Next();
  Next();
  Next();
  EXPECT_EQ(step(), 37);
  // The checks on the way look at the last entry only. Comparing the full list also catches an
  // extra call or one out of order, and it covers the entries added between steps 33 and 37, which
  // were not looked at one by one.
  EXPECT_EQ(game, (std::vector<std::string>{"harvest enabled", "countdown", "GAME_PAUSE", "GAME_START", "GAME_PAUSE",
                                            "GAME_START", "SPEED 60 normal", "GAME_PAUSE", "GAME_START"}));
  EXPECT_EQ(ended, 0);
  Forced();  // the next forced next ends it
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(game.back(), "GAME_UNPAUSE");
  EXPECT_FALSE(fish->gameObject->activeSelf());
}

TEST_F(MiniGameTutorialsTest, FishRaceRoundsSixAndElevenShowTheirHintAtTheFirstObstacleAndResumeTheRace) {
  struct Case {
    int round;
    const char* text;
    bool duck;
  };
  for (const Case& c : {Case{6, "Uh oh! Looks like this track has got some obstacles! Watch out for fishing swimming "
                               "overhead by swiping down to duck!",
                             true},
                        Case{11, "Ack! There are also rocks in the way! Swipe up to jump over and dodge them!", false}}) {
    SCOPED_TRACE(c.round);
    engine::SceneManager::GetActiveScene().name = "FishRace";
    // Both rounds run in one fixture. A count left over from round 6 would make Ended true at once
    // in round 11, and Next would then return without pressing anything.
    game.clear();
    ended = 0;
    auto* fish = Open<TutorialFishRace>(ViewId::Tutorial_FishRace, {{"mini_game_level_start", c.round}});
    ASSERT_NE(fish, nullptr);
    ASSERT_EQ(fish->steps.size(), 2u);
    EXPECT_FALSE(data->profileData.IsShowedTutorial(ProfileData::KEY_TUTORIAL_FISH_RACE)) << "only round 1 records it";
    // The race asks the running intro which round it is for.
    EXPECT_EQ(intros->currentIntroId(), ViewId::Tutorial_FishRace);
    EXPECT_EQ(GetViewParam<int>(intros->currentIntro()._params, "mini_game_level_start"), c.round);
    // The swipe hints are hidden while the first of the two steps waits. After the forced next
    // exactly one of them shows: the downward one for round 6, the upward one for round 11.
    EXPECT_FALSE(Visible(fish->_goSwipeBot));
    EXPECT_FALSE(Visible(fish->_goSwipeTop));
    Forced();  // the fish meets the obstacle
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Visible(fish->_goSwipeBot), c.duck);
    EXPECT_EQ(Visible(fish->_goSwipeTop), !c.duck);
    Next();
    EXPECT_EQ(ended, 1);
    // The race is resumed once and nothing else is asked of it. The dispatch depends on the
    // FishRace scene being active and the frame showing the game, which is the setup used here.
    EXPECT_EQ(game, (std::vector<std::string>{"GAME_UNPAUSE"}));
    EXPECT_FALSE(Visible(fish->_goSwipeBot));
    EXPECT_FALSE(Visible(fish->_goSwipeTop));
  }
}

TEST_F(MiniGameTutorialsTest, SkippingTheFishRaceResumesTheRaceOnlyInTheRaceView) {
  struct Case {
    const char* scene;
    bool gamePlay;
    bool resumes;
  };
  // The race is resumed when both conditions hold. The second case fails the view alone and the
  // third fails the scene alone, so dropping either check from the tutorial makes one of them
  // fail.
  for (const Case& c : {Case{"FishRace", true, true}, Case{"FishRace", false, false}, Case{"Restaurant", true, false}}) {
    SCOPED_TRACE(std::string(c.scene) + (c.gamePlay ? " in play" : " elsewhere"));
    engine::SceneManager::GetActiveScene().name = c.scene;
    inGamePlay = c.gamePlay;
    game.clear();
    ended = 0;
    auto* fish = Open<TutorialFishRace>(ViewId::Tutorial_FishRace, {{"mini_game_level_start", 6}});
    Forced();
    fish->buttonSkips[0]->onClick.Invoke();
    // Skipping takes two presses: the skip button asks, and the popup's yes button confirms. A
    // frame runs between them so that the popup is up before it is answered.
    eng().RunFrames(1);
    fish->popupSkip->buttonYes->onClick.Invoke();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(game, c.resumes ? std::vector<std::string>{"GAME_UNPAUSE"} : std::vector<std::string>{});
  }
}

TEST_F(MiniGameTutorialsTest, TheMiniGameWalkEndsOnThePlayTap) {
  // Built as a step tutorial beside the paged Prep Rumble intro that the catalogue shows for 30001.
  auto* walk = canvas->AddComponent<TutorialMinigame>();
  auto* box = MakeRect("Box", canvas, 0, 0, 900, 300)->gameObject->AddComponent<DialogView>();
  box->btnNextDialog = MakeRect("BtnNext", box->gameObject, 0, 0, 900, 300)->gameObject->AddComponent<engine::Button>();
  walk->dialogViews = {box};
  eng().RunFrames(1);
  // The view manager does not know this tutorial, so the test calls Initialize and OnStartShowing
  // itself, in that order, and presses the box directly. The helpers that go through view() would
  // look at another view.
  walk->Initialize({});
  // One dialog line and five taps make up the 6 steps. Four of the taps are checked in the loop
  // below to leave the tutorial running, and the fifth ends it.
  ASSERT_EQ(walk->steps.size(), 6u);
  walk->OnStartShowing();
  Settle();
  EXPECT_EQ(game, (std::vector<std::string>{"close left menu"}));
  box->btnNextDialog->onClick.Invoke();
  Settle();
  for (const char* target : {TV::BUTTON_OPEN_LEFT_MENU, TV::BUTTON_MINI_GAMES, TV::BUTTON_MINI_GAMES_PREP_RUMBLE,
                             TV::BUTTON_SELECT_LEVEL_1_OLD}) {
    Tap(target);
    EXPECT_EQ(ended, 0) << target;
  }
  Tap(TV::BUTTON_PLAY_MINUS_TICKET_OLD);
  EXPECT_EQ(ended, 1);
}

TEST_F(MiniGameTutorialsTest, ChirashiRunsEachOfItsSixRoundsToTheEndWithTheGameCallsOfTheRound) {
  shown = ViewId::Tutorial_Chirashi;
  struct Case {
    int round;
    std::size_t steps;
    std::vector<std::string> calls;  // of the game, the end's dispatch last
    const char* firstLine;
  };
  // Where the first line is null, it is not compared. The last call depends on the round: 21
  // resumes the running game with GAME_UNPAUSE, while the other five end with LOAD_GAME_CONFIG.
  const std::vector<Case> cases = {
      {1, 19, {"close left menu", "LOAD_GAME_CONFIG"},
       "Now that we got young Kuro onboard with us, let us run through what it takes to operate our own Chirashi "
       "pushcart!"},
      {21, 5, {"close left menu", "thief", "GAME_UNPAUSE"},
       "Oh no! Looks like a thief has sniffed out our location! Beware of an octopus’ tentacle reaching in, he will "
       "grab the last ingredient that you’ve added."},
      {41, 8, {"close left menu", "take all Umami_Sauce", "hint up", "LOAD_GAME_CONFIG"}, nullptr},
      {61, 6, {"close left menu", "take all Salmon_Slices", "LOAD_GAME_CONFIG"},
       "From this round onwards: salmon slices, tamago and unagi will be in limited quantities. Once they run out, "
       "you’ll need to perform refill actions for them."},
      {81, 20, {"close left menu", "take all Ikura", "take all Spicy_Lobster", "take all Truffle_Garlic", "take all Spring_onion", "LOAD_GAME_CONFIG"}, nullptr},
      {101, 7, {"close left menu", "take all Chirashi_Mix", "LOAD_GAME_CONFIG"}, nullptr},
  };
  // Together with inGamePlay, which stays true here, this scene is what lets the closing dispatch
  // through. Under another scene name the last entry of each list would be missing.
  engine::SceneManager::GetActiveScene().name = "VedovereZizozi";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.round);
    game.clear();
    ended = 0;
    // The record is emptied for each round. Without this, the key written by round 1 would satisfy
    // the check below for the five rounds after it.
    data->profileData.tutorialsShowed.clear();
    auto* chirashi = Open<TutorialChirashi>(ViewId::Tutorial_Chirashi, {{"mini_game_level_start", c.round}});
    ASSERT_NE(chirashi, nullptr);
    EXPECT_TRUE(data->profileData.IsShowedTutorial(ProfileData::KEY_TUTORIAL_CHIRASHI)) << "recorded as it shows";
    EXPECT_EQ(GetViewParam<int>(intros->currentIntro()._params, "mini_game_level_start"), c.round);
    ASSERT_EQ(chirashi->steps.size(), c.steps);
    std::string firstLine;
    bool arrowWhileDragging = false;
    // The callback runs while a step is on screen, before Walk moves on. What holds only during
    // one step, such as the drag arrow at step 10, has to be noted there because it is gone when
    // Walk returns.
    const std::vector<int> seen = Walk([&](int at) {
      if (firstLine.empty()) firstLine = Text();
      if (c.round == 1 && at == 10) {
        arrowWhileDragging = Visible(chirashi->animDragChirashiMix);
        // The drag is the player's: nothing holds the plates back.
        EXPECT_FALSE(chirashi->blocker->activeSelf());
      }
      if (c.round == 1 && at == 6) EXPECT_TRUE(chirashi->blocker->activeSelf()) << "a line holds the game back";
    });
    EXPECT_EQ(ended, 1);
    // Walk notes a step when it differs from the one before, so 19 entries for round 1 mean that
    // no step was passed over and none was returned to.
    EXPECT_EQ(seen.size(), c.steps) << "every step shows once";
    EXPECT_EQ(game, c.calls);
    if (c.firstLine != nullptr) EXPECT_EQ(firstLine, c.firstLine);
    if (c.round == 1) EXPECT_TRUE(arrowWhileDragging);
    EXPECT_FALSE(Visible(chirashi->animDragChirashiMix));
  }
}

TEST_F(MiniGameTutorialsTest, ChirashiEndingOutsideTheGameViewDispatchesNothing) {
  shown = ViewId::Tutorial_Chirashi;
  for (const char* scene : {"VedovereZizozi", "Restaurant"}) {
    engine::SceneManager::GetActiveScene().name = scene;
    // Each pass meets one of the two conditions: first the right scene without the game view, then
    // the game view in the wrong scene. Round 61 otherwise closes with LOAD_GAME_CONFIG, so its
    // absence from the list is what is being tested.
    inGamePlay = std::string(scene) == "Restaurant";  // in play only where it cannot count
    game.clear();
    ended = 0;
    Open<TutorialChirashi>(ViewId::Tutorial_Chirashi, {{"mini_game_level_start", 61}});
    Walk();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(game, (std::vector<std::string>{"close left menu", "take all Salmon_Slices"})) << scene;
  }
}

TEST_F(MiniGameTutorialsTest, AChirashiRoundWithoutATutorialHasNoSteps) {
  shown = ViewId::Tutorial_Chirashi;
  auto* chirashi = Open<TutorialChirashi>(ViewId::Tutorial_Chirashi, {{"mini_game_level_start", 2}});
  EXPECT_TRUE(chirashi->steps.empty());
  // The count is already 1 when Open returns. A round without steps ends the intro by itself, so
  // the player is not left with an empty tutorial on screen.
  EXPECT_EQ(ended, 1);
}

TEST_F(MiniGameTutorialsTest, AnUnregisteredTargetIsFoundByItsSceneObjectAndAMissingOneLeavesTheSkipButton) {
  shown = ViewId::Tutorial_Chirashi;
  registry->ClearData();
  // The HUD's own menu button, which the HUD does not register.
  auto* menu = MakeRect("BtnLeftMenu", canvas, 40, 1700, 140, 140)->gameObject;
  menu->AddComponent<engine::Button>();
  engine::SceneManager::GetActiveScene().name = "VedovereZizozi";
  auto* chirashi = Open<TutorialChirashi>(ViewId::Tutorial_Chirashi);
  Next();
  ASSERT_EQ(step(), 1);
  // The registry was cleared and the test added nothing to it, so an entry under this name shows
  // that the step found the scene object and registered it. The next check makes sure it is this
  // very button.
  ASSERT_NE(registry->GetTutorialViewByName(TV::BUTTON_OPEN_LEFT_MENU), nullptr);
  EXPECT_EQ(registry->GetTutorialViewByName(TV::BUTTON_OPEN_LEFT_MENU)->gameObject.get(), menu);
  menu->GetComponent<engine::Button>()->onClick.Invoke();
  Settle();
  ASSERT_EQ(step(), 2);
  // The mini-games button is nowhere: the step waits, then the skip button shows.
  EXPECT_FALSE(chirashi->svSkip->gameObject->activeSelf());
  // The step has been up for the 4 seconds of Settle at this point and the skip button is still
  // hidden. With 6 more it is shown, so it appears somewhere between 4 and 10 seconds of waiting,
  // and the step itself does not change.
  eng().RunSeconds(6);
  EXPECT_EQ(step(), 2);
  EXPECT_TRUE(chirashi->svSkip->gameObject->activeSelf());
  chirashi->buttonSkips[0]->onClick.Invoke();
  eng().RunFrames(1);
  chirashi->popupSkip->buttonYes->onClick.Invoke();
  EXPECT_EQ(ended, 1);
}

TEST_F(MiniGameTutorialsTest, ALevelCellIsTappedOnTheButtonInsideIt) {
  shown = ViewId::Tutorial_Chirashi;
  registry->ClearData();
  // As the level select registers its first cell, whose button is a child of it.
  auto* cell = MakeRect("Level cell", canvas, 100, 900, 300, 600)->gameObject;
  auto* select = MakeRect("BtnSelect", cell, 0, 0, 300, 600)->gameObject->AddComponent<engine::Button>();
  // The cell is registered under a name given by hand, because its own object is called
  // differently. The loop below can leave the name out since those objects carry it.
  registry->AddMapper(cell, TV::BUTTON_SELECT_LEVEL_1);
  for (const char* name : {TV::BUTTON_OPEN_LEFT_MENU, TV::BUTTON_MINI_GAMES, TV::BUTTON_MINI_GAMES_CHIRASHI}) {
    auto* go = MakeRect(name, canvas, 100, 100, 100, 40)->gameObject;
    go->AddComponent<engine::Button>();
    registry->AddMapper(go);
  }
  Open<TutorialChirashi>(ViewId::Tutorial_Chirashi);
  Next();
  for (const char* name : {TV::BUTTON_OPEN_LEFT_MENU, TV::BUTTON_MINI_GAMES, TV::BUTTON_MINI_GAMES_CHIRASHI}) Tap(name);
  ASSERT_EQ(step(), 4);
  // Tap would look for a button on the registered object, and the cell has none. Clicking the
  // child directly shows that the tutorial attached its click to the button inside.
  select->onClick.Invoke();
  Settle();
  EXPECT_EQ(step(), 5);
}

}  // namespace
