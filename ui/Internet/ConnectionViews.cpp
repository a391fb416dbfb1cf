#include "ui/Internet/ConnectionViews.h"

#include "engine/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/ViewBuilder.h"
#include "ui/Internet/NoInternetView.h"
#include "ui/Internet/SlowInternetConnectionChecker.h"

namespace Internet {

namespace {

using namespace ViewBuilder;

constexpr TextStyle kInkText{.color = engine::Color{0.12f, 0.31f, 0.42f, 1.0f}};

void BuildNoInternetView(engine::GameObject& root) {
  root.name = kNoInternetViewPrefab;
  // Hidden until the view manager shows it: its check starts when it becomes active.
  root.SetActive(false);
  auto* view = AddView<NoInternetView>(root);

  // A dimmed backdrop that takes every tap, and a panel with what the last
  // check found and the Retry button.
  engine::GameObject* backdrop = Child("Backdrop", root.transform, {0, 0}, {1080, 1920});
  backdrop->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
  engine::GameObject* panel = Child("Panel", root.transform, {0, 0}, {860, 620});
  AddPicture(panel, "popup_background");
  Picture("Icon", panel->transform, {0, 205}, {120, 120}, "icon_no_connection");
  Label("Title", panel->transform, {0, 95}, {760, 80}, 50, "Connection lost", kInkText);
  engine::Text* message = Label("TxtMessage", panel->transform, {0, -35}, {760, 160}, 36,
                                NoInternetView::MESSAGE_CHECKING, kInkText);
  message->SetWordWrap(true);
  view->txtStatus = message;
  view->btnRetry = MakeButton("BtnRetry", panel->transform, {0, -210}, {320, 120}, "Retry");
}

void BuildSlowConnection(engine::GameObject& root) {
  root.name = kSlowConnectionPrefab;
  // Over the whole screen, taking no taps; the icon sits near the top right
  // corner, beside the HUD's right menu button and clear of its counters.
  StretchRect(RectOf(&root));
  auto* checker = root.AddComponent<SlowInternetConnectionChecker>();
  engine::GameObject* icon = Child("IconSlowConnection", root.transform, {-250, -170}, {96, 96}, kTopRight);
  auto* anim = icon->AddComponent<SlowInternetConnectionAnim>();
  anim->_imgIcon = AddPicture(icon, "icon_slow_connection", false);
  checker->iconSlowConnection = icon;
}

}  // namespace

void RegisterConnectionViews() {
  engine::Assets::RegisterPrefab(kNoInternetViewPrefab, BuildNoInternetView);
  engine::Assets::RegisterPrefabWith<engine::RectTransform>(kSlowConnectionPrefab, BuildSlowConnection);
}

}  // namespace Internet
