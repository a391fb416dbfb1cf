#pragma once
// An enabled world renderer as the UI context lists it (see
// engine/render/RenderRegistry.h): the list lives with the engine's UI and
// input state, so its entry is declared beside that state.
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
