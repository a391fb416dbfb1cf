/*
 * Makes the renderer's own material on the first request and returns the same one afterwards;
 * without a shared material it starts from a default one.
 */
#include "frame/Widgets/WidgetParts.h"

namespace Widgets {

engine::Material* RendererMaterial::material() {
  if (!own_) {
    own_ = sharedMaterial ? std::make_shared<engine::Material>(*sharedMaterial) : std::make_shared<engine::Material>();
  }
  return own_.get();
}

}  // namespace Widgets
