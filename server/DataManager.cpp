/*
 * Keeps the player's state in one component: currencies, profile, islands, server configuration
 * and the customer arrival interval. The profile copy is read from PlayerPrefs in Awake and
 * written back on quit; other values arrive through the Update and Set methods or through the
 * island request's callback, and currency and island changes are then broadcast. Configuration is
 * kept as a list of named texts that the getters parse on each call, so they give their defaults
 * until that list is filled. The Set_ methods copy such values into fields and have to run again
 * after the list changes. CreateGameData clears the account's values and stops the document
 * listener before another account is used.
 */
#include "server/DataManager.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "frame/BroadCastEvent.h"
#include "frame/DDOL.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Utilities/YJsonUtil.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/FirebaseDbManager.h"
#include "frame/StaffID.h"
#include "server/Saver.h"

using Utilities::DebugUtil;

namespace {

// Returns a view into the caller's text, not a copy, so it is valid only while that text lives.
// Text made up of blanks alone gives an empty view.
std::string_view TrimSpaces(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpaces);
  return text.substr(first, last - first + 1);
}

// A leading '+' is accepted like '-'; from_chars takes only the latter.
bool StripPlus(std::string_view& text) {
  // Text without a plus is left alone and reported as fine, even when it is empty, so callers test
  // for empty text themselves.
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  // Refuses a plus with nothing or another sign after it. Without this test "+-5" would lose its
  // plus and be read as -5.
  return !text.empty() && text.front() != '-' && text.front() != '+';
}

// The whole text has to be one decimal integer: " +12 " gives 12, while "12abc", "3.5" and a
// number too large for int give nothing.
std::optional<int> ParseConfigInt(std::string_view value) {
  std::string_view text = TrimSpaces(value);
  if (text.empty() || !StripPlus(text)) return std::nullopt;
  int parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars stops at the first character it can't use and still reports success, so the end
  // position must be compared as well.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return parsed;
}

std::optional<float> ParseConfigFloat(std::string_view value) {
  std::string_view text = TrimSpaces(value);
  if (text.empty() || !StripPlus(text)) return std::nullopt;
  float parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars also reads "inf" and "nan" as floats; the isfinite test keeps them out of later
  // calculations.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return std::nullopt;
  return parsed;
}

void WarnNotANumber(const ConfigDataChild& entry) {
  DebugUtil::LogW(fmt::format("Config {0} is not a number: \"{1}\"; the entry is ignored", entry.name, entry.value));
}

// Reads every entry of the name, in list order, as a record of type T and
// hands it on; entries that are not JSON of that shape are skipped.
template <class T, class Apply>
void ForEachJsonConfig(const std::vector<ConfigDataChild>& configs, std::string_view name, Apply apply) {
  // There is no break, so with several readable entries of one name the last one has the final
  // word. The try block sits inside the loop so that one bad entry doesn't stop those after it.
  for (const ConfigDataChild& entry : configs) {
    if (entry.name != name) continue;
    try {
      apply(Utilities::YJsonUtil::DESERIALIZE<T>(entry.value));
    } catch (const engine::json::Error& e) {
      DebugUtil::LogWarning(fmt::format("Config {0} is not the expected JSON ({1}); the entry is ignored", entry.name,
                                        e.what()));
    }
  }
}

