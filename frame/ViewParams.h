#pragma once
// The parameters a view receives each time it is shown: string keys to any value.
#include <any>
#include <map>
#include <optional>
#include <string>

using ViewParams = std::map<std::string, std::any>;

// A parameter of the given type, or none when absent or of another type.
template <class T>
std::optional<T> GetViewParam(const ViewParams& params, const std::string& key) {
  auto it = params.find(key);
  if (it == params.end()) return std::nullopt;
  if (const T* v = std::any_cast<T>(&it->second)) return *v;
  return std::nullopt;
}
