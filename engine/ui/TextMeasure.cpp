/*
 * Measures text and breaks it into positioned lines. LayoutText gets segments from the rich-text
 * parser, Tokenise regroups them into words, runs of spaces and line breaks, and LineBuilder
 * places those on lines. Widths come from FontMetrics, which uses a single SDL_ttf font shared by
 * all callers, opened on first use and scaled to the requested size. If the font cannot be opened,
 * fixed proportions of the font size stand in.
 */
#include "engine/ui/TextMeasure.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>

#include "engine/Log.h"

namespace engine {

namespace {

// The font is opened at this one size and results are scaled: 250 units measured here become 40 at
// font size 16.
constexpr int kReferenceSize = 100;
// Absorbs rounding, so that text laid out at exactly its own measured width does not wrap.
constexpr float kFitTolerance = 1e-3f;

// ---------------------------------------------------------------- font

struct FontState {
  std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  bool opened = false;  // an attempt was made for `path`
  bool ttfInit = false;
  TTF_Font* font = nullptr;

  ~FontState() { Close(); }
  void Close() {
    // The font has to be closed before TTF_Quit shuts the library down.
    if (font != nullptr) TTF_CloseFont(font);
    font = nullptr;
    if (ttfInit) TTF_Quit();
    ttfInit = false;
    opened = false;
  }
  TTF_Font* Get() {
    if (opened) return font;
    // Set before trying, so a failure is logged once and not retried on each measurement.
    opened = true;
    if (TTF_Init() != 0) {
      Log::Warning(std::string("Text measurement: SDL_ttf could not start (") + TTF_GetError() +
                   "); text is measured with fixed-width characters.");
      return nullptr;
    }
    // Recorded even if the font then fails to open, because Close must still pair this TTF_Init
    // with a TTF_Quit.
    ttfInit = true;
    font = TTF_OpenFont(path.c_str(), kReferenceSize);
    if (font == nullptr) {
      Log::Warning("Text measurement: the font " + path + " could not be opened; text is measured with fixed-width characters.");
    }
    return font;
  }
};

FontState& Font() {
  static FontState state;
  return state;
}

std::size_t CodePointLength(unsigned char lead) {
  // The high bits of the first byte give the length: 0xE2 shifted right by 4 is 0xE, so three
  // bytes.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation byte counts as one character
}

std::size_t CountCodePoints(std::string_view s) {
  std::size_t n = 0;
  // A sequence cut off at the end of the text still counts as one, as the step merely runs past
  // the end.
  for (std::size_t i = 0; i < s.size(); i += CodePointLength(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

// ---------------------------------------------------------------- layout

struct Piece {
  bool sprite = false;
  std::string text;
  Color color;
  bool hasColor = false;
};

struct Item {
  enum class Kind { Word, Spaces, Newline } kind = Kind::Word;
  std::vector<Piece> pieces;  // Word
  int spaces = 0;             // Spaces
};

// Words may span segments: a red "foo" directly followed by a plain "bar" is one word of two
// pieces, so a change of colour does not open a place to wrap. Sprites join the word they touch.
std::vector<Item> Tokenise(const std::vector<RichSegment>& segments) {
  std::vector<Item> items;
  auto word = [&]() -> Item& {
    if (items.empty() || items.back().kind != Item::Kind::Word) items.push_back({});
    return items.back();
  };
  auto addToWord = [&](const RichSegment& seg, std::string chars, bool sprite) {
    Item& w = word();
    // Text of the same colour extends the last piece, so it is measured as one string.
    if (!sprite && !w.pieces.empty() && !w.pieces.back().sprite && w.pieces.back().hasColor == seg.hasColor &&
        (!seg.hasColor || w.pieces.back().color == seg.color)) {
      w.pieces.back().text += chars;
      return;
    }
    w.pieces.push_back({sprite, std::move(chars), seg.color, seg.hasColor});
  };
  for (const auto& seg : segments) {
    if (seg.kind == RichSegment::Kind::Sprite) {
      addToWord(seg, seg.text, true);
      continue;
    }
    std::string chars;
    auto flush = [&] {
      if (!chars.empty()) addToWord(seg, std::move(chars), false);
      // A moved-from string has unspecified contents, so it is emptied before reuse.
      chars.clear();
    };
    for (char c : seg.text) {
      if (c == ' ' || c == '\t') {
        flush();
        // Spaces in a row share one item, even across segments, and a tab counts as one space.
        if (items.empty() || items.back().kind != Item::Kind::Spaces) items.push_back({Item::Kind::Spaces, {}, 0});
        items.back().spaces += 1;
      } else if (c == '\n') {
        flush();
        items.push_back({Item::Kind::Newline, {}, 0});
      } else if (c == '\r') {
        // part of a "\r\n" line end
      } else {
        chars.push_back(c);
      }
    }
    // The next segment may have another colour, so the characters are handed over with this one's.
    flush();
  }
  return items;
}

float PieceWidth(const Piece& p, float fontSize) {
  return p.sprite ? FontMetrics::SpriteWidth(fontSize) : FontMetrics::TextWidth(p.text, fontSize);
}

// Fills lines from left to right. lines_ holds at least one line until Finish, and its last entry
// is the one being filled, whose width is the sum of its runs. The settings are held by reference
// and must outlive the builder.
class LineBuilder {
 public:
  LineBuilder(const TextSettings& s, float maxWidth) : s_(s), maxWidth_(maxWidth) {
    wrap_ = s.wordWrap && maxWidth > 0;
    lines_.emplace_back();
  }

  void Newline() {
    lines_.emplace_back();
    // Spaces before a line break are dropped. Those after it are kept as indentation, since the
    // line did not begin by wrapping.
    pendingSpaces_ = 0;
    wrappedStart_ = false;
  }
  // Held back until a word follows, so trailing spaces add nothing to a line's width.
  void Spaces(int n) { pendingSpaces_ += n; }

  void Word(const std::vector<Piece>& pieces) {
    float w = 0;
    for (const auto& p : pieces) w += PieceWidth(p, s_.fontSize);
    const bool lineEmpty = lines_.back().runs.empty();
    const int spaces = (lineEmpty && wrappedStart_) ? 0 : pendingSpaces_;
    const float spaceW = static_cast<float>(spaces) * FontMetrics::SpaceWidth(s_.fontSize);
    pendingSpaces_ = 0;
    // With a limit of 100, a line at 70, a space of 5 and a word of 30 make 105: the word moves to
    // the next line and the space disappears.
    if (!wrap_ || lines_.back().width + spaceW + w <= maxWidth_ + kFitTolerance) {
      AddSpaces(spaces, spaceW);
      for (const auto& p : pieces) AddPiece(p);
      return;
    }
    // Wrapping an empty line would leave a blank one behind.
    if (!lineEmpty) Wrap();
    if (w <= maxWidth_ + kFitTolerance) {
      for (const auto& p : pieces) AddPiece(p);
      return;
    }
    // Wider than a whole line: break between characters.
    if (lineEmpty && spaces > 0) AddSpaces(spaces, spaceW);
    for (const auto& p : pieces) {
      if (p.sprite) {
        // A sprite wider than the limit still gets placed, alone at the start of a line.
        if (!lines_.back().runs.empty() &&
            lines_.back().width + FontMetrics::SpriteWidth(s_.fontSize) > maxWidth_ + kFitTolerance) {
          Wrap();
        }
        AddPiece(p);
        continue;
      }
      std::string chunk;
      for (std::size_t i = 0; i < p.text.size();) {
        const std::size_t len = CodePointLength(static_cast<unsigned char>(p.text[i]));
        std::string next = chunk + p.text.substr(i, len);
        // The whole chunk is measured anew rather than adding up characters, so spacing between
        // letter pairs is included.
        const float nextW = FontMetrics::TextWidth(next, s_.fontSize);
        const bool lineHasOther = !lines_.back().runs.empty();
        // The first character on an empty line is accepted even if too wide; otherwise the text
        // could never advance.
        if (!chunk.empty() || lineHasOther) {
          if (lines_.back().width + nextW > maxWidth_ + kFitTolerance) {
            // With a limit of 50 and characters 20 wide, "abc" reaches 60 at "c": "ab" is placed,
            // the line wraps, and "c" starts the next chunk.
            if (!chunk.empty()) AddPiece({false, chunk, p.color, p.hasColor});
            Wrap();
            chunk = p.text.substr(i, len);
            i += len;
            continue;
          }
        }
        chunk = std::move(next);
        i += len;
      }
      if (!chunk.empty()) AddPiece({false, chunk, p.color, p.hasColor});
    }
  }

  TextLayoutResult Finish() {
    TextLayoutResult r;
    r.lineHeight = FontMetrics::LineHeight(s_.fontSize);
    // Text that ends in a line break has an empty last line; text with nothing in it has none.
    const bool anything = std::any_of(lines_.begin(), lines_.end(), [](const TextLine& l) { return !l.runs.empty(); });
    if (!anything && lines_.size() == 1) lines_.clear();
    // Moves the lines out, so the builder is spent after this call.
    r.lines = std::move(lines_);
    for (const auto& l : r.lines) r.width = std::max(r.width, l.width);
    const auto n = static_cast<float>(r.lines.size());
    // Spacing goes between lines only: three lines of 20 with a spacing of 4 are 68 high.
    r.height = n > 0 ? n * r.lineHeight + (n - 1) * s_.lineSpacing : 0;
    return r;
  }

 private:
  void Wrap() {
    lines_.emplace_back();
    wrappedStart_ = true;
  }
  void AddSpaces(int n, float width) {
    if (n <= 0) return;
    // Gaps become uncoloured runs of their own, so the x of the next run already includes them.
    AddRun({false, std::string(static_cast<std::size_t>(n), ' '), {}, false}, width);
  }
  void AddPiece(const Piece& p) { AddRun(p, PieceWidth(p, s_.fontSize)); }
  void AddRun(const Piece& p, float width) {
    TextLine& line = lines_.back();
    TextRun run;
    run.sprite = p.sprite;
    run.text = p.text;
    run.color = p.color;
    run.hasColor = p.hasColor;
    run.x = line.width;
    run.width = width;
    line.width += width;
    line.runs.push_back(std::move(run));
  }

  const TextSettings& s_;
  float maxWidth_;
  bool wrap_ = false;
  std::vector<TextLine> lines_;
  int pendingSpaces_ = 0;
  bool wrappedStart_ = false;  // the current line began by wrapping: leading spaces are dropped
};

}  // namespace

// ---------------------------------------------------------------- public

float FontMetrics::TextWidth(std::string_view utf8, float fontSize) {
  if (utf8.empty() || fontSize <= 0) return 0;
  TTF_Font* font = Font().Get();
  // Half the font size per character: ten characters at size 16 are 80 wide.
  if (font == nullptr) return static_cast<float>(CountCodePoints(utf8)) * fontSize * 0.5f;
  int w = 0, h = 0;
  // SDL_ttf expects a zero-terminated string, which a string_view does not guarantee.
  const std::string copy(utf8);
  if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) {
    return static_cast<float>(CountCodePoints(utf8)) * fontSize * 0.5f;
  }
  return static_cast<float>(w) * fontSize / static_cast<float>(kReferenceSize);
}

float FontMetrics::LineHeight(float fontSize) {
  if (fontSize <= 0) return 0;
  TTF_Font* font = Font().Get();
  if (font == nullptr) return fontSize * 1.2f;
  return static_cast<float>(TTF_FontLineSkip(font)) * fontSize / static_cast<float>(kReferenceSize);
}

const std::string& FontMetrics::fontPath() { return Font().path; }

void FontMetrics::SetFontPath(std::string path) {
  FontState& f = Font();
  // The same path changes nothing, so a font that failed to open is not tried again this way.
  if (f.path == path) return;
  // Clears `opened` as well, so the next measurement opens the new path.
  f.Close();
  f.path = std::move(path);
}

// Asking this opens the font if nothing has tried yet.
bool FontMetrics::usingFallback() { return Font().Get() == nullptr; }

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, float maxWidth) {
  std::vector<RichSegment> segments;
  if (settings.richText) {
    segments = ParseRichText(text);
  } else {
    // Without rich text the whole string is a single segment, and its tags are laid out as
    // ordinary characters.
    segments.push_back({RichSegment::Kind::Text, std::string(text), {}, false});
  }
  LineBuilder b(settings, maxWidth);
  for (const auto& item : Tokenise(segments)) {
    switch (item.kind) {
      case Item::Kind::Word: b.Word(item.pieces); break;
      case Item::Kind::Spaces: b.Spaces(item.spaces); break;
      case Item::Kind::Newline: b.Newline(); break;
    }
  }
  return b.Finish();
}

}  // namespace engine
