/*
 * Supplies the parts from which tutorial scenes are put together: step windows, the skip window,
 * pointers and a touch blocker. Window texts and layouts come from windows.json, read once and
 * looked up by view id. Windows, pointers and the blocker are built hidden, and a scene shows them
 * when their step comes. Lookups by step give null for an unknown step, and the show, hide and
 * typing helpers accept null, so a scene can chain them without checks.
 */
#include "tutorial/TutorialWindows.h"

#include <initializer_list>
#include <string>

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Services.h"
#include "frame/Views/ViewBuilder.h"
#include "server/DataManager.h"
#include "tutorial/DialogView.h"
#include "tutorial/TutorialContent.h"

using namespace ViewBuilder;

namespace Intro {

namespace {

struct ViewWindows {
  int view = 0;
  std::vector<StepWindowText> windows;
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("view", &ViewWindows::view), Field("windows", &ViewWindows::windows)};
  }
};

struct WindowsFile {
  std::vector<ViewWindows> views;
  std::vector<TutorialLayout> layouts;
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("views", &WindowsFile::views), Field("layouts", &WindowsFile::layouts)};
  }
};

// Loaded on first use and kept. A failed read is logged once and leaves both lists empty, so the
// lookups below fall back to their defaults.
const WindowsFile& File() {
  static const WindowsFile file = [] {
    try {
      return engine::json::ReadPlain<WindowsFile>(tutorialcontent::FileText("windows.json"));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Tutorials: the tutorial windows file windows.json cannot be read: ") +
                         e.what());
    }
    return WindowsFile{};
  }();
  return file;
}

const TextStyle kSpeech{.alignment = engine::TextAnchor::UpperLeft, .color = engine::Color{0.15f, 0.12f, 0.1f, 1}};

// Opacity and input change together, so a window that is faded out does not go on catching taps. A
// window without a CanvasGroup is left alone.
void SetGroup(engine::ToggleWindow* window, bool open) {
  auto* group = window->gameObject->GetComponent<engine::CanvasGroup>();
  if (group == nullptr) return;
  group->alpha = open ? 1.0f : 0.0f;
  group->interactable = open;
  group->blocksRaycasts = open;
}

}  // namespace

// The first entry with this id wins. The result refers to static data, either the file's or the
// empty list, so the reference stays valid.
const std::vector<StepWindowText>& StepWindowsOf(ViewId view) {
  static const std::vector<StepWindowText> none;
  for (const ViewWindows& v : File().views) {
    if (v.view == static_cast<int>(view)) return v.windows;
  }
  return none;
}

// A view without a layout gets a default-made TutorialLayout, not an error.
const TutorialLayout& TutorialLayoutOf(ViewId view) {
  static const TutorialLayout none;
  for (const TutorialLayout& l : File().layouts) {
    if (l.view == static_cast<int>(view)) return l;
  }
  return none;
}

// The object is activated before the window is turned on, since BuildStepWindow leaves it
// inactive. A null window also skips the extra object.
void ShowStepWindow(engine::ToggleWindow* window, engine::GameObject* activate) {
  if (window == nullptr) return;
  window->gameObject->SetActive(true);
  window->TurnOn();
  SetGroup(window, true);
  if (activate != nullptr) activate->SetActive(true);
}

// The window's own object stays active unless the caller passes it as the second argument, as the
// build functions do.
void HideStepWindow(engine::ToggleWindow* window, engine::GameObject* deactivate) {
  if (window == nullptr) return;
  SetGroup(window, false);
  window->SetOnInstantly(false);
  if (deactivate != nullptr) deactivate->SetActive(false);
}

BuiltStepWindow BuildStepWindow(engine::Transform* parent, const StepWindowText& text, bool typed) {
  const std::string name = "Dialog" + std::to_string(text.step);
  engine::GameObject* go = Child(name.c_str(), parent, text.at, text.size);
  AddPicture(go, "dialog_panel", true);
  go->AddComponent<engine::CanvasGroup>();
  BuiltStepWindow built;
  built.window = go->AddComponent<engine::ToggleWindow>();
  const float w = text.size.x;
  const float h = text.size.y;
  // With a button the text gives up height and moves up by 40. For a height of 500 the text is 300
  // high and spans 190 to -110, while the button, centred at -170, reaches up to -115. Without a
  // button it is centred with 30 free above and below. The height must therefore exceed 200 when
  // there is a button.
  const float textHeight = text.button.empty() ? h - 60 : h - 200;
  engine::Text* label = Label("Text", go->transform, {0, text.button.empty() ? 0.0f : 40.0f}, {w - 80, textHeight}, 42,
                              typed ? "" : text.text, kSpeech);
  // A typed window starts blank and its text is not stored here; the caller has to pass it to
  // TypeInto with the returned writer.
  if (typed) {
    built.writer = label->gameObject->AddComponent<TextTypewriter>();
    built.writer->label = label;
  }
  // A window the scene closes (a tap on the map or the spot) has no button.
  if (!text.button.empty())
    built.button = MakeButton("BtnClose", go->transform, {0, -h / 2 + 80}, {300, 110}, text.button);
  HideStepWindow(built.window, go);
  return built;
}

