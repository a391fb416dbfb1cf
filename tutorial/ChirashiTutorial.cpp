#include "tutorial/ChirashiTutorial.h"

#include "engine/Scene.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Services.h"
#include "frame/Widgets/StateView.h"
#include "server/APICaller.h"
#include "tutorial/TutorialViewName.h"

namespace Intro {

namespace {

using Builder = StepTutorial::Builder;
using TV = TutorialViewName;

// A line in box `box` with the skip button in state `skip` (-1: no skip button).
Builder Line(int id, int box, const char* text, int skip) {
  Builder b = Builder().WithId(id).WithDialog(text, true, box);
  if (skip >= 0) b.WithSkipButton(true, skip);
  return b;
}
// No line: every dialog box hides.
Builder Quiet(int id, int skip = -1) {
  Builder b = Builder().WithId(id);
  if (skip >= 0) b.WithSkipButton(true, skip);
  return b;
}

std::function<void()> Empties(std::string ingredient) {
  return [ingredient] {
    if (ChirashiTutorialHooks::takeAllIngredient) ChirashiTutorialHooks::takeAllIngredient(ingredient);
  };
}

std::vector<StepTutorial> RoundOne(TutorialChirashi* view) {
  engine::Ref<TutorialChirashi> self(view);
  auto drag = [self](bool on) {
    return [self, on] {
      if (self && self->animDragChirashiMix) self->animDragChirashiMix->SetActive(on);
    };
  };
  constexpr float popup = TutorialChirashi::DELAY_OPEN_SIMPLE_POPUP;
  std::vector<StepTutorial> s;
  s.push_back(Line(0, 0,
                   "Now that we got young Kuro onboard with us, let us run through what it takes to operate our own "
                   "Chirashi pushcart!",
                   0));
  s.push_back(Quiet(1).WithHighlightView(Highlights::Tap(TV::BUTTON_OPEN_LEFT_MENU, 0)));
  s.push_back(Quiet(2).WithHighlightView(Highlights::Tap(TV::BUTTON_MINI_GAMES, TutorialChirashi::DELAY_OPEN_LEFT_MENU)));
  s.push_back(Quiet(3).WithHighlightView(Highlights::Tap(TV::BUTTON_MINI_GAMES_CHIRASHI, popup, true)));
  s.push_back(Quiet(4).WithHighlightView(Highlights::Tap(TV::BUTTON_SELECT_LEVEL_1, popup)));
  s.push_back(Quiet(5).WithHighlightView(Highlights::Pointed(TV::BUTTON_PLAY_MINUS_TICKET, popup)));
  s.push_back(Line(6, 1,
                   "This is where you will be preparing the various Chirashi bowls upon receiving the orders from our "
                   "customers!",
                   1));
  s.push_back(Line(7, 1,
                   "Right here in the centre is your rice bowl, this where you will be dragging respective ingredients "
                   "to assemble your chirashi bowl.",
                   1)
                  .WithHighlightView(Highlights::Frame(TV::CHIRASHI_RICE_VIEW)));
  s.push_back(Line(8, 1,
                   "Below here is the recipe for the current order. You will need to add ingredients in the order "
                   "stated here from left to right. Let's try it out! The first ingredient to add is chirashi mix.",
                   1)
                  .WithHighlightView(Highlights::Frame(TV::CHIRASHI_RECIPE_LIST_VIEW)));
  s.push_back(Line(9, 1, "Chirashi mix is found here. Let's try to tap and drag it over to the centre rice bowl.", 1)
                  .WithHighlightView(Highlights::Frame(TV::CHIRASHI_MIXED_MEAT_VIEW)));
  s.push_back(Quiet(10, 1)
                  .WithHighlightView(Highlights::Finger(TV::CHIRASHI_MIXED_MEAT_VIEW))
                  .WithCallbackStart(drag(true))
                  .WithCallbackEnd(drag(false)));
  s.push_back(Line(11, 1,
                   "Nice! That's the first step done. Continue the rest of the ingredients listed in the recipe list "
                   "below to complete the chirashi dish. Next item is double portions of ikura.",
                   1)
                  .WithForceShow(true));
  s.push_back(Quiet(12, 1).WithHighlightView(Highlights::Finger(TV::CHIRASHI_IKURA_VIEW)));
  s.push_back(Quiet(13, 1).WithHighlightView(Highlights::Finger(TV::CHIRASHI_IKURA_VIEW)).WithForceShow(true));
  s.push_back(Quiet(14, 1).WithHighlightView(Highlights::Finger(TV::CHIRASHI_SPRING_ONION_VIEW)).WithForceShow(true));
  s.push_back(Line(15, 1,
                   "Fantastic job! And that's your 1st Ikura Supercharged complete! Completed orders will be sent "
                   "automatically and your next order will come in right away.",
                   1)
                  .WithForceShow(true));
  s.push_back(Line(16, 2,
                   "Remember, this is a race against time to complete as many chirashi bowls as possible within the "
                   "stipulated duration. The timer is indicated here.",
                   1)
                  .WithHighlightView(Highlights::Frame(TV::CHIRASHI_TIMER_VIEW)));
  s.push_back(Line(17, 2,
                   "Your progress is indicated by this star progress bar here. You will hit the star milestones once "
                   "you hit the required number of chirashi bowls. The game will end once you achieve all 3 stars!",
                   2)
                  .WithHighlightView(Highlights::Frame(TV::CHIRASHI_STAR_PROGRESS_BAR_VIEW)));
  s.push_back(Line(18, 1,
                   "If you're unsure of what the ingredient is, you can tap and hold to see its name. Looks like you're "
                   "ready to take on the 1st round! Let's go!",
                   1));
  return s;
}

std::vector<StepTutorial> RoundTwentyOne() {
  std::vector<StepTutorial> s;
  s.push_back(Quiet(0));
  s.push_back(Line(1, 1,
                   "Oh no! Looks like a thief has sniffed out our location! Beware of an octopus’ tentacle reaching in, "
                   "he will grab the last ingredient that you’ve added.",
                   1)
                  .WithForceShow(true));
  s.push_back(Line(2, 2,
                   "Now! Tap on him once to shoo him away! If you don’t, you will need add the ingredient that he had "
                   "stolen.",
                   2)
                  .WithHighlightView(Highlights::Frame(TV::CHIRASHI_THIEF_VIEW, TutorialChirashi::DELAY_SHOW_THIEF))
                  .WithCallbackStart([] {
                    if (ChirashiTutorialHooks::askAThiefToShowUp) ChirashiTutorialHooks::askAThiefToShowUp();
                  }));
  s.push_back(Quiet(3).WithHighlightView(Highlights::Finger(TV::CHIRASHI_THIEF_VIEW)));
  s.push_back(Line(4, 1, "Nice one! The same thief may come back several times during a round, so keep an eye out!", -1)
                  .WithForceShow(true));
  return s;
}

std::vector<StepTutorial> RoundFortyOne() {
  const char* umami = TV::CHIRASHI_SAUCE_UNAMI_VIEW;
  std::vector<StepTutorial> s;
  s.push_back(Line(0, 1,
                   "How’s it going? If you’ve noticed by now, all the ingredient prep work has been done by me backend, "
                   "so the quantity has always been unlimited. From now on, we’ll be adding ingredient refilling "
                   "actions step by step as part of the gameplay. Limited ingredients will have a quantity of 5 before "
                   "running out and requiring you to perform certain actions to refill its quantity back to 5 before "
                   "you can use it again. So for now, all sauces are limited!",
                   1));
  s.push_back(Line(1, 1,
                   "Empty sauces will have a red exclamation mark on top of it. Tap on it to bring up the refill "
                   "action window.",
                   1)
                  .WithHighlightView(Highlights::Frame(umami))
                  .WithCallbackStart(Empties("Umami_Sauce")));
  s.push_back(Quiet(2, 1).WithHighlightView(Highlights::Pointed(umami, 0, true)));
  s.push_back(Line(3, 1,
                   "For sauce refilling, your aim is to decant into the sauce bottle till it reaches the red target "
                   "line. Careful, if you exceed you’ll need to restart! Tilt the bowl by tracing the green arrow "
                   "prompt.",
                   1));
  s.push_back(Quiet(4));
  s.push_back(Line(5, 1, "Now! Tilt the bowl back by tracing the green arrow prompt.", 1)
                  .WithForceShow(true)
                  .WithCallbackEnd([] {
                    if (ChirashiTutorialHooks::toogleSauceHintUp) ChirashiTutorialHooks::toogleSauceHintUp(true);
                  }));
  s.push_back(Quiet(6));
  s.push_back(Line(7, 1,
                   "Well done! You’ve successfully refilled Umami sauce, you can now use it up to 5 times before "
                   "needing to refill it again by performing the same actions! The same action applies to all the "
                   "other sauces as well.",
                   -1)
                  .WithHighlightView(Highlights::Frame(umami))
                  .WithForceShow(true));
  return s;
}

std::vector<StepTutorial> RoundSixtyOne() {
  const char* salmon = TV::CHIRASHI_SALMON_VIEW;
  std::vector<StepTutorial> s;
  s.push_back(Line(0, 1,
                   "From this round onwards: salmon slices, tamago and unagi will be in limited quantities. Once they "
                   "run out, you’ll need to perform refill actions for them.",
                   1));
  s.push_back(Line(1, 1,
                   "Let’s take this empty plate of salmon slices as an example. The red exclamation mark will appear "
                   "in the centre of the empty plate. Tap on it bring up the action refill window.",
                   1)
                  .WithHighlightView(Highlights::Frame(salmon))
                  .WithCallbackStart(Empties("Salmon_Slices")));
  s.push_back(Quiet(2, 1).WithHighlightView(Highlights::Pointed(salmon)));
  s.push_back(Line(3, 1,
                   "For slicing of salmon, tamago or unagi, you simply need to trace the green dotted lines to slice "
                   "them up a total of 6 times! Hope you have brushed up on your knifework!",
                   1));
  s.push_back(Quiet(4));
  s.push_back(Line(5, 1, "Salmon done! Remember, the same action will apply to tamago and unagi whenever you need to refill them too!",
                   -1)
                  .WithHighlightView(Highlights::Frame(salmon))
                  .WithForceShow(true));
  return s;
}

// One garnish of round 81: its announcement (forced after the first), the
// pointed plate, the explanation, the quiet wait for the refill.
void Garnish(std::vector<StepTutorial>& s, int first, const char* target, const char* ingredient, const char* announce,
             const char* explain) {
  Builder intro = Line(first, 1, announce, 1).WithHighlightView(Highlights::Frame(target)).WithCallbackStart(Empties(ingredient));
  if (first > 1) intro.WithForceShow(true);
  s.push_back(intro);
  s.push_back(Quiet(first + 1, 1).WithHighlightView(Highlights::Pointed(target)));
  s.push_back(Line(first + 2, 1, explain, 1));
  s.push_back(Quiet(first + 3));
}

std::vector<StepTutorial> RoundEightyOne() {
  std::vector<StepTutorial> s;
  s.push_back(Line(0, 1,
                   "From this round onwards, the garnishes and toppings here will all be in limited quantities. Each of "
                   "these have their own unique refill actions, let’s go through them one by one starting with ikura.",
                   1));
  Garnish(s, 1, TV::CHIRASHI_IKURA_VIEW, "Ikura",
          "This is how an empty ikura plate will look. Tap on it to get started on refilling it.",
          "Ikura will require grating to get them loose. Tap and drag the ikura a total of 6 times to complete!");
  Garnish(s, 5, TV::CHIRASHI_SPICY_LOBSTER_VIEW, "Spicy_Lobster",
          "Next, we’ll try refilling our spicy lobster. Here’s how it looks empty. Tap on it to get started!",
          "Follow the green arrow prompt to either mix in clockwise or anticlockwise direction. The bar on the left "
          "indicates your progress, of which once it’s full the action is complete.");
  Garnish(s, 9, TV::CHIRASHI_GARLIC_TRUFFLE_VIEW, "Truffle_Garlic",
          "Next up is our garlic truffle. Tap on the empty plate to trigger the refill action window!",
          "There are two parts for garlic truffle. First, we need to chop up the garlic. Simply tap anywhere on the "
          "screen 6 times to chop it up.");
  // Part two of the garlic comes between its chopping and its end.
  s.push_back(Line(13, 1,
                   "Part two of this requires us to mix up the truffle oil and our chopped garlic. Tap and drag the bowl "
                   "up and down 4 times to complete this step!",
                   1)
                  .WithForceShow(true));
  s.push_back(Quiet(14));
  Garnish(s, 15, TV::CHIRASHI_SPRING_ONION_VIEW, "Spring_onion",
          "Last but not least, our empty spring onion garnish is right here. Tap on it get started.",
          "We’ll be chopping up our spring onion. Simply tap anywhere on the screen 6 times to chop it up.");
  s.push_back(Line(19, 1,
                   "That’s it for our step by step guide to refilling our garnishes and toppings! All the best to you "
                   "and Kuro!",
                   -1)
                  .WithForceShow(true));
  return s;
}

std::vector<StepTutorial> RoundHundredOne() {
  const char* mix = TV::CHIRASHI_MIXED_MEAT_VIEW;
  std::vector<StepTutorial> s;
  s.push_back(Line(0, 1,
                   "Last but not least, our final ingredient that will need topping up will be our chirashi mix. From "
                   "this round onwards, chirashi will be in limited quantities of 5 before needing to refill again. Tap "
                   "on it to start the refill action window.",
                   1)
                  .WithHighlightView(Highlights::Frame(mix, TutorialChirashi::DELAY_OPEN_SIMPLE_POPUP))
                  .WithCallbackStart(Empties("Chirashi_Mix")));
  s.push_back(Quiet(1, 1).WithHighlightView(Highlights::Tap(mix, 0)));
  s.push_back(Line(2, 1,
                   "The 3 ingredients will blink at a randomised pattern and you will need to follow it and tap "
                   "accordingly. If it’s wrong, you’ll need to try again.",
                   1));
  s.push_back(Quiet(3));
  s.push_back(Line(4, 1,
                   "Once you get the order correct, you’ll now need to mix the chirashi. Follow the green arrow prompt "
                   "to start mixing in the correct direction. The bar on the left shows your progress and the action is "
                   "completed once it’s full.",
                   1)
                  .WithForceShow(true));
  s.push_back(Quiet(5));
  s.push_back(Line(6, 1,
                   "That’s it for all of the refill action for our ingredients! You’re on your own from here on out. "
                   "Have fun and work hard with Kuro to become a chirashi master!",
                   -1)
                  .WithHighlightView(Highlights::Frame(mix))
                  .WithForceShow(true));
  return s;
}

}  // namespace

std::vector<StepTutorial> TutorialChirashi::StepsOf(TutorialChirashi* view, int round) {
  switch (round) {
    case 1: return RoundOne(view);
    case 21: return RoundTwentyOne();
    case 41: return RoundFortyOne();
    case 61: return RoundSixtyOne();
    case 81: return RoundEightyOne();
    case 101: return RoundHundredOne();
    default: return {};
  }
}

void TutorialChirashi::Initialize(const ViewParams& params) {
  TutorialView::Initialize(params);
  params_ = params;
  roundLevel = MiniGameRoundOf(params);
  steps = StepsOf(this, roundLevel);
  const int state = roundLevel == 1 ? 0 : roundLevel == 21 ? 3 : 1;
  if (dialogState) dialogState->SetState(state);
  if (svSkip) svSkip->SetState(state);
}

void TutorialChirashi::OnStartShowing() {
  TutorialView::OnStartShowing();
  // The game reads the round of the running tutorial.
  HandOverIntroParams(params_);
  MiniGameTutorialHooks::CloseLeftMenu();
  if (animDragChirashiMix) animDragChirashiMix->SetActive(false);
  if (APICaller* api = Api()) api->UpdateIntroPlayed("chirashi-mini-game", nullptr);
}

void TutorialChirashi::OnEndTutorial() {
  TutorialView::OnEndTutorial();
  Hide();
  if (engine::SceneManager::GetActiveScene().name == "VedovereZizozi" && MiniGameTutorialHooks::FrameShowsGamePlay())
    MiniGameTutorialHooks::Dispatch(roundLevel == 21 ? "GAME_UNPAUSE" : "LOAD_GAME_CONFIG");
}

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
