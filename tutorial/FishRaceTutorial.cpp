/*
 * Scripts the mini-game tutorials as ordered step lists and ties them to the life of their views.
 * Initialize picks the list, for Fish Race by the round in the view parameters; OnStartShowing
 * puts the screen in its starting state, and OnEndTutorial hides the view and, for Fish Race, lets
 * a race on screen go on. The steps act on the game through MiniGameTutorialHooks, broadcast
 * events and the view manager. Their callbacks run after the list has been built, so those that
 * use the view hold an engine::Ref to it and test it first.
 */
#include "tutorial/FishRaceTutorial.h"

#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/StateView.h"
#include "server/APICaller.h"
#include "tutorial/TutorialViewName.h"

namespace Intro {

namespace Highlights {

namespace {
// The five flags are positional and all bool, so two swapped ones still compile: overlay, finger,
// finger on the left, click hook, top next button. Tap passes true, true, fingerLeft, true, false,
// while Look passes true, false, false, false, true.
HighlightView Make(const char* name, bool overlay, bool finger, bool left, bool hook, bool topNext, float delay) {
  return HighlightView{.name = name,
                       .shouldShowOverlay = overlay,
                       .shouldShowFingerAnim = finger,
                       .fingerAnimLeft = left,
                       .shouldAddClickEvent = hook,
                       .shouldTurnOnButtonNextOnTop = topNext,
                       .delay = delay,
                       .pivot = {0.5f, 0.5f}};
}
}  // namespace

// No kind sets both the click hook and the top next button, so a highlight offers at most one way
// on by itself.
HighlightView Tap(const char* name, float delay, bool fingerLeft) { return Make(name, true, true, fingerLeft, true, false, delay); }
HighlightView Look(const char* name, float delay) { return Make(name, true, false, false, false, true, delay); }
// With neither a hook nor the top next button, the step has to be moved on from elsewhere: by the
// next button of its dialog box, or by the game.
HighlightView Frame(const char* name, float delay) { return Make(name, true, false, false, false, false, delay); }
HighlightView Pointed(const char* name, float delay, bool fingerLeft) {
  return Make(name, true, true, fingerLeft, false, false, delay);
}
HighlightView Finger(const char* name, float delay) { return Make(name, false, true, false, false, false, delay); }

}  // namespace Highlights

// Both a missing parameter set and a set without the key give round 1, which selects the long
// tour. A value that is present is returned as it is, so 6 or 11 leads to an obstacle hint and 2
// to an empty step list.
int MiniGameRoundOf(const ViewParams& params) {
  if (params.empty()) return 1;
  return GetViewParam<int>(params, "mini_game_level_start").value_or(1);
}

namespace {

using Builder = StepTutorial::Builder;
using TV = TutorialViewName;

// A dialog step in one of the view's boxes, moved on by the box's own next button.
Builder Say(int id, int box, const char* text) { return Builder().WithId(id).WithDialog(text, true, box); }
// A step without a line: it shows no dialog and depends on a highlight, a scene, a view or a
// callback added by the caller, or on the game moving it on.
Builder Empty(int id) { return Builder().WithId(id); }

// Takes an empty reference as well, so callers can pass a hint the view does not have, or one
// whose view is gone, without testing it first.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void HideViewsOfType(UI_Manager_System::ViewType type) {
  if (ViewManager* views = Views()) views->HideAll(type);
}

bool ActiveSceneIs(const char* name) { return engine::SceneManager::GetActiveScene().name == name; }

}  // namespace

// Replaces the parameters the intro controller holds. Without a DDOL instance or a controller
// nothing is stored, and the tutorial still runs.
void HandOverIntroParams(const ViewParams& params) {
  DDOL* ddol = DDOL::Instance();
  if (ddol != nullptr && ddol->IntroController) ddol->IntroController->SetCurrentIntroParams(params);
}

namespace {

}  // namespace

// ---------------------------------------------------------------- Fish Race

