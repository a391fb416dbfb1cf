#pragma once
// Readable names of C++ types, with namespaces joined by '.', the way the
// game's log lines name types ("MiniGame.ApiMapping").
#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledName(const std::type_info& info);
// "a::b::C" -> "a.b.C"
std::string DottedTypeName(const std::type_info& info);

template <class T>
std::string TypeFullName() {
  return DottedTypeName(typeid(T));
}

}  // namespace engine
