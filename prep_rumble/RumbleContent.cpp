/*
 * Turns the board, frame and round JSON texts into one RumbleContent, and builds sprite names for
 * ingredients. Shipped loads the built-in texts once and hands them to Parse, which reads them
 * through the small helpers at the top. Those helpers throw on an unknown name, Parse adds the
 * file's name to the message, and Shipped logs it and falls back to content without rounds.
 * RoundData stays a template: Make turns it into a Round with orders of its own.
 */
#include "prep_rumble/RumbleContent.h"

#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "prep_rumble/PrepRumbleContent.h"

namespace PrepRumble {

namespace {

using nlohmann::json;

// Expects an array with x first and y second; at() throws when either is missing, and further
// elements are ignored.
engine::Vector2 Point(const json& p) { return {p.at(0).get<float>(), p.at(1).get<float>()}; }

std::vector<engine::Vector2> Points(const json& list) {
  std::vector<engine::Vector2> out;
  for (const auto& p : list) out.push_back(Point(p));
  return out;
}

// The match is exact, including case. An unknown name throws, so a misspelt frame type stops the
// load instead of passing as some default.
FrameType FrameFromName(const std::string& name) {
  static const std::pair<const char*, FrameType> kNames[] = {
      {"LevelUnder20", FrameType::LevelUnder20},   {"LevelUnder40", FrameType::LevelUnder40},
      {"LevelUnder60", FrameType::LevelUnder60},   {"LevelUnder80", FrameType::LevelUnder80},
      {"LevelUnder100", FrameType::LevelUnder100}, {"LevelOver100", FrameType::LevelOver100},
      {"RoundTutorial", FrameType::RoundTutorial}};
  for (const auto& [text, type] : kNames) {
    if (name == text) return type;
  }
  throw std::runtime_error("unknown frame type \"" + name + "\"");
}

// None is both a valid value and the lookup's answer for an unknown name, so the text itself is
// compared to tell them apart: "None" passes, a misspelling throws.
IngredientType Ingredient(const std::string& name) {
  const IngredientType type = IngredientFromName(name);
  if (type == IngredientType::None && name != "None") throw std::runtime_error("unknown ingredient \"" + name + "\"");
  return type;
}

// Works like Ingredient, but "0" is accepted as a second spelling of None.
ObstacleType Obstacle(const std::string& name) {
  const ObstacleType type = ObstacleFromName(name);
  if (type == ObstacleType::None && name != "None" && name != "0") {
    throw std::runtime_error("unknown obstacle kind \"" + name + "\"");
  }
  return type;
}

// An order must have orderType and amount, while a missing ingredientType or obstacleType reads as
// None. An order with just a type and an amount of 5 therefore gets None for both. An unknown name
// throws and ends the whole parse.
RoundData ParseRound(const json& r) {
  RoundData round;
  round.roundIndex = r.at("roundIndex").get<int>();
  round.frameType = FrameFromName(r.at("frameType").get<std::string>());
  round.maxItem = r.at("maxItem").get<int>();
  for (const auto& o : r.at("orders")) {
    RoundData::OrderData order;
    const int type = OrderTypeFromName(o.at("orderType").get<std::string>());
    if (type < 0) throw std::runtime_error("unknown order type " + o.at("orderType").dump());
    order.type = static_cast<OrderType>(type);
    order.ingredient = Ingredient(o.value("ingredientType", std::string("None")));
    order.obstacle = Obstacle(o.value("obstacleType", std::string("None")));
    order.amount = o.at("amount").get<int>();
    round.orders.push_back(order);
  }
  return round;
}

}  // namespace

// Allocates a new Order for each entry on each call. Orders are held by shared pointer, so handing
// out stored ones would let changes made in one playthrough show up in the next; this way the
// template stays as parsed.
Round RoundData::Make() const {
  Round round;
  round.roundIndex = roundIndex;
  round.frameType = frameType;
  round.maxItem = maxItem;
  for (const OrderData& o : orders) {
    auto order = std::make_shared<Order>();
    order->orderType = o.type;
    order->ingredientType = o.ingredient;
    order->obstacleType = o.obstacle;
    order->amount = o.amount;
    round.orders.push_back(std::move(order));
  }
  return round;
}

// Each text has its own try block so that the error names the file it came from. A failure in any
// of them throws, and the partly filled content is dropped with it. Keys read with at() are
// required, those read with value() are optional.
RumbleContent RumbleContent::Parse(std::string_view boardJson, std::string_view framesJson,
                                   std::string_view roundsJson) {
  RumbleContent c;
  try {
    const json b = json::parse(boardJson);
    BoardSettings& s = c.board;
    s.playTime = b.at("play_time").get<int>();
    s.connectRange = b.at("connect_range").get<float>();
    s.cameraSize = b.at("camera_size").get<float>();
    s.boardCenter = Point(b.at("board_center"));
    s.gravity = Point(b.at("gravity"));
    const json& icon = b.at("icon");
    s.iconRadius = icon.at("radius").get<float>();
    s.iconMass = icon.at("mass").get<float>();
    s.iconFriction = icon.at("friction").get<float>();
    s.iconBounciness = icon.at("bounciness").get<float>();
    s.jellySize = icon.at("jelly_size").get<float>();
    for (const auto& t : b.at("store_types")) s.storeTypes.push_back(Ingredient(t.get<std::string>()));
    for (const auto& [name, o] : b.at("obstacles").items()) {
      ObstacleKindData kind;
      kind.score = o.at("score").get<int>();
      kind.sprite = o.at("sprite").get<std::string>();
      // The half values default to the full ones, so sprite and size must be read first. A kind
      // with size 1.2 and no half_size gets a halfSize of 1.2.
      kind.halfSprite = o.value("half_sprite", kind.sprite);
      kind.size = o.at("size").get<float>();
      kind.halfSize = o.value("half_size", kind.size);
      kind.pinned = o.value("pinned", false);
      s.obstacles[Obstacle(name)] = kind;
    }
    // Passing the current value as the default keeps the one BoardSettings starts with when the
    // key is absent.
    s.jellySprite = b.value("jelly_sprite", s.jellySprite);
    const json& sweep = b.at("sweep");
    s.sweepRadius = sweep.at("radius").get<float>();
    s.sweepBlastRadius = sweep.at("blast_radius").get<float>();
    s.sweepPool = sweep.at("pool").get<int>();
    s.destroyAnimPool = b.at("destroy_anim_pool").get<int>();
    const json& flying = b.at("flying");
    s.flyingDuration = flying.at("duration").get<float>();
    s.flyingSpread = flying.at("spread").get<float>();
    s.flyingEase = flying.at("ease").get<std::string>();
    s.flyingPool = flying.at("pool").get<int>();
    for (const auto& [key, sprite] : b.at("backgrounds").items()) s.backgrounds[key] = sprite.get<std::string>();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("board.json: ") + e.what());
  }
  try {
    // The top level is the list of frames itself. Looping over the parse result directly works
    // because the loop keeps that temporary alive; a reference taken from inside it with at()
    // would dangle, which is why the rounds below are parsed into a named value.
    for (const auto& f : json::parse(framesJson)) {
      FrameData frame;
      frame.type = FrameFromName(f.at("type").get<std::string>());
      frame.picture = f.at("picture").get<std::string>();
      frame.walls = Points(f.at("walls"));
      frame.spawn = Points(f.at("spawn"));
      frame.refill = Points(f.at("refill"));
      frame.obstacles = Points(f.at("obstacles"));
      c.frames.push_back(std::move(frame));
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("frames.json: ") + e.what());
  }
  try {
    const json r = json::parse(roundsJson);
    c.tutorialRound = ParseRound(r.at("tutorialRound"));
    for (const auto& round : r.at("rounds")) c.rounds.push_back(ParseRound(round));
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("rounds.json: ") + e.what());
  }
  return c;
}

