/*
 * Parses the layout JSON into one flat map of boxes keyed by "part/piece" and answers lookups from
 * it. The checking is done while parsing, so a stored box has passed it and lookups only have to
 * handle a missing key. Shipped parses the bundled text once and hands out that same object
 * afterwards. A Part keeps a pointer to its layout and forwards to Box, so the layout must outlive
 * the Part.
 */
#include "prep_rumble/RumbleLayout.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "prep_rumble/PrepRumbleContent.h"

namespace PrepRumble {

namespace {

using nlohmann::json;

// Integers and decimals both pass as numbers. The message names only the field, because Parse puts
// the part and piece in front of it.
engine::Vector2 Pair(const json& box, const char* field) {
  const json& p = box.at(field);
  if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
    throw std::runtime_error(std::string("\"") + field + "\" is not two numbers");
  }
  return {p[0].get<float>(), p[1].get<float>()};
}

// Storing and looking up both build their key here, so the two cannot drift apart.
std::string Key(std::string_view part, std::string_view piece) { return std::string(part) + "/" + std::string(piece); }

}  // namespace

// With at.x 10 and step.x 50, copy 0 sits at x 10 and copy 2 at x 110.
engine::Vector2 RumbleLayout::Part::At(std::string_view piece, int i) const {
  const LayoutBox& box = Box(piece);
  return {box.at.x + box.step.x * static_cast<float>(i), box.at.y + box.step.y * static_cast<float>(i)};
}

RumbleLayout RumbleLayout::Parse(std::string_view text) {
  RumbleLayout layout;
  // Follows the loops so that an error can say where it happened, as in "layout.json:
  // window/title: unknown field ...". It is still empty while the text as a whole is being parsed.
  std::string where;
  try {
    const json file = json::parse(text);
    if (!file.is_object()) throw std::runtime_error("the file is not an object of parts");
    for (const auto& [part, pieces] : file.items()) {
      where = part + ": ";
      if (!pieces.is_object()) throw std::runtime_error("the part is not an object of pieces");
      for (const auto& [piece, box] : pieces.items()) {
        where = Key(part, piece) + ": ";
        if (!box.is_object()) throw std::runtime_error("the piece is not an object");
        // A step alone is refused, since it only offsets copies from a position.
        if (!box.contains("at") && !box.contains("size")) {
          throw std::runtime_error("the piece has no \"at\" and no \"size\"");
        }
        // Without this pass a misspelt field would be ignored and the piece would quietly keep the
        // default value.
        for (const auto& [field, value] : box.items()) {
          if (field != "at" && field != "size" && field != "step") {
            throw std::runtime_error("unknown field \"" + field + "\"");
          }
        }
        LayoutBox b;
        if (box.contains("at")) b.at = Pair(box, "at");
        if (box.contains("size")) b.size = Pair(box, "size");
        if (box.contains("step")) b.step = Pair(box, "step");
        layout.boxes_[Key(part, piece)] = b;
      }
    }
  } catch (const std::exception& e) {
    throw std::runtime_error("layout.json: " + where + e.what());
  }
  return layout;
}

const RumbleLayout& RumbleLayout::Shipped() {
  static const RumbleLayout layout = [] {
    // Catching inside the initialiser lets the static finish with an empty layout. An exception
    // that escaped would reach the caller, and the next call would parse again.
    try {
      return Parse(prepRumbleContent::FileText("layout.json"));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Prep Rumble: the shipped layout cannot be read (") + e.what() + ")");
      return RumbleLayout();
    }
  }();
  return layout;
}

bool RumbleLayout::Has(std::string_view part, std::string_view piece) const {
  return boxes_.find(Key(part, piece)) != boxes_.end();
}

const LayoutBox& RumbleLayout::Box(std::string_view part, std::string_view piece) const {
  // Static, because the function returns a reference that must stay valid after a miss.
  static const LayoutBox kEmpty{};
  const auto found = boxes_.find(Key(part, piece));
  if (found != boxes_.end()) return found->second;
  engine::Log::Error("Prep Rumble: layout.json has no piece " + Key(part, piece));
  return kEmpty;
}

}  // namespace PrepRumble
