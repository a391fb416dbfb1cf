// The harvest tutorial's prefab: the touch blocker, a window per step (places
// and the texts of the untyped steps from content/tutorial/windows.json), the
// pointers at the map button, the flying pearl with its two ends, the
// refresh countdown, the skip button and the skip question.
#include "engine/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"
#include "tutorial/DialogView.h"
#include "tutorial/TutorialWindows.h"
#include "tutorial_scenes/HarvestTutorial.h"

using engine::GameObject;
using namespace ViewBuilder;

namespace Intro {
namespace {

// Used for both the prefab registration and the catalogue entry, so the two cannot drift apart.
constexpr const char* kPrefab = "TutorialView_30002";

// Runs as the prefab's builder. The view component is added to the root first, because every
// window, button and marker built afterwards is bound to it or stored in its fields.
void BuildHarvestTutorial(GameObject& root) {
  using V = TutorialView_Harvesting;
  StretchRect(RectOf(&root));
  auto* view = AddView<V>(root);
  view->touchBlocker = TouchBlocker(root.transform);
  const TutorialLayout& layout = TutorialLayoutOf(ViewId::TutorialHarvesting);
  for (const StepWindowText& text : StepWindowsOf(ViewId::TutorialHarvesting)) {
    const int step = text.step;
    // Only these steps get a writer. Step 32, for example, is built with typed = false and leaves
    // no entry in view->writers.
    const bool typed = step == 31 || step == 35 || step == 38 || step == 41 || step == 43;
    BuiltStepWindow built = BuildStepWindow(root.transform, text, typed);
    view->dialogs[step] = built.window;
    if (typed) view->writers[step] = built.writer;
    // Both helpers hold `built` by reference, which is fine because they are called only within
    // this pass of the loop. `click` takes handlers without arguments, `press` those that receive
    // the pressed RectTransform.
    auto click = [&built, view](void (V::*handler)()) { BindClick(built.button, view, handler); };
    auto press = [&built, view](void (V::*handler)(engine::RectTransform*)) { BindPress(built.button, view, handler); };
    switch (step) {
      case 31: {
        click(&V::Press_CloseDialog31);
        // The player's shells above the first window.
        engine::GameObject* shells = Child("Shells", built.window->transform, {0, text.size.y / 2 + 60}, {320, 90});
        // The y offset follows the window's height: for a window 400 high it is 400 / 2 + 60 =
        // 260.
        AddPicture(shells, "dialog_panel", true);
        Picture("Icon", shells->transform, {-110, 0}, {70, 70}, "shell_icon");
        Label("ShellAmount", shells->transform, {40, 0}, {220, 80}, 40, "")
            ->gameObject->AddComponent<TutorialHarvesting_ShellChanged>();
        break;
      }
      case 32: click(&V::Press_CloseDialog32); break;
      case 33: press(&V::Press_CloseDialog33); break;
      case 35: click(&V::Press_CloseDialog35); break;
      case 38:
        click(&V::Press_CloseDialog38);
        view->goShouldHideAtDialog38 =
            Picture("GiftPearls", built.window->transform, {0, 260}, {160, 160}, "pearl_icon")->gameObject;
        // A child of window 38, but inactive from the start, so opening the window does not bring
        // up the pearls by itself.
        view->goShouldHideAtDialog38->SetActive(false);
        break;
      case 39: press(&V::Press_CloseDialog39); break;
      case 41: click(&V::Press_CloseDialog41); break;
      case 42: click(&V::Press_CloseDialog42); break;
      case 43:
        // Step 43 has two triggers: the writer reports that its text is shown, which calls
        // SetComplete_ForDialog44, and the button calls its own handler.
        built.writer->onTextShowed.AddListener(view, [view] { view->SetComplete_ForDialog44(); });
        click(&V::Press_CloseDialog43);
        break;
      // A step without a case still gets its window and its entry in view->dialogs, only no button
      // handler from here.
      default: break;
    }
  }
  view->pointers.Build(root.transform, layout, 32);
  view->harvestRefreshInTxt = Label("RefreshIn", root.transform, layout.countdown, {420, 130}, 40, "");
  // The two ends are empty 10 by 10 objects that serve only as positions.
  view->pearlStartPosition = RectOf(Child("PearlStart", root.transform, layout.pearlFrom, {10, 10}));
  view->pearlEndPosition = RectOf(Child("PearlEnd", root.transform, layout.pearlTo, {10, 10}));
  // Built at layout.pearlFrom, the same place as PearlStart, and kept inactive until the flight
  // needs it.
  view->flyingPearl = RectOf(Picture("FlyingPearl", root.transform, layout.pearlFrom, {120, 120}, "pearl_icon")->gameObject);
  view->flyingPearl->gameObject->SetActive(false);
  BuildSkip(root.transform, view);
}

}  // namespace
}  // namespace Intro

void RegisterHarvestTutorialView(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<engine::RectTransform>(Intro::kPrefab, Intro::BuildHarvestTutorial);
  assets.views.push_back({ViewId::TutorialHarvesting, Intro::kPrefab});
}
