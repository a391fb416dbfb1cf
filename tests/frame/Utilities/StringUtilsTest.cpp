/*
 * Tests newline trimming and the splitting of text into pages that fit a label. FakeLabel stands
 * in for a real text layout, with measurements simple enough to work out by hand: the splitter
 * asks it how tall a text would be and compares that with the page height. SplitString takes words
 * and a given area, while SplitStringByArea splits the text at spaces and can derive the area from
 * the label and a line count.
 */
#include "frame/Utilities/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Utilities::StringUtils;

// A label with a monospaced font: every character is charWidth wide, a line
// is lineHeight tall, lines wrap at spaces and a word wider than the line
// breaks between characters.
class FakeLabel : public engine::ITextLayout {
 public:
  FakeLabel(float charWidth, float lineHeight, float spacing, float width)
      : charWidth_(charWidth), lineHeight_(lineHeight), spacing_(spacing), width_(width) {}

  float GetPreferredHeight(std::string_view text, float width) const override {
    ++calls;
    // At least one character goes on a line; otherwise a very narrow width would give 0 and the
    // loop that breaks long words would never end.
    const int perLine = std::max(1, static_cast<int>(width / charWidth_));
    int lines = 0;
    int used = -1;  // characters on the current line; -1 before the first word
    std::size_t start = 0;
    // The bound includes text.size() so that an empty word after a trailing space is still
    // visited. The last word sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string_view::npos) end = text.size();
      int word = static_cast<int>(end - start);
      // The extra 1 is the space before the word. With ten characters a line, "aaa bbb" uses 7 and
      // adding "ccc" would need 11, so it wraps.
      if (used >= 0 && used + 1 + word <= perLine) {
        used += 1 + word;
      } else {
        ++lines;
        // A word of 20 characters on lines of ten counts one line above and one more here, two in
        // all.
        while (word > perLine) {
          ++lines;
          word -= perLine;
        }
        used = word;
      }
      start = end + 1;
    }
    if (text.empty()) return 0;
    // Spacing goes only between lines: two lines of 20 with spacing 5 are 45 tall, three are 70.
    return static_cast<float>(lines) * lineHeight_ + static_cast<float>(lines - 1) * spacing_;
  }
  float rectWidth() const override { return width_; }
  float lineSpacing() const override { return spacing_; }

  mutable int calls = 0;

 private:
  float charWidth_, lineHeight_, spacing_, width_;
};

TEST(StringUtils, RemoveNewLine) {
  // At most two trailing line feeds are removed, so three leave one behind. Breaks inside the text
  // and a carriage return at the end stay.
  const std::pair<const char*, const char*> cases[] = {
      {"abc\n", "abc"}, {"abc\n\n", "abc"}, {"abc\n\n\n", "abc\n"}, {"a\nb", "a\nb"},
      {"", ""},         {"\n", ""},         {"abc\r\n", "abc\r"},  {"abc", "abc"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StringUtils::RemoveNewLine(std::string(text)), expected);
  // The optional overload passes a missing text through as missing and doesn't turn it into an
  // empty one.
  EXPECT_EQ(StringUtils::RemoveNewLine(std::optional<std::string>()), std::nullopt);
  EXPECT_EQ(StringUtils::RemoveNewLine(std::optional<std::string>("x\n")), "x");
}

struct SplitCase {
  const char* name;
  std::vector<std::string> words;
  float height;
  std::vector<std::string> pages;
};

TEST(StringUtils, SplitStringFillsEachPage) {
  const FakeLabel label(10, 20, 5, 100);  // ten characters a line
  // At height 45 a page holds two lines, so the fifth word, which would start a third, opens a new
  // page. A word too tall for any page, like the 20-character one at height 20, still gets a page
  // to itself, with no empty page before or after it.
  const SplitCase cases[] = {
      {"two lines a page", {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg"}, 45,
       {"aaa bbb ccc ddd", "eee fff ggg"}},
      {"everything fits", {"aaa", "bbb"}, 45, {"aaa bbb"}},
      {"one line a page", {"aaaa", "bbbb", "cccc"}, 20, {"aaaa bbbb", "cccc"}},
      {"oversized first word alone", {"supercalifragilistic", "ok"}, 20, {"supercalifragilistic", "ok"}},
      {"oversized word in the middle", {"ab", "supercalifragilistic", "cd"}, 20, {"ab", "supercalifragilistic", "cd"}},
      {"only oversized words", {"aaaaaaaaaaaa", "bbbbbbbbbbbb"}, 20, {"aaaaaaaaaaaa", "bbbbbbbbbbbb"}},
      {"no words", {}, 20, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The entry already in the list must survive, since pages are appended and the list is not
    // cleared.
    std::vector<std::string> pages = {"earlier"};
    StringUtils::SplitString(c.words, label, 100, c.height, pages);
    std::vector<std::string> expected = {"earlier"};
    expected.insert(expected.end(), c.pages.begin(), c.pages.end());
    EXPECT_EQ(pages, expected);
  }
}

TEST(StringUtils, SplitStringByAreaUsesTheLabelsLinesWhenNoAreaIsGiven) {
  const FakeLabel label(10, 20, 5, 100);
  // Height of two lines: 20 x 2 + 5 + 10 = 55, enough for two lines (45) but not three (70).
  const std::string text = "aaa bbb ccc ddd eee fff ggg";
  const std::vector<std::string> twoLines = {"aaa bbb ccc ddd", "eee fff ggg"};
  EXPECT_EQ(StringUtils::SplitStringByArea(text, label, 2), twoLines);
  // A width of -1 means that no area is given, and the height is then ignored as well: 500 would
  // have put all three lines on one page.
  EXPECT_EQ(StringUtils::SplitStringByArea(text, label, 2, -1, 500), twoLines);
  // An explicit area is taken as given.
  EXPECT_EQ(StringUtils::SplitStringByArea(text, label, 2, 100, 20),
            (std::vector<std::string>{"aaa bbb", "ccc ddd", "eee fff", "ggg"}));
  // Empty words between double spaces are kept.
  EXPECT_EQ(StringUtils::SplitStringByArea("a  b", label, 2), (std::vector<std::string>{"a  b"}));
}

}  // namespace