std::vector<StepTutorial> TutorialFishRace::RoundOneSteps(TutorialFishRace* view) {
  using H = MiniGameTutorialHooks;
  // The two calls below are used in pairs by the race steps: 30 pauses and 31 starts, 32 pauses
  // and 33 starts, 34 pauses and 37 starts. A step inserted between such a pair runs with the race
  // paused; removing the second half of a pair leaves it paused.
  auto pause = [] { H::Dispatch("GAME_PAUSE"); };
  auto start = [] { H::Dispatch("GAME_START"); };
  // The step callbacks can outlive the view, so they capture this reference instead of the raw
  // pointer and do nothing to the view once it is empty.
  engine::Ref<TutorialFishRace> self(view);
  std::vector<StepTutorial> steps;
  // Each id equals the step's place in the list, from 0 to 37. Inserting a step means renumbering
  // those after it to keep this.
  steps.push_back(Say(0, 0, "Hiya old friend captain! I can’t believe it! You have this big fancy ship now!"));
  steps.push_back(Say(1, 0,
                      "Remember when we went for fishing trips in that small wooden boat? You used to tip over the "
                      "boat with your fat bum. Hahaha!"));
  steps.push_back(Say(2, 0, "Now we can travel wherever we want in this ship.."));
  steps.push_back(Say(3, 0, "You know what that means?"));
  steps.push_back(Say(4, 0, "More fishes! I read that some islands have special fishes.."));
  steps.push_back(Say(5, 0,
                      "Back at home, we had a tradition called Fish Race. Only some fishes can be used for fish race, "
                      "not all fishes can be used, like your typical salmon fish.. they aren’t bred to race!"));
  steps.push_back(Say(6, 0, "Let’s go to Explorer’s Cavern to catch your first Racer Fish!"));
  // This step is tied to the CaveIsland scene instead of a line. Its end callback hides the open
  // menu views, so they do not cover the island when step 8 speaks.
  steps.push_back(Empty(7).WithSceneName("CaveIsland").WithCallbackEnd([] { HideViewsOfType(UI_Manager_System::ViewType::Menu); }));
  steps.push_back(Say(8, 0, "Alright, let’s catch ya a Racer Fish!").WithForceShow(true));
  // The harvest button is pointed at but not hooked, so tapping it does not advance the tutorial
  // by itself. The broadcast at the start of the step tells the island to enable harvesting.
  steps.push_back(Empty(9)
                      .WithHighlightView(Highlights::Pointed(TV::CAVEISLAND_BUTTON_HARVEST, DELAY_OPEN_ISLAND_SCENE, true))
                      .WithCallbackStart([] { engine::Messenger::Broadcast(TutorialEvent::FishRace_EnableHarvestForce); }));
  steps.push_back(Say(10, 0,
                      "As skilled as ever! That’s the Vemlo I know. Let’s go back to the ship, couple of my friends "
                      "are there, so we can all race!")
                      .WithForceShow(true));
  // The way back is tied to the loading view between island and restaurant, and views of type
  // Unknown are hidden when the step ends, before the menu taps of steps 12 to 14.
  steps.push_back(Empty(11)
                      .WithViewId(ViewId::Loading_IslandToRestaurant)
                      .WithCallbackEnd([] { HideViewsOfType(UI_Manager_System::ViewType::Unknown); }));
  // Three hooked taps lead from the ship to the race list, and each opens what holds the next
  // target. The later two therefore wait 0.3 and 0.15 seconds, the delays for the left menu and
  // for a simple pop-up, while the first waits for nothing.
  steps.push_back(Empty(12).WithHighlightView(Highlights::Tap(TV::BUTTON_OPEN_LEFT_MENU, 0)));
  steps.push_back(Empty(13).WithHighlightView(Highlights::Tap(TV::BUTTON_MINI_GAMES, DELAY_OPEN_LEFT_MENU)));
  steps.push_back(Empty(14).WithHighlightView(Highlights::Tap(TV::BUTTON_MINI_GAMES_FISH_RACE, DELAY_OPEN_SIMPLE_POPUP)));
  steps.push_back(Say(15, 1,
                      "To select a fish to race, you’ll have to select a race first. It will also bring you to the "
                      "fish inventory screen.")
                      .WithForceShow(true));
  steps.push_back(Empty(16).WithHighlightView(Highlights::Tap(TV::BUTTON_SELECT_LEVEL_1, 0)));
  // Adds the skip button to a step. Steps 0 to 16 go without it, as do 27, 35 and 36, so a new
  // step has to be wrapped here if the player may leave during it.
  auto skip = [](Builder b) { return b.WithSkipButton(true, 0); };
  steps.push_back(skip(Say(17, 1,
                           "This is where you select your Racer fish that you have caught. Here, I’ll give you 1 bonus "
                           "fish on top of what you have just caught but it’s gotta rest as it just raced previously.")
                           .WithHighlightView(Highlights::Frame(TV::FISHRACE_LEFT_DETAIL_VIEW, DELAY_OPEN_SIMPLE_POPUP))));
  steps.push_back(skip(Say(18, 1,
                           "Each fish will need to take a rest break of 12 hours after each race, so they will not be "
                           "able to compete for the next race immediately.")
                           .WithHighlightView(Highlights::Frame(TV::FISHRACE_LEFT_DETAIL_VIEW))));
  // The event goes by its text here, while the broadcast in step 9 passes the event object itself.
  // It has a fish selected, so the release button and the details of step 20 have something to
  // refer to.
  steps.push_back(skip(Say(19, 1,
                           "Here is where you can choose to release fish back into the wild. Take note that this action "
                           "is permanent!")
                           .WithHighlightView(Highlights::Look(TV::FISHRACE_BUTTON_RELEASE, 0))
                           .WithEventDispatch(TutorialEvent::FishRace_SelectFirstAvailableFish.text)));
  steps.push_back(skip(Say(20, 1,
                           "Here you can see more details of your selected Racer fish. Different fish have different "
                           "speed stats, so try to collect them all!")
                           .WithHighlightView(Highlights::Look(TV::FISHRACE_RIGHT_DETAIL_VIEW, 0))));
  // The same button is used twice: step 21 only frames it while the line is read, and step 22
  // hooks it so that the player's tap opens the upgrade window. Steps 25 and 26 treat the confirm
  // button the same way.
  steps.push_back(skip(Say(21, 1,
                           "Duplicate fish copies of the same level can be used to upgrade the same species of fish for "
                           "better speed stats!")
                           .WithHighlightView(Highlights::Frame(TV::FISHRACE_BUTTON_UPGRADE))));
  steps.push_back(skip(Empty(22).WithHighlightView(Highlights::Tap(TV::FISHRACE_BUTTON_UPGRADE, 0))));
  steps.push_back(skip(Say(23, 1,
                           "In this window, it will automatically select a suitable fish you want to use for upgrade. "
                           "Take note that the selected fish will be released automatically permanently.")
                           .WithHighlightView(Highlights::Frame(TV::FISHRACE_RIGHT_FISH_TARGET_LEFT))));
  steps.push_back(skip(Say(24, 1,
                           "Your selection options will automatically filter out fish of a different species, those on "
                           "race cooldown and the fish you are upgrading will be highlighted in green.")
                           .WithHighlightView(Highlights::Frame(TV::FISHRACE_LEFT_DETAIL_VIEW))
                           .WithEventDispatch(TutorialEvent::FishRace_Detail_Back.text)));
  steps.push_back(skip(Say(25, 1,
                           "Tap here to confirm your selection once you have decided! Now let’s return back to "
                           "selecting your race round.")
                           .WithHighlightView(Highlights::Frame(TV::FISHRACE_RIGHT_LET_GO_BUTTON))));
  steps.push_back(skip(Empty(26).WithHighlightView(Highlights::Tap(TV::FISHRACE_RIGHT_LET_GO_BUTTON, 0))));
  // Nothing is shown, hooked or called here, so the step holds the list between the confirmed fish
  // and the race track until the game moves it on.
  steps.push_back(Empty(27));
  steps.push_back(skip(Say(28, 2,
                           "Moving on to the race track! Here is where you compete with other customer’s fish. Your fish "
                           "will always be located on the topmost lane.")
                           .WithHighlightView(Highlights::Frame(TV::FISHRACE_PLAYER_LANE, DELAY_OPEN_SIMPLE_POPUP))
                           .WithForceShow(true)));
  // The countdown is started only now, after step 28 has explained the lanes. Without the
  // installed hook the step starts nothing.
  steps.push_back(skip(Empty(29).WithCallbackStart([] {
    if (MiniGameTutorialHooks::startRaceCountdown) MiniGameTutorialHooks::startRaceCountdown();
  })));
  steps.push_back(skip(Say(30, 1,
                           "When the race starts, your fish’s base speed is predetermined by its innate stats. In order "
                           "to give your fish a huge speed boost, observe the bar below and tap anywhere on the screen at "
                           "the right time when the arrow points to the green portion of the bar.")
                           .WithForceShow(true)
                           .WithCallbackStart(pause)));
  steps.push_back(skip(Empty(31).WithCallbackStart(start)));
  // The tap picture is shown and the race paused together, so the arrow on the speed bar stands
  // still while the player is asked to tap. The step listens for FishRace_TapToStart.
  steps.push_back(skip(Empty(32)
                           .WithForceShow(true)
                           .WithEventListener(TutorialEvent::FishRace_TapToStart.text)
                           .WithCallbackStart([self, pause] {
                             if (self) SetActive(self->_goTap, true);
                             pause();
                           })));
  // The race has to run again before the speed update is sent. The update is a fixed 60 with no
  // fast speed, whatever the player's tap would have scored, so the lesson goes the same way for
  // everyone.
  steps.push_back(skip(Empty(33).WithCallbackStart([self, start] {
    start();
    if (self) SetActive(self->_goTap, false);
    if (MiniGameTutorialHooks::dispatchSpeedUpdate) MiniGameTutorialHooks::dispatchSpeedUpdate(60, false);
  })));
  steps.push_back(skip(Say(34, 1,
                           "If you tap on the orange or yellow portion, the fish will gain a small boost, but if it’s on "
                           "the red, the fish will slow down instead! So watch out and tap accordingly!")
                           .WithForceShow(true)
                           .WithCallbackStart(pause)));
  // Steps 35 and 36 have no race callback of their own: the pause from step 34 lasts through both,
  // until step 37 starts the race.
  steps.push_back(Say(35, 2,
                      "This is where you see your race progress. The yellow dot indicates your position, with respect "
                      "to your opponent’s fish indicated by the grey dots! The red bar indicates the finish line.")
                      .WithHighlightView(Highlights::Frame(TV::FISHRACE_BUTTON_MAP)));
  steps.push_back(Say(36, 1,
                      "That’s all you gotta know for now! Let’s start racing! My friends and their fish are itching to "
                      "go!"));
  steps.push_back(skip(Empty(37).WithCallbackStart(start)));
  return steps;
}

