#pragma once
// Name/value pairs of an application/x-www-form-urlencoded body or of a query
// string, with readers that validate a field and throw RequestError (400)
// with a message the client can show.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localserver {

class Form {
 public:
  Form() = default;

  // Parses "a=1&b=x+y%21". '+' is a space, %XX a byte; a pair without '='
  // has an empty value; empty pairs are skipped. nullopt when a %-escape is
  // broken.
  static std::optional<Form> Parse(std::string_view text);

  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  bool Has(std::string_view name) const;
  // The first value given for the name.
  std::optional<std::string> Get(std::string_view name) const;

  // A present, non-empty text.
  std::string Text(std::string_view name) const;
  // A present text of at most maxBytes bytes, valid UTF-8 without control
  // characters; empty only when allowEmpty. For free text that is stored.
  std::string PrintableText(std::string_view name, std::size_t maxBytes, bool allowEmpty = false) const;
  // A present decimal integer within [min, max].
  std::int64_t Int(std::string_view name, std::int64_t min, std::int64_t max) const;
  // A present flag: "1"/"true" or "0"/"false".
  bool Flag(std::string_view name) const;
  // The flag when present, else `fallback`; a present bad value still throws.
  bool FlagOr(std::string_view name, bool fallback) const;

  void Add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

  // The most items a comma list field of this form may hold.
  std::size_t listLimit() const { return listLimit_; }
  void SetListLimit(std::size_t limit) { listLimit_ = limit; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
  std::size_t listLimit_ = 500;
};

// Whether text begins with prefix, ASCII letters compared without case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Valid UTF-8 without control characters (C0, DEL, C1).
bool IsPrintableText(std::string_view text);

// Decodes one form component; nullopt on a broken %-escape.
std::optional<std::string> FormDecode(std::string_view text);

// A decimal integer (optional leading '-', digits only) within [min, max].
std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min, std::int64_t max);

}  // namespace localserver
