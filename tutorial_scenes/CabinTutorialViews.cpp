// The cabin tutorial's prefab, on the step tutorial's parts: the input
// blocker, the darkening layer, the hole overlay with its four shades and the
// finger, the three dialog boxes (places from content/tutorial/windows.json)
// with the talking bear, the next button on top, the three skip-button
// states, the skip question and the drag-up hint.
#include <memory>

#include "engine/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Pictures/Picture.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "tutorial/DialogView.h"
#include "tutorial/HoleInImage.h"
#include "tutorial/TutorialWindows.h"
#include "tutorial_scenes/CabinTutorial.h"

using engine::GameObject;
using namespace ViewBuilder;

namespace Intro {
namespace {

constexpr const char* kPrefab = "TutorialView_30006";
const TextStyle kSpeech{.alignment = engine::TextAnchor::UpperLeft, .color = engine::Color{0.15f, 0.12f, 0.1f, 1}};
// Shared by the four shades around the hole and the full-screen Black layer, so both darken the
// scene by the same 60 percent.
const engine::Color kShade{0, 0, 0, 0.6f};

// Makes a new 540 by 960 texture on each call, with four bytes per pixel all set to 255, so every
// pixel starts fully opaque. That is 540 * 960 * 4 = 2,073,600 bytes; if the size changes, the
// three fields must change together.
std::shared_ptr<const Utilities::Texture2D> OpaqueOverlay() {
  auto texture = std::make_shared<Utilities::Texture2D>();
  texture->width = 540;
  texture->height = 960;
  texture->pixels.assign(static_cast<std::size_t>(540 * 960 * 4), 255);
  return texture;
}

// Builds the hole overlay inactive and returns its component for the view to drive. The overlay's
// own image has alpha 0, so the darkening the player sees comes from the shades and not from this
// picture.
HoleInImage* Overlay(engine::Transform* parent) {
  GameObject* go = Stretch("Overlay", parent);
  engine::Image* image = AddPicture(go, "", true);
  image->SetColor({0, 0, 0, 0});
  auto* hole = go->AddComponent<HoleInImage>();
  hole->image = image;
  hole->originalTexture = OpaqueOverlay();
  hole->holeShape = HoleShape::Box;
  hole->padding = 10;
  const char* names[] = {"ShadeLeft", "ShadeRight", "ShadeBelow", "ShadeAbove"};
  // The names run left, right, below, above in step with the indexes of hole->shades, so the array
  // needs a name for each shade. The shades are made with zero size and cover nothing until they
  // are resized.
  for (std::size_t i = 0; i < hole->shades.size(); ++i) {
    engine::Image* shade = Picture(names[i], go->transform, {0, 0}, {0, 0}, "tutorial_shade");
    shade->SetColor(kShade);
    hole->shades[i] = RectOf(shade->gameObject);
  }
  go->AddComponent<AlphaRaycastFilter>()->overlay = hole;
  // The finger hangs under the overlay's parent, not under the overlay, so switching the overlay
  // off below does not hide it.
  hole->fingerAnim = Picture("Finger", parent, {0, 0}, {110, 150}, "tutorial_finger")->gameObject;
  go->SetActive(false);
  return hole;
}

// Builds one dialog box and returns it for dialogViews. The named outer object fills the parent
// while the panel inside it sits at the given place, so a whole box can be switched through its
// outer object. It also adds the box's bear to the view's listAnimBearTalking, which therefore has
// the same order as dialogViews.
DialogView* Box(const char* name, engine::Transform* parent, engine::Vector2 at, TutorialCabin* view) {
  GameObject* state = Stretch(name, parent);
  GameObject* go = Child("Dialog", state->transform, at, {1000, 420});
  AddPicture(go, "dialog_panel", true);
  auto* box = go->AddComponent<DialogView>();
  box->textComponent = Label("Text", go->transform, {0, 10}, {900, 300}, 42, "", kSpeech);
  box->maxLines = 5;
  // The typewriter sits on the text's own object and writes into that same label; the box reaches
  // it through typewriterMessage.
  auto* writer = box->textComponent->gameObject->AddComponent<TextTypewriter>();
  writer->label = box->textComponent;
  box->typewriterMessage = writer;
  box->arrowForMessage = Picture("Arrow", go->transform, {440, -160}, {60, 60}, "dialog_arrow")->gameObject;
  box->arrowForMessage->SetActive(false);
  box->btnNextDialog = MakeButton("BtnNextDialog", go->transform, {330, -160}, {240, 90}, "Next");
  GameObject* bear = Picture("TalkingBear", go->transform, {-380, 290}, {200, 200}, "bear_talk_0")->gameObject;
  auto* talk = bear->AddComponent<Utilities::AutoAnimationUIOnceWithAction>();
  talk->sprites = {"bear_talk_0", "bear_talk_1"};
  talk->interval = 0.15f;
  talk->img = bear->GetComponent<engine::Image>();
  view->listAnimBearTalking.emplace_back(talk);
  return box;
}

// Fills the prefab's root and hands each part to the view's fields. The dark layer, the hole
// overlay, the top next button, the skip states, the drag-up hint and the skip question all start
// inactive, so a step has to switch on what it needs.
void BuildCabinTutorial(GameObject& root) {
  StretchRect(RectOf(&root));
  auto* view = AddView<TutorialCabin>(root);
  const TutorialLayout& layout = TutorialLayoutOf(ViewId::Tutorial_Cabin);
  GameObject* blocker = Stretch("Blocker", root.transform);
  AddPicture(blocker, "", true)->SetColor({0, 0, 0, 0});
  view->blocker = blocker;
  view->_black = Stretch("Black", root.transform);
  AddPicture(view->_black.get(), "tutorial_shade", false)->SetColor(kShade);
  view->_black->SetActive(false);
  view->holeInImage = Overlay(root.transform);
  GameObject* boxes = Stretch("DialogBoxes", root.transform);
  view->dialogState = boxes->AddComponent<StateView>();
  for (std::size_t i = 0; i < 3; ++i) {
    // A layout with fewer than three boxes falls back to (0, -640) for the rest: with two entries,
    // Box2 lands there. The skip loop below uses the same fallback, and the two must stay equal or
    // a button drifts away from its box.
    const engine::Vector2 at = i < layout.boxes.size() ? layout.boxes[i] : engine::Vector2{0, -640};
    view->dialogViews.emplace_back(Box(("Box" + std::to_string(i)).c_str(), boxes->transform, at, view));
  }
  view->btnNextTop = MakeButton("BtnNextTop", root.transform, {0, 200}, {300, 110}, "Next", {}, kBottom);
  view->btnNextTop->gameObject->SetActive(false);
  GameObject* skips = Stretch("SkipStates", root.transform);
  view->svSkip = skips->AddComponent<StateView>();
  // Right above the dialog boxes' place, clear of the shop's tabs and the
  // edit buttons at the top and of the storage bar at the bottom.
  for (int i = 0; i < 3; ++i) {
    GameObject* state = Stretch(("Skip" + std::to_string(i)).c_str(), skips->transform);
    const engine::Vector2 box = static_cast<std::size_t>(i) < layout.boxes.size() ? layout.boxes[static_cast<std::size_t>(i)]
                                                                                 : engine::Vector2{0, -640};
    // The height is the box's centre plus half its 420 height, a gap of 20 and half the button's
    // 100 height. For a box at y -640 that gives -640 + 280 = -360. Only y follows the layout; x
    // stays at 400.
    view->buttonSkips.emplace_back(
        MakeButton("BtnSkip", state->transform, {400, box.y + 210 + 20 + 50}, {220, 100}, "Skip"));
  }
  // Switching off the common parent hides all three skip states at once, whichever of them is
  // selected.
  skips->SetActive(false);
  view->_goUp = Picture("DragUpHint", root.transform, {0, -420}, {160, 220}, "tutorial_drag_up")->gameObject;
  view->_goUp->SetActive(false);
  GameObject* popup = Child("PopupSkip", root.transform, {0, 0}, {820, 480});
  AddPicture(popup, "popup_background", true);
  Label("Question", popup->transform, {0, 90}, {720, 180}, 46, "Skip the tutorial?");
  auto* skip = popup->AddComponent<PopupSkipTutorial>();
  skip->buttonYes = MakeButton("BtnYes", popup->transform, {-190, -150}, {300, 120}, "Yes");
  skip->buttonCancel = MakeButton("BtnCancel", popup->transform, {190, -150}, {300, 120}, "Cancel");
  view->popupSkip = skip;
  popup->SetActive(false);
}

}  // namespace
}  // namespace Intro

// Registers the builder under kPrefab and lists the view id with that same name. Both lines must
// use the same constant, since the name is what ties the catalogue entry to the prefab. The
// builder is handed over here, not run.
void RegisterCabinTutorialView(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<engine::RectTransform>(Intro::kPrefab, Intro::BuildCabinTutorial);
  assets.views.push_back({ViewId::Tutorial_Cabin, Intro::kPrefab});
}
