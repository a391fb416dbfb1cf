/*
 * Checks the text form of ids, the currency id range, lenient JSON reading and deep copying. The
 * id tests work in both directions: known texts fix the format, and round trips show that no id is
 * lost. The JSON and copy tests share the record Cost, whose Fields() tells the reader which
 * member each wire name fills.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "frame/Utilities/AssetUtil.h"
#include "frame/Utilities/CloneUtils.h"
#include "frame/Utilities/IDObfuscator.h"
#include "frame/Utilities/YJsonUtil.h"

namespace {

using Utilities::AssetUtil;
using Utilities::IDObfuscator;

TEST(IDObfuscator, ZeroEncodesTheMasksBytes) {
  // 0x5A17C3E9 little-endian is E9 C3 17 5A.
  EXPECT_EQ(IDObfuscator::EncodeID(0), "6cMXWg");
  EXPECT_EQ(IDObfuscator::DecodeID("6cMXWg"), 0);
}

TEST(IDObfuscator, EveryIdRoundTripsThroughSixUrlSafeCharacters) {
  // The extremes and negative ids matter because the text carries the raw 32 bits, sign included.
  for (std::int32_t id : {0, 1, -1, 42, 123456, 0x5A17C3E9, std::numeric_limits<std::int32_t>::max(),
                          std::numeric_limits<std::int32_t>::min()}) {
    const std::string text = IDObfuscator::EncodeID(id);
    // Four bytes are 32 bits; at six bits a character that takes six characters, with the padding
    // left off.
    EXPECT_EQ(text.size(), 6u) << id;
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos)
        << text;
    EXPECT_EQ(IDObfuscator::DecodeID(text), id) << text;
  }
  // Encoding the mask itself cancels every bit, and four zero bytes are written as six A's.
  // Together with the text for 0 this fixes the mask as an exclusive or.
  EXPECT_EQ(IDObfuscator::EncodeID(0x5A17C3E9), "AAAAAA");
}

TEST(IDObfuscator, DecodeAcceptsPaddingAndTheStandardAlphabet) {
  const std::string text = IDObfuscator::EncodeID(-123456789);
  EXPECT_EQ(IDObfuscator::DecodeID(text + "=="), -123456789);
  std::string standard = text;
  // Turns the URL-safe characters back into the standard ones: '-' becomes '+' and '_' becomes
  // '/'.
  for (char& c : standard) c = c == '-' ? '+' : (c == '_' ? '/' : c);
  EXPECT_EQ(IDObfuscator::DecodeID(standard), -123456789);
  // Only the first four bytes count.
  EXPECT_EQ(IDObfuscator::DecodeID(IDObfuscator::EncodeID(77).substr(0, 4) + "AAAAAAAA"),
            IDObfuscator::DecodeID(IDObfuscator::EncodeID(77).substr(0, 4) + "AA"));
}

TEST(IDObfuscator, DecodeRejectsBadText) {
  // "6cMX" has only valid characters but decodes to three bytes, one short of an id. The later
  // rows put a space or padding inside the text, where neither is accepted.
  for (const char* text : {"", "a", "abc", "6cMX", "!!!!!!", "6cM Wg", "ab=cde", "6cMXWg=A", "6c=XWg"}) {
    EXPECT_THROW(IDObfuscator::DecodeID(text), std::invalid_argument) << text;
  }
}

TEST(AssetUtil, CurrencyIds) {
  EXPECT_EQ(AssetUtil::LIST_ITEM_CURRENCY, (std::array<int, 5>{221, 222, 223, 224, 225}));
  // The loop runs past both ends of 221 to 225, so a range check that is off by one fails on 220
  // or 226.
  for (int id = 215; id <= 230; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(AssetUtil::IsCurrency(id), id >= 221 && id <= 225);
    EXPECT_EQ(AssetUtil::IsShell(id), id == 221);
    EXPECT_EQ(AssetUtil::IsPear(id), id == 222);
    EXPECT_EQ(AssetUtil::IsSkipAdTicket(id), id == 223);
    EXPECT_EQ(AssetUtil::IsGachaponToken(id), id == 224);
    EXPECT_EQ(AssetUtil::IsMiniGameTicket(id), id == 225);
  }
}

struct Cost {
  // The defaults are values the JSON in the tests never holds, so a member that was not filled can
  // be recognised.
  int refreshHarvest = -1;
  int refreshStore = -1;
  std::vector<std::string> tags = {"default"};
  static auto Fields() {
    using engine::json::Field;
    // The three-argument form adds a wire name that differs from the member's name; tags has none
    // and goes by its own name.
    return std::tuple{Field("refreshHarvest", "REFRESH_HARVEST_COOLDOWN_PRICE", &Cost::refreshHarvest),
                      Field("refreshStore", "REFRESH_ISLAND_STORE_PRICE", &Cost::refreshStore),
                      Field("tags", &Cost::tags)};
  }
  bool operator==(const Cost&) const = default;
};

TEST(YJsonUtil, DeserializeReadsWireNamesLeniently) {
  // One input covers three lenient rules: the lower-case key still matches its upper-case wire
  // name, null leaves the default -1 in place, and an unknown key is skipped. tags is absent and
  // keeps its default too.
  const Cost cost = Utilities::YJsonUtil::DESERIALIZE<Cost>(
      R"({"refresh_harvest_cooldown_price":5,"REFRESH_ISLAND_STORE_PRICE":null,"unknown":1})");
  EXPECT_EQ(cost.refreshHarvest, 5);
  EXPECT_EQ(cost.refreshStore, -1);
  EXPECT_EQ(cost.tags, std::vector<std::string>{"default"});
  // A bare null document gives a default record, while malformed text throws.
  EXPECT_EQ(Utilities::YJsonUtil::DESERIALIZE<Cost>("null"), Cost{});
  EXPECT_THROW(Utilities::YJsonUtil::DESERIALIZE<Cost>("{oops"), engine::json::ParseError);
}

TEST(CloneUtils, DeepCopyIsAnEqualIndependentRecord) {
  Cost original{3, 4, {"a", "b"}};
  Cost copy = Utilities::CloneUtils::DeepCopy(original);
  EXPECT_EQ(copy, original);
  // Changing the vector in the copy would show in the original if the two shared storage.
  copy.tags.push_back("c");
  EXPECT_EQ(original.tags.size(), 2u);
}

}  // namespace
