#pragma once
// Text helpers: trailing line feeds, and cutting a message into pages that
// each fit a text label.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TextLayout.h"

namespace Utilities {

class StringUtils {
 public:
  // Removes every match of "\n$" ('$' also matching just before a final line
  // feed): one trailing line feed, or two when the text ends in two.
  static std::string RemoveNewLine(std::string text);
  // A missing text stays missing.
  static std::optional<std::string> RemoveNewLine(std::optional<std::string> text);

  // Pages of `text` that each fit the label. When either available size is
  // -1 the area is the label's own width and the height of maxLines lines:
  // preferred height of "A" x maxLines + line spacing x (maxLines - 1) + 10.
  // Words are split at single spaces, empty words kept.
  static std::vector<std::string> SplitStringByArea(std::string_view text, const engine::ITextLayout& label,
                                                    int maxLines, float availableWidth = -1,
                                                    float availableHeight = -1);

  // Appends pages to result: repeatedly the largest leading run of words
  // (found by bisection) whose preferred height at `width` is at most
  // `height`, until the rest fits as the last page. A first word that does
  // not fit even alone becomes a page of its own, so the split always ends.
  static void SplitString(std::vector<std::string> words, const engine::ITextLayout& label, float width, float height,
                          std::vector<std::string>& result);
};

}  // namespace Utilities
