#pragma once
// The data files of content/server/ and the cabin's item catalogue
// (content/cabin/cabin_items.json), compiled into the server so that it
// runs from any folder. The build generates the definition.
#include <string_view>
#include <vector>

namespace localserver {

struct EmbeddedFile {
  std::string_view name;  // file name, e.g. "configs.json"
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();

}  // namespace localserver
