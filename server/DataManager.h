#pragma once
// The working copy of the player's state and of the server configuration,
// a component of the service object (DDOL::DataManager). The server is
// authoritative: the answer handlers of the server calls, the document-store
// listener and the views write here, and everything else reads from here.
//
// Lists: an empty list is an absent one (the server's records follow the
// same rule), except for the two notice baselines, where "no baseline yet"
// and "an empty baseline" differ and the lists are optional.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "frame/ChangeActions.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "server/Manager.h"
#include "server/Notices.h"
#include "server/Records/AccountRecords.h"
#include "server/Records/IslandId.h"
#include "server/Records/IslandRecords.h"
#include "server/Records/PremiumShopRecords.h"
#include "server/Records/ProfileRecords.h"
#include "server/Records/ShopRecords.h"
#include "server/Records/StaffRecords.h"
#include "server/SavedCustomers.h"

struct FurnitureStyleChange;
struct StaffRestChange;
class FirebaseDbManager;

class DataManager : public engine::Component {
 public:
  // ---- configuration keys
  static constexpr const char* HARVEST_COOLDOWN_HOURS = "HARVEST_COOLDOWN_HOURS";
  static constexpr const char* MAX_AD_WATCH_TICKET = "MAX_AD_WATCH_TICKET";
  static constexpr const char* MAX_AD_WATCH_FREE_PEARL = "MAX_AD_WATCH_FREE_PEARL";
  static constexpr const char* MAX_TICKET = "MAX_TICKET";
  static constexpr const char* CUSTOMER_WAIT_TIME = "CUSTOMER_WAIT_TIME";
  static constexpr const char* COOKING_TIME = "COOKING_TIME";
  static constexpr const char* SHELL_REWARD_CLEAN_TRASH = "SHELL_REWARD_CLEAN_TRASH";
  static constexpr const char* LEVEL_TO_SHOW_SWEEPER_INTRO = "LEVEL_TO_SHOW_SWEEPER_INTRO";
  static constexpr const char* LEVEL_TO_SHOW_SERVER_INTRO = "LEVEL_TO_SHOW_SERVER_INTRO";
  static constexpr const char* LEVEL_TO_SHOW_INFLUENCER_INTRO = "LEVEL_TO_SHOW_INFLUENCER_INTRO";
  static constexpr const char* TABLE_1_PRICE = "TABLE_1_PRICE";
  static constexpr const char* STOVE_1_PRICE = "STOVE_1_PRICE";
  static constexpr const char* SIGNUP_REWARD_SHELL = "SIGNUP_REWARD_SHELL";
  static constexpr const char* MAX_TRASH_SPAWN_CAPACITY = "MAX_TRASH_SPAWN_CAPACITY";
  static constexpr const char* TRASH_SPAWN_INTERVAL_SECONDS = "TRASH_SPAWN_INTERVAL_SECONDS";
  static constexpr const char* SHELL_FISH_RELEASE = "SHELL_FISH_RELEASE";
  static constexpr const char* CUSTOMER_STAY_FOR_INCENTIVE_SECONDS = "CUSTOMER_STAY_FOR_INCENTIVE_SECONDS";
  static constexpr const char* KITCHEN_FURNITURE_INCENTIVE_SECONDS = "KITCHEN_FURNITURE_INCENTIVE_SECONDS";
  // Index star - 1.
  static constexpr const char* STAFF_UPGRADE_RATIO_BY_STAR[5] = {
      "STAFF_UPGRADE_RATIO_1_STAR", "STAFF_UPGRADE_RATIO_2_STAR", "STAFF_UPGRADE_RATIO_3_STAR",
      "STAFF_UPGRADE_RATIO_4_STAR", "STAFF_UPGRADE_RATIO_5_STAR"};
  static constexpr const char* RECIPE_UPGRADE_RATIO_BY_STAR[5] = {
      "RECIPE_UPGRADE_RATIO_1_STAR", "RECIPE_UPGRADE_RATIO_2_STAR", "RECIPE_UPGRADE_RATIO_3_STAR",
      "RECIPE_UPGRADE_RATIO_4_STAR", "RECIPE_UPGRADE_RATIO_5_STAR"};
  static constexpr const char* FURNITURE_UPGRADE_RATIO_BY_STAR[5] = {
      "FURNITURE_UPGRADE_RATIO_1_STAR", "FURNITURE_UPGRADE_RATIO_2_STAR", "FURNITURE_UPGRADE_RATIO_3_STAR",
      "FURNITURE_UPGRADE_RATIO_4_STAR", "FURNITURE_UPGRADE_RATIO_5_STAR"};
  static constexpr const char* ITEM_PRICE_RATIO_BY_STAR[5] = {
      "ITEM_PRICE_RATIO_1_STAR", "ITEM_PRICE_RATIO_2_STAR", "ITEM_PRICE_RATIO_3_STAR", "ITEM_PRICE_RATIO_4_STAR",
      "ITEM_PRICE_RATIO_5_STAR"};
  static constexpr const char* PEARL_COST = "PEARL_COST";
  static constexpr const char* SHELL_COST = "SHELL_COST";
  static constexpr const char* GOLDEN_SHELLS = "GOLDEN_SHELLS";
  static constexpr const char* MAX_USER_LEVEL = "MAX_USER_LEVEL";
  // The device's copy of the last profile.
  static constexpr const char* PLAYERDATA_KEY = "PLAYER_DATA";

