// The cabin: the rooms the player owns with their decoration, buying the
// next room, the cabin shop and the furniture bought in it.
//
// A cabin is set up on the player's first cabin call: the first room and the
// items every cabin starts with. Every cabin also owns two basic floors and
// two basic wallpapers, whatever was bought; floors and wallpapers are sold
// up to a limit of two each. A room's decoration is kept as the text the
// client sends, after checking that it is a decoration record of that room
// and that, with what the player's other rooms already use, it places no
// more of an item and shows no floor or wallpaper more often than the player
// owns it.
#include "local_server/Catalogue.h"
#include "local_server/Database.h"
#include "local_server/families/Families.h"
#include "local_server/families/GameState.h"

#include <fmt/format.h>

#include <limits>
#include <map>

namespace localserver {
namespace {

using nlohmann::json;

// Name of the per-player counter that marks a finished setup. SetUpCabin returns at once when it
// is above zero and raises it to 1 at the end of its own work.
constexpr const char* kCabinSetUp = "cabin_set_up";
// 65,536 bytes, compared with the length of the raw text before it is parsed.
constexpr std::size_t kMaxDecorationBytes = 64 * 1024;

// Besides giving the 404, this keeps the room list non-empty for the code that follows: SetUpCabin
// takes its front() without looking. The handlers here call it before they touch the database.
const GameContent& RequireCabin(const RequestContext& ctx) {
  const GameContent& content = ctx.catalogue().content();
  if (content.cabinRooms.empty()) throw RequestError(404, "There is no cabin.");
  return content;
}

// The decoration is not named, so a new room starts with whatever the table gives that column.
// Both times come from the same `now`, so they are equal until SaveRoom moves updated_at.
void InsertRoom(Database& db, std::int64_t playerId, int itemId, std::int64_t now) {
  db.Prepare("INSERT INTO cabin_rooms (player_id, item_id, created_at, updated_at) VALUES (?, ?, ?, ?)")
      .Bind(playerId, itemId, IsoTime(now), IsoTime(now))
      .Run();
}

// One statement for a first and a repeated gain: a new row starts at the quantity, and an existing
// row for the same player and item grows by it, so 1 held plus 2 gives 3. The numbered parameters
// let ?3 serve both branches with one binding.
void AddCabinItem(Database& db, std::int64_t playerId, int itemId, int quantity) {
  db.Prepare(
        "INSERT INTO cabin_items (player_id, item_id, quantity) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (player_id, item_id) DO UPDATE SET quantity = quantity + ?3")
      .Bind(playerId, itemId, quantity)
      .Run();
}

// What the player bought.
std::map<int, int> BoughtItems(Database& db, std::int64_t playerId) {
  // Start items and gifts are in this table too, since SetUpCabin and GiveCabinItem also go
  // through AddCabinItem. The map is sorted by item id, which is the order GetBought lists them
  // in.
  std::map<int, int> owned;
  auto q = db.Prepare("SELECT item_id, quantity FROM cabin_items WHERE player_id = ?");
  q.Bind(playerId);
  while (q.Step()) owned[static_cast<int>(q.Int(0))] = static_cast<int>(q.Int(1));
  return owned;
}

// What the player owns: bought, and built in.
std::map<int, int> OwnedItems(Database& db, const GameContent& content, std::int64_t playerId) {
  // Built-in pieces have no rows, so they are added from the catalogue on each call: an item with
  // two built in and one bought counts as 3. An item that is only built in gets its entry here.
  std::map<int, int> owned = BoughtItems(db, playerId);
  for (const CabinItem& item : content.cabinItems) {
    if (item.builtIn > 0) owned[item.id] += item.builtIn;
  }
  return owned;
}

// Columns are read by position, so this must change together with kRoomColumns: 4 is created_at
// and 5 is updated_at, although the answer names them the other way round.
json RoomJson(const Statement& row) {
  return {{"user_id", row.Int(1)},     {"item_id", row.Int(2)},     {"decoration", row.Text(3)},
          {"updated_at", row.Text(5)}, {"created_at", row.Text(4)}, {"id", row.Int(0)}};
}

constexpr const char* kRoomColumns = "id, player_id, item_id, decoration, created_at, updated_at";

Reply GetRooms(RequestContext& ctx) {
  const GameContent& content = RequireCabin(ctx);
  const Player player = RequirePlayer(ctx);
  // Setup comes before the query, so a player's first call already lists the first room.
  SetUpCabin(ctx.db(), content, player.id, ctx.Now());
  auto q = ctx.db().Prepare(fmt::format("SELECT {} FROM cabin_rooms WHERE player_id = ? ORDER BY id", kRoomColumns));
  q.Bind(player.id);
  json list = json::array();
  while (q.Step()) list.push_back(RoomJson(q));
  return Ok(std::move(list));
}

// Strict reader for client input. 2.0 is refused along with "2", because a number written with a
// fraction is not an integer to the JSON library.
int IntMember(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) {
    throw RequestError(400, fmt::format("The decoration's {} must be a whole number.", name));
  }
  const auto value = it->get<std::int64_t>();
  // Tested in 64 bits before narrowing: 4294967297 would otherwise become 1 and pass for another
  // id.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    throw RequestError(400, fmt::format("The decoration's {} is out of range.", name));
  }
  return static_cast<int>(value);
}

