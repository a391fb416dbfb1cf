#pragma once
// Hashing and secure random numbers for sign-in codes and bearer tokens
// (OpenSSL's libcrypto).
#include <cstddef>
#include <string>
#include <string_view>

namespace localserver {

// Lowercase hexadecimal SHA-256 of the text (64 characters).
std::string Sha256Hex(std::string_view text);

// Lowercase hexadecimal text of `byteCount` bytes from the secure random
// source. Throws std::runtime_error when the source fails.
std::string RandomHex(std::size_t byteCount);

// `digitCount` decimal digits, each uniform, from the secure random source.
// Throws std::runtime_error when the source fails.
std::string RandomDigits(std::size_t digitCount);

// Whether two secrets (or their hashes) are equal, in time that does not
// depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace localserver
