/*
 * Holds the one registry shared by all lookups, built on first use.
 */
#include "frame/Utilities/ServiceLocator.h"

#include "engine/TypeName.h"

namespace Utilities {

std::unordered_map<std::type_index, engine::Ref<engine::Component>>& ServiceLocator::Services() {
  static std::unordered_map<std::type_index, engine::Ref<engine::Component>> services;
  return services;
}

void ServiceLocator::Clear() { Services().clear(); }

std::string ServiceLocator::ShortTypeName(const std::type_info& type) {
  const std::string full = engine::DemangledName(type);
  // The last separator decides: a::b::Name gives Name, and a name without one is returned whole.
  const std::size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace Utilities
