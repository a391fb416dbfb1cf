#pragma once
// Internal: one enabled world renderer as the engine's list of them keeps it
// (see render/RenderRegistry.h). Core, so the UI state that holds the list
// and the renderers that fill it both see it.
namespace engine {
class Component;
}

namespace engine::detail {

enum class RendererKind { Sprite, Line, Particles };

struct RendererEntry {
  Component* component;
  RendererKind kind;
};

}  // namespace engine::detail
