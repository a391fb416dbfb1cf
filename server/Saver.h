#pragma once
// What the client keeps on the device between runs: sound volumes, sign-in
// values, per-user seen-flags of intros, comics, dialogs and tutorial rounds,
// island instruction counts, the time the restaurant was left and the
// golden-bag spawn time.
//
// Two stores: the local key-value store (engine::PlayerPrefs) for everything
// but the two secrets, and the protected credential store for the game
// server's bearer token and the Facebook access token. Key names are what
// stored files already hold; they never change.
//
// Per-user keys are built at each call from the signed-in user's id
// (DataManager::userID, 0 before any sign-in), so one flag stays separate per
// player on a shared device. A flag is the integer 1; any other stored value
// reads as not set. No storage failure reaches the caller: an absent or
// unreadable value gives the reader's default.
#include <chrono>
#include <map>
#include <string>
#include <string_view>

#include "server/Records/IslandId.h"

namespace GameData {

class Saver {
 public:
  Saver() = delete;

  static constexpr const char* BearerToken = "BearerToken";
  static constexpr const char* VolumeBGM = "Vol_BGM";
  static constexpr const char* VolumeSfx = "Vol_SFX";
  static constexpr const char* FacebookID = "FacebookId";
  static constexpr const char* FacebookToken = "FacebookToken";
  static constexpr const char* LastSpawnTimeKey = "LastGoldenBagSpawnTime";
  static constexpr const char* SUFFIX_SPECIAL_CUSTOMER_TUTORIAL = "Suffix_Special_Customer_Tutorial";

  enum class Suffix : int {
    CustomerIntroDialog = 0,
    CustomerIntroComic = 1,
    StaffComic = 2,
    StaffBearDialog = 3,
    StartLevel = 4,
    EndLevel = 5,
    StartMiniGameLevel = 6,
  };
  static inline const std::map<Suffix, std::string> MAP_SUFFIX{
      {Suffix::CustomerIntroDialog, "Suffix_customer_intro_dialog"},
      {Suffix::CustomerIntroComic, "Suffix_customer_intro_comic"},
      {Suffix::StaffComic, "Suffix_staff_comic"},
      {Suffix::StaffBearDialog, "Suffix_staffbear_dialog"},
      {Suffix::StartLevel, "StartLevel"},
      {Suffix::EndLevel, "EndLevel"},
      {Suffix::StartMiniGameLevel, "StartMiniGameLevel"},
  };

  static constexpr const char* StaffIntro_Sailor = "StaffIntro_Sailor";
  static constexpr const char* StaffIntro_Cashier = "StaffIntro_Cashier";
  static constexpr const char* StaffIntro_GusTheServer = "StaffIntro_GusTheServer";
  static constexpr const char* StaffIntro_Sweeper = "StaffIntro_Sweeper";
  static constexpr const char* StaffIntro_Influencer = "StaffIntro_Influencer";
  static constexpr const char* LastTimeLeavingRestaurant = "LastTimeLeavingRestaurant";
  static constexpr const char* RumbleTutorialPlayed = "Rumble_TutorialPlayed";

  static constexpr float DefaultVolume = 0.5f;

  // ---- keys
  // The user id; then "_" and id unless id is -1; then "_" and suffix unless
  // it is empty: 1234_27_Suffix_customer_intro_comic, 1234_StartLevel, 1234_5.
  static std::string GenerateKey(int id, std::string_view suffix);
  // The suffix's text, preceded by the local year, "_", the day of the year
  // (1 to 366) and "_" when shouldAddDay: 2025_34_Suffix_staffbear_dialog on
  // 3 February 2025, so a day's flag does not stand for that day a year on.
  static std::string GetSuffix(Suffix suffix, bool shouldAddDay);
  static std::string GetSuffix(Suffix suffix, bool shouldAddDay, std::chrono::local_days today);
  static int DayOfYear(std::chrono::local_days day);

  // ---- per-user flags
  static bool Load(int id, std::string_view suffix);
  static void Save(int id, std::string_view suffix);
  static void Delete(int id, std::string_view suffix);
  static bool Load_PlayerPref(std::string_view key);
  static void Save_PlayerPref(std::string_view key);
  static void Delete_PlayerPref(std::string_view key);

  // Wipes the whole local key-value store (the protected store is untouched).
  static void DeleteAll();
  // The same wipe, but the two volumes stay as the player set them: they are
  // this device's settings, not the account's.
  static void DeleteAllButVolumes();

  // ---- volumes
  static void SaveVol_BGM(float vol);
  static float LoadVol_BGM();
  static void SaveVol_SFX(float vol);
  static float LoadVol_SFX();

  // ---- sign-in values; loaders give "" for an absent value
  static void SaveToken(std::string_view token);
  static std::string LoadToken();
  static void StoreFbAccessToken(std::string_view token);
  static std::string LoadFacebookAccessToken();
  static void SaveFacebookID(std::string_view fbId);
  static std::string LoadFacebookID();
  static void DeleteAllLoginTokens();

  // ---- island instruction counts, per user and island value name
  static void SaveIslandInstruction(std::string_view islandName, int playCount);
  static int LoadIslandInstructionPlayCount(std::string_view islandName);
  static void DeleteIslandInstructionPlayCount(Map::IslandId islandId);
  static void DeleteIslandInstructionPlayCount();

  // ---- staff intro flags, per user
  static void Save_StaffIntro_Sailor();
  static bool Load_StaffIntroPlayed_Sailor();
  static void Delete_StaffIntro_Sailor();
  static void Save_StaffIntro_Cashier();
  static bool Load_StaffIntro_Cashier();
  static void Delete_StaffIntro_Cashier();
  static void Save_StaffIntro_GusTheServer();
  static bool Load_StaffIntro_GusTheServer();
  static void Delete_StaffIntro_GusTheServer();
  static void Save_StaffIntro_Sweeper();
  static bool Load_StaffIntro_Sweeper();
  static void Delete_StaffIntro_Sweeper();
  static void Save_StaffIntro_Influencer();
  static bool Load_StaffIntro_Influencer();
  static void Delete_StaffIntro_Influencer();

  // ---- golden bags, per user. The spawn time is kept as epoch seconds (an
  // int), so it keeps its meaning across runs of the app.
  // Seconds since the last spawn; 0 when none is stored.
  static float GoldenShell_LoadLastSpawnTime();
  static void GoldenShell_SaveLastSpawnTime();
  static void GoldenShell_DelSpawnTime();

  // ---- leaving the restaurant (epoch seconds)
  static void SaveLeavingRestaurantTime();
  // Seconds since the stored time; the whole epoch count when none is stored.
  static int LoadTimeFromLastLeavingRestaurantToNow();

 private:
  static int CurrentUserId();
  static std::string UserPrefixedKey(std::string_view name);
  static std::string GoldenShellKey();
};

}  // namespace GameData
