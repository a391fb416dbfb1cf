#pragma once
// What the islands ask of the two island tutorials: the harvest tutorial
// (view 30002, island 1) and the island-travel tutorial (view 30003,
// island 2). The tutorials live above the islands; their views implement
// the step interfaces below and are found as the view manager's current
// automatic view. While a tutorial view is not there, the steps do nothing.
#include "frame/ViewId.h"

// The steps of the harvest tutorial that the harvest spot and the paws start.
class HarvestTutorialSteps {
 public:
  virtual ~HarvestTutorialSteps() = default;
  // Shows dialog 37 and, 0.3 s later, harvests through HarvestItem::Tutorial_DoHarvesting.
  virtual void ShowStep37() = 0;
  // The tutorial's own countdown: the cooldown hours, started after `wait` seconds.
  virtual void SetCoolDownTimeSpan_ThenPlayCountdown(float wait) = 0;
};

// The steps of the island-travel tutorial that the spot and the paws start.
class IslandTravelTutorialSteps {
 public:
  virtual ~IslandTravelTutorialSteps() = default;
  // Hides the dialogs and, 0.5 s later, calls HarvestItem::Tutorial_EnableHarvestClickingInBenjiIsland.
  virtual void ShowStep51() = 0;
  // Shows dialog 52.
  virtual void ShowStep52() = 0;
};

struct IslandTutorials {
  IslandTutorials() = delete;

  // Clears DataManager::isShowingUI and shows the harvest tutorial with
  // {"StepID": stepId}, hiding the views of the Unknown type.
  static void ShowHarvestTutorialAtStep(int stepId, bool forced);
  // Shows the island-travel tutorial, which resumes at DataManager::tutorialStepID.
  static void ShowIslandTravelTutorial(bool forced);

  // The running tutorial's steps when its view is the current automatic view, else null.
  static HarvestTutorialSteps* HarvestSteps();
  static IslandTravelTutorialSteps* IslandTravelSteps();

  static constexpr const char* kStepIdKey = "StepID";
};
