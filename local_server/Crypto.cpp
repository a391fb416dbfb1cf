/*
 * Wraps OpenSSL's digest and random source and returns their results as text. Hashes and random
 * tokens share one hex encoder, and both random generators draw through one filler. When OpenSSL
 * reports failure the call throws, so no partly filled result is returned.
 */
#include "local_server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace localserver {
namespace {

std::string ToHex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // High nibble first, so byte 0x3a becomes "3a".
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0x0f]);
  }
  return out;
}

void FillRandom(unsigned char* bytes, std::size_t count) {
  if (count > 0 && RAND_bytes(bytes, static_cast<int>(count)) != 1) {
    throw std::runtime_error("the secure random source failed");
  }
}

}  // namespace

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return ToHex(digest, length);
}

std::string RandomHex(std::size_t byteCount) {
  std::vector<unsigned char> bytes(byteCount);
  FillRandom(bytes.data(), bytes.size());
  return ToHex(bytes.data(), bytes.size());
}

std::string RandomDigits(std::size_t digitCount) {
  std::string out;
  out.reserve(digitCount);
  // Counts digits kept, not bytes drawn: 137 adds '7', while 253 adds nothing and another byte is
  // drawn.
  while (out.size() < digitCount) {
    unsigned char byte = 0;
    FillRandom(&byte, 1);
    // 250 is the largest multiple of 10 below 256: rejecting the rest keeps
    // every digit equally likely.
    if (byte < 250) out.push_back(static_cast<char>('0' + byte % 10));
  }
  return out;
}

bool SameSecret(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads the same count from both sides, so sizes must match first. Two empty views
  // compare equal.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace localserver
