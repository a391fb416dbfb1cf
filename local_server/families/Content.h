#pragma once
// The game's authored content as the families use it: the shop's recipes,
// ingredients and sauces, the furniture, staff, customers, island harvests
// and stores, the sign-in calendar, gift codes, premium packages, tasks and
// achievements, mini-games, fish, gachapon prizes and the cabin. Each part
// comes from its own file of content/server/ and is empty when the file is
// missing; a file that is present is checked when the server starts.
//
// Item ids follow the client's picture catalogues: recipes 1-60,
// ingredients 61-160, sauces 161-177, furniture 178-220, currencies 221-225
// (shell, pearl, skip-ad ticket, gachapon token, mini-game ticket) and fish
// kinds 226-239.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

namespace ids {
inline constexpr int kShell = 221;
inline constexpr int kPearl = 222;
inline constexpr int kSkipAdTicket = 223;
inline constexpr int kGachaponToken = 224;
inline constexpr int kTicket = 225;

constexpr bool IsRecipe(int id) { return id >= 1 && id <= 60; }
constexpr bool IsIngredient(int id) { return id >= 61 && id <= 160; }
constexpr bool IsSauce(int id) { return id >= 161 && id <= 177; }
constexpr bool IsFurniture(int id) { return id >= 178 && id <= 220; }
constexpr bool IsCurrency(int id) { return id >= 221 && id <= 225; }
constexpr bool IsFish(int id) { return id >= 226 && id <= 239; }
}  // namespace ids

// The style a piece of furniture comes with (see FurnitureStyle).
constexpr int FirstStyleOf(int pieceId) { return pieceId * 100 + 1; }

// An item id of the content and an amount of it.
struct ItemAmount {
  int id = 0;
  int quantity = 0;
};

struct NamedCategory {
  int id = 0;
  std::string name;
  int parentId = 0;
};

// A number per star: values[0] is the value at star 1.
struct StarAttribute {
  int id = 0;
  std::string name;
  std::string description;
  std::vector<double> values;

  // The value at a star; 0 below star 1, the last value above the list.
  double At(int star) const;
};

enum class ShopKind { Recipe, Ingredient, Sauce };

// A recipe, ingredient or sauce of the shop. `level` is the player level
// that makes it available; `price` is a dish's price at star 1 (recipes) or
// the price of one unit (ingredients).
struct ShopItem {
  int id = 0;
  ShopKind kind = ShopKind::Recipe;
  std::string name;
  std::string description;
  std::string rarity;
  int catId = 0;
  int unlockPrice = 0;
  int upgradePrice = 0;
  int maxStar = 1;
  int price = 0;
  int level = 1;
  std::vector<ItemAmount> ingredients;  // recipes: what one dish takes
  // Recipes and sauces: the player level each further star needs, from
  // star 2 on (entry 0 is star 2); a star past the list needs no level.
  std::vector<int> starLevels;

  // The player level the upgrade to star `star` needs (1 when none).
  int LevelForStar(int star) const {
    const int at = star - 2;
    return at >= 0 && at < static_cast<int>(starLevels.size()) ? starLevels[at] : 1;
  }
};

// A style of a piece of furniture. Style ids are unique over all furniture:
// the piece's id times 100 plus the style's position (1-based) in the list.
struct FurnitureStyle {
  int id = 0;
  std::string name;
  std::string description;
  int price = 0;           // shells; the first style comes with the piece
  int incentiveBonus = 0;  // added to the piece's incentive while active
};

struct FurniturePiece {
  int id = 0;
  std::string place;  // "restaurant" or "kitchen"
  std::string name;
  std::string description;
  int catId = 0;
  int unlockPrice = 0;
  int upgradePrice = 0;
  int maxStar = 1;
  int level = 1;
  std::vector<int> incentive;  // shells a visiting customer pays, per star; empty: pays nothing
  std::vector<StarAttribute> attributes;
  std::vector<FurnitureStyle> styles;

  const FurnitureStyle* Style(int styleId) const;
  // The shells paid at a star (star 0 counts as star 1) in a style.
  int IncentiveAt(int star, const FurnitureStyle* style) const;
  // The value of the named attribute at a star; 0 without that attribute.
  double AttributeAt(std::string_view attributeName, int star) const;
};

struct FurnitureCategory {
  int id = 0;
  std::string name;
  int parentId = 0;
  std::string place;
};

struct StaffMember {
  int id = 0;
  std::string name;
  std::string role;
  std::string description;
  std::string image;
  std::string specialEffect;
  int upgradePrice = 0;  // the hire price; later stars multiply it by the staff ratio
  int maxStar = 1;
  int level = 1;
  std::vector<StarAttribute> attributes;
};

struct TextAttribute {
  int id = 0;
  std::string name;
  std::string description;
  std::string value;  // numbers and JSON travel as text
};

