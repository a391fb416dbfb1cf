/*
 * Turns numbers into display text without using the locale. ShortenNumber picks a unit and leaves
 * the digits to GeneralNumberText below 1000 and to TwoDecimalsText above. Both of these print the
 * value in scientific form, collect its bare digits and place the decimal point themselves from
 * the exponent.
 */
#include "frame/Utilities/Formatter.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Utilities {

std::string Formatter::AddNumberGroupdSeparator(std::int64_t value) {
  // The magnitude in unsigned arithmetic, so the most negative value has one too.
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  if (value < 0) out.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: in 12500 that is before index
    // 2, with three left.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string Formatter::ShortenNumber(float value) {
  // NaN fails every comparison below and would otherwise reach the "B" case.
  if (std::isnan(value)) return "NaN";
  if (value < 1000.0f) return GeneralNumberText(value);
  if (std::isinf(value)) return "Infinity";
  // Dividing as double avoids adding float rounding before the decimals are cut.
  const double v = value;
  if (value < 1e6f) return TwoDecimalsText(v / 1e3) + "K";
  if (value < 1e9f) return TwoDecimalsText(v / 1e6) + "M";
  return TwoDecimalsText(v / 1e9) + "B";
}

std::string Formatter::GeneralNumberText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
  // Shortest round-trip digits in scientific form: "-d.ddde+XX".
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

  std::string out = negative ? "-" : "";
  if (exponent > -5 && exponent < 15) {
    if (exponent >= 0) {
      // 12.5 has digits "125" and exponent 1, so two digits go before the point; 1500 has "15" and
      // exponent 3 and is filled with two zeros.
      const auto intDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits + std::string(intDigits - digits.size(), '0');
      } else {
        out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
      }
    } else {
      // 0.001 has exponent -3, so two zeros come between the point and the digit 1.
      out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out;
}

std::string Formatter::TwoDecimalsText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // The value to 15 significant digits, then rounded at the second decimal.
  const std::string sci = fmt::format("{:.14e}", value);
  const bool negative = sci.front() == '-';
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  // May be negative for small values: 0.005 gives -2, so two zeros are put in front and the point
  // moves to the start of the digits.
  int intDigits = std::atoi(sci.c_str() + e + 1) + 1;  // digits before the point
  if (intDigits < 0) {
    digits.insert(0, static_cast<std::size_t>(-intDigits), '0');
    intDigits = 0;
  }
  const std::size_t keep = static_cast<std::size_t>(intDigits) + 2;
  if (digits.size() < keep) digits.append(keep - digits.size(), '0');
  const bool roundUp = digits.size() > keep && digits[keep] >= '5';
  digits.resize(keep);
  // Carries leftwards through nines. For 999.999 the kept digits 99999 become 00000, then a 1 is
  // put in front and the whole part grows to four digits: 1000.
  if (roundUp) {
    std::size_t i = keep;
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
      if (i == 0) {
        digits.insert(0, "1");
        ++intDigits;
      }
    }
  }
  std::string whole = digits.substr(0, static_cast<std::size_t>(intDigits));
  std::string fraction = digits.substr(static_cast<std::size_t>(intDigits));
  const std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = whole;
  if (!fraction.empty()) out += "." + fraction;
  // A negative value that rounds to nothing, such as -0.001, gets no minus sign.
  if (negative && !out.empty()) out.insert(0, "-");
  return out;
}

}  // namespace Utilities