// The array reference fixes the number of keys at five, so the compiler rejects a shorter list.
// Star 3 reads keys[2]. The outside value is returned only for a star beyond 1-5; a missing or
// unreadable config for a valid star gives 0.
float RatioByStar(const DataManager& data, const char* const (&keys)[5], int star, float outside) {
  if (star < 1 || star > 5) return outside;
  return data.GetConfigCore_Float(keys[star - 1]);
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void DataManager::Awake() {
  LoadProfileCopy();

  // The sign-in view starts the experience bar from nothing.
  ViewManager* views = GetComponent<ViewManager>();
  // Falls back to the ViewManager held by DDOL when this object has none of its own. IsAlive is
  // asked first so that Instance is not called without a living DDOL.
  if (views == nullptr && DDOL::IsAlive()) {
    if (DDOL* ddol = DDOL::Instance()) views = ddol->ViewManager.get();
  }
  if (views != nullptr) {
    // The hook stays in the view's list and may run after this component is gone, so it holds a
    // Ref and tests it instead of capturing this.
    engine::Ref<DataManager> self(this);
    views->onLoginSignUpShown.push_back([self] {
      if (DataManager* data = self.get()) data->currentXp = 0;
    });
  }
}

// Each listener added here is removed in OnDisable with the same event, object and method. A new
// listener needs a line in both places.
void DataManager::OnEnable() {
  engine::Messenger::AddListener(RestaurantEvent::StaffRestStateChanged, this,
                                 &DataManager::ReceiveEventStaff_RestStateChanged);
  engine::Messenger::AddListener(BuyItemEvent::ChangeFurnitureStyle, this, &DataManager::OnChangeFurnitureStyle);
}

void DataManager::OnDisable() {
  engine::Messenger::RemoveListener(RestaurantEvent::StaffRestStateChanged, this,
                                    &DataManager::ReceiveEventStaff_RestStateChanged);
  engine::Messenger::RemoveListener(BuyItemEvent::ChangeFurnitureStyle, this, &DataManager::OnChangeFurnitureStyle);
}

void DataManager::OnApplicationQuit() { SaveProfileCopy(); }

void DataManager::LoadProfileCopy() {
  const std::string text = engine::PlayerPrefs::GetString(PLAYERDATA_KEY);
  // Nothing saved yet, as on a first start: profileData keeps its initial value.
  if (text.empty()) return;
  try {
    // The assignment happens only once reading has succeeded, so a failed read leaves profileData
    // unchanged. The stored text isn't deleted, but the next save replaces it.
    profileData = engine::json::ReadPlain<ProfileData>(text);
  } catch (const engine::json::Error& e) {
    DebugUtil::LogWarning(fmt::format("The saved profile could not be read ({0}); it is left aside", e.what()));
  }
}

void DataManager::SaveProfileCopy() const {
  engine::PlayerPrefs::SetString(PLAYERDATA_KEY, engine::json::Write(profileData));
}

// ---------------------------------------------------------------- currencies

void DataManager::UpdateShell(std::int64_t newValue, std::int64_t oldValue, Listener::ShellChangeAction action) {
  // An oldValue of -1 means "use the current amount", so -1 can't be passed as a real earlier
  // amount. This line must run before shell is overwritten: with 500 shells, UpdateShell(700, -1,
  // action) leaves oldShell at 500 and shell at 700. The broadcast comes last so that listeners
  // find both values in place.
  oldShell = oldValue == -1 ? shell : oldValue;
  shell = newValue;
  engine::Messenger::Broadcast<Listener::ShellChangeAction>(BuyItemEvent::ShellChanged, action);
}

void DataManager::UpdatePearl(int newValue, int oldValue, Listener::PearlChangeAction action) {
  // Works like UpdateShell, with the same meaning for -1; the action tells listeners what kind of
  // change it was.
  oldPearl = oldValue == -1 ? pearl : oldValue;
  pearl = newValue;
  engine::Messenger::Broadcast<Listener::PearlChangeAction>(BuyItemEvent::PearlChanged, action);
}

void DataManager::UpdateGachaponToken(int newValue, int oldValue, Listener::GachaponChangeAction action) {
  oldGachaponToken = oldValue == -1 ? gachaponToken : oldValue;
  gachaponToken = newValue;
  engine::Messenger::Broadcast<Listener::GachaponChangeAction>(BuyItemEvent::GachaTokenChanged, action);
}

void DataManager::UpdateMiniGameTicket(int newValue, int oldValue) {
  // The same -1 rule applies, but tickets have no action to pass on, so the event only says that
  // the number changed.
  oldMiniGameTicket = oldValue == -1 ? miniGameTicket : oldValue;
  miniGameTicket = newValue;
  Utilities::BroadCastEvent::MiniGameTicketWasChanged();
}

void DataManager::UpdateSkipAdTicket(int newValue, int oldValue) {
  oldSkipAdTicket = oldValue == -1 ? skipAdTicket : oldValue;
  skipAdTicket = newValue;
  Utilities::BroadCastEvent::SkipAdTicketWasChanged();
}

// ---------------------------------------------------------------- reset

void DataManager::CreateGameData() {
  // A musician flag left set would make SpawnRateChangeBy_Cranky do nothing for the next account.
  spawnRateChangedBy_SkipperMusician = false;
  spawnRateChangedBy_Influencer = false;
  spawnRateChangedBy_DivaDaisy = false;
  spawnRateChangedBy_Cranky = false;
  transactionData.Reset();
  isStartGameBySignUp = false;
  DebugUtil::LogW("DataManager.CreateGameData() called");

  // The golden-bag time belongs to the user about to be forgotten.
  GameData::Saver::GoldenShell_DelSpawnTime();

  gusTheServerIsWorking = false;
  influencerIsWorking = false;
  sweeperIsWorking = false;
  userID = 0;
  // The amounts are assigned directly, not through the Update methods, so no change event is sent
  // during the reset.
  shell = 0;
  currentXp = 0;
  xpToUpLevel = 0;
  miniGameTicket = 0;
  watchAdForMnGameTicketRemain = 0;
  customerSpawnRate = 0;
  isShowingUI = false;

  // Everything else the previous account owned goes too, so the next
  // account never shows its values while its own profile is on the way.
  oldShell = 0;
  pearl = oldPearl = 0;
  gachaponToken = oldGachaponToken = 0;
  oldMiniGameTicket = 0;
  skipAdTicket = oldSkipAdTicket = 0;
  currentLevel = nextLevel = 0;
  freeGachaponToken = 0;
  adWatchGachaponTokenTimeLeft = 0;
  shellOfflineEarnings = 0;
  TrashCountOfflineEarnings = 0;
  ReceivedOfflineEarning = false;
  customerSpawnRateCache = 0;
  cookingTime = 0;

  // The fields below are copies made from configs, so they are cleared with it. They stay at 0
  // until the Set_ methods run on a new list, while the getters fall back to their defaults at
  // once.
  configs.clear();
  PearlCostRefreshHarvestItem = PearlCostRefreshIslandStore = PearlCostMakeUpSignIn = 0;
  ShellCostRefreshHarvestItem = ShellCostRefreshIslandStore = 0;
  MaxGoldBag = GoldBagSpawnIntervalMinute = GoldBagExpiredMinute = ShellsFromGoldBag = 0;
  timeKitchenIncentiveSec = 0;
  timeCustomerStayForIncentiveSec = 0;
  MaxTrashSpawnCapacity = 0;
  TrashSpawnIntervalSeconds = 0;
  ShellFishRelease = 0;

  islands.clear();
  // Needed because OnIslandsLoaded changes the current island only when the new list marks one as
  // visited; otherwise the old account's island would remain.
  currentIslandId = Map::IslandId{};
  targetIslandId = Map::IslandId{};
  islandNotificationData.clear();

  oldNormalCustomers.clear();
  oldSpecialCustomers.clear();
  canUnlockedIslands.reset();
  canUnlockRecipes.reset();
  newStaffs.clear();
  accessoryUnlock.clear();
  accessoryEquip.clear();

  profileData.Reset_Profile();
  shipIsMoving = false;
  // After this the listener stays stopped until FireStore_StartListen is called again.
  Listener_ResetAndStop();
}

// ---------------------------------------------------------------- document store

void DataManager::FireStore_StartListen() {
  // Does nothing when no FirebaseDbManager is set, so callers need no check of their own.
  if (FirebaseDbManager* listener = firebaseDbManager.get()) listener->ListenToFireStore();
}

void DataManager::Listener_ResetAndStop() {
  if (FirebaseDbManager* listener = firebaseDbManager.get()) listener->Stop_Listener();
}

// ---------------------------------------------------------------- islands

void DataManager::LoadIslandData() {
  DDOL* ddol = DDOL::Instance();
  // Without DDOL or its ApiCaller no request is made, the islands stay as they were and no event
  // follows.
  if (ddol == nullptr || !ddol->ApiCaller) return;
  // The answer may arrive after this component has been destroyed; the Ref lets the callback
  // notice that and drop the list.
  engine::Ref<DataManager> self(this);
  ddol->ApiCaller->GetIslands(
      [self](std::vector<IslandData> list) {
        if (DataManager* data = self.get()) data->OnIslandsLoaded(std::move(list), true);
      },
      nullptr);
}

void DataManager::Tutorial_LoadIslandData() {
  DDOL* ddol = DDOL::Instance();
  if (ddol == nullptr || !ddol->ApiCaller) return;
  engine::Ref<DataManager> self(this);
  ddol->ApiCaller->GetIslands(
      [self](std::vector<IslandData> list) {
        // The false is the one difference from LoadIslandData: the tutorial gets the list without
        // having its current island changed.
        if (DataManager* data = self.get()) data->OnIslandsLoaded(std::move(list), false);
      },
      nullptr);
}

void DataManager::OnIslandsLoaded(std::vector<IslandData> list, bool setCurrentIsland) {
  // The new list replaces the old one completely, so pointers or references to earlier islands are
  // no longer valid.
  islands = std::move(list);
  if (setCurrentIsland) {
    for (const IslandData& island : islands) {
      // If several islands are marked, the last one wins; if none is, the current island stays.
      if (island.isVisiting) currentIslandId = static_cast<Map::IslandId>(island.id);
    }
  }
  // Sent after both updates, since listeners that read the islands or the current island must find
  // the new values.
  Utilities::BroadCastEvent::MapDataLoaded_SetShipPosition_IslandState();
}

// ---------------------------------------------------------------- orderable recipes

ItemsInShop* DataManager::GetRandomARecipeInOrderableList() {
  auto& recipes = profileData.orderableRecipes;
  if (recipes.empty()) return nullptr;
  // Valid indexes for 3 recipes are 0 to 2, so this relies on Range leaving out its upper bound.
  // The pointer leads into the vector and may become invalid when a recipe is added.
  return &recipes[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(recipes.size())))];
}