// How fast a special customer can put shells on the floor, for the shell
// claim: up to `perAct` shells at each act (a tap on it, an ink blot), acts
// at least `actSeconds` apart while it is in the restaurant; with
// `firstActAtOnce` the first act may come the moment it is there, else one
// `actSeconds` later.
struct ShellDrops {
  int perAct = 0;
  double actSeconds = 0;
  bool firstActAtOnce = false;
  // The acts one visit holds at most (its act's time); 0: as many as the
  // visit lasts.
  int mostActsPerVisit = 0;
};

struct Customer {
  int id = 0;
  std::string name;
  std::string type;  // "normal" or "special"
  std::string description;
  bool troublemaker = false;
  int claimShell = 0;     // shells of each floor shell it drops (claimed with its id)
  ShellDrops drops;       // set for every customer whose shells are claimed
  int rewardsPerDay = 0;  // rewards it hands out per day (quiz and parcel customers)
  std::vector<ItemAmount> parcel;
  std::vector<TextAttribute> attributes;

  bool special() const { return type == "special"; }
  // The value of the last attribute with the name, or empty.
  std::string AttributeValue(std::string_view name) const;
};

// What a harvest island yields. The rare item comes with every
// `rareEvery`-th harvest of the island; `fish` (0: none) is a fish kind
// that comes with every harvest.
struct HarvestPlan {
  std::vector<ItemAmount> common;
  std::optional<ItemAmount> rare;
  int rareEvery = 3;
  int fish = 0;
};

struct StoreOffer {
  int id = 0;        // ingredient
  int quantity = 0;  // units sold at once
  int price = 0;     // shells per unit
};

// An island store: each stock shows `specialSlots` offers of `specials` and
// `normalSlots` of `normals`, rotating through the lists by one with every
// new stock.
struct StorePlan {
  std::vector<StoreOffer> specials;
  std::vector<StoreOffer> normals;
  int specialSlots = 0;
  int normalSlots = 0;
  int refreshHours = 6;
};

struct IslandPlan {
  int id = 0;
  std::string name;
  std::string type;
  std::optional<HarvestPlan> harvest;
  std::optional<StorePlan> store;
};

struct AttendanceDay {
  int day = 0;  // 1 (Monday) to 7 (Sunday)
  ItemAmount reward;
  std::string image;
  std::string rarity;
};

struct AttendancePlan {
  int makeupsPerWeek = 0;
  int backgroundId = 0;
  std::vector<AttendanceDay> days;
};

struct GiftCode {
  std::string code;
  std::optional<std::int64_t> expiresAt;  // epoch seconds; the code works before it
  std::vector<ItemAmount> rewards;
};

struct PremiumPackage {
  int id = 0;
  int catId = 0;
  std::string productId;
  std::string name;
  std::string description;
  std::string priceMoney;  // empty: not sold for money; else paid through the stand-in store
  int pricePearl = 0;      // 0: not sold for pearls
  int priceShell = 0;      // 0: not sold for shells
  bool isFree = false;
  bool isSpecial = false;
  int purchaseLimit = 0;           // 0: no limit
  std::string purchaseLimitType;   // "once", "daily", "weekly" or "monthly"
  std::string purchaseLimitReach;  // "hidden" or "cooldown"
  std::vector<ItemAmount> rewards;
};

struct Mission {
  int id = 0;
  std::string type;  // a mission kind in lower case ("serve_customer")
  std::string name;
  std::string description;
  int target = 1;
  ItemAmount reward;
};

struct StarReward {
  int id = 0;    // unique over all mini-games
  int star = 0;  // total stars that earn it
  ItemAmount reward;
};

struct MiniGame {
  int id = 0;
  std::string name;
  std::string description;
  int level = 1;
  int levels = 1;
  bool needsFish = false;                              // a round races one of the player's fish
  int tutorialRounds = 0;                              // free rounds of the game's tutorial, per player
  int shortestRoundSeconds = 0;                        // a round that wins stars lasts at least this
  std::vector<std::vector<ItemAmount>> rewardsByStar;  // [0]: one star, [1]: two, [2]: three
  std::vector<StarReward> starRewards;
};

struct FishKind {
  int id = 0;
  std::string name;
  std::string description;
  std::vector<double> speeds;  // speed per star index
};

struct GachaponPrize {
  std::string type;  // "shell", "pearl", "gachapon_token", "ticket", "skip_ad_ticket", "accessory"
  int itemId = 0;
  int quantity = 0;
  int weight = 0;
};

struct Accessory {
  int id = 0;
  std::string name;
  std::string description;
  std::string image;
  std::string rarity;
  int staffId = 0;  // the staff member who wears it
};

struct CabinRoomPlan {
  int itemId = 0;
  int price = 0;  // shells; the first room comes with the cabin
};

struct CabinItem {
  int id = 0;
  std::string name;
  int catId = 0;
  int itemId = 0;
  std::string styleName;
  int price = 0;
  std::string description;
  std::string gridsize;
  int startQuantity = 0;  // owned by every new cabin
  int limit = 0;          // the most a player may own; 0 without a limit (floors and wallpapers have one)
  int builtIn = 0;        // owned by every player whatever was bought (the basic floor and wallpaper)
};