// Round 6 teaches ducking with the swipe-down picture, round 11 jumping with the swipe-up picture.
// Another round returns an empty list, not a default hint.
std::vector<StepTutorial> TutorialFishRace::ObstacleHintSteps(TutorialFishRace* view, int round) {
  if (round != 6 && round != 11) return {};
  engine::Ref<TutorialFishRace> self(view);
  const bool duck = round == 6;
  // Looks the picture up when a callback runs, not when the list is built, and gives null once the
  // view is gone, which SetActive accepts. The return type is written out because the branches
  // return null and a reference.
  auto hint = [self, duck]() -> engine::Ref<engine::GameObject> {
    if (!self) return nullptr;
    return duck ? self->_goSwipeBot : self->_goSwipeTop;
  };
  std::vector<StepTutorial> steps;
  // The silent first step keeps the hint off the screen at the start of the round; the line in
  // step 1 is marked to be shown by force, when the game asks for it.
  steps.push_back(Empty(0));
  steps.push_back(Say(1, 1,
                      duck ? "Uh oh! Looks like this track has got some obstacles! Watch out for fishing swimming "
                             "overhead by swiping down to duck!"
                           : "Ack! There are also rocks in the way! Swipe up to jump over and dodge them!")
                      .WithForceShow(true)
                      .WithCallbackStart([hint] { SetActive(hint(), true); })
                      .WithCallbackEnd([hint] { SetActive(hint(), false); }));
  return steps;
}

