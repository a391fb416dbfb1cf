#pragma once
// The island-travel tutorial (view 30003), the second start-of-level intro of
// level 5, after the Sailor's introduction: from the restaurant over the map
// to Benji Ranch, a scripted harvest there that yields a rare ingredient,
// back to the restaurant, a pointer at the next island, and "travel"
// recorded. One window per step, 45 to 55; the step travels between scenes in
// DataManager::tutorialStepID, and DataManager::playingTutorialIslandTraveling
// tells the map and the islands to run their tutorial branches.
#include "engine/Object.h"
#include "frame/Views/BaseView.h"
#include "tutorial/TutorialWindows.h"
#include "world/IslandTutorials.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace Intro {

// Its windows (StepWindowSet) are those of steps 45 to 55.
class TutorialView_IslandTraveling : public Utilities::UI_Manager_System::BaseView,
                                     public IslandTravelTutorialSteps,
                                     public StepWindowSet {
 public:
  static constexpr int IslandID = 2;
  static constexpr const char* Dialog45Text =
      "Now that we have Barney the Sailor onboard with us, we can finally explore other islands! Anchors aweigh!";
  static constexpr const char* Dialog49Text =
      "Wow! It’s a whole new environment out here! Let’s pay Benji a visit and see what he has to offer!";
  static constexpr const char* Dialog52Text =
      "Hey! We actually got something rare! Can’t wait to see what recipes we can create with this!";
  static constexpr const char* Dialog53Text =
      "Looks like we have to wait till Benji restocks more ingredients! Let’s head back to the ship for now.";
  static constexpr const char* Dialog55Text =
      "On our way back, we saw that Explorer’s Cavern was also open for exploration! You can head there anytime via "
      "the travel menu.";

  MapButtonPointers pointers;  // steps 46 and 47
  // The current step, shared by every instance.
  static inline int stepIndex = 0;

  // Shows the view; it resumes at DataManager::tutorialStepID.
  static void ShowView_Tutorial_IslandTraveling(bool forced);
  // The Benji Ranch visit and a tutorial harvest there.
  static void CallApiToHarvest_BenjiIsland();

  void Initialize(const ViewParams& params) override;

  void ShowStep45();
  void ShowStep46();
  void ShowStep47();
  void ShowStep48();
  void ShowStep49();
  void ShowStep50();
  void ShowStep51() override;
  void ShowStep52() override;
  void ShowStep53();
  void ShowStep54();
  void ShowStep55();

  void Press_CloseDialog45();
  void Press_CloseDialog46(engine::RectTransform* rect);
  void Press_CloseDialog47(engine::RectTransform* rect);
  void Press_CloseDialog49();
  void Press_CloseDialog52();
  void Press_CloseDialog53();
  void Press_CloseDialog54(engine::RectTransform* rect);
  void Press_CloseDialog56();
  void Press_SkipButton(engine::RectTransform* rect);
  void Press_YesSkip(engine::RectTransform* rect);
  void Press_CancelSkip(engine::RectTransform* rect);

  void DoNext_();

 private:
  void HideAll();
  void ShowDialog(int step);
  void FinallyDoneTutorial();
};

}  // namespace Intro

namespace Utilities::UI_Manager_System {
class ViewAssets;
}
// The island-travel tutorial's prefab and catalogue entry (view 30003).
void RegisterIslandTravelTutorialView(Utilities::UI_Manager_System::ViewAssets& assets);
