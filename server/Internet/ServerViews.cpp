/*
 * Builds the no-internet view and the slow-connection indicator in code and registers each builder
 * under its prefab name. Registration only hands over the functions; a builder receives an empty
 * root, adds the children and components, and stores the references the view's own component works
 * with. RegisterServerViews therefore has to run before either prefab is asked for by name.
 */
#include "server/Internet/ServerViews.h"

#include "engine/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "server/Internet/NoInternetView.h"
#include "server/Internet/SlowInternetConnectionChecker.h"

namespace Internet {

namespace {

// The child is created with a RectTransform as its transform, which is what makes the static_cast
// here and the one for the retry button valid.
engine::GameObject* UiChild(const char* name, engine::GameObject& parent, engine::Vector2 size) {
  engine::GameObject* child = engine::GameObject::CreateWith<engine::RectTransform>(name, parent.transform);
  static_cast<engine::RectTransform*>(child->transform)->SetSizeDelta(size);
  return child;
}

void BuildNoInternetView(engine::GameObject& root) {
  root.name = kNoInternetViewPrefab;
  // Hidden until the view manager shows it: its check starts when it becomes active.
  root.SetActive(false);
  // The view does not search for its parts: canvasGroup and btnRetry are filled in here, so a
  // rebuilt layout must keep setting both.
  auto* view = root.AddComponent<NoInternetView>();
  view->canvasGroup = root.AddComponent<engine::CanvasGroup>();

  // A dimmed backdrop that takes every tap, the message and the Retry button.
  engine::GameObject* backdrop = UiChild("Backdrop", root, {1080, 1920});
  backdrop->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
  engine::GameObject* message = UiChild("TxtMessage", root, {800, 200});
  message->AddComponent<engine::Text>()->SetText("No internet connection. Please check your network.");
  engine::GameObject* retry = UiChild("BtnRetry", root, {320, 120});
  static_cast<engine::RectTransform*>(retry->transform)->SetAnchoredPosition({0, -200});
  retry->AddComponent<engine::Image>();
  view->btnRetry = retry->AddComponent<engine::Button>();
  // Parented to the button, not the root, so the label follows the button's offset of -200 and
  // matches its 320 by 120 size.
  engine::GameObject* label = UiChild("TxtRetry", *retry, {320, 120});
  label->AddComponent<engine::Text>()->SetText("Retry");
}

void BuildSlowConnection(engine::GameObject& root) {
  root.name = kSlowConnectionPrefab;
  auto* checker = root.AddComponent<SlowInternetConnectionChecker>();
  engine::GameObject* icon = UiChild("IconSlowConnection", root, {96, 96});
  auto* anim = icon->AddComponent<SlowInternetConnectionAnim>();
  anim->_imgIcon = icon->AddComponent<engine::Image>();
  // The checker gets the whole icon object, while the animation on that object gets its Image.
  checker->iconSlowConnection = icon;
}

}  // namespace

void RegisterServerViews() {
  engine::Assets::RegisterPrefab(kNoInternetViewPrefab, BuildNoInternetView);
  engine::Assets::RegisterPrefab(kSlowConnectionPrefab, BuildSlowConnection);
}

}  // namespace Internet
