#pragma once
// Follows the player's document in the cloud document store. The game server
// writes the document; the client only reads it: once for the day of the
// week (shared document) and the two notice baselines, then by listening to
// the player's document. Each change can raise the experience, level the
// player up (level-up view), add newly unlocked staff, announce recipes and
// islands that can be unlocked and islands whose harvest or store refreshed.
//
// It sits on the persistent service object and is reached as
// DataManager::firebaseDbManager; the player data starts it once the
// restaurant opened and stops it on every reset of the player data. The
// banners go through the in-game notifications (a NoticeBoard: the UI's
// NotificationHelper).
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/docstore/DocumentStore.h"
#include "server/Notices.h"

class DataManager;

namespace Listener {

// Document records: every member carries the document field's exact name.
struct UnlockRecipeFS {
  std::string name;
  int id = 0;
  std::string message;

  UnlockRecipeFS() = default;
  UnlockRecipeFS(std::string name_, std::string message_) : name(std::move(name_)), message(std::move(message_)) {}

  static auto Fields() {
    using engine::json::Field;
    using T = UnlockRecipeFS;
    return std::tuple{Field("name", &T::name), Field("id", &T::id), Field("message", &T::message)};
  }
};

struct UnlockCustomerFS {
  std::string name;
  int id = 0;
  std::string message;

  static auto Fields() {
    using engine::json::Field;
    using T = UnlockCustomerFS;
    return std::tuple{Field("name", &T::name), Field("id", &T::id), Field("message", &T::message)};
  }
};

struct UnlockIslandFS {
  int id = 0;
  std::string name;
  std::string message;

  static auto Fields() {
    using engine::json::Field;
    using T = UnlockIslandFS;
    return std::tuple{Field("id", &T::id), Field("name", &T::name), Field("message", &T::message)};
  }
};

struct UnlockIngredientFS {
  static auto Fields() { return std::tuple{}; }
};

struct StaffAttributeFS {
  int id = 0;
  std::string name;
  float value = 0;

  static auto Fields() {
    using engine::json::Field;
    using T = StaffAttributeFS;
    return std::tuple{Field("id", &T::id), Field("name", &T::name), Field("value", &T::value)};
  }
};

struct LastUnlockedStaff {
  int id = 0;
  std::string name;
  std::string role;
  std::vector<StaffAttributeFS> attributes;

  static auto Fields() {
    using engine::json::Field;
    using T = LastUnlockedStaff;
    return std::tuple{Field("id", &T::id), Field("name", &T::name), Field("role", &T::role),
                      Field("attributes", &T::attributes)};
  }
};

struct IslandStoreRefreshFS {
  std::string message;
  std::string time;

  static auto Fields() {
    using engine::json::Field;
    using T = IslandStoreRefreshFS;
    return std::tuple{Field("message", &T::message), Field("time", &T::time)};
  }
};

struct IslandsHarvestRefreshFS {
  int island_id = 0;
  std::string island_name;
  std::string message;
  int notified = 0;

  static auto Fields() {
    using engine::json::Field;
    using T = IslandsHarvestRefreshFS;
    return std::tuple{Field("island_id", &T::island_id), Field("island_name", &T::island_name),
                      Field("message", &T::message), Field("notified", &T::notified)};
  }
};

struct IslandsStoreRefreshFS {
  int island_id = 0;
  std::string island_name;
  std::string message;

  static auto Fields() {
    using engine::json::Field;
    using T = IslandsStoreRefreshFS;
    return std::tuple{Field("island_id", &T::island_id), Field("island_name", &T::island_name),
                      Field("message", &T::message)};
  }
};

// The player's document. Lists the document leaves out stay empty (absent).
struct UserFS {
  int current_level = 0;
  int next_level = 0;
  int current_xp = 0;
  int shell = 0;
  int pearl = 0;
  float special_customer_spawn_rate = 0;
  float customer_spawn_rate = 0;
  int xp_to_up_level = 0;
  std::optional<std::vector<UnlockRecipeFS>> can_unlock_recipes;
  std::optional<std::vector<UnlockCustomerFS>> last_unlocked_customers;
  std::optional<std::vector<UnlockIslandFS>> unlocked_islands;
  std::optional<std::vector<UnlockIslandFS>> last_unlocked_islands;
  std::optional<std::vector<UnlockIngredientFS>> last_unlocked_ingredients;
  std::optional<std::vector<LastUnlockedStaff>> last_unlocked_staffs;
  std::optional<IslandStoreRefreshFS> shop_refreshed;
  std::optional<std::vector<IslandsHarvestRefreshFS>> can_harvest_islands;
  std::optional<std::vector<IslandsStoreRefreshFS>> store_refreshed_islands;

