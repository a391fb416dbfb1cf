#pragma once
// The first-day tutorial (view 30000): a new player's first restaurant shift
// in 38 steps. The player clears the tutorial litter, looks at the shell
// counter, buys the first table, follows the first (scripted) customer, buys
// the missing ingredient, buys the first stove in the kitchen, watches the
// meal cooked and eaten, collects the shell and fills the promote bar.
//
// The tutorial sits below the restaurant, so what it does there goes through
// FirstDayRestaurant, which the game installs (the restaurant's own side of
// each action lives with the restaurant). The tutorial records its key when
// it starts; when it ends, or is skipped, the owed first table and stove are
// finished on the server, the profile is read again and the restaurant
// starts. A run the program did not see to its end (killed, crashed) is
// marked on the device, and the next start goes on with it: from the start
// while the first table is not bought, from the first customer while the
// stove is not, else from the promote lesson.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "frame/ViewId.h"
#include "tutorial/TutorialView.h"

namespace Utilities::UI_Manager_System {
class ViewAssets;
}

namespace Intro {

// The restaurant as the first-day tutorial drives it.
class FirstDayRestaurant {
 public:
  virtual ~FirstDayRestaurant() = default;
  // Shows the tutorial litter and cobwebs and registers their targets.
  virtual void ShowFloorTrashAndCobwebs() = 0;
  virtual void HideFloorTrash() = 0;
  virtual void HideCobwebs() = 0;
  // The swipe between dining room and kitchen stays off until the restaurant starts.
  virtual void DisableCameraSliding() = 0;
  virtual void MoveToKitchen() = 0;
  virtual void MoveToRestaurant() = 0;
  // The scripted first customer: it walks in fast, orders the tutorial recipe
  // at its table and sends "OnNextStep" there and once its serve is reported.
  virtual void SpawnTutorialCustomer() = 0;
  // Gives the scripted customer the first free stove and has its dish cooked.
  virtual void CookForTutorialCustomer() = 0;
  virtual void TutorialCustomerEats() = 0;
  virtual void EnableSpawningCustomer() = 0;
  // The scripted customer, if still scripted and not leaving, becomes a normal one.
  virtual void ReleaseTutorialCustomer() = 0;
  // Buys on the server what is still owed ("unlock_table_1", "unlock_stove_1"),
  // shows it, then reads the profile again: onDone after that reading,
  // onFailed (with what to tell the player) when it failed.
  virtual void CompleteImportantApis(const std::vector<std::string>& owed, std::function<void()> onDone,
                                     std::function<void()> onFailed) = 0;
  virtual void StartFunctioning(bool shouldFillCustomers) = 0;
};

class TutorialBuyIngredientFurniture : public TutorialView {
 public:
  static constexpr float DELAY_OPEN_SHOP = 0.4f;
  static constexpr float DELAY_OPEN_LEFT_MENU = 0.3f;
  static constexpr float DELAY_OPEN_SIMPLE_POPUP = 0.15f;
  static constexpr float DELAY_DROP_SHELL = 0.08f;
  static constexpr const char* API_UNLOCK_TABLE_1 = "unlock_table_1";
  static constexpr const char* API_UNLOCK_STOVE_1 = "unlock_stove_1";
  // How many times a failed final profile reading is tried again before the
  // restaurant starts anyway, with the failure said.
  static constexpr int PROFILE_RELOAD_RETRIES = 1;
  static constexpr const char* kReloadFailedMessage =
      "Your restaurant could not be brought up to date with the server. It opens with what it has; check your "
      "connection if something is missing.";

  // What the server is still owed, for the whole run: steps remove entries, nothing adds them back.
  static std::vector<std::string> importantApis;
  // The game's restaurant; null leaves the tutorial's restaurant actions out.
  static FirstDayRestaurant* restaurant;

  engine::Ref<engine::GameObject> animSwipeLeft;
  engine::Ref<engine::GameObject> animSwipeRight;

  ViewId Id() const override { return ViewId::Tutorial_BuyFurnitureIngredient; }
  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;
  void OnEndTutorial() override;
  // Space or Return moves on where a next button is showing, as its click does.
  void Update() override;

  // Finishes the owed purchases and reads the profile again; onDone runs
  // after that, also when the reading failed and the retries ran out (the
  // failure is then said on screen).
  static void CompleteImportantApis(std::function<void()> onDone);
  void CleanUpTutorial();

  // The 38 steps, with this view's actions.
  std::vector<StepTutorial> BuildSteps();

  // The step a run begins at: 0 for a first run; for one left midway, where
  // the purchases the server has leave it.
  static constexpr int kStepFirstCustomer = 12;
  static constexpr int kStepPromote = 35;
  static int StepToBeginAt(bool leftMidway, bool ownsTable, bool ownsStove);
  // This player's run was started on this device and not seen to its end.
  static bool WasLeftMidway();

 private:
  static void RemoveImportantApi(const char* key);
  static void MarkUnderWay(bool underWay);
  static void CompleteImportantApisTry(int retriesLeft, std::function<void()> onDone);
  bool ending_ = false;
};

}  // namespace Intro

// The first-day tutorial's view (30000) in the view catalogue.
void RegisterFirstDayTutorialView(Utilities::UI_Manager_System::ViewAssets& assets);
