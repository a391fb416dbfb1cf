#pragma once
// The files of content/art/ (the area files and the SVG files under svg/),
// compiled into the game. The build generates the definition.
#include <string_view>
#include <vector>

namespace artcontent {

struct EmbeddedFile {
  std::string_view name;  // the path in content/art/, e.g. "frame.json" or "svg/frame/panel.svg"
  std::string_view text;
};

const std::vector<EmbeddedFile>& EmbeddedContent();

}  // namespace artcontent
