// The island-travel tutorial's prefab: a window per step (places and the
// texts of the untyped steps from content/tutorial/windows.json), the
// pointers at the map button, the skip button and the skip question.
#include "engine/Assets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"
#include "tutorial/DialogView.h"
#include "tutorial/TutorialWindows.h"
#include "tutorial_scenes/IslandTravelTutorial.h"

using engine::GameObject;
using namespace ViewBuilder;

namespace Intro {
namespace {

constexpr const char* kPrefab = "TutorialView_30003";

// Adds the view to the root first, then builds what it refers to. The windows are stored under
// their step number, which is how the view finds them again when a step starts.
void BuildIslandTravelTutorial(GameObject& root) {
  using V = TutorialView_IslandTraveling;
  StretchRect(RectOf(&root));
  auto* view = AddView<V>(root);
  const TutorialLayout& layout = TutorialLayoutOf(ViewId::TutorialIslandTraveling);
  for (const StepWindowText& text : StepWindowsOf(ViewId::TutorialIslandTraveling)) {
    const int step = text.step;
    // These are the steps whose text the view types from its Dialog..Text constants. A step added
    // here also needs a TypeInto call in its ShowStep method, or its window has no text typed into
    // it.
    const bool typed = step == 45 || step == 49 || step == 52 || step == 53 || step == 55;
    BuiltStepWindow built = BuildStepWindow(root.transform, text, typed);
    view->dialogs[step] = built.window;
    if (typed) view->writers[step] = built.writer;
    auto click = [&built, view](void (V::*handler)()) { BindClick(built.button, view, handler); };
    auto press = [&built, view](void (V::*handler)(engine::RectTransform*)) { BindPress(built.button, view, handler); };
    switch (step) {
      case 45: click(&V::Press_CloseDialog45); break;
      case 46: press(&V::Press_CloseDialog46); break;
      case 47: press(&V::Press_CloseDialog47); break;
      case 49: click(&V::Press_CloseDialog49); break;
      case 52: click(&V::Press_CloseDialog52); break;
      case 53: click(&V::Press_CloseDialog53); break;
      case 54: press(&V::Press_CloseDialog54); break;
      // The handler's number is one ahead of the window's: Press_CloseDialog56 completes the
      // writer of step 55 and ends the tutorial.
      case 55: click(&V::Press_CloseDialog56); break;
      // Steps 48, 50 and 51 end up here: no button of theirs is bound, so the view moves past them
      // by other calls.
      default: break;
    }
  }
  // 46 is the first of the two steps that show the pointers; 47 is the second.
  view->pointers.Build(root.transform, layout, 46);
  BuildSkip(root.transform, view);
}

}  // namespace
}  // namespace Intro

void RegisterIslandTravelTutorialView(Utilities::UI_Manager_System::ViewAssets& assets) {
  // The catalogue entry names the prefab by the same constant it is registered under, so the view
  // id leads to this builder.
  engine::Assets::RegisterPrefabWith<engine::RectTransform>(Intro::kPrefab, Intro::BuildIslandTravelTutorial);
  assets.views.push_back({ViewId::TutorialIslandTraveling, Intro::kPrefab});
}
