/*
 * Converts a 32-bit id to a six-character text and back. EncodeID XORs the id with SecretKey and
 * writes the four bytes, lowest first, in the URL-safe Base64 alphabet without padding. DecodeID
 * restores the padding, reads the bytes in the same order and applies the same XOR, which undoes
 * itself. Both directions must therefore keep the same key and byte order.
 */
#include "frame/Utilities/IDObfuscator.h"

#include <stdexcept>
#include <vector>

namespace Utilities {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Accepts the standard "+" and "/" as well as the "-" and "_" that EncodeID writes.
int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

[[noreturn]] void Bad(std::string_view text) {
  throw std::invalid_argument("not a display id: \"" + std::string(text) + "\"");
}

}  // namespace

std::string IDObfuscator::EncodeID(std::int32_t id) {
  const auto v = static_cast<std::uint32_t>(id) ^ static_cast<std::uint32_t>(SecretKey);
  const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                  static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  // Four bytes: one full group of three and one byte left, i.e. 4 + 2 characters once "==" is dropped.
  const std::uint32_t group = (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
  std::string out;
  out.push_back(kAlphabet[(group >> 18) & 63]);
  out.push_back(kAlphabet[(group >> 12) & 63]);
  out.push_back(kAlphabet[(group >> 6) & 63]);
  out.push_back(kAlphabet[group & 63]);
  out.push_back(kAlphabet[bytes[3] >> 2]);
  // The last two bits of the fourth byte fill the top of the sextet: byte 129 gives 32 and 16,
  // written "gQ".
  out.push_back(kAlphabet[(bytes[3] & 3) << 4]);
  return out;
}

std::int32_t IDObfuscator::DecodeID(std::string_view text) {
  std::string padded(text);
  // Six characters get "==". A length with one character left over gets three, which the k < 2
  // check below rejects.
  if (padded.size() % 4 != 0) padded.append(4 - padded.size() % 4, '=');

  std::vector<unsigned char> bytes;
  for (std::size_t g = 0; g < padded.size(); g += 4) {
    const bool last = g + 4 == padded.size();
    int pads = 0;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = padded[g + k];
      if (c == '=') {
        // Padding only closes the last group, and never covers more than two characters.
        if (!last || k < 2) Bad(text);
        ++pads;
        // Shifting for padding too keeps the real bytes at fixed positions in the group.
        group <<= 6;
        continue;
      }
      if (pads > 0) Bad(text);
      const int s = SextetOf(c);
      if (s < 0) Bad(text);
      group = (group << 6) | static_cast<std::uint32_t>(s);
    }
    bytes.push_back(static_cast<unsigned char>(group >> 16));
    if (pads < 2) bytes.push_back(static_cast<unsigned char>(group >> 8));
    if (pads < 1) bytes.push_back(static_cast<unsigned char>(group));
  }
  // An id needs four bytes, so empty or shorter text throws here.
  if (bytes.size() < 4) Bad(text);
  const std::uint32_t v = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
                          (std::uint32_t{bytes[3]} << 24);
  return static_cast<std::int32_t>(v ^ static_cast<std::uint32_t>(SecretKey));
}

}  // namespace Utilities
