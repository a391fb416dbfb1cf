/*
 * Checks what Saver keeps on the device: flags, volumes, counters and time stamps in PlayerPrefs,
 * and login tokens in the credential store. The fixture gives both stores a temporary folder and
 * builds the DataManager whose userID goes into the per-user keys. The tests write through Saver
 * and often look up the raw key in the store, which pins down the key's text and the stored type
 * as well as the round trip. The data path has to be set before the stores are used, and a user
 * signed in before a per-user key is built.
 */
#include "server/Saver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/KeyValueStore.h"
#include "frame/DDOL.h"
#include "frame/Singleton.h"
#include "frame/Utilities/TimeUtils.h"
#include "server/DataManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"

namespace {

using engine::PlayerPrefs;
using GameData::Saver;
using Suffix = GameData::Saver::Suffix;
using Utilities::TimeUtils;

// Both stores in a folder of their own, and a service object whose player
// data says who is signed in.
class SaverTest : public testsupport::EngineTest {
 protected:
  // The old path is read before the body replaces it, so that the destructor can put it back for
  // the tests that follow.
  SaverTest() : oldDataPath_(engine::Application::persistentDataPath()) {
    engine::Application::SetPersistentDataPath(folder_.path());
    EXPECT_TRUE(PlayerPrefs::Open(folder_.File("prefs.sqlite")));
    MakeServices();
  }
  // Members are destroyed after this body, so the store is closed before folder_ goes away.
  ~SaverTest() override {
    PlayerPrefs::Close();
    engine::Application::SetPersistentDataPath(oldDataPath_);
  }

  // Also called after an engine restart, where data_ has to be pointed at the new DataManager
  // because the old one went with its engine.
  void MakeServices() {
    engine::BuildBatch batch;
    data_ = testsupport::ServiceObject().With<&DDOL::DataManager>();
  }

  // Signing in means no more than setting the id that the key builder reads; no server or token
  // takes part.
  void SignIn(int userId) { data_->userID = userId; }

