// The server configuration: the entries of configs.json as {name, id, value}.
#include "local_server/Catalogue.h"
#include "local_server/families/Families.h"

#include <nlohmann/json.hpp>

namespace localserver {
namespace {

Reply GetConfigs(RequestContext& ctx) {
  nlohmann::json list = nlohmann::json::array();
  for (const ConfigEntry& entry : ctx.catalogue().configs()) {
    list.push_back({{"name", entry.name}, {"id", entry.id}, {"value", entry.value}});
  }
  return Ok(std::move(list));
}

}  // namespace

void AddConfigRoutes(Router& router) { router.Add("GET", "configs", GetConfigs); }

}  // namespace localserver
