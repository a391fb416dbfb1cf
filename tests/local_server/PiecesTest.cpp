// The server's building blocks on their own: form parsing and field readers,
// path patterns and routing, the e-mail shape, the catalogue loader and the
// command line.
#include "local_server/Catalogue.h"
#include "local_server/CommandLine.h"
#include "local_server/Crypto.h"
#include "local_server/Form.h"
#include "local_server/Router.h"
#include "local_server/families/Families.h"

#include <gtest/gtest.h>

#include <set>

namespace localservertest {
namespace {

using localserver::Form;
using localserver::RequestError;

// Tests the server's parts by calling them directly, without a running server or a connection.
// Most tests walk a table of inputs and expected results, and they differ in how a part reports
// failure: form parsing gives an empty optional, field readers throw a RequestError, the catalogue
// loader throws a runtime_error and the command line returns an error text. The catalogue tests
// begin with the embedded documents and swap in a changed one. No state is shared between tests,
// so they can run in any order.
TEST(FormParse, DecodesPairs) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> fields;
  };
  // Pairs are split before they are decoded, and only at the first equals sign, so "a=b=c" keeps
  // "b=c" as its value. A plus sign becomes a space, hex digits may be lower case, a name without
  // an equals sign gets an empty value, and empty pieces between ampersands are skipped.
  const Case cases[] = {
      {"", {}},
      {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
      {"email=a%40b.cd&otp_token=0123", {{"email", "a@b.cd"}, {"otp_token", "0123"}}},
      {"t=x+y%21", {{"t", "x y!"}}},
      {"%41=%7e", {{"A", "~"}}},
      {"flag", {{"flag", ""}}},
      {"a=", {{"a", ""}}},
      {"&&a=1&", {{"a", "1"}}},
      {"ids=1%2C2%2C3", {{"ids", "1,2,3"}}},
      {"a=b=c", {{"a", "b=c"}}},
  };
  for (const Case& c : cases) {
    auto form = Form::Parse(c.text);
    ASSERT_TRUE(form.has_value()) << c.text;
    EXPECT_EQ(form->fields(), c.fields) << c.text;
  }
}

TEST(FormParse, RejectsBrokenEscapes) {
  // One bad escape, in a name or a value, rejects the whole text; in the last case the sound pair
  // before it is lost as well.
  for (const char* text : {"a=%zz", "a=%4", "a=%", "%g1=b", "a=1&b=%2"}) {
    EXPECT_FALSE(Form::Parse(text).has_value()) << text;
  }
}

TEST(FormParse, FirstValueOfARepeatedNameWins) {
  auto form = Form::Parse("a=1&a=2");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->Get("a"), "1");
  // A name that isn't there gives an empty optional, which differs from a field that was sent
  // empty.
  EXPECT_FALSE(form->Get("b").has_value());
}

// Runs `read` and returns the RequestError's status and message.
template <class Fn>
std::pair<int, std::string> ErrorOf(Fn&& read) {
  try {
    read();
  } catch (const RequestError& e) {
    return {e.status(), e.what()};
  }
  // Status 0 means nothing was thrown, so a reader that wrongly accepts a value fails the
  // comparison with 400. Exceptions of other types aren't caught here and fail the test
  // themselves.
  return {0, ""};
}