  // Seconds after UnlockShowingNotifications_HasDelay before the lock is lifted.
  static constexpr float UNLOCK_SHOWING_NOTIFICATIONS_DELAY = 2.25f;

  // ---- references set on the service object
  engine::Ref<FirebaseDbManager> firebaseDbManager;
  std::shared_ptr<AllIngredientAssetsHandler> allIngredientAsset;
  std::shared_ptr<AllRecipeAssetsHandler> allRecipeAsset;
  std::shared_ptr<AllCustomerAssetsHandler> allCustomerAsset;

  // ---- account
  std::string bearerTokenSaved;
  int userID = 0;  // 0 until a login answer or a full profile; per-user storage keys use it
  std::string EmailLoginEntered;
  bool isStartGameBySignUp = false;
  std::string MobilePlatform;
  IAP::TransactionData transactionData;
  // What the last completed premium-shop purchase gave, for its reward window.
  std::vector<RewardItemData> purchasedRewards;

  // ---- profile
  ProfileData profileData;

  // ---- currencies and progress (each animated counter keeps its previous value)
  std::int64_t shell = 0;
  std::int64_t oldShell = 0;
  int pearl = 0;
  int oldPearl = 0;
  int gachaponToken = 0;
  int oldGachaponToken = 0;
  int miniGameTicket = 0;
  int oldMiniGameTicket = 0;
  int skipAdTicket = 0;
  int oldSkipAdTicket = 0;
  int currentLevel = 0;
  int nextLevel = 0;
  int currentXp = 0;
  int xpToUpLevel = 0;
  int freeGachaponToken = 0;
  int adWatchGachaponTokenTimeLeft = 0;
  int watchAdForMnGameTicketRemain = 0;
  int shellOfflineEarnings = 0;
  int TrashCountOfflineEarnings = 0;
  bool ReceivedOfflineEarning = false;

  // ---- server configuration and the values derived from it
  std::vector<ConfigDataChild> configs;
  int PearlCostRefreshHarvestItem = 0;
  int PearlCostRefreshIslandStore = 0;
  int PearlCostMakeUpSignIn = 0;
  int ShellCostRefreshHarvestItem = 0;
  int ShellCostRefreshIslandStore = 0;
  int MaxGoldBag = 0;
  int GoldBagSpawnIntervalMinute = 0;
  int GoldBagExpiredMinute = 0;
  int ShellsFromGoldBag = 0;
  float timeKitchenIncentiveSec = 0;
  float timeCustomerStayForIncentiveSec = 0;
  int MaxTrashSpawnCapacity = 0;
  float TrashSpawnIntervalSeconds = 0;
  int ShellFishRelease = 0;
  float cookingTime = 0;

  // ---- world map and islands
  std::vector<IslandData> islands;
  Map::IslandId currentIslandId{};  // 0: none yet
  Map::IslandId targetIslandId{};
  std::vector<int> islandNotificationData;  // islands with a refreshed harvest or store
  bool canInteractWithHarvest = false;
  Manager::CurrentScene currentScene = Manager::CurrentScene::Restaurant;
  static inline bool cameraIsMovingToShipPosition = false;
  static inline bool shipIsMoving = false;
  static inline float travelTimeInSecond = 0;
  static inline float moveShipTimeStartAt = 0;
  static inline double shipFollowedPercent = 0;

  // ---- tutorials under way
  int tutorialStepID = 0;
  bool isPlayingTutorialHarvest = false;
  bool playingTutorialUnlockRecipeAtLv3 = false;
  bool playingTutorialIslandTraveling = false;

  // ---- restaurant at run time
  float customerSpawnRate = 0;       // seconds between arrivals now in force
  float customerSpawnRateCache = 0;  // the server's value, restored when an override ends
  bool spawnRateChangedBy_SkipperMusician = false;
  bool spawnRateChangedBy_Influencer = false;
  bool spawnRateChangedBy_DivaDaisy = false;
  bool spawnRateChangedBy_Cranky = false;
  bool gusTheServerIsWorking = false;
  bool sweeperIsWorking = false;
  bool influencerIsWorking = false;
  std::vector<Restaurant::SavedNormalCustomer> oldNormalCustomers;
  std::vector<Restaurant::SavedSpecialCustomer> oldSpecialCustomers;
  bool playerIsStayInRestaurant = false;  // the furniture shop open is the restaurant's (else the kitchen's)
  bool isAtKitchen = false;
  bool isShowingUI = false;  // a pop-up is open: taps on the world are ignored
  engine::Vector3 pointToMoveMoney;  // screen position of the HUD's shell counter
  bool IsLoadingScene = false;

