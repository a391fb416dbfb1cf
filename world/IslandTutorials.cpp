/*
 * Opens the two island tutorials through the view manager and gives callers the step interface of
 * a running one. Both lookups share one helper, which yields null unless the wanted tutorial is
 * the current automatic view, so callers test the pointer before each step.
 */
#include "world/IslandTutorials.h"

#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"

void IslandTutorials::ShowHarvestTutorialAtStep(int stepId, bool forced) {
  DataManager::Reset_ShowingUI();
  if (ViewManager* views = Views()) {
    views->HideAllAndShow(ViewId::TutorialHarvesting, UI_Manager_System::ViewType::Unknown, {{kStepIdKey, stepId}}, 0,
                          forced);
  }
}

void IslandTutorials::ShowIslandTravelTutorial(bool forced) {
  if (ViewManager* views = Views()) views->Show(ViewId::TutorialIslandTraveling, {}, 0, forced);
}

namespace {
template <class Steps>
Steps* CurrentAuto(ViewId id) {
  ViewManager* views = Views();
  if (views == nullptr || !views->currentAutoView || views->currentAutoView->Id() != id) return nullptr;
  // The cast also yields null when the view with this id does not implement the step interface.
  return dynamic_cast<Steps*>(views->currentAutoView.get());
}
}  // namespace

HarvestTutorialSteps* IslandTutorials::HarvestSteps() {
  return CurrentAuto<HarvestTutorialSteps>(ViewId::TutorialHarvesting);
}

IslandTravelTutorialSteps* IslandTutorials::IslandTravelSteps() {
  return CurrentAuto<IslandTravelTutorialSteps>(ViewId::TutorialIslandTraveling);
}
