/*
 * Reads and writes single JSON values with strict checks. The Read functions test the kind, and
 * for integers the range, and throw a TypeError when a value doesn't fit. That error starts with
 * only a detail; callers add the path with the Prepend methods, from the innermost level outwards.
 * On the way out, FloatValue and DoubleValue turn numbers into values the writer can print, and
 * Dump makes the text.
 */
#include "engine/JsonRecord.h"

#include <charconv>
#include <cmath>

namespace engine::json {

// The base class is built before the members, so detail is read there before it is moved from.
TypeError::TypeError(std::string detail) : Error(detail), detail_(std::move(detail)) { Rebuild(); }

// Starting from the path "name", index 2 and then member "items" give "[2].name" and
// "items[2].name". The dot is left out before a bracket.
void TypeError::PrependMember(std::string_view name) {
  std::string p(name);
  if (!path_.empty() && path_.front() != '[') p += '.';
  path_ = p + path_;
  Rebuild();
}

void TypeError::PrependIndex(std::size_t index) {
  std::string p = "[" + std::to_string(index) + "]";
  if (!path_.empty() && path_.front() != '[') p += '.';
  path_ = p + path_;
  Rebuild();
}

void TypeError::Rebuild() {
  message_ = path_.empty() ? "JSON value: " + detail_ : "JSON member '" + path_ + "': " + detail_;
}

namespace detail {

namespace {

const char* KindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "text";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

const char* KindName(nlohmann::json::value_t kind) {
  switch (kind) {
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "text";
    case nlohmann::json::value_t::boolean: return "a boolean";
    default: return "a number";
  }
}

[[noreturn]] void Mismatch(const char* expected, const nlohmann::json& got) {
  throw TypeError(std::string("expected ") + expected + ", got " + KindName(got));
}

[[noreturn]] void OutOfRange(const nlohmann::json& got) {
  throw TypeError("the number " + got.dump() + " does not fit the field");
}

// Folds only the letters A to Z; other bytes, including those of UTF-8 characters, must match
// exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// Library exceptions are turned into ParseError here, so callers need not know the parser's own
// types.
nlohmann::json ParseText(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw ParseError(e.what());
  }
}

std::string Dump(const nlohmann::ordered_json& value) {
  // Texts that are not valid UTF-8 are written with replacement characters
  // rather than failing the whole record.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// An exact match wins even when case is ignored. Otherwise the first match in key order is taken:
// a search for "id" among "ID" and "Id" finds "ID". The pointer leads into obj and is valid only
// while that member exists.
const nlohmann::json* FindMember(const nlohmann::json& obj, std::string_view name, bool ignoreCase) {
  const auto exact = obj.find(name);
  if (exact != obj.end()) return &*exact;
  if (!ignoreCase) return nullptr;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (EqualsIgnoreCase(it.key(), name)) return &*it;
  }
  return nullptr;
}

void ExpectKind(const nlohmann::json& value, nlohmann::json::value_t kind) {
  if (value.type() != kind) Mismatch(KindName(kind), value);
}

bool ReadBool(const nlohmann::json& value) {
  if (!value.is_boolean()) Mismatch("a boolean", value);
  return value.get<bool>();
}

// Expects lo to be at most 0 and hi at least 0, because the unsigned branch compares with hi
// alone.
std::int64_t ReadSigned(const nlohmann::json& value, std::int64_t lo, std::int64_t hi) {
  // The library's is_number_integer is true for unsigned values as well, so the second test keeps
  // those for the next branch.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    const auto v = value.get<std::int64_t>();
    if (v < lo || v > hi) OutOfRange(value);
    return v;
  }
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(hi)) OutOfRange(value);
    return static_cast<std::int64_t>(v);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // A float that holds a whole number is accepted: 3.0 and 1e3 read as 3 and 1000, while 3.5 is
    // a mismatch.
    if (!std::isfinite(d) || d != std::trunc(d)) Mismatch("an integer", value);
    // 2^63 is exact in double; anything at or above it cannot be an int64.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) OutOfRange(value);
    const auto v = static_cast<std::int64_t>(d);
    if (v < lo || v > hi) OutOfRange(value);
    return v;
  }
  Mismatch("an integer", value);
}

std::uint64_t ReadUnsigned(const nlohmann::json& value, std::uint64_t hi) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > hi) OutOfRange(value);
    return v;
  }
  if (value.is_number_integer()) OutOfRange(value);  // a negative integer
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) Mismatch("an integer", value);
    // The limit is 2^64, which is exact in double. It is tested before the cast, since casting a
    // double outside the target's range is undefined.
    if (d < 0 || d >= 18446744073709551616.0) OutOfRange(value);
    const auto v = static_cast<std::uint64_t>(d);
    if (v > hi) OutOfRange(value);
    return v;
  }
  Mismatch("an integer", value);
}

double ReadNumber(const nlohmann::json& value) {
  // Integers are accepted too; beyond 2^53 the double may be a rounded value.
  if (!value.is_number()) Mismatch("a number", value);
  return value.get<double>();
}

std::string ReadString(const nlohmann::json& value) {
  if (!value.is_string()) Mismatch("text", value);
  return value.get<std::string>();
}

nlohmann::ordered_json FloatValue(float value) {
  // JSON has no notation for NaN or infinity, so both become null.
  if (!std::isfinite(value)) return nullptr;
  // The shortest decimal text of the float, carried as the double it reads
  // as: the JSON writer then prints those same digits, and reading them back
  // into a float gives the original value.
  char buf[32];
  // For 0.1f the text is 0.1 and so is the printed value, where plain widening to double would
  // print 0.10000000149011612. to_chars adds no terminating zero, so written.ptr marks the end.
  const auto written = std::to_chars(buf, buf + sizeof buf, value);
  double d = 0;
  std::from_chars(buf, written.ptr, d);
  return d;
}

nlohmann::ordered_json DoubleValue(double value) {
  if (!std::isfinite(value)) return nullptr;
  // A double needs no detour through text, as it is already the type the writer prints.
  return value;
}

}  // namespace detail
}  // namespace engine::json
