#pragma once
// Asset folder queries; the game has no asset folders to list at run time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Utilities {

class FolderUtility {
 public:
  static std::optional<std::vector<std::string>> GetAllFolders(std::string_view /*root*/) { return std::nullopt; }
  static std::optional<std::vector<std::string>> GetAllSprites(std::string_view /*folder*/) { return std::nullopt; }
};

}  // namespace Utilities
