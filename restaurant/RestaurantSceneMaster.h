#pragma once
// The restaurant scene's manager. The loading views that bring the player
// into the restaurant hand the scene over through Load(); it starts the
// restaurant's parts in a fixed order, restores the customers of a short
// absence or fills the room afresh, and saves the customers when the
// player leaves ("Leave Restaurant").
//
// Start order: HUD, dining furniture, kitchen furniture, the queue loop;
// then (at once, after the first tutorial purchases, or when the first
// tutorial ends) music, swipes, trash, staff and accessories, customers
// (restore or fill) and the customer clock; the level intros 1.5 s later.
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "frame/SceneSingleton.h"

class RestaurantController;
class KitchenController;
class RestaurantCameraManager;
class CustomerController;
class AlertController;
class GoldenShellsManager;
class DataManager;

class RestaurantSceneMaster : public Utilities::Utils::Behaviours::SceneSingleton<RestaurantSceneMaster> {
 public:
  // Seconds between starting the restaurant and the level intros; the
  // loading views stay over the restaurant this long.
  static constexpr float DELAY_TO_START_RESTAURANT = 1.5f;
  // A return in fewer seconds than this restores the saved customers.
  static constexpr float MIN_LEAVE_TIME_TO_FILL_RESTAURANT = 15.0f;

  engine::Ref<RestaurantController> restaurantController;
  engine::Ref<KitchenController> kitchenController;
  engine::Ref<RestaurantCameraManager> cameraManager;
  engine::Ref<CustomerController> customerController;
  engine::Ref<AlertController> alertController;
  engine::Ref<DataManager> dataManager;
  engine::Ref<GoldenShellsManager> goldenShellsManager;

  // The restaurant's parts that are not in the scene yet (staff bears, trash
  // and its tutorial) start through these; an empty hook is a part the
  // restaurant does not have.
  struct Parts {
    std::function<void()> showAllUnlockedStaff;
    std::function<void(const std::vector<int>& equippedAccessories)> applySkinAll;
    std::function<void()> hideAllStaffs;
    std::function<void()> spawnTrashesFromOfflineEarningsAndPeriodically;
    std::function<void()> showFloorTrash;
    std::function<void()> showCobwebs;
  } parts;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Starts the restaurant one frame later, on a routine owned by nobody, so
  // it ends neither with the view that called it nor with a scene.
  static void Load();
  void StartFunctioning(bool shouldFillCustomers);
  // The restaurant has opened its doors: what a new player is bought first is
  // paid and the profile read again, the staff and the customers are on.
  bool opened() const { return opened_; }
  void LoadCustomers(bool shouldFillCustomers);
  void LoadStaff();
  void LoadFurniture();
  void Setup();
  void OnLeaveRestaurant();
  void SetUpTutorial_RestaurantScene_HasFurniture();
  void Tutorial_ShowFloorTrashAndCobwebs();
  void LoadTrash();

  enum class CustomerStart { Restore, Fill };
  // A return within 15 s restores what was saved; a later one, or one with
  // nothing saved (the program was restarted meanwhile), fills the room.
  static CustomerStart ChooseCustomerStart(int secondsSinceLeaving, bool somethingSaved);

 private:
  static engine::Routine Loading();
  // Whether a first-level player still lacks table 1 or stove 1.
  static bool NeedsTutorialPurchases(const DataManager& data);
  bool listening_ = false;
  bool opened_ = false;
};
