#pragma once
// The data files of content/cabin/ (the item catalogue and the scene's
// layout), compiled into the game. The build generates the definition.
#include <string_view>
#include <vector>

namespace cabincontent {

struct EmbeddedFile {
  std::string_view name;  // file name, e.g. "cabin_items.json"
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();
// The text of one file; empty when the build has no such file.
std::string_view FileText(std::string_view name);

}  // namespace cabincontent
