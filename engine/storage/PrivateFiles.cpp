/*
 * Creates owner-only folders and narrows SQLite files to their owner.
 */
#include "engine/storage/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

bool CreatePrivateFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty()) return false;
  if (std::filesystem::is_directory(folder, ec)) return true;
  const std::filesystem::path parent = folder.parent_path();
  // mkdir makes one level, so parents come first: for a/b/c with only a present, b is made, then
  // c. A root is its own parent, which ends the recursion.
  if (!parent.empty() && parent != folder && !CreatePrivateFolders(parent)) return false;
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
  return std::filesystem::is_directory(folder, ec);
}

bool MakeDatabasePrivate(const std::filesystem::path& file) {
  bool ok = true;
  // Only the main file is created and decides the result; a missing journal is skipped.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::path path = file;
    path += suffix;
    const bool main = *suffix == '\0';
    const int fd = ::open(path.c_str(), main ? (O_RDWR | O_CREAT | O_CLOEXEC) : (O_RDWR | O_CLOEXEC), S_IRUSR | S_IWUSR);
    if (fd < 0) {
      if (main) ok = false;
      continue;
    }
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 && main) ok = false;
    ::close(fd);
  }
  return ok;
}

}  // namespace engine
