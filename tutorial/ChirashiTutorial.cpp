/*
 * Runs the guided tutorials of the Chirashi mini game, one script for each of rounds 1, 21, 41,
 * 61, 81 and 101. Each script is a constant table of rows; Initialize reads the round from the
 * view's parameters and has the matching table turned into the steps that the base TutorialView
 * holds. The rows reach into the game only through hooks, which are looked up when a step starts
 * or ends, not when the steps are built. Initialize has to run before the view is shown or ended,
 * because the later callbacks use the parameters and round it stores.
 */
#include "tutorial/ChirashiTutorial.h"

#include <span>

#include "engine/Scene.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Services.h"
#include "frame/Widgets/StateView.h"
#include "server/APICaller.h"
#include "tutorial/TutorialViewName.h"

namespace Intro {

namespace {

using TV = TutorialViewName;

// How a step points at its target.
enum class Mark { None, Tap, Frame, Pointed, Finger };
// What a step asks of the game when it starts or ends.
enum class Act { None, EmptyPlate, DragArrowOn, DragArrowOff, CallThief, SauceHintUp };

// One step of a round. A step with a line types it in dialog box `box`
// with its next button; a step without one hides every box. The skip
// button shows in state `skip` (-1: no skip button).
struct Row {
  // In each table the ids count up from 0 without gaps and equal the row's position, so a row put
  // in the middle means renumbering those after it. The tables name their fields in the order
  // declared here, which C++ requires of designated initializers; moving a field breaks them.
  int id = 0;
  // This alone decides whether a line is shown: text in a row whose box is -1 is ignored, and a
  // row with a box must have text.
  int box = -1;
  const char* text = nullptr;
  int skip = -1;
  // With None, the target, delay and fingerLeft of the row are never read.
  Mark mark = Mark::None;
  const char* target = nullptr;
  // Handed to the highlight and to nothing else, so it cannot hold back a row's dialog or its
  // start action by itself.
  float delay = 0;
  // Reaches only the Tap and Pointed marks; a Finger or Frame row that sets it sees no change.
  bool fingerLeft = false;
  // In these tables each row that sets it comes straight after a row without a line, where the
  // dialog has been out of sight while the player was busy.
  bool force = false;
  // A row has one ingredient for both its start and end action, so it cannot empty two different
  // plates.
  Act start = Act::None;
  Act end = Act::None;
  // The plate that EmptyPlate empties, by the game's own spelling.
  const char* ingredient = nullptr;
};

// Short name for the wait used by rows whose target sits in a window that the step before has just
// opened.
constexpr float kPopup = TutorialChirashi::DELAY_OPEN_SIMPLE_POPUP;

// Steps 1 to 5 lead through the menus to the level and have neither dialog nor skip button; the
// skip button returns at step 6. Step 10 is the only one with the drag arrow, switched on at its
// start and off at its end. Steps 12 and 13 both point at the ikura because the recipe asks for a
// double portion, one drag for each.
constexpr Row kRoundOne[] = {
    {.id = 0,
     .box = 0,
     .text = "Now that we got young Kuro onboard with us, let us run through what it takes to operate our own "
             "Chirashi pushcart!",
     .skip = 0},
    {.id = 1, .mark = Mark::Tap, .target = TV::BUTTON_OPEN_LEFT_MENU},
    {.id = 2, .mark = Mark::Tap, .target = TV::BUTTON_MINI_GAMES, .delay = TutorialChirashi::DELAY_OPEN_LEFT_MENU},
    {.id = 3, .mark = Mark::Tap, .target = TV::BUTTON_MINI_GAMES_CHIRASHI, .delay = kPopup, .fingerLeft = true},
    {.id = 4, .mark = Mark::Tap, .target = TV::BUTTON_SELECT_LEVEL_1, .delay = kPopup},
    {.id = 5, .mark = Mark::Pointed, .target = TV::BUTTON_PLAY_MINUS_TICKET, .delay = kPopup},
    {.id = 6,
     .box = 1,
     .text = "This is where you will be preparing the various Chirashi bowls upon receiving the orders from our "
             "customers!",
     .skip = 1},
    {.id = 7,
     .box = 1,
     .text = "Right here in the centre is your rice bowl, this where you will be dragging respective ingredients "
             "to assemble your chirashi bowl.",
     .skip = 1,
     .mark = Mark::Frame,
     .target = TV::CHIRASHI_RICE_VIEW},
    {.id = 8,
     .box = 1,
     .text = "Below here is the recipe for the current order. You will need to add ingredients in the order "
             "stated here from left to right. Let's try it out! The first ingredient to add is chirashi mix.",
     .skip = 1,
     .mark = Mark::Frame,
     .target = TV::CHIRASHI_RECIPE_LIST_VIEW},
    {.id = 9,
     .box = 1,
     .text = "Chirashi mix is found here. Let's try to tap and drag it over to the centre rice bowl.",
     .skip = 1,
     .mark = Mark::Frame,
     .target = TV::CHIRASHI_MIXED_MEAT_VIEW},
    {.id = 10,
     .skip = 1,
     .mark = Mark::Finger,
     .target = TV::CHIRASHI_MIXED_MEAT_VIEW,
     .start = Act::DragArrowOn,
     .end = Act::DragArrowOff},
    {.id = 11,
     .box = 1,
     .text = "Nice! That's the first step done. Continue the rest of the ingredients listed in the recipe list "
             "below to complete the chirashi dish. Next item is double portions of ikura.",
     .skip = 1,
     .force = true},
    {.id = 12, .skip = 1, .mark = Mark::Finger, .target = TV::CHIRASHI_IKURA_VIEW},
    {.id = 13, .skip = 1, .mark = Mark::Finger, .target = TV::CHIRASHI_IKURA_VIEW, .force = true},
    {.id = 14, .skip = 1, .mark = Mark::Finger, .target = TV::CHIRASHI_SPRING_ONION_VIEW, .force = true},
    {.id = 15,
     .box = 1,
     .text = "Fantastic job! And that's your 1st Ikura Supercharged complete! Completed orders will be sent "
             "automatically and your next order will come in right away.",
     .skip = 1,
     .force = true},
    {.id = 16,
     .box = 2,
     .text = "Remember, this is a race against time to complete as many chirashi bowls as possible within the "
             "stipulated duration. The timer is indicated here.",
     .skip = 1,
     .mark = Mark::Frame,
     .target = TV::CHIRASHI_TIMER_VIEW},
    {.id = 17,
     .box = 2,
     .text = "Your progress is indicated by this star progress bar here. You will hit the star milestones once "
             "you hit the required number of chirashi bowls. The game will end once you achieve all 3 stars!",
     .skip = 2,
     .mark = Mark::Frame,
     .target = TV::CHIRASHI_STAR_PROGRESS_BAR_VIEW},
    {.id = 18,
     .box = 1,
     .text = "If you're unsure of what the ingredient is, you can tap and hold to see its name. Looks like you're "
             "ready to take on the 1st round! Let's go!",
     .skip = 1},
};

// Step 0 is an empty row: it hides the boxes and marks nothing, so play goes on undisturbed until
// the forced step 1 announces the thief. Step 2 calls the thief as it starts, and its frame waits
// DELAY_SHOW_THIEF so that there is something to frame. Step 3 then leaves only the finger on him.
constexpr Row kRoundTwentyOne[] = {
    {.id = 0},
    {.id = 1,
     .box = 1,
     .text = "Oh no! Looks like a thief has sniffed out our location! Beware of an octopus’ tentacle reaching in, "
             "he will grab the last ingredient that you’ve added.",
     .skip = 1,
     .force = true},
    {.id = 2,
     .box = 2,
     .text = "Now! Tap on him once to shoo him away! If you don’t, you will need add the ingredient that he had "
             "stolen.",
     .skip = 2,
     .mark = Mark::Frame,
     .target = TV::CHIRASHI_THIEF_VIEW,
     .delay = TutorialChirashi::DELAY_SHOW_THIEF,
     .start = Act::CallThief},
    {.id = 3, .mark = Mark::Finger, .target = TV::CHIRASHI_THIEF_VIEW},
    {.id = 4,
     .box = 1,
     .text = "Nice one! The same thief may come back several times during a round, so keep an eye out!",
     .force = true},
};

// Named once because three rows of this round point at it. The plate to empty is given separately
// as "Umami_Sauce", so a change of sauce has to touch both names as well as the lines.
constexpr const char* kUmami = TV::CHIRASHI_SAUCE_UNAMI_VIEW;
// The sauce is emptied as step 1 starts, so the line about the exclamation mark is read over a
// plate that shows it. Steps 4 and 6 are empty rows that leave the refill window clear for the
// pouring and for tilting back. Between them step 5 turns the sauce hint upwards as it ends, just
// before the player has to trace it.
constexpr Row kRoundFortyOne[] = {
    {.id = 0,
     .box = 1,
     .text = "How’s it going? If you’ve noticed by now, all the ingredient prep work has been done by me backend, "
             "so the quantity has always been unlimited. From now on, we’ll be adding ingredient refilling "
             "actions step by step as part of the gameplay. Limited ingredients will have a quantity of 5 before "
             "running out and requiring you to perform certain actions to refill its quantity back to 5 before "
             "you can use it again. So for now, all sauces are limited!",
     .skip = 1},
    {.id = 1,
     .box = 1,
     .text = "Empty sauces will have a red exclamation mark on top of it. Tap on it to bring up the refill "
             "action window.",
     .skip = 1,
     .mark = Mark::Frame,
     .target = kUmami,
     .start = Act::EmptyPlate,
     .ingredient = "Umami_Sauce"},
    {.id = 2, .skip = 1, .mark = Mark::Pointed, .target = kUmami, .fingerLeft = true},
    {.id = 3,
     .box = 1,
     .text = "For sauce refilling, your aim is to decant into the sauce bottle till it reaches the red target "
             "line. Careful, if you exceed you’ll need to restart! Tilt the bowl by tracing the green arrow "
             "prompt.",
     .skip = 1},
    {.id = 4},
    {.id = 5,
     .box = 1,
     .text = "Now! Tilt the bowl back by tracing the green arrow prompt.",
     .skip = 1,
     .force = true,
     .end = Act::SauceHintUp},
    {.id = 6},
    {.id = 7,
     .box = 1,
     .text = "Well done! You’ve successfully refilled Umami sauce, you can now use it up to 5 times before "
             "needing to refill it again by performing the same actions! The same action applies to all the "
             "other sauces as well.",
     .mark = Mark::Frame,
     .target = kUmami,
     .force = true},
};

// Three rows of this round share this target; the plate's name for the emptying hook,
// "Salmon_Slices", is separate and has to stay in step with it.
constexpr const char* kSalmon = TV::CHIRASHI_SALMON_VIEW;
// The pattern the refill lessons share: announce, empty and frame the plate, point at it, explain
// the action, then an empty row while the player works, and a forced closing line. Only salmon is
// practised; tamago and unagi are merely mentioned in the text.
constexpr Row kRoundSixtyOne[] = {
    {.id = 0,
     .box = 1,
     .text = "From this round onwards: salmon slices, tamago and unagi will be in limited quantities. Once they "
             "run out, you’ll need to perform refill actions for them.",
     .skip = 1},
    {.id = 1,
     .box = 1,
     .text = "Let’s take this empty plate of salmon slices as an example. The red exclamation mark will appear "
             "in the centre of the empty plate. Tap on it bring up the action refill window.",
     .skip = 1,
     .mark = Mark::Frame,
     .target = kSalmon,
     .start = Act::EmptyPlate,
     .ingredient = "Salmon_Slices"},
    {.id = 2, .skip = 1, .mark = Mark::Pointed, .target = kSalmon},
    {.id = 3,
     .box = 1,
     .text = "For slicing of salmon, tamago or unagi, you simply need to trace the green dotted lines to slice "
             "them up a total of 6 times! Hope you have brushed up on your knifework!",
     .skip = 1},
    {.id = 4},
    {.id = 5,
     .box = 1,
     .text = "Salmon done! Remember, the same action will apply to tamago and unagi whenever you need to refill them "
             "too!",
     .mark = Mark::Frame,
     .target = kSalmon,
     .force = true},
};

// Each garnish of round 81: its announcement over the emptied plate, the
// pointed plate, the explanation, the quiet wait for the refill.
constexpr Row kRoundEightyOne[] = {
    {.id = 0,
     .box = 1,
     .text = "From this round onwards, the garnishes and toppings here will all be in limited quantities. Each of "
             "these have their own unique refill actions, let’s go through them one by one starting with ikura.",
     .skip = 1},
    {.id = 1,
     .box = 1,
     .text = "This is how an empty ikura plate will look. Tap on it to get started on refilling it.",
     .skip = 1,
     .mark = Mark::Frame,
     .target = TV::CHIRASHI_IKURA_VIEW,
     .start = Act::EmptyPlate,
     .ingredient = "Ikura"},
    {.id = 2, .skip = 1, .mark = Mark::Pointed, .target = TV::CHIRASHI_IKURA_VIEW},
    {.id = 3,
     .box = 1,
     .text = "Ikura will require grating to get them loose. Tap and drag the ikura a total of 6 times to complete!",
     .skip = 1},
    {.id = 4},
    {.id = 5,
     .box = 1,
     .text = "Next, we’ll try refilling our spicy lobster. Here’s how it looks empty. Tap on it to get started!",
     .skip = 1,
     .mark = Mark::Frame,
     .target = TV::CHIRASHI_SPICY_LOBSTER_VIEW,
     .force = true,
     .start = Act::EmptyPlate,
     .ingredient = "Spicy_Lobster"},
    {.id = 6, .skip = 1, .mark = Mark::Pointed, .target = TV::CHIRASHI_SPICY_LOBSTER_VIEW},
    {.id = 7,
     .box = 1,
     .text = "Follow the green arrow prompt to either mix in clockwise or anticlockwise direction. The bar on the "
             "left indicates your progress, of which once it’s full the action is complete.",
     .skip = 1},
    {.id = 8},
    {.id = 9,
     .box = 1,
     .text = "Next up is our garlic truffle. Tap on the empty plate to trigger the refill action window!",
     .skip = 1,
     .mark = Mark::Frame,
     .target = TV::CHIRASHI_GARLIC_TRUFFLE_VIEW,
     .force = true,
     .start = Act::EmptyPlate,
     .ingredient = "Truffle_Garlic"},
    {.id = 10, .skip = 1, .mark = Mark::Pointed, .target = TV::CHIRASHI_GARLIC_TRUFFLE_VIEW},
    {.id = 11,
     .box = 1,
     .text = "There are two parts for garlic truffle. First, we need to chop up the garlic. Simply tap anywhere on "
             "the screen 6 times to chop it up.",
     .skip = 1},
    {.id = 12},
    // Part two of the garlic comes between its chopping and its end.
    {.id = 13,
     .box = 1,
     .text = "Part two of this requires us to mix up the truffle oil and our chopped garlic. Tap and drag the bowl "
             "up and down 4 times to complete this step!",
     .skip = 1,
     .force = true},
    {.id = 14},
    {.id = 15,
     .box = 1,
     .text = "Last but not least, our empty spring onion garnish is right here. Tap on it get started.",
     .skip = 1,
     .mark = Mark::Frame,
     .target = TV::CHIRASHI_SPRING_ONION_VIEW,
     .force = true,
     .start = Act::EmptyPlate,
     .ingredient = "Spring_onion"},
    {.id = 16, .skip = 1, .mark = Mark::Pointed, .target = TV::CHIRASHI_SPRING_ONION_VIEW},
    {.id = 17,
     .box = 1,
     .text = "We’ll be chopping up our spring onion. Simply tap anywhere on the screen 6 times to chop it up.",
     .skip = 1},
    {.id = 18},
    {.id = 19,
     .box = 1,
     .text = "That’s it for our step by step guide to refilling our garnishes and toppings! All the best to you "
             "and Kuro!",
     .force = true},
};

// Shared by three rows of this round. Round one uses the same target directly for its first drag.
constexpr const char* kMix = TV::CHIRASHI_MIXED_MEAT_VIEW;
// Shorter than the other refill rounds: the opening line itself empties the plate, and its frame
// waits for kPopup. Step 1 marks the plate with Tap where the other rounds use Pointed. The refill
// has two parts, so there are two quiet rows: step 3 for repeating the blinking pattern and step 5
// for the mixing.
constexpr Row kRoundHundredOne[] = {
    {.id = 0,
     .box = 1,
     .text = "Last but not least, our final ingredient that will need topping up will be our chirashi mix. From "
             "this round onwards, chirashi will be in limited quantities of 5 before needing to refill again. Tap "
             "on it to start the refill action window.",
     .skip = 1,
     .mark = Mark::Frame,
     .target = kMix,
     .delay = kPopup,
     .start = Act::EmptyPlate,
     .ingredient = "Chirashi_Mix"},
    {.id = 1, .skip = 1, .mark = Mark::Tap, .target = kMix},
    {.id = 2,
     .box = 1,
     .text = "The 3 ingredients will blink at a randomised pattern and you will need to follow it and tap "
             "accordingly. If it’s wrong, you’ll need to try again.",
     .skip = 1},
    {.id = 3},
    {.id = 4,
     .box = 1,
     .text = "Once you get the order correct, you’ll now need to mix the chirashi. Follow the green arrow prompt "
             "to start mixing in the correct direction. The bar on the left shows your progress and the action is "
             "completed once it’s full.",
     .skip = 1,
     .force = true},
    {.id = 5},
    {.id = 6,
     .box = 1,
     .text = "That’s it for all of the refill action for our ingredients! You’re on your own from here on out. "
             "Have fun and work hard with Kuro to become a chirashi master!",
     .mark = Mark::Frame,
     .target = kMix,
     .force = true},
};

// Turns a row's mark into the highlight that the step shows. Frame has no case of its own and
// falls through to the last line, which also keeps the function returning a value for None;
// StepsFrom never passes a None row here.
HighlightView HighlightOf(const Row& row) {
  switch (row.mark) {
    case Mark::Tap: return Highlights::Tap(row.target, row.delay, row.fingerLeft);
    case Mark::Pointed: return Highlights::Pointed(row.target, row.delay, row.fingerLeft);
    case Mark::Finger: return Highlights::Finger(row.target, row.delay);
    case Mark::Frame:
    case Mark::None: break;
  }
  return Highlights::Frame(row.target, row.delay);
}

// Builds the callback for an action, or an empty function for None, which StepsFrom takes as
// nothing to attach. The callbacks run long after this returns, so they hold their own copies of
// the name and the view reference. Each one tests its hook or object when it runs, so a hook may
// be set after the steps are built, and an unset one makes the action do nothing.
std::function<void()> ActionOf(Act act, const char* ingredient, const engine::Ref<TutorialChirashi>& self) {
  // Makes the two arrow callbacks from one body: drag(true) returns a function that shows the
  // arrow, drag(false) one that hides it. The reference is tested first, so steps built without a
  // view can still run them.
  auto drag = [self](bool on) {
    return [self, on] {
      if (self && self->animDragChirashiMix) self->animDragChirashiMix->SetActive(on);
    };
  };
  switch (act) {
    case Act::None: return nullptr;
    case Act::EmptyPlate:
      // The name is copied into a string here, and building a string from a null pointer is
      // undefined, so every EmptyPlate row must give an ingredient. It is passed on exactly as
      // written, uneven spellings such as "Spring_onion" and "Truffle_Garlic" included.
      return [name = std::string(ingredient)] {
        if (ChirashiTutorialHooks::takeAllIngredient) ChirashiTutorialHooks::takeAllIngredient(name);
      };
    case Act::DragArrowOn: return drag(true);
    case Act::DragArrowOff: return drag(false);
    case Act::CallThief:
      return [] {
        if (ChirashiTutorialHooks::askAThiefToShowUp) ChirashiTutorialHooks::askAThiefToShowUp();
      };
    case Act::SauceHintUp:
      return [] {
        if (ChirashiTutorialHooks::toogleSauceHintUp) ChirashiTutorialHooks::toogleSauceHintUp(true);
      };
  }
  return nullptr;
}

// Translates rows into steps one for one and in table order. Only what a row sets is passed to the
// builder; the rest keeps the builder's defaults. Row 10 of round one, for example, gets an id,
// skip state 1, a finger highlight and two callbacks, but no dialog.
std::vector<StepTutorial> StepsFrom(std::span<const Row> rows, TutorialChirashi* view) {
  const engine::Ref<TutorialChirashi> self(view);
  std::vector<StepTutorial> steps;
  for (const Row& row : rows) {
    StepTutorial::Builder b = StepTutorial::Builder().WithId(row.id);
    // The true asks for the next button, so every step with a line has one, even where a forced
    // step follows.
    if (row.box >= 0) b.WithDialog(row.text, true, row.box);
    if (row.skip >= 0) b.WithSkipButton(true, row.skip);
    if (row.mark != Mark::None) b.WithHighlightView(HighlightOf(row));
    if (row.force) b.WithForceShow(true);
    if (auto start = ActionOf(row.start, row.ingredient, self)) b.WithCallbackStart(std::move(start));
    if (auto end = ActionOf(row.end, row.ingredient, self)) b.WithCallbackEnd(std::move(end));
    // The builder is converted to a finished step here, so anything added to it after this line
    // would be lost.
    steps.push_back(b);
  }
  return steps;
}

}  // namespace

// The round must match exactly: round 22 gives no steps, just like round 2. A new tutorial needs
// its table and a case here, and Initialize then gives it state 1 unless told otherwise.
std::vector<StepTutorial> TutorialChirashi::StepsOf(TutorialChirashi* view, int round) {
  switch (round) {
    case 1: return StepsFrom(kRoundOne, view);
    case 21: return StepsFrom(kRoundTwentyOne, view);
    case 41: return StepsFrom(kRoundFortyOne, view);
    case 61: return StepsFrom(kRoundSixtyOne, view);
    case 81: return StepsFrom(kRoundEightyOne, view);
    case 101: return StepsFrom(kRoundHundredOne, view);
    default: return {};
  }
}
void TutorialChirashi::Initialize(const ViewParams& params) {
  TutorialView::Initialize(params);
  // Kept because OnStartShowing hands the same parameters to the game later, when it no longer
  // receives them itself.
  params_ = params;
  roundLevel = MiniGameRoundOf(params);
  steps = StepsOf(this, roundLevel);
  // One number sets both the dialog and the skip button before the first step: 0 for round 1, 3
  // for round 21 and 1 for any other, so round 61 gets 1. Both state views therefore need states
  // 0, 1 and 3. Rows with a box or skip value of their own choose again as their steps are shown.
  const int state = roundLevel == 1 ? 0 : roundLevel == 21 ? 3 : 1;
  if (dialogState) dialogState->SetState(state);
  if (svSkip) svSkip->SetState(state);
}

// Prepares the game around the tutorial: passes on the round, closes the left menu, which step 1
// of round one asks the player to open, and hides the drag arrow until a step switches it on.
void TutorialChirashi::OnStartShowing() {
  TutorialView::OnStartShowing();
  // The game reads the round of the running tutorial.
  HandOverIntroParams(params_);
  MiniGameTutorialHooks::CloseLeftMenu();
  if (animDragChirashiMix) animDragChirashiMix->SetActive(false);
  // The intro is reported as played when it appears, not when it ends, so leaving halfway still
  // counts. Nothing waits for the answer, and without an API the tutorial runs all the same.
  if (APICaller* api = Api()) api->UpdateIntroPlayed("chirashi-mini-game", nullptr);
}

// Hides the view first and then tells the game to go on, but only if the mini game's scene is
// active and its frame shows the game play. Round 21 interrupts a round under way, so it sends
// GAME_UNPAUSE; every other round sends LOAD_GAME_CONFIG.
void TutorialChirashi::OnEndTutorial() {
  TutorialView::OnEndTutorial();
  Hide();
  if (engine::SceneManager::GetActiveScene().name == "VedovereZizozi" && MiniGameTutorialHooks::FrameShowsGamePlay())
    MiniGameTutorialHooks::Dispatch(roundLevel == 21 ? "GAME_UNPAUSE" : "LOAD_GAME_CONFIG");
}

// Starts the talking animations as a line begins to type. OnMessageShowedCompletely resets the
// same list once the line is whole, so the bear talks only while text is appearing. Empty entries
// in the list are skipped in both.
void TutorialChirashi::OnMessageStartShowing() {
  TutorialView::OnMessageStartShowing();
  for (auto& anim : listAnimBearTalking) {
    if (anim) anim->PlayAnimation(true);
  }
}

void TutorialChirashi::OnMessageShowedCompletely() {
  TutorialView::OnMessageShowedCompletely();
  for (auto& anim : listAnimBearTalking) {
    if (anim) anim->Reset();
  }
}

}  // namespace Intro
