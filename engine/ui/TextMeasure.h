#pragma once
// Text measurement and line layout for labels.
//
// Widths come from SDL_ttf with DejaVu Sans (measured at a reference size
// and scaled, so any font size measures the same way on every machine,
// with or without a display). When the font file cannot be opened, text is
// measured as fixed-width characters (half the font size each, lines 1.2
// font sizes high) and one warning says so.
//
// Rich text: <color=#rrggbb>, <color=#rrggbbaa>, <color=name> (quotes
// allowed) up to </color>, and inline sprites <sprite name="x"> or
// <sprite name=x>. Tags are never measured as text; an inline sprite is one
// font size wide. Anything else in angle brackets is plain text.
//
// Wrapping: words (split at spaces) fill a line while they fit the width; a
// word wider than a whole line is broken between characters. "\n" starts a
// new line. The height of n lines is n line heights plus (n - 1) times the
// extra line spacing; an empty text has no lines and height 0.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/RichText.h"

namespace engine {

class FontMetrics {
 public:
  // Width of one line of plain text.
  static float TextWidth(std::string_view utf8, float fontSize);
  static float LineHeight(float fontSize);
  static float SpriteWidth(float fontSize) { return fontSize; }
  static float SpaceWidth(float fontSize) { return TextWidth(" ", fontSize); }

  // The font file measured with; changing it reopens the font on next use.
  static const std::string& fontPath();
  static void SetFontPath(std::string path);
  static bool usingFallback();
};

struct TextRun {
  bool sprite = false;
  std::string text;  // characters, or the sprite's name
  Color color;
  bool hasColor = false;
  float x = 0;  // from the line's left edge
  float width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  float width = 0;
};

struct TextSettings {
  float fontSize = 36.0f;
  float lineSpacing = 0.0f;  // extra space between two lines
  bool richText = true;
  bool wordWrap = true;
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  float lineHeight = 0;
  float width = 0;   // the widest line
  float height = 0;  // all lines with their spacing
};

// Lays text out in lines no wider than maxWidth (no wrapping when maxWidth
// is not positive or word wrap is off).
TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, float maxWidth);

}  // namespace engine
