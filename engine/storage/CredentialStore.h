#pragma once
// Protected storage for the few secrets the client keeps (sign-in tokens): a
// small JSON file that only the user can read (mode 0600) in the data folder.
//
// Every change rewrites the whole file atomically: a temporary file (0600)
// in the same folder is written and synced, then renamed over the old one,
// so a crash or a failed write always leaves either the old or the new file,
// never a mix. Reads go to the file each time, so two stores on one path
// agree. No value is ever logged. Main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CredentialStore {
 public:
  // A store on `path`; an empty path means DefaultPath(), resolved at each call
  // so it follows Application::SetPersistentDataPath.
  explicit CredentialStore(std::string path = {});

  // The store the game uses (on the default path).
  static CredentialStore& Shared();
  static std::string DefaultPath();
  std::string path() const;

  // False when the file could not be written; the previous file is then unchanged.
  bool Set(std::string_view key, std::string_view value);
  // Absent when the key was never stored (or the file is missing or unreadable).
  std::optional<std::string> Get(std::string_view key) const;
  bool Delete(std::string_view key);
  // Removes the file altogether.
  bool DeleteAll();

 private:
  std::string path_;
};

}  // namespace engine