ItemsInShop* DataManager::GetARecipeInOrderableList(int recipeId) {
  for (ItemsInShop& recipe : profileData.orderableRecipes) {
    if (recipe.id == recipeId) return &recipe;
  }
  // Null means the recipe isn't orderable, which AddMoreRecipeInOrderableList uses as its
  // duplicate test.
  return nullptr;
}

void DataManager::AddMoreRecipeInOrderableList(int idRecipe) {
  if (GetARecipeInOrderableList(idRecipe) != nullptr) return;
  // The new entry is built from the id alone. Growing the vector can move its elements, so
  // pointers from the two getters above must not be kept across this call.
  profileData.orderableRecipes.emplace_back(idRecipe);
}

// ---------------------------------------------------------------- accessories

void DataManager::ApplyAccesory(const std::vector<int>& ids) { accessoryUnlock = ids; }

// Replaces the whole list, so the caller passes the full set of equipped ids, not just the newly
// added ones.
void DataManager::ApplyAccesoryEquip(const std::vector<int>& ids) { accessoryEquip = ids; }

// ---------------------------------------------------------------- arrival interval

void DataManager::SpawnRateChangeBy_SkipperMusician(float rate) {
  spawnRateChangedBy_SkipperMusician = true;
  // Only the active rate changes; the cached one is left alone so that
  // ResetCustomerSpawnRateToCache can bring it back.
  customerSpawnRate = rate;
  DebugUtil::LogW(fmt::format("customer_spawn_rate... changed by Skipper => {0}", rate));
}

