#pragma once
// A data folder of its own for as long as it lives: the engine's data path
// (where the preferences and credentials go) points into a fresh temporary
// folder, and back to where it pointed before when it ends, which removes
// the folder. A benchmark run from the source tree so leaves nothing there.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Engine.h"

namespace bench {

class DataFolder {
 public:
  DataFolder() : previous_(engine::Application::persistentDataPath()) {
    std::string folder = (std::filesystem::temp_directory_path() / "kavra-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return;
    path_ = folder;
    engine::Application::SetPersistentDataPath(path_);
  }
  ~DataFolder() {
    if (path_.empty()) return;
    engine::Application::SetPersistentDataPath(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // False when no temporary folder could be made (the data path is unchanged).
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

}  // namespace bench
