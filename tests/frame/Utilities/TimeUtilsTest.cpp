/*
 * Covers time formatting, parsing of server texts, epoch seconds, zone conversion and the start of
 * the next day, week or month. Instants in UTC and wall-clock times are separate types, built by
 * Utc and Local, and only the conversions that read the process time zone link them. Tests that
 * depend on the zone set it through TimeZoneScope, which puts the old one back at the end of the
 * block. The calendar tests pass in their own "now", so they don't depend on the clock.
 */
#include "frame/Utilities/TimeUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono;
using Utilities::DateTimeExtensions;
using Utilities::DateTimeOffset;
using Utilities::LocalDateTime;
using Utilities::TimeExtensions;
using Utilities::TimeExtentions;
using Utilities::TimeUtils;

// The time of day is added as durations, so the result is a plain instant with millisecond
// precision.
DateTimeOffset Utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return DateTimeOffset{sys_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

// Mirrors Utc for wall-clock time; the value carries no zone, and the type keeps it from being
// compared with an instant by mistake.
LocalDateTime Local(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return LocalDateTime{local_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

// Runs a test in a fixed time zone given as a POSIX TZ rule (no zone files needed).
class TimeZoneScope {
 public:
  explicit TimeZoneScope(const char* tz) {
    // The old value is copied at once, because the pointer from getenv may stop being valid when
    // the variable is changed.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // Makes the C library reread TZ. The variable belongs to the whole process, so scopes must not
    // overlap between threads.
    tzset();
  }
  ~TimeZoneScope() {
    // An empty optional means that TZ was not set at all, which is different from being set to an
    // empty text, so it is removed again.
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(TimeExtentions, ConverSecondFormat) {
  // The day form starts above 86400, not at it: 86400 reads "24h:0m:0s" and 86401 reads "1 d". It
  // drops the rest, so 90000, a day and an hour, is also "1 d". Negative counts use the seconds
  // form with only the remainder, which makes -65 read "-5s".
  const std::pair<int, const char*> cases[] = {
      {90000, "1 d"},        {86401, "1 d"},    {86400, "24h:0m:0s"}, {3725, "1h:2m:5s"}, {3600, "1h:0m:0s"},
      {3599, "59m:59s"},     {125, "2m:5s"},    {60, "1m:0s"},        {59, "59s"},        {7, "7s"},
      {0, "0s"},             {-5, "-5s"},       {-65, "-5s"},         {172800, "2 d"},
  };
  for (const auto& [count, text] : cases) {
    EXPECT_EQ(TimeExtentions::ConverSecondFormat(count), text) << count;
  }
}

TEST(TimeUtils, FormatTimeToHourMinuteSecondDropsWholeDays) {
  // Only the part below a day is shown, so 25 hours read "01:00:00", and milliseconds are cut, not
  // rounded. In a negative span each part that isn't zero carries its own sign: minus 90 minutes
  // gives "-01:-30:00".
  const std::pair<milliseconds, const char*> cases[] = {
      {days{1} + hours{2} + minutes{3} + seconds{4}, "02:03:04"},
      {hours{25}, "01:00:00"},
      {milliseconds{0}, "00:00:00"},
      {hours{23} + minutes{59} + seconds{59} + milliseconds{999}, "23:59:59"},
      {-seconds{1}, "00:00:-01"},
      {-(hours{1} + minutes{30}), "-01:-30:00"},
  };
  for (const auto& [span, text] : cases) {
    EXPECT_EQ(TimeUtils::FormatTimeToHourMinuteSecond(span), text) << span.count();
  }
}

TEST(TimeUtils, FormatIsoHasMillisecondsAndALiteralZ) {
  EXPECT_EQ(TimeUtils::FormatIso(Utc(2024, 3, 5, 7, 8, 9, 12)), "2024-03-05T07:08:09.012Z");
  EXPECT_EQ(TimeUtils::FormatIso(Utc(1970, 1, 1)), "1970-01-01T00:00:00.000Z");
  // The current time can't be predicted, so only the length of the fixed layout is checked.
  EXPECT_EQ(TimeUtils::GetNowTimeInUtcIsoFormat().size(), 24u);
}

TEST(TimeUtils, ReceiveTimerReadsServerTexts) {
  // POSIX rules count the offset westward, so the minus sign means east.
  TimeZoneScope zone("XYZ-7");  // seven hours east of UTC, no summer time
  // A fraction is read by place value, so ".5" is 500 milliseconds, and digits past the third have
  // no effect. The offset is subtracted to reach UTC: 01:00 at -0530 is 06:30, and 00:30 on 1
  // March at +01:00 falls on 29 February. A date alone is local midnight, which seven hours east
  // of UTC is 17:00 the day before.
  const std::pair<const char*, DateTimeOffset> cases[] = {
      {"2024-03-05T10:20:30.123Z", Utc(2024, 3, 5, 10, 20, 30, 123)},
      {"2024-03-05T10:20:30.1234567Z", Utc(2024, 3, 5, 10, 20, 30, 123)},
      {"2024-03-05T10:20:30.5Z", Utc(2024, 3, 5, 10, 20, 30, 500)},
      {"2024-03-05 10:20:30Z", Utc(2024, 3, 5, 10, 20, 30)},
      {"2024-03-05T10:20Z", Utc(2024, 3, 5, 10, 20)},
      {"2024-03-05T10:20:30+07:00", Utc(2024, 3, 5, 3, 20, 30)},
      {"2024-03-05T01:00:00-0530", Utc(2024, 3, 5, 6, 30)},
      {"2024-03-05T01:00:00+01", Utc(2024, 3, 5, 0, 0)},
      {"2024-03-01T00:30:00+01:00", Utc(2024, 2, 29, 23, 30)},
      // No offset: device local time.
      {"2024-03-05T10:20:30", Utc(2024, 3, 5, 3, 20, 30)},
      {"2024-03-05", Utc(2024, 3, 4, 17)},
      {"  2024-03-05T10:20:30Z ", Utc(2024, 3, 5, 10, 20, 30)},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(TimeUtils::ReceiveTimer(text), expected) << text;
  }
  // What the client itself writes reads back unchanged.
  const DateTimeOffset t = Utc(2031, 12, 31, 23, 59, 59, 999);
  EXPECT_EQ(TimeUtils::ReceiveTimer(TimeUtils::FormatIso(t)), t);
}

TEST(TimeUtils, ReceiveTimerRejectsOtherTexts) {
  // Besides the layout, the calendar is checked: 29 February is refused in 2023, which is not a
  // leap year. Missing zero padding, a point with no digits after it, a dangling "T" and text
  // after the "Z" are refused too.
  for (const char* text : {"", "hello", "2024-13-01", "2024-02-30", "2023-02-29", "2024-1-05", "2024-01-01T25:00",
                           "2024-01-01T10:60", "2024-01-01T10:00:00.", "2024-01-01T10:00:00+15:00",
                           "2024-01-01T10:00:00Zjunk", "2024-01-01T", "2024-01-01X10:00"}) {
    EXPECT_THROW(TimeUtils::ReceiveTimer(text), std::invalid_argument) << text;
  }
}

TEST(TimeUtils, EpochSecondsCutTheFractionAndStayWithin32Bits) {
  EXPECT_EQ(TimeUtils::EpochSeconds(Utc(1970, 1, 1)), 0);
  EXPECT_EQ(TimeUtils::EpochSeconds(Utc(2024, 1, 1, 0, 0, 1, 999)), 1704067201);
  // This instant is -1.5 seconds from the epoch. Cutting toward zero gives -1, where rounding down
  // would give -2.
  EXPECT_EQ(TimeUtils::EpochSeconds(Utc(1969, 12, 31, 23, 59, 58, 500)), -1);  // toward zero
  EXPECT_EQ(TimeUtils::EpochSeconds(Utc(2038, 1, 19, 3, 14, 7)), 2147483647);
  // One second past the 32-bit maximum the result stays at the maximum and doesn't wrap to a
  // negative number; dates far in the past stop at the minimum in the same way.
  EXPECT_EQ(TimeUtils::EpochSeconds(Utc(2038, 1, 19, 3, 14, 8)), 2147483647);
  EXPECT_EQ(TimeUtils::EpochSeconds(Utc(2100, 1, 1)), 2147483647);
  // Written as a subtraction because 2147483648 doesn't fit in an int, so the minimum can't be
  // spelled as a single int literal.
  EXPECT_EQ(TimeUtils::EpochSeconds(Utc(1800, 1, 1)), -2147483647 - 1);
}

TEST(TimeUtils, LocalTimeFollowsTheProcessZone) {
  {
    // Each zone has its own block, so the first is undone before the second is set.
    TimeZoneScope zone("XYZ-7");
    // 20:00 UTC plus seven hours passes midnight, so the date has to move as well as the hour.
    EXPECT_EQ(TimeUtils::ToLocalTime(Utc(2024, 3, 5, 20, 0, 0, 250)), Local(2024, 3, 6, 3, 0, 0, 250));
    EXPECT_EQ(TimeUtils::FromLocalTime(Local(2024, 3, 6, 3, 0, 0, 250)), Utc(2024, 3, 5, 20, 0, 0, 250));
  }
  {
    // Central Europe: +1 in winter, +2 from the last Sunday of March.
    TimeZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(TimeUtils::ToLocalTime(Utc(2024, 1, 15, 12)), Local(2024, 1, 15, 13));
    EXPECT_EQ(TimeUtils::ToLocalTime(Utc(2024, 7, 15, 12)), Local(2024, 7, 15, 14));
    EXPECT_EQ(TimeUtils::FromLocalTime(Local(2024, 7, 15, 14)), Utc(2024, 7, 15, 12));
  }
}

TEST(TimeExtensions, SpansAndComparisons) {
  EXPECT_EQ(TimeExtensions::To(Utc(2024, 1, 1, 10), Utc(2024, 1, 1, 12, 30)), minutes{150});
  // The span is signed and runs from the first argument to the second.
  EXPECT_EQ(TimeExtensions::To(Utc(2024, 1, 1, 12), Utc(2024, 1, 1, 10)), -hours{2});
  EXPECT_TRUE(TimeExtensions::IsShorterThan(minutes{5}, minutes{10}));
  // Equal spans are not shorter; the comparison is strict.
  EXPECT_FALSE(TimeExtensions::IsShorterThan(minutes{10}, minutes{10}));
  EXPECT_TRUE(TimeExtensions::IsLongerThan(minutes{11}, minutes{10}));
  EXPECT_FALSE(TimeExtensions::IsLongerThan(minutes{5}, minutes{10}));
}

TEST(DateTimeExtensions, StartNextDay) {
  EXPECT_EQ(DateTimeExtensions::StartNextDay(Local(2024, 2, 28, 23, 59, 59, 999)), Local(2024, 2, 29));
  // Midnight itself counts as part of the day it starts, so the result is the following midnight
  // and never the input.
  EXPECT_EQ(DateTimeExtensions::StartNextDay(Local(2024, 12, 31)), Local(2025, 1, 1));
}

TEST(DateTimeExtensions, StartNextWeekIsOneToSevenDaysAhead) {
  // 2024-06-02 is a Sunday.
  const std::tuple<LocalDateTime, weekday, LocalDateTime> cases[] = {
      {Local(2024, 6, 2, 18, 30), Monday, Local(2024, 6, 3)},    // Sunday -> the next day
      {Local(2024, 6, 3, 0, 0), Monday, Local(2024, 6, 10)},     // Monday -> seven days later
      {Local(2024, 6, 8, 23, 59), Monday, Local(2024, 6, 10)},   // Saturday -> two days later
      {Local(2024, 6, 5, 9), Sunday, Local(2024, 6, 9)},
      {Local(2024, 12, 30, 12), Wednesday, Local(2025, 1, 1)},
  };
  // The result is strictly later than the input: a Monday at 00:00 asked for Monday gives the one
  // seven days on, not itself. The time of day is dropped, so each expected value is a midnight.
  for (const auto& [from, start, expected] : cases) {
    EXPECT_EQ(DateTimeExtensions::StartNextWeek(from, start), expected);
  }
}

TEST(DateTimeExtensions, StartNextMonthly) {
  // 31 January must lead to 1 February. Adding a month to the date before going to its first day
  // would pass through 31 February, which doesn't exist.
  EXPECT_EQ(DateTimeExtensions::StartNextMonthly(Local(2024, 1, 31, 22)), Local(2024, 2, 1));
  EXPECT_EQ(DateTimeExtensions::StartNextMonthly(Local(2024, 12, 15)), Local(2025, 1, 1));
  // The first of a month at midnight moves on to the next month, just as with days and weeks.
  EXPECT_EQ(DateTimeExtensions::StartNextMonthly(Local(2024, 2, 1)), Local(2024, 3, 1));
}

TEST(DateTimeExtensions, SecondsLeftFromAGivenNow) {
  const LocalDateTime now = Local(2024, 1, 31, 23, 0, 0, 500);  // a Wednesday
  EXPECT_DOUBLE_EQ(DateTimeExtensions::SecondsLeftNextDayFrom(now), 3599.5);
  // From 23:00:00.5 it is 3599.5 seconds to Thursday's midnight, and four more whole days lead to
  // Monday.
  EXPECT_DOUBLE_EQ(DateTimeExtensions::SecondsLeftNextWeeklyFrom(now), 3599.5 + 4 * 86400);  // Monday 5 Feb
  // The next day is also the first of the next month, so the count equals the daily one.
  EXPECT_DOUBLE_EQ(DateTimeExtensions::SecondsLeftNextMonthlyFrom(now), 3599.5);
  // February 2024 has 29 days, and a start at its first midnight counts them all.
  EXPECT_DOUBLE_EQ(DateTimeExtensions::SecondsLeftNextMonthlyFrom(Local(2024, 2, 1)), 29 * 86400.0);
}

}  // namespace
