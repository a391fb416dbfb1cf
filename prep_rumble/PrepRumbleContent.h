#pragma once
// The data files of content/prep_rumble/ (the board's settings, the frames
// and the rounds), compiled into the game. The build generates the
// definition.
#include <string_view>
#include <vector>

namespace prepRumbleContent {

struct EmbeddedFile {
  std::string_view name;  // file name, e.g. "rounds.json"
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();
// The text of one file; empty when the build has no such file.
std::string_view FileText(std::string_view name);

}  // namespace prepRumbleContent
