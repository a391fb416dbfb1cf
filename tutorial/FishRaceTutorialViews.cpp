// The prefabs of the mini-game tutorials: a full-screen step tutorial with
// its blocker, hole overlay and finger, four speech boxes (one per dialog
// state), the skip button in four states with its question, the top next
// button, and each tutorial's own hint pictures. Where things sit comes from
// content/tutorial/minigame_tutorials.json.
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "frame/DDOL.h"
#include "tutorial/ViewTutorialMappingController.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/ArrowAnimation.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Pictures/Picture.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "tutorial/ChirashiTutorial.h"
#include "tutorial/DialogView.h"
#include "tutorial/FishRaceTutorial.h"
#include "tutorial/HoleInImage.h"
#include "tutorial/TutorialContent.h"

using engine::GameObject;
using engine::Vector2;
using namespace ViewBuilder;

namespace Intro {

namespace {

// A place on the screen as the layout file gives it. The strings in Fields are the keys of the
// file, so renaming one means changing the file too.
struct Spot {
  float x = 0;
  float y = 0;
  Vector2 at() const { return {x, y}; }
  static auto Fields() { return std::tuple{engine::json::Field("x", &Spot::x), engine::json::Field("y", &Spot::y)}; }
};

// A target the game's screens do not register themselves: the scene object
// that stands for it, found by its name while it is on screen.
struct SceneTarget {
  // Must equal the target name a step's highlight uses, since TendStep compares the two as text.
  std::string name;
  std::string object;
  static auto Fields() {
    return std::tuple{engine::json::Field("name", &SceneTarget::name), engine::json::Field("object", &SceneTarget::object)};
  }
};

// Everything the layout file sets. The entries of boxes and skips go by dialog state, so their
// order in the file decides which box a step's line appears in.
struct Layout {
  std::vector<Spot> boxes;
  std::vector<Spot> skips;
  Spot nextTop;
  Spot bear;
  Spot hint;
  Spot dragArrow;
  std::vector<SceneTarget> targets;
  // Seconds a target may be missing before TendStep shows the skip button. It has to be above 0:
  // the wait starts at 0 and must cross this value, so with 0 or less the button would not be
  // brought up.
  float targetPatienceSeconds = 5;
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("boxes", &Layout::boxes),
                      Field("skips", &Layout::skips),
                      Field("nextTop", &Layout::nextTop),
                      Field("bear", &Layout::bear),
                      Field("hint", &Layout::hint),
                      Field("dragArrow", &Layout::dragArrow),
                      Field("targets", &Layout::targets),
                      Field("targetPatienceSeconds", &Layout::targetPatienceSeconds)};
  }
};

// Shared by the boxes and the skip buttons so that one state number is valid for both. The views
// use states up to 3, so a smaller count would leave them without a box.
constexpr int kDialogStates = 4;

// Reads the file once, on first use, and keeps the result for the rest of the run. A failed
// reading is logged and leaves the defaults, with no scene targets to look for.
const Layout& TheLayout() {
  static const Layout layout = [] {
    Layout out;
    try {
      out = engine::json::ReadPlain<Layout>(tutorialcontent::FileText("minigame_tutorials.json"));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Tutorials: the layout minigame_tutorials.json cannot be read: ") + e.what() +
                         "; the mini-game tutorials use their built-in places");
    }
    // Brings both lists to exactly four entries, so the builders can index them without a test. A
    // file with two boxes keeps those and gets (0, -640) for the third and fourth; entries beyond
    // the fourth are dropped.
    out.boxes.resize(kDialogStates, Spot{0, -640});
    out.skips.resize(kDialogStates, Spot{400, 880});
    return out;
  }();
  return layout;
}

const TextStyle kLine{.alignment = engine::TextAnchor::UpperLeft, .color = engine::Color{0.15f, 0.12f, 0.1f, 1}};

// A speech box: its panel, the typed label, the arrow once a page is complete,
// and its next button over the whole box.
DialogView* Box(engine::Transform* parent, Vector2 position, int index) {
  GameObject* go = Child(("Dialog" + std::to_string(index)).c_str(), parent, position, {1000, 400});
  AddPicture(go, "dialog_panel", false);
  auto* box = go->AddComponent<DialogView>();
  box->btnNextDialog = MakeButton("BtnNextDialog", go->transform, {0, 0}, {1000, 400}, "");
  // The button covers the whole panel, so its face is made fully transparent; otherwise it would
  // hide the panel and the text.
  if (auto* face = box->btnNextDialog->gameObject->GetComponent<engine::Image>()) face->SetColor({1, 1, 1, 0});
  box->textComponent = Label("Text", go->transform, {0, 0}, {900, 300}, 42, "", kLine);
  box->maxLines = 4;
  // The typewriter writes into the same label the box holds, so both references have to point to
  // one text component.
  auto* writer = box->textComponent->gameObject->AddComponent<TextTypewriter>();
  writer->label = box->textComponent;
  box->typewriterMessage = writer;
  box->arrowForMessage = Picture("Arrow", go->transform, {440, -160}, {60, 60}, "dialog_arrow")->gameObject;
  box->arrowForMessage->SetActive(false);
  return box;
}