// Doesn't look at the other flags, so this rate takes effect even while the musician's override is
// in force.
void DataManager::SpawnRateChangeBy_DivaDaisy(float rate) {
  spawnRateChangedBy_DivaDaisy = true;
  customerSpawnRate = rate;
  DebugUtil::LogW(fmt::format("customer_spawn_rate... changed by DivaDaisy => {0}", rate));
}

void DataManager::SpawnRateChangeBy_Cranky(float rate) {
  // While the musician's override is in force, Cranky's is ignored.
  if (spawnRateChangedBy_SkipperMusician) return;
  customerSpawnRate = rate;
  spawnRateChangedBy_Cranky = true;
  DebugUtil::LogW(fmt::format("customer_spawn_rate... changed by Cranky => {0}", rate));
}

// Restores the rate only. The flags that record who changed it are not touched here.
void DataManager::ResetCustomerSpawnRateToCache() { customerSpawnRate = customerSpawnRateCache; }

// ---------------------------------------------------------------- UI flags

void DataManager::Reset_ShowingUI() {
  // Works on the DataManager that DDOL holds, not on this object, and does nothing when there is
  // none.
  if (DDOL* ddol = DDOL::Instance(); ddol != nullptr && ddol->DataManager) ddol->DataManager->isShowingUI = false;
}

void DataManager::LockShowingNotifications() { IsLoadingScene = true; }

void DataManager::UnlockShowingNotifications_HasDelay() {
  // The flag stays set until the delay has passed, so notifications remain locked for that long
  // after the call.
  Invoke("SetAfterDelay", [this] { SetAfterDelay(); }, UNLOCK_SHOWING_NOTIFICATIONS_DELAY);
}

