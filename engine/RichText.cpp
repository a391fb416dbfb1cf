/*
 * Turns tagged text into a flat list of segments in one left-to-right scan. A stack of open
 * colours gives each piece its colour, and a tag that is not understood stays in the output as
 * literal text, so parsing has no failure result. Stripping runs the same parse and keeps the text
 * pieces alone, so both agree on what counts as a tag.
 */
#include "engine/RichText.h"

#include <cctype>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char cast matters: tolower is undefined for negative values, which bytes of
  // non-ASCII text can be.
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
  // The size test keeps a lone quote character from counting as both its own opening and closing
  // quote.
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
  // Lowering keeps the length, so offsets found here also index body, from which the value is
  // taken with its case intact.
  const std::string lower = Lower(body);
  std::size_t at = 0;
  while ((at = lower.find(key, at)) != std::string::npos) {
    // Rejects a key that ends a longer word: searching for name in `nickname=x` matches at offset
    // 4, after a k, and moves on.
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

}  // namespace

// Writes out only on success, so a caller's earlier colour survives a failed parse.
bool ParseColor(std::string_view text, Color& out) {
  text = Unquote(text);
  if (!text.empty() && text.front() == '#') {
    std::string_view hex = text.substr(1);
    const std::size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    // Alpha starts at 1, so the three- and six-digit forms come out opaque.
    float v[4] = {1, 1, 1, 1};
    const std::size_t per = (n == 3 || n == 4) ? 1 : 2;
    for (std::size_t i = 0; i * per < n; ++i) {
      int value = 0;
      for (std::size_t k = 0; k < per; ++k) {
        const int d = HexDigit(hex[i * per + k]);
        if (d < 0) return false;
        value = value * 16 + d;
      }
      // Times 17 repeats the digit: 8 becomes 136, the same as 88 in hex, and f becomes 255.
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
    // Extends the previous segment when the colour state matches, so text split at a rejected
    // bracket, such as `a<b>c`, still ends as one segment. Without an open colour the stored value
    // is not compared.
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
      // A closing tag with nothing open is dropped without output; the check keeps pop_back off an
      // empty vector.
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
        // Shorthand form: `sprite=coin tint=1` leaves `coin tint=1`, cut at the first space to
        // coin. With no space, npos makes substr take everything.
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
      // Only the bracket is emitted and the scan resumes right after it, so a real tag inside the
      // rejected span is still found: in `<<color=red>x` the first bracket is text and x is red.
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

}  // namespace engine
