#include "engine/ui/TextMeasure.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr int kReferenceSize = 100;
constexpr float kFitTolerance = 1e-3f;

// ---------------------------------------------------------------- font

struct FontState {
  std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  bool opened = false;  // an attempt was made for `path`
  bool ttfInit = false;
  TTF_Font* font = nullptr;

  ~FontState() { Close(); }
  void Close() {
    if (font != nullptr) TTF_CloseFont(font);
    font = nullptr;
    if (ttfInit) TTF_Quit();
    ttfInit = false;
    opened = false;
  }
  TTF_Font* Get() {
    if (opened) return font;
    opened = true;
    if (TTF_Init() != 0) {
      Log::Warning(std::string("Text measurement: SDL_ttf could not start (") + TTF_GetError() +
                   "); text is measured with fixed-width characters.");
      return nullptr;
    }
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
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation byte counts as one character
}

std::size_t CountCodePoints(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += CodePointLength(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    s = s.substr(1, s.size() - 2);
  }
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of attribute `key` in a tag body such as `sprite name="shell"`.
bool FindAttribute(std::string_view body, std::string_view key, std::string& value) {
  const std::string lower = Lower(body);
  std::size_t at = 0;
  while ((at = lower.find(key, at)) != std::string::npos) {
    const bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(lower[at - 1]));
    std::size_t eq = at + key.size();
    while (eq < lower.size() && lower[eq] == ' ') ++eq;
    if (startsWord && eq < lower.size() && lower[eq] == '=') {
      std::size_t v = eq + 1;
      while (v < body.size() && body[v] == ' ') ++v;
      if (v < body.size() && (body[v] == '"' || body[v] == '\'')) {
        const std::size_t close = body.find(body[v], v + 1);
        if (close == std::string_view::npos) return false;
        value = std::string(body.substr(v + 1, close - v - 1));
      } else {
        std::size_t end = v;
        while (end < body.size() && !std::isspace(static_cast<unsigned char>(body[end]))) ++end;
        value = std::string(body.substr(v, end - v));
      }
      return !value.empty();
    }
    at += key.size();
  }
  return false;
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

std::vector<Item> Tokenise(const std::vector<RichSegment>& segments) {
  std::vector<Item> items;
  auto word = [&]() -> Item& {
    if (items.empty() || items.back().kind != Item::Kind::Word) items.push_back({});
    return items.back();
  };
  auto addToWord = [&](const RichSegment& seg, std::string chars, bool sprite) {
    Item& w = word();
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
      chars.clear();
    };
    for (char c : seg.text) {
      if (c == ' ' || c == '\t') {
        flush();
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
    flush();
  }
  return items;
}

float PieceWidth(const Piece& p, float fontSize) {
  return p.sprite ? FontMetrics::SpriteWidth(fontSize) : FontMetrics::TextWidth(p.text, fontSize);
}

class LineBuilder {
 public:
  LineBuilder(const TextSettings& s, float maxWidth) : s_(s), maxWidth_(maxWidth) {
    wrap_ = s.wordWrap && maxWidth > 0;
    lines_.emplace_back();
  }

  void Newline() {
    lines_.emplace_back();
    pendingSpaces_ = 0;
    wrappedStart_ = false;
  }
  void Spaces(int n) { pendingSpaces_ += n; }

  void Word(const std::vector<Piece>& pieces) {
    float w = 0;
    for (const auto& p : pieces) w += PieceWidth(p, s_.fontSize);
    const bool lineEmpty = lines_.back().runs.empty();
    const int spaces = (lineEmpty && wrappedStart_) ? 0 : pendingSpaces_;
    const float spaceW = static_cast<float>(spaces) * FontMetrics::SpaceWidth(s_.fontSize);
    pendingSpaces_ = 0;
    if (!wrap_ || lines_.back().width + spaceW + w <= maxWidth_ + kFitTolerance) {
      AddSpaces(spaces, spaceW);
      for (const auto& p : pieces) AddPiece(p);
      return;
    }
    if (!lineEmpty) Wrap();
    if (w <= maxWidth_ + kFitTolerance) {
      for (const auto& p : pieces) AddPiece(p);
      return;
    }
    // Wider than a whole line: break between characters.
    if (lineEmpty && spaces > 0) AddSpaces(spaces, spaceW);
    for (const auto& p : pieces) {
      if (p.sprite) {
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
        const float nextW = FontMetrics::TextWidth(next, s_.fontSize);
        const bool lineHasOther = !lines_.back().runs.empty();
        if (!chunk.empty() || lineHasOther) {
          if (lines_.back().width + nextW > maxWidth_ + kFitTolerance) {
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
    r.lines = std::move(lines_);
    for (const auto& l : r.lines) r.width = std::max(r.width, l.width);
    const auto n = static_cast<float>(r.lines.size());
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

bool ParseColor(std::string_view text, Color& out) {
  text = Unquote(text);
  if (!text.empty() && text.front() == '#') {
    std::string_view hex = text.substr(1);
    const std::size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    float v[4] = {1, 1, 1, 1};
    const std::size_t per = (n == 3 || n == 4) ? 1 : 2;
    for (std::size_t i = 0; i * per < n; ++i) {
      int value = 0;
      for (std::size_t k = 0; k < per; ++k) {
        const int d = HexDigit(hex[i * per + k]);
        if (d < 0) return false;
        value = value * 16 + d;
      }
      if (per == 1) value = value * 17;
      v[i] = static_cast<float>(value) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  static const struct {
    const char* name;
    Color color;
  } kNames[] = {
      {"black", {0, 0, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"green", {0, 1, 0, 1}},
      {"orange", {1, 0.5f, 0, 1}},
      {"purple", {0.63f, 0.125f, 0.94f, 1}},
      {"red", {1, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
  };
  const std::string lower = Lower(text);
  for (const auto& n : kNames) {
    if (lower == n.name) {
      out = n.color;
      return true;
    }
  }
  return false;
}

std::vector<RichSegment> ParseRichText(std::string_view text) {
  std::vector<RichSegment> out;
  std::vector<Color> colours;
  auto addText = [&](std::string_view chars) {
    if (chars.empty()) return;
    const bool has = !colours.empty();
    const Color c = has ? colours.back() : Color{};
    if (!out.empty() && out.back().kind == RichSegment::Kind::Text && out.back().hasColor == has &&
        (!has || out.back().color == c)) {
      out.back().text += chars;
      return;
    }
    out.push_back({RichSegment::Kind::Text, std::string(chars), c, has});
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      addText(text.substr(i));
      break;
    }
    addText(text.substr(i, open - i));
    const std::size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) {
      addText(text.substr(open));
      break;
    }
    const std::string_view body = Trim(text.substr(open + 1, close - open - 1));
    const std::string lower = Lower(body);
    bool consumed = false;
    if (lower == "/color") {
      if (!colours.empty()) colours.pop_back();
      consumed = true;
    } else if (lower.rfind("color", 0) == 0) {
      std::string_view rest = Trim(body.substr(5));
      Color c;
      if (!rest.empty() && rest.front() == '=' && ParseColor(rest.substr(1), c)) {
        colours.push_back(c);
        consumed = true;
      }
    } else if (lower.rfind("sprite", 0) == 0 && (lower.size() == 6 || lower[6] == ' ' || lower[6] == '=')) {
      std::string name;
      if (!FindAttribute(body, "name", name)) {
        std::string_view rest = Trim(body.substr(6));
        if (!rest.empty() && rest.front() == '=') {
          rest = Unquote(rest.substr(1));
          const std::size_t space = rest.find(' ');
          name = std::string(rest.substr(0, space));
        }
      }
      if (!name.empty()) {
        const bool has = !colours.empty();
        out.push_back({RichSegment::Kind::Sprite, name, has ? colours.back() : Color{}, has});
        consumed = true;
      }
    }
    if (!consumed) {
      addText(text.substr(open, 1));
      i = open + 1;
      continue;
    }
    i = close + 1;
  }
  return out;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const auto& s : ParseRichText(text)) {
    if (s.kind == RichSegment::Kind::Text) out += s.text;
  }
  return out;
}

float FontMetrics::TextWidth(std::string_view utf8, float fontSize) {
  if (utf8.empty() || fontSize <= 0) return 0;
  TTF_Font* font = Font().Get();
  if (font == nullptr) return static_cast<float>(CountCodePoints(utf8)) * fontSize * 0.5f;
  int w = 0, h = 0;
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
  if (f.path == path) return;
  f.Close();
  f.path = std::move(path);
}

bool FontMetrics::usingFallback() { return Font().Get() == nullptr; }

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, float maxWidth) {
  std::vector<RichSegment> segments;
  if (settings.richText) {
    segments = ParseRichText(text);
  } else {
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
