#pragma once
// Views lock and unlock through their canvas group.
namespace engine::ui {
class CanvasGroup;
}

namespace Utilities::UI_Manager_System {
void SetCanvasGroupInteractable(engine::ui::CanvasGroup& group, bool interactable);
}
