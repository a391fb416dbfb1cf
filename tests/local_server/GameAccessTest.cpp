// Every endpoint of the game families needs a signed-in player.
#include "LocalServerFixture.h"

namespace localservertest {
namespace {

// One request line: the method and the path below the API root, with any query included.
struct Endpoint {
  const char* method;
  const char* path;
};

// Builds on the plain server fixture, so no player is signed in until the test asks for a token
// itself. Each endpoint then gets three requests: with no token, with a damaged one and with a
// valid one.
TEST_F(LocalServerTest, GameEndpointsNeedABearerToken) {
  // The list is kept by hand: an endpoint that is not added here is not checked. The rows run in
  // order against one server and one player, so a row may see what an earlier one changed. That
  // does no harm, as the valid requests are checked just for answers they must not give.
  const Endpoint endpoints[] = {
      {"PATCH", "shop/53/prep-serve"},
      {"PATCH", "v2/shop/53/serve"},
      {"PATCH", "v2/shell/claim"},
      {"PATCH", "offline-earnings/claim"},
      {"PATCH", "offline-earnings/double"},
      {"PATCH", "shell/bag/claim"},
      {"PATCH", "customer/28/reward"},
      {"PATCH", "customer/30/reward"},
      {"GET", "customer"},
      {"GET", "furniture/201?attributes=true"},
      {"GET", "v2/shop"},
      {"PATCH", "shop/1/unlock"},
      {"PATCH", "shop/1/upgrade"},
      {"PATCH", "shop/61/buy"},
      {"GET", "shop/1?all=true"},
      {"GET", "shop/1?requirements=true"},
      {"GET", "v2/furniture?place=restaurant"},
      {"GET", "v2/furniture?place=kitchen"},
      {"GET", "furniture/178?all=true"},
      {"PATCH", "furniture/178/unlock"},
      {"PATCH", "furniture/178/upgrade"},
      {"PATCH", "furniture/178/styles/17802/unlock"},
      {"PATCH", "furniture/178/styles/17802/active"},
      {"GET", "staff"},
      {"GET", "staff/1?all=true"},
      {"GET", "staff/1?attributes=true"},
      {"PATCH", "staff/1/upgrade"},
      {"PATCH", "world-map/islands/1"},
      {"PATCH", "world-map/islands/1/harvest"},
      {"PATCH", "world-map/islands/1/harvest/refresh"},
      {"GET", "world-map/islands/1/harvest/detail"},
      {"GET", "world-map/islands/1/harvest/detail?must_include_rare=true&must_include_fish=true"},
      {"GET", "world-map/islands/4/shop"},
      {"PATCH", "world-map/islands/4/shop/1/buy"},
      {"PATCH", "world-map/islands/4/shop/refresh"},
      {"GET", "attendance"},
      {"PATCH", "attendance/mark"},
      {"PATCH", "attendance/makeup"},
      {"POST", "gift-code/redeem"},
      {"GET", "premium-shop"},
      {"PATCH", "premium-shop/4/claim"},
      {"POST", "premium-shop/3/transaction"},
      {"PATCH", "premium-shop/3/buy"},
      {"GET", "task"},
      {"GET", "achievement"},
      {"PATCH", "task/1/reward"},
      {"PATCH", "achievement/101/reward"},
      {"PATCH", "task/progress"},
      {"PATCH", "achievement/progress"},
      {"GET", "mini-game"},
      {"GET", "mini-game/1"},
      {"PATCH", "mini-game/1/play"},
      {"PATCH", "mini-game/1/level/1/reward"},
      {"GET", "mini-game/1/reward"},
      {"PATCH", "mini-game/1/reward/101"},
      {"GET", "fish/all"},
      {"GET", "fish"},
      {"DELETE", "fish/1"},
      {"PATCH", "fish/1/refresh"},
      {"PATCH", "fish/1/upgrade"},
      {"PATCH", "fish/reward"},
      {"PATCH", "gachapon/gacha"},
      {"GET", "gachapon/accessory"},
      {"PATCH", "gachapon/accessory/501/equip"},
      {"PATCH", "gachapon/accessory/unequip"},
      {"GET", "cabin/room"},
      {"PATCH", "cabin/room/1"},
      {"PATCH", "cabin/room/unlock"},
      {"GET", "cabin/shop"},
      {"PATCH", "cabin/shop/322"},
      {"GET", "cabin/furniture?style="},
  };
  const std::string token = TokenFor("owner@example.org");
  for (const Endpoint& e : endpoints) {
    // The second value is a real token with one character added, so a comparison that accepts a
    // matching beginning would fail here.
    for (const std::string& bad : {std::string(), token + "0"}) {
      // No fields are sent, even where the endpoint needs some. The answer must still be 401,
      // which means the token is checked before the fields and before the record is looked up.
      const Answer answer = Send(e.method, e.path, {}, bad);
      EXPECT_EQ(answer.status, 401) << e.method << " " << e.path;
      EXPECT_EQ(answer.message(), "Unauthenticated.") << e.path;
    }
    // With the token the path is routed: never "Not found." from the router.
    const Answer routed = Send(e.method, e.path, {}, token);
    // The message is compared rather than the status, because a handler may answer 404 for a
    // missing record in its own words. A 400 for absent fields passes as well.
    EXPECT_NE(routed.message(), "Not found.") << e.method << " " << e.path << ": " << routed.body;
    // A 405 would mean that the path is known but not with this method.
    EXPECT_NE(routed.status, 405) << e.method << " " << e.path;
    // An empty request from a signed-in player may be refused but must not break the handler.
    EXPECT_NE(routed.status, 500) << e.method << " " << e.path << ": " << routed.body;
  }
}

}  // namespace
}  // namespace localservertest
