/*
 * Typed access to members of parsed JSON, with failures reported through Fault as exceptions that
 * carry the file name. At finds a required member, the typed readers check its kind before
 * converting it, and the point, list and box readers are built on top of these. The struct holds
 * only the file name, so one Reader serves any number of reads from the same file.
 */
#pragma once
// Reading the restaurant's authored JSON files: every read names the file
// and the member that is wrong.
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "restaurant/RestaurantContent.h"

namespace RestaurantContent {

struct Reader {
  std::string file;

  // Being noreturn, it lets callers test, call Fault and go on to use the value without an else
  // branch.
  [[noreturn]] void Fault(const std::string& what) const {
    throw std::runtime_error(fmt::format("content/restaurant/{}: {}", file, what));
  }
  // The reference points into j, so it is good only as long as that JSON value lives unchanged.
  const nlohmann::json& At(const nlohmann::json& j, const char* key) const {
    if (!j.is_object() || !j.contains(key)) Fault(fmt::format("\"{}\" is missing", key));
    return j.at(key);
  }
  float Number(const nlohmann::json& j, const char* key) const {
    const nlohmann::json& v = At(j, key);
    if (!v.is_number()) Fault(fmt::format("\"{}\" is not a number", key));
    return v.get<float>();
  }
  float NumberOr(const nlohmann::json& j, const char* key, float fallback) const {
    // The fallback covers only an absent key. A member that is present but of the wrong kind, null
    // included, still faults.
    return j.contains(key) ? Number(j, key) : fallback;
  }
  int Int(const nlohmann::json& j, const char* key) const {
    const nlohmann::json& v = At(j, key);
    // The JSON number 3 passes, while 3.0 is stored as a floating-point value and faults.
    if (!v.is_number_integer()) Fault(fmt::format("\"{}\" is not a whole number", key));
    return v.get<int>();
  }
  std::string Text(const nlohmann::json& j, const char* key) const {
    const nlohmann::json& v = At(j, key);
    if (!v.is_string()) Fault(fmt::format("\"{}\" is not a text", key));
    return v.get<std::string>();
  }
  std::string TextOr(const nlohmann::json& j, const char* key, std::string fallback) const {
    return j.contains(key) ? Text(j, key) : fallback;
  }
  // Takes the value itself rather than a key, so it also serves the elements of a list; `what` is
  // the name put into the message.
  engine::Vector2 Point(const nlohmann::json& v, const char* what) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Fault(fmt::format("{} is not a point [x, y]", what));
    }
    return {v[0].get<float>(), v[1].get<float>()};
  }
  engine::Vector2 Point(const nlohmann::json& j, const char* key, const char* what) const { return Point(At(j, key), what); }
  engine::Vector2 PointOr(const nlohmann::json& j, const char* key, engine::Vector2 fallback) const {
    // The key doubles as the name in the error message.
    return j.contains(key) ? Point(j, key, key) : fallback;
  }
  engine::Vector3 Point3(const nlohmann::json& j, const char* key) const {
    const nlohmann::json& v = At(j, key);
    if (!v.is_array() || v.size() != 3) Fault(fmt::format("\"{}\" is not a point [x, y, z]", key));
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }
  // An empty array gives an empty list. The first bad element stops the whole read, and the
  // message names the list, not the element's position.
  std::vector<engine::Vector2> Points(const nlohmann::json& v, const char* what) const {
    if (!v.is_array()) Fault(fmt::format("{} is not a list of points", what));
    std::vector<engine::Vector2> out;
    for (const nlohmann::json& p : v) out.push_back(Point(p, what));
    return out;
  }
  // An absent "center" or "size" is reported by that key, while one of the wrong shape is reported
  // under `what`.
  Box ReadBox(const nlohmann::json& j, const char* what) const {
    return {Point(j, "center", what), Point(j, "size", what)};
  }
};

}  // namespace RestaurantContent
