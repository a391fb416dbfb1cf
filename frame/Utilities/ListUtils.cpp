/*
 * Turns a candidate count into an index for the list picks, seeding a fresh generator per call
 * from the installed source or the clock.
 */
#include "frame/Utilities/ListUtils.h"

#include <chrono>
#include <random>

namespace Utilities {

namespace {

ListUtils::SeedSource& Source() {
  static ListUtils::SeedSource source;
  return source;
}

std::uint32_t ClockSeed() {
  static std::uint64_t calls = 0;
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Both halves are folded together below, so the high bits still count once the result is cut to
  // 32 bits.
  const std::uint64_t mixed = ticks ^ (++calls * 0x9E3779B97F4A7C15ull);
  return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

}  // namespace

void ListUtils::SetSeedSource(SeedSource source) { Source() = std::move(source); }

int ListUtils::RandomIndex(int count) {
  if (count <= 1) return 0;
  std::mt19937 generator(Source() ? Source()() : ClockSeed());
  return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

}  // namespace Utilities
