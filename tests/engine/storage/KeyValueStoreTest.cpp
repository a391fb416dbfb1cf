/*
 * Tests a typed key-value store kept in an SQLite file, and the static PlayerPrefs facade over
 * such a store. Most tests write through the fixture's store and read back through it or through a
 * second connection to the same file, which shows what really reached the disk. Others cover type
 * mismatches, failed opens, file permissions and a child process that exits without closing its
 * store.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/FileModes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::KeyValueStore;
using engine::PlayerPrefs;

class KeyValueStoreTest : public testsupport::EngineTest {
 protected:
  // A constructor cannot use the fatal ASSERT macros, so a failed open is recorded as a failure
  // and the test body still runs.
  KeyValueStoreTest() : path_(folder_.File("prefs.sqlite")) { EXPECT_TRUE(store_.Open(path_)); }
  // The facade's store is static and may be open on a file inside folder_. This body runs before
  // the members are destroyed, so that store is closed before the folder goes away.
  ~KeyValueStoreTest() override { PlayerPrefs::Close(); }

  // Declared first so that it is destroyed last, after store_ has let go of its file.
  testsupport::TempFolder folder_;
  std::string path_;
  KeyValueStore store_;
};

TEST_F(KeyValueStoreTest, ValuesReadBackExactlyAndAbsentKeysGiveTheDefault) {
  const std::int32_t ints[] = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  for (std::int32_t v : ints) {
    // One key is overwritten on each pass. The default of 7 is not among the values, so a lost
    // write cannot pass as a correct read.
    store_.SetInt("int", v);
    EXPECT_EQ(store_.GetInt("int", 7), v);
  }
  // The tiny and the huge value would expose storage as text with a fixed number of decimals:
  // -3.25e-7 would come back as zero with six.
  for (float v : {0.5f, 0.1f, -3.25e-7f, std::numeric_limits<float>::max()}) {
    store_.SetFloat("float", v);
    EXPECT_EQ(store_.GetFloat("float", 9.0f), v);  // bit for bit, no double rounding
  }
  // The samples include quotes, two-byte and four-byte UTF-8 sequences and an embedded NUL. The
  // explicit length 3 keeps the bytes after the NUL; code that treated the value as a C string
  // would store just "a".
  const std::string texts[] = {"", "PLAYER_DATA {\"id\":1}", "caf\xC3\xA9 \xF0\x9F\x90\x9A", std::string("a\0b", 3)};
  for (const std::string& v : texts) {
    store_.SetString("text", v);
    EXPECT_EQ(store_.GetString("text", "fallback"), v);
    EXPECT_TRUE(store_.HasKey("text"));
  }

  EXPECT_EQ(store_.GetInt("missing", 5), 5);
  EXPECT_EQ(store_.GetFloat("missing", 0.5f), 0.5f);
  EXPECT_EQ(store_.GetString("missing", "none"), "none");
  EXPECT_EQ(store_.GetString("missing"), "");
  EXPECT_FALSE(store_.HasKey("missing"));
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeThanStoredGivesTheDefault) {
  store_.SetInt("flag", 1);
  store_.SetFloat("vol", 0.75f);
  store_.SetString("num", "12");

  // Not even a numeric conversion is made: the stored integer 1 is not read as 1.0.
  EXPECT_EQ(store_.GetFloat("flag", -1.0f), -1.0f);
  EXPECT_EQ(store_.GetString("flag", "d"), "d");
  EXPECT_EQ(store_.GetInt("vol", -1), -1);
  EXPECT_EQ(store_.GetInt("num", -1), -1);  // text is never parsed as a number

  // Writing with another type replaces value and type.
  store_.SetString("flag", "yes");
  EXPECT_EQ(store_.GetInt("flag", -1), -1);
  EXPECT_EQ(store_.GetString("flag"), "yes");
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
  store_.SetInt("a", 1);
  store_.SetInt("b", 2);
  store_.DeleteKey("a");
  store_.DeleteKey("never-there");
  EXPECT_FALSE(store_.HasKey("a"));
  EXPECT_EQ(store_.GetInt("a", -1), -1);
  EXPECT_EQ(store_.GetInt("b"), 2);

  store_.DeleteAll();
  EXPECT_FALSE(store_.HasKey("b"));
  store_.SetInt("c", 3);  // the store is still usable after a wipe
  EXPECT_EQ(store_.GetInt("c"), 3);
}

TEST_F(KeyValueStoreTest, KeysAreDataNeverSql) {
  // Pasted into a statement, the quote would close the literal and the rest would drop the table.
  // Reading "kept" afterwards shows that the table survived.
  const std::string hostile = "x'); DROP TABLE prefs; --";
  store_.SetString("kept", "still here");
  store_.SetString(hostile, "v");
  store_.SetInt("%", 1);
  EXPECT_EQ(store_.GetString(hostile), "v");
  EXPECT_TRUE(store_.HasKey("%"));
  // In an SQL LIKE pattern "_" matches any single character, so a lookup by pattern would wrongly
  // find the "%" key stored above.
  EXPECT_FALSE(store_.HasKey("_"));  // no pattern matching on keys
  EXPECT_EQ(store_.GetString("kept"), "still here");
  store_.DeleteKey(hostile);
  EXPECT_EQ(store_.GetString("kept"), "still here");
}

TEST_F(KeyValueStoreTest, ReopenedStoreSeesSavedValues) {
  store_.SetInt("LastActiveTime", 1700000000);
  store_.SetFloat("Vol_BGM", 0.25f);
  store_.SetString("FacebookId", "fb-1");
  store_.Save();
  store_.Close();
  EXPECT_FALSE(store_.isOpen());
  EXPECT_EQ(store_.GetInt("LastActiveTime", -1), -1);  // closed: defaults

  KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(path_));
  EXPECT_EQ(reopened.GetInt("LastActiveTime"), 1700000000);
  EXPECT_EQ(reopened.GetFloat("Vol_BGM"), 0.25f);
  EXPECT_EQ(reopened.GetString("FacebookId"), "fb-1");
}

TEST_F(KeyValueStoreTest, EveryWriteIsCommittedAtOnceAndSurvivesACrash) {
  // A second connection sees a write before any Save.
  store_.SetInt("Vol_SFX_seen", 1);
  // A separate connection can see only committed data, so reading the value here proves the write
  // did not wait in an open transaction.
  KeyValueStore other;
  ASSERT_TRUE(other.Open(path_));
  EXPECT_EQ(other.GetInt("Vol_SFX_seen"), 1);
  other.Close();

  // A child process writes and dies without Save or Close: the writes made it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore doomed;
    doomed.Open(path_);
    // Fifty separate writes, k0 to k49, through a connection the child opened itself after the
    // fork.
    for (int i = 0; i < 50; ++i) doomed.SetInt("k" + std::to_string(i), i);
    doomed.SetString("last", "written");
    ::_exit(0);  // no destructors, no checkpoint: as abrupt as a crash
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // True only if the child ended by exiting, not by a signal, so its write loop ran to the end.
  ASSERT_TRUE(WIFEXITED(status));

  KeyValueStore after;
  ASSERT_TRUE(after.Open(path_));
  // The default -1 lies outside 0 to 49, so a missing key shows up, even k0, whose value equals
  // zero.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(after.GetInt("k" + std::to_string(i), -1), i);
  EXPECT_EQ(after.GetString("last"), "written");
  EXPECT_EQ(after.GetInt("Vol_SFX_seen"), 1);
}

TEST_F(KeyValueStoreTest, AStoreThatCannotOpenReadsDefaultsAndLogs) {
  KeyValueStore broken;
  EXPECT_FALSE(broken.Open(folder_.path()));  // a folder, not a database file
  EXPECT_TRUE(Logged("PlayerPrefs: could not open", engine::LogType::Error));
  EXPECT_FALSE(broken.isOpen());
  broken.SetInt("a", 1);
  EXPECT_TRUE(Logged("PlayerPrefs: write failed", engine::LogType::Error));
  EXPECT_EQ(broken.GetInt("a", -1), -1);
  EXPECT_FALSE(broken.HasKey("a"));
  // Nothing is asserted for these two; the point is that they return normally on a store that
  // never opened.
  broken.Save();
  broken.DeleteAll();
}

TEST_F(KeyValueStoreTest, OpenCreatesMissingFolders) {
  KeyValueStore nested;
  const std::string deep = folder_.File("a/b/prefs.sqlite");
  ASSERT_TRUE(nested.Open(deep));
  nested.SetInt("x", 1);
  EXPECT_TRUE(std::filesystem::exists(deep));
}

// The store holds the player's data (its e-mail among it).
TEST(KeyValueStoreFiles, TheStoreIsItsOwnersOnly) {
  testsupport::UsualUmask umask;
  testsupport::TempFolder folder;
  const std::filesystem::path path = folder.File("new/data/prefs.sqlite");
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path.string()));
    store.SetString("PLAYER_DATA", R"({"email":"a@example.org"})");
    EXPECT_EQ(testsupport::ModeOf(folder.File("new")), 0700);
    EXPECT_EQ(testsupport::ModeOf(folder.File("new/data")), 0700);
    // Checked while the store is open, because SQLite normally removes the -wal and -shm files
    // when the last connection closes. They hold recent data or its index, so they need the same
    // narrow mode as the main file.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::path file = path;
      file += suffix;
      EXPECT_EQ(testsupport::ModeOf(file), 0600) << file;
    }
  }
  // One made readable to others is narrowed when opened; its folder, which
  // may be one the player chose, is left as it is.
  std::filesystem::permissions(path, std::filesystem::perms(0644));
  // Differs from the 0700 the store gave this folder when creating it, so a second narrowing would
  // be noticed.
  std::filesystem::permissions(folder.File("new/data"), std::filesystem::perms(0755));
  KeyValueStore again;
  ASSERT_TRUE(again.Open(path.string()));
  EXPECT_EQ(testsupport::ModeOf(path), 0600);
  EXPECT_EQ(testsupport::ModeOf(folder.File("new/data")), 0755);
  EXPECT_EQ(again.GetString("PLAYER_DATA"), R"({"email":"a@example.org"})");
}

TEST_F(KeyValueStoreTest, PlayerPrefsOpensTheDataFolderStoreOnFirstUse) {
  const std::string savedDataPath = engine::Application::persistentDataPath();
  engine::Application::SetPersistentDataPath(folder_.File("data"));
  // The data path takes effect when the facade opens its store. Closing any store left open makes
  // the next call open one under the new path.
  PlayerPrefs::Close();

  PlayerPrefs::SetInt("Vol_BGM_set", 1);
  EXPECT_EQ(PlayerPrefs::store().path(), folder_.File("data") + "/prefs.sqlite");
  EXPECT_TRUE(std::filesystem::exists(folder_.File("data/prefs.sqlite")));
  PlayerPrefs::SetFloat("Vol_BGM", 0.3f);
  PlayerPrefs::SetString("AppleUserId", "apple-9");
  PlayerPrefs::Save();
  EXPECT_EQ(PlayerPrefs::GetFloat("Vol_BGM", 0.5f), 0.3f);
  EXPECT_EQ(PlayerPrefs::GetString("AppleUserId"), "apple-9");
  EXPECT_TRUE(PlayerPrefs::HasKey("Vol_BGM_set"));
  PlayerPrefs::DeleteKey("Vol_BGM_set");
  EXPECT_EQ(PlayerPrefs::GetInt("Vol_BGM_set", 0), 0);

  // An explicit Open moves the facade to another file.
  ASSERT_TRUE(PlayerPrefs::Open(path_));
  // The default 0.5 comes back instead of the 0.3 saved above: values belong to the file, and the
  // facade carries none across.
  EXPECT_EQ(PlayerPrefs::GetFloat("Vol_BGM", 0.5f), 0.5f);
  PlayerPrefs::SetInt("here", 1);
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("here"));

  // Other tests in the process share this setting, so the earlier path is put back.
  engine::Application::SetPersistentDataPath(savedDataPath);
}

}  // namespace
