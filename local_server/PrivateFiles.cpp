/*
 * Makes folders and files that only their owner can open, with opening built on creation so that a
 * file is already at 0600 before stdio touches it.
 */
#include "local_server/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace localserver {

bool CreatePrivateFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return !folder.empty();
  const std::filesystem::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !CreatePrivateFolder(parent)) return false;
  // EEXIST passes because another process may have made the folder since the check above; the
  // final test still rejects a plain file of that name.
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
  return std::filesystem::is_directory(folder, ec);
}

bool MakePrivateFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  // An existing file keeps its mode on open: narrow it.
  const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  ::close(fd);
  return ok;
}

std::FILE* OpenPrivateFile(const std::filesystem::path& file, const char* mode) {
  if (!MakePrivateFile(file)) return nullptr;
  return std::fopen(file.c_str(), mode);
}

}  // namespace localserver
