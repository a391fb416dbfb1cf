#pragma once
// The harvest tutorial (view 30002), the start-of-level intro of level 3. It
// takes the player from the restaurant over the map to Fujisan Island, has
// the bear harvest there twice (the second time after a refresh paid with
// pearls the tutorial hands out), returns to the restaurant, explains where
// ingredients come from, records "harvest" and hands over to the
// unlock-recipe tutorial. One window per step, 31 to 43; the step to resume
// in the next scene travels in DataManager::tutorialStepID and the view
// parameter "StepID".
#include "engine/Object.h"
#include "frame/Views/BaseView.h"
#include "tutorial/TutorialWindows.h"
#include "world/IslandTutorials.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Intro {

// Its windows (StepWindowSet) are those of steps 31 to 43.
class TutorialView_Harvesting : public Utilities::UI_Manager_System::BaseView,
                                public HarvestTutorialSteps,
                                public StepWindowSet {
 public:
  static constexpr const char* StepID = "StepID";
  static constexpr int IslandID = 1;
  static constexpr int kPearlGift = 10;
  static constexpr const char* Dialog31Text =
      "The restaurant has stabilised quite a bit. Let’s take a break and explore what’s on Fujisan Island!";
  static constexpr const char* Dialog35Text =
      "Oh? There’s fresh crops available for harvest! Let’s collect what we can for our cooking!";
  static constexpr const char* Dialog38Text =
      "We can immediately refresh the harvest upon cooldown by paying a small sum of pearls. Here! I'll give you "
      "some to try out.";
  static constexpr const char* Dialog41Text = "That was a fruitful haul! Let’s return to the restaurant.";
  static constexpr const char* Dialog44AText =
      "Looks like in harvest islands, we can periodically gather ingredients for free. For all common ingredients, "
      "they are readily available in the restaurant shop.";
  static constexpr const char* Dialog44BText =
      "However, uncommon and rare ingredients are only available for purchase once we have access to that "
      "particular island they are native to.";

  engine::Ref<engine::Text> harvestRefreshInTxt;
  engine::Ref<engine::RectTransform> flyingPearl, pearlStartPosition, pearlEndPosition;
  engine::Ref<engine::GameObject> goShouldHideAtDialog38;
  engine::Ref<engine::GameObject> touchBlocker;
  MapButtonPointers pointers;  // steps 32 and 33

  int stepIndex = 0;
  double timeRemainingInSecond = 0;
  bool timerIsRunning = false;
  bool _dialog43APlayed = false;
  bool _dialog43BPlayed = false;
  // The tutorial's second harvest reached the server in this run, so the
  // finish does not send another.
  static inline bool islandHarvestSent = false;

  // Clears isShowingUI and shows the view over the others at `stepID`.
  static void ShowThisViewWithStepId(int stepID, bool forced);
  static void StartFirstStep_31() { ShowThisViewWithStepId(31, false); }
  static void StartLastStep_43() { ShowThisViewWithStepId(43, true); }
  static void PrepareForClickOnHarvestItem();
  // The Fujisan visit and, unless the tutorial's own harvest was sent, its harvest.
  static void CallApiToHarvest_FujiIsland();

  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void ShowStep31();
  void ShowStep32();
  void ShowStep33();
  void ShowStep34();
  void ShowStep35();
  void ShowStep36();
  void ShowStep37() override;
  void ShowStep38();
  void ShowStep39();
  void ShowStep40();
  void ShowStep41();
  void ShowStep42();
  void ShowStep43();
  void SetCoolDownTimeSpan_ThenPlayCountdown(float waitTime) override;

  void Press_CloseDialog31();
  void Press_CloseDialog32();
  void Press_CloseDialog33(engine::RectTransform* rect);
  void Press_CloseDialog35();
  void Press_CloseDialog38();
  void Press_CloseDialog39(engine::RectTransform* rect);
  void Press_CloseDialog41();
  void Press_CloseDialog42();
  void Press_CloseDialog43();
  void Press_SkipButton(engine::RectTransform* rect);
  void Press_YesSkip(engine::RectTransform* rect);
  void Press_CancelSkip(engine::RectTransform* rect);
  // The last window's typewriter finished a page: first page A, then B.
  void SetComplete_ForDialog44();

  void FinallyDone_HarvestingTut(bool skipped);

 private:
  void HideAll();
  void ShowDialog(int step);
  void StartPearlFlight();
  void OnPearlArrived();
  static void PrepareRestaurant();
  bool listening_ = false;
};

// The shells label inside the harvest tutorial's dialogs: the player's
// shells with digit grouping, shown when it becomes active and again at each
// "Tutorial_ShellChanged" while it is.
class TutorialHarvesting_ShellChanged : public engine::Component {
 public:
  engine::Ref<engine::Text> _shellAmountTxt;  // the label's own text, taken when it is made

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Asks every active shells label to show the shells again.
  static void TutorialChangeShellAmount();

 private:
  void ShowShells();
  bool listening_ = false;
};

}  // namespace Intro

namespace Utilities::UI_Manager_System {
class ViewAssets;
}
// The harvest tutorial's prefab and catalogue entry (view 30002).
void RegisterHarvestTutorialView(Utilities::UI_Manager_System::ViewAssets& assets);