// The overlay: a see-through picture whose four shades darken all around the
// hole. The hole maker sits on an object that stays active, so it is started
// (and knows the screen's scale) before its first hole; only the picture
// with its shades comes and goes.
HoleInImage* Overlay(GameObject& root) {
  GameObject* host = Stretch("Overlay", root.transform);
  auto* hole = host->AddComponent<HoleInImage>();
  GameObject* go = Stretch("Shade", host->transform);
  // The picture itself is invisible; the darkening comes from the four shades below it.
  engine::Image* image = AddPicture(go, "", false);
  image->SetColor({0, 0, 0, 0});
  hole->image = image;
  hole->holeShape = HoleShape::Box;
  hole->padding = 10;
  // A blank texture for the hole maker to start from: 108 by 192 pixels with four bytes each,
  // 82,944 bytes, all zero. The byte count has to follow the width and height if they change.
  auto texture = std::make_shared<Utilities::Texture2D>();
  texture->width = 108;
  texture->height = 192;
  texture->pixels.assign(static_cast<std::size_t>(texture->width * texture->height * 4), std::uint8_t{0});
  hole->originalTexture = texture;
  const char* names[] = {"ShadeLeft", "ShadeRight", "ShadeBelow", "ShadeAbove"};
  // The loop runs over the hole maker's shades but takes names from the array above, so there must
  // be a name for each shade. They start with no size, since the place of the hole is not known
  // yet.
  for (std::size_t i = 0; i < hole->shades.size(); ++i) {
    GameObject* shade = Child(names[i], go->transform, {0, 0}, {0, 0});
    AddPicture(shade, "", true)->SetColor({0, 0, 0, 0.6f});
    hole->shades[i] = RectOf(shade);
  }
  // The finger hangs on the host and not on the shade picture, so it can show while the picture is
  // inactive, as the Finger highlight without an overlay needs.
  GameObject* finger = Picture("Finger", host->transform, {0, 0}, {120, 150}, "tutorial_finger")->gameObject;
  hole->fingerAnim = finger;
  go->SetActive(false);
  return hole;
}

// Hints are built inactive and wait for a step callback to show them.
GameObject* Hint(const char* name, engine::Transform* parent, Vector2 at, const char* sprite) {
  GameObject* go = Picture(name, parent, at, {300, 300}, sprite)->gameObject;
  go->SetActive(false);
  return go;
}

// Builds the parts the step tutorials share and links them to the view; the callers then add their
// own pictures. View needs the members filled in here, such as blocker, dialogViews and
// buttonSkips.
template <class View>
View* BuildStepTutorial(GameObject& root) {
  const Layout& layout = TheLayout();
  StretchRect(RectOf(&root));
  auto* view = AddView<View>(root);
  GameObject* blocker = Stretch("Blocker", root.transform);
  AddPicture(blocker, "", true)->SetColor({0, 0, 0, 0});
  view->blocker = blocker;
  view->holeInImage = Overlay(root);
  GameObject* states = Stretch("Dialogs", root.transform);
  view->dialogState = states->AddComponent<StateView>();
  // Each box is a state of its own: showing a state shows the box again after a step without a line hid it.
  for (int i = 0; i < kDialogStates; ++i)
    view->dialogViews.emplace_back(Box(states->transform, layout.boxes[static_cast<std::size_t>(i)].at(), i));
  view->btnNextTop = MakeButton("BtnNextTop", root.transform, layout.nextTop.at(), {240, 110}, "Next");
  view->btnNextTop->gameObject->SetActive(false);
  GameObject* skips = Stretch("Skip", root.transform);
  view->svSkip = skips->AddComponent<StateView>();
  for (int i = 0; i < kDialogStates; ++i) {
    GameObject* state = Stretch(("Skip" + std::to_string(i)).c_str(), skips->transform);
    view->buttonSkips.emplace_back(
        MakeButton("BtnSkip", state->transform, layout.skips[static_cast<std::size_t>(i)].at(), {220, 100}, "Skip"));
  }
  // The parent of all four skip states starts hidden. TendStep switches on this same object when a
  // target stays missing.
  skips->SetActive(false);
  GameObject* question = Child("PopupSkip", root.transform, {0, 0}, {800, 440});
  AddPicture(question, "popup_background", true);
  Label("Question", question->transform, {0, 90}, {700, 120}, 48, "Skip the tutorial?");
  auto* popup = question->AddComponent<PopupSkipTutorial>();
  popup->buttonYes = MakeButton("BtnYes", question->transform, {-190, -120}, {300, 110}, "Yes");
  popup->buttonCancel = MakeButton("BtnCancel", question->transform, {190, -120}, {300, 110}, "Cancel");
  view->popupSkip = popup;
  question->SetActive(false);
  return view;
}

