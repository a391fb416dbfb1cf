/*
 * Follows the player's document in the document store and carries its changes into the player
 * data, the notices and the intros. ListenToFireStore ends the previous listen, opens a store and
 * sends two one-time reads: the shared day of the week and the player document. The second answer
 * stores the baselines and only then registers the listener, whose snapshots pass through
 * OnUserChanged to HandleNotifications. The counter _run ties the one-time answers to the start
 * that asked for them. The user id and bearer token are read from the player data at the start, so
 * a login has to fill them first.
 */
#include "server/FirebaseDbManager.h"

#include <charconv>
#include <exception>
#include <set>
#include <unordered_set>

#include "engine/CrashReporter.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "frame/BroadCastEvent.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"
#include "server/Notices/IndicatorIslandHandler.h"

namespace {

// The shortest text that reads back to the same float ("2", "1.5").
std::string FloatText(float value) {
  char buffer[32];
  // to_chars writes no terminating zero, so the string is built from the range that ends at
  // result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The handlers below end their failures here: the exception is logged, reported and goes no
// further.
void Record(const std::string& where, const std::exception& e) {
  engine::Log::Warning(where + ": " + e.what());
  engine::CrashReporter::Log(where + ": " + e.what());
}

// The intro that holds every notice back while it runs.
constexpr int kIntroWithoutNotices = 30000;

}  // namespace

::DataManager* FirebaseDbManager::Data_() const {
  // The reference set on this component wins; the service object is the fallback. The result can
  // be null when neither has one, so callers check it.
  if (::DataManager* data = dataManager.get()) return data;
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? ddol->DataManager.get() : nullptr;
}

NoticeBoard* FirebaseDbManager::Notifications_() const {
  if (NoticeBoard* board = notificationHelper.get()) return board;
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr ? ddol->gameObject->GetComponent<NoticeBoard>() : nullptr;
}

void FirebaseDbManager::ListenToFireStore() {
  // Starting again while a listen runs replaces it: the old one would keep
  // following the previous player's document.
  Stop_Listener();
  InitializeFirebaseAsync();
}

// Runs to its end before returning: the task is already complete, while the answers to the two
// reads may still be outstanding. It also completes after a failure, so completion does not mean
// that a store was opened.
engine::Task<> FirebaseDbManager::InitializeFirebaseAsync() {
  engine::TaskCompletionSource<> done;
  try {
    ::DataManager* data = Data_();
    engine::DocumentStoreSettings settings;
    // An empty base address stays empty instead of becoming the bare relative path "docs/".
    settings.feedUrl = ConstAPI::URL().empty() ? std::string() : ConstAPI::URL() + "docs/";
    settings.bearerToken = data != nullptr ? data->bearerTokenSaved : std::string();
    settings.pollIntervalSeconds = pollIntervalSeconds;
    if (data != nullptr && engine::DocumentStore::CheckDependencies(settings) == engine::DependencyStatus::Available) {
      engine::CrashReporter::SetCollectionEnabled(true);
      // The settings are moved away here, so the dependency check has to come before. Both reads
      // below need the store to exist.
      _fireStore = std::make_unique<engine::DocumentStore>(std::move(settings));
      FetchField_CurrentDay(*_fireStore);
      FetchUserStats();
    }
  } catch (const std::exception& e) {
    Record("Document store start failed", e);
  }
  done.SetResult();
  return done.task();
}

void FirebaseDbManager::FetchField_CurrentDay(engine::DocumentStore& db) {
  engine::Ref<FirebaseDbManager> self = this;
  const int run = _run;
  db.GetOnce(engine::DocumentStore::Document(DATABASE_NAME, Data), [self, run](const engine::DocumentSnapshot& snapshot) {
    // Stop_Listener raises _run, so an answer asked for in run 4 is dropped once the counter
    // stands at 5. Without this, a late answer could write into the next player's data.
    if (!self || self->_run != run) return;
    try {
      if (!snapshot.ok()) throw std::runtime_error(snapshot.error);
      if (!snapshot.exists) {
        engine::Log::Info("Document does not exist.");
        return;
      }
      const auto day = snapshot.GetInt(CurrentDayOfWeek);
      if (!day) {
        engine::Log::Info(std::string("The field ") + CurrentDayOfWeek + " is not in the shared document.");
        return;
      }
      ::DataManager* data = self->Data_();
      // A stored day of 0 means there is no day to compare with, and nothing happens. With 3
      // stored and 4 read, the 4 is stored, the profile is requested and the new-day event is
      // handed over as that call's callback.
      if (data == nullptr || data->CurrentDayOfWeek == 0 || data->CurrentDayOfWeek == *day) return;
      data->CurrentDayOfWeek = static_cast<int>(*day);
      DDOL* ddol = DDOL::Instance();
      APICaller* api = ddol != nullptr ? ddol->ApiCaller.get() : nullptr;
      if (api != nullptr) api->GetProfile_Minimum([] { Utilities::BroadCastEvent::EventNewDay(); });
    } catch (const std::exception& e) {
      Record("Reading the day of the week failed", e);
    }
  });
}

void FirebaseDbManager::FetchUserStats() {
  if (!_fireStore) {
    engine::Log::Info("The document store is not initialised.");
    return;
  }
  ::DataManager* data = Data_();
  if (data == nullptr) return;
  // The path is fixed when the read is sent, and the listener registered later uses the same one.
  const std::string path = DocPath + std::to_string(data->userID);
  engine::Ref<FirebaseDbManager> self = this;
  const int run = _run;
  _fireStore->GetOnce(path, [self, path, run](const engine::DocumentSnapshot& snapshot) {
    if (!self || !self->_fireStore || self->_run != run) return;
    try {
      if (!snapshot.ok()) throw std::runtime_error(snapshot.error);
      if (!snapshot.exists) {
        engine::Log::Info("The player document " + path + " does not exist.");
        return;
      }
      const auto stats = snapshot.ConvertTo<Listener::UserFS>();
      ::DataManager* dm = self->Data_();
      if (dm == nullptr) return;
      // The experience so far is a baseline too: the level view shows it, and
      // what the level needs, before the first change arrives.
      dm->currentXp = stats.current_xp;
      dm->xpToUpLevel = stats.xp_to_up_level;
      // A list missing from the document leaves the baseline as it was, whereas an empty list sets
      // an empty baseline. HandleNotifications treats the two differently.
      if (stats.last_unlocked_islands) {
        std::vector<Listener::UnlockIsland> islands;
        for (const auto& island : *stats.last_unlocked_islands) islands.emplace_back(island.id, island.name, island.message);
        dm->canUnlockedIslands = std::move(islands);
      }
      if (stats.can_unlock_recipes) {
        std::vector<Listener::UnlockRecipe> recipes;
        std::set<int> seen;
        for (const auto& recipe : *stats.can_unlock_recipes) {
          // Keeps the first entry of each id: 5, 7, 5 becomes 5, 7.
          if (seen.insert(recipe.id).second) recipes.emplace_back(recipe.id, recipe.name, recipe.message);
        }
        dm->canUnlockRecipes = std::move(recipes);
      }
      FirebaseDbManager* me = self.get();
      // Registered last, so that the first change is compared with the baselines stored above. If
      // the document is absent or cannot be converted, no listener is registered.
      me->_listenerRegistration = me->_fireStore->Listen(path, [self](const engine::DocumentSnapshot& changed) {
        if (self) self->OnUserChanged(changed);
      });
    } catch (const std::exception& e) {
      Record("Reading the player document failed", e);
    }
  });
}

void FirebaseDbManager::OnUserChanged(const engine::DocumentSnapshot& snapshot) {
  try {
    if (!snapshot.ok()) throw std::runtime_error(snapshot.error);
    if (!snapshot.exists) return;
    const auto stats = snapshot.ConvertTo<Listener::UserFS>();
    ::DataManager* data = Data_();
    if (data == nullptr) return;
    // The needed experience is refreshed only together with a changed current value. Both fields
    // are written before the broadcasts, so receivers read the new numbers. Going from 80 to 100
    // of 100 sends GainXP and then EndLevel.
    if (stats.current_xp != data->currentXp) {
      data->currentXp = stats.current_xp;
      data->xpToUpLevel = stats.xp_to_up_level;
      engine::Messenger::Broadcast(UIEvent::GainXP);
      if (data->xpToUpLevel == data->currentXp) engine::Messenger::Broadcast(UIEvent::EndLevel);
    }
    HandleNotifications(stats);
  } catch (const std::exception& e) {
    Record("Handling a change of the player document failed", e);
  }
}

// Compares one snapshot with the player data and acts on the differences. Levels and staff are
// written back at once, so the same snapshot arriving again does not repeat them.
void FirebaseDbManager::HandleNotifications(const Listener::UserFS& stats) {
  ::DataManager* data = Data_();
  if (data == nullptr) return;
  DDOL* ddol = DDOL::Instance();
  IntroState* intro = ddol != nullptr ? ddol->IntroController.get() : nullptr;
  // Leaves before anything is stored, so a level or staff member skipped now still counts as new
  // in a later snapshot.
  if (intro != nullptr && static_cast<int>(intro->currentIntroId()) == kIntroWithoutNotices) return;

  // Reacts to a rise only. Raising the profile's level from 4 to 5 here keeps the next snapshot
  // with level 5 from opening the window again.
  if (data->profileData.level < stats.current_level) {
    data->currentLevel = stats.current_level;
    data->nextLevel = stats.next_level;
    data->profileData.level = stats.current_level;
    if (ViewManager* views = ddol != nullptr ? ddol->ViewManager.get() : nullptr) views->Show(ViewId::LevelUpView);
  }

  // Recipes and islands to announce: those the player data does not know as
  // announced yet. The notifications remember what they announce.
  NoticeBoard* notices = Notifications_();
  if (notices != nullptr && stats.can_unlock_recipes) {
    std::vector<Listener::UnlockRecipe> recipes;
    for (const auto& r : *stats.can_unlock_recipes) recipes.emplace_back(r.id, r.name, r.message);
    // Without a recipe baseline every listed recipe counts as new. With 3 and 4 known, a list of
    // 3, 4, 9 leaves 9.
    if (data->canUnlockRecipes) {
      std::erase_if(recipes, [&](const Listener::UnlockRecipe& r) {
        for (const auto& known : *data->canUnlockRecipes) {
          if (known.id == r.id) return true;
        }
        return false;
      });
    }
    if (!recipes.empty()) notices->UpdateListNotiForUnlockRecipes(recipes);
  }
  // Unlike recipes, islands are announced only when a baseline exists to compare with.
  if (notices != nullptr && stats.last_unlocked_islands && data->canUnlockedIslands) {
    std::vector<Listener::UnlockIsland> islands;
    for (const auto& i : *stats.last_unlocked_islands) islands.emplace_back(i.id, i.name, i.message);
    std::erase_if(islands, [&](const Listener::UnlockIsland& i) {
      for (const auto& known : *data->canUnlockedIslands) {
        if (known.id == i.id) return true;
      }
      return false;
    });
    if (!islands.empty()) notices->UpdateListNotiForUnlockIslands(islands);
  }

  if (stats.last_unlocked_staffs) {
    std::unordered_set<int> owned;
    for (const auto& staff : data->profileData.staffs) owned.insert(staff.id);
    for (const auto& staff : *stats.last_unlocked_staffs) {
      if (owned.count(staff.id) != 0) continue;
      std::vector<Staff::DetailAttribute> attributes;
      // The profile keeps attribute values as text, the document as numbers, hence the conversion.
      for (const auto& a : staff.attributes) attributes.emplace_back(a.id, a.name, FloatText(a.value));
      data->profileData.staffs.emplace_back(staff.id, staff.name, staff.role, std::move(attributes));
      constexpr int kSailor = 2;
      // Staff member 2 joins the profile like the others but gets no intro from here.
      if (staff.id != kSailor && intro != nullptr) {
        intro->ShowIntroByStaffId(static_cast<int>(Staff::StaffData::ConvertToEnum(staff.id)), true);
      }
    }
  }

  // Refreshed harvests and stores matter once the player travels the map.
  constexpr int kLevelOfRefreshNotices = 2;
  // Starts at level 3. The level tested is currentLevel, which the level-up branch above may just
  // have raised.
  if (data->currentLevel > kLevelOfRefreshNotices) {
    if (notices != nullptr) {
      notices->UpdateListNotiForRefreshedIslands(stats.can_harvest_islands, stats.store_refreshed_islands);
    }
    IndicatorIslandHandler::UpdateIslandRefreshedIndicators(stats.can_harvest_islands, stats.store_refreshed_islands);
  }
  // Comes last, after the lists above have been handed to the board, and runs even if this
  // snapshot added nothing.
  if (notices != nullptr) notices->ShowNotifications();
}

void FirebaseDbManager::Stop_Listener() {
  // Raised even when no listener is active, because a one-time read may still be waiting for its
  // answer.
  ++_run;
  if (_fireStore && _listenerRegistration.isActive()) _fireStore->Stop(_listenerRegistration);
}

void FirebaseDbManager::OnDestroy() {
  // The listener is stopped while the store still exists, since stopping goes through the store;
  // only then is the store released.
  Stop_Listener();
  _listenerRegistration = {};
  _fireStore.reset();
}
