/*
 * Decodes URL-encoded text into named fields and reads typed values from them. Parsing splits the
 * raw text first and decodes each piece afterwards. The typed readers build on Get and throw a
 * RequestError with status 400 when a value is absent or unacceptable, while the parsing and text
 * helpers report failure through their return value.
 */
#include "local_server/Form.h"

#include "local_server/Reply.h"

#include <fmt/format.h>

#include <charconv>

namespace localserver {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<bool> ParseFlag(std::string_view text) {
  if (text == "1" || text == "true") return true;
  if (text == "0" || text == "false") return false;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FormDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Two characters must follow the percent sign: "%4" is refused here, while "%41" passes and
      // becomes 4 * 16 + 1 = 65, 'A'.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<Form> Form::Parse(std::string_view text) {
  Form form;
  std::size_t start = 0;
  // After the last pair, start becomes size + 1, which ends the loop. With "a=1&", start reaches
  // 4, equal to the size, and the empty pair found there is skipped.
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(start, end - start);
    if (!pair.empty()) {
      // Separators are found before decoding, so "a=b%26c" gives the value "b&c". Only the first
      // '=' splits: "a=b=c" gives "b=c", and a bare "a" gives an empty value.
      const std::size_t eq = pair.find('=');
      auto name = FormDecode(pair.substr(0, eq));
      auto value = FormDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
      if (!name || !value) return std::nullopt;
      form.Add(std::move(*name), std::move(*value));
    }
    start = end + 1;
  }
  return form;
}

bool Form::Has(std::string_view name) const { return Get(name).has_value(); }

std::optional<std::string> Form::Get(std::string_view name) const {
  // When a name is repeated, the first match in the list wins.
  for (const auto& [key, value] : fields_) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// A field that is present but empty counts as missing. Int and Flag read through here, so they
// share that rule.
std::string Form::Text(std::string_view name) const {
  auto value = Get(name);
  if (!value || value->empty()) throw RequestError(400, fmt::format("The {} field is required.", name));
  return *value;
}

// The limit counts bytes, not characters: "é" in UTF-8 uses two. An empty value passes only with
// allowEmpty, and the field must be present even then.
std::string Form::PrintableText(std::string_view name, std::size_t maxBytes, bool allowEmpty) const {
  auto value = Get(name);
  if (!value || (!allowEmpty && value->empty())) throw RequestError(400, fmt::format("The {} field is required.", name));
  if (value->size() > maxBytes) throw RequestError(400, fmt::format("The {} field is too long.", name));
  if (!IsPrintableText(*value)) throw RequestError(400, fmt::format("The {} field is not valid.", name));
  return *value;
}

std::int64_t Form::Int(std::string_view name, std::int64_t min, std::int64_t max) const {
  const std::string text = Text(name);
  auto value = ParseInteger(text, min, max);
  if (!value) {
    throw RequestError(400, fmt::format("The {} field must be an integer from {} to {}.", name, min, max));
  }
  return *value;
}

bool Form::Flag(std::string_view name) const {
  const std::string text = Text(name);
  auto value = ParseFlag(text);
  if (!value) throw RequestError(400, fmt::format("The {} field must be 1 or 0.", name));
  return *value;
}

// The fallback covers only an absent field. One that is present but empty or malformed still
// throws.
bool Form::FlagOr(std::string_view name, bool fallback) const {
  if (!Has(name)) return fallback;
  return Flag(name);
}

// Folds only ASCII letters, independent of the locale; other bytes must match exactly.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// Accepts strictly formed UTF-8 without control characters, so tabs and line breaks are refused;
// empty text passes. For E2 82 AC the lead gives 0x2, the next byte makes 0x82 and the last
// 0x20AC, which is at least 0x800 and therefore not overlong.
bool IsPrintableText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7f) return false;
      ++i;
      continue;
    }
    int length = 0;
    std::uint32_t point = 0;
    // Leads 0xc0 and 0xc1 could only encode values below 0x80, so leaving them out rejects
    // overlong two-byte forms; the later check handles lengths three and four.
    if (lead >= 0xc2 && lead <= 0xdf) {
      length = 2;
      point = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      length = 3;
      point = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    // Must come before the continuation bytes are read, or text cut off inside a character would
    // be read past its end.
    if (i + static_cast<std::size_t>(length) > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xc0) != 0x80) return false;
      point = (point << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates, beyond U+10FFFF, and the C1 controls.
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    if (overlong || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff || point <= 0x9f) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars takes no '+' and no spaces, which is what we want here.
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // Overflow sets the error code, and a leftover tail as in "12x" leaves ptr short of the end.
  // Both bounds checked next are inclusive.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace localserver
