#pragma once
// The lenient JSON reading used for every server answer and for the JSON
// texts inside configuration values and customer attributes.
#include <string_view>

#include "engine/JsonRecord.h"

namespace Utilities {

class YJsonUtil {
 public:
  // A new T read from text with the records' wire names: a null leaves the
  // constructor's value, undeclared members are skipped, names match
  // ignoring case, "null" gives a default T. Malformed text throws
  // engine::json::ParseError, a value of the wrong kind engine::json::TypeError
  // (both engine::json::Error).
  template <class T>
  static T DESERIALIZE(std::string_view text) {
    return engine::json::Read<T>(text);
  }
};

}  // namespace Utilities
