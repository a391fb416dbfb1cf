#pragma once
// Rich text as labels and the console write it: <color=#rrggbb>,
// <color=#rrggbbaa>, <color=name> (quotes allowed) up to </color>, and
// inline sprites <sprite name="x"> or <sprite name=x>. Anything else in angle
// brackets is plain text. Labels lay it out (engine/ui/TextMeasure.h); the log
// strips it for terminals and files.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct RichSegment {
  enum class Kind { Text, Sprite };
  Kind kind = Kind::Text;
  std::string text;  // the characters, or the sprite's name
  Color color;
  bool hasColor = false;  // false: the label's own colour
};

// Splits rich text into plain-text and sprite segments with their colours.
std::vector<RichSegment> ParseRichText(std::string_view text);
// The characters a reader sees (sprites left out).
std::string StripRichText(std::string_view text);
// A colour name ("red") or "#rrggbb" / "#rrggbbaa"; false when not a colour.
bool ParseColor(std::string_view text, Color& out);

}  // namespace engine