  // The raw contents of the credential file, for checking what is not in it. A file that cannot be
  // opened gives an empty text.
  std::string CredentialFile() const {
    std::ifstream in(engine::CredentialStore::DefaultPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testsupport::TempFolder folder_;
  DataManager* data_ = nullptr;

 private:
  std::string oldDataPath_;
};

TEST_F(SaverTest, PerUserKeysAreBuiltFromTheSignedInUser) {
  struct Case {
    int user;
    int id;
    std::string suffix;
    std::string key;
  };
  const std::string comic = Saver::MAP_SUFFIX.at(Suffix::CustomerIntroComic);
  // The id -1 means "no id" and is left out together with its underscore, while 0 and -2 are
  // written as they are. An empty suffix likewise leaves no underscore behind, so -1 with "" gives
  // the bare user id.
  const Case cases[] = {
      {1234, 27, comic, "1234_27_Suffix_customer_intro_comic"},
      {1234, -1, "StartLevel", "1234_StartLevel"},
      {1234, 5, "", "1234_5"},
      {1234, -1, "", "1234"},
      {1234, 0, "EndLevel", "1234_0_EndLevel"},
      {1234, -2, "x", "1234_-2_x"},
      {0, 42000, "Suffix_staff_comic", "0_42000_Suffix_staff_comic"},  // before any sign-in
      {77, 1, "StartMiniGameLevel-21", "77_1_StartMiniGameLevel-21"},
  };
  for (const Case& c : cases) {
    SignIn(c.user);
    EXPECT_EQ(Saver::GenerateKey(c.id, c.suffix), c.key);
  }
}

TEST_F(SaverTest, SuffixTextsAndTheDayOfTheYear) {
  const std::pair<Suffix, const char*> texts[] = {
      {Suffix::CustomerIntroDialog, "Suffix_customer_intro_dialog"},
      {Suffix::CustomerIntroComic, "Suffix_customer_intro_comic"},
      {Suffix::StaffComic, "Suffix_staff_comic"},
      {Suffix::StaffBearDialog, "Suffix_staffbear_dialog"},
      {Suffix::StartLevel, "StartLevel"},
      {Suffix::EndLevel, "EndLevel"},
      {Suffix::StartMiniGameLevel, "StartMiniGameLevel"},
  };
  for (const auto& [suffix, text] : texts) EXPECT_EQ(Saver::GetSuffix(suffix, false), text);

  using namespace std::chrono;
  // The day of the year and the year: the same day a year on is another flag.
  const std::pair<local_days, const char*> stamped[] = {
      {local_days{2025y / February / 3}, "2025_34_Suffix_staffbear_dialog"},
      {local_days{2026y / February / 3}, "2026_34_Suffix_staffbear_dialog"},
      {local_days{2024y / December / 31}, "2024_366_Suffix_staffbear_dialog"},
  };
  for (const auto& [day, text] : stamped) EXPECT_EQ(Saver::GetSuffix(Suffix::StaffBearDialog, true, day), text);
  EXPECT_EQ(Saver::DayOfYear(local_days{2025y / January / 1}), 1);
  EXPECT_EQ(Saver::DayOfYear(local_days{2025y / December / 31}), 365);
  EXPECT_EQ(Saver::DayOfYear(local_days{2024y / December / 31}), 366);
  // In a leap year 31 + 29 + 1 = 61; a table without February 29 would give 60.
  EXPECT_EQ(Saver::DayOfYear(local_days{2024y / March / 1}), 61);

  // Without a date given, today's local date.
  const auto today = floor<days>(TimeUtils::LocalNow());
  EXPECT_EQ(Saver::GetSuffix(Suffix::StaffBearDialog, true),
            std::to_string(static_cast<int>(year_month_day{today}.year())) + "_" +
                std::to_string(Saver::DayOfYear(today)) + "_Suffix_staffbear_dialog");
}

TEST_F(SaverTest, FlagsAreTheIntegerOnePerUser) {
  SignIn(1234);
  const std::string dialog = Saver::MAP_SUFFIX.at(Suffix::CustomerIntroDialog);
  EXPECT_FALSE(Saver::Load(23, dialog));
  Saver::Save(23, dialog);
  EXPECT_TRUE(Saver::Load(23, dialog));
  // The raw key shows that the flag is stored as the integer 1, which a check through Load alone
  // could not tell.
  EXPECT_EQ(PlayerPrefs::GetInt("1234_23_Suffix_customer_intro_dialog", 0), 1);

  // Another player on the same device has not seen it.
  SignIn(55);
  EXPECT_FALSE(Saver::Load(23, dialog));
  SignIn(1234);

  // Any other stored value reads as not seen.
  PlayerPrefs::SetInt("1234_24", 2);
  PlayerPrefs::SetFloat("1234_25", 1.0f);
  PlayerPrefs::SetString("1234_26", "1");
  EXPECT_FALSE(Saver::Load(24, ""));
  EXPECT_FALSE(Saver::Load(25, ""));
  EXPECT_FALSE(Saver::Load(26, ""));

  Saver::Delete(23, dialog);
  EXPECT_FALSE(PlayerPrefs::HasKey("1234_23_Suffix_customer_intro_dialog"));
  Saver::Delete(23, dialog);  // absent: nothing to do

  Saver::Save_PlayerPref("ready key");
  EXPECT_TRUE(Saver::Load_PlayerPref("ready key"));
  Saver::Delete_PlayerPref("ready key");
  EXPECT_FALSE(Saver::Load_PlayerPref("ready key"));
}

TEST_F(SaverTest, StaffIntroFlagsUseTheirUserPrefixedKeys) {
  // One row for each staff member: the key without its user prefix and the three functions that
  // must agree on it.
  struct Case {
    const char* key;
    void (*save)();
    bool (*load)();
    void (*del)();
  };
  const Case cases[] = {
      {"StaffIntro_Sailor", Saver::Save_StaffIntro_Sailor, Saver::Load_StaffIntroPlayed_Sailor,
       Saver::Delete_StaffIntro_Sailor},
      {"StaffIntro_Cashier", Saver::Save_StaffIntro_Cashier, Saver::Load_StaffIntro_Cashier,
       Saver::Delete_StaffIntro_Cashier},
      {"StaffIntro_GusTheServer", Saver::Save_StaffIntro_GusTheServer, Saver::Load_StaffIntro_GusTheServer,
       Saver::Delete_StaffIntro_GusTheServer},
      {"StaffIntro_Sweeper", Saver::Save_StaffIntro_Sweeper, Saver::Load_StaffIntro_Sweeper,
       Saver::Delete_StaffIntro_Sweeper},
      {"StaffIntro_Influencer", Saver::Save_StaffIntro_Influencer, Saver::Load_StaffIntro_Influencer,
       Saver::Delete_StaffIntro_Influencer},
  };
  SignIn(1234);
  for (const Case& c : cases) {
    // The key is put together here, independently of Saver, so a save and a load that shared a
    // wrong key would still be caught.
    const std::string key = std::string("1234_") + c.key;
    EXPECT_FALSE(c.load()) << key;
    c.save();
    EXPECT_EQ(PlayerPrefs::GetInt(key, 0), 1) << key;
    EXPECT_TRUE(c.load()) << key;
    c.del();
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  }
}

TEST_F(SaverTest, TokensLiveInTheProtectedStoreOnly) {
  Saver::SaveToken("bearer-secret-1");
  Saver::StoreFbAccessToken("fb-secret-2");
  EXPECT_EQ(Saver::LoadToken(), "bearer-secret-1");
  EXPECT_EQ(Saver::LoadFacebookAccessToken(), "fb-secret-2");
  EXPECT_EQ(engine::CredentialStore::Shared().Get("BearerToken"), "bearer-secret-1");
  EXPECT_EQ(engine::CredentialStore::Shared().Get("FacebookToken"), "fb-secret-2");
  EXPECT_FALSE(PlayerPrefs::HasKey("BearerToken"));
  EXPECT_FALSE(PlayerPrefs::HasKey("FacebookToken"));
  // Both token values contain the word "secret", so one search finds either of them in the
  // captured lines.
  for (const auto& line : Lines()) {
    EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
  }

  Saver::SaveFacebookID("fb-id-9");
  EXPECT_EQ(Saver::LoadFacebookID(), "fb-id-9");
  EXPECT_EQ(PlayerPrefs::GetString("FacebookId"), "fb-id-9");
  // The Facebook id is kept in the plain store, so it must not turn up in the credential file.
  EXPECT_EQ(CredentialFile().find("fb-id-9"), std::string::npos);

  // The wipe of the local store leaves the secrets; the sign-out removes them.
  Saver::DeleteAll();
  EXPECT_EQ(Saver::LoadToken(), "bearer-secret-1");
  // The wipe took the id along with the rest of the plain store. It is saved again so that the
  // sign-out has one to remove.
  Saver::SaveFacebookID("fb-id-9");
  Saver::DeleteAllLoginTokens();
  EXPECT_EQ(Saver::LoadToken(), "");
  EXPECT_EQ(Saver::LoadFacebookAccessToken(), "");
  EXPECT_EQ(Saver::LoadFacebookID(), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("FacebookId"));
  Saver::DeleteAllLoginTokens();  // nothing left: still fine
}

TEST_F(SaverTest, VolumesDefaultToAHalfAgainAfterTheWipe) {
  // The values used here are exact in binary, so comparing floats for equality holds.
  EXPECT_EQ(Saver::LoadVol_BGM(), 0.5f);
  EXPECT_EQ(Saver::LoadVol_SFX(), 0.5f);
  Saver::SaveVol_BGM(0.25f);
  // Zero is a real setting, silence, and must be read back as such instead of being taken for a
  // missing value and replaced by 0.5.
  Saver::SaveVol_SFX(0.0f);
  EXPECT_EQ(Saver::LoadVol_BGM(), 0.25f);
  EXPECT_EQ(Saver::LoadVol_SFX(), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("Vol_BGM", 9), 0.25f);

  SignIn(1234);
  Saver::Save(1, "EndLevel");
  // Written past Saver, to show that the wipe clears the whole store and not just a list of
  // Saver's own keys.
  PlayerPrefs::SetString("PLAYER_DATA", "{}");
  Saver::DeleteAll();
  EXPECT_EQ(Saver::LoadVol_BGM(), 0.5f);
  EXPECT_EQ(Saver::LoadVol_SFX(), 0.5f);
  EXPECT_FALSE(Saver::Load(1, "EndLevel"));
  EXPECT_FALSE(PlayerPrefs::HasKey("PLAYER_DATA"));
}

TEST_F(SaverTest, IslandInstructionCountsPerUserAndIsland) {
  SignIn(1234);
  EXPECT_EQ(Saver::LoadIslandInstructionPlayCount("BenjiRanch"), 0);
  Saver::SaveIslandInstruction("BenjiRanch", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("1234_BenjiRanch", 0), 2);
  EXPECT_EQ(Saver::LoadIslandInstructionPlayCount("BenjiRanch"), 2);

  // With an island given, only that island's count goes; the call without an argument further down
  // is the sweep.
  Saver::DeleteIslandInstructionPlayCount(Map::IslandId::BenjiRanch);
  EXPECT_FALSE(PlayerPrefs::HasKey("1234_BenjiRanch"));

  // The sweep covers the eleven islands with instructions, not the winter one.
  const char* names[] = {"KavraFujiSan", "BenjiRanch",  "CaveIsland",       "InconvenientStore",
                         "EasterNest",   "ToyFare",     "ZeusCreek",        "MapleTown",
                         "TropicalParadise", "HanamiIsland", "WaterfallBoost"};
  for (const char* name : names) Saver::SaveIslandInstruction(name, 1);
  // Saved along with the others so that its survival shows the sweep works from a list of islands
  // and not from the user's prefix.
  Saver::SaveIslandInstruction("WinterWonderland", 1);
  Saver::DeleteIslandInstructionPlayCount();
  for (const char* name : names) EXPECT_FALSE(PlayerPrefs::HasKey(std::string("1234_") + name)) << name;
  EXPECT_EQ(Saver::LoadIslandInstructionPlayCount("WinterWonderland"), 1);
}

TEST_F(SaverTest, GoldenBagSpawnTimeIsAnEpochStampThatSurvivesARestart) {
  SignIn(1234);
  EXPECT_EQ(Saver::GoldenShell_LoadLastSpawnTime(), 0.0f);

  Saver::GoldenShell_SaveLastSpawnTime();
  // This key has the user id at its end with no underscore, so it does not follow the pattern of
  // GenerateKey.
  const std::int32_t stamp = PlayerPrefs::GetInt("LastGoldenBagSpawnTime1234", 0);
  EXPECT_NEAR(stamp, TimeUtils::GetEpochTime(), 2);

  // Engine seconds start again at 0 in the next run; the stamp does not care.
  PlayerPrefs::SetInt("LastGoldenBagSpawnTime1234", TimeUtils::GetEpochTime() - 600);
  // The old engine is destroyed before the new one is built. From here until MakeServices() data_
  // points to nothing usable, and the new DataManager needs its user id set again to find the same
  // key.
  engine_.reset();
  engine_.emplace();
  MakeServices();
  SignIn(1234);
  EXPECT_NEAR(Saver::GoldenShell_LoadLastSpawnTime(), 600.0f, 2.0f);

  // A value left by a build that kept engine seconds is no stamp at all.
  PlayerPrefs::SetFloat("LastGoldenBagSpawnTime1234", 37.5f);
  // The same 0 as for a stamp that was never saved, so callers see one answer for both.
  EXPECT_EQ(Saver::GoldenShell_LoadLastSpawnTime(), 0.0f);

  Saver::GoldenShell_DelSpawnTime();
  EXPECT_FALSE(PlayerPrefs::HasKey("LastGoldenBagSpawnTime1234"));
}

TEST_F(SaverTest, TimeSinceLeavingTheRestaurant) {
  // Never left: the whole epoch count, a very long absence.
  EXPECT_NEAR(Saver::LoadTimeFromLastLeavingRestaurantToNow(), TimeUtils::GetEpochTime(), 2);

  Saver::SaveLeavingRestaurantTime();
  EXPECT_NEAR(PlayerPrefs::GetInt("LastTimeLeavingRestaurant", 0), TimeUtils::GetEpochTime(), 2);
  // Back-dated by five minutes to get a known absence. The key holds no user id, so no sign-in is
  // needed in this test.
  PlayerPrefs::SetInt("LastTimeLeavingRestaurant", TimeUtils::GetEpochTime() - 300);
  EXPECT_NEAR(Saver::LoadTimeFromLastLeavingRestaurantToNow(), 300, 2);
}

}  // namespace
