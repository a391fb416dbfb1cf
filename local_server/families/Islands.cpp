// The world map's island list: the authored islands with the player's state.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/Players.h"
#include "local_server/families/Families.h"

#include <nlohmann/json.hpp>

#include <map>

namespace localserver {
namespace {

// The defaults, locked and with an empty harvest time, stand for an island the player has no row
// for.
struct IslandState {
  bool unlocked = false;
  std::string harvestedAt;
};

// Walks the catalogue rather than the player's rows, so an island without a row is still listed,
// in catalogue order, and a row for an island not in the catalogue is left out.
Reply GetIslands(RequestContext& ctx) {
  auto player = LoadPlayer(ctx.db(), ctx.playerId);
  if (!player) throw RequestError(401, "Unauthenticated.");
  std::map<int, IslandState> states;
  auto q = ctx.db().Prepare("SELECT island_id, is_unlocked, harvested_at FROM player_islands WHERE player_id = ?");
  q.Bind(player->id);
  while (q.Step()) states[static_cast<int>(q.Int(0))] = IslandState{q.Int(1) != 0, q.Text(2)};

  nlohmann::json list = nlohmann::json::array();
  for (const nlohmann::json& island : ctx.catalogue().islands()) {
    const int id = island.at("id").get<int>();
    const IslandState state = states.count(id) ? states[id] : IslandState{};
    // The name, type and all_ingredients must be in the catalogue entry, since at() throws without
    // them; a missing description or image becomes empty text.
    list.push_back({
        {"id", id},
        {"name", island.at("name")},
        {"description", island.value("description", "")},
        {"image", island.value("image", "")},
        {"type", island.at("type")},
        {"harvested_at", state.harvestedAt},
        {"is_unlocked", state.unlocked},
        {"is_visiting", id == player->visitingIsland},
        {"all_ingredients", island.at("all_ingredients")},
    });
  }
  return Ok(std::move(list));
}

}  // namespace

void AddIslandRoutes(Router& router) { router.Add("GET", "world-map/islands", GetIslands); }

}  // namespace localserver
