/*
 * Turns the embedded map.json and islands.json into the layout structs that the scene builders
 * read. ReadFile finds and parses a file by name, small converters turn JSON arrays into vectors,
 * and ReadMap and ReadIslands assemble the structs, logging and giving an empty result when the
 * file or a required field cannot be read. The public accessors keep the results in function-local
 * statics, so a file is read on first use and references to its layout stay valid for the rest of
 * the run.
 */
#include "world/WorldContent.h"

#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "world/WorldContentFiles.h"

namespace {

using nlohmann::json;

// Scans the embedded files and parses the first one with this name. A missing file and a syntax
// error are both logged and give a null JSON value, which is neither object nor array, so the
// readers' type checks stop there.
json ReadFile(std::string_view name) {
  for (const auto& file : worldcontent::EmbeddedContent()) {
    if (file.name != name) continue;
    try {
      return json::parse(file.text);
    } catch (const json::exception& e) {
      engine::Log::Error(fmt::format("content/world/{}: {}", name, e.what()));
      return json();
    }
  }
  engine::Log::Error(fmt::format("content/world/{} is missing from the build", name));
  return json();
}

// An absent or short array yields the fallback, and extra elements are ignored: [3, 4, 5] gives
// (3, 4). A non-numeric element makes get throw, which the calling reader catches.
engine::Vector2 Vec(const json& j, engine::Vector2 fallback = {}) {
  if (!j.is_array() || j.size() < 2) return fallback;
  return {j[0].get<float>(), j[1].get<float>()};
}

// A malformed point becomes (0, 0) instead of being dropped, so the list keeps its length and
// order. Anything but an array gives an empty list.
std::vector<engine::Vector2> Points(const json& j) {
  std::vector<engine::Vector2> out;
  if (j.is_array()) {
    for (const json& p : j) out.push_back(Vec(p));
  }
  return out;
}

// A missing position becomes the origin and a missing size 2 by 2.
Island::SpotLayout Spot(const json& j) {
  return {Vec(j.value("position", json())), Vec(j.value("size", json()), {2, 2}), j.value("sprite", "")};
}

Map::MapLayout ReadMap() {
  Map::MapLayout layout;
  const json root = ReadFile("map.json");
  if (!root.is_object()) return layout;
  try {
    layout.stripWidth = root.at("strip_width").get<float>();
    // The struct's own defaults are the fallbacks, so a map without card_size keeps 560 by 560.
    layout.cardSize = Vec(root.value("card_size", json()), layout.cardSize);
    layout.shipSize = Vec(root.value("ship_size", json()), layout.shipSize);
    for (const json& c : root.at("cards")) {
      layout.cards.push_back({static_cast<Map::IslandId>(c.at("id").get<int>()), c.at("x").get<float>(),
                              c.value("y", 0.0f), c.at("sprite").get<std::string>(), Vec(c.at("location"))});
    }
    for (const json& c : root.value("clouds", json::array())) {
      layout.clouds.push_back({c.at("sprite").get<std::string>(), Vec(c.at("position")), Vec(c.at("size")),
                               c.value("speed", 50.0f), c.value("min_x", -900.0f), c.value("max_x", 900.0f)});
    }
    for (const json& p : root.value("journeys", json::array())) {
      layout.journeys.push_back({static_cast<Map::IslandId>(p.at("from").get<int>()),
                                 static_cast<Map::IslandId>(p.at("to").get<int>()), Points(p.at("points"))});
    }
  } catch (const json::exception& e) {
    engine::Log::Error(fmt::format("content/world/map.json: {}", e.what()));
    // A fresh layout is returned so that the cards read before the failure do not remain as half a
    // map.
    return Map::MapLayout{};
  }
  return layout;
}

std::vector<Island::IslandLayout> ReadIslands() {
  std::vector<Island::IslandLayout> out;
  const json root = ReadFile("islands.json");
  if (!root.is_array()) return out;
  try {
    for (const json& j : root) {
      // Fields read with at() are required, and a missing one throws and ends the whole read.
      // Those read with value() or tested with contains() are optional and keep their defaults.
      Island::IslandLayout island;
      island.id = static_cast<Map::IslandId>(j.at("id").get<int>());
      island.background = j.at("background").get<std::string>();
      island.backgroundSize = Vec(j.at("background_size"), island.backgroundSize);
      for (const json& area : j.at("walkable")) {
        engine::NavArea nav;
        nav.outline = Points(area.at("outline"));
        for (const json& hole : area.value("holes", json::array())) nav.holes.push_back(Points(hole));
        island.walkable.push_back(std::move(nav));
      }
      if (j.contains("harvest")) island.harvest = Spot(j.at("harvest"));
      if (j.contains("store")) island.store = Spot(j.at("store"));
      if (j.contains("store_page")) {
        const json& page = j.at("store_page");
        island.storePage =
            Island::StorePage{page.at("background").get<std::string>(), page.at("special_buttons").get<int>(),
                              page.at("normal_buttons").get<int>()};
      }
      const json& bear = j.at("bear");
      island.bearStart = Vec(bear.at("start"));
      island.bearSpeed = bear.value("speed", island.bearSpeed);
      island.stoppingDistance = bear.value("stopping_distance", island.stoppingDistance);
      island.pathStart = Vec(j.at("path").at("start"));
      island.pathEnd = Vec(j.at("path").at("end"));
      island.paws = Points(j.at("paws"));
      island.hangouts = Points(j.at("hangouts"));
      for (const json& u : j.value("units", json::array())) {
        island.units.push_back(
            {u.at("name").get<std::string>(), u.at("sprite").get<std::string>(), Vec(u.at("position"))});
      }
      island.unitShowSeconds = j.value("unit_show_seconds", island.unitShowSeconds);
      island.unitHideSeconds = j.value("unit_hide_seconds", island.unitHideSeconds);
      for (const json& d : j.value("decorations", json::array())) {
        island.decorations.push_back({d.at("kind").get<std::string>(), d.at("sprite").get<std::string>(),
                                      d.value("frames", 1), Vec(d.at("position")), Vec(d.at("size"), {1, 1}),
                                      d.value("time_for_a_frame", 0.2f), d.value("frame_last_longer", 0)});
      }
      out.push_back(std::move(island));
    }
  } catch (const json::exception& e) {
    engine::Log::Error(fmt::format("content/world/islands.json: {}", e.what()));
    // One bad island discards the whole list, including the islands already read.
    return {};
  }
  return out;
}

}  // namespace

namespace Map {

const MapLayout& WorldMapLayout() {
  static const MapLayout layout = ReadMap();
  return layout;
}

}  // namespace Map

namespace Island {

const std::vector<IslandLayout>& IslandLayouts() {
  static const std::vector<IslandLayout> islands = ReadIslands();
  return islands;
}

// The pointer leads into the static list, so callers may keep it but must not free it. If an id is
// repeated, the first entry in the file wins.
const IslandLayout* FindIslandLayout(Map::IslandId id) {
  for (const IslandLayout& island : IslandLayouts()) {
    if (island.id == id) return &island;
  }
  return nullptr;
}

}  // namespace Island
