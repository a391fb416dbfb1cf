#pragma once
// The data files of content/devtools/ (the layouts of the developer test
// scenes that have a world), compiled into the game. The build generates
// the definition.
#include <string_view>
#include <vector>

namespace devtoolscontent {

struct EmbeddedFile {
  std::string_view name;  // file name, e.g. "world_test_scenes.json"
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();

}  // namespace devtoolscontent
