#pragma once
// The reversible display form of a player id: six URL-safe characters.
#include <cstdint>
#include <string>
#include <string_view>

namespace Utilities {

class IDObfuscator {
 public:
  // The mask of every display id. It must never change between releases:
  // a display id a player has already shared must keep naming that player.
  static constexpr std::int32_t SecretKey = 0x5A17C3E9;

  // id XOR the mask as four little-endian bytes, in URL-safe Base64
  // ('-' and '_') without the trailing "=": always six characters.
  static std::string EncodeID(std::int32_t id);
  // The reverse: pads with '=' to a multiple of four, maps '-' and '_' back,
  // decodes, and reads the first four bytes. Throws std::invalid_argument
  // when the text is not Base64 or decodes to fewer than four bytes.
  static std::int32_t DecodeID(std::string_view text);
};

}  // namespace Utilities
