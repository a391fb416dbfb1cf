/*
 * Pins the exact text Formatter gives for grouped whole numbers, shortened floats and two-decimal
 * doubles. Each test walks a table of input and expected text, and streams the input after the
 * comparison so that a broken row can be told apart. The rows sit where the text changes form, so
 * a small change in rounding or in a threshold shows up.
 */
#include "frame/Utilities/Formatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using Utilities::Formatter;

TEST(Formatter, GroupSeparators) {
  // Both ends of the 64-bit range are listed because the minimum has no positive counterpart:
  // negating it before grouping the digits would overflow.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {12500, "12,500"},
      {-1234567, "-1,234,567"},
      {100000, "100,000"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Formatter::AddNumberGroupdSeparator(value), text) << value;
}

TEST(Formatter, ShortenNumber) {
  // The suffix is chosen before rounding. 999999 is still below 1e6, so it is divided by 1000, and
  // 999.999 then rounds to "1000K" rather than "1M".
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0"},
      {12.5f, "12.5"},
      {0.1f, "0.1"},
      {999.0f, "999"},
      {999.99f, "999.99"},
      {1000.0f, "1K"},
      {1500.0f, "1.5K"},
      {1234.5f, "1.23K"},
      {1005.0f, "1.01K"},  // 1.005 rounds half away from zero on its 15 digits
      {999999.0f, "1000K"},
      {1e6f, "1M"},
      {2345678.0f, "2.35M"},
      {999999999.0f, "1B"},  // the nearest float is 1e9
      {1e9f, "1B"},
      {1.5e12f, "1500B"},
      {-1500.0f, "-1500"},  // negatives always take the plain branch
      {-0.25f, "-0.25"},
      {1e-5f, "1E-05"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Formatter::ShortenNumber(value), text) << value;
}

TEST(Formatter, TwoDecimalsText) {
  // A zero whole part is left out, so 0.5 reads ".5", and anything that rounds to zero, such as
  // 0.004, gives an empty text.
  const std::pair<double, const char*> cases[] = {
      {1.0, "1"}, {1.5, "1.5"}, {2.345678, "2.35"}, {2.999, "3"}, {0.995, "1"}, {0.5, ".5"}, {0.0, ""},
      {0.004, ""}, {-1.255, "-1.26"}, {12345.6789, "12345.68"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Formatter::TwoDecimalsText(value), text) << value;
}

}  // namespace
