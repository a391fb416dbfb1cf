/*
 * Turns a set of parsed JSON documents into one GameContent and answers lookups on it.
 * ReadGameContent runs the readers in a fixed order; they fill the shared content and throw at the
 * first entry that breaks a rule, and the document's name is put before the message. An absent
 * document is skipped and leaves its part at the defaults. Order matters: cabin.json is read
 * before cabin_items.json, and rewards are checked once the documents are in. The lookups scan
 * vectors by id and return pointers into them, which hold only while those vectors stay unchanged.
 */
#include "local_server/families/Content.h"

#include "local_server/families/Levels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace localserver {
namespace {

using nlohmann::json;

// Ends reading with a message for whoever writes the content. Callers rely on it not returning:
// several use a pointer right after a null test that ends in Fault.
[[noreturn]] void Fault(const std::string& message) { throw std::runtime_error(message); }

// A missing key or a value that is not a number throws from the JSON library. ReadGameContent's
// `step` catches that like a Fault, so required keys need no test of their own.
int Int(const json& j, const char* key) { return j.at(key).get<int>(); }
// The fallback covers an absent key only. A key that is present with the wrong type, null
// included, still throws, so a mistyped value is not silently replaced.
int IntOr(const json& j, const char* key, int fallback) { return j.contains(key) ? j.at(key).get<int>() : fallback; }
std::string Text(const json& j, const char* key) { return j.at(key).get<std::string>(); }
std::string TextOr(const json& j, const char* key, const char* fallback = "") {
  return j.contains(key) ? j.at(key).get<std::string>() : std::string(fallback);
}
bool FlagOr(const json& j, const char* key, bool fallback) {
  return j.contains(key) ? j.at(key).get<bool>() : fallback;
}

// The type is tested because a loop over a JSON object would quietly walk its values. The
// reference points into `j`, so it must not outlive the document.
const json& ArrayAt(const json& j, const char* key) {
  const json& list = j.at(key);
  if (!list.is_array()) Fault(fmt::format("{} must be an array", key));
  return list;
}

// Absent means empty, but a value that is there and is not an array is still a fault. The static
// array gives the returned reference something lasting to point to.
const json& ArrayOrEmpty(const json& j, const char* key) {
  static const json kEmpty = json::array();
  if (!j.contains(key)) return kEmpty;
  return ArrayAt(j, key);
}

// Shared by rewards, recipe ingredients, parcels and harvests, so none of them can hold a zero or
// negative quantity.
ItemAmount ReadAmount(const json& j) {
  ItemAmount amount{Int(j, "id"), Int(j, "quantity")};
  if (amount.quantity <= 0) Fault(fmt::format("item {} has a quantity of {}", amount.id, amount.quantity));
  return amount;
}

std::vector<ItemAmount> ReadAmounts(const json& list) {
  // Repeated here because several callers pass a member straight from at(), without ArrayAt.
  if (!list.is_array()) Fault("an item list must be an array");
  std::vector<ItemAmount> amounts;
  for (const json& item : list) amounts.push_back(ReadAmount(item));
  return amounts;
}

std::vector<NamedCategory> ReadCategories(const json& list) {
  std::vector<NamedCategory> categories;
  std::set<int> seen;
  for (const json& c : list) {
    // A category without parent_id gets parent 0, the top level.
    NamedCategory category{Int(c, "id"), Text(c, "name"), IntOr(c, "parent_id", 0)};
    // Ids must be unique over the whole list, also between categories of different parents.
    if (!seen.insert(category.id).second) Fault(fmt::format("category {} is listed twice", category.id));
    categories.push_back(std::move(category));
  }
  return categories;
}

// `owner` is the id of the piece or staff member and is used for the message alone.
StarAttribute ReadAttribute(const json& j, int maxStar, int owner) {
  StarAttribute attribute;
  attribute.id = Int(j, "id");
  attribute.name = Text(j, "name");
  attribute.description = TextOr(j, "description");
  attribute.values = j.at("values").get<std::vector<double>>();
  // StarAttribute::At picks the value at star - 1, so the list has to be as long as there are
  // stars: max_star 3 needs exactly three values.
  if (static_cast<int>(attribute.values.size()) != maxStar) {
    Fault(fmt::format("{}: attribute {} needs one value per star ({})", owner, attribute.name, maxStar));
  }
  return attribute;
}

std::vector<StarAttribute> ReadAttributes(const json& j, int maxStar, int owner) {
  std::vector<StarAttribute> attributes;
  for (const json& a : ArrayOrEmpty(j, "attributes")) attributes.push_back(ReadAttribute(a, maxStar, owner));
  return attributes;
}

// FindById returns the first match, so a second entry with the same id could not be reached.
// Called once a list is complete; T needs an `id` member.
template <class T>
void RequireUniqueIds(const std::vector<T>& list, const char* what) {
  std::set<int> seen;
  for (const T& entry : list) {
    if (!seen.insert(entry.id).second) Fault(fmt::format("{} {} is listed twice", what, entry.id));
  }
}

// Linear search that returns null when nothing matches. The pointer goes into the vector, so
// adding to or moving the list makes it invalid.
template <class T>
const T* FindById(const std::vector<T>& list, int id) {
  for (const T& entry : list) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// Both numbers must match: an existing category under another parent is not enough. ReadShop uses
// this to keep recipes and ingredients in their own tabs.
bool HasCategory(const std::vector<NamedCategory>& categories, int id, int parentId) {
  for (const NamedCategory& c : categories) {
    if (c.id == id && c.parentId == parentId) return true;
  }
  return false;
}

// --- items.json ------------------------------------------------------------

void ReadShop(const json& doc, GameContent& content) {
  // Read before the items, because each item's category is checked against this list.
  content.shopCategories = ReadCategories(ArrayAt(doc, "categories"));
  // One reader serves the three arrays. The kind comes from the array an entry stands in, not from
  // the entry itself, and it decides which id range, category and extra rules apply.
  const auto readItems = [&](const char* key, ShopKind kind) {
    for (const json& j : ArrayAt(doc, key)) {
      ShopItem item;
      item.id = Int(j, "id");
      item.kind = kind;
      item.name = Text(j, "name");
      item.description = TextOr(j, "description");
      item.rarity = TextOr(j, "rarity", "common");
      item.catId = Int(j, "cat_id");
      item.unlockPrice = IntOr(j, "unlock_price", 0);
      item.upgradePrice = IntOr(j, "upgrade_price", 0);
      item.maxStar = IntOr(j, "max_star", 1);
      item.price = IntOr(j, "price", 0);
      item.level = IntOr(j, "level", 1);
      if (j.contains("ingredients")) item.ingredients = ReadAmounts(j.at("ingredients"));
      if (j.contains("star_levels")) item.starLevels = j.at("star_levels").get<std::vector<int>>();
      // Needed besides the next test, which would let an ingredient with a max_star above 1 carry
      // star levels.
      if (kind == ShopKind::Ingredient && !item.starLevels.empty()) {
        Fault(fmt::format("ingredient {} has star levels but no stars", item.id));
      }
      // The first star has no entry, so max_star 3 allows at most two star levels. Fewer are
      // accepted.
      if (static_cast<int>(item.starLevels.size()) > item.maxStar - 1) {
        Fault(fmt::format("item {} has more star levels than stars after the first", item.id));
      }
      // An id has to lie in its kind's range because other code tells the kind by the id alone:
      // CheckCrossReferences does so for ingredients when items.json is absent.
      const bool inRange = kind == ShopKind::Recipe       ? ids::IsRecipe(item.id)
                           : kind == ShopKind::Ingredient ? ids::IsIngredient(item.id)
                                                          : ids::IsSauce(item.id);
      if (!inRange) Fault(fmt::format("{} {} is outside its id range", key, item.id));
      if (item.maxStar < 1 || item.maxStar > 5) Fault(fmt::format("item {} has max_star {}", item.id, item.maxStar));
      if (item.unlockPrice < 0 || item.upgradePrice < 0 || item.price < 0) {
        Fault(fmt::format("item {} has a negative price", item.id));
      }
      // Recipe categories must have parent 1 and ingredient categories parent 2. Sauces have no
      // subcategories: their cat_id must be 3 itself, which is compared directly and not looked
      // up, so the 0 given here for them goes unused.
      const int parent = kind == ShopKind::Recipe ? 1 : kind == ShopKind::Ingredient ? 2 : 0;
      const bool categoryOk =
          kind == ShopKind::Sauce ? item.catId == 3 : HasCategory(content.shopCategories, item.catId, parent);
      if (!categoryOk) Fault(fmt::format("item {} has category {}, not one of its tab", item.id, item.catId));
      if (kind == ShopKind::Recipe && item.ingredients.empty()) {
        Fault(fmt::format("recipe {} takes no ingredients", item.id));
      }
      content.shopItems.push_back(std::move(item));
    }
  };
  // The three arrays are required, though they may be empty. The calls also fix the order in
  // shopItems: recipes, ingredients, sauces.
  readItems("recipes", ShopKind::Recipe);
  readItems("ingredients", ShopKind::Ingredient);
  readItems("sauces", ShopKind::Sauce);
  // One id space for the three kinds, since FindShopItem searches them together.
  RequireUniqueIds(content.shopItems, "item");
  // A second pass, because recipes are read before the ingredients they name. A recipe that takes
  // another recipe or a sauce is refused here.
  for (const ShopItem& item : content.shopItems) {
    for (const ItemAmount& need : item.ingredients) {
      const ShopItem* ingredient = FindById(content.shopItems, need.id);
      if (ingredient == nullptr || ingredient->kind != ShopKind::Ingredient) {
        Fault(fmt::format("recipe {} takes {}, which is not an ingredient", item.id, need.id));
      }
    }
  }
}

// --- furniture.json ----------------------------------------------------------

void ReadFurniture(const json& doc, GameContent& content) {
  for (const json& c : ArrayAt(doc, "categories")) {
    content.furnitureCategories.push_back({Int(c, "id"), Text(c, "name"), IntOr(c, "parent_id", 0), Text(c, "place")});
  }
  // Done before the pieces are read, so that the category lookup below has one possible answer.
  RequireUniqueIds(content.furnitureCategories, "category");
  // An object keyed by place. Pieces that share a place get the same list of styles, each with ids
  // of its own.
  const json& placeStyles = doc.at("styles");
  for (const json& j : ArrayAt(doc, "pieces")) {
    FurniturePiece piece;
    piece.id = Int(j, "id");
    piece.name = Text(j, "name");
    piece.description = TextOr(j, "description");
    piece.catId = Int(j, "cat_id");
    piece.unlockPrice = IntOr(j, "unlock_price", 0);
    piece.upgradePrice = IntOr(j, "upgrade_price", 0);
    piece.maxStar = IntOr(j, "max_star", 1);
    piece.level = IntOr(j, "level", 1);
    if (!ids::IsFurniture(piece.id)) Fault(fmt::format("piece {} is outside the furniture ids", piece.id));
    if (piece.maxStar < 1 || piece.maxStar > 5) Fault(fmt::format("piece {} has max_star {}", piece.id, piece.maxStar));
    const FurnitureCategory* category = FindById(content.furnitureCategories, piece.catId);
    if (category == nullptr) Fault(fmt::format("piece {} has an unknown category {}", piece.id, piece.catId));
    // The place is taken from the category, so a piece does not state it and cannot contradict it.
    // It then selects the list of styles below.
    piece.place = category->place;
    if (j.contains("incentive")) piece.incentive = j.at("incentive").get<std::vector<int>>();
    // Incentives may be left out altogether. If given, there must be one for each star, as
    // IncentiveAt picks by star.
    if (!piece.incentive.empty() && static_cast<int>(piece.incentive.size()) != piece.maxStar) {
      Fault(fmt::format("piece {} needs one incentive per star", piece.id));
    }
    piece.attributes = ReadAttributes(j, piece.maxStar, piece.id);
    // Styles are numbered from 1 in document order, so moving one within its list changes the ids
    // of the styles it passes.
    int position = 0;
    for (const json& s : ArrayAt(placeStyles, piece.place.c_str())) {
      ++position;
      // The second style of piece 231 gets id 231 * 100 + 2 = 23102. FindFurnitureOfStyle undoes
      // this by dividing by 100, which works for up to 99 styles to a place. The first style costs
      // 0 and its price is not read; later ones must state theirs.
      piece.styles.push_back({piece.id * 100 + position, Text(s, "name"), TextOr(s, "description"),
                              position == 1 ? 0 : Int(s, "price"), IntOr(s, "incentive_bonus", 0)});
    }
    // Catches a place whose list of styles is empty.
    if (piece.styles.empty()) Fault(fmt::format("piece {} has no style", piece.id));
    content.furniture.push_back(std::move(piece));
  }
  RequireUniqueIds(content.furniture, "piece");
}

// --- staff.json, customers.json ------------------------------------------------

void ReadStaff(const json& doc, GameContent& content) {
  // This document is the list itself, so there is no key to hand to ArrayAt.
  if (!doc.is_array()) Fault("the staff must be an array");
  for (const json& j : doc) {
    StaffMember member;
    member.id = Int(j, "id");
    member.name = Text(j, "name");
    member.role = Text(j, "role");
    member.description = TextOr(j, "description");
    member.image = TextOr(j, "image");
    member.specialEffect = TextOr(j, "special_effect_description");
    // Required here, while shop items and furniture fall back to 0.
    member.upgradePrice = Int(j, "upgrade_price");
    member.maxStar = IntOr(j, "max_star", 1);
    member.level = IntOr(j, "level", 1);
    // Checked before the attributes, whose expected number of values is maxStar.
    if (member.maxStar < 1 || member.maxStar > 5)
      Fault(fmt::format("staff {} has max_star {}", member.id, member.maxStar));
    member.attributes = ReadAttributes(j, member.maxStar, member.id);
    content.staff.push_back(std::move(member));
  }
  RequireUniqueIds(content.staff, "staff member");
}

// A customer whose shells are claimed says how fast it drops them; the act's
// interval may be one of its own attributes, so the two cannot drift apart.
ShellDrops ReadDrops(const json& j, const Customer& customer) {
  // ReadCustomers calls this for a claim_shell above zero, which makes "drops" a required part of
  // such a customer.
  if (!j.contains("drops")) Fault(fmt::format("customer {} drops shells but not how fast", customer.id));
  const json& d = j.at("drops");
  ShellDrops drops;
  drops.perAct = Int(d, "per_act");
  drops.firstActAtOnce = FlagOr(d, "first_act_at_once", false);
  if (d.contains("act_seconds_attribute")) {
    const std::string name = Text(d, "act_seconds_attribute");
    // AttributeValue gives an empty text for an unknown name, and std::stod throws on that as it
    // does on words. Both cases end in one message that names the customer. Text after a leading
    // number is ignored: "12 s" reads as 12.
    try {
      drops.actSeconds = std::stod(customer.AttributeValue(name));
    } catch (const std::exception&) {
      Fault(fmt::format("customer {} has no number in its attribute {}", customer.id, name));
    }
  } else {
    drops.actSeconds = d.at("act_seconds").get<double>();
  }
  // Written as !(x > 0) so that NaN is refused too, which std::stod can return. The interval is a
  // divisor further down.
  if (drops.perAct <= 0 || !(drops.actSeconds > 0)) {
    Fault(fmt::format("customer {} drops {} shells every {} seconds", customer.id, drops.perAct, drops.actSeconds));
  }
  // A customer whose act lasts its own attribute's seconds drops no more in
  // a visit than that time holds.
  if (d.contains("acts_within_attribute")) {
    const std::string name = Text(d, "acts_within_attribute");
    double seconds = 0;
    try {
      seconds = std::stod(customer.AttributeValue(name));
    } catch (const std::exception&) {
      Fault(fmt::format("customer {} has no number in its attribute {}", customer.id, name));
    }
    if (!(seconds > 0)) Fault(fmt::format("customer {} acts for {} seconds", customer.id, seconds));
    // The acts that fit in the time, plus the one made on arrival. With 20 seconds and an act
    // every 6, floor(3.33) gives 3, or 4 when the first act comes at once.
    drops.mostActsPerVisit =
        (drops.firstActAtOnce ? 1 : 0) + static_cast<int>(std::floor(seconds / drops.actSeconds));
  }
  return drops;
}

// Nothing here has a fallback: the six settings must be present once the document is.
void ReadShellClaims(const json& doc, GameContent& content) {
  ShellClaimRules& rules = content.shellClaims;
  rules.specialFirstArrivalSeconds = doc.at("special_first_arrival_seconds").get<double>();
  rules.restaurantVisitsPerCustomer = Int(doc, "restaurant_visits_per_customer");
  rules.kitchenFirstDropSeconds = doc.at("kitchen_first_drop_seconds").get<double>();
  rules.promotePressSeconds = doc.at("promote_press_seconds").get<double>();
  rules.promotePeriodShare = doc.at("promote_period_share").get<double>();
  rules.specialVisitsAtOnce = Int(doc, "special_visits_at_once");
  // Zero is accepted for these four.
  if (rules.specialFirstArrivalSeconds < 0 || rules.restaurantVisitsPerCustomer < 0 ||
      rules.kitchenFirstDropSeconds < 0 || rules.promotePeriodShare < 0) {
    Fault("the claim's times and counts cannot be negative");
  }
  // Stricter than the group above: zero is refused for both, and NaN for the time between presses.
  if (!(rules.promotePressSeconds > 0) || rules.specialVisitsAtOnce < 1) {
    Fault("promote presses need a time between them and special customers at least one visit");
  }
}

// The values are read in 64 bits, and the upper limits below bound what can be computed from them.
void ReadOfflineEarnings(const json& doc, GameContent& content) {
  OfflineEarningRules& rules = content.offlineEarnings;
  rules.awaySeconds = doc.at("away_seconds").get<std::int64_t>();
  rules.shellsPerHour = doc.at("shells_per_hour").get<std::int64_t>();
  rules.shellsPerHourPerLevel = doc.at("shells_per_hour_per_level").get<std::int64_t>();
  rules.mostHours = doc.at("most_hours").get<std::int64_t>();
  if (rules.awaySeconds < 0 || rules.shellsPerHour < 0 || rules.shellsPerHourPerLevel < 0 || rules.mostHours < 0) {
    Fault("the offline earnings' times and rates cannot be negative");
  }
  // 24 * 365 = 8,760 hours.
  if (rules.mostHours > 24 * 365) Fault("offline earnings count at most a year");
  // At the highest base rate the longest time comes to 1,000,000,000 * 8,760 = 8,760,000,000,000
  // shells, beyond 32 bits but far inside 64.
  if (rules.shellsPerHour > 1'000'000'000 || rules.shellsPerHourPerLevel > 1'000'000) {
    Fault("the offline earnings' hourly rate is out of range");
  }
}

void ReadCustomers(const json& doc, GameContent& content) {
  if (!doc.is_array()) Fault("the customers must be an array");
  for (const json& j : doc) {
    Customer customer;
    customer.id = Int(j, "id");
    customer.name = Text(j, "name");
    customer.type = Text(j, "type");
    customer.description = TextOr(j, "description");
    customer.troublemaker = FlagOr(j, "troublemaker", false);
    // 0 means that no shells are claimed from this customer; a "drops" entry is then not read at
    // all.
    customer.claimShell = IntOr(j, "claim_shell", 0);
    customer.rewardsPerDay = IntOr(j, "rewards_per_day", 0);
    if (j.contains("parcel")) customer.parcel = ReadAmounts(j.at("parcel"));
    // A closed pair of values, compared exactly, capitals included.
    if (customer.type != "normal" && customer.type != "special") {
      Fault(fmt::format("customer {} has the type {}", customer.id, customer.type));
    }
    for (const json& a : ArrayOrEmpty(j, "attributes")) {
      // A string is taken as it stands, because dump() would put quotes round it and ReadDrops
      // could not read the number. Other values use dump(): 2.5 becomes "2.5" and true becomes
      // "true".
      const json& value = a.at("value");
      // Attribute values travel as text; authored JSON values are written out.
      customer.attributes.push_back({Int(a, "id"), Text(a, "name"), TextOr(a, "description"),
                                     value.is_string() ? value.get<std::string>() : value.dump()});
    }
    // Has to follow the attribute loop, since ReadDrops looks up the customer's attributes by
    // name.
    if (customer.claimShell > 0) customer.drops = ReadDrops(j, customer);
    content.customers.push_back(std::move(customer));
  }
  RequireUniqueIds(content.customers, "customer");
}

// --- islands.json (harvests and stores) ------------------------------------------

std::vector<StoreOffer> ReadOffers(const json& list) {
  std::vector<StoreOffer> offers;
  for (const json& o : list) {
    StoreOffer offer{Int(o, "id"), Int(o, "quantity"), Int(o, "price")};
    // An offer may cost nothing, but it must hold at least one item.
    if (offer.quantity <= 0 || offer.price < 0) Fault(fmt::format("store offer {} is not for sale", offer.id));
    offers.push_back(offer);
  }
  return offers;
}

void ReadIslandPlans(const json& doc, GameContent& content) {
  for (const json& j : doc) {
    IslandPlan plan;
    plan.id = Int(j, "id");
    plan.name = Text(j, "name");
    plan.type = Text(j, "type");
    // Harvest and store are both optional, and an island may have neither. Their fields stay empty
    // then, and CheckCrossReferences tests for that before using them.
    if (j.contains("harvest")) {
      const json& h = j.at("harvest");
      HarvestPlan harvest;
      harvest.common = ReadAmounts(ArrayAt(h, "common"));
      if (h.contains("rare")) harvest.rare = ReadAmount(h.at("rare"));
      // A third is the default; 1 is the smallest value accepted.
      harvest.rareEvery = IntOr(h, "rare_every", 3);
      harvest.fish = IntOr(h, "fish", 0);
      if (harvest.rareEvery < 1) Fault(fmt::format("island {}: rare_every must be at least 1", plan.id));
      // 0 stands for no fish. Here just the id range is tested; whether that kind of fish exists
      // is checked at the end, because fish.json is read after this document.
      if (harvest.fish != 0 && !ids::IsFish(harvest.fish))
        Fault(fmt::format("island {}: {} is not a fish", plan.id, harvest.fish));
      plan.harvest = std::move(harvest);
    }
    if (j.contains("store")) {
      const json& s = j.at("store");
      StorePlan store;
      store.specials = ReadOffers(ArrayAt(s, "specials"));
      store.normals = ReadOffers(ArrayAt(s, "normals"));
      store.specialSlots = Int(s, "special_slots");
      store.normalSlots = Int(s, "normal_slots");
      store.refreshHours = IntOr(s, "refresh_hours", 6);
      // Slots may run from 0 to the number of offers in the same list: four specials allow 0 to 4
      // special slots. The refresh period must be at least one hour.
      if (store.specialSlots < 0 || store.specialSlots > static_cast<int>(store.specials.size()) ||
          store.normalSlots < 0 || store.normalSlots > static_cast<int>(store.normals.size()) ||
          store.refreshHours < 1) {
        Fault(fmt::format("island {}: the store has more slots than offers", plan.id));
      }
      plan.store = std::move(store);
    }
    // The type and the parts must agree: a harvest bars the type "store", and a store requires it.
    if (plan.harvest && plan.type == "store") Fault(fmt::format("island {} is a store and has a harvest", plan.id));
    if (plan.store && plan.type != "store") Fault(fmt::format("island {} has a store but is not one", plan.id));
    content.islands.push_back(std::move(plan));
  }
}

// --- attendance.json, gift_codes.json, premium_shop.json -------------------------------

void ReadAttendance(const json& doc, GameContent& content) {
  AttendancePlan& plan = content.attendance;
  plan.makeupsPerWeek = Int(doc, "makeups_per_week");
  plan.backgroundId = IntOr(doc, "background_id", 0);
  std::set<int> days;
  for (const json& j : ArrayAt(doc, "days")) {
    AttendanceDay day{Int(j, "day"), ReadAmount(j.at("reward")), TextOr(j, "image"), TextOr(j, "rarity", "common")};
    // insert() reports false for a day already seen. With the range 1 to 7 and the count of seven
    // below, this proves that each day is there exactly once.
    if (day.day < 1 || day.day > 7 || !days.insert(day.day).second)
      Fault(fmt::format("day {} is not a new weekday", day.day));
    plan.days.push_back(std::move(day));
  }
  if (days.size() != 7) Fault("the calendar needs one reward for each of the seven days");
  // After sorting, the reward for day d stands at index d - 1, whatever the order in the document.
  std::sort(plan.days.begin(), plan.days.end(),
            [](const AttendanceDay& a, const AttendanceDay& b) { return a.day < b.day; });
}

void ReadGiftCodes(const json& doc, GameContent& content) {
  if (!doc.is_array()) Fault("the gift codes must be an array");
  std::set<std::string> seen;
  for (const json& j : doc) {
    GiftCode code;
    code.code = Text(j, "code");
    // Without this key expiresAt stays unset.
    if (j.contains("expires_at")) code.expiresAt = j.at("expires_at").get<std::int64_t>();
    code.rewards = ReadAmounts(ArrayAt(j, "rewards"));
    std::string key = code.code;
    // Duplicates are found on an upper-case copy, so "Cake" and "CAKE" clash, while the stored
    // code keeps its own writing. Only the letters a to z are changed.
    for (char& c : key) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // Spaces and tabs are refused anywhere in the code, not just at its ends.
    if (key.empty() || key.find_first_of(" \t") != std::string::npos)
      Fault(fmt::format("gift code '{}' is not a word", code.code));
    if (code.rewards.empty()) Fault(fmt::format("gift code {} gives nothing", code.code));
    if (!seen.insert(key).second) Fault(fmt::format("gift code {} is listed twice", code.code));
    content.giftCodes.push_back(std::move(code));
  }
}

void ReadPremiumShop(const json& doc, GameContent& content) {
  content.premiumCategories = ReadCategories(ArrayAt(doc, "categories"));
  for (const json& j : ArrayAt(doc, "packages")) {
    PremiumPackage p;
    p.id = Int(j, "id");
    p.catId = Int(j, "cat_id");
    p.productId = Text(j, "product_id");
    p.name = Text(j, "name");
    p.description = TextOr(j, "description");
    p.priceMoney = TextOr(j, "price_money");
    p.pricePearl = IntOr(j, "price_pearl", 0);
    p.priceShell = IntOr(j, "price_shell", 0);
    p.isFree = FlagOr(j, "is_free", false);
    p.isSpecial = FlagOr(j, "is_special", false);
    p.purchaseLimit = IntOr(j, "purchase_limit", 0);
    p.purchaseLimitType = TextOr(j, "purchase_limit_type");
    p.purchaseLimitReach = TextOr(j, "purchase_limit_reach");
    p.rewards = ReadAmounts(ArrayAt(j, "rewards"));
    // A category of either level will do; unlike in the shop, the parent is not looked at.
    if (FindById(content.premiumCategories, p.catId) == nullptr)
      Fault(fmt::format("package {} has an unknown category", p.id));
    if (p.rewards.empty()) Fault(fmt::format("package {} gives nothing", p.id));
    if (p.pricePearl < 0 || p.priceShell < 0) Fault(fmt::format("package {} has a negative price", p.id));
    static const std::set<std::string> kLimitTypes = {"", "once", "daily", "weekly", "monthly"};
    // The limit and its period must come together. A limit of 3 with "daily" passes; a limit of 3
    // without a period, or "daily" with a limit of 0, is refused.
    if (!kLimitTypes.count(p.purchaseLimitType) || (p.purchaseLimit > 0) != !p.purchaseLimitType.empty()) {
      Fault(fmt::format("package {} has a limit without a period (or the other way round)", p.id));
    }
    content.premiumPackages.push_back(std::move(p));
  }
  RequireUniqueIds(content.premiumPackages, "package");
}

// --- missions.json, mini_games.json --------------------------------------------------

const std::set<std::string>& MissionTypes() {
  // The closed list that ReadMissions accepts, built once on first use. The names must match those
  // given to CountMission: the cabin shop's Buy passes "purchase".
  static const std::set<std::string> kTypes = {
      "clean_up_trash", "play_mini_game",     "watch_ad",       "chase",    "interact",
      "login",          "promote_restaurant", "serve_customer", "purchase", "harvested"};
  return kTypes;
}

// Called separately for tasks and achievements, so ids are unique within one list, and a task may
// share its id with an achievement.
std::vector<Mission> ReadMissions(const json& list) {
  std::vector<Mission> missions;
  for (const json& j : list) {
    Mission m;
    m.id = Int(j, "id");
    m.type = Text(j, "type");
    m.name = Text(j, "name");
    m.description = TextOr(j, "description");
    m.target = Int(j, "target");
    m.reward = ReadAmount(j.at("reward"));
    if (!MissionTypes().count(m.type)) Fault(fmt::format("mission {} has the unknown type {}", m.id, m.type));
    // A target below 1 would be reached before anything was done.
    if (m.target < 1) Fault(fmt::format("mission {} has no target", m.id));
    missions.push_back(std::move(m));
  }
  RequireUniqueIds(missions, "mission");
  return missions;
}

void ReadMiniGames(const json& doc, GameContent& content) {
  if (!doc.is_array()) Fault("the mini-games must be an array");
  // Stands outside the loop because star reward ids must be unique over the games together, not
  // just within one.
  std::set<int> starRewardIds;
  for (const json& j : doc) {
    MiniGame game;
    game.id = Int(j, "id");
    game.name = Text(j, "name");
    game.description = TextOr(j, "description");
    game.level = IntOr(j, "level", 1);
    game.levels = Int(j, "levels");
    game.needsFish = FlagOr(j, "needs_fish", false);
    game.tutorialRounds = IntOr(j, "tutorial_rounds", 0);
    game.shortestRoundSeconds = IntOr(j, "shortest_round_seconds", 0);
    if (game.shortestRoundSeconds < 0) Fault(fmt::format("mini-game {} has a round of negative length", game.id));
    if (game.tutorialRounds < 0) Fault(fmt::format("mini-game {} has a negative number of tutorial rounds", game.id));
    // The outer index is the star count less one: entry 0 is for one star, entry 2 for three. A
    // list for a star may be empty, but the three lists must be there.
    for (const json& rewards : ArrayAt(j, "rewards_by_star")) game.rewardsByStar.push_back(ReadAmounts(rewards));
    if (game.rewardsByStar.size() != 3)
      Fault(fmt::format("mini-game {} needs rewards for one, two and three stars", game.id));
    if (game.levels < 1) Fault(fmt::format("mini-game {} has no level", game.id));
    for (const json& s : ArrayOrEmpty(j, "star_rewards")) {
      StarReward reward{Int(s, "id"), Int(s, "star"), ReadAmount(s.at("reward"))};
      if (!starRewardIds.insert(reward.id).second) Fault(fmt::format("star reward {} is listed twice", reward.id));
      // Star rewards are optional, and their order in the document is kept.
      game.starRewards.push_back(reward);
    }
    content.miniGames.push_back(std::move(game));
  }
  RequireUniqueIds(content.miniGames, "mini-game");
}

// --- fish.json, gachapon.json, cabin.json ------------------------------------------------

void ReadFish(const json& doc, GameContent& content) {
  // Both settings are required here; the tutorial fish can be checked only after the kinds below
  // have been read.
  content.fishRestHours = Int(doc, "rest_hours");
  content.tutorialFish = Int(doc, "tutorial_fish");
  for (const json& j : ArrayAt(doc, "kinds")) {
    FishKind kind{Int(j, "id"), Text(j, "name"), TextOr(j, "description"), j.at("speeds").get<std::vector<double>>()};
    if (!ids::IsFish(kind.id)) Fault(fmt::format("fish {} is outside the fish ids", kind.id));
    // The number of speeds is free as long as there is one.
    if (kind.speeds.empty()) Fault(fmt::format("fish {} has no speed", kind.id));
    content.fishKinds.push_back(std::move(kind));
  }
  RequireUniqueIds(content.fishKinds, "fish");
  if (FindById(content.fishKinds, content.tutorialFish) == nullptr) Fault("the tutorial fish is not a fish kind");
  if (content.fishRestHours < 0) Fault("rest_hours is negative");
}

void ReadGachapon(const json& doc, GameContent& content) {
  // Accessories are read before the prizes, which may name them.
  for (const json& j : ArrayAt(doc, "accessories")) {
    content.accessories.push_back({Int(j, "id"), Text(j, "name"), TextOr(j, "description"), TextOr(j, "image"),
                                   TextOr(j, "rarity", "common"), Int(j, "staff_id")});
  }
  RequireUniqueIds(content.accessories, "accessory");
  // A prize states both a type and an item id. For currencies the two say the same thing, so this
  // table makes sure that they agree: type "pearl" with the shell's id is refused.
  static const std::map<std::string, int> kCurrencyOfType = {{"shell", ids::kShell},
                                                             {"pearl", ids::kPearl},
                                                             {"gachapon_token", ids::kGachaponToken},
                                                             {"ticket", ids::kTicket},
                                                             {"skip_ad_ticket", ids::kSkipAdTicket}};
  for (const json& j : ArrayAt(doc, "prizes")) {
    GachaponPrize prize{Text(j, "type"), Int(j, "item_id"), IntOr(j, "quantity", 1), Int(j, "weight")};
    // Weights must be positive, so together with the test for an empty list below the weights of
    // the prizes add up to more than zero.
    if (prize.weight <= 0 || prize.quantity <= 0) Fault(fmt::format("prize {} can never be drawn", prize.itemId));
    if (prize.type == "accessory") {
      if (FindById(content.accessories, prize.itemId) == nullptr)
        Fault(fmt::format("prize {} is not an accessory", prize.itemId));
    } else {
      // Types missing from the table are refused as well, so "accessory" and the five currencies
      // are the possible types.
      auto it = kCurrencyOfType.find(prize.type);
      if (it == kCurrencyOfType.end() || it->second != prize.itemId) {
        Fault(fmt::format("prize {} does not match its type {}", prize.itemId, prize.type));
      }
    }
    content.prizes.push_back(std::move(prize));
  }
  if (content.prizes.empty()) Fault("there is no prize");
}

// cabin.json: the rooms, the shop's categories (one per theme) and what a
// cabin owns from the start; the items themselves come from the client's
// own catalogue, cabin_items.json, so that both sell the same furniture.
struct CabinPlan {
  // Added to an item's type to get its category id: type 1 with the offset 69 belongs to category
  // 70.
  int themeOffset = 69;
  // Given to the items marked isLimit; the cabin's Buy compares it with the number owned.
  int limit = 2;
  // Item id to quantity. Built-in pieces are added on top of what is stored, while start items are
  // stored once when the cabin is set up.
  std::map<int, int> builtIn;
  std::map<int, int> start;
};

void ReadCabin(const json& doc, GameContent& content, CabinPlan& plan) {
  // The order matters: SetUpCabin gives the first room without payment, and UnlockRoom sells the
  // rest one after the other.
  for (const json& j : ArrayAt(doc, "rooms")) content.cabinRooms.push_back({Int(j, "item_id"), IntOr(j, "price", 0)});
  // An empty list is what the cabin routes take for "there is no cabin", so a document that is
  // present must name a room.
  if (content.cabinRooms.empty()) Fault("the cabin has no room");
  content.cabinCategories = ReadCategories(ArrayAt(doc, "categories"));
  plan.themeOffset = IntOr(doc, "theme_category_offset", 69);
  plan.limit = IntOr(doc, "floor_and_wallpaper_limit", 2);
  // Repeated ids do not add up: the later entry replaces the earlier one.
  for (const json& j : ArrayOrEmpty(doc, "built_in")) plan.builtIn[Int(j, "id")] = Int(j, "quantity");
  for (const json& j : ArrayOrEmpty(doc, "start_items")) plan.start[Int(j, "id")] = Int(j, "quantity");
  if (doc.contains("tutorial_gift")) {
    const json& gift = doc.at("tutorial_gift");
    // The id can be checked only in ReadCabinItems, once the items are known.
    content.cabinTutorialGift = {Int(gift, "id"), Int(gift, "quantity")};
    if (content.cabinTutorialGift.quantity < 1) Fault("the cabin tutorial's gift holds nothing");
  }
}

void ReadCabinItems(const json& doc, GameContent& content, const CabinPlan& plan) {
  for (const json& j : ArrayAt(doc, "itemAll")) {
    const json& grid = j.at("gridSize");
    // The fields follow the order of CabinItem's members, so a change there must be made here too.
    // The style name is left empty and filled in below from the category.
    CabinItem item{Int(j, "id"),
                   Text(j, "name"),
                   Int(j, "type") + plan.themeOffset,
                   Int(j, "itemId"),
                   "",
                   Int(j, "costInShell"),
                   TextOr(j, "description"),
                   fmt::format("{}x{}", grid.at("x").get<double>(), grid.at("y").get<double>()),
                   0};
    // The computed category must exist, so a wrong theme_category_offset shows up at the first
    // item that falls outside the list.
    const NamedCategory* category = FindById(content.cabinCategories, item.catId);
    if (category == nullptr) Fault(fmt::format("cabin item {} has an unknown theme", item.id));
    if (item.price < 0) Fault(fmt::format("cabin item {} has a negative price", item.id));
    // The theme's name serves as the style name, which the cabin's furniture list compares with
    // its `style` parameter.
    item.styleName = category->name;
    if (j.value("isLimit", false)) item.limit = plan.limit;
    // Items absent from the plan keep the defaults of CabinItem.
    if (auto it = plan.builtIn.find(item.id); it != plan.builtIn.end()) item.builtIn = it->second;
    if (auto it = plan.start.find(item.id); it != plan.start.end()) item.startQuantity = it->second;
    content.cabinItems.push_back(std::move(item));
  }
  RequireUniqueIds(content.cabinItems, "cabin item");
  // The loop above goes through the items and would pass over a planned id that matches none of
  // them. This turns such a misspelt id into a fault.
  for (const auto* ids : {&plan.builtIn, &plan.start}) {
    for (const auto& [id, quantity] : *ids) {
      if (content.FindCabinItem(id) == nullptr) Fault(fmt::format("cabin.json names {}, which is not cabin furniture", id));
    }
  }
  // An id of 0 means that no gift was given in cabin.json.
  if (content.cabinTutorialGift.id != 0 && content.FindCabinItem(content.cabinTutorialGift.id) == nullptr) {
    Fault(fmt::format("cabin.json's tutorial gift {} is not cabin furniture", content.cabinTutorialGift.id));
  }
}

// Rewards name items of other files, so they are checked once all are read;
// an item whose file is missing is taken on trust.
using Grantable = std::function<bool(int)>;

// `file` appears in the message alone. An empty list passes; the readers decide where that is
// allowed.
void CheckRewards(const std::string& file, const std::vector<ItemAmount>& rewards, const Grantable& grantable) {
  for (const ItemAmount& reward : rewards) {
    if (!grantable(reward.id)) Fault(fmt::format("{}: {} is not an item a player can be given", file, reward.id));
  }
}

// Runs after the readers and adds nothing to the content. It covers links between documents that
// are read at different steps.
void CheckCrossReferences(const Documents& documents, const GameContent& content) {
  const auto present = [&](const char* name) { return documents.count(name) > 0; };
  const bool haveItems = present("items.json");
  const bool haveFish = present("fish.json");
  // The lambda holds references to the locals above, so it is usable only within this function.
  const Grantable grantable = [&](int id) {
    // Ingredients and fish are recognised by their id range, which works without their documents.
    // Currencies need no document, and other ids go to IsGrantable.
    if (ids::IsIngredient(id) && !haveItems) return true;
    if (ids::IsFish(id) && !haveFish) return true;
    return content.IsGrantable(id);
  };
  for (const Customer& c : content.customers) CheckRewards("customers.json", c.parcel, grantable);
  for (const IslandPlan& island : content.islands) {
    if (island.harvest) {
      CheckRewards("islands.json", island.harvest->common, grantable);
      // A single reward is wrapped in a list so that the same check serves.
      if (island.harvest->rare) CheckRewards("islands.json", {*island.harvest->rare}, grantable);
      // ReadIslandPlans has already tested the range; this adds that the kind is one from
      // fish.json.
      if (island.harvest->fish != 0 && !grantable(island.harvest->fish)) {
        Fault(fmt::format("islands.json: fish {} is not a fish kind", island.harvest->fish));
      }
    }
    if (island.store) {
      for (const auto* offers : {&island.store->specials, &island.store->normals}) {
        for (const StoreOffer& offer : *offers) {
          const ShopItem* item = content.FindShopItem(offer.id);
          // Narrower than the check for rewards: a currency or a fish can be given as a reward but
          // not sold as an offer.
          if (haveItems && (item == nullptr || item->kind != ShopKind::Ingredient)) {
            Fault(fmt::format("islands.json: store offer {} is not an ingredient", offer.id));
          }
        }
      }
    }
  }
  for (const AttendanceDay& day : content.attendance.days) CheckRewards("attendance.json", {day.reward}, grantable);
  for (const GiftCode& code : content.giftCodes) CheckRewards("gift_codes.json", code.rewards, grantable);
  for (const PremiumPackage& p : content.premiumPackages) CheckRewards("premium_shop.json", p.rewards, grantable);
  // The two mission lists share one loop, and their messages name the same document.
  for (const auto* missions : {&content.tasks, &content.achievements}) {
    for (const Mission& m : *missions) CheckRewards("missions.json", {m.reward}, grantable);
  }
  for (const MiniGame& game : content.miniGames) {
    for (const auto& rewards : game.rewardsByStar) CheckRewards("mini_games.json", rewards, grantable);
    for (const StarReward& s : game.starRewards) CheckRewards("mini_games.json", {s.reward}, grantable);
  }
  for (const Accessory& a : content.accessories) {
    // Without staff.json the wearer cannot be looked up, so the accessory is accepted as it is.
    if (present("staff.json") && content.FindStaff(a.staffId) == nullptr) {
      Fault(fmt::format("gachapon.json: accessory {} is worn by an unknown staff member", a.id));
    }
  }
}

}  // namespace

// Below the first star the value is 0, and past the last one it stays at the last. With values 10,
// 12 and 15, star 2 gives 12, star 7 gives 15 and star 0 gives 0.
double StarAttribute::At(int star) const {
  if (star < 1 || values.empty()) return 0;
  return values[static_cast<std::size_t>(std::min<int>(star, static_cast<int>(values.size())) - 1)];
}

const FurnitureStyle* FurniturePiece::Style(int styleId) const { return FindById(styles, styleId); }

// The first attribute with the name counts. An unknown name gives 0, which a caller cannot tell
// from a real value of 0.
double FurniturePiece::AttributeAt(std::string_view attributeName, int star) const {
  for (const StarAttribute& attribute : attributes) {
    if (attribute.name == attributeName) return attribute.At(star);
  }
  return 0;
}

// Unlike StarAttribute::At, a star below 1 counts as 1 here. With incentives 5 and 8, star 3 and a
// style bonus of 2, the result is 8 + 2 = 10. A piece without incentives gives 0 even if the style
// has a bonus, and a null style adds nothing.
int FurniturePiece::IncentiveAt(int star, const FurnitureStyle* style) const {
  if (incentive.empty()) return 0;
  const int index = std::clamp(star, 1, static_cast<int>(incentive.size())) - 1;
  return incentive[static_cast<std::size_t>(index)] + (style != nullptr ? style->incentiveBonus : 0);
}

// The loop runs to the end, so the last attribute of that name counts, not the first as in
// FurniturePiece::AttributeAt. An empty text means that none was found, or that its value is
// empty.
std::string Customer::AttributeValue(std::string_view attributeName) const {
  std::string value;
  for (const TextAttribute& a : attributes) {
    if (a.name == attributeName) value = a.value;
  }
  return value;
}

const ShopItem* GameContent::FindShopItem(int id) const { return FindById(shopItems, id); }
const FurniturePiece* GameContent::FindFurniture(int id) const { return FindById(furniture, id); }
const StaffMember* GameContent::FindStaff(int id) const { return FindById(staff, id); }
const Customer* GameContent::FindCustomer(int id) const { return FindById(customers, id); }
const IslandPlan* GameContent::FindIsland(int id) const { return FindById(islands, id); }
const PremiumPackage* GameContent::FindPremiumPackage(int id) const { return FindById(premiumPackages, id); }
const MiniGame* GameContent::FindMiniGame(int id) const { return FindById(miniGames, id); }
const FishKind* GameContent::FindFishKind(int id) const { return FindById(fishKinds, id); }
const Accessory* GameContent::FindAccessory(int id) const { return FindById(accessories, id); }
const CabinItem* GameContent::FindCabinItem(int id) const { return FindById(cabinItems, id); }

// Style 23102 leads to piece 231. The style itself is then looked up as well, because 23199 also
// divides to 231 without having to exist. The answer is the piece, and the caller gets the style
// from it with Style().
const FurniturePiece* GameContent::FindFurnitureOfStyle(int styleId) const {
  const FurniturePiece* piece = FindFurniture(styleId / 100);
  return piece != nullptr && piece->Style(styleId) != nullptr ? piece : nullptr;
}

// Currencies have fixed names and come first, so they have a name even with no document read. The
// other lists are tried in turn, and an unknown id still gives a text, such as "Item 7".
std::string GameContent::ItemName(int id) const {
  switch (id) {
    case ids::kShell:
      return "Shell";
    case ids::kPearl:
      return "Pearl";
    case ids::kSkipAdTicket:
      return "Skip-ad Ticket";
    case ids::kGachaponToken:
      return "Gachapon Token";
    case ids::kTicket:
      return "Mini-game Ticket";
    default:
      break;
  }
  if (const ShopItem* item = FindShopItem(id)) return item->name;
  if (const FishKind* fish = FindFishKind(id)) return fish->name;
  if (const Accessory* accessory = FindAccessory(id)) return accessory->name;
  if (const FurniturePiece* piece = FindFurniture(id)) return piece->name;
  return fmt::format("Item {}", id);
}

// Currencies, known fish and ingredients can be given. Recipes, sauces, furniture and accessories
// cannot, which is why ReadGachapon checks accessory prizes itself.
bool GameContent::IsGrantable(int id) const {
  if (ids::IsCurrency(id)) return true;
  if (ids::IsFish(id)) return FindFishKind(id) != nullptr;
  const ShopItem* item = FindShopItem(id);
  return item != nullptr && item->kind == ShopKind::Ingredient;
}

GameContent ReadGameContent(const Documents& documents) {
  GameContent content;
  // Runs one reader if its document is there. Catching std::exception covers both Fault and the
  // JSON library's own errors, so the message gains the document's name either way, as in
  // "items.json: item 5 has a negative price".
  const auto step = [&](const char* name, auto&& read) {
    auto it = documents.find(name);
    if (it == documents.end()) return;
    try {
      read(it->second);
    } catch (const std::exception& e) {
      throw std::runtime_error(fmt::format("{}: {}", name, e.what()));
    }
  };
  step("items.json", [&](const json& doc) { ReadShop(doc, content); });
  step("furniture.json", [&](const json& doc) { ReadFurniture(doc, content); });
  step("staff.json", [&](const json& doc) { ReadStaff(doc, content); });
  step("customers.json", [&](const json& doc) { ReadCustomers(doc, content); });
  step("islands.json", [&](const json& doc) { ReadIslandPlans(doc, content); });
  step("attendance.json", [&](const json& doc) { ReadAttendance(doc, content); });
  step("gift_codes.json", [&](const json& doc) { ReadGiftCodes(doc, content); });
  step("premium_shop.json", [&](const json& doc) { ReadPremiumShop(doc, content); });
  // Read here directly because one document fills two lists and a number.
  step("missions.json", [&](const json& doc) {
    content.tasks = ReadMissions(ArrayAt(doc, "tasks"));
    content.achievements = ReadMissions(ArrayAt(doc, "achievements"));
    content.secondsPerAd = doc.at("seconds_per_ad").get<double>();
    // Zero and negative times are refused.
    if (!(content.secondsPerAd > 0)) Fault("an ad takes some time");
  });
  step("mini_games.json", [&](const json& doc) { ReadMiniGames(doc, content); });
  step("fish.json", [&](const json& doc) { ReadFish(doc, content); });
  step("gachapon.json", [&](const json& doc) { ReadGachapon(doc, content); });
  // Carries the settings of cabin.json over to the next step; it is not part of the returned
  // content.
  CabinPlan cabin;
  step("cabin.json", [&](const json& doc) { ReadCabin(doc, content, cabin); });
  // Must follow cabin.json, whose categories, offset and limit it needs.
  step("cabin_items.json", [&](const json& doc) { ReadCabinItems(doc, content, cabin); });
  step("shell_claims.json", [&](const json& doc) { ReadShellClaims(doc, content); });
  step("offline_earnings.json", [&](const json& doc) { ReadOfflineEarnings(doc, content); });
  // Looks up a whole number in configs.json. `fallback` doubles as the result: a matching entry
  // overwrites it, so the last one counts, and an entry whose value is not an integer is passed
  // over.
  const auto configured = [&](const char* name, int fallback) {
    auto it = documents.find("configs.json");
    if (it == documents.end() || !it->second.is_array()) return fallback;
    for (const json& entry : it->second) {
      if (entry.value("name", "") == name && entry.contains("value") && entry.at("value").is_number_integer())
        fallback = entry.at("value").get<int>();
    }
    return fallback;
  };
  // A negative setting counts as 0, as does a missing one.
  content.maxTickets = std::max(0, configured("MAX_TICKET", 0));
  // The highest level comes from configs.json, or is 150 if that does not name it. It is looked up
  // only when levels.json is there.
  step("levels.json", [&](const json& doc) { ReadLevels(doc, configured("MAX_USER_LEVEL", 150), content); });
  // Comes last, since it compares documents read in different steps. It runs outside `step`, so
  // its messages name the document themselves.
  CheckCrossReferences(documents, content);
  return content;
}

}  // namespace localserver
