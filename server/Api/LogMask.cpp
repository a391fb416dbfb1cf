#include "server/Api/LogMask.h"

#include <array>
#include <cstddef>

#include <fmt/format.h>

namespace ApiLog {

namespace {

// Lower case, without '_' and '-'.
std::string Normalise(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == '_' || c == '-') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t SkipSpace(std::string_view s, std::size_t i) {
  while (i < s.size() && IsSpace(s[i])) ++i;
  return i;
}

// s[i] is '"': the index just past the closing quote (or the end of a
// string that never closes).
std::size_t EndOfString(std::string_view s, std::size_t i) {
  ++i;
  while (i < s.size()) {
    if (s[i] == '\\') {
      i += 2;
      continue;
    }
    if (s[i] == '"') return i + 1;
    ++i;
  }
  return s.size();
}

// The index just past the JSON value that starts at s[i]: a string, an
// object or array (balanced, strings skipped), or a scalar up to the next
// delimiter. Cut-off text ends the value at the end of the text.
std::size_t EndOfValue(std::string_view s, std::size_t i) {
  if (i >= s.size()) return i;
  const char c = s[i];
  if (c == '"') return EndOfString(s, i);
  if (c == '{' || c == '[') {
    std::size_t depth = 0;
    while (i < s.size()) {
      const char d = s[i];
      if (d == '"') {
        i = EndOfString(s, i);
        continue;
      }
      if (d == '{' || d == '[') ++depth;
      if (d == '}' || d == ']') {
        --depth;
        if (depth == 0) return i + 1;
      }
      ++i;
    }
    return s.size();
  }
  while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && !IsSpace(s[i])) ++i;
  return i;
}

}  // namespace

bool IsSecretName(std::string_view name) {
  static constexpr std::array<std::string_view, 14> kExact = {
      "token",  "accesstoken", "refreshtoken", "idtoken",       "bearertoken", "authtoken", "otp",
      "otptoken", "password",  "email",        "authorization", "apikey",      "authcode",  "serverauthcode"};
  const std::string n = Normalise(name);
  for (std::string_view exact : kExact) {
    if (n == exact) return true;
  }
  return EndsWith(n, "accesstoken") || EndsWith(n, "refreshtoken") || EndsWith(n, "password") ||
         EndsWith(n, "secret");
}

std::string MaskBody(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  std::size_t i = 0;
  while (i < body.size()) {
    if (body[i] != '"') {
      out += body[i++];
      continue;
    }
    const std::size_t start = i;
    const std::size_t end = EndOfString(body, start);
    out.append(body.substr(start, end - start));
    i = end;
    // A string followed by ':' is a member name.
    const std::size_t colon = SkipSpace(body, end);
    if (colon >= body.size() || body[colon] != ':') continue;
    const std::size_t innerEnd = (end > start + 1 && body[end - 1] == '"') ? end - 1 : end;
    if (!IsSecretName(body.substr(start + 1, innerEnd - (start + 1)))) continue;
    const std::size_t value = SkipSpace(body, colon + 1);
    out.append(body.substr(end, value - end));  // the colon and the spaces around it
    if (value >= body.size()) {
      i = value;
      continue;
    }
    out += '"';
    out += kMasked;
    out += '"';
    i = EndOfValue(body, value);
  }
  return out;
}

std::string MaskUrl(std::string_view url) {
  const std::size_t question = url.find('?');
  if (question == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, question + 1));
  std::size_t i = question + 1;
  while (i <= url.size()) {
    std::size_t amp = url.find_first_of("&#", i);
    if (amp == std::string_view::npos) amp = url.size();
    const std::string_view pair = url.substr(i, amp - i);
    const std::size_t eq = pair.find('=');
    if (eq != std::string_view::npos && IsSecretName(pair.substr(0, eq))) {
      out.append(pair.substr(0, eq + 1));
      out += kMasked;
    } else {
      out.append(pair);
    }
    if (amp >= url.size()) break;
    if (url[amp] == '#') {
      out.append(url.substr(amp));
      break;
    }
    out += '&';
    i = amp + 1;
  }
  return out;
}

std::string BodyForLog(std::string_view body, std::size_t maxBytes) {
  if (body.size() <= maxBytes) return MaskBody(body);
  // Not inside a character: back off over UTF-8 continuation bytes.
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xc0) == 0x80) --cut;
  // Masking the start alone is enough: a secret cut off by the end is still masked.
  return MaskBody(body.substr(0, cut)) + fmt::format("... ({} bytes in all)", body.size());
}

}  // namespace ApiLog
