#pragma once
// Internal: the world renderers (sprites, lines, particle emitters) that are
// enabled now, in the order they were enabled, so the drawer finds them
// without walking every object. They add themselves in OnEnable and leave in
// OnDisable.
#include <vector>

#include "engine/ui/RendererEntry.h"

namespace engine::detail {

void RegisterRenderer(Component* c, RendererKind kind);
void UnregisterRenderer(Component* c);
// Empty when there is no engine.
const std::vector<RendererEntry>& EnabledRenderers();

}  // namespace engine::detail
