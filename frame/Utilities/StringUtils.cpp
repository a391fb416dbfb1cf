/*
 * Trims trailing line feeds and cuts text into pages by measuring candidates against a label's
 * layout. SplitStringByArea settles the area, splits the text into words and hands them to
 * SplitString, which bisects for the longest run that fits, appends it as a page and continues
 * with the rest. Words on a page are rejoined with single spaces.
 */
#include "frame/Utilities/StringUtils.h"

#include <cstddef>

namespace Utilities {

namespace {

std::string Join(const std::vector<std::string>& words, std::size_t begin, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out.push_back(' ');
    out += words[begin + i];
  }
  return out;
}

}  // namespace

std::string StringUtils::RemoveNewLine(std::string text) {
  const std::size_t n = text.size();
  // Two are tested before one, since the single test would match as well; a text ending in three
  // therefore keeps one line feed.
  if (n >= 2 && text[n - 1] == '\n' && text[n - 2] == '\n') {
    text.resize(n - 2);
  } else if (n >= 1 && text[n - 1] == '\n') {
    text.resize(n - 1);
  }
  return text;
}

std::optional<std::string> StringUtils::RemoveNewLine(std::optional<std::string> text) {
  if (!text) return std::nullopt;
  return RemoveNewLine(std::move(*text));
}

std::vector<std::string> StringUtils::SplitStringByArea(std::string_view text, const engine::ITextLayout& label,
                                                        int maxLines, float availableWidth, float availableHeight) {
  float width = availableWidth;
  float height = availableHeight;
  // One missing size replaces both, so a width or height given alone is not used.
  if (availableWidth == -1.0f || availableHeight == -1.0f) {
    width = label.rectWidth();
    height = label.GetPreferredHeight("A", width) * static_cast<float>(maxLines) +
             label.lineSpacing() * static_cast<float>(maxLines - 1) + 10.0f;
  }
  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t space = text.find(' ', start);
    if (space == std::string_view::npos) {
      // The rest after the last space is a word too, so an empty text gives one empty word and one
      // empty page.
      words.emplace_back(text.substr(start));
      break;
    }
    words.emplace_back(text.substr(start, space - start));
    start = space + 1;
  }
  std::vector<std::string> pages;
  SplitString(std::move(words), label, width, height, pages);
  return pages;
}

void StringUtils::SplitString(std::vector<std::string> words, const engine::ITextLayout& label, float width,
                              float height, std::vector<std::string>& result) {
  std::size_t first = 0;  // the words before it are on earlier pages
  while (first < words.size()) {
    const std::size_t remaining = words.size() - first;
    auto fits = [&](std::size_t count) {
      return count == 0 || label.GetPreferredHeight(Join(words, first, count), width) <= height;
    };
    std::ptrdiff_t low = 0;
    auto high = static_cast<std::ptrdiff_t>(remaining);
    std::size_t best = 0;
    // This relies on the height not shrinking as words are added. With five words of which three
    // fit, mid goes 2, 4, 3 and best ends at 3.
    while (low <= high) {
      const std::ptrdiff_t mid = (low + high) / 2;
      if (fits(static_cast<std::size_t>(mid))) {
        best = static_cast<std::size_t>(mid);
        low = mid + 1;
      } else {
        high = mid - 1;
      }
    }
    if (best == remaining) {
      result.push_back(Join(words, first, remaining));
      return;
    }
    // Not even the first word fits: it still gets a page of its own, or the
    // split would add empty pages for ever.
    if (best == 0) best = 1;
    result.push_back(Join(words, first, best));
    first += best;
  }
}

}  // namespace Utilities