BuiltSkipWindow BuildSkipWindow(engine::Transform* parent) {
  engine::GameObject* go = Child("SkipWindow", parent, {0, 0}, {820, 480});
  AddPicture(go, "popup_background", true);
  go->AddComponent<engine::CanvasGroup>();
  BuiltSkipWindow built;
  built.window = go->AddComponent<engine::ToggleWindow>();
  Label("Question", go->transform, {0, 90}, {720, 180}, 46, "Skip the tutorial?");
  // The buttons are 300 wide and centred at -190 and 190, which leaves a gap of 80 between them.
  built.yes = MakeButton("BtnYesSkip", go->transform, {-190, -150}, {300, 120}, "Yes");
  built.cancel = MakeButton("BtnCancelSkip", go->transform, {190, -150}, {300, 120}, "Cancel");
  HideStepWindow(built.window, go);
  return built;
}

engine::Button* SkipButton(engine::Transform* parent) {
  // Below the HUD's top row, clear of its buttons.
  return MakeButton("BtnSkip", parent, {-40, -330}, {220, 100}, "Skip", {}, kTopRight, kTopRight);
}

// Fully transparent and inactive at first, so it has no effect until the scene activates it.
engine::GameObject* TouchBlocker(engine::Transform* parent) {
  engine::GameObject* go = Stretch("TouchBlocker", parent);
  AddPicture(go, "", true)->SetColor({0, 0, 0, 0});
  go->SetActive(false);
  return go;
}

// True means this call cut short a text still being typed, so the caller can count the tap as used
// and stay on the step. A finished text or a null writer gives false.
bool CompleteTyping(TextTypewriter* writer) {
  if (writer == nullptr || !writer->isTyping()) return false;
  writer->SkipTypewriter();
  return true;
}

void TypeInto(TextTypewriter* writer, const char* text) {
  if (writer != nullptr) writer->ShowText(text);
}

engine::GameObject* Pointer(const char* name, engine::Transform* parent, engine::Vector2 at) {
  engine::GameObject* go = Picture(name, parent, at, {140, 140}, "tutorial_pointer")->gameObject;
  go->SetActive(false);
  return go;
}

// Null for a step without a window, which ShowStepWindow and HideStepWindow accept.
engine::ToggleWindow* StepWindowSet::DialogOf(int step) const {
  auto it = dialogs.find(step);
  return it != dialogs.end() ? it->second.get() : nullptr;
}

TextTypewriter* StepWindowSet::WriterOf(int step) const {
  auto it = writers.find(step);
  return it != writers.end() ? it->second.get() : nullptr;
}

// Makes a pair of pointers for each of two consecutive steps, both pairs at the same two places.
// With firstStep 3 the names end in 3 and 4, as in "PointerRestaurant3" and "PointerKitchen4".
void MapButtonPointers::Build(engine::Transform* parent, const TutorialLayout& layout, int firstStep) {
  auto name = [](const char* side, int step) { return std::string("Pointer") + side + std::to_string(step); };
  restaurantFirst = Pointer(name("Restaurant", firstStep).c_str(), parent, layout.pointerRestaurant);
  kitchenFirst = Pointer(name("Kitchen", firstStep).c_str(), parent, layout.pointerKitchen);
  restaurantSecond = Pointer(name("Restaurant", firstStep + 1).c_str(), parent, layout.pointerRestaurant);
  kitchenSecond = Pointer(name("Kitchen", firstStep + 1).c_str(), parent, layout.pointerKitchen);
}

void MapButtonPointers::Hide() {
  for (auto* p : {restaurantFirst.get(), kitchenFirst.get(), restaurantSecond.get(), kitchenSecond.get()}) {
    if (p != nullptr) p->SetActive(false);
  }
}

// Hides all four first, so the other step's pair cannot stay visible, then shows one pointer of
// the chosen pair. Without game data the player counts as not being in the kitchen, and the
// restaurant pointer is shown.
void MapButtonPointers::Show(bool second) {
  Hide();
  const DataManager* data = Data();
  const bool atKitchen = data != nullptr && data->isAtKitchen;
  engine::GameObject* restaurant = second ? restaurantSecond.get() : restaurantFirst.get();
  engine::GameObject* kitchen = second ? kitchenSecond.get() : kitchenFirst.get();
  if (restaurant != nullptr) restaurant->SetActive(!atKitchen);
  if (kitchen != nullptr) kitchen->SetActive(atKitchen);
}

}  // namespace Intro