// What the claim of floor shells may count on besides the configuration
// and the customers' drops (shell_claims.json).
struct ShellClaimRules {
  // The earliest a special customer can be in a new player's restaurant:
  // one period of the customer clock, shortened by promote presses at full
  // speed.
  double specialFirstArrivalSeconds = 1;
  // Paid furniture visits a served customer makes at most.
  int restaurantVisitsPerCustomer = 3;
  // The kitchen's first incentive shell comes this long plus one interval
  // after the restaurant opens.
  double kitchenFirstDropSeconds = 5;
  // The promote button at full speed: a press this often, each bringing the
  // next customer this share of a period closer.
  double promotePressSeconds = 0.06;
  double promotePeriodShare = 0.05;
  // Special customers' visits that may begin one right after the other
  // after a quiet spell.
  int specialVisitsAtOnce = 3;
};

// What a restaurant earns while its player is away (offline_earnings.json).
struct OfflineEarningRules {
  // An absence shorter than this earns nothing.
  std::int64_t awaySeconds = 600;
  // The hourly rate: a base and a step for each level above the first.
  std::int64_t shellsPerHour = 300;
  std::int64_t shellsPerHourPerLevel = 60;
  // The longest absence that counts, and so the most the pile can hold.
  std::int64_t mostHours = 8;
};

// The player's level (levels.json): the experience each act earns, the
// experience each level needs to reach the next, and the islands a level
// opens.
struct LevelStep {
  int from = 1;  // the first level of the step
  std::int64_t experience = 0;
  std::int64_t morePerLevel = 0;  // added for each level above `from`
};

struct IslandOpening {
  int island = 0;
  int level = 0;
};

struct LevelRules {
  int lastLevel = 1;
  std::map<std::string, std::int64_t, std::less<>> acts;
  std::vector<LevelStep> steps;  // ascending `from`, the first from level 1
  std::vector<IslandOpening> islands;

  // The experience from `level` to the next; 0 from the last level on.
  std::int64_t ToNext(int level) const;
  // The experience an act earns; 0 for an act that earns none.
  std::int64_t ForAct(std::string_view act) const;
};

struct GameContent {
  std::vector<NamedCategory> shopCategories;
  std::vector<ShopItem> shopItems;
  std::vector<FurnitureCategory> furnitureCategories;
  std::vector<FurniturePiece> furniture;
  std::vector<StaffMember> staff;
  std::vector<Customer> customers;
  std::vector<IslandPlan> islands;
  AttendancePlan attendance;
  std::vector<GiftCode> giftCodes;
  std::vector<NamedCategory> premiumCategories;
  std::vector<PremiumPackage> premiumPackages;
  std::vector<Mission> tasks;
  std::vector<Mission> achievements;
  // The shortest time between two ads: watch_ad reports count no faster.
  double secondsPerAd = 3;
  std::vector<MiniGame> miniGames;
  int fishRestHours = 12;
  int tutorialFish = 0;
  std::vector<FishKind> fishKinds;
  std::vector<GachaponPrize> prizes;
  std::vector<Accessory> accessories;
  std::vector<CabinRoomPlan> cabinRooms;
  std::vector<NamedCategory> cabinCategories;
  std::vector<CabinItem> cabinItems;
  // The bed the cabin tutorial hands a player who cannot pay for it yet (once).
  ItemAmount cabinTutorialGift;
  ShellClaimRules shellClaims;
  OfflineEarningRules offlineEarnings;
  LevelRules levels;
  // The most mini-game tickets a player holds (the configuration's
  // MAX_TICKET, which the game shows beside the count); 0: no limit.
  int maxTickets = 0;

  const ShopItem* FindShopItem(int id) const;
  const FurniturePiece* FindFurniture(int id) const;
  // The piece a style belongs to.
  const FurniturePiece* FindFurnitureOfStyle(int styleId) const;
  const StaffMember* FindStaff(int id) const;
  const Customer* FindCustomer(int id) const;
  const IslandPlan* FindIsland(int id) const;
  const PremiumPackage* FindPremiumPackage(int id) const;
  const MiniGame* FindMiniGame(int id) const;
  const FishKind* FindFishKind(int id) const;
  const Accessory* FindAccessory(int id) const;
  const CabinItem* FindCabinItem(int id) const;
  // The display name of a shop item, currency, fish kind or accessory.
  std::string ItemName(int id) const;
  // The item can be handed to a player as a reward: a currency, an
  // ingredient of the shop or a fish kind.
  bool IsGrantable(int id) const;
};

using Documents = std::map<std::string, nlohmann::json, std::less<>>;

// Reads and checks the content files among `documents`. Throws
// std::runtime_error naming the file and the fault.
GameContent ReadGameContent(const Documents& documents);

}  // namespace localserver
