/*
 * Converts between UTC instants, local wall-clock times and texts, and measures the time left
 * until the next day, week or month. LocalNow and GetEpochTime build on GetNowTimeInUtc, so a
 * replaced clock reaches the countdowns too. ReceiveTimer walks its text once with a small cursor
 * class that throws at the first mismatch, and leaves texts without an offset to FromLocalTime.
 * The boundary functions use wall-clock values alone, so a day counts as 24 hours even when the
 * zone shifts.
 */
#include "frame/Utilities/TimeUtils.h"

#include <fmt/format.h>

#include <ctime>
#include <limits>
#include <stdexcept>

namespace Utilities {

namespace chr = std::chrono;

namespace {

// "{0:D2}": at least two digits, a minus sign in front of them.
std::string D2(std::int64_t v) {
  // The width of 02 would count the minus sign, so the sign is written apart: -5 becomes -05, not
  // -5.
  if (v < 0) return fmt::format("-{:02}", -v);
  return fmt::format("{:02}", v);
}

// A forward-only cursor over the trimmed text. It holds a view, so the caller's characters must
// outlive it.
class DateTimeText {
 public:
  explicit DateTimeText(std::string_view text) : text_(text) {
    while (!text_.empty() && IsSpace(text_.front())) text_.remove_prefix(1);
    while (!text_.empty() && IsSpace(text_.back())) text_.remove_suffix(1);
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // The NUL at the end equals no character the parser asks for, so Accept and Digits stop there
  // without a bounds check of their own.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Accept(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  void Expect(char c) {
    if (!Accept(c)) Fail();
  }
  int Digits(int count) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
      const char c = Peek();
      if (c < '0' || c > '9') Fail();
      v = v * 10 + (c - '0');
      ++pos_;
    }
    return v;
  }
  // A fraction of a second of one or more digits, as whole milliseconds (cut off).
  int FractionMilliseconds() {
    int ms = 0;
    int digits = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      // Digits past the third are read but not counted, which leaves the cursor at the offset and
      // keeps ms below 1000.
      if (digits < 3) ms = ms * 10 + (Peek() - '0');
      ++digits;
      ++pos_;
    }
    if (digits == 0) Fail();
    // Short fractions are scaled up: .5 is read as 5 and becomes 500.
    for (int i = digits; i < 3; ++i) ms *= 10;
    return ms;
  }
  [[noreturn]] void Fail() const {
    throw std::invalid_argument("not a date-time text: \"" + std::string(text_) + "\"");
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

DateTimeOffset TimeUtils::GetNowTimeInUtc() {
  if (Clock) return Clock();
  return chr::floor<chr::milliseconds>(chr::system_clock::now());
}

void TimeUtils::SetClock(std::function<DateTimeOffset()> clock) { Clock = std::move(clock); }

std::string TimeUtils::GetNowTimeInUtcIsoFormat() { return FormatIso(GetNowTimeInUtc()); }

std::string TimeUtils::FormatIso(DateTimeOffset time) {
  // floor rounds down before 1970 too, so the time of day stays non-negative: -1 ms gives
  // 1969-12-31T23:59:59.999Z.
  const auto day = chr::floor<chr::days>(time);
  const chr::year_month_day ymd{day};
  const chr::hh_mm_ss<chr::milliseconds> hms{time - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), hms.hours().count(),
                     hms.minutes().count(), hms.seconds().count(), hms.subseconds().count());
}

DateTimeOffset TimeUtils::ReceiveTimer(std::string_view text) {
  DateTimeText p(text);
  const int year = p.Digits(4);
  p.Expect('-');
  const int month = p.Digits(2);
  p.Expect('-');
  const int day = p.Digits(2);
  const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                chr::day{static_cast<unsigned>(day)}};
  // Digits checks the shape only; ok() turns down days such as 02-30.
  if (!ymd.ok()) p.Fail();

  int hour = 0, minute = 0, second = 0, millis = 0;
  if (p.Accept('T') || p.Accept(' ')) {
    hour = p.Digits(2);
    p.Expect(':');
    minute = p.Digits(2);
    if (p.Accept(':')) {
      second = p.Digits(2);
      if (p.Accept('.') || p.Accept(',')) millis = p.FractionMilliseconds();
    }
    if (hour > 23 || minute > 59 || second > 59) p.Fail();
  }
  const chr::milliseconds clock =
      chr::hours{hour} + chr::minutes{minute} + chr::seconds{second} + chr::milliseconds{millis};

  // A date alone means local midnight, as clock is then zero.
  if (p.AtEnd()) return FromLocalTime(LocalDateTime{chr::local_days{ymd}} + clock);

  chr::minutes offset{0};
  if (!p.Accept('Z') && !p.Accept('z')) {
    int sign = 0;
    if (p.Accept('+')) sign = 1;
    else if (p.Accept('-')) sign = -1;
    else p.Fail();
    const int oh = p.Digits(2);
    int om = 0;
    // +05:30 and +0530 both give 30 minutes; +05 is at its end and leaves zero.
    if (p.Accept(':')) {
      om = p.Digits(2);
    } else if (!p.AtEnd()) {
      om = p.Digits(2);
    }
    if (oh > 14 || om > 59) p.Fail();
    offset = chr::minutes{sign * (oh * 60 + om)};
  }
  if (!p.AtEnd()) p.Fail();
  // An offset says how far local time is ahead of UTC, so it is subtracted: 10:00+02:00 is 08:00
  // UTC.
  return DateTimeOffset{chr::sys_days{ymd}} + clock - offset;
}

