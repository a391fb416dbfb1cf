/*
 * Keeps the enabled renderers in the UI context's list, appended on registration and taken out one
 * entry at a time, newest match first.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/ui/UIContext.h"

namespace engine::detail {

void RegisterRenderer(Component* c, RendererKind kind) { UI().worldRenderers.push_back({c, kind}); }

void UnregisterRenderer(Component* c) {
  UIContext* ui = UIIfPresent();
  if (ui == nullptr) return;
  auto& v = ui->worldRenderers;
  auto it = std::find_if(v.rbegin(), v.rend(), [c](const RendererEntry& e) { return e.component == c; });
  // base() points one past its reverse iterator, so the extra step makes it land on the found
  // entry itself.
  if (it != v.rend()) v.erase(std::next(it).base());
}

const std::vector<RendererEntry>& EnabledRenderers() {
  static const std::vector<RendererEntry> none;
  UIContext* ui = UIIfPresent();
  return ui != nullptr ? ui->worldRenderers : none;
}

}  // namespace engine::detail