// A missing list counts as empty, so a record may leave it out. The empty array is static because
// a reference is returned; otherwise the reference points into `object` and is good only while
// that lives.
const json& ArrayMember(const json& object, const char* name) {
  static const json kEmpty = json::array();
  auto it = object.find(name);
  if (it == object.end()) return kEmpty;
  if (!it->is_array()) throw RequestError(400, fmt::format("The decoration's {} must be a list.", name));
  return *it;
}

// What a room's stored decoration uses: its pieces and its floor and
// wallpaper (0, the basic one, is not counted). A text that does not read
// uses nothing, as the game then shows the room empty.
std::map<int, int> UsesOf(const std::string& text, std::int64_t roomId) {
  std::map<int, int> uses;
  // With the last argument false, a syntax error gives a discarded value instead of an exception,
  // and that value is not an object.
  const json decoration = json::parse(text, nullptr, false);
  if (!decoration.is_object()) return uses;
  // Lenient counterpart of IntMember for text already stored: a missing or non-integer member
  // reads as 0, which counts as no use.
  const auto idIn = [](const json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
  };
  for (const char* list : {"rooms", "items"}) {
    auto it = decoration.find(list);
    if (it == decoration.end() || !it->is_array()) continue;
    for (const json& entry : *it) {
      // Entries that name another room are passed over here, while CheckDecoration refuses them.
      if (!entry.is_object() || idIn(entry, "roomId") != roomId) continue;
      if (std::string_view(list) == "items") {
        if (const int id = idIn(entry, "id"); id != 0) ++uses[id];
        continue;
      }
      for (const char* surface : {"floorId", "wallId"}) {
        // Surfaces and pieces share one tally by id. A room with floor 5, wallpaper 6 and two
        // pieces of item 9 gives {5: 1, 6: 1, 9: 2}.
        if (const int id = idIn(entry, surface); id != 0) ++uses[id];
      }
    }
  }
  return uses;
}

// What the player's rooms other than `roomId` use.
std::map<int, int> UsedElsewhere(Database& db, std::int64_t playerId, std::int64_t roomId) {
  std::map<int, int> used;
  // The room being saved is left out because its old decoration is about to be replaced. Counting
  // it would make a piece that stays in place look used twice.
  auto q = db.Prepare("SELECT id, decoration FROM cabin_rooms WHERE player_id = ? AND id != ?");
  q.Bind(playerId, roomId);
  while (q.Step()) {
    for (const auto& [id, n] : UsesOf(q.Text(1), q.Int(0))) used[id] += n;
  }
  return used;
}

// Checks a room's decoration text against the room, the items owned and
// what the other rooms use of them.
void CheckDecoration(const std::string& text, std::int64_t roomId, const std::map<int, int>& owned,
                     const std::map<int, int>& usedElsewhere, const GameContent& content) {
  // Checked first, so that an oversized text is turned away without being parsed.
  if (text.size() > kMaxDecorationBytes) throw RequestError(400, "The decoration is too large.");
  const json decoration = json::parse(text, nullptr, false);
  if (!decoration.is_object()) throw RequestError(400, "The decoration is not a decoration record.");
  const auto countIn = [](const std::map<int, int>& counts, int id) {
    auto it = counts.find(id);
    return it != counts.end() ? it->second : 0;
  };
  std::map<int, int> used;
  // One more use of an item in this room: within what the player owns, with the other rooms' uses.
  const auto use = [&](int id) {
    // The use is counted before it is tested. With 2 owned and 1 used elsewhere, the first use
    // passes (1 + 1 = 2) and the second fails the later test (2 + 1 = 3), although 2 alone is
    // within what is owned.
    const int here = ++used[id];
    // This room's own uses are tested first so that the message fits: failing on the first use
    // means none is owned, failing later means too few are.
    if (here > countIn(owned, id)) {
      throw RequestError(400, here == 1 ? fmt::format("Item {} is not in your cabin.", id)
                                        : fmt::format("You do not own that many of item {}.", id));
    }
    if (here + countIn(usedElsewhere, id) > countIn(owned, id)) {
      throw RequestError(400, fmt::format("Item {} is already used in your other room.", id));
    }
  };
  // Each entry must name the room from the path, so the record of room 3 cannot be stored under
  // room 4.
  for (const json& room : ArrayMember(decoration, "rooms")) {
    if (!room.is_object() || IntMember(room, "roomId") != roomId) {
      throw RequestError(400, "The decoration describes another room.");
    }
    for (const char* surface : {"floorId", "wallId"}) {
      const int id = IntMember(room, surface);
      // 0 is the basic surface and needs no ownership. Other surface ids are not looked up in the
      // catalogue; `use` refuses those the player does not own.
      if (id != 0) use(id);
    }
  }
  for (const json& item : ArrayMember(decoration, "items")) {
    if (!item.is_object() || IntMember(item, "roomId") != roomId) {
      throw RequestError(400, "The decoration places items in another room.");
    }
    const int id = IntMember(item, "id");
    // Looked up before ownership, so an id the catalogue lacks is refused even if the player still
    // has a row for it.
    if (content.FindCabinItem(id) == nullptr)
      throw RequestError(400, fmt::format("Item {} is not cabin furniture.", id));
    use(id);
  }
  // These ids are checked for their type alone; they are not counted as uses.
  for (const json& id : ArrayMember(decoration, "specialUnlock")) {
    if (!id.is_number_integer()) throw RequestError(400, "The decoration's special items must be ids.");
  }
}