  // ---- document-store notices
  std::optional<std::vector<Listener::UnlockIsland>> canUnlockedIslands;  // islands already announced
  std::optional<std::vector<Listener::UnlockRecipe>> canUnlockRecipes;    // recipes already announced
  std::vector<Staff::StaffData> newStaffs;
  int CurrentDayOfWeek = 0;

  // ---- staff accessories
  std::vector<int> accessoryUnlock;
  std::vector<int> accessoryEquip;

  // ---- life cycle
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

  // ---- currency updates: store the previous value (oldValue, or the current
  // value when oldValue is -1), then the new one, then broadcast the change.
  void UpdateShell(std::int64_t newValue, std::int64_t oldValue,
                   Listener::ShellChangeAction action = Listener::ShellChangeAction::Unknown);
  void UpdatePearl(int newValue, int oldValue,
                   Listener::PearlChangeAction action = Listener::PearlChangeAction::Unknown);
  void UpdateGachaponToken(int newValue, int oldValue,
                           Listener::GachaponChangeAction action = Listener::GachaponChangeAction::Unknown);
  void UpdateMiniGameTicket(int newValue, int oldValue);
  void UpdateSkipAdTicket(int newValue, int oldValue);

  // Forgets the signed-in player (splash, logout, account deletion, an
  // unauthenticated answer); the entry loading fills the data again.
  void CreateGameData();

  // ---- document-store listener
  void FireStore_StartListen();
  void Listener_ResetAndStop();

  // ---- islands
  void LoadIslandData();
  void Tutorial_LoadIslandData();
  // The answer of the island call: stores the list, optionally takes the
  // visited island (the last one marked visiting) as the current island,
  // and tells the map.
  void OnIslandsLoaded(std::vector<IslandData> list, bool setCurrentIsland);

  // ---- orderable recipes of the profile; the pointers live in profileData
  // and are valid until its recipe list changes.
  ItemsInShop* GetRandomARecipeInOrderableList();
  ItemsInShop* GetARecipeInOrderableList(int recipeId);
  void AddMoreRecipeInOrderableList(int idRecipe);

  // ---- accessories
  void ApplyAccesory(const std::vector<int>& ids);
  void ApplyAccesoryEquip(const std::vector<int>& ids);

  // ---- customer-arrival overrides
  void SpawnRateChangeBy_SkipperMusician(float rate);
  void SpawnRateChangeBy_DivaDaisy(float rate);
  void SpawnRateChangeBy_Cranky(float rate);
  void ResetCustomerSpawnRateToCache();

  // Clears isShowingUI of the service object's player data.
  static void Reset_ShowingUI();

  // ---- the notification lock around scene loads
  void LockShowingNotifications();
  void UnlockShowingNotifications_HasDelay();
  void SetAfterDelay();

  // ---- configuration lookup. The last entry of a name wins. A value that
  // does not read as a number (decimal, invariant, surrounding spaces
  // allowed; an integer must fit 32 bits, a float must be finite) is
  // skipped as if the entry were not there.
  int GetConfigCore_Int(int initValue, std::string_view configName) const;
  float GetConfigCore_Float(std::string_view configName) const;

  int GetHarvestCooldown_Hours() const;
  int GetMaxWatchAdForMiniGameTicket() const;
  int GetMaxWatchAdForFreePearlsPurchase() const;
  int GetMaxMiniGameTicket() const;
  int GetMaxTimeCustomerWaitForOrder() const;
  int Get_COOKING_TIME() const;
  int Get_SHELL_REWARD_CLEAN_TRASH() const;
  int Get_LEVEL_TO_SHOW_SWEEPER_INTRO() const;
  int Get_LEVEL_TO_SHOW_SERVER_INTRO() const;
  int Get_LEVEL_TO_SHOW_INFLUENCER_INTRO() const;
  int Get_TABLE_1_PRICE_Tutorial() const;
  int Get_STOVE_1_PRICE_Tutorial() const;
  int Get_SIGNUP_REWARD_SHELL() const;
  float Staff_GetUpgradeRatioByStar(int nextStar) const;
  float Get_RECIPE_UPGRADE_RATIO_By_Star(int star) const;
  float Get_FURNITURE_UPGRADE_RATIO_By_Star(int star) const;
  float Get_ITEM_PRICE_RATIO_By_STAR(int star) const;

  // Run once per configuration answer, in the order the answer handler gives.
  void Set_MAX_TRASH_SPAWN_CAPACITY();
  void Set_TRASH_SPAWN_INTERVAL_SECONDS();
  void Set_SHELL_FISH_RELEASE();
  void Set_CUSTOMER_STAY_FOR_INCENTIVE_SECONDS();
  void Set_KITCHEN_FURNITURE_INCENTIVE_SECONDS();
  // JSON-valued entries: a value that is not JSON of the expected shape is
  // skipped with a warning, so the fields keep what the previous entry (or
  // the previous configuration) gave them.
  void SetPearlAndShell_Costs();
  void SetGOLDEN_SHELLS();

  // ---- message listeners
  void ReceiveEventStaff_RestStateChanged(const StaffRestChange& change);
  void OnChangeFurnitureStyle(const FurnitureStyleChange& change);

 private:
  void LoadProfileCopy();
  void SaveProfileCopy() const;
};
