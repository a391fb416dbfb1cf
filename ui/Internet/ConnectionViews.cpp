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

void BuildNoInternetView(engine::GameObject& root) {
  root.name = kNoInternetViewPrefab;
  // Hidden until the view manager shows it: its check starts when it becomes active.
  root.SetActive(false);
  auto* view = AddView<NoInternetView>(root);

  // A dimmed backdrop that takes every tap, the message and the Retry button.
  engine::GameObject* backdrop = Child("Backdrop", root.transform, {0, 0}, {1080, 1920});
  backdrop->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
  engine::GameObject* message = Child("TxtMessage", root.transform, {0, 0}, {800, 200});
  message->AddComponent<engine::Text>()->SetText("No internet connection. Please check your network.");
  engine::GameObject* retry = Child("BtnRetry", root.transform, {0, -200}, {320, 120});
  retry->AddComponent<engine::Image>();
  view->btnRetry = retry->AddComponent<engine::Button>();
  engine::GameObject* label = Child("TxtRetry", retry->transform, {0, 0}, {320, 120});
  label->AddComponent<engine::Text>()->SetText("Retry");
}

void BuildSlowConnection(engine::GameObject& root) {
  root.name = kSlowConnectionPrefab;
  auto* checker = root.AddComponent<SlowInternetConnectionChecker>();
  engine::GameObject* icon = Child("IconSlowConnection", root.transform, {0, 0}, {96, 96});
  auto* anim = icon->AddComponent<SlowInternetConnectionAnim>();
  anim->_imgIcon = icon->AddComponent<engine::Image>();
  checker->iconSlowConnection = icon;
}

}  // namespace

void RegisterConnectionViews() {
  engine::Assets::RegisterPrefab(kNoInternetViewPrefab, BuildNoInternetView);
  engine::Assets::RegisterPrefab(kSlowConnectionPrefab, BuildSlowConnection);
}

}  // namespace Internet
