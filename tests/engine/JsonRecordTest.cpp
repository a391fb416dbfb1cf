/*
 * Checks how records are read from and written to JSON by way of the tuple each one returns from
 * Fields(). Read and WriteWire use the wire names, ReadPlain and Write the declared ones, so a
 * round trip has to pair them accordingly. Reading starts from a default-made record and fills in
 * what the text holds, which makes the member initialisers below part of the expected results.
 * Text that is not JSON and values of the wrong kind fail with different exceptions.
 */
#include "engine/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using engine::json::Field;

enum class Kind { None = 0, Shell = 1, Pearl = 2 };

struct Inner {
  // Defaults that differ from zero and from empty text show whether a member was left alone or
  // overwritten with a blank value.
  int quantity = 5;
  std::string name = "inner";
  static auto Fields() {
    return std::tuple{Field("quantity", &Inner::quantity), Field("name", &Inner::name)};
  }
  bool operator==(const Inner&) const = default;
};

// Holds one member of each kind the tests read and write. A member added here also needs an entry
// in Fields(), and it changes the exact text expected from Write.
struct Item {
  int id = -1;
  int unlockPrice = 100;
  std::int64_t shell = 0;
  float rate = 1.5f;
  double ratio = 0.25;
  bool locked = true;
  std::string status = "none";
  Kind kind = Kind::Shell;
  // Empty is written as null, which keeps it apart from a star of 0.
  std::optional<int> star;
  Inner info;
  std::vector<Inner> lines;
  std::vector<int> ids;
  engine::Vector3 position{1, 2, 3};
  engine::Quaternion rotation;

  // With three arguments the first name is the declared one and the second the wire name; with
  // two, one name serves for both. The order here is the order of the written text.
  static auto Fields() {
    return std::tuple{Field("id", &Item::id),
                      Field("unlockPrice", "unlock_price", &Item::unlockPrice),
                      Field("shell", &Item::shell),
                      Field("rate", &Item::rate),
                      Field("ratio", &Item::ratio),
                      Field("locked", "is_locked", &Item::locked),
                      Field("status", &Item::status),
                      Field("kind", &Item::kind),
                      Field("star", &Item::star),
                      Field("info", "item", &Item::info),
                      Field("lines", &Item::lines),
                      Field("ids", &Item::ids),
                      Field("position", &Item::position),
                      Field("rotation", &Item::rotation)};
  }
  // Compares floats by value, so records holding NaN are never equal, and -0.0 equals 0.0.
  bool operator==(const Item&) const = default;
};

// Fields() names the template itself, so each instantiation describes its own type of data.
template <class T>
struct Envelope {
  int code = 0;
  std::string message;
  T data;
  static auto Fields() {
    return std::tuple{Field("code", &Envelope::code), Field("message", &Envelope::message),
                      Field("data", &Envelope::data)};
  }
};

TEST(JsonRecordRead, NullAndMissingMembersKeepTheConstructorsValues) {
  const Item item = engine::json::Read<Item>(
      R"({"id":7,"unlock_price":null,"status":null,"item":null,"lines":null,"star":null,"rate":null})");
  // Only id is changed from the defaults, so the comparison also proves that the null members kept
  // theirs.
  Item expected;
  expected.id = 7;
  EXPECT_EQ(item, expected);
}

TEST(JsonRecordRead, UnknownMembersAreSkipped) {
  const Item item = engine::json::Read<Item>(
      R"({"id":3,"extra":{"deep":[1,2,{"x":null}]},"other":"text","unlock_price":9})");
  EXPECT_EQ(item.id, 3);
  EXPECT_EQ(item.unlockPrice, 9);
}

TEST(JsonRecordRead, WireNamesMatchIgnoringCaseAndPreferExactSpelling) {
  const Item item = engine::json::Read<Item>(R"({"ID":4,"Unlock_Price":12,"IS_LOCKED":false})");
  EXPECT_EQ(item.id, 4);
  EXPECT_EQ(item.unlockPrice, 12);
  EXPECT_FALSE(item.locked);

  // The exact spelling stands between two others, so neither taking the first match nor taking the
  // last would give 2.
  const Item both = engine::json::Read<Item>(R"({"Id":1,"id":2,"iD":3})");
  EXPECT_EQ(both.id, 2);
}

