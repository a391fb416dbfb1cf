/*
 * Parses the restaurant's two JSON texts into plain structs and checks them on the way. A text
 * goes from EmbeddedText to ReadLayout or ReadCustomers, which pull out values through a Reader
 * that knows the file's name for its fault messages. Required keys go through the Reader's plain
 * calls, while optional ones have a fallback or a contains test. DefaultLayout and
 * DefaultCustomers keep the parsed result, so the rest of the game can share one copy.
 */
#include "restaurant/RestaurantContent.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "restaurant/ContentReader.h"
#include "restaurant/EmbeddedContent.h"

namespace RestaurantContent {

namespace {

using nlohmann::json;

// Reads one piece for either room; both furniture lists go through here, so a new rule applies to
// dining room and kitchen alike. The id comes first because the fault messages below name the
// piece by it.
Piece ReadPiece(const Reader& r, const json& j) {
  Piece p;
  p.id = r.Int(j, "id");
  p.name = r.Text(j, "name");
  p.category = r.Text(j, "category");
  p.position = r.Point(j, "position", "a piece's position");
  p.size = r.Point(j, "size", "a piece's size");
  if (j.contains("obstacle")) p.obstacle = r.Point(j, "obstacle", "a piece's obstacle");
  p.mount = r.TextOr(j, "mount", "");
  if (!p.mount.empty() && p.mount != "wall" && p.mount != "floor") {
    r.Fault(fmt::format("piece {} has the mount \"{}\" (wall, floor or none)", p.id, p.mount));
  }
  p.incentive = j.value("incentive", false);
  if (j.contains("incentive_point")) p.incentivePoint = r.Point(j, "incentive_point", "an incentive point");
  // The point is optional in the struct, so this check is what lets a piece with incentive set be
  // relied on to have one. A point without the flag is accepted.
  if (p.incentive && !p.incentivePoint) r.Fault(fmt::format("piece {} pays incentives but has no incentive_point", p.id));
  p.shellPoint = r.PointOr(j, "shell_point", {});
  p.seat = r.PointOr(j, "seat", {});
  p.dish = r.PointOr(j, "dish", {});
  p.fire = r.PointOr(j, "fire", {});
  p.smoke = r.PointOr(j, "smoke", {});
  p.foodIcon = r.PointOr(j, "food_icon", {});
  // A world position, unlike the offsets above, so the fallback is the piece's own position: a
  // zero here would send the dish to the world's origin.
  p.dishTarget = r.PointOr(j, "dish_target", p.position);
  // Tests the key and not p.seat, since a missing seat has already been given its fallback and
  // would look like a real offset.
  if (p.category == "Table" && !j.contains("seat")) r.Fault(fmt::format("table {} has no seat", p.id));
  return p;
}

}  // namespace

std::string_view EmbeddedText(std::string_view name) {
  for (const auto& f : restaurantcontent::EmbeddedContent()) {
    if (f.name == name) return f.text;
  }
  throw std::runtime_error(fmt::format("content/restaurant/{} is not compiled into the game", name));
}

// Returns a pointer into the vector, good only until customers is changed or destroyed; an unknown
// id gives nullptr.
const CustomerTemplate* Customers::Find(int id) const {
  for (const CustomerTemplate& c : customers) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

Layout ReadLayout(std::string_view text) {
  const Reader r{"layout.json"};
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    r.Fault(std::string("not JSON: ") + e.what());
  }
  Layout l;
  for (const json& name : r.At(j, "sorting_layers")) l.sortingLayers.push_back(name.get<std::string>());
  const json& cam = r.At(j, "camera");
  l.orthographicSize = r.Number(cam, "orthographic_size");
  l.diningCamera = r.Point3(cam, "dining");
  l.kitchenCamera = r.Point3(cam, "kitchen");
  l.cameraMoveSeconds = r.NumberOr(cam, "move_seconds", 0.45f);
  const json& nav = r.At(j, "navigation");
  l.navAgentRadius = r.NumberOr(nav, "agent_radius", 0.45f);
  l.navCellSize = r.NumberOr(nav, "cell_size", 0.1f);
  // Each area needs an outline; holes may be left out, which leaves the whole outline walkable.
  for (const json& area : r.At(nav, "walkable")) {
    WalkableArea w;
    w.outline = r.Points(r.At(area, "outline"), "a walkable outline");
    if (area.contains("holes")) {
      for (const json& hole : area.at("holes")) w.holes.push_back(r.Points(hole, "a walkable hole"));
    }
    l.walkable.push_back(std::move(w));
  }
  for (const json& a : r.At(j, "areas")) l.areas.push_back({r.Text(a, "tag"), r.ReadBox(a, "an area")});
  l.doors = r.Points(r.At(j, "doors"), "the doors");
  if (l.doors.empty()) r.Fault("there is no door");
  l.queuePoint = r.Point(j, "queue_point", "the queue point");
  l.queueCapacity = r.Int(j, "queue_capacity");
  if (l.queueCapacity < 1) r.Fault("the queue holds nobody");
  l.hangoutPoints = r.Points(r.At(j, "hangout_points"), "the hangout points");
  // JSON object keys are strings, so the customer id is converted: the key "12" becomes the map's
  // entry 12.
  for (const auto& [key, point] : r.At(j, "special_waiting_points").items()) {
    l.specialWaitingPoints[std::stoi(key)] = r.Point(point, "a special waiting point");
  }
  for (const auto& [key, points] : r.At(j, "special_hangout_points").items()) {
    l.specialHangoutPoints[std::stoi(key)] = r.Points(points, "special hangout points");
  }
  if (j.contains("backdrop")) {
    for (const json& b : j.at("backdrop")) {
      Backdrop d{r.Text(b, "name"), r.ReadBox(b, "a backdrop"), {1, 1, 1, 1}};
      if (b.contains("tint")) {
        const json& t = b.at("tint");
        // Must come before the indexing below, because reading past the end of a const JSON array
        // is undefined. The tint has three parts; alpha is fixed at 1, and a backdrop without a
        // tint stays white.
        if (!t.is_array() || t.size() != 3) r.Fault("a backdrop's tint is not [r, g, b]");
        d.tint = {t[0].get<float>(), t[1].get<float>(), t[2].get<float>(), 1};
      }
      l.backdrop.push_back(std::move(d));
    }
  }
  const json& rooms = r.At(j, "rooms");
  auto room = [&](const char* key) {
    const json& o = r.At(rooms, key);
    return Room{r.ReadBox(r.At(o, "wall"), "a wall"), r.ReadBox(r.At(o, "floor"), "a floor")};
  };
  l.restaurant = room("restaurant");
  l.kitchen = room("kitchen");
  const json& alerts = r.At(j, "alerts");
  l.alertRestaurant = r.Point(alerts, "restaurant", "the dining room's alert");
  l.alertKitchen = r.Point(alerts, "kitchen", "the kitchen's alert");
  // Without this block the struct's own defaults stand, a capacity of 20 and a size of 0.6 by 0.6.
  // Within it, either key may be missing and falls back to the same values.
  if (j.contains("money")) {
    l.moneyCapacity = j["money"].value("capacity", 20);
    l.moneySize = r.PointOr(j["money"], "size", l.moneySize);
  }
  for (const json& p : r.At(j, "restaurant_furniture")) l.restaurantFurniture.push_back(ReadPiece(r, p));
  for (const json& p : r.At(j, "kitchen_furniture")) l.kitchenFurniture.push_back(ReadPiece(r, p));
  return l;
}

Customers ReadCustomers(std::string_view text) {
  const Reader r{"customers.json"};
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    r.Fault(std::string("not JSON: ") + e.what());
  }
  Customers c;
  const json& agent = r.At(j, "agent");
  c.agentHeight = r.Number(agent, "height");
  c.agentRadius = r.Number(agent, "radius");
  c.agentAcceleration = r.Number(agent, "acceleration");
  c.agentAngularSpeed = r.Number(agent, "angular_speed");
  c.agentStoppingDistance = r.NumberOr(agent, "stopping_distance", 0.1f);
  c.size = r.Point(j, "size", "the customers' size");
  c.triggerRadius = r.Number(j, "trigger_radius");
  const json& bubble = r.At(j, "bubble");
  c.bubbleOffset = r.Point(bubble, "offset", "the bubble's offset");
  c.bubbleSize = r.Point(bubble, "size", "the bubble's size");
  c.recipeSize = r.Point(bubble, "recipe_size", "the bubble's recipe size");
  for (const json& t : r.At(j, "customers")) {
    CustomerTemplate ct;
    ct.id = r.Int(t, "id");
    ct.name = r.Text(t, "name");
    ct.pool = r.Int(t, "pool");
    if (ct.pool < 1) r.Fault(fmt::format("customer {} has a pool of {}", ct.id, ct.pool));
    const json& s = r.At(t, "sprites");
    ct.idle = r.Text(s, "idle");
    ct.walk = r.Text(s, "walk");
    ct.seated = r.Text(s, "seated");
    ct.eat = r.Text(s, "eat");
    // Runs before the push_back, so the search sees just the earlier templates; afterwards each
    // customer would find itself and be reported as listed twice.
    if (c.Find(ct.id) != nullptr) r.Fault(fmt::format("customer {} is listed twice", ct.id));
    c.customers.push_back(std::move(ct));
  }
  return c;
}

// The static is built on the first call and lives until the program ends, so the reference may be
// kept. If reading throws, nothing is stored and the next call tries again.
const Layout& DefaultLayout() {
  static const Layout layout = ReadLayout(EmbeddedText("layout.json"));
  return layout;
}

const Customers& DefaultCustomers() {
  static const Customers customers = ReadCustomers(EmbeddedText("customers.json"));
  return customers;
}

}  // namespace RestaurantContent