TEST(FormFields, ReadersValidate) {
  const Form form = *Form::Parse("name=kai&empty=&n=42&neg=-3&big=99999999999&flag1=1&flag0=0&t=true&bad=yes&x=4.5");
  EXPECT_EQ(form.Text("name"), "kai");
  EXPECT_EQ(form.Int("n", 0, 100), 42);
  EXPECT_EQ(form.Int("neg", -10, 10), -3);
  EXPECT_TRUE(form.Flag("flag1"));
  EXPECT_FALSE(form.Flag("flag0"));
  EXPECT_TRUE(form.Flag("t"));
  // The fallback stands in for a missing field only. A field that is present wins over it, and an
  // unreadable one is refused, as the last check shows.
  EXPECT_TRUE(form.FlagOr("missing", true));
  EXPECT_FALSE(form.FlagOr("flag0", true));

  EXPECT_EQ(ErrorOf([&] { form.Text("missing"); }), std::make_pair(400, std::string("The missing field is required.")));
  // An empty value counts as missing for a required text.
  EXPECT_EQ(ErrorOf([&] { form.Text("empty"); }).first, 400);
  EXPECT_EQ(ErrorOf([&] { form.Int("n", 0, 10); }).first, 400);
  EXPECT_EQ(ErrorOf([&] { form.Int("x", 0, 10); }).first, 400);
  // 99999999999 doesn't fit in 32 bits and must be refused, not cut down to some smaller number.
  EXPECT_EQ(ErrorOf([&] { form.Int("big", 0, 2147483647); }).first, 400);
  EXPECT_EQ(ErrorOf([&] { form.Flag("bad"); }), std::make_pair(400, std::string("The bad field must be 1 or 0.")));
  EXPECT_EQ(ErrorOf([&] { form.FlagOr("bad", false); }).first, 400);
}