// The parameters are kept because OnStartShowing needs them again. The base call comes first, so
// the steps and states set here are not overwritten by it.
void TutorialFishRace::Initialize(const ViewParams& params) {
  TutorialView::Initialize(params);
  params_ = params;
  roundLevel = MiniGameRoundOf(params);
  if (roundLevel == 1) {
    // Only the round 1 tour asks for the tutorial fish. No callback is given, so the steps neither
    // wait for the answer nor depend on it.
    if (APICaller* api = Api()) api->GetFishReward_Tutorial();
    steps = RoundOneSteps(this);
  } else {
    steps = ObstacleHintSteps(this, roundLevel);
  }
  // The dialog boxes and the skip button begin in the same state: 0 for the tour, 3 for every
  // other round, which is the last of the four the prefab builds.
  const int state = roundLevel == 1 ? 0 : 3;
  if (dialogState) dialogState->SetState(state);
  if (svSkip) svSkip->SetState(state);
}

// All three hint pictures are switched off on each showing, since a run that ended in the middle
// of a hint can leave one on. The step callbacks turn them on later, and no list does so in its
// step 0.
void TutorialFishRace::OnStartShowing() {
  TutorialView::OnStartShowing();
  // The race reads the round of the running tutorial.
  HandOverIntroParams(params_);
  SetActive(_goTap, false);
  SetActive(_goSwipeTop, false);
  SetActive(_goSwipeBot, false);
  // The tour is reported as played when it begins to show, not when it ends, so skipping it makes
  // no difference to the report.
  if (roundLevel == 1) {
    if (APICaller* api = Api()) api->UpdateIntroPlayed("fish-race-mini-game", nullptr);
  }
}

