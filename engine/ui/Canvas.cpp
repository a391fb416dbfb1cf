/*
 * Canvases register with the UI context when enabled, and two passes work from that list.
 * UpdateCanvasesAndLayout fits root canvases to the screen, then places the rects below them, then
 * rebuilds layout groups from the outside in, since each stage needs the sizes set by the one
 * before. CollectDrawGroups walks the same roots and sorts their graphics into groups by drawing
 * order. Canvas groups stand apart: their effective values are worked out by walking up the
 * parents on each query.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIContext.h"

namespace engine {

namespace {

Canvas* EnabledCanvasOn(const GameObject* go) {
  for (Canvas* c : go->GetComponents<Canvas>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

Canvas* ParentCanvas(const Canvas* c) {
  // The walk starts at the parent, so a canvas never finds itself or another canvas on its own
  // object.
  for (Transform* t = c->transform->parent(); t != nullptr; t = t->parent()) {
    if (Canvas* p = EnabledCanvasOn(t->gameObject)) return p;
  }
  return nullptr;
}

void EnsurePlacedBelow(Transform* t) {
  if (auto* rt = dynamic_cast<RectTransform*>(t)) rt->EnsurePlaced();
  // Parents are placed before their children. The child count is read afresh each round, so the
  // index stays in bounds even if placing a rect changes the list.
  for (std::size_t i = 0; i < t->children().size(); ++i) EnsurePlacedBelow(t->children()[i]);
}

int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p != nullptr; p = p->parent()) ++d;
  return d;
}

// Walks the tree depth first, parents before children, which puts children's graphics on top. The
// target group is passed as an index because push_back may move the vector's elements and would
// leave a reference dangling.
void CollectInto(GameObject* go, Canvas* root, std::size_t groupIndex, std::vector<detail::DrawGroup>& groups) {
  if (!go->activeInHierarchy()) return;
  for (Graphic* g : go->GetComponents<Graphic>()) {
    if (g->enabled()) groups[groupIndex].graphics.push_back(g);
  }
  for (std::size_t i = 0; i < go->transform->children().size(); ++i) {
    GameObject* child = go->transform->children()[i]->gameObject;
    if (!child->activeInHierarchy()) continue;
    Canvas* nested = EnabledCanvasOn(child);
    // With children A, N and B, where N is a canvas that overrides sorting, A and B go to the
    // current group and N's subtree to a new one, so B does not split the parent's group in two.
    // The new group takes its overlay flag from the root, not from N's own render mode.
    if (nested != nullptr && nested->overrideSorting) {
      detail::DrawGroup g;
      g.canvas = nested;
      g.root = root;
      g.overlay = root->renderMode == RenderMode::ScreenSpaceOverlay;
      g.order = nested->sortingOrder;
      groups.push_back(std::move(g));
      CollectInto(child, root, groups.size() - 1, groups);
    } else {
      CollectInto(child, root, groupIndex, groups);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- Canvas

float Canvas::scaleFactor() const { return scaleFactor_; }
// The floor keeps the factor positive, as DriveToScreen divides by it. Zero, negative values and
// NaN all end up at 1e-4, since the comparison is false for them.
void Canvas::SetScaleFactor(float factor) { scaleFactor_ = factor > 1e-4f ? factor : 1e-4f; }

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::EnabledOn(const GameObject& go) {
  for (Canvas* c : go.GetComponents<Canvas>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = ParentCanvas(c)) c = p;
  return const_cast<Canvas*>(c);
}

Camera* Canvas::eventCamera() const {
  // Render mode and camera are read from the root, so a nested canvas's own settings for them have
  // no effect here.
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (root->worldCamera) return root->worldCamera.get();
  return Camera::main();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform); }

int Canvas::renderOrder() const {
  if (overrideSorting) return sortingOrder;
  // Recurses upwards until a canvas overrides sorting or has no parent canvas; that one's
  // sortingOrder is the answer.
  if (Canvas* p = ParentCanvas(this)) return p->renderOrder();
  return sortingOrder;
}

void Canvas::OnEnable() {
  detail::UIContext::Register(detail::UI().canvases, this);
  // Driving a root at once gives it its screen size before the next UI step comes round.
  if (isRootCanvas()) DriveToScreen();
}

void Canvas::OnDisable() {
  if (auto* ui = detail::UIIfPresent()) detail::UIContext::Unregister(ui->canvases, this);
}

void Canvas::DriveToScreen() {
  // The scaler goes first because the scale factor it sets is read below.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) scaler->Apply();
  if (renderMode != RenderMode::ScreenSpaceOverlay) return;
  RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float s = scaleFactor_;
  // Each property is written only when it differs, so a canvas that already fits gets no setter
  // calls.
  if (rt->localScale() != Vector3{s, s, 1}) rt->SetLocalScale({s, s, 1});
  if (rt->localEulerZ() != 0) rt->SetLocalEulerZ(0);
  if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
  // On a 1920 x 1080 screen with factor 2 the size is 960 x 540 canvas units, which the scale of 2
  // brings back to 1920 x 1080 pixels. The anchors are brought together before the size is set,
  // because sizeDelta is the full size only when they coincide.
  const Vector2 size{w / s, h / s};
  if (rt->anchorMin() != rt->anchorMax()) rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  // Centred on the screen, whatever the object sits under.
  const Vector3 p = rt->position();
  if (p.x != w * 0.5f || p.y != h * 0.5f) rt->SetPosition({w * 0.5f, h * 0.5f, p.z});
}

void Canvas::ForceUpdateCanvases() { detail::UpdateCanvasesAndLayout(detail::UI()); }

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() {
  std::vector<Graphic*> out;
  for (auto& g : detail::CollectDrawGroups(detail::UI())) out.insert(out.end(), g.graphics.begin(), g.graphics.end());
  return out;
}

// ---------------------------------------------------------------- scaler

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // The logarithms need positive ratios, so an unusable size falls back to a factor of 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  const float logWidth = std::log2(screenWidth / referenceResolution.x);
  const float logHeight = std::log2(screenHeight / referenceResolution.y);
  // Blending logarithms makes doubling and halving cancel out. For a reference of 800 x 600, a
  // screen of 1600 x 300 and a match of 0.5, the logs 1 and -1 blend to 0 and the factor is 1; a
  // plain average of 2 and 0.5 would give 1.25.
  return std::exp2(math::Lerp(logWidth, logHeight, math::Clamp01(matchWidthOrHeight)));
}

void CanvasScaler::Apply() const {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr || canvas->renderMode != RenderMode::ScreenSpaceOverlay) return;
  canvas->SetScaleFactor(
      ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
}

// ---------------------------------------------------------------- canvas group

namespace {
template <class F>
void ForEachGroup(const GameObject* go, F&& fn) {
  for (const Transform* t = go != nullptr ? go->transform : nullptr; t != nullptr; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      fn(*g);
      stop = stop || g->ignoreParentGroups;
    }
    // The stop is checked only after all groups on the object have been visited, so the result
    // does not depend on their order there.
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::AlphaOn(const GameObject& go, bool& ignoresParents) {
  float a = 1.0f;
  ignoresParents = false;
  for (const CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Each alpha is clamped before multiplying, so a group set to 3 cannot make up for another's
    // fading.
    a *= math::Clamp01(g->alpha);
    ignoresParents = ignoresParents || g->ignoreParentGroups;
  }
  return a;
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1.0f;
  for (const Transform* t = go != nullptr ? go->transform : nullptr; t != nullptr; t = t->parent()) {
    bool stop = false;
    // Groups of 0.5 on an object and 0.5 on its parent give 0.25, but 0.5 if the object's group
    // ignores its parents. A null object gives 1.
    a *= AlphaOn(*t->gameObject, stop);
    if (stop) break;
  }
  return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
  bool on = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
  bool on = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

// ---------------------------------------------------------------- the UI step

namespace detail {

std::vector<DrawGroup> CollectDrawGroups(UIContext& ui) {
  std::vector<DrawGroup> groups;
  const auto canvases = ui.canvases;
  for (const auto& ref : canvases) {
    Canvas* c = ref.get();
    // Nested canvases are skipped because CollectInto reaches them from their root; taking them
    // here too would list their graphics twice.
    if (c == nullptr || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    DrawGroup g;
    g.canvas = c;
    g.root = c;
    g.overlay = c->renderMode == RenderMode::ScreenSpaceOverlay;
    g.order = c->sortingOrder;
    groups.push_back(std::move(g));
    CollectInto(c->gameObject, c, groups.size() - 1, groups);
  }
  // World-space canvases first, overlay ones on top; then by order. At equal
  // order the first enabled canvas draws first, a nested one after its parent.
  std::stable_sort(groups.begin(), groups.end(), [](const DrawGroup& a, const DrawGroup& b) {
    if (a.overlay != b.overlay) return !a.overlay;
    return a.order < b.order;
  });
  return groups;
}

void UpdateCanvasesAndLayout(UIContext& ui) {
  // A call made while an update is running, such as ForceUpdateCanvases from within a rebuild,
  // returns without doing anything instead of recursing.
  if (ui.updatingCanvases) return;
  ui.updatingCanvases = true;
  struct Reset {
    bool& flag;
    // The destructor clears the flag on every way out, exceptions included; a flag left on would
    // block all later updates.
    ~Reset() { flag = false; }
  } reset{ui.updatingCanvases};

  ui.canvases.erase(std::remove_if(ui.canvases.begin(), ui.canvases.end(), [](const Ref<Canvas>& c) { return !c; }),
                    ui.canvases.end());
  // The loop runs over a copy, so canvases that are enabled or disabled while it runs cannot
  // invalidate its iterators.
  const auto canvases = ui.canvases;
  for (const auto& ref : canvases) {
    Canvas* c = ref.get();
    if (c == nullptr || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->DriveToScreen();
    EnsurePlacedBelow(c->transform);
  }

  std::vector<std::pair<int, LayoutGroup*>> groups;
  for (const auto& ref : ui.layoutGroups) {
    LayoutGroup* g = ref.get();
    if (g != nullptr && g->isActiveAndEnabled()) groups.emplace_back(Depth(g->transform), g);
  }
  // Shallow groups come first, so an outer group has sized its children before a group inside one
  // of them arranges its own.
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The rebuilds go through Refs and test each again, because an earlier rebuild may have
  // destroyed or disabled a later group.
  std::vector<Ref<LayoutGroup>> order;
  for (auto& [depth, g] : groups) order.emplace_back(g);
  for (auto& g : order) {
    if (g && g->isActiveAndEnabled()) g->RebuildIfDirty();
  }
}

}  // namespace detail

}  // namespace engine