Reply SaveRoom(RequestContext& ctx) {
  const GameContent& content = RequireCabin(ctx);
  const std::int64_t roomId = ctx.PathInt("roomId");
  const std::string decoration = ctx.form.Text("decoration");
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  SetUpCabin(db, content, player.id, ctx.Now());
  // The player is part of the condition, so another player's room gets the same 404 as one that
  // does not exist.
  auto room = db.Prepare("SELECT id FROM cabin_rooms WHERE id = ? AND player_id = ?");
  room.Bind(roomId, player.id);
  if (!room.Step()) return Fail(404, "Room not found.");
  // A failed check leaves by exception before the update, so the stored decoration stays as it
  // was.
  CheckDecoration(decoration, roomId, OwnedItems(db, content, player.id), UsedElsewhere(db, player.id, roomId),
                  content);
  // The client's text is stored byte for byte, not written out again from the parsed form.
  db.Prepare("UPDATE cabin_rooms SET decoration = ?, updated_at = ? WHERE id = ?")
      .Bind(decoration, IsoTime(ctx.Now()), roomId)
      .Run();
  // Read back so that the answer holds the stored row, including created_at, which this request
  // does not have.
  auto saved = db.Prepare(fmt::format("SELECT {} FROM cabin_rooms WHERE id = ?", kRoomColumns));
  saved.Bind(roomId);
  saved.Step();
  return Ok(RoomJson(saved));
}

Reply UnlockRoom(RequestContext& ctx) {
  const GameContent& content = RequireCabin(ctx);
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  SetUpCabin(db, content, player.id, ctx.Now());
  auto count = db.Prepare("SELECT COUNT(*) FROM cabin_rooms WHERE player_id = ?");
  count.Bind(player.id);
  count.Step();
  // The number of rooms owned is also the index of the next one: with one room owned,
  // cabinRooms[1] is for sale. Rooms are therefore sold in the catalogue's order, and the test
  // below keeps the index in range.
  const std::size_t owned = static_cast<std::size_t>(count.Int(0));
  if (owned >= content.cabinRooms.size()) return Fail(400, "You own every cabin room.");
  const CabinRoomPlan& next = content.cabinRooms[owned];
  // Payment and room belong to one transaction, committed once the answer has been read.
  Database::Transaction transaction(db);
  Spend(db, player.id, Currency::Shell, next.price);
  InsertRoom(db, player.id, next.itemId, ctx.Now());
  auto added = db.Prepare(fmt::format("SELECT {} FROM cabin_rooms WHERE id = ?", kRoomColumns));
  // Must be asked before another insert is made, as it names the latest one.
  added.Bind(db.LastInsertId());
  added.Step();
  json answer = RoomJson(added);
  transaction.Commit();
  return Ok(std::move(answer));
}

Reply GetShop(RequestContext& ctx) {
  const GameContent& content = RequireCabin(ctx);
  // The player is not needed for the list, only the check that there is one. The shop is the same
  // for everyone, so no cabin is set up and no ownership is shown.
  RequirePlayer(ctx);
  json categories = json::array();
  for (const NamedCategory& c : content.cabinCategories) categories.push_back({{"id", c.id}, {"name", c.name}});
  json items = json::array();
  for (const CabinItem& item : content.cabinItems) {
    items.push_back({{"id", item.id},
                     {"name", item.name},
                     {"cat_id", item.catId},
                     {"item_id", item.itemId},
                     {"style_name", item.styleName},
                     {"price", item.price},
                     {"description", item.description},
                     {"gridsize", item.gridsize}});
  }
  return Ok({{"categories", std::move(categories)}, {"items", std::move(items)}});
}

