#pragma once
// The unlock-recipe tutorial (view 30004): five windows, steps 44 to 48, that
// follow the harvest tutorial at level 3. The player moves on with each
// window's button or skips; the end records "unlock-recipe" on the server.
// It sends no "StartIntro" or "EndAnIntro".
#include "engine/Object.h"
#include "frame/Views/BaseView.h"
#include "tutorial/TutorialWindows.h"

namespace engine {
class RectTransform;
class ToggleWindow;
}  // namespace engine

namespace Intro {

// Its windows (StepWindowSet) are those of steps 44 to 48.
class TutorialView_UnlockingRecipe : public Utilities::UI_Manager_System::BaseView, public StepWindowSet {
 public:
  static constexpr const char* Dialog44Text = "You just got an idea on how to craft a new dish!";
  static constexpr const char* Dialog48AText =
      "The next recipe we can unlock is Earthnut Sorbet. Go ahead and unlock if you have the required shells on "
      "hand. Otherwise, feel free to return to the recipes page when";
  static constexpr const char* Dialog48BText =
      "you do! Feel free to check out the various unlock requirements for each recipe when you tap on them.";

  int stepIndex = 44;
  bool _dialog48APlayed = false;
  bool _dialog48BPlayed = false;

  // Flags the level-3 unlock-recipe run and shows the view over the others.
  static void ShowThisView();

  void Initialize(const ViewParams& params) override;

  void ShowStep44();
  void ShowStep45();
  void ShowStep46();
  void ShowStep47();
  void ShowStep48();

  void Press_CloseDialog44();
  void Press_CloseDialog45(engine::RectTransform* button);
  void Press_CloseDialog46();
  void Press_CloseDialog47(engine::RectTransform* button);
  void Press_CloseDialog48();
  void Press_SkipButton(engine::RectTransform* button);
  void Press_YesSkip(engine::RectTransform* button);
  void Press_CancelSkip(engine::RectTransform* button);
  // The step-48 typewriter's text-shown event: first page A, then page B.
  void SetComplete_ForDialog48();

 private:
  void HideAll();
  void Show(engine::ToggleWindow* window);
  void Finish();
};

}  // namespace Intro

namespace Utilities::UI_Manager_System {
class ViewAssets;
}
// The unlock-recipe tutorial's prefab and catalogue entry (view 30004).
void RegisterUnlockRecipeTutorialView(Utilities::UI_Manager_System::ViewAssets& assets);
