// The unlock-recipe tutorial's prefab: a window per step (places and the
// texts of steps 45 to 47 from content/tutorial/windows.json), the skip
// button at the top and the skip question.
#include "engine/Assets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"
#include "tutorial/DialogView.h"
#include "tutorial/TutorialWindows.h"
#include "tutorial/UnlockRecipeTutorial.h"

using engine::GameObject;
using namespace ViewBuilder;

namespace Intro {
namespace {

constexpr const char* kPrefab = "TutorialView_30004";

void BuildUnlockRecipeTutorial(GameObject& root) {
  // Builds the view's objects and fills its StepWindowSet, which the step methods later search by
  // step number.
  StretchRect(RectOf(&root));
  auto* view = AddView<TutorialView_UnlockingRecipe>(root);
  AddPicture(Stretch("Shade", root.transform), "tutorial_shade", true)->SetColor({0, 0, 0, 0.45f});
  for (const StepWindowText& text : StepWindowsOf(ViewId::TutorialUnlockingRecipe)) {
    // The texts of these two steps are typed from constants in the view class, so only they need a
    // typewriter stored in writers.
    const bool typed = text.step == 44 || text.step == 48;
    BuiltStepWindow built = BuildStepWindow(root.transform, text, typed);
    view->dialogs[text.step] = built.window;
    if (typed) view->writers[text.step] = built.writer;
    // Steps 45 and 47 are bound as presses because their handlers need the button's rectangle for
    // the press effect. A step outside 44 to 48 gets a window but no handler.
    switch (text.step) {
      case 44: BindClick(built.button, view, &TutorialView_UnlockingRecipe::Press_CloseDialog44); break;
      case 45: BindPress(built.button, view, &TutorialView_UnlockingRecipe::Press_CloseDialog45); break;
      case 46: BindClick(built.button, view, &TutorialView_UnlockingRecipe::Press_CloseDialog46); break;
      case 47: BindPress(built.button, view, &TutorialView_UnlockingRecipe::Press_CloseDialog47); break;
      case 48:
        // The writer is used without a null check, which relies on step 48 being in the typed
        // condition above. Without this listener the page flags would stay false and step 48 could
        // not be closed by its button.
        built.writer->onTextShowed.AddListener(view, [view] { view->SetComplete_ForDialog48(); });
        BindClick(built.button, view, &TutorialView_UnlockingRecipe::Press_CloseDialog48);
        break;
      default: break;
    }
  }
  BuildSkip(root.transform, view);
}

}  // namespace
}  // namespace Intro

void RegisterUnlockRecipeTutorialView(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<engine::RectTransform>(Intro::kPrefab, Intro::BuildUnlockRecipeTutorial);
  // The entry refers to the prefab by name, so both calls must use the same constant.
  assets.views.push_back({ViewId::TutorialUnlockingRecipe, Intro::kPrefab});
}
