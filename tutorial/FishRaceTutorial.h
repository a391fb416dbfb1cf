#pragma once
// The mini-game tutorials: Fish Race (30005) in its three variants (the long
// round-1 tour from the restaurant over the cave island into the first race,
// and the one obstacle hint of rounds 6 and 11) and the walk from the ship's
// left menu to the first Prep Rumble round.
//
// The tutorials sit below the mini-games, so what they ask of a running
// mini-game (its event dispatcher, the frame's current view, the race's
// countdown) and of the ship HUD goes through MiniGameTutorialHooks, which
// the program installs. An unset hook does nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "tutorial/TutorialView.h"

namespace Intro {

struct MiniGameTutorialHooks {
  // Dispatches an event with no arguments on the mini-game event dispatcher.
  static inline std::function<void(const std::string&)> dispatch;
  // Dispatches "PLAYER_ACTION_INCREASESPEED" with an UpdateSpeedData.
  static inline std::function<void(float progressSlider, bool shouldGetFastSpeed)> dispatchSpeedUpdate;
  // The mini-game frame's current view is its game play view.
  static inline std::function<bool()> frameShowsGamePlay;
  // Starts the Fish Race countdown of the race on screen.
  static inline std::function<void()> startRaceCountdown;
  // Closes the ship HUD's left menu group.
  static inline std::function<void()> closeLeftMenu;

  static void Dispatch(const std::string& name) {
    if (dispatch) dispatch(name);
  }
  static bool FrameShowsGamePlay() { return frameShowsGamePlay && frameShowsGamePlay(); }
  static void CloseLeftMenu() {
    if (closeLeftMenu) closeLeftMenu();
  }
};

// The highlight kinds the mini-game tutorials use; every one at the pivot (0.5, 0.5).
namespace Highlights {
// Overlay with a hole and the finger; the target's own button advances.
HighlightView Tap(const char* name, float delay, bool fingerLeft = false);
// Overlay, no finger; the top next button advances.
HighlightView Look(const char* name, float delay);
// Overlay only.
HighlightView Frame(const char* name, float delay = 0);
// Overlay and finger, no hook: a forced next advances.
HighlightView Pointed(const char* name, float delay = 0, bool fingerLeft = false);
// The finger alone, no overlay and no hook.
HighlightView Finger(const char* name, float delay = 0);
}  // namespace Highlights

// Called every frame by the mini-game tutorials. A step without a line and
// without a hooked target waits for the player to act in the game (drag an
// ingredient, tap the race, use a refill pop-up): its blocker goes, so only
// the overlay's shades, where there is an overlay, hold taps back. A
// highlighted target that its screen does not register is looked for by
// the name of the scene object that stands for it (content/tutorial/
// minigame_tutorials.json) and registered once it is on screen; one that
// does not appear within the patience set there leaves the skip button
// shown, so the screen is never stuck.
void TendStep(TutorialView& view, float& waited);

// Gives the intro scheduler the parameters of the tutorial that starts
// showing, so the mini-games know the round it runs for.
void HandOverIntroParams(const ViewParams& params);

// The round a mini-game tutorial is opened for: "mini_game_level_start", 1 without it.
int MiniGameRoundOf(const ViewParams& params);

class TutorialFishRace : public TutorialView {
 public:
  static constexpr float DELAY_OPEN_SIMPLE_POPUP = 0.15f;
  static constexpr float DELAY_OPEN_LEFT_MENU = 0.3f;
  static constexpr float DELAY_OPEN_ISLAND_SCENE = 0.35f;

  engine::Ref<engine::GameObject> _goTap;
  engine::Ref<engine::GameObject> _goSwipeTop;
  engine::Ref<engine::GameObject> _goSwipeBot;
  int roundLevel = 1;

  ViewId Id() const override { return ViewId::Tutorial_FishRace; }
  void Update() override { TendStep(*this, waitedForTarget_); }
  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;
  void OnEndTutorial() override;

  static std::vector<StepTutorial> RoundOneSteps(TutorialFishRace* view);
  // Rounds 6 and 11; none for another round.
  static std::vector<StepTutorial> ObstacleHintSteps(TutorialFishRace* view, int round);

 private:
  float waitedForTarget_ = 0;
  ViewParams params_;
};

class TutorialMinigame : public TutorialView {
 public:
  static constexpr float DELAY_OPEN_LEFT_MENU = 0.3f;
  static constexpr float DELAY_OPEN_SIMPLE_POPUP = 0.15f;
  static constexpr float DELAY_CHANGE_SCENE = 0.25f;

  ViewId Id() const override { return ViewId::Tutorial_MiniGame; }
  void Update() override { TendStep(*this, waitedForTarget_); }
  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;
  void OnEndTutorial() override;

  static std::vector<StepTutorial> Steps();

 private:
  float waitedForTarget_ = 0;
};

}  // namespace Intro

namespace Utilities::UI_Manager_System {
class ViewAssets;
}
namespace Intro {
// The prefabs and catalogue entries of the Fish Race (30005) and Chirashi
// (30007) tutorials. The catalogue's 30001 stays the paged Prep Rumble intro,
// whose intro ends when it closes; TutorialMinigame is the step form of it.
void RegisterMiniGameTutorialViews(Utilities::UI_Manager_System::ViewAssets& assets);
}  // namespace Intro
