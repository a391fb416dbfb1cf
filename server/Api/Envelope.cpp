// Reading the envelope of an answer: its head alone, and the payload an
// operation ignores.
#include <algorithm>
#include <cctype>

#include "server/APICaller.h"

namespace api_detail {

// Both readers take an answer's text and report trouble through their result: UntypedData gives
// null for broken text, for a non-object or when no data member is found, and ReadHead turns an
// exception while reading into false.
nlohmann::json UntypedData(std::string_view text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return nullptr;
  if (auto exact = j.find("data"); exact != j.end()) return *exact;
  // Keys come in sorted order, so with both DATA and Data present, DATA is taken.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const bool named = key.size() == 4 && std::equal(key.begin(), key.end(), "data", [](char a, char b) {
                         return std::tolower(static_cast<unsigned char>(a)) == b;
                       });
    if (named) return it.value();
  }
  return nullptr;
}

}  // namespace api_detail

bool APICaller::ReadHead(std::string_view text, int& code, std::string& message) {
  try {
    const auto head = Utilities::YJsonUtil::DESERIALIZE<api_detail::ResHead>(text);
    // Reached after a full read, so an unreadable head leaves both outputs untouched.
    code = head.code;
    message = head.message;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
