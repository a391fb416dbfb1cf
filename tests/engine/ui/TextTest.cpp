/*
 * Checks how text is measured, parsed for tags and broken into lines, from the font's raw widths
 * up to the Text component. ParseRichText yields coloured and sprite segments, LayoutText fits
 * them into lines of runs, and Text answers layout questions with the same numbers. Line counts
 * and widths hold for DejaVu Sans only. The font path is state shared by the whole process, so the
 * last test, which swaps it, has to put it back.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "tests/support/UiTestSupport.h"

using engine::Color;
using engine::FontMetrics;
using engine::GameObject;
using engine::LayoutText;
using engine::RichSegment;
using engine::TextSettings;

namespace {

class TextTest : public testsupport::UiTest {
 protected:
  // The line spacing is the extra gap between lines, on top of the font's line height.
  static TextSettings Size(float fontSize, float lineSpacing = 0) {
    TextSettings s;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    return s;
  }
  static constexpr const char* kSentence = "The quick brown fox jumps over the lazy dog and keeps running far away";
};

TEST_F(TextTest, MeasuresWithTheRealFontTheSameEveryTime) {
  // Fatal, because with the fallback widths the numbers below would mean nothing.
  ASSERT_FALSE(FontMetrics::usingFallback()) << "DejaVu Sans is needed: install fonts-dejavu-core";
  // DejaVu Sans at 36: a line skip of 117 units per 100, "Hello" 254 units wide.
  EXPECT_FLOAT_EQ(FontMetrics::LineHeight(36), 42.12f);
  // 254 * 36 / 100 = 91.44. Widths grow in proportion to the font size without rounding, so size
  // 72 gives exactly double.
  EXPECT_FLOAT_EQ(FontMetrics::TextWidth("Hello", 36), 91.44f);
  EXPECT_FLOAT_EQ(FontMetrics::TextWidth("Hello", 72), 2 * 91.44f);
  EXPECT_FLOAT_EQ(FontMetrics::TextWidth("", 36), 0);
}

TEST_F(TextTest, PreferredHeightGrowsWithWrappedLines) {
  struct Case {
    float width;
    std::size_t lines;
  };
  // Each pair is a wrap width and the number of lines the sentence takes at size 36; a font with
  // other widths would change the counts.
  const Case cases[] = {{2000, 1}, {600, 3}, {400, 4}, {250, 7}, {120, 14}};
  const float line = FontMetrics::LineHeight(36);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const auto r = LayoutText(kSentence, Size(36, 5), c.width);
    EXPECT_EQ(r.lines.size(), c.lines);
    // The spacing goes between lines and not after the last: three lines give 3 * 42.12 + 2 * 5 =
    // 136.36.
    EXPECT_FLOAT_EQ(r.height, static_cast<float>(c.lines) * line + static_cast<float>(c.lines - 1) * 5);
    for (const auto& l : r.lines) EXPECT_LE(l.width, c.width + 1e-3f);
  }
  // The same text laid out twice gives the same lines.
  const auto a = LayoutText(kSentence, Size(36), 250);
  const auto b = LayoutText(kSentence, Size(36), 250);
  // Fatal, since the loop below indexes both results by the first one's count.
  ASSERT_EQ(a.lines.size(), b.lines.size());
  for (std::size_t i = 0; i < a.lines.size(); ++i) EXPECT_EQ(a.lines[i].width, b.lines[i].width);
}

TEST_F(TextTest, TagsAreNotMeasuredAsText) {
  // A wrap width of 0 means no wrapping, so this is the width of the whole text on one line.
  const auto width = [](const char* text) { return LayoutText(text, Size(36), 0).width; };
  EXPECT_FLOAT_EQ(width("<color=#669d71>Hello</color>"), width("Hello"));
  EXPECT_FLOAT_EQ(width("<color=red>Hello</color>"), width("Hello"));
  // The tag closes in the middle of the word: splitting text into segments must not change its
  // width.
  EXPECT_FLOAT_EQ(width("<color=\"red\">Hel</color>lo"), width("Hello"));
  // An inline sprite is one font size wide, whichever way its name is written.
  EXPECT_FLOAT_EQ(width("<sprite name=\"shell\">120"), 36 + width("120"));
  EXPECT_FLOAT_EQ(width("<sprite name=star> 120"), 36 + width(" 120"));
  // What is not a known tag is text.
  EXPECT_GT(width("<b>Hello</b>"), width("Hello"));
  EXPECT_GT(width("<color=nonsense>Hello"), width("Hello"));
  // A lone "<" stays in the text; the right side has the same letters and spaces without it.
  EXPECT_GT(width("a < b"), width("a  b"));

  // Wrapping counts the visible characters only: tags do not push words to a new line.
  const std::string tagged = std::string("<color=#C06161>") + kSentence + "</color>";
  EXPECT_EQ(LayoutText(tagged, Size(36), 400).lines.size(), LayoutText(kSentence, Size(36), 400).lines.size());
}

TEST_F(TextTest, RichTextSegmentsCarryTheirColours) {
  // Six segments come out: a, b, c, d, e and the sprite. Colours nest, so a closing tag returns to
  // the enclosing colour, or to none at the outermost level.
  const auto segs = engine::ParseRichText("a<color=#ff0000>b<color=blue>c</color>d</color>e<sprite name=\"pearl\">");
  ASSERT_EQ(segs.size(), 6u);
  EXPECT_FALSE(segs[0].hasColor);
  EXPECT_EQ(segs[1].text, "b");
  EXPECT_EQ(segs[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(segs[2].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(segs[3].text, "d");
  EXPECT_EQ(segs[3].color, (Color{1, 0, 0, 1}));  // back to the outer colour
  EXPECT_FALSE(segs[4].hasColor);
  EXPECT_EQ(segs[5].kind, RichSegment::Kind::Sprite);
  EXPECT_EQ(segs[5].text, "pearl");
  // A sprite leaves nothing behind, but the space before it stays.
  EXPECT_EQ(engine::StripRichText("<color=#6ba0e9>12,500</color> <sprite name=shell>"), "12,500 ");

  Color c;
  EXPECT_TRUE(engine::ParseColor("#80FF0040", c));
  // The last two of the eight digits are alpha: hexadecimal 40 is 64 out of 255.
  EXPECT_NEAR(c.a, 64.0f / 255.0f, 1e-6f);
  EXPECT_FALSE(engine::ParseColor("#12345", c));
}

TEST_F(TextTest, LinesBreakAtSpacesNewlinesAndInsideLongWords) {
  // A line may consist of several runs, so they are joined to compare whole lines.
  const auto texts = [](const engine::TextLayoutResult& r) {
    std::vector<std::string> out;
    for (const auto& l : r.lines) {
      std::string s;
      for (const auto& run : l.runs) s += run.text;
      out.push_back(s);
    }
    return out;
  };
  const float hello = FontMetrics::TextWidth("Hello", 36);
  // Room for one word a line: the space at the break is dropped.
  EXPECT_EQ(texts(LayoutText("Hello Hello", Size(36), hello + 5)), (std::vector<std::string>{"Hello", "Hello"}));
  // The empty line between two newlines is kept as a line of its own.
  EXPECT_EQ(texts(LayoutText("one\n\ntwo", Size(36), 0)), (std::vector<std::string>{"one", "", "two"}));
  // A word wider than the line is broken between characters.
  const auto broken = texts(LayoutText("Hellooooooo", Size(36), hello));
  ASSERT_GE(broken.size(), 2u);
  // The room is exactly the width of "Hello", so a piece that fills the line to the last unit
  // still fits.
  EXPECT_EQ(broken[0], "Hello");
  EXPECT_EQ(LayoutText("", Size(36), 100).height, 0);
  // Empty text has no lines at all, unlike the blank line between newlines above.
  EXPECT_EQ(LayoutText("", Size(36), 100).lines.size(), 0u);
}

TEST_F(TextTest, LabelImplementsTextLayout) {
  GameObject* canvas = MakeCanvas();
  auto* label = MakeRect("label", canvas, 0, 0, 250, 100)->gameObject->AddComponent<engine::Text>();
  label->SetFontSize(36);
  label->SetLineSpacing(4);
  label->SetText(kSentence);
  const engine::ITextLayout& layout = *label;
  EXPECT_FLOAT_EQ(layout.rectWidth(), 250);
  EXPECT_FLOAT_EQ(layout.lineSpacing(), 4);
  EXPECT_FLOAT_EQ(layout.GetPreferredHeight("A", 250), FontMetrics::LineHeight(36));
  // At a width of 250 the sentence takes seven lines, as in the table above, with six gaps of 4
  // between them.
  EXPECT_FLOAT_EQ(label->preferredHeight(), 7 * FontMetrics::LineHeight(36) + 6 * 4);
  // The preferred width ignores the label's own 250: it is the width of the text unwrapped.
  EXPECT_FLOAT_EQ(label->preferredWidth(), LayoutText(kSentence, Size(36), 0).width);
  label->SetText("<sprite name=\"shell\"> 5");
  EXPECT_EQ(label->parsedText(), " 5");
}

TEST_F(TextTest, WithoutTheFontTextIsMeasuredFixedWidth) {
  // Kept to restore the shared path at the end. The checks in between are non-fatal, so a failing
  // one does not skip the restore.
  const std::string real = FontMetrics::fontPath();
  FontMetrics::SetFontPath("/nonexistent/font.ttf");
  EXPECT_FLOAT_EQ(FontMetrics::TextWidth("abcd", 20), 40);
  EXPECT_FLOAT_EQ(FontMetrics::TextWidth("é", 20), 10);  // one character, two bytes
  EXPECT_FLOAT_EQ(FontMetrics::LineHeight(20), 24);
  // Measures once more, so that the count below shows the warning is not repeated per call.
  FontMetrics::TextWidth("again", 20);
  int warnings = 0;
  // Filtered by the path, so that unrelated warnings are not counted.
  for (const auto& l : Lines(engine::LogType::Warning)) warnings += l.text.find("/nonexistent/font.ttf") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  FontMetrics::SetFontPath(real);
  EXPECT_FALSE(FontMetrics::usingFallback());
}

}  // namespace
