#include "server/Api/LogMask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogMask, SecretMembersLoseTheirValuesAndEverythingElseIsKeptAsWritten) {
  struct Case {
    const char* body;
    const char* logged;
  };
  const Case cases[] = {
      // The sign-in answer.
      {R"({"code":200,"message":"ok","data":{"accessToken":"7|abc.def","user":{"id":3,"email":"a@b.co","level":2}}})",
       R"({"code":200,"message":"ok","data":{"accessToken":"***","user":{"id":3,"email":"***","level":2}}})"},
      // Spellings and spacing.
      {R"({ "access_token" : "x", "Refresh-Token":"y", "otp_token":"1234" })",
       R"({ "access_token" : "***", "Refresh-Token":"***", "otp_token":"***" })"},
      // Escaped quotes inside a secret, numbers, nested values.
      {R"({"token":"a\"b\\","n":1})", R"({"token":"***","n":1})"},
      {R"({"otp":1234,"password":{"a":"}"},"k":[1]})", R"({"otp":"***","password":"***","k":[1]})"},
      {R"([{"email":"x@y.z"},{"email":null}])", R"([{"email":"***"},{"email":"***"}])"},
      // Cut off in the middle of a secret.
      {R"({"data":{"accessToken":"abc)", R"({"data":{"accessToken":"***")"},
      {R"({"accessToken":)", R"({"accessToken":)"},
      // Counts and values that only look like secret names stay.
      {R"({"gachapon_token":2,"free_gachapon_token":1,"name":"email","tokens":[]})",
       R"({"gachapon_token":2,"free_gachapon_token":1,"name":"email","tokens":[]})"},
      // Not JSON at all.
      {"Internal Server Error", "Internal Server Error"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ApiLog::MaskBody(c.body), c.logged) << c.body;
}

TEST(LogMask, SecretQueryParametersAreMasked) {
  EXPECT_EQ(ApiLog::MaskUrl("http://h/api/me/profile?all=0&access_token=abc&staffs=1#top"),
            "http://h/api/me/profile?all=0&access_token=***&staffs=1#top");
  EXPECT_EQ(ApiLog::MaskUrl("http://h/api/me/profile?all=0"), "http://h/api/me/profile?all=0");
  EXPECT_EQ(ApiLog::MaskUrl("http://h/api/configs"), "http://h/api/configs");
  EXPECT_EQ(ApiLog::MaskUrl("http://h/?email=a@b.c"), "http://h/?email=***");
}

TEST(LogMask, OnlyTheStartOfALongBodyIsLoggedAndItIsMasked) {
  struct Case {
    std::string body;
    std::size_t max;
    std::string logged;
  };
  const Case cases[] = {
      {"short", 10, "short"},
      {"exactly10!", 10, "exactly10!"},
      {"0123456789abc", 10, "0123456789... (13 bytes in all)"},
      // A secret cut off by the end is masked all the same.
      {R"({"token":"abcdefgh"})", 14, R"({"token":"***"... (20 bytes in all))"},
      // Never half a character: "é" is two bytes.
      {"abcdefghi\xc3\xa9z", 10, "abcdefghi... (12 bytes in all)"},
      {"abcdefgh\xc3\xa9z", 10, "abcdefgh\xc3\xa9... (11 bytes in all)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApiLog::BodyForLog(c.body, c.max), c.logged) << c.body;
}

}  // namespace