  UserFS() = default;
  UserFS(int currentLevel, int nextLevel, int currentXp, int shell_, int pearl_, float specialCustomerSpawnRate,
         float customerSpawnRate, int xpToUpLevel, std::vector<UnlockRecipeFS> canUnlockRecipes,
         std::vector<UnlockCustomerFS> lastUnlockedCustomers, std::vector<UnlockIslandFS> unlockedIslands,
         std::vector<UnlockIslandFS> lastUnlockedIslands, std::vector<LastUnlockedStaff> lastUnlockedStaffs,
         IslandStoreRefreshFS shopRefreshed, std::vector<IslandsHarvestRefreshFS> canHarvestIslands,
         std::vector<IslandsStoreRefreshFS> storeRefreshedIslands)
      : current_level(currentLevel),
        next_level(nextLevel),
        current_xp(currentXp),
        shell(shell_),
        pearl(pearl_),
        special_customer_spawn_rate(specialCustomerSpawnRate),
        customer_spawn_rate(customerSpawnRate),
        xp_to_up_level(xpToUpLevel),
        can_unlock_recipes(std::move(canUnlockRecipes)),
        last_unlocked_customers(std::move(lastUnlockedCustomers)),
        unlocked_islands(std::move(unlockedIslands)),
        last_unlocked_islands(std::move(lastUnlockedIslands)),
        last_unlocked_staffs(std::move(lastUnlockedStaffs)),
        shop_refreshed(std::move(shopRefreshed)),
        can_harvest_islands(std::move(canHarvestIslands)),
        store_refreshed_islands(std::move(storeRefreshedIslands)) {}

  static auto Fields() {
    using engine::json::Field;
    using T = UserFS;
    return std::tuple{Field("current_level", &T::current_level),
                      Field("next_level", &T::next_level),
                      Field("current_xp", &T::current_xp),
                      Field("shell", &T::shell),
                      Field("pearl", &T::pearl),
                      Field("special_customer_spawn_rate", &T::special_customer_spawn_rate),
                      Field("customer_spawn_rate", &T::customer_spawn_rate),
                      Field("xp_to_up_level", &T::xp_to_up_level),
                      Field("can_unlock_recipes", &T::can_unlock_recipes),
                      Field("last_unlocked_customers", &T::last_unlocked_customers),
                      Field("unlocked_islands", &T::unlocked_islands),
                      Field("last_unlocked_islands", &T::last_unlocked_islands),
                      Field("last_unlocked_ingredients", &T::last_unlocked_ingredients),
                      Field("last_unlocked_staffs", &T::last_unlocked_staffs),
                      Field("shop_refreshed", &T::shop_refreshed),
                      Field("can_harvest_islands", &T::can_harvest_islands),
                      Field("store_refreshed_islands", &T::store_refreshed_islands)};
  }
};

// App-side notice records nothing fills yet.
struct UnlockCustomer {
  std::string name;
  int id = 0;
  std::string message;
};

struct NotificationIslandStoreRefresh {
  std::string message;
  std::string time;
};

// The in-game notifications' copy of a harvest entry they announce.
struct CanHarvestIslands {
  std::string islandName;
  int id = 0;
  std::string message;

  CanHarvestIslands() = default;
  CanHarvestIslands(int id_, std::string islandName_, std::string message_)
      : islandName(std::move(islandName_)), id(id_), message(std::move(message_)) {}
};

}  // namespace Listener

// Where the listener hands the notices of a change, in this order: the
// recipes and the islands to announce, the refreshed islands, then the call
// to show what waits. The UI's notification banners are the real one
// (NotificationHelper); the notices remember what they announce in the
// player data.
class NoticeBoard : public engine::Component {
 public:
  virtual void UpdateListNotiForUnlockRecipes(std::vector<Listener::UnlockRecipe>& unlockList) = 0;
  virtual void UpdateListNotiForUnlockIslands(std::vector<Listener::UnlockIsland>& unlockedIslands) = 0;
  virtual void UpdateListNotiForRefreshedIslands(
      const std::optional<std::vector<Listener::IslandsHarvestRefreshFS>>& canHarvestIslands,
      const std::optional<std::vector<Listener::IslandsStoreRefreshFS>>& canStoreIslands) = 0;
  virtual void ShowNotifications() = 0;
};

class FirebaseDbManager : public engine::Component {
 public:
  static constexpr const char* CurrentDayOfWeek = "current_day_of_week";
  static constexpr const char* Data = "data";
  static constexpr const char* DATABASE_NAME = "kavra_staging";
  static constexpr const char* DocPath = "/kavra_staging/data/users/";

  // Set when the service object is assembled; when unset, the service
  // object's own notice board, if it has one.
  engine::Ref<NoticeBoard> notificationHelper;
  engine::Ref<::DataManager> dataManager;
  // How often the player's document is read again while listening (game time).
  float pollIntervalSeconds = 5.f;

  void ListenToFireStore();
  engine::Task<> InitializeFirebaseAsync();
  void FetchField_CurrentDay(engine::DocumentStore& db);
  void FetchUserStats();
  void HandleNotifications(const Listener::UserFS& stats);
  void Stop_Listener();

  engine::DocumentStore* fireStore() const { return _fireStore.get(); }
  const engine::ListenerRegistration& listenerRegistration() const { return _listenerRegistration; }

  void OnDestroy() override;

 private:
  void OnUserChanged(const engine::DocumentSnapshot& snapshot);
  ::DataManager* Data_() const;
  NoticeBoard* Notifications_() const;

  std::unique_ptr<engine::DocumentStore> _fireStore;
  engine::ListenerRegistration _listenerRegistration;
  // Counts stops: a read that was in flight when the listener stopped must
  // not start a listen for the previous player.
  int _run = 0;
};