void DataManager::SetAfterDelay() {
  if (IsLoadingScene) IsLoadingScene = false;
}

// ---------------------------------------------------------------- configuration

int DataManager::GetConfigCore_Int(int initValue, std::string_view configName) const {
  // The last readable entry of the name wins. With a default of 15 and the entries "20", "abc" and
  // "25" the result is 25 and one warning is logged; if none can be read, 15 is returned.
  int result = initValue;
  for (const ConfigDataChild& entry : configs) {
    if (entry.name != configName) continue;
    if (const auto parsed = ParseConfigInt(entry.value)) {
      result = *parsed;
    } else {
      WarnNotANumber(entry);
    }
  }
  return result;
}

float DataManager::GetConfigCore_Float(std::string_view configName) const {
  // There is no default to pass in, so a missing entry and a configured 0 look the same to the
  // caller.
  float result = 0;
  for (const ConfigDataChild& entry : configs) {
    if (entry.name != configName) continue;
    if (const auto parsed = ParseConfigFloat(entry.value)) {
      result = *parsed;
    } else {
      WarnNotANumber(entry);
    }
  }
  return result;
}

// The first argument here and in the getters below is the value used while the config is missing
// or unreadable. A configured value is returned without a range check, so 0 or a negative number
// gets through.
int DataManager::GetHarvestCooldown_Hours() const { return GetConfigCore_Int(3, HARVEST_COOLDOWN_HOURS); }
int DataManager::GetMaxWatchAdForMiniGameTicket() const { return GetConfigCore_Int(1, MAX_AD_WATCH_TICKET); }
int DataManager::GetMaxWatchAdForFreePearlsPurchase() const { return GetConfigCore_Int(1, MAX_AD_WATCH_FREE_PEARL); }
int DataManager::GetMaxMiniGameTicket() const { return GetConfigCore_Int(1, MAX_TICKET); }
int DataManager::GetMaxTimeCustomerWaitForOrder() const { return GetConfigCore_Int(15, CUSTOMER_WAIT_TIME); }
int DataManager::Get_COOKING_TIME() const { return GetConfigCore_Int(5, COOKING_TIME); }
int DataManager::Get_SHELL_REWARD_CLEAN_TRASH() const { return GetConfigCore_Int(1, SHELL_REWARD_CLEAN_TRASH); }
int DataManager::Get_LEVEL_TO_SHOW_SWEEPER_INTRO() const { return GetConfigCore_Int(6, LEVEL_TO_SHOW_SWEEPER_INTRO); }
int DataManager::Get_LEVEL_TO_SHOW_SERVER_INTRO() const { return GetConfigCore_Int(46, LEVEL_TO_SHOW_SERVER_INTRO); }
int DataManager::Get_LEVEL_TO_SHOW_INFLUENCER_INTRO() const {
  return GetConfigCore_Int(45, LEVEL_TO_SHOW_INFLUENCER_INTRO);
}
int DataManager::Get_TABLE_1_PRICE_Tutorial() const { return GetConfigCore_Int(15000, TABLE_1_PRICE); }
int DataManager::Get_STOVE_1_PRICE_Tutorial() const { return GetConfigCore_Int(15000, STOVE_1_PRICE); }
int DataManager::Get_SIGNUP_REWARD_SHELL() const { return GetConfigCore_Int(35000, SIGNUP_REWARD_SHELL); }

float DataManager::Staff_GetUpgradeRatioByStar(int nextStar) const {
  // Outside stars 1-5 the staff ratio is 15, whereas the three ratios below use 1. Asking for star
  // 6 therefore gives 15.
  return RatioByStar(*this, STAFF_UPGRADE_RATIO_BY_STAR, nextStar, 15);
}
float DataManager::Get_RECIPE_UPGRADE_RATIO_By_Star(int star) const {
  // The fallback of 1 leaves an amount unchanged when it is multiplied by the ratio.
  return RatioByStar(*this, RECIPE_UPGRADE_RATIO_BY_STAR, star, 1);
}
float DataManager::Get_FURNITURE_UPGRADE_RATIO_By_Star(int star) const {
  return RatioByStar(*this, FURNITURE_UPGRADE_RATIO_BY_STAR, star, 1);
}
float DataManager::Get_ITEM_PRICE_RATIO_By_STAR(int star) const {
  return RatioByStar(*this, ITEM_PRICE_RATIO_BY_STAR, star, 1);
}