TEST(JsonRecordRead, ReadsEveryFieldKind) {
  const Item item = engine::json::Read<Item>(R"({
    "id": 11, "unlock_price": 250, "shell": 9007199254740993, "rate": 0.1, "ratio": 2,
    "is_locked": false, "status": "unlocked", "kind": 2, "star": 3,
    "item": {"quantity": 8},
    "lines": [{"quantity": 1, "name": "a"}, null, {"name": "c"}],
    "ids": [4, 5, 6],
    "position": {"x": -1.5, "y": 0, "z": 2},
    "rotation": {"x": 0, "y": 0, "z": 0.5, "w": 0.75}
  })");
  EXPECT_EQ(item.id, 11);
  EXPECT_EQ(item.unlockPrice, 250);
  // The number is 2 to the power 53 plus 1, which a double cannot hold. It survives only if
  // integers are not read by way of a double.
  EXPECT_EQ(item.shell, 9007199254740993LL);
  EXPECT_EQ(item.rate, 0.1f);
  EXPECT_EQ(item.ratio, 2.0);
  EXPECT_FALSE(item.locked);
  EXPECT_EQ(item.status, "unlocked");
  EXPECT_EQ(item.kind, Kind::Pearl);
  EXPECT_EQ(item.star, 3);
  // A nested record is filled in place: what the JSON leaves out keeps its default.
  EXPECT_EQ(item.info, (Inner{8, "inner"}));
  ASSERT_EQ(item.lines.size(), 3u);
  EXPECT_EQ(item.lines[0], (Inner{1, "a"}));
  // A null element is not skipped: it takes its place in the list as a default record, so later
  // indices do not shift.
  EXPECT_EQ(item.lines[1], Inner{});
  EXPECT_EQ(item.lines[2], (Inner{5, "c"}));
  EXPECT_EQ(item.ids, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(item.position, (engine::Vector3{-1.5f, 0, 2}));
  EXPECT_EQ(item.rotation, (engine::Quaternion{0, 0, 0.5f, 0.75f}));
}

TEST(JsonRecordRead, TextNullGivesADefaultValue) {
  EXPECT_EQ(engine::json::Read<Item>("null"), Item{});
  EXPECT_EQ(engine::json::Read<Item>("  null "), Item{});
  EXPECT_TRUE(engine::json::Read<std::vector<Inner>>("null").empty());
}

TEST(JsonRecordRead, TopLevelArraysAndGenericEnvelopes) {
  const auto list = engine::json::Read<std::vector<Inner>>(R"([{"quantity":1},{"quantity":2}])");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].quantity, 2);

  const auto answer =
      engine::json::Read<Envelope<std::vector<Item>>>(R"({"code":200,"message":"ok","data":[{"id":1},{"id":2}]})");
  EXPECT_EQ(answer.code, 200);
  ASSERT_EQ(answer.data.size(), 2u);
  EXPECT_EQ(answer.data[1].id, 2);
}

TEST(JsonRecordRead, MalformedTextThrowsParseError) {
  // Among these are text that is empty or cut off, a brace too many, single quotes, and a byte
  // that is not valid UTF-8.
  for (const char* text : {"", "{", "{\"id\":}", "[1,2", "nul", "{\"id\":1}}", "{'id':1}", "\"\xff\""}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(engine::json::Read<Item>(text), engine::json::ParseError);
  }
}

TEST(JsonRecordRead, WrongKindsThrowTypeErrorWithThePath) {
  struct Case {
    const char* text;
    const char* path;
  };
  // Paths are spelt with wire names, a dot before a member and brackets around an index. A fault
  // in the outermost value has an empty path.
  const Case cases[] = {
      {R"({"id":"12"})", "id"},                      // a number in quotes is text
      {R"({"id":1.5})", "id"},                       // not integral
      {R"({"id":3000000000})", "id"},                // does not fit an int
      {R"({"id":true})", "id"},
      {R"({"is_locked":1})", "is_locked"},
      {R"({"status":5})", "status"},
      {R"({"item":[]})", "item"},
      {R"({"ids":{"a":1}})", "ids"},
      {R"({"lines":[{"quantity":1},{"quantity":"x"}]})", "lines[1].quantity"},
      {R"({"item":{"name":false}})", "item.name"},
      {R"({"position":{"x":"1"}})", "position.x"},
      {R"([1])", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)engine::json::Read<Item>(c.text);
      ADD_FAILURE() << "no error";
    } catch (const engine::json::TypeError& e) {
      // Only TypeError is caught, so an error of another type leaves the test and fails it.
      EXPECT_EQ(e.path(), c.path);
    }
  }
  // An integral value written as a float is still an integer.
  EXPECT_EQ(engine::json::Read<Item>(R"({"id":3.0})").id, 3);
  // 256 is one more than a std::uint8_t holds. It must be refused, not wrapped to 0, just as -1
  // must not become a large unsigned number.
  EXPECT_THROW(engine::json::Read<std::vector<std::uint8_t>>("[256]"), engine::json::TypeError);
  EXPECT_THROW(engine::json::Read<std::vector<unsigned>>("[-1]"), engine::json::TypeError);
}

struct Base {
  int id = 0;
};
// The tuple lists the inherited member through a pointer to Base, so a derived record has to name
// the base fields it wants read and written.
struct Derived : Base {
  std::optional<Inner> extra;
  static auto Fields() { return std::tuple{Field("id", "ID_WIRE", &Base::id), Field("extra", &Derived::extra)}; }
};