std::string TimeUtils::FormatTimeToHourMinuteSecond(TimeSpan span) {
  const std::int64_t ms = span.count();
  // 90,061,000 ms is 25:01:01 and prints 01:01:01; -61,000 ms prints 00:-01:-01, as division and
  // remainder keep the sign.
  return D2(ms / 3'600'000 % 24) + ":" + D2(ms / 60'000 % 60) + ":" + D2(ms / 1000 % 60);
}

std::int32_t TimeUtils::GetEpochTime() { return EpochSeconds(GetNowTimeInUtc()); }

std::int32_t TimeUtils::EpochSeconds(DateTimeOffset time) {
  // The count stays in 64 bits until both limits are checked, since narrowing first would lose the
  // true value.
  const std::int64_t s = chr::duration_cast<chr::seconds>(time.time_since_epoch()).count();
  if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(s);
}

std::int64_t TimeUtils::GetEpochTimeAsMilliseconds() {
  // Read straight from the system clock; a clock given to SetClock does not change it.
  return chr::duration_cast<chr::milliseconds>(chr::system_clock::now().time_since_epoch()).count();
}

LocalDateTime TimeUtils::ToLocalTime(DateTimeOffset time) {
  // localtime_r knows whole seconds only, so the milliseconds are split off here and added back at
  // the end.
  const auto whole = chr::floor<chr::seconds>(time);
  const std::time_t tt = static_cast<std::time_t>(whole.time_since_epoch().count());
  std::tm tm{};
  localtime_r(&tt, &tm);
  const chr::year_month_day ymd{chr::year{tm.tm_year + 1900}, chr::month{static_cast<unsigned>(tm.tm_mon + 1)},
                                chr::day{static_cast<unsigned>(tm.tm_mday)}};
  return LocalDateTime{chr::local_days{ymd}} + chr::hours{tm.tm_hour} + chr::minutes{tm.tm_min} +
         chr::seconds{tm.tm_sec} + (time - whole);
}

DateTimeOffset TimeUtils::FromLocalTime(LocalDateTime time) {
  const auto day = chr::floor<chr::days>(time);
  const chr::year_month_day ymd{day};
  const chr::hh_mm_ss<chr::milliseconds> hms{time - day};
  std::tm tm{};
  // tm counts years from 1900 and months from 0, the reverse of the adjustment in ToLocalTime.
  tm.tm_year = static_cast<int>(ymd.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
  tm.tm_hour = static_cast<int>(hms.hours().count());
  tm.tm_min = static_cast<int>(hms.minutes().count());
  tm.tm_sec = static_cast<int>(hms.seconds().count());
  tm.tm_isdst = -1;  // let the zone decide whether summer time applies
  const std::time_t tt = std::mktime(&tm);
  return DateTimeOffset{chr::seconds{static_cast<std::int64_t>(tt)}} + hms.subseconds();
}

LocalDateTime TimeUtils::LocalNow() { return ToLocalTime(GetNowTimeInUtc()); }

LocalDateTime DateTimeExtensions::StartNextDay(LocalDateTime dt) {
  return LocalDateTime{chr::floor<chr::days>(dt) + chr::days{1}};
}

LocalDateTime DateTimeExtensions::StartNextWeek(LocalDateTime dt, chr::weekday startOfWeek) {
  const auto day = chr::floor<chr::days>(dt);
  // The added 7 keeps the unsigned difference from going below zero. From a Wednesday (3) to
  // Monday (1): (1 + 7 - 3) % 7 = 5 days.
  unsigned d = (startOfWeek.c_encoding() + 7 - chr::weekday{day}.c_encoding()) % 7;
  if (d == 0) d = 7;
  return LocalDateTime{day + chr::days{d}};
}

LocalDateTime DateTimeExtensions::StartNextMonthly(LocalDateTime dt) {
  const chr::year_month_day ymd{chr::floor<chr::days>(dt)};
  // Stepping the year and month without the day avoids a 31 February, and December carries into
  // January of the next year.
  const chr::year_month next = chr::year_month{ymd.year(), ymd.month()} + chr::months{1};
  return LocalDateTime{chr::local_days{next / chr::day{1}}};
}

namespace {
// The fraction is kept: 23:59:58.500 to midnight is 1.5.
double SecondsBetween(LocalDateTime from, LocalDateTime to) {
  return chr::duration<double>(to - from).count();
}
}  // namespace

double DateTimeExtensions::GetSecondLeftNextDay(LocalDateTime) { return SecondsLeftNextDayFrom(TimeUtils::LocalNow()); }
double DateTimeExtensions::GetSecondLeftNextWeekly(LocalDateTime) {
  return SecondsLeftNextWeeklyFrom(TimeUtils::LocalNow());
}
double DateTimeExtensions::GetSecondLeftNextMonthly(LocalDateTime) {
  return SecondsLeftNextMonthlyFrom(TimeUtils::LocalNow());
}

double DateTimeExtensions::SecondsLeftNextDayFrom(LocalDateTime now) { return SecondsBetween(now, StartNextDay(now)); }
double DateTimeExtensions::SecondsLeftNextWeeklyFrom(LocalDateTime now) {
  return SecondsBetween(now, StartNextWeek(now, chr::Monday));
}
double DateTimeExtensions::SecondsLeftNextMonthlyFrom(LocalDateTime now) {
  return SecondsBetween(now, StartNextMonthly(now));
}

std::string TimeExtentions::ConverSecondFormat(std::int32_t seconds) {
  // Exactly 86400 still prints 24h:0m:0s; 90000 prints 1 d, dropping the remaining hour.
  if (seconds > 86400) return fmt::format("{0} d", seconds / 86400);
  if (seconds >= 3600) return fmt::format("{0}h:{1}m:{2}s", seconds / 3600, seconds % 3600 / 60, seconds % 60);
  if (seconds >= 60) return fmt::format("{0}m:{1}s", seconds / 60, seconds % 60);
  return fmt::format("{0}s", seconds % 60);
}

}  // namespace Utilities
