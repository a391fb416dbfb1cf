/*
 * Checks a credential store that keeps named secrets in one JSON file. Each test gets its own
 * temporary folder and store, then looks at the outcome from several sides: values read back,
 * permission bits, files left in the folder and captured log lines. The failure tests provoke real
 * write errors and expect the earlier file to survive, with the secrets absent from the log.
 */
#include "engine/storage/CredentialStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/TempFolder.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::CredentialStore;

class CredentialStoreTest : public testsupport::EngineTest {
 protected:
  CredentialStoreTest() : path_(folder_.File("credentials.json")), store_(path_) {}

  // Keeps only the permission bits. A file that cannot be examined gives 0, so a missing file
  // fails a comparison with 0600.
  static unsigned ModeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
  }
  // Binary mode keeps every byte, which lets a test compare the file before and after a failed
  // write.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The folder holds exactly the store's file (no temp files left behind).
  std::size_t FilesInFolder() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_.path())) ++n;
    return n;
  }
  // Searches for a substring, so a secret embedded in a longer message is found too.
  bool AnyLogMentions(const std::string& secret) const {
    for (const auto& line : Lines()) {
      if (line.text.find(secret) != std::string::npos) return true;
    }
    return false;
  }

  // The order of these members matters: path_ is built from folder_, and store_ from path_.
  // Destruction runs in reverse, so the folder outlives the store.
  testsupport::TempFolder folder_;
  std::string path_;
  CredentialStore store_;
};

TEST_F(CredentialStoreTest, SetGetDeleteAndDeleteAll) {
  EXPECT_EQ(store_.Get("BearerToken"), std::nullopt);
  ASSERT_TRUE(store_.Set("BearerToken", "tok-1"));
  // Quotes and backslashes have to be escaped in JSON; a missed escape would corrupt the file or
  // change the value.
  ASSERT_TRUE(store_.Set("FacebookToken", "fb \"quoted\" \\ value"));
  ASSERT_TRUE(store_.Set("BearerToken", "tok-2"));
  EXPECT_EQ(store_.Get("BearerToken"), "tok-2");
  EXPECT_EQ(store_.Get("FacebookToken"), "fb \"quoted\" \\ value");

  // Another store on the same file agrees: nothing is cached.
  CredentialStore other(path_);
  EXPECT_EQ(other.Get("BearerToken"), "tok-2");

  EXPECT_TRUE(store_.Delete("BearerToken"));
  // Deleting a name that was never stored counts as success, so callers need not check first.
  EXPECT_TRUE(store_.Delete("NeverStored"));
  EXPECT_EQ(store_.Get("BearerToken"), std::nullopt);
  EXPECT_EQ(store_.Get("FacebookToken"), "fb \"quoted\" \\ value");

  EXPECT_TRUE(store_.DeleteAll());
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_EQ(store_.Get("FacebookToken"), std::nullopt);
  EXPECT_TRUE(store_.DeleteAll());  // nothing left to remove is fine
  // The prefix covers both tok-1 and tok-2.
  EXPECT_FALSE(AnyLogMentions("tok-"));
}

TEST_F(CredentialStoreTest, FileIsReadableByTheOwnerOnly) {
  ASSERT_TRUE(store_.Set("BearerToken", "tok"));
  EXPECT_EQ(ModeOf(path_), 0600u);

  // A file that was left readable by others is replaced by an owner-only one.
  ::chmod(path_.c_str(), 0644);
  ASSERT_TRUE(store_.Set("BearerToken", "tok-2"));
  EXPECT_EQ(ModeOf(path_), 0600u);
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(CredentialStoreTest, FailedWriteLeavesTheOldFileIntact) {
  ASSERT_TRUE(store_.Set("BearerToken", "old-token"));
  const std::string before = Contents(path_);

  // The file-size limit makes the write itself fail (EFBIG), whoever runs the test.
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // The default action of SIGXFSZ ends the process. Ignoring it before the limit drops turns the
  // oversized write into an ordinary error.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = saved;
  // Only the soft limit is lowered; the hard limit stays, so even an unprivileged process can
  // raise it again.
  tiny.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  // The value alone is 4096 + 7 = 4103 bytes, far over the 16 allowed. The result is kept and
  // checked after the limit is restored, since the limit applies to every file this process
  // writes.
  const bool written = store_.Set("BearerToken", std::string(4096, 'n') + "-secret");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Contents(path_), before);
  EXPECT_EQ(store_.Get("BearerToken"), "old-token");
  EXPECT_EQ(FilesInFolder(), 1u);
  EXPECT_TRUE(Logged("CredentialStore: could not write", engine::LogType::Error));
  EXPECT_FALSE(AnyLogMentions("secret"));
  EXPECT_FALSE(AnyLogMentions("old-token"));
}

TEST_F(CredentialStoreTest, UnwritableFolderLeavesTheOldFileIntact) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ASSERT_TRUE(store_.Set("BearerToken", "old-token"));
  ::chmod(folder_.path().c_str(), 0500);
  // Mode 0500 still allows listing and reading but not creating, renaming or removing entries.
  // These checks are non-fatal so that the folder always becomes writable again below.
  EXPECT_FALSE(store_.Set("BearerToken", "new-token"));
  EXPECT_FALSE(store_.Delete("BearerToken"));
  ::chmod(folder_.path().c_str(), 0700);
  EXPECT_EQ(store_.Get("BearerToken"), "old-token");
  EXPECT_FALSE(AnyLogMentions("new-token"));
}

TEST_F(CredentialStoreTest, UnreadableFileReadsAsEmptyAndIsRewrittenWhole) {
  {
    std::ofstream out(path_);
    out << "{ not json";
  }
  EXPECT_EQ(store_.Get("BearerToken"), std::nullopt);
  EXPECT_TRUE(Logged("is not readable", engine::LogType::Warning));
  // Content that cannot be parsed does not block writing: Set replaces it with a valid file.
  ASSERT_TRUE(store_.Set("BearerToken", "fresh"));
  EXPECT_EQ(store_.Get("BearerToken"), "fresh");
}

TEST_F(CredentialStoreTest, SharedStoreLivesInTheDataFolder) {
  // The data path is shared by the whole process, so it is remembered here and put back at the
  // end.
  const std::string savedDataPath = engine::Application::persistentDataPath();
  engine::Application::SetPersistentDataPath(folder_.File("data"));
  CredentialStore& shared = CredentialStore::Shared();
  EXPECT_EQ(shared.path(), folder_.File("data") + "/credentials.json");
  ASSERT_TRUE(shared.Set("BearerToken", "t"));  // creates the folder when needed
  EXPECT_EQ(ModeOf(folder_.File("data/credentials.json")), 0600u);
  EXPECT_TRUE(shared.DeleteAll());
  engine::Application::SetPersistentDataPath(savedDataPath);
}

}  // namespace
