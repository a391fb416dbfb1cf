/*
 * Reads and writes the client's small persistent values, building the key for each call and
 * sending it to one of two stores. Flags, counts, volumes and times go to PlayerPrefs; the two
 * tokens go through StoreSecret and LoadSecret to the credential store. Per-user keys take the
 * user id at the moment of the call, so a save and its later load meet only while the same user is
 * signed in. The savers follow each PlayerPrefs write with Save(). Volumes, sign-in values and the
 * leaving time use fixed keys shared by the whole device.
 */
#include "server/Saver.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/KeyValueStore.h"
#include "frame/DDOL.h"
#include "frame/Utilities/TimeUtils.h"
#include "server/DataManager.h"

namespace GameData {

using engine::PlayerPrefs;
using Utilities::TimeUtils;

namespace {

// Marks a stored value that is not an epoch stamp (any value of another
// type reads as the default).
constexpr std::int32_t kNotAStamp = std::numeric_limits<std::int32_t>::min();

// Limits a 64-bit difference to the int range instead of letting the cast wrap: 3000000000 becomes
// 2147483647.
int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

void StoreSecret(std::string_view key, std::string_view value) {
  // The value itself never goes to the log.
  if (!engine::CredentialStore::Shared().Set(key, value)) {
    // Logs the key name and carries on. The public savers return nothing, so this log line is the
    // only sign of a failed write.
    engine::Log::Error("Saver: the protected store did not take " + std::string(key));
  }
}

// An absent secret and a stored empty one both come back as "", so callers cannot tell them apart.
std::string LoadSecret(std::string_view key) { return engine::CredentialStore::Shared().Get(key).value_or(""); }

}  // namespace

// ---------------------------------------------------------------- keys

int Saver::CurrentUserId() {
  DDOL* ddol = DDOL::Instance();
  // Falls back to 0 while DDOL or its DataManager does not exist yet. A flag saved then sits under
  // 0_ and is not found once user 1234 is signed in.
  return ddol != nullptr && ddol->DataManager ? ddol->DataManager->userID : 0;
}

std::string Saver::UserPrefixedKey(std::string_view name) {
  return std::to_string(CurrentUserId()) + "_" + std::string(name);
}

// Here the id follows the name with no separator, as in LastGoldenBagSpawnTime1234, unlike the
// other per-user keys. Stored values depend on this form.
std::string Saver::GoldenShellKey() { return std::string(LastSpawnTimeKey) + std::to_string(CurrentUserId()); }

std::string Saver::GenerateKey(int id, std::string_view suffix) {
  std::string key = std::to_string(CurrentUserId());
  // Only -1 means no id; 0 is a real one and gives 1234_0.
  if (id != -1) key += "_" + std::to_string(id);
  if (!suffix.empty()) {
    key += "_";
    key += suffix;
  }
  return key;
}

int Saver::DayOfYear(std::chrono::local_days day) {
  using namespace std::chrono;
  const year_month_day date{day};
  // The difference counts whole days since 1 January, so 1 is added to start at 1: 3 February is
  // 33 days later and gives 34, and 31 December of a leap year gives 366.
  return static_cast<int>((day - local_days{date.year() / January / 1}).count()) + 1;
}

// Takes the day as an argument, so the result does not depend on the clock; without shouldAddDay
// the day is ignored.
std::string Saver::GetSuffix(Suffix suffix, bool shouldAddDay, std::chrono::local_days today) {
  std::string text;
  if (shouldAddDay) {
    const std::chrono::year_month_day date{today};
    text = std::to_string(static_cast<int>(date.year())) + "_" + std::to_string(DayOfYear(today)) + "_";
  }
  // MAP_SUFFIX is const, so find is used instead of operator[]. A suffix without an entry adds
  // nothing, leaving the date part or an empty text.
  if (auto it = MAP_SUFFIX.find(suffix); it != MAP_SUFFIX.end()) text += it->second;
  return text;
}

std::string Saver::GetSuffix(Suffix suffix, bool shouldAddDay) {
  // Rounding local time down to whole days makes the date part change at local midnight, not at
  // midnight UTC.
  return GetSuffix(suffix, shouldAddDay, std::chrono::floor<std::chrono::days>(TimeUtils::LocalNow()));
}

// ---------------------------------------------------------------- flags

bool Saver::Load(int id, std::string_view suffix) { return Load_PlayerPref(GenerateKey(id, suffix)); }

void Saver::Save(int id, std::string_view suffix) { Save_PlayerPref(GenerateKey(id, suffix)); }

void Saver::Delete(int id, std::string_view suffix) { Delete_PlayerPref(GenerateKey(id, suffix)); }

// Suits flags only: an island play count of 3 would read as false here, so counts are loaded with
// GetInt instead.
bool Saver::Load_PlayerPref(std::string_view key) { return PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key, 0) == 1; }

