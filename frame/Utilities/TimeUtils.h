#pragma once
// Time and date arithmetic and the texts of countdowns.
//
// A date-time with offset is held as its UTC instant in milliseconds; a
// local date-time is the wall-clock reading of the process's time zone, with
// no zone attached (calendar arithmetic on it is plain wall-clock arithmetic,
// as the countdowns expect). Spans are milliseconds.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Utilities {

using DateTimeOffset = std::chrono::sys_time<std::chrono::milliseconds>;
using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;
using TimeSpan = std::chrono::milliseconds;

class TimeUtils {
 public:
  // Where "now" comes from: the system clock while empty. Tests set a clock
  // of their own to pin the wall-clock time that cooldowns count from.
  static inline std::function<DateTimeOffset()> Clock;

  static DateTimeOffset GetNowTimeInUtc();
  // Replaces the clock GetNowTimeInUtc (and what derives from it) reads, so
  // countdowns can be driven without waiting; nullptr restores the system clock.
  static void SetClock(std::function<DateTimeOffset()> clock);
  // "yyyy-MM-ddTHH:mm:ss.fffZ" of the current UTC time.
  static std::string GetNowTimeInUtcIsoFormat();
  static std::string FormatIso(DateTimeOffset time);

  // A server date-time text: "yyyy-MM-dd", optionally followed by 'T' or a
  // space and "HH:mm", ":ss" and a fraction of any length (cut to
  // milliseconds), optionally followed by "Z" or an offset "+HH", "+HH:mm" or
  // "+HHmm" (or '-'). A text without an offset is device local time. Throws
  // std::invalid_argument on any other text or an impossible date or time.
  static DateTimeOffset ReceiveTimer(std::string_view text);

  // "{0:D2}:{1:D2}:{2:D2}" of the span's hours (0 to 23, whole days dropped),
  // minutes and seconds components; a negative span has negative components.
  static std::string FormatTimeToHourMinuteSecond(TimeSpan span);

  // Whole seconds since 1970-01-01 UTC, fraction cut off, as a 32-bit count.
  // From 2038-01-19 03:14:08 UTC on the count no longer fits: it stays at
  // 2147483647 (and at -2147483648 before 1901-12-13) rather than wrapping,
  // so differences of stored stamps go to 0, never negative.
  static std::int32_t GetEpochTime();
  static std::int32_t EpochSeconds(DateTimeOffset time);
  static std::int64_t GetEpochTimeAsMilliseconds();

  // The process's local time zone (localtime_r / mktime).
  static LocalDateTime ToLocalTime(DateTimeOffset time);
  static DateTimeOffset FromLocalTime(LocalDateTime time);
  static LocalDateTime LocalNow();
};

class TimeExtensions {
 public:
  // The span from first to second (second minus first).
  static TimeSpan To(DateTimeOffset first, DateTimeOffset second) { return second - first; }
  // In the sense their names say: shorter means less than the amount.
  static bool IsShorterThan(TimeSpan span, TimeSpan amount) { return span < amount; }
  static bool IsLongerThan(TimeSpan span, TimeSpan amount) { return span > amount; }
};

// Calendar boundaries in local time.
class DateTimeExtensions {
 public:
  // 00:00 of the day after the date of dt.
  static LocalDateTime StartNextDay(LocalDateTime dt);
  // 00:00 of the first later day whose weekday is startOfWeek: one to seven
  // days ahead, seven when dt already falls on that weekday.
  static LocalDateTime StartNextWeek(LocalDateTime dt, std::chrono::weekday startOfWeek);
  // 00:00 of the first day of the next month.
  static LocalDateTime StartNextMonthly(LocalDateTime dt);

  // Seconds from the current local time to the next boundary of the current
  // local time. The argument is not consulted: every caller passes "now".
  static double GetSecondLeftNextDay(LocalDateTime dt);
  static double GetSecondLeftNextWeekly(LocalDateTime dt);  // weeks start on Monday
  static double GetSecondLeftNextMonthly(LocalDateTime dt);

  // The same from a given "now".
  static double SecondsLeftNextDayFrom(LocalDateTime now);
  static double SecondsLeftNextWeeklyFrom(LocalDateTime now);
  static double SecondsLeftNextMonthlyFrom(LocalDateTime now);
};

// Short countdown texts.
class TimeExtentions {
 public:
  // above 86400: "{0} d"; 3600 to 86400: "{0}h:{1}m:{2}s"; 60 to 3599:
  // "{0}m:{1}s"; below 60: "{0}s" (count mod 60, keeping a negative sign).
  static std::string ConverSecondFormat(std::int32_t seconds);
};

}  // namespace Utilities
