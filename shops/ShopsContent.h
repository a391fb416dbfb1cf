#pragma once
// The data files of content/client/ (the shops' authored layouts), compiled
// into the game. The build generates the definition.
#include <string_view>
#include <vector>

namespace shopscontent {

struct EmbeddedFile {
  std::string_view name;  // file name, e.g. "premium_shop.json"
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();

}  // namespace shopscontent