json BoughtJson(const CabinItem& item, int quantity) {
  return {{"id", item.id},          {"name", item.name},
          {"item_id", item.itemId}, {"style_name", item.styleName},
          {"quantity", quantity},   {"description", item.description}};
}

Reply Buy(RequestContext& ctx) {
  const GameContent& content = RequireCabin(ctx);
  const CabinItem* item = content.FindCabinItem(static_cast<int>(ctx.PathInt("itemId")));
  if (item == nullptr) return Fail(404, "Item not found.");
  // The path gives the item's id and the form its itemId, two different numbers of the same item.
  // A mismatch ends the request before anything is paid.
  const std::int64_t itemNumber = ctx.form.Int("item_id", 0, std::numeric_limits<std::int32_t>::max());
  if (itemNumber != item->itemId) return Fail(400, "The item_id does not match the item.");
  const Player player = RequirePlayer(ctx);
  Database& db = ctx.db();
  SetUpCabin(db, content, player.id, ctx.Now());
  // A limit of 0 means no limit. Built-in pieces count towards it: with a limit of 2 and one
  // owned, one more can be bought and the next is refused.
  if (item->limit > 0 && OwnedItems(db, content, player.id)[item->id] >= item->limit) {
    return Fail(400, fmt::format("A cabin holds at most {} of {}.", item->limit, item->name));
  }
  // Payment, item and mission progress are committed together, after the new quantity has been
  // read.
  Database::Transaction transaction(db);
  Spend(db, player.id, Currency::Shell, item->price);
  AddCabinItem(db, player.id, item->id, 1);
  CountMission(db, content, player.id, "purchase", 1, ctx.Now());
  // The quantity counts what is in the table without built-in pieces, the same figure GetBought
  // gives.
  json answer = BoughtJson(*item, BoughtItems(db, player.id)[item->id]);
  transaction.Commit();
  return Ok(std::move(answer));
}

// GET cabin/furniture?style=: everything bought, or only one style's items
// (the built-in basics are every player's and are not listed).
Reply GetBought(RequestContext& ctx) {
  const GameContent& content = RequireCabin(ctx);
  // A missing style and an empty one both mean no filter.
  const std::string style = ctx.query.Get("style").value_or("");
  const Player player = RequirePlayer(ctx);
  SetUpCabin(ctx.db(), content, player.id, ctx.Now());
  json list = json::array();
  for (const auto& [id, quantity] : BoughtItems(ctx.db(), player.id)) {
    const CabinItem* item = content.FindCabinItem(id);
    // A row whose item is no longer in the catalogue is skipped, since there is no name or style
    // to show for it.
    if (item == nullptr || quantity <= 0 || (!style.empty() && item->styleName != style)) continue;
    list.push_back(BoughtJson(*item, quantity));
  }
  return Ok(std::move(list));
}

}  // namespace

void SetUpCabin(Database& db, const GameContent& content, std::int64_t playerId, std::int64_t now) {
  // Makes repeated calls harmless, so handlers can call this on each request.
  if (CounterValue(db, playerId, kCabinSetUp) > 0) return;
  Database::Transaction transaction(db);
  // Needs at least one room in the content; the handlers here ensure that with RequireCabin, and
  // other callers must do so themselves.
  InsertRoom(db, playerId, content.cabinRooms.front().itemId, now);
  // Start items become rows like purchases, so they show up in GetBought, unlike built-in ones.
  for (const CabinItem& item : content.cabinItems) {
    if (item.startQuantity > 0) AddCabinItem(db, playerId, item.id, item.startQuantity);
  }
  // Raised inside the same transaction as the inserts, so that the mark and the things it stands
  // for are stored together.
  AddToCounter(db, playerId, kCabinSetUp, 1);
  transaction.Commit();
}

// Neither sets up the cabin nor looks at the item's limit. A gift given before setup is kept, as
// the start quantity is then added to it.
void GiveCabinItem(Database& db, std::int64_t playerId, const ItemAmount& item) {
  AddCabinItem(db, playerId, item.id, item.quantity);
}

// The names in braces must match what the handlers ask PathInt for: roomId in SaveRoom and itemId
// in Buy.
void AddCabinRoutes(Router& router) {
  router.Add("GET", "cabin/room", GetRooms);
  router.Add("PATCH", "cabin/room/{roomId}", SaveRoom);
  router.Add("PATCH", "cabin/room/unlock", UnlockRoom);
  router.Add("GET", "cabin/shop", GetShop);
  router.Add("PATCH", "cabin/shop/{itemId}", Buy);
  router.Add("GET", "cabin/furniture", GetBought);
}

}  // namespace localserver