void DataManager::Set_MAX_TRASH_SPAWN_CAPACITY() { MaxTrashSpawnCapacity = GetConfigCore_Int(3, MAX_TRASH_SPAWN_CAPACITY); }

void DataManager::Set_TRASH_SPAWN_INTERVAL_SECONDS() {
  // Read as a whole number and only then converted: a configured "7.5" is refused and 30 is used.
  TrashSpawnIntervalSeconds = static_cast<float>(GetConfigCore_Int(30, TRASH_SPAWN_INTERVAL_SECONDS));
}

void DataManager::Set_SHELL_FISH_RELEASE() { ShellFishRelease = GetConfigCore_Int(30, SHELL_FISH_RELEASE); }

void DataManager::Set_CUSTOMER_STAY_FOR_INCENTIVE_SECONDS() {
  // Has no fallback, unlike the kitchen value below: without a config entry the time becomes 0.
  timeCustomerStayForIncentiveSec = GetConfigCore_Float(CUSTOMER_STAY_FOR_INCENTIVE_SECONDS);
}

void DataManager::Set_KITCHEN_FURNITURE_INCENTIVE_SECONDS() {
  float seconds = GetConfigCore_Float(KITCHEN_FURNITURE_INCENTIVE_SECONDS);
  // Catches a missing entry, which is read as 0, as well as a configured zero or negative time.
  if (seconds <= 0) seconds = 60;
  timeKitchenIncentiveSec = seconds;
  DebugUtil::Log(fmt::format("---- KITCHEN_FURNITURE_INCENTIVE_SECONDS = {0}", seconds));
}

void DataManager::SetPearlAndShell_Costs() {
  // When no entry can be read, the callback never runs and the costs keep their earlier values.
  ForEachJsonConfig<PearlCost>(configs, PEARL_COST, [this](const PearlCost& cost) {
    PearlCostRefreshHarvestItem = cost.PearlCost_RefreshHarvestItem;
    PearlCostRefreshIslandStore = cost.PearlCost_RefreshIslandStore;
    PearlCostMakeUpSignIn = cost.PearlCost_MakeUpSignIn;
  });
  // Handled apart from the pearl costs, so an unreadable entry for one doesn't hold back the
  // other.
  ForEachJsonConfig<ShellCost>(configs, SHELL_COST, [this](const ShellCost& cost) {
    ShellCostRefreshHarvestItem = cost.ShellCost_RefreshHarvestItem;
    ShellCostRefreshIslandStore = cost.ShellCost_RefreshIslandStore;
  });
}

void DataManager::SetGOLDEN_SHELLS() {
  ForEachJsonConfig<GoldenShellData>(configs, GOLDEN_SHELLS, [this](const GoldenShellData& bags) {
    MaxGoldBag = bags.Max;
    // Interval and expiry are stored in minutes as received; code that counts in seconds has to
    // convert them.
    GoldBagSpawnIntervalMinute = bags.IntervalMinutes;
    GoldBagExpiredMinute = bags.ExpiredInMinutes;
    ShellsFromGoldBag = bags.Shells;
  });
}

// ---------------------------------------------------------------- listeners

void DataManager::ReceiveEventStaff_RestStateChanged(const StaffRestChange& change) {
  // The event reports resting while the fields record working, hence the negation in each case.
  // Staff without such a field fall through to the default and change nothing.
  const auto [staffID, isResting] = change;
  using GameController::StaffController::StaffID;
  switch (static_cast<StaffID>(staffID)) {
    case StaffID::Influencer:
      influencerIsWorking = !isResting;
      break;
    case StaffID::Sweeper:
      sweeperIsWorking = !isResting;
      break;
    case StaffID::Server:
      gusTheServerIsWorking = !isResting;
      break;
    default:
      break;
  }
}

void DataManager::OnChangeFurnitureStyle(const FurnitureStyleChange& change) {
  const auto& [furnitureId, styleName, isRestaurant, incentiveStyleID, incentiveShellReward] = change;
  // Bound by reference so that the edit reaches profileData itself and not a copy. The flag
  // matters because only the chosen list is searched.
  auto& items = isRestaurant ? profileData.restaurants : profileData.kitchens;
  for (auto& item : items) {
    // Without a match nothing changes. The new style is only in memory until SaveProfileCopy
    // writes the profile.
    if (item.id == furnitureId) item.styleName = styleName;
  }
}
