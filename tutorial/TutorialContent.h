#pragma once
// The data files of content/tutorial/ (the story and picture intros' texts
// and pictures), compiled into the game. The build generates the definition.
#include <string_view>
#include <vector>

namespace tutorialcontent {

struct EmbeddedFile {
  std::string_view name;
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();
// The text of one file; empty when the build has no such file.
std::string_view FileText(std::string_view name);

}  // namespace tutorialcontent
