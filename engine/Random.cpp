/*
 * All draws come from one shared Mersenne Twister with a fixed starting seed, so the same calls in
 * the same order repeat the same results until the seed is changed.
 */
#include "engine/Random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {
std::mt19937& Gen() {
  static std::mt19937 gen(0x6b617672u);
  return gen;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Gen().seed(seed); }

float Random::value() {
  // 24 random bits over 2^24 - 1 steps: exact in single precision, both ends reachable.
  const std::uint32_t bits = Gen()() >> 8;
  return static_cast<float>(bits) / 16777215.0f;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because INT_MIN to INT_MAX would overflow int; that width, 4294967295,
  // still fits the unsigned span.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  std::uniform_int_distribution<std::uint32_t> d(0, span - 1);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + d(Gen()));
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector2 Random::insideUnitCircle() {
  const float angle = value() * 6.28318530718f;
  // The square root spreads points evenly over the disc; a plain uniform radius would crowd the
  // centre.
  const float r = std::sqrt(value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace engine
