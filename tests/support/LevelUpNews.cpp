#include "tests/support/LevelUpNews.h"

#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"

namespace testsupport {

bool LevelUpNewsCovers(const engine::GameObject* target) {
  DDOL* ddol = DDOL::Instance();
  if (ddol == nullptr || !ddol->ViewManager) return false;
  // Looked up among the views made so far: asking the view manager for it
  // would make it.
  Utilities::UI_Manager_System::BaseView* news = nullptr;
  for (auto* view : ddol->ViewManager->gameObject->GetComponentsInChildren<Utilities::UI_Manager_System::BaseView>()) {
    if (view->Id() == ViewId::LevelUpView) news = view;
  }
  if (news == nullptr || !news->gameObject->activeInHierarchy()) return false;
  for (const engine::Transform* t = target != nullptr ? target->transform : nullptr; t != nullptr; t = t->parent()) {
    if (t == news->gameObject->transform) return false;
  }
  return true;
}

}  // namespace testsupport