// A tour skipped between steps 30 and 37 can leave the race paused, so it is released here. The
// scene and the frame's view are tested first because the tour can also end in the restaurant or
// on the island, where no race is on screen.
void TutorialFishRace::OnEndTutorial() {
  TutorialView::OnEndTutorial();
  Hide();
  if (ActiveSceneIs("FishRace") && MiniGameTutorialHooks::FrameShowsGamePlay())
    MiniGameTutorialHooks::Dispatch("GAME_UNPAUSE");
}

// ---------------------------------------------------------------- the mini-game walk

std::vector<StepTutorial> TutorialMinigame::Steps() {
  // Step 0 greets and is the only one with a skip button; the other five are hooked taps from the
  // left menu to the play button, each opening the screen that holds the next target.
  std::vector<StepTutorial> steps;
  steps.push_back(Say(0, 0,
                      "Hey there! The mini game feature is now unlocked! Besides running the day-to-day restaurant "
                      "operations, you can take a break every now and then to play a mini game. You can play up to 3 "
                      "times a day and earn awesome rewards with a higher score! Follow me and I’ll guide you on how to "
                      "play our first mini game, Prep Rumble!")
                      .WithSkipButton(true, 0));
  steps.push_back(Empty(1).WithHighlightView(Highlights::Tap(TV::BUTTON_OPEN_LEFT_MENU, 0)));
  steps.push_back(Empty(2).WithHighlightView(Highlights::Tap(TV::BUTTON_MINI_GAMES, DELAY_OPEN_LEFT_MENU)));
  steps.push_back(Empty(3).WithHighlightView(Highlights::Tap(TV::BUTTON_MINI_GAMES_PREP_RUMBLE, DELAY_OPEN_SIMPLE_POPUP)));
  steps.push_back(Empty(4).WithHighlightView(Highlights::Tap(TV::BUTTON_SELECT_LEVEL_1_OLD, DELAY_CHANGE_SCENE)));
  steps.push_back(Empty(5).WithHighlightView(Highlights::Tap(TV::BUTTON_PLAY_MINUS_TICKET_OLD, DELAY_OPEN_SIMPLE_POPUP)));
  return steps;
}

void TutorialMinigame::Initialize(const ViewParams& params) {
  TutorialView::Initialize(params);
  steps = Steps();
}

// The menu is closed first because step 1 asks the player to open it; with the menu already open
// that tap would not lead to the mini-games button.
void TutorialMinigame::OnStartShowing() {
  TutorialView::OnStartShowing();
  MiniGameTutorialHooks::CloseLeftMenu();
}

void TutorialMinigame::OnEndTutorial() {
  TutorialView::OnEndTutorial();
  Hide();
}

}  // namespace Intro