void Saver::Save_PlayerPref(std::string_view key) {
  PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::Save();
}

void Saver::Delete_PlayerPref(std::string_view key) {
  if (PlayerPrefs::HasKey(key)) PlayerPrefs::DeleteKey(key);
}

void Saver::DeleteAll() { PlayerPrefs::DeleteAll(); }

void Saver::DeleteAllButVolumes() {
  // Presence and values are read before the wipe, since afterwards they are gone. The presence
  // checks keep a volume that was never set from being stored as the 0.5 default.
  const bool hasBgm = PlayerPrefs::HasKey(VolumeBGM);
  const bool hasSfx = PlayerPrefs::HasKey(VolumeSfx);
  const float bgm = LoadVol_BGM();
  const float sfx = LoadVol_SFX();
  PlayerPrefs::DeleteAll();
  if (hasBgm) PlayerPrefs::SetFloat(VolumeBGM, bgm);
  if (hasSfx) PlayerPrefs::SetFloat(VolumeSfx, sfx);
}

// ---------------------------------------------------------------- volumes

void Saver::SaveVol_BGM(float vol) {
  PlayerPrefs::SetFloat(VolumeBGM, vol);
  PlayerPrefs::Save();
}

float Saver::LoadVol_BGM() { return PlayerPrefs::GetFloat(VolumeBGM, DefaultVolume); }

void Saver::SaveVol_SFX(float vol) {
  PlayerPrefs::SetFloat(VolumeSfx, vol);
  PlayerPrefs::Save();
}

float Saver::LoadVol_SFX() { return PlayerPrefs::GetFloat(VolumeSfx, DefaultVolume); }

// ---------------------------------------------------------------- sign-in values

void Saver::SaveToken(std::string_view token) { StoreSecret(BearerToken, token); }

std::string Saver::LoadToken() { return LoadSecret(BearerToken); }

void Saver::StoreFbAccessToken(std::string_view token) { StoreSecret(FacebookToken, token); }

std::string Saver::LoadFacebookAccessToken() { return LoadSecret(FacebookToken); }

void Saver::SaveFacebookID(std::string_view fbId) {
  PlayerPrefs::SetString(FacebookID, fbId);
  PlayerPrefs::Save();
}

std::string Saver::LoadFacebookID() { return PlayerPrefs::GetString(FacebookID, ""); }

// Clears both stores: the two tokens are in the credential store, the Facebook id in PlayerPrefs.
// The keys carry no user id, so this does not depend on who is signed in.
void Saver::DeleteAllLoginTokens() {
  engine::CredentialStore& secrets = engine::CredentialStore::Shared();
  if (secrets.Get(BearerToken)) secrets.Delete(BearerToken);
  PlayerPrefs::DeleteKey(FacebookID);
  secrets.Delete(FacebookToken);
}

// ---------------------------------------------------------------- island instructions

void Saver::SaveIslandInstruction(std::string_view islandName, int playCount) {
  // The name must be the text Map::ToString gives for the island, because deletion builds its key
  // from that.
  PlayerPrefs::SetInt(UserPrefixedKey(islandName), playCount);
  PlayerPrefs::Save();
}

int Saver::LoadIslandInstructionPlayCount(std::string_view islandName) {
  return PlayerPrefs::GetInt(UserPrefixedKey(islandName), 0);
}

void Saver::DeleteIslandInstructionPlayCount(Map::IslandId islandId) {
  Delete_PlayerPref(UserPrefixedKey(Map::ToString(islandId)));
}

void Saver::DeleteIslandInstructionPlayCount() {
  using Map::IslandId;
  // The islands are listed by hand; one that is missing from this list keeps its count, so a new
  // island with an instruction count belongs here too.
  for (IslandId island : {IslandId::KavraFujiSan, IslandId::BenjiRanch, IslandId::CaveIsland,
                          IslandId::InconvenientStore, IslandId::EasterNest, IslandId::ToyFare, IslandId::ZeusCreek,
                          IslandId::MapleTown, IslandId::TropicalParadise, IslandId::HanamiIsland,
                          IslandId::WaterfallBoost}) {
    DeleteIslandInstructionPlayCount(island);
  }
}

