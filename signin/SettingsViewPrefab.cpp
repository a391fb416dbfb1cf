// The settings view's prefab: a centred panel with the title and close
// button on top, the two volume rows, the three window buttons, and the
// three windows over the lower part of the panel (each off until its button
// turns it on; the gift-code window holds the reward window).
#include <string>
#include <utility>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/CommonViews.h"
#include "frame/Widgets/RewardWindow.h"
#include "signin/DeleteAccountWindow.h"
#include "signin/LogoutWindow.h"
#include "signin/RedemptionCodeInputWindow.h"
#include "signin/SettingsView.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;

namespace {

// Canvas units (a 1080 x 1920 portrait reference). The panel is 1020 x 1340;
// its rows never overlap, and every caption fits its box on one line (the
// window texts wrap inside theirs).
constexpr Vector2 kPanelSize{1020, 1340};
constexpr Vector2 kWindowSize{860, 760};
constexpr Vector2 kWindowPosition{0, -200};
constexpr engine::Color kWarningColour{0.85f, 0.15f, 0.15f, 1.0f};
constexpr engine::Color kPlaceholderColour{0.55f, 0.55f, 0.55f, 1.0f};

// Texts on the white panels are in dark ink.
constexpr engine::Color kInk{0.12f, 0.31f, 0.42f, 1.0f};
constexpr TextStyle kInkText{.color = kInk};

constexpr ButtonStyle kButton{.fontSize = 44.0f};
constexpr TextStyle kRowCaption{.alignment = engine::TextAnchor::MiddleLeft, .color = kInk};
constexpr InputStyle kCodeInput{.sprite = "input_background",
                                .text = {.alignment = engine::TextAnchor::MiddleLeft, .color = kInk},
                                .hintColor = kPlaceholderColour};

engine::Button* CloseButton(engine::Transform* parent, Vector2 parentSize) {
  const Vector2 size{100, 100};
  return MakeButton("BtnClose", parent, {parentSize.x / 2 - 70, parentSize.y / 2 - 70}, size, "X", {.fontSize = 48.0f});
}

// A volume row: the name on the left, the slider on the right.
engine::Slider* VolumeRow(const char* name, const char* caption, engine::Transform* parent, float y) {
  GameObject* row = Child(name, parent, {0, y}, {860, 110});
  Label("Label", row->transform, {-255, 0}, {330, 90}, 42, caption, kRowCaption);
  GameObject* go = Child("Slider", row->transform, {180, 0}, {480, 60});
  auto* slider = go->AddComponent<engine::Slider>();
  slider->targetGraphic = AddPicture(go, "slider_background");

  GameObject* fill = GameObject::CreateWith<RectTransform>("Fill", go->transform);
  RectOf(fill)->SetAnchors({0, 0}, {0, 1});
  RectOf(fill)->SetSizeDelta({0, 0});
  AddPicture(fill, "slider_fill", false);
  slider->fillRect = RectOf(fill);

  GameObject* handle = GameObject::CreateWith<RectTransform>("Handle", go->transform);
  RectOf(handle)->SetAnchors({0, 0}, {0, 1});
  RectOf(handle)->SetSizeDelta({60, 30});
  AddPicture(handle, "slider_handle", false);
  slider->handleRect = RectOf(handle);
  return slider;
}

// The window's object with its panel picture, title and close button.
template <class W>
W* WindowRoot(const char* name, engine::Transform* parent, const char* title) {
  GameObject* go = Child(name, parent, kWindowPosition, kWindowSize);
  AddPicture(go, "popup_background");
  auto* window = go->AddComponent<W>();
  Label("Title", go->transform, {-40, kWindowSize.y / 2 - 70}, {620, 90}, 50, title, kInkText);
  window->buttonClose = CloseButton(go->transform, kWindowSize);
  return window;
}

engine::Text* WarningLabel(engine::Transform* parent, float y) {
  engine::Text* warning = Label("Warning", parent, {0, y}, {760, 120}, 34);
  warning->SetWordWrap(true);
  warning->SetColor(kWarningColour);
  return warning;
}

LogoutWindow* BuildLogoutWindow(engine::Transform* parent) {
  auto* window = WindowRoot<LogoutWindow>("LogoutWindow", parent, "Log out");
  engine::Text* question =
      Label("Message", window->transform, {0, 120}, {760, 150}, 40, "Do you want to log out?", kInkText);
  question->SetWordWrap(true);
  window->warningText = WarningLabel(window->transform, -50);
  window->buttonLogout = MakeButton("BtnLogout", window->transform, {0, -250}, {420, 130}, "Log out", kButton);
  return window;
}

DeleteAccountWindow* BuildDeleteAccountWindow(engine::Transform* parent) {
  auto* window = WindowRoot<DeleteAccountWindow>("DeleteAccountWindow", parent, "Delete account");
  engine::Text* question = Label("Message", window->transform, {0, 120}, {760, 150}, 36,
                                 "Your account and all your progress will be deleted. This cannot be undone.", kInkText);
  question->SetWordWrap(true);
  window->warningText = WarningLabel(window->transform, -50);
  window->buttonDelete = MakeButton("BtnDelete", window->transform, {0, -250}, {420, 130}, "Delete", kButton);
  return window;
}

RedemptionCodeInputWindow* BuildRedemptionWindow(engine::Transform* parent) {
  auto* window = WindowRoot<RedemptionCodeInputWindow>("RedemptionCodeInputWindow", parent, "Gift code");

  window->redemptionTextInputField = MakeInput("CodeInput", window->transform, {0, 120}, {700, 120}, 44,
                                               RedemptionCodeInputWindow::PLACEHOLDER, kCodeInput);

  window->inputFieldWarning = WarningLabel(window->transform, -50);
  window->buttonSubmit = MakeButton("BtnSubmit", window->transform, {0, -250}, {420, 130}, "Submit", kButton);

  // Last, so that it draws over the window while it lists the rewards.
  window->windowReward = BuildRewardWindow(window->transform);
  return window;
}

void BuildSettings(GameObject& root) {
  Place(&root, {0, 0}, kPanelSize);
  AddPicture(&root, "popup_background");
  auto* view = AddView<MainSettingView>(root);

  Label("Title", root.transform, {-40, kPanelSize.y / 2 - 70}, {620, 90}, 56, "Settings", kInkText);
  view->buttonClose = CloseButton(root.transform, kPanelSize);

  view->sliderVolume_Bgm = VolumeRow("MusicVolume", "Music", root.transform, 440);
  view->sliderVolume_Sfx = VolumeRow("EffectsVolume", "Sound effects", root.transform, 300);

  view->buttonRedemption = MakeButton("BtnRedemption", root.transform, {0, 110}, {600, 140}, "Gift code", kButton);
  view->buttonLogout = MakeButton("BtnLogout", root.transform, {0, -70}, {600, 140}, "Log out", kButton);
  view->buttonDeleteAccount =
      MakeButton("BtnDeleteAccount", root.transform, {0, -250}, {600, 140}, "Delete account", kButton);

  view->windowRedemptionInput = BuildRedemptionWindow(root.transform);
  view->windowLogout = BuildLogoutWindow(root.transform);
  view->windowDeleteAccount = BuildDeleteAccountWindow(root.transform);
}

}  // namespace

void RegisterSettingsViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<RectTransform>(SettingsViewPrefabs::MainSetting, BuildSettings);
  assets.views.push_back({ViewId::MainSettingView, SettingsViewPrefabs::MainSetting});
}
