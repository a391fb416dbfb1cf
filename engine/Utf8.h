#pragma once
// Walking UTF-8 text character by character (a character is one code point).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::utf8 {

// Bytes of the character that starts with `lead` (1 for a stray byte).
constexpr std::size_t CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Byte offset of character index i (clamped to the end).
inline std::size_t ByteOffset(std::string_view s, int index) {
  std::size_t at = 0;
  for (int i = 0; i < index && at < s.size(); ++i) at += CharLength(static_cast<unsigned char>(s[at]));
  return std::min(at, s.size());
}

// The code point that starts at `at`, moving `at` past it.
inline std::uint32_t NextCodePoint(std::string_view s, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  const std::size_t length = CharLength(lead);
  std::uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
  ++at;
  for (std::size_t i = 1; i < length && at < s.size(); ++i, ++at) cp = (cp << 6) | (static_cast<unsigned char>(s[at]) & 0x3Fu);
  return cp;
}

}  // namespace engine::utf8
