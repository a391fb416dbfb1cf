/*
 * Turns a set of named JSON texts into checked, typed server data, and answers lookups on it.
 * Loading parses every text first, then reads the configuration, the islands and the starting
 * profile, then the game content, and finally checks the profile against that content. The order
 * matters, since the profile needs the island ids and the last check needs the finished content. A
 * fault throws and no catalogue is returned. After loading, the lookups don't throw for missing or
 * unsuitable configuration values but return an empty optional or the caller's fallback.
 */
#include "local_server/Catalogue.h"

#include "local_server/EmbeddedContent.h"
#include "local_server/Form.h"

#include <fmt/format.h>

#include <limits>
#include <set>
#include <stdexcept>

namespace localserver {
namespace {

using nlohmann::json;

// Returns a reference into the map, valid as long as the map keeps that entry. The std::less<>
// comparator lets find take the string_view without building a string.
const json& Require(const std::map<std::string, json, std::less<>>& documents, std::string_view name) {
  auto it = documents.find(name);
  if (it == documents.end()) throw std::runtime_error(fmt::format("{} is missing", name));
  return it->second;
}

// Authored values may be written as JSON numbers or objects for readability;
// on the wire every value is text.
std::string ConfigValueText(const json& value) {
  // A text is taken as it is, because dump() would wrap it in quotes. The other accepted kinds are
  // dumped, so 5 becomes "5" and an object becomes its JSON text; null and arrays are refused.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_object() || value.is_boolean()) return value.dump();
  throw std::runtime_error("a value must be a text, a number or an object");
}

// Ids must be unique, but names may repeat, in which case Config returns the later entry. A
// missing or wrongly typed field throws from at() or get().
std::vector<ConfigEntry> ReadConfigs(const json& doc) {
  if (!doc.is_array()) throw std::runtime_error("the entries must be an array");
  std::vector<ConfigEntry> entries;
  std::set<int> ids;
  for (const json& item : doc) {
    ConfigEntry entry;
    entry.name = item.at("name").get<std::string>();
    entry.id = item.at("id").get<int>();
    entry.value = ConfigValueText(item.at("value"));
    if (entry.name.empty()) throw std::runtime_error("an entry has an empty name");
    if (!ids.insert(entry.id).second) throw std::runtime_error(fmt::format("id {} is used twice", entry.id));
    entries.push_back(std::move(entry));
  }
  return entries;
}

json ReadIslands(const json& doc) {
  if (!doc.is_array()) throw std::runtime_error("the islands must be an array");
  std::set<int> ids;
  for (const json& island : doc) {
    const int id = island.at("id").get<int>();
    // The results are dropped on purpose: these reads just make a missing or non-text field throw
    // during loading. The records themselves are returned whole, with fields not checked here
    // intact.
    island.at("name").get<std::string>();
    island.at("type").get<std::string>();
    if (!island.at("all_ingredients").is_array()) throw std::runtime_error("all_ingredients must be an array");
    if (!ids.insert(id).second) throw std::runtime_error(fmt::format("island {} is listed twice", id));
  }
  return doc;
}

// The result refers into doc, so doc must outlive it.
const json& ListOf(const json& doc, const char* key) {
  const json& list = doc.at(key);
  if (!list.is_array()) throw std::runtime_error(fmt::format("{} must be an array", key));
  return list;
}

// A missing star counts as 1, so an entry with just id 7 starts at star 1, while an explicit 0
// throws. The upper limit depends on the item and is left to CheckStart.
std::vector<OwnedSeed> ReadSeeds(const json& list) {
  std::vector<OwnedSeed> seeds;
  for (const json& entry : list) {
    OwnedSeed seed{entry.at("id").get<int>(), entry.value("star", 1)};
    if (seed.star < 1) throw std::runtime_error(fmt::format("{} starts below star 1", seed.id));
    seeds.push_back(seed);
  }
  return seeds;
}

// Every field except "ingredients" is required; the defaults in StartingProfile do not fill in for
// a missing key. The islands must already have passed ReadIslands, since their ids are read here
// without further checks.
StartingProfile ReadStart(const json& doc, const json& islands) {
  StartingProfile s;
  s.level = doc.at("level").get<int>();
  s.shell = doc.at("shell").get<std::int64_t>();
  s.pearl = doc.at("pearl").get<int>();
  s.ticket = doc.at("ticket").get<int>();
  s.gachaponToken = doc.at("gachapon_token").get<int>();
  s.skipAdTicket = doc.at("skip_ad_ticket").get<int>();
  s.trashCount = doc.at("trash_count").get<int>();
  s.offlineEarningsShell = doc.at("offline_earnings_shell").get<std::int64_t>();
  s.customerSpawnRate = doc.at("customer_spawn_rate").get<double>();
  s.rareCustomerSpawnRate = doc.at("rare_customer_spawn_rate").get<double>();
  s.freeGachaponTokensPerDay = doc.at("free_gachapon_tokens_per_day").get<int>();
  s.adWatchesForGachaponTokenPerDay = doc.at("ad_watches_for_gachapon_token_per_day").get<int>();
  s.unlockedIslands = doc.at("unlocked_islands").get<std::vector<int>>();
  s.visitingIsland = doc.at("visiting_island").get<int>();
  s.orderableRecipes = ListOf(doc, "orderable_recipes");
  s.recipes = ReadSeeds(s.orderableRecipes);
  s.furniture = ReadSeeds(ListOf(doc, "restaurant"));
  // Kitchen pieces are appended to the restaurant pieces, so both share one list and the later
  // furniture check covers them together.
  for (const OwnedSeed& seed : ReadSeeds(ListOf(doc, "kitchen"))) s.furniture.push_back(seed);
  s.staff = ReadSeeds(ListOf(doc, "staffs"));
  if (doc.contains("ingredients")) {
    for (const json& entry : ListOf(doc, "ingredients")) {
      s.ingredients.push_back({entry.at("id").get<int>(), entry.at("quantity").get<int>()});
    }
  }

  // With islands 1 and 2 listed, unlocking 1 and 3 throws for 3. The visited island must be listed
  // as well.
  std::set<int> known;
  for (const json& island : islands) known.insert(island.at("id").get<int>());
  for (int id : s.unlockedIslands) {
    if (!known.count(id)) throw std::runtime_error(fmt::format("unlocked island {} is not in islands.json", id));
  }
  if (!known.count(s.visitingIsland)) {
    throw std::runtime_error(fmt::format("visiting island {} is not in islands.json", s.visitingIsland));
  }
  return s;
}

// The starting possessions must name content that exists, at a star it has.
void CheckStart(const StartingProfile& s, const GameContent& content, const Documents& documents) {
  // fail always throws, so the lines after a null check can use the pointer. Each group is checked
  // only when its content file was supplied, which lets a smaller set of texts load without it.
  const auto fail = [](const std::string& what) { throw std::runtime_error(what); };
  if (documents.count("items.json")) {
    for (const OwnedSeed& seed : s.recipes) {
      const ShopItem* item = content.FindShopItem(seed.id);
      if (item == nullptr || item->kind == ShopKind::Ingredient) fail(fmt::format("{} is not a recipe or sauce", seed.id));
      // The last star itself is allowed: with maxStar 5, a start at 5 passes and 6 throws.
      if (seed.star > item->maxStar) fail(fmt::format("{} starts above its last star", seed.id));
    }
    for (const ItemAmount& stock : s.ingredients) {
      const ShopItem* item = content.FindShopItem(stock.id);
      // A stock of 0 is accepted; a negative quantity fails with the same message as an unknown
      // id.
      if (item == nullptr || item->kind != ShopKind::Ingredient || stock.quantity < 0) {
        fail(fmt::format("{} is not an ingredient in stock", stock.id));
      }
    }
  }
  if (documents.count("furniture.json")) {
    for (const OwnedSeed& seed : s.furniture) {
      const FurniturePiece* piece = content.FindFurniture(seed.id);
      if (piece == nullptr) fail(fmt::format("{} is not a piece of furniture", seed.id));
      if (seed.star > piece->maxStar) fail(fmt::format("{} starts above its last star", seed.id));
    }
  }
  if (documents.count("staff.json")) {
    for (const OwnedSeed& seed : s.staff) {
      const StaffMember* member = content.FindStaff(seed.id);
      if (member == nullptr) fail(fmt::format("{} is not a staff member", seed.id));
      if (seed.star > member->maxStar) fail(fmt::format("{} starts above its last star", seed.id));
    }
  }
}

}  // namespace

Catalogue Catalogue::LoadEmbedded() {
  std::map<std::string, std::string, std::less<>> files;
  for (const EmbeddedFile& file : EmbeddedContent()) files.emplace(file.name, file.text);
  return FromTexts(files);
}

// Texts are parsed whatever their name, so a file this class does not read itself is still
// available through Document(). A syntax error is rethrown with the file's name in front.
Catalogue Catalogue::FromTexts(const std::map<std::string, std::string, std::less<>>& files) {
  Catalogue catalogue;
  for (const auto& [name, text] : files) {
    try {
      catalogue.documents_.emplace(name, json::parse(text));
    } catch (const json::exception& e) {
      throw std::runtime_error(fmt::format("{}: {}", name, e.what()));
    }
  }
  // Puts the file name before a reader's error, giving for example "configs.json: id 3 is used
  // twice". It catches std::exception, so JSON type errors and the readers' own errors are both
  // covered.
  const auto step = [](const char* name, auto&& read) {
    try {
      read();
    } catch (const std::exception& e) {
      throw std::runtime_error(fmt::format("{}: {}", name, e.what()));
    }
  };
  step("configs.json", [&] { catalogue.configs_ = ReadConfigs(Require(catalogue.documents_, "configs.json")); });
  step("islands.json", [&] { catalogue.islands_ = ReadIslands(Require(catalogue.documents_, "islands.json")); });
  step("starting_profile.json", [&] {
    catalogue.start_ = ReadStart(Require(catalogue.documents_, "starting_profile.json"), catalogue.islands_);
  });
  // This call is outside step because it reads from the whole document set, not one named file;
  // its exceptions pass on unchanged.
  catalogue.content_ = ReadGameContent(catalogue.documents_);
  // The profile gets a second pass because its ids and stars can be compared only once the content
  // exists.
  step("starting_profile.json", [&] { CheckStart(catalogue.start_, catalogue.content_, catalogue.documents_); });
  return catalogue;
}

std::optional<std::string> Catalogue::Config(std::string_view name) const {
  std::optional<std::string> value;
  // The scan goes on after a match so that the last one wins: entries holding "1" and then "2"
  // under one name give "2".
  for (const ConfigEntry& entry : configs_) {
    if (entry.name == name) value = entry.value;
  }
  return value;
}

std::int64_t Catalogue::ConfigInt(std::string_view name, std::int64_t fallback) const {
  auto text = Config(name);
  if (!text) return fallback;
  auto value = ParseInteger(*text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
  return value ? *value : fallback;
}

double Catalogue::ConfigNumber(std::string_view name, double fallback) const {
  auto text = Config(name);
  if (!text || text->empty()) return fallback;
  // The false argument makes bad JSON yield a discarded value instead of throwing. That value is
  // not a number, so "abc" gives the fallback while "1.5" gives 1.5.
  const json value = json::parse(*text, nullptr, false);
  return value.is_number() ? value.get<double>() : fallback;
}

std::int64_t Catalogue::ConfigMember(std::string_view name, std::string_view member, std::int64_t fallback) const {
  auto text = Config(name);
  if (!text) return fallback;
  const json value = json::parse(*text, nullptr, false);
  // This covers both text that is not JSON and JSON that is not an object. In {"COST": 20}, COST
  // gives 20; a member holding 2.5 or "20" gives the fallback.
  if (!value.is_object()) return fallback;
  auto it = value.find(member);
  return it != value.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

const nlohmann::json& Catalogue::Document(std::string_view fileName) const {
  // The null value is static so that the returned reference stays valid after the call.
  static const json kNone;
  auto it = documents_.find(fileName);
  return it == documents_.end() ? kNone : it->second;
}

}  // namespace localserver
