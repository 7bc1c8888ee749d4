/*
 * Converts between calendar dates, local clock readings and instants, and handles the text forms
 * of dates and times. Dates become day counts and back by integer arithmetic alone, while
 * knowledge of the zone comes in only through offset_at, which asks the C library. Going from an
 * instant to a local reading takes one offset look-up; the other way guesses candidates and checks
 * that they read back. The two public calls at the end refresh the zone and then hand over to the
 * zone functions, which count on that refresh.
 */
#include "time/local_time.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "time/zone.h"

namespace ilvane {

namespace {

constexpr int64_t kDay = 86400;
// A skipped local hour is searched for up to this many minutes forward.
constexpr int kGapSteps = 240;

bool is_leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` indexes the table, so it must already be 1 to 12; Date::make tests the month before calling.
int days_in_month(int64_t y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A small cursor over the text being read.
struct Reader {
  std::string_view s;
  size_t i = 0;

  void skip_space() {
    while (i < s.size() && is_space(s[i])) ++i;
  }
  bool eat(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Between min_digits and max_digits decimal digits; values past `cap` stay at cap + 1
  // so that any number of digits can be read without overflow.
  std::optional<int64_t> digits(size_t min_digits, size_t max_digits, int64_t cap) {
    size_t start = i;
    int64_t v = 0;
    while (i < s.size() && i - start < max_digits && is_digit(s[i])) {
      v = v * 10 + (s[i] - '0');
      // Clamping after each digit keeps an excess visible: with cap 9999, "123456" holds 10000
      // after the fifth digit and again after the sixth.
      if (v > cap) v = cap + 1;
      ++i;
    }
    if (i - start < min_digits) return std::nullopt;
    return v;
  }
  bool done() const { return i == s.size(); }
};

}  // namespace

std::optional<Date> Date::make(int32_t year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
  return Date{year, month, day};
}

int64_t Date::to_days() const {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 +
  // 135080 - 719468 is 0.
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  // Taking off 399 turns truncation into rounding down, so yoe stays within 0 to 399 for negative
  // years too: y -1 gives era -1 and yoe 399.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date Date::from_days(int64_t days) {
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. The last day of an era, doe 146096, becomes
  // 146096 - 100 + 4 - 1 = 145999 and so stays in year 399.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return Date{static_cast<int32_t>(y), m, d};
}

int Date::weekday() const {
  // 1970-01-01 was a Thursday (3 when Monday is 0).
  return static_cast<int>(zone::floor_mod(to_days() + 3, 7));
}

std::optional<TimeOfDay> parse_hhmm(std::string_view text) {
  Reader r{text};
  r.skip_space();
  auto h = r.digits(1, 2, 99);
  if (!h || !r.eat(':')) return std::nullopt;
  r.skip_space();
  auto m = r.digits(1, 2, 99);
  if (!m || !r.done() || *h > 23 || *m > 59) return std::nullopt;
  return TimeOfDay::hm(static_cast<int>(*h), static_cast<int>(*m));
}

std::optional<Date> parse_date(std::string_view text) {
  Reader r{text};
  r.skip_space();
  std::optional<int64_t> year;
  bool negative = false;
  if (r.eat('+')) {
    year = r.digits(1, text.size(), kMaxYear);
  } else if (r.eat('-')) {
    negative = true;
    year = r.digits(1, text.size(), kMaxYear);
  } else {
    year = r.digits(1, 4, kMaxYear);
  }
  if (!year || !r.eat('-')) return std::nullopt;
  r.skip_space();
  auto month = r.digits(1, 2, 99);
  if (!month || !r.eat('-')) return std::nullopt;
  r.skip_space();
  auto day = r.digits(1, 2, 99);
  if (!day || !r.done()) return std::nullopt;
  int64_t y = negative ? -*year : *year;
  // Date::make takes any 32-bit year, so the accepted range is enforced here. A longer signed year
  // arrives clamped to 10000 and fails, as does any year read with a minus sign.
  if (y < kMinYear || y > kMaxYear) return std::nullopt;
  return Date::make(static_cast<int32_t>(y), static_cast<int>(*month), static_cast<int>(*day));
}

std::string format_date(const Date& date) {
  char buf[32];
  int y = date.year;
  // The width in %04d would count a minus sign, so negative years write it apart: -5 gives
  // "-0005". Widening before negating covers the lowest 32-bit year.
  if (y >= 0)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, date.month, date.day);
  else
    std::snprintf(buf, sizeof buf, "-%04lld-%02d-%02d", -static_cast<long long>(y), date.month, date.day);
  return buf;
}

namespace zone {

void refresh_zone() { tzset(); }

// localtime_r need not re-read TZ by itself, which is why refresh_zone has to come first.
int32_t offset_at(int64_t unix_seconds) {
  time_t t = static_cast<time_t>(unix_seconds);
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return 0;
  return static_cast<int32_t>(tm.tm_gmtoff);
}

ZonedMoment make_moment(int64_t unix_seconds, uint32_t nanos, int32_t offset) {
  // Split before adding the offset so that no sum can overflow.
  int64_t days = floor_div(unix_seconds, kDay);
  // This can leave the day on either side. Second 82800 with offset 7200 gives 90000, which
  // carries one day and leaves 3600: 01:00 on 1970-01-02.
  int64_t sod = unix_seconds - days * kDay + offset;
  days += floor_div(sod, kDay);
  sod = floor_mod(sod, kDay);
  ZonedMoment m;
  m.seconds = unix_seconds;
  m.nanos = nanos;
  m.offset = offset;
  m.date = Date::from_days(days);
  m.time = TimeOfDay{static_cast<int32_t>(sod), nanos};
  return m;
}

namespace {

// The instants (zero, one or two, ascending) whose local reading is `local`
// (local seconds since 1970-01-01 00:00). The offsets a day before and a day after
// cover both sides of any single clock change.
int instants_for(int64_t local, int64_t out[2]) {
  int n = 0;
  int64_t a = local - offset_at(local - kDay);
  int64_t b = local - offset_at(local + kDay);
  // A candidate counts only if it reads back as `local`. In an hour skipped from offset 3600 to
  // 7200 both fail; in a repeated hour both hold. On ordinary days a equals b and is written once.
  if (a + offset_at(a) == local) out[n++] = a;
  if (b != a && b + offset_at(b) == local) out[n++] = b;
  if (n == 2 && out[1] < out[0]) std::swap(out[0], out[1]);
  return n;
}

}  // namespace

int exact_instants(const Date& date, const TimeOfDay& time, int64_t out[2]) {
  return instants_for(date.to_days() * kDay + time.seconds, out);
}

ZonedMoment resolve(const Date& date, const TimeOfDay& time) {
  const int64_t local = date.to_days() * kDay + time.seconds;
  for (int step = 0; step <= kGapSteps; ++step) {
    int64_t found[2];
    // Step 0 is the reading itself. If 02:00 to 03:00 is skipped, 02:30 is settled at step 30 as
    // 03:00, so the result's time can differ from the one asked for.
    if (instants_for(local + step * int64_t{60}, found) > 0)
      return make_moment(found[0], time.nanos, offset_at(found[0]));
  }
  return make_moment(local, time.nanos, offset_at(local));
}

bool in_calendar(int64_t unix_seconds) {
  static const int64_t kFirstDay = Date{kMinYear, 1, 1}.to_days();
  static const int64_t kLastDay = Date{kMaxYear, 12, 31}.to_days();
  const int64_t days = floor_div(unix_seconds, kDay);
  return days >= kFirstDay && days <= kLastDay;
}

std::optional<ZonedMoment> from_instant(Instant instant) {
  // The test comes first because it bounds the day count, so the year fits when make_moment builds
  // the date.
  if (!in_calendar(instant.seconds)) return std::nullopt;
  return make_moment(instant.seconds, instant.nanos, offset_at(instant.seconds));
}

}  // namespace zone

ZonedMoment resolve_local(const Date& date, const TimeOfDay& time) {
  zone::refresh_zone();
  return zone::resolve(date, time);
}

std::optional<ZonedMoment> local_from_timestamp(Instant instant) {
  zone::refresh_zone();
  return zone::from_instant(instant);
}

}  // namespace ilvane