// The three hints share one place because they are used at different times: the tap picture in
// round 1, swipe down in round 6 and swipe up in round 11.
void BuildFishRaceTutorial(GameObject& root) {
  auto* view = BuildStepTutorial<TutorialFishRace>(root);
  const Vector2 at = TheLayout().hint.at();
  view->_goTap = Hint("HintTap", root.transform, at, "hint_tap");
  view->_goSwipeTop = Hint("HintSwipeUp", root.transform, at, "hint_swipe_up");
  view->_goSwipeBot = Hint("HintSwipeDown", root.transform, at, "hint_swipe_down");
}

// The mouth animation changes the sprite of the bear's own image, so that image has to be on the
// same object. The drag arrow stays hidden until it is needed.
void BuildChirashiTutorial(GameObject& root) {
  auto* view = BuildStepTutorial<TutorialChirashi>(root);
  const Layout& layout = TheLayout();
  GameObject* bear = Picture("TalkingBear", root.transform, layout.bear.at(), {200, 200}, "bear_talk_0")->gameObject;
  auto* mouth = bear->AddComponent<Utilities::AutoAnimationUIOnceWithAction>();
  mouth->sprites = {"bear_talk_0", "bear_talk_1"};
  mouth->interval = 0.15f;
  mouth->img = bear->GetComponent<engine::Image>();
  view->listAnimBearTalking.emplace_back(mouth);
  engine::Image* arrowImage = Picture("DragArrow", root.transform, layout.dragArrow.at(), {200, 320}, "tutorial_arrow");
  GameObject* arrow = arrowImage->gameObject;
  arrow->AddComponent<ArrowAnimation>()->arrowImages = {arrowImage};
  arrow->SetActive(false);
  view->animDragChirashiMix = arrow;
}

// The prefab name is made from the view's number, so Fish Race becomes "TutorialView_30005". The
// registration and the catalogue entry must use the same string, or the view would not find its
// prefab.
void Add(Utilities::UI_Manager_System::ViewAssets& assets, ViewId id, engine::Assets::Builder build) {
  const std::string prefab = "TutorialView_" + std::to_string(static_cast<int>(id));
  engine::Assets::RegisterPrefabWith<engine::RectTransform>(prefab, std::move(build));
  assets.views.push_back({id, prefab});
}

}  // namespace

// The caller keeps the waiting time, one per view, and it counts only while a highlighted target
// is missing. A step still to be forced into view is left alone.
void TendStep(TutorialView& view, float& waited) {
  const StepTutorial* step = view.currentStep();
  if (step == nullptr || step->MustForceToShow) {
    waited = 0;
    return;
  }
  const bool highlights = step->HighlightViewighlightView && !step->HighlightViewighlightView->name.empty();
  const bool hooked = highlights && step->HighlightViewighlightView->shouldAddClickEvent;
  // The blocker goes only when there is no line to read and no hooked target. With a highlight it
  // also waits until the target has been found: step 9 of the Fish Race tour keeps it until the
  // harvest button is highlighted, while step 29 loses it at once.
  if (step->Text.empty() && !hooked && (!highlights || view.lastHighlightedTarget) && view.blocker &&
      view.blocker->activeSelf())
    view.blocker->SetActive(false);
  if (!highlights || view.lastHighlightedTarget) {
    waited = 0;
    return;
  }
  DDOL* ddol = DDOL::Instance();
  auto* registry = ddol != nullptr ? dynamic_cast<ViewTutorialMappingController*>(ddol->viewTutorialMappingController.get())
                                   : nullptr;
  const std::string& name = step->HighlightViewighlightView->name;
  // A registered target needs no search, even if it has not been highlighted yet, so the wait
  // starts over.
  if (registry == nullptr || registry->GetTutorialViewByName(name) != nullptr) {
    waited = 0;
    return;
  }
  // A name may be listed more than once with different objects. An entry whose object is not on
  // screen is passed over, and the first one found is registered.
  for (const SceneTarget& target : TheLayout().targets) {
    if (target.name != name) continue;
    if (GameObject* found = GameObject::Find(target.object)) {
      registry->AddMapper(found, name);
      waited = 0;
      return;
    }
  }
  // The old value is kept so that the warning comes once, in the frame that crosses the limit:
  // with 5 seconds, going from 4.99 to 5.01 triggers it, and the next frame starts from 5.01 and
  // does not. Unscaled time keeps counting while the game's time is stopped.
  const float before = waited;
  waited += engine::Time::unscaledDeltaTime();
  if (before < TheLayout().targetPatienceSeconds && waited >= TheLayout().targetPatienceSeconds) {
    engine::Log::Warning("Tutorial " + std::to_string(static_cast<int>(view.Id())) + ": the target \"" + name +
                         "\" is not on screen; the skip button stays so the player can leave the tutorial.");
    // The search goes on in later frames, so a target that appears late is still registered after
    // this.
    if (view.svSkip) view.svSkip->gameObject->SetActive(true);
    if (view.blocker) view.blocker->SetActive(true);
  }
}

void RegisterMiniGameTutorialViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  Add(assets, ViewId::Tutorial_FishRace, BuildFishRaceTutorial);
  Add(assets, ViewId::Tutorial_Chirashi, BuildChirashiTutorial);
}

}  // namespace Intro
