#pragma once
// Reading file modes in tests of what is kept private. The usual umask 022
// is set for the test's scope, so that a file made without care is readable
// by others and the test sees it.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>

namespace testsupport {

class UsualUmask {
 public:
  UsualUmask() : old_(::umask(022)) {}
  ~UsualUmask() { ::umask(old_); }
  UsualUmask(const UsualUmask&) = delete;
  UsualUmask& operator=(const UsualUmask&) = delete;

 private:
  mode_t old_;
};

// The permission bits (e.g. 0600), or -1 when the path does not exist.
inline int ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

}  // namespace testsupport
