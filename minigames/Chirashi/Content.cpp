/*
 * Turns the JSON text of the game's content into one ChirashiContent and refuses text that would
 * leave a recipe or picture lookup without an answer. Parse fills a fresh object section by
 * section and reports every rejected value as a std::runtime_error, so callers handle a single
 * error type. Shipped runs Parse once on the bundled file and keeps the result for the life of the
 * process, and ArtOf searches whatever was loaded.
 */
#include "minigames/Chirashi/Content.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "minigames/MiniGamesContent.h"

namespace Chirashi {

namespace {

// None counts as unknown too, so no recipe step, art entry or merge can hold the empty value. A
// value that is not a string throws the JSON library's own exception, which Parse converts.
IngredientItem Ingredient(const nlohmann::json& value) {
  const std::string name = value.get<std::string>();
  const auto item = IngredientFromName(name);
  if (!item || *item == IngredientItem::None) throw std::runtime_error("unknown ingredient \"" + name + "\"");
  return *item;
}

}  // namespace

// Linear search: the first entry wins if a type is listed twice. The pointer refers into the
// ingredients vector, so it holds only while this object lives and the vector is unchanged.
// Callers must handle null for an ingredient without art.
const IngredientArt* ChirashiContent::ArtOf(IngredientItem item) const {
  for (const IngredientArt& art : ingredients) {
    if (art.type == item) return &art;
  }
  return nullptr;
}

ChirashiContent ChirashiContent::Parse(std::string_view text) {
  ChirashiContent c;
  try {
    const auto doc = nlohmann::json::parse(text);
    for (const auto& recipe : doc.at("recipes")) {
      RecipeItemData data;
      for (const auto& step : recipe) data.ingredients.push_back(Ingredient(step));
      if (data.ingredients.empty()) throw std::runtime_error("a recipe without steps");
      c.recipes.push_back(std::move(data));
    }
    for (const auto& entry : doc.at("ingredients")) {
      IngredientArt art;
      art.type = Ingredient(entry.at("type"));
      art.icon = entry.at("icon").get<std::string>();
      art.plate = entry.at("plate").get<std::string>();
      art.bowl = entry.at("bowl").get<std::vector<std::string>>();
      if (art.bowl.empty()) throw std::runtime_error(fmt::format("{} has no bowl picture", IngredientName(art.type)));
      // Merges are optional, but bowl has to be read first because its size bounds the states.
      for (const auto& merge : entry.value("merges", nlohmann::json::array())) {
        const int state = merge.at("state").get<int>();
        // States count from 1: with two bowl pictures, 1 and 2 pass while 0 and 3 throw.
        if (state < 1 || state > static_cast<int>(art.bowl.size())) {
          throw std::runtime_error(fmt::format("{} merges into state {} it has no picture for",
                                               IngredientName(art.type), state));
        }
        art.merges.push_back({Ingredient(merge.at("type")), state});
      }
      c.ingredients.push_back(std::move(art));
    }
    // A missing key keeps the default from the struct, unlike the plate and refill values below,
    // whose absence throws.
    c.iconDefault = doc.value("icon_default", c.iconDefault);
    const auto& plate = doc.at("plate");
    c.plateMax = plate.at("max").get<int>();
    c.plateThresholdLow = plate.at("thresholds").at(0).get<int>();
    c.plateThresholdHigh = plate.at("thresholds").at(1).get<int>();
    c.plateRefillSeconds = plate.at("refill_seconds").get<float>();
    const auto& refill = doc.at("refill");
    c.sauceFillSeconds = refill.at("sauce_fill_seconds").get<float>();
    c.swipeThreshold = refill.at("swipe_threshold").get<float>();
    c.completionSeconds = refill.at("completion_seconds").get<float>();
    c.knifeOffsetEnd = refill.at("knife_offset_end").get<float>();
    c.triggerDistance = refill.at("trigger_distance").get<float>();
    c.traceTolerance = refill.at("trace_tolerance").get<float>();
    c.tracePoints = refill.at("trace_points").get<int>();
    c.lineFadeSeconds = refill.at("line_fade_seconds").get<int>();
    for (const auto& b : doc.value("backgrounds", nlohmann::json::array())) {
      c.backgrounds.push_back({b.at("id").get<int>(), b.at("sprite").get<std::string>()});
    }
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(e.what());
  }
  if (c.plateMax < 1) throw std::runtime_error("a plate holds at least one use");
  return c;
}

const ChirashiContent& ChirashiContent::Shipped() {
  // A failed load is cached as well: the error is logged once, and every later call gets the same
  // object with empty lists and default tuning.
  static const ChirashiContent content = [] {
    try {
      return Parse(minigamescontent::FileText("chirashi.json"));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Vedovere Zizozi: the content chirashi.json cannot be read: ") + e.what());
      return ChirashiContent{};
    }
  }();
  return content;
}

}  // namespace Chirashi