TEST(JsonRecordRead, BaseFieldsAndOptionalRecords) {
  const Derived d = engine::json::Read<Derived>(R"({"id_wire":6,"extra":{"name":"x"}})");
  EXPECT_EQ(d.id, 6);
  ASSERT_TRUE(d.extra.has_value());
  EXPECT_EQ(*d.extra, (Inner{5, "x"}));
  EXPECT_FALSE(engine::json::Read<Derived>(R"({"extra":null})").extra.has_value());
  // Write uses the declared name, so the value that came in as id_wire leaves as id.
  EXPECT_EQ(engine::json::Write(d), R"({"id":6,"extra":{"quantity":5,"name":"x"}})");
}

TEST(JsonRecordReadPlain, MatchesDeclaredNamesExactly) {
  // The wire name unlock_price counts as an unknown member here, so its 4 does not replace the 3
  // that comes before it.
  const Item item = engine::json::ReadPlain<Item>(R"({"unlockPrice":3,"unlock_price":4,"Id":9,"info":{"quantity":2}})");
  EXPECT_EQ(item.unlockPrice, 3);
  EXPECT_EQ(item.id, -1);  // "Id" is not "id"
  EXPECT_EQ(item.info.quantity, 2);
}

TEST(JsonRecordWrite, ExactTextOfASmallRecord) {
  Item item;
  item.id = 42;
  item.rate = 0.1f;
  item.status = "a\"b";
  item.kind = Kind::Pearl;
  item.lines = {Inner{1, "x"}};
  item.ids = {7, 8};
  // The text fixes several rules at once: members follow Fields(), 0.1f is written as 0.1 and not
  // as its longer double value, and whole floats keep their ".0".
  EXPECT_EQ(engine::json::Write(item),
            R"({"id":42,"unlockPrice":100,"shell":0,"rate":0.1,"ratio":0.25,"locked":true,"status":"a\"b",)"
            R"("kind":2,"star":null,"info":{"quantity":5,"name":"inner"},"lines":[{"quantity":1,"name":"x"}],)"
            R"("ids":[7,8],"position":{"x":1.0,"y":2.0,"z":3.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}})");
  EXPECT_EQ(engine::json::WriteWire(Inner{}), R"({"quantity":5,"name":"inner"})");
  const std::string wire = engine::json::WriteWire(item);
  EXPECT_NE(wire.find(R"("unlock_price":100)"), std::string::npos);
  EXPECT_NE(wire.find(R"("is_locked":true)"), std::string::npos);
  EXPECT_NE(wire.find(R"("item":{)"), std::string::npos);
}

// JSON has no notation for infinity or NaN, so null stands in for them and the original value is
// lost on the way back.
TEST(JsonRecordWrite, NonFiniteNumbersAreWrittenAsNull) {
  Item item;
  item.rate = std::numeric_limits<float>::infinity();
  item.ratio = std::nan("");
  const std::string text = engine::json::Write(item);
  EXPECT_NE(text.find(R"("rate":null,"ratio":null)"), std::string::npos);
  // And read back as "leave the default".
  EXPECT_EQ(engine::json::ReadPlain<Item>(text).rate, 1.5f);
}

TEST(JsonRecordWrite, RoundTripsThroughBothReaders) {
  // Values at the edges: the largest 64-bit number, the smallest int, text outside ASCII, an empty
  // name, and a star of 0 that must not come back as an empty optional.
  Item item;
  item.id = 5;
  item.unlockPrice = -7;
  item.shell = std::numeric_limits<std::int64_t>::max();
  item.rate = 3.14159f;
  item.ratio = 1.0 / 3.0;
  item.locked = false;
  item.status = "caf\xc3\xa9";
  item.kind = Kind::None;
  item.star = 0;
  item.info = {9, "nine"};
  item.lines = {Inner{1, ""}, Inner{2, "two"}};
  item.ids = {std::numeric_limits<int>::min(), 0};
  item.position = {0.1f, -0.2f, 1e-7f};
  item.rotation = engine::Quaternion::EulerZ(33.0f);
  EXPECT_EQ(engine::json::ReadPlain<Item>(engine::json::Write(item)), item);
  EXPECT_EQ(engine::json::Read<Item>(engine::json::WriteWire(item)), item);
}

TEST(JsonRecordWrite, FloatsReadBackToTheSameFloat) {
  // A fixed seed gives the same bit patterns on every run, so a failure can be repeated.
  std::mt19937 gen(1234);
  // 1e-45f is the smallest float above zero and 3.4028235e38f the largest. 16777217 has no float
  // of its own and is rounded to 16777216 before it is written.
  std::vector<float> values = {0.1f, 1.0f / 3.0f, 16777217.0f, 1e-38f, 1e-45f, 3.4028235e38f, -0.0f, 123456.789f};
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t bits = gen();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // Infinities and NaN are written as null and could not come back, so they are left out.
    if (std::isfinite(f)) values.push_back(f);
  }
  for (float f : values) {
    const auto back = engine::json::ReadPlain<std::vector<float>>(engine::json::Write(std::vector<float>{f}));
    ASSERT_EQ(back.size(), 1u);
    // Compares bits because == would accept 0.0f for -0.0f and miss a lost sign.
    ASSERT_EQ(std::memcmp(&back[0], &f, sizeof f), 0) << engine::json::Write(std::vector<float>{f});
  }
}

}  // namespace
