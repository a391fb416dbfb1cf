#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/ui/UIContext.h"

namespace engine::detail {

void RegisterRenderer(Component* c) { UI().worldRenderers.push_back(c); }

void UnregisterRenderer(Component* c) {
  UIContext* ui = UIIfPresent();
  if (ui == nullptr) return;
  auto& v = ui->worldRenderers;
  auto it = std::find(v.rbegin(), v.rend(), c);
  if (it != v.rend()) v.erase(std::next(it).base());
}

const std::vector<Component*>& EnabledRenderers() {
  static const std::vector<Component*> none;
  UIContext* ui = UIIfPresent();
  return ui != nullptr ? ui->worldRenderers : none;
}

}  // namespace engine::detail