TEST(PathPatternMatch, IntegerSegmentsAndLiterals) {
  const localserver::PathPattern pattern("world-map/islands/{islandID}/shop/{buyID}/buy");
  struct Case {
    const char* path;
    std::optional<std::vector<std::int64_t>> ints;
  };
  // The integers come back in path order, so islands/4/shop/12 gives 4 and then 12. Negative
  // numbers match, but a leading plus doesn't. The results are 64 bits wide, yet 2147483647 is the
  // largest accepted; one more and the path doesn't match. A trailing slash, an empty segment or a
  // missing one is no match either.
  const Case cases[] = {
      {"world-map/islands/4/shop/12/buy", std::vector<std::int64_t>{4, 12}},
      {"world-map/islands/-1/shop/0/buy", std::vector<std::int64_t>{-1, 0}},
      {"world-map/islands/2147483647/shop/1/buy", std::vector<std::int64_t>{2147483647, 1}},
      {"world-map/islands/2147483648/shop/1/buy", std::nullopt},
      {"world-map/islands/abc/shop/1/buy", std::nullopt},
      {"world-map/islands/+4/shop/1/buy", std::nullopt},
      {"world-map/islands//shop/1/buy", std::nullopt},
      {"world-map/islands/4/shop/1/buy/", std::nullopt},
      {"world-map/islands/4/shop/1", std::nullopt},
      {"world-map/islands/4/store/1/buy", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pattern.Match(c.path), c.ints) << c.path;
  // The names are in the same order as the integers, so the two lists can be paired by position.
  EXPECT_EQ(pattern.names(), (std::vector<std::string>{"islandID", "buyID"}));
}

TEST(RouterFind, LiteralSegmentsWinAndOtherVerbsAreKnown) {
  localserver::Router router;
  const auto none = [](localserver::RequestContext&) { return localserver::Ok(); };
  // Each pattern with a placeholder is added before the literal one it overlaps, so a router that
  // simply took the first match would fail here.
  router.Add("PATCH", "premium-shop/{id}/claim", none);
  router.Add("PATCH", "premium-shop/4/claim", none);
  router.Add("GET", "fish/{fishId}", none);
  router.Add("GET", "fish/all", none);

  // The pattern found, "" for none, "other verb" when only another verb has the path.
  const auto patternOf = [&](const char* method, const char* path) -> std::string {
    auto found = router.Find(method, path);
    // Without a route, pathKnown tells a path that exists under another verb from one that doesn't
    // exist at all.
    if (found.route == nullptr) return found.pathKnown ? "other verb" : "";
    return found.route->pattern.text();
  };
  EXPECT_EQ(patternOf("PATCH", "premium-shop/4/claim"), "premium-shop/4/claim");
  EXPECT_EQ(patternOf("PATCH", "premium-shop/5/claim"), "premium-shop/{id}/claim");
  EXPECT_EQ(patternOf("GET", "fish/all"), "fish/all");
  EXPECT_EQ(patternOf("GET", "fish/7"), "fish/{fishId}");
  EXPECT_EQ(patternOf("DELETE", "fish/7"), "other verb");
  EXPECT_EQ(patternOf("GET", "fish"), "");
  EXPECT_EQ(router.Find("GET", "fish/7").ints, std::vector<std::int64_t>{7});
}

TEST(EmailShape, AcceptsWhatTheSignInViewAccepts) {
  // Just the shape is tested: two dots in a row in the domain pass, and so do upper-case letters
  // and a plus tag.
  for (const char* ok : {"a@b.cd", "first.last+tag@mail.example.org", "x@y.z", "a@b..c", "UPPER@CASE.IO"}) {
    EXPECT_TRUE(localserver::IsValidEmail(ok)) << ok;
  }
  // 250 letters plus the 5 characters of the domain part make 255, which is over the limit. The
  // other refusals cover an empty part before the at sign, a domain with no dot or with one at its
  // start or end, white space, and a second at sign.
  const std::string tooLong = std::string(250, 'a') + "@b.cd";
  for (const std::string& bad : {std::string(), std::string("plain"), std::string("@b.cd"), std::string("a@b"),
                                 std::string("a@b."), std::string("a@.b"), std::string(" a@b.cd"),
                                 std::string("a b@c.de"), std::string("a@b@c.de"), std::string("a@b.cd\n"),
                                 std::string("a\t@b.cd"), tooLong}) {
    EXPECT_FALSE(localserver::IsValidEmail(bad)) << bad;
  }
}

TEST(Crypto, HashAndRandomShapes) {
  EXPECT_EQ(localserver::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 32 random bytes are written as two hex digits each, which makes 64 characters.
  const std::string token = localserver::RandomHex(32);
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(token, localserver::RandomHex(32));
  std::set<char> digitsSeen;
  // Fifty codes of four give 200 digits. With ten possible digits, seeing more than five is
  // practically certain from a working generator, while one stuck on a few digits fails.
  for (int i = 0; i < 50; ++i) {
    const std::string code = localserver::RandomDigits(4);
    ASSERT_EQ(code.size(), 4u);
    ASSERT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    digitsSeen.insert(code.begin(), code.end());
  }
  EXPECT_GT(digitsSeen.size(), 5u);
}

// Gives a complete set of texts that loads, written back from the parsed embedded documents. Each
// test then changes one entry, so a failure to load comes from that change.
std::map<std::string, std::string, std::less<>> EmbeddedTexts() {
  std::map<std::string, std::string, std::less<>> files;
  const auto catalogue = localserver::Catalogue::LoadEmbedded();
  for (const char* name : {"configs.json", "islands.json", "starting_profile.json"}) {
    files[name] = catalogue.Document(name).dump();
  }
  return files;
}

TEST(CatalogueLoad, NamesTheFileAndTheFault) {
  struct Case {
    const char* file;
    std::string text;  // empty: the file is missing
    const char* expected;
  };
  // The rows cover a missing file, text cut off in the middle, an id used twice and a value of an
  // unsupported kind. The last row is a sound island list on its own, but it lacks island 1, which
  // the starting profile unlocks; the message therefore names the profile and not the file that
  // was changed.
  const Case cases[] = {
      {"configs.json", "", "configs.json is missing"},
      {"configs.json", "[{\"name\": \"A\", \"id\": 1", "configs.json"},
      {"configs.json", R"([{"name": "A", "id": 1, "value": 1}, {"name": "B", "id": 1, "value": 2}])", "id 1 is used twice"},
      {"configs.json", R"([{"name": "A", "id": 1, "value": [1]}])", "configs.json"},
      {"islands.json", R"([{"id": 1, "name": "X", "type": "harvest", "all_ingredients": []},
                           {"id": 1, "name": "Y", "type": "store", "all_ingredients": []}])", "island 1 is listed twice"},
      {"islands.json", R"([{"id": 2, "name": "X", "type": "harvest", "all_ingredients": []}])",
       "starting_profile.json: unlocked island 1"},
  };
  for (const Case& c : cases) {
    auto files = EmbeddedTexts();
    if (c.text.empty()) files.erase(c.file); else files[c.file] = c.text;
    try {
      localserver::Catalogue::FromTexts(files);
      // Reached only when the load didn't throw. It records the failure and lets the remaining
      // rows run.
      ADD_FAILURE() << "loaded: " << c.expected;
    } catch (const std::runtime_error& e) {
      // Looks for the expected words anywhere in the message, so the rest of its wording is free
      // to change.
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(CatalogueLoad, ConfigValuesBecomeTextAndTheLastEntryWins) {
  auto files = EmbeddedTexts();
  // A name may occur twice as long as the ids differ. The list keeps all four entries in file
  // order, while a lookup by name finds the last one: COOKING_TIME gives 7, read from the text
  // "7", and not 4.
  files["configs.json"] = R"([
      {"name": "COOKING_TIME", "id": 1, "value": 4},
      {"name": "COOKING_TIME", "id": 2, "value": "7"},
      {"name": "RATIO", "id": 3, "value": 1.5},
      {"name": "GOLDEN_SHELLS", "id": 4, "value": {"MAX": 3}}])";
  const auto catalogue = localserver::Catalogue::FromTexts(files);
  ASSERT_EQ(catalogue.configs().size(), 4u);
  EXPECT_EQ(catalogue.configs()[0].value, "4");
  EXPECT_EQ(catalogue.configs()[2].value, "1.5");
  // Compares the parsed values, so spacing in the stored text doesn't matter.
  EXPECT_EQ(nlohmann::json::parse(catalogue.configs()[3].value), nlohmann::json({{"MAX", 3}}));
  EXPECT_EQ(catalogue.ConfigInt("COOKING_TIME", 0), 7);
  // A value that isn't a whole number gives the caller's fallback, just as an absent name does,
  // and isn't rounded.
  EXPECT_EQ(catalogue.ConfigInt("RATIO", -1), -1);  // not an integer
  EXPECT_EQ(catalogue.ConfigInt("ABSENT", 9), 9);
}

TEST(CommandLineParse, OptionsAndErrors) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int port;
    std::string dataDir;
  };
  // Both "--port 8080" and "--port=0" are understood, and options left out keep their defaults.
  // Refused are ports outside the 16-bit range, digits followed by letters, an option without its
  // value, an empty folder and an unknown option.
  const Case cases[] = {
      {{}, true, 0, "kavra-server-data"},
      {{"--port", "8080", "--data-dir", "/tmp/x"}, true, 8080, "/tmp/x"},
      {{"--port=0", "--data-dir=d"}, true, 0, "d"},
      {{"--port", "65536"}, false, 0, ""},
      {{"--port", "-1"}, false, 0, ""},
      {{"--port", "80a"}, false, 0, ""},
      {{"--port"}, false, 0, ""},
      {{"--data-dir="}, false, 0, ""},
      {{"--verbose"}, false, 0, ""},
  };
  for (const Case& c : cases) {
    localserver::CommandLine options;
    // An empty text means success. The options are compared only in that case, so the port and
    // folder in the failing rows are mere fillers.
    const std::string error = localserver::ParseCommandLine(c.args, options);
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(options.port, c.port);
      EXPECT_EQ(options.dataDir, c.dataDir);
    }
  }
  localserver::CommandLine options;
  // Asking for help isn't an error: the text stays empty and the request shows in the flag, which
  // the caller has to check separately.
  EXPECT_EQ(localserver::ParseCommandLine({"--help"}, options), "");
  EXPECT_TRUE(options.help);
}

}  // namespace
}  // namespace localservertest
