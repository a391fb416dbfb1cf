#pragma once
// Number texts for counters, prices and rewards. Texts use the invariant
// forms: "," groups thousands, "." is the decimal point.
#include <cstdint>
#include <string>

namespace Utilities {

class Formatter {
 public:
  // "N0": 12500 -> "12,500", -1234567 -> "-1,234,567".
  static std::string AddNumberGroupdSeparator(std::int64_t value);

  // Below 1000 the value's general text (12.5 -> "12.5", negatives always
  // here); below 1e6 value / 1e3 as "#.##K"; below 1e9 value / 1e6 as
  // "#.##M"; otherwise value / 1e9 as "#.##B". 1500 -> "1.5K",
  // 2345678 -> "2.35M", and 999999 -> "1000K" (999.999 rounds up to 1000).
  static std::string ShortenNumber(float value);

  // The general text of a float: its shortest round-trip digits, plain
  // between 1e-5 and 1e15, else "1E+15" / "1E-05" style.
  static std::string GeneralNumberText(float value);
  // "#.##": at most two decimals, rounded half away from zero on the value's
  // first 15 significant digits, trailing zeros and a bare point dropped, no
  // leading zero (0.5 -> ".5", 0 -> "").
  static std::string TwoDecimalsText(double value);
};

}  // namespace Utilities
