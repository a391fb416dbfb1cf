#pragma once
// Plain data records to and from JSON text.
//
// A record lists its fields once, in declaration order. Each field has the
// member's own name and, where the game server spells it differently, the
// name it has on the wire:
//
//   struct ItemsInShop {
//     int id = -1;
//     int unlockPrice = 0;
//     std::vector<StyleData> styles;
//     static auto Fields() {
//       using engine::json::Field;
//       return std::tuple{Field("id", &ItemsInShop::id),
//                         Field("unlockPrice", "unlock_price", &ItemsInShop::unlockPrice),
//                         Field("styles", &ItemsInShop::styles)};
//     }
//   };
//
// Field types: bool, any integer type, float, double, std::string, enums
// (as their integer value), std::optional<X>, std::vector<X>, other records
// (anything with Fields()), and engine::Vector2 / Vector3 / Quaternion (as
// {x,y} / {x,y,z} / {x,y,z,w}). Fields of a base class may be listed by a derived
// record (Field("id", &Base::id)).
//
// Reading (Read, ReadPlain):
//   - a JSON null leaves the field at the value the record's constructor gave
//     it; a null element of an array is a default-constructed element;
//   - members the record does not declare are skipped, missing members keep
//     their value;
//   - the text "null" gives a default-constructed value;
//   - text that is not JSON throws ParseError;
//   - type conversion is strict: each field takes its own JSON kind only
//     (numbers for numeric fields, true/false for bool, text for strings,
//     arrays for vectors, objects for records). An integer field also takes a
//     number with an integral value (3.0) but not 3.5, and the value must fit
//     the field. A number in quotes ("12") is not a number. Anything else
//     throws TypeError naming the member path ("data.items[2].id"); the caller
//     sees the whole read fail, never a half-filled record.
//   - a vector field is replaced by the array's elements (not appended to);
//     a nested record is read into the member in place, so members the JSON
//     leaves out keep the nested record's own defaults.
//
// Read      server answers: wire names, matched case-insensitively (ASCII),
//           an exact match preferred when both spellings are present.
// ReadPlain the engine's plain form of a record (local copies written by
//           Write): declared names, matched exactly.
// Write     the engine's plain form: declared names, members in declaration
//           order, every field written (an empty optional as null), no white
//           space, floats as the shortest text that reads back to the same
//           float (0.1f -> 0.1), non-finite numbers as null.
// WriteWire the same with the wire names (answers of the local game server).
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine::json {

// Every failure of this module derives from Error.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text is not JSON.
class ParseError : public Error {
 public:
  using Error::Error;
};

// A JSON value of the wrong kind or out of range for its field.
class TypeError : public Error {
 public:
  explicit TypeError(std::string detail);
  // Adds an outer path segment: a member name, or an array index.
  void PrependMember(std::string_view name);
  void PrependIndex(std::size_t index);
  const std::string& path() const { return path_; }
  const std::string& detail() const { return detail_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  void Rebuild();
  std::string path_;
  std::string detail_;
  std::string message_;
};

enum class Names { Declared, Wire };

template <class T, class M>
struct FieldDef {
  std::string_view name;  // the member's declared name
  std::string_view wire;  // the server's name for it
  M T::*member;
  constexpr std::string_view NameFor(Names names) const { return names == Names::Wire ? wire : name; }
};

// A field whose wire name is its declared name.
template <class T, class M>
constexpr FieldDef<T, M> Field(std::string_view name, M T::*member) {
  return {name, name, member};
}
// A field with a wire name of its own.
template <class T, class M>
constexpr FieldDef<T, M> Field(std::string_view name, std::string_view wire, M T::*member) {
  return {name, wire, member};
}

// Fields of types that cannot carry a Fields() of their own.
template <class T>
struct ExternalFields {};

template <>
struct ExternalFields<Vector2> {
  static constexpr auto Get() { return std::tuple{Field("x", &Vector2::x), Field("y", &Vector2::y)}; }
};

template <>
struct ExternalFields<Vector3> {
  static constexpr auto Get() {
    return std::tuple{Field("x", &Vector3::x), Field("y", &Vector3::y), Field("z", &Vector3::z)};
  }
};

template <>
struct ExternalFields<Quaternion> {
  static constexpr auto Get() {
    return std::tuple{Field("x", &Quaternion::x), Field("y", &Quaternion::y), Field("z", &Quaternion::z),
                      Field("w", &Quaternion::w)};
  }
};

template <class T>
concept Record = requires { T::Fields(); } || requires { ExternalFields<T>::Get(); };

template <class T>
constexpr auto FieldsOf() {
  if constexpr (requires { T::Fields(); }) {
    return T::Fields();
  } else {
    return ExternalFields<T>::Get();
  }
}

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

struct ReadOptions {
  Names names;
  bool ignoreCase;
};

nlohmann::json ParseText(std::string_view text);
std::string Dump(const nlohmann::ordered_json& value);

// The member of obj called name; with ignoreCase an exact match wins, else
// the first member whose name equals it ignoring ASCII case. Null when absent.
const nlohmann::json* FindMember(const nlohmann::json& obj, std::string_view name, bool ignoreCase);

void ExpectKind(const nlohmann::json& value, nlohmann::json::value_t kind);
bool ReadBool(const nlohmann::json& value);
std::int64_t ReadSigned(const nlohmann::json& value, std::int64_t lo, std::int64_t hi);
std::uint64_t ReadUnsigned(const nlohmann::json& value, std::uint64_t hi);
double ReadNumber(const nlohmann::json& value);
std::string ReadString(const nlohmann::json& value);
nlohmann::ordered_json FloatValue(float value);
nlohmann::ordered_json DoubleValue(double value);

template <class T>
void ReadValue(const nlohmann::json& j, T& out, const ReadOptions& options);

template <class R, class T, class M>
void ReadField(const nlohmann::json& obj, R& record, const FieldDef<T, M>& field, const ReadOptions& options) {
  const std::string_view name = field.NameFor(options.names);
  const nlohmann::json* value = FindMember(obj, name, options.ignoreCase);
  if (value == nullptr) return;
  try {
    ReadValue(*value, record.*(field.member), options);
  } catch (TypeError& e) {
    e.PrependMember(name);
    throw;
  }
}

template <class T>
void ReadValue(const nlohmann::json& j, T& out, const ReadOptions& options) {
  if (j.is_null()) return;
  if constexpr (std::is_same_v<T, bool>) {
    out = ReadBool(j);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    ReadValue(j, raw, options);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out = static_cast<T>(ReadSigned(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  } else if constexpr (std::is_integral_v<T>) {
    out = static_cast<T>(ReadUnsigned(j, std::numeric_limits<T>::max()));
  } else if constexpr (std::is_floating_point_v<T>) {
    out = static_cast<T>(ReadNumber(j));
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = ReadString(j);
  } else if constexpr (IsOptional<T>::value) {
    if (!out) out.emplace();
    ReadValue(j, *out, options);
  } else if constexpr (IsVector<T>::value) {
    ExpectKind(j, nlohmann::json::value_t::array);
    T items;
    items.reserve(j.size());
    std::size_t index = 0;
    for (const auto& element : j) {
      typename T::value_type item{};
      try {
        ReadValue(element, item, options);
      } catch (TypeError& e) {
        e.PrependIndex(index);
        throw;
      }
      items.push_back(std::move(item));
      ++index;
    }
    out = std::move(items);
  } else if constexpr (Record<T>) {
    ExpectKind(j, nlohmann::json::value_t::object);
    std::apply([&](const auto&... field) { (ReadField(j, out, field, options), ...); }, FieldsOf<T>());
  } else {
    static_assert(kUnsupported<T>, "this field type has no JSON form");
  }
}

template <class T>
nlohmann::ordered_json WriteValue(const T& v, Names names) {
  if constexpr (std::is_same_v<T, bool>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    // Widened so that a char-sized enum is still written as a number.
    if constexpr (std::is_signed_v<std::underlying_type_t<T>>) {
      return static_cast<std::int64_t>(v);
    } else {
      return static_cast<std::uint64_t>(v);
    }
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return static_cast<std::int64_t>(v);
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<std::uint64_t>(v);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatValue(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    return DoubleValue(static_cast<double>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (IsOptional<T>::value) {
    if (!v) return nullptr;
    return WriteValue(*v, names);
  } else if constexpr (IsVector<T>::value) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const typename T::value_type& item : v) array.push_back(WriteValue(item, names));
    return array;
  } else if constexpr (Record<T>) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    std::apply(
        [&](const auto&... field) {
          ((object[std::string(field.NameFor(names))] = WriteValue(v.*(field.member), names)), ...);
        },
        FieldsOf<T>());
    return object;
  } else {
    static_assert(kUnsupported<T>, "this field type has no JSON form");
  }
}

}  // namespace detail

// Lenient reader of server answers (wire names, case-insensitive).
template <class T>
T Read(std::string_view text) {
  const nlohmann::json j = detail::ParseText(text);
  T value{};
  detail::ReadValue(j, value, detail::ReadOptions{Names::Wire, true});
  return value;
}

// Reader of the engine's plain form (declared names, exact).
template <class T>
T ReadPlain(std::string_view text) {
  const nlohmann::json j = detail::ParseText(text);
  T value{};
  detail::ReadValue(j, value, detail::ReadOptions{Names::Declared, false});
  return value;
}

// The engine's plain form of a value (declared names).
template <class T>
std::string Write(const T& value) {
  return detail::Dump(detail::WriteValue(value, Names::Declared));
}

// The same with the wire names.
template <class T>
std::string WriteWire(const T& value) {
  return detail::Dump(detail::WriteValue(value, Names::Wire));
}

}  // namespace engine::json