// The static is initialised once, on the first call, and later calls return the same object. The
// lambda catches the parse error itself; if it escaped, the static would stay uninitialised and
// the next call would parse again.
const RumbleContent& RumbleContent::Shipped() {
  static const RumbleContent content = [] {
    try {
      return Parse(prepRumbleContent::FileText("board.json"), prepRumbleContent::FileText("frames.json"),
                   prepRumbleContent::FileText("rounds.json"));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Prep Rumble: the shipped content cannot be read (") + e.what() +
                         "); the game has no shifts to play until it is mended");
      // The fallback replaces everything: one bad round also discards a board and frames that
      // parsed well. It fills in the store types and leaves the round and frame lists empty.
      RumbleContent fallback;
      fallback.board.storeTypes = {IngredientType::Beef, IngredientType::Rice, IngredientType::Salmon,
                                   IngredientType::Udon};
      return fallback;
    }
  }();
  return content;
}

std::string IngredientSprite(IngredientType type) {
  std::string name(IngredientName(type));
  // The cast to unsigned char is needed because tolower is undefined for negative char values. A
  // name "Beef" becomes "rumble_beef", and its jelly picture below "rumble_beef_jelly".
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return "rumble_" + name;
}

std::string IngredientJellySprite(IngredientType type) { return IngredientSprite(type) + "_jelly"; }

}  // namespace PrepRumble
