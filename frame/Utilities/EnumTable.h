#pragma once
// One table per enumeration. An enumeration's names and values are written
// once, as a table of X(name, value) rows; from it come the enumeration, the
// list of every value in declaration order and each value's name:
//
//   #define KAVRA_ISLANDS(X) X(KavraFujiSan, 1) X(BenjiRanch, 2)
//   namespace Map {
//   enum class IslandId : int { KAVRA_ISLANDS(KAVRA_ENUM_VALUE) };
//   }
//   KAVRA_ENUM_TABLE(Map::IslandId, KAVRA_ISLANDS)
//   namespace Map {
//   inline constexpr auto kAllIslandIds = Utilities::EnumValues<IslandId>();
//   inline std::string ToString(IslandId id) { return Utilities::EnumName(id); }
//   }
//
// A name is the value's identifier as written in the table.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace Utilities {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// The rows of an enumeration's table; KAVRA_ENUM_TABLE defines them.
template <class E>
struct EnumTable;

// Every value in the table's order.
template <class E>
constexpr auto EnumValues() {
  constexpr auto& entries = EnumTable<E>::entries;
  std::array<E, std::size(entries)> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = entries[i].value;
  return values;
}

// The number is one of the table's values.
template <class E>
constexpr bool IsDeclared(std::underlying_type_t<E> number) {
  for (const auto& entry : EnumTable<E>::entries) {
    if (static_cast<std::underlying_type_t<E>>(entry.value) == number) return true;
  }
  return false;
}

// The value's name; its number for a value the table does not have.
template <class E>
std::string EnumName(E value) {
  for (const auto& entry : EnumTable<E>::entries) {
    if (entry.value == value) return std::string(entry.name);
  }
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace Utilities

// The enumerators of a table: X(name, value) -> name = value,
#define KAVRA_ENUM_VALUE(name, value) name = value,
#define KAVRA_ENUM_ENTRY(name, value) ::Utilities::EnumEntry<E>{E::name, #name},
// The table's rows for Enum (a qualified name), at the global scope.
#define KAVRA_ENUM_TABLE(Enum, TABLE)                                                 \
  template <>                                                                         \
  struct Utilities::EnumTable<Enum> {                                                 \
    using E = Enum;                                                                   \
    static constexpr ::Utilities::EnumEntry<E> entries[] = {TABLE(KAVRA_ENUM_ENTRY)}; \
  };