// ---------------------------------------------------------------- staff intro flags

void Saver::Save_StaffIntro_Sailor() { Save_PlayerPref(UserPrefixedKey(StaffIntro_Sailor)); }
// Saving, loading and deleting each build the key through UserPrefixedKey, for example
// 1234_StaffIntro_Sailor, so all three must keep using the same constant.
bool Saver::Load_StaffIntroPlayed_Sailor() { return Load_PlayerPref(UserPrefixedKey(StaffIntro_Sailor)); }
void Saver::Delete_StaffIntro_Sailor() { Delete_PlayerPref(UserPrefixedKey(StaffIntro_Sailor)); }
void Saver::Save_StaffIntro_Cashier() { Save_PlayerPref(UserPrefixedKey(StaffIntro_Cashier)); }
bool Saver::Load_StaffIntro_Cashier() { return Load_PlayerPref(UserPrefixedKey(StaffIntro_Cashier)); }
void Saver::Delete_StaffIntro_Cashier() { Delete_PlayerPref(UserPrefixedKey(StaffIntro_Cashier)); }
void Saver::Save_StaffIntro_GusTheServer() { Save_PlayerPref(UserPrefixedKey(StaffIntro_GusTheServer)); }
bool Saver::Load_StaffIntro_GusTheServer() { return Load_PlayerPref(UserPrefixedKey(StaffIntro_GusTheServer)); }
void Saver::Delete_StaffIntro_GusTheServer() { Delete_PlayerPref(UserPrefixedKey(StaffIntro_GusTheServer)); }
void Saver::Save_StaffIntro_Sweeper() { Save_PlayerPref(UserPrefixedKey(StaffIntro_Sweeper)); }
bool Saver::Load_StaffIntro_Sweeper() { return Load_PlayerPref(UserPrefixedKey(StaffIntro_Sweeper)); }
void Saver::Delete_StaffIntro_Sweeper() { Delete_PlayerPref(UserPrefixedKey(StaffIntro_Sweeper)); }
void Saver::Save_StaffIntro_Influencer() { Save_PlayerPref(UserPrefixedKey(StaffIntro_Influencer)); }
bool Saver::Load_StaffIntro_Influencer() { return Load_PlayerPref(UserPrefixedKey(StaffIntro_Influencer)); }
void Saver::Delete_StaffIntro_Influencer() { Delete_PlayerPref(UserPrefixedKey(StaffIntro_Influencer)); }

// ---------------------------------------------------------------- golden bags

float Saver::GoldenShell_LoadLastSpawnTime() {
  const std::string key = GoldenShellKey();
  if (!PlayerPrefs::HasKey(key)) return 0;
  // Builds that kept seconds since app start stored a float here; such a
  // value has no meaning now and counts as no stored time.
  const std::int32_t stamp = PlayerPrefs::GetInt(key, kNotAStamp);
  // The same 0 also results when a spawn was saved within the current second, so callers cannot
  // tell that from no stored time.
  if (stamp == kNotAStamp) return 0;
  // Subtracts in 64 bits so that an odd stamp cannot overflow. A stamp of 1700000000 read at
  // 1700000090 gives 90; a clock set back since the save gives a negative value. Above 16777216
  // seconds, about 194 days, float no longer holds every whole second.
  return static_cast<float>(static_cast<std::int64_t>(TimeUtils::GetEpochTime()) - stamp);
}

void Saver::GoldenShell_SaveLastSpawnTime() {
  PlayerPrefs::SetInt(GoldenShellKey(), TimeUtils::GetEpochTime());
  PlayerPrefs::Save();
}

void Saver::GoldenShell_DelSpawnTime() { Delete_PlayerPref(GoldenShellKey()); }

// ---------------------------------------------------------------- leaving the restaurant

void Saver::SaveLeavingRestaurantTime() {
  // The key has no user id, so the last departure counts for whoever plays on this device.
  PlayerPrefs::SetInt(LastTimeLeavingRestaurant, TimeUtils::GetEpochTime());
  PlayerPrefs::Save();
}

int Saver::LoadTimeFromLastLeavingRestaurantToNow() {
  const std::int64_t left = PlayerPrefs::GetInt(LastTimeLeavingRestaurant, 0);
  // Widened before subtracting and clamped after, because a negative stored value could push the
  // difference past the int range. A clock set back gives a negative result.
  return ClampToInt(static_cast<std::int64_t>(TimeUtils::GetEpochTime()) - left);
}

}  // namespace GameData
