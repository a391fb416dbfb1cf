/*
 * Sets a canvas group's interactable flag, or does nothing when the engine's CanvasGroup header is
 * absent at build time, so callers need no check of their own.
 */
#include "frame/Views/CanvasGroupAccess.h"

#if __has_include("engine/ui/CanvasGroup.h")
#include "engine/ui/CanvasGroup.h"
#define KAVRA_HAS_CANVAS_GROUP 1
#endif

namespace Utilities::UI_Manager_System {

void SetCanvasGroupInteractable([[maybe_unused]] engine::ui::CanvasGroup& group, [[maybe_unused]] bool interactable) {
#ifdef KAVRA_HAS_CANVAS_GROUP
  group.interactable = interactable;
#endif
}

}  // namespace Utilities::UI_Manager_System
