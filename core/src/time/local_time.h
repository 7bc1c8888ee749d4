#pragma once
// Local calendar, times of day and the two conversions between local readings
// and instants. Every function here is pure except for reading the system time
// zone, which is re-read on each call (tzset), so a change of TZ or of
// /etc/localtime is seen at once. Safe to call from any thread.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ilvane {

// The calendar range we accept and produce: years 1 to 9999.
inline constexpr int32_t kMinYear = 1;
inline constexpr int32_t kMaxYear = 9999;

// A time of day: seconds since local midnight (0 to 86399) plus a fraction of a second.
// Times read from "%H:%M" text have whole minutes; times taken from the clock keep
// their seconds and fraction. Ordered as the pair (seconds, nanos).
struct TimeOfDay {
  int32_t seconds = 0;
  uint32_t nanos = 0;

  static constexpr TimeOfDay hm(int hour, int minute) { return TimeOfDay{hour * 3600 + minute * 60, 0}; }
  constexpr int hour() const { return seconds / 3600; }
  constexpr int minute() const { return seconds / 60 % 60; }
  constexpr int second() const { return seconds % 60; }
  // Whole minutes since midnight (0 to 1439).
  constexpr int minutes() const { return seconds / 60; }

  friend constexpr auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
};

// A proleptic Gregorian date. Arithmetic is exact for any year that fits in 32 bits;
// whether a date lies in the accepted range is asked with in_range().
struct Date {
  int32_t year = 1970;
  int32_t month = 1;  // 1 to 12
  int32_t day = 1;    // 1 to 31

  // The date when it exists (any 32-bit year), else none.
  static std::optional<Date> make(int32_t year, int month, int day);
  // Date of a day count since 1970-01-01 (negative before it). |days| must stay
  // below 7e11 so that the year fits.
  static Date from_days(int64_t days);
  // Days since 1970-01-01.
  int64_t to_days() const;
  Date plus_days(int64_t n) const { return from_days(to_days() + n); }
  Date next() const { return plus_days(1); }
  Date prev() const { return plus_days(-1); }
  // 0 = Monday ... 6 = Sunday.
  int weekday() const;
  // Year within kMinYear..kMaxYear.
  bool in_range() const { return year >= kMinYear && year <= kMaxYear; }

  friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

// An instant: Unix seconds (UTC) plus a fraction of a second (0 to 999'999'999 ns).
// Converts implicitly from whole Unix seconds.
struct Instant {
  int64_t seconds = 0;
  uint32_t nanos = 0;

  constexpr Instant() = default;
  constexpr Instant(int64_t s, uint32_t ns = 0) : seconds(s), nanos(ns) {}
  // Milliseconds since the epoch, rounded toward minus infinity into seconds.
  static constexpr Instant from_millis(int64_t ms) {
    int64_t s = ms / 1000, r = ms % 1000;
    if (r < 0) {
      s -= 1;
      r += 1000;
    }
    return Instant{s, static_cast<uint32_t>(r) * 1'000'000u};
  }

  friend constexpr auto operator<=>(const Instant&, const Instant&) = default;
};

// An instant together with the UTC offset in force at it. `date` and `time` are the
// local reading: the UTC reading of seconds + offset (time.nanos == nanos).
struct ZonedMoment {
  int64_t seconds = 0;  // Unix seconds: what callers store
  uint32_t nanos = 0;
  int32_t offset = 0;  // seconds east of UTC
  Date date;
  TimeOfDay time;

  Instant instant() const { return Instant{seconds, nanos}; }
};

// "%H:%M": hour of one or two digits, ':', minute of one or two digits; whitespace
// directly before either number is skipped; nothing may follow. 0-23 / 0-59.
// "9:5" reads as 09:05. The result has zero seconds.
std::optional<TimeOfDay> parse_hhmm(std::string_view text);

// "%Y-%m-%d": year of one to four digits (or a sign and any number of digits),
// '-', month of one or two digits, '-', day of one or two digits; whitespace
// directly before each number is skipped; nothing may follow; the date must exist
// and its year lie in kMinYear..kMaxYear. "2026-1-5" reads as 2026-01-05.
std::optional<Date> parse_date(std::string_view text);

// Writes "YYYY-MM-DD" (four-digit year, two-digit month and day).
std::string format_date(const Date& date);

// The instant that a local date and time of day names in the current zone. In a
// repeated hour the earlier instant; in a skipped hour the first existing local
// minute after it (up to 240 minutes on); failing that, the local reading taken as
// UTC. Always returns a moment.
ZonedMoment resolve_local(const Date& date, const TimeOfDay& time);

// The local reading of an instant in the current zone, or none when its UTC date
// lies outside years kMinYear..kMaxYear.
std::optional<ZonedMoment> local_from_timestamp(Instant instant);

}  // namespace ilvane
