#pragma once
// The in-round tutorial: round 1 walks through the board, the timer, the
// order chit, the fever meter and the Clearance Sweep in seven steps (step 6
// with two texts); rounds 21, 31, 41, 51 and 61 explain potato, jelly,
// caramel, butter and ice in one dialog each. It runs on a frozen tutorial
// board before the round's clock starts; finishing or skipping it records it
// as seen for that round, clears the board and hands over to the round.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Widgets/TextTypewriter.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace PrepRumble {

class RumbleGameManager;

// The in-round dialogs type a little faster than the tutorials' speech boxes.
using TypeWriter = Intro::TextTypewriter;
inline constexpr float kTypingSpeed = 60.0f;

class TutorialUIManager;

class RumbleTutorialStep : public engine::Component {
 public:
  static constexpr const char* Dialog6A =
      "This is a fever meter bar. As you collect more combos, you build up fever as indicated in the progress bar,";
  static constexpr const char* Dialog6B =
      "which eventually activates fever mode automatically to score a higher score multiplier!";

  engine::Ref<TutorialUIManager> tutorialUIManager;
  engine::Ref<TypeWriter> typeWriter;
  engine::Ref<engine::GameObject> skipBtn;
  engine::Ref<engine::GameObject> arrow;
  engine::Ref<engine::GameObject> tapToContinue;
  engine::Ref<engine::TransitionPlayer> pawHandTransition;
  engine::Ref<engine::Animator> bearAnim;
  bool dialog6A_Played = false;
  bool dialog6B_Played = false;

  void WindowOnSetup();
  void SetComplete_ForDialog6();
  void Press_CloseDialog_6();
  void ShowArrow();
  void HideArrow();
};

class TutorialUIManager : public engine::Component {
 public:
  static constexpr float WaitTime = 0.05f;
  static constexpr const char* Dialog2 =
      "Link up as many of the same ingredient icon as fast as possible! A timer will start running and the linkage "
      "will end once when it runs out. The more combos you form, the higher your score!";
  static constexpr const char* Dialog3 =
      "This is your play area. This is where you gather ingredients need for the kitchen prep and to process.";
  static constexpr const char* Dialog4 =
      "This is your timer: you only have 60 seconds to complete the round and aim to complete all objectives!";
  static constexpr const char* Dialog5 =
      "This is your order chit. Try clearing additional objectives to obtain better rewards!";
  static constexpr const char* Dialog7 =
      "Make a long combo and a Clearance Sweep will appear. Activate by tapping it, clearing an area of effect "
      "surrounding it.";
  static constexpr const char* Dialog21 =
      "Potato stays in place and will not be affected by movement. Clear it by using Clearance Sweep or making a "
      "linkage next to it!";
  static constexpr const char* Dialog31 =
      "Jelly cube will cover up 1 icon, rendering it unable to form new linkages. Make a linkage next to a jelly cube "
      "to clear the jelly and free the icon.";
  static constexpr const char* Dialog41 =
      "Make a linkage next to a caramel cube to clear it! Caramel sticks to the surrounding icons in contact, causing "
      "them to be less prone to movement.";
  static constexpr const char* Dialog51 =
      "Make a linkage next to a butter cube or use Clearance Sweep twice to clear it. If left uncleared, the butter "
      "will multiply itself.";
  static constexpr const char* Dialog61 =
      "Ice cube will start to freeze surrounding icons and restrict movement. Make a linkage or use Clearance Sweep "
      "to clear it. If left uncleared, the freezing icons will freeze up to form new ice cubes.";
  // The rounds that open with a tutorial.
  static bool IsTutorialRound(int round) {
    return round == 1 || round == 21 || round == 31 || round == 41 || round == 51 || round == 61;
  }
  // The per-user flag's suffix of a round: StartMiniGameLevel-21.
  static std::string RoundFlagSuffix(int round);

  engine::Ref<RumbleGameManager> gameManager;
  engine::Ref<engine::ToggleWindow> tutorialPanelWindow;
  engine::Ref<engine::ToggleWindow> step2Window, step3Window, step4Window, step5Window, step6Window, step7Window;
  engine::Ref<engine::ToggleWindow> skipWindow;
  engine::Ref<TypeWriter> dialog2TypeWriter, dialog3TypeWriter, dialog4TypeWriter, dialog5TypeWriter,
      dialog7TypeWriter;
  engine::Ref<RumbleTutorialStep> step6;
  engine::Ref<engine::ToggleWindow> level_21_Window, level_31_Window, level_41_Window, level_51_Window,
      level_61_Window;
  engine::Ref<TypeWriter> dialog21TypeWriter, dialog31TypeWriter, dialog41TypeWriter, dialog51TypeWriter,
      dialog61TypeWriter;
  // The round selector's way to go on once the tutorial is over: it pays for
  // the round the way the player chose and starts it on the server's answer.
  std::function<void()> tutorialCallback;
  int _currentStep = 0;
  // The round whose tutorial is open (1, 21, ... 61), 0 while none is.
  int currentTutorialRound = 0;

  void Awake() override;

  void ShowStep_2();
  void ShowStep_3();
  void ShowStep_4();
  void ShowStep_5();
  void ShowStep_6();
  void ShowStep_7();
  void ShowStep_21();
  void ShowStep_31();
  void ShowStep_41();
  void ShowStep_51();
  void ShowStep_61();
  void EndTutorial();
  void SetTutorialCallback(std::function<void()> tutorialCallback_) { tutorialCallback = std::move(tutorialCallback_); }
  // The continuation handed over, taken away (empty when there was none).
  std::function<void()> TakeTutorialCallback();

  void Press_CloseDialog_2();
  void Press_CloseDialog_3();
  void Press_CloseDialog_4();
  void Press_CloseDialog_5();
  void Press_CloseDialog_7();
  void Press_CloseDialog_21();
  void Press_CloseDialog_31();
  void Press_CloseDialog_41();
  void Press_CloseDialog_51();
  void Press_CloseDialog_61();
  void Skip(int step);
  void YesSkip();
  void CancelSkip();
  void StopPlayTypingSound();
  void HideTutorialWindow();

  void HideAllWindows();
  static void Dialog_Show(engine::ToggleWindow* window);
  static void Dialog_Hide(engine::ToggleWindow* window);
  void DelayAndDo(std::function<void()> action);
  void CompleteTutorial(int level);
  bool isOpen() const { return currentTutorialRound != 0; }

 private:
  void OpenStep(engine::ToggleWindow* window, TypeWriter* writer, const char* text);
  void CloseDialog(TypeWriter* writer, const std::function<void()>& next);
};

}  // namespace PrepRumble
