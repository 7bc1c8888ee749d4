// Local readings to instants and back, under named zones and across clock changes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "test_support.h"
#include "time/local_time.h"

namespace ilvane {
namespace {

struct ResolveCase {
  std::string name;
  std::string zone;
  Date date;
  TimeOfDay time;
  int64_t seconds;  // expected instant
  int32_t offset;   // offset in force at it
  Date local_date;  // the moment's own local reading
  TimeOfDay local_time;
};

class ResolveLocal : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveLocal, NamesTheExpectedInstant) {
  const auto& c = GetParam();
  testing::ScopedTz tz(c.zone);
  ZonedMoment m = resolve_local(c.date, c.time);
  EXPECT_EQ(m.seconds, c.seconds);
  EXPECT_EQ(m.offset, c.offset);
  EXPECT_EQ(m.date, c.local_date);
  EXPECT_EQ(m.time, c.local_time);
  EXPECT_EQ(m.seconds + m.offset, c.local_date.to_days() * 86400 + c.local_time.seconds);
}

const auto hm = TimeOfDay::hm;

INSTANTIATE_TEST_SUITE_P(
    Zones, ResolveLocal,
    ::testing::Values(
        ResolveCase{"Utc", "UTC", {2026, 1, 1}, hm(0, 0), 1767225600, 0, {2026, 1, 1}, hm(0, 0)},
        // Berlin, clocks forward 02:00 -> 03:00: the skipped hour moves to 03:00.
        ResolveCase{
            "BerlinGapMiddle", "Europe/Berlin", {2026, 3, 29}, hm(2, 30), 1774746000, 7200, {2026, 3, 29}, hm(3, 0)},
        ResolveCase{
            "BerlinGapStart", "Europe/Berlin", {2026, 3, 29}, hm(2, 0), 1774746000, 7200, {2026, 3, 29}, hm(3, 0)},
        ResolveCase{
            "BerlinBeforeGap", "Europe/Berlin", {2026, 3, 29}, hm(1, 59), 1774745940, 3600, {2026, 3, 29}, hm(1, 59)},
        ResolveCase{
            "BerlinGapEnd", "Europe/Berlin", {2026, 3, 29}, hm(3, 0), 1774746000, 7200, {2026, 3, 29}, hm(3, 0)},
        // Berlin, clocks back 03:00 -> 02:00: the earlier of the two readings.
        ResolveCase{"BerlinRepeatMiddle",
                    "Europe/Berlin",
                    {2026, 10, 25},
                    hm(2, 30),
                    1792888200,
                    7200,
                    {2026, 10, 25},
                    hm(2, 30)},
        ResolveCase{
            "BerlinRepeatStart", "Europe/Berlin", {2026, 10, 25}, hm(2, 0), 1792886400, 7200, {2026, 10, 25}, hm(2, 0)},
        ResolveCase{
            "BerlinAfterRepeat", "Europe/Berlin", {2026, 10, 25}, hm(3, 0), 1792893600, 3600, {2026, 10, 25}, hm(3, 0)},
        ResolveCase{
            "NewYorkGap", "America/New_York", {2026, 3, 8}, hm(2, 30), 1772953200, -4 * 3600, {2026, 3, 8}, hm(3, 0)},
        ResolveCase{"NewYorkRepeat",
                    "America/New_York",
                    {2026, 11, 1},
                    hm(1, 30),
                    1793511000,
                    -4 * 3600,
                    {2026, 11, 1},
                    hm(1, 30)},
        // Lord Howe moves by half an hour.
        ResolveCase{"LordHoweGap",
                    "Australia/Lord_Howe",
                    {2026, 10, 4},
                    hm(2, 15),
                    1791041400,
                    11 * 3600,
                    {2026, 10, 4},
                    hm(2, 30)},
        ResolveCase{"LordHoweRepeat",
                    "Australia/Lord_Howe",
                    {2026, 4, 5},
                    hm(1, 45),
                    1775313900,
                    11 * 3600,
                    {2026, 4, 5},
                    hm(1, 45)},
        // Rules past 2037 come from the zone's rule string, not a table.
        ResolveCase{
            "Berlin2040Gap", "Europe/Berlin", {2040, 3, 25}, hm(2, 30), 2216250000, 7200, {2040, 3, 25}, hm(3, 0)},
        ResolveCase{"Berlin2040Repeat",
                    "Europe/Berlin",
                    {2040, 10, 28},
                    hm(2, 30),
                    2234997000,
                    7200,
                    {2040, 10, 28},
                    hm(2, 30)},
        // Samoa skipped 30 December 2011 whole: 240 minutes reach the next day only from 20:00 on;
        // earlier readings fall back to the reading taken as UTC.
        ResolveCase{"ApiaDayGapReached",
                    "Pacific/Apia",
                    {2011, 12, 30},
                    hm(20, 0),
                    1325239200,
                    14 * 3600,
                    {2011, 12, 31},
                    hm(0, 0)},
        ResolveCase{"ApiaDayGapFallback",
                    "Pacific/Apia",
                    {2011, 12, 30},
                    hm(19, 59),
                    1325275140,
                    14 * 3600,
                    {2011, 12, 31},
                    hm(9, 59)}),
    [](const auto& p) { return p.param.name; });

TEST(ResolveLocal, KeepsTheFraction) {
  testing::ScopedTz tz("Europe/Berlin");
  ZonedMoment m = resolve_local(Date{2026, 6, 1}, TimeOfDay{12 * 3600 + 5, 250'000'000});
  EXPECT_EQ(m.seconds, 1780308005);
  EXPECT_EQ(m.nanos, 250'000'000u);
  EXPECT_EQ(m.time, (TimeOfDay{12 * 3600 + 5, 250'000'000}));
}

TEST(ResolveLocal, SeesAZoneChangeWithoutBeingTold) {
  testing::ScopedTz tz("Europe/Berlin");
  EXPECT_EQ(resolve_local(Date{2026, 1, 1}, TimeOfDay::hm(0, 0)).seconds, 1767222000);
  // No tzset() here: the conversion itself must re-read the zone.
  setenv("TZ", "America/New_York", 1);
  EXPECT_EQ(resolve_local(Date{2026, 1, 1}, TimeOfDay::hm(0, 0)).seconds, 1767243600);
  setenv("TZ", "UTC", 1);
  auto m = local_from_timestamp(Instant{1767243600});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->offset, 0);
  EXPECT_EQ(m->time, TimeOfDay::hm(5, 0));
}

struct FromCase {
  std::string name;
  std::string zone;
  Instant instant;
  Date date;
  TimeOfDay time;
  int32_t offset;
};

class LocalFromTimestamp : public ::testing::TestWithParam<FromCase> {};

TEST_P(LocalFromTimestamp, GivesTheLocalReading) {
  const auto& c = GetParam();
  testing::ScopedTz tz(c.zone);
  auto m = local_from_timestamp(c.instant);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->seconds, c.instant.seconds);
  EXPECT_EQ(m->nanos, c.instant.nanos);
  EXPECT_EQ(m->date, c.date);
  EXPECT_EQ(m->time, c.time);
  EXPECT_EQ(m->offset, c.offset);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalFromTimestamp,
    ::testing::Values(
        FromCase{"BeforeSpring", "Europe/Berlin", {1774745999}, {2026, 3, 29}, TimeOfDay{2 * 3600 - 1, 0}, 3600},
        FromCase{"AtSpring", "Europe/Berlin", {1774746000}, {2026, 3, 29}, hm(3, 0), 7200},
        FromCase{"FirstOfRepeatedHour", "Europe/Berlin", {1792888200}, {2026, 10, 25}, hm(2, 30), 7200},
        FromCase{"SecondOfRepeatedHour", "Europe/Berlin", {1792891800}, {2026, 10, 25}, hm(2, 30), 3600},
        FromCase{"DateBehindUtc", "America/New_York", {1767236400}, {2025, 12, 31}, hm(22, 0), -5 * 3600},
        FromCase{"Fraction",
                 "Australia/Lord_Howe",
                 {1791041400, 999'000'000},
                 {2026, 10, 4},
                 TimeOfDay{2 * 3600 + 30 * 60, 999'000'000},
                 11 * 3600},
        FromCase{"BeforeEpoch", "UTC", {-1, 500'000'000}, {1969, 12, 31}, TimeOfDay{86399, 500'000'000}, 0},
        FromCase{"FirstSecondOfRange", "UTC", {-62135596800}, {1, 1, 1}, hm(0, 0), 0},
        FromCase{"LastSecondOfRange", "UTC", {253402300799}, {9999, 12, 31}, TimeOfDay{86399, 0}, 0},
        // The range is that of the UTC date; the local reading may step just outside it.
        FromCase{"LocalPastRange", "Asia/Tokyo", {253402300799}, {10000, 1, 1}, TimeOfDay{9 * 3600 - 1, 0}, 9 * 3600}),
    [](const auto& p) { return p.param.name; });

TEST(LocalFromTimestamp, NoneOutsideTheCalendarRange) {
  testing::ScopedTz tz("Europe/Berlin");
  for (int64_t s : {int64_t{-62135596801}, int64_t{253402300800}, std::numeric_limits<int64_t>::min(),
                    std::numeric_limits<int64_t>::max()})
    EXPECT_FALSE(local_from_timestamp(Instant{s}).has_value()) << s;
}

TEST(LocalFromTimestamp, RoundTripsThroughResolveLocalAcrossClockChanges) {
  // 2026-03-24 .. 2026-04-07 UTC holds Berlin's spring change and Lord Howe's autumn one.
  // Resolving a moment's own reading gives the moment back, except the second pass
  // through a repeated reading, which resolves to the first pass.
  int second_passes = 0;
  for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
    testing::ScopedTz tz(zone);
    for (int64_t s = 1774310400; s < 1775520000; s += 900) {
      auto m = local_from_timestamp(Instant{s});
      ASSERT_TRUE(m);
      ZonedMoment back = resolve_local(m->date, m->time);
      if (back.seconds == s) continue;
      ++second_passes;
      EXPECT_LT(back.seconds, s) << zone << ' ' << s;
      EXPECT_GE(back.seconds, s - 3600) << zone << ' ' << s;
      EXPECT_EQ(back.date, m->date);
      EXPECT_EQ(back.time, m->time);
    }
  }
  // Berlin repeats no hour in this span; Lord Howe repeats half an hour (two quarter hours).
  EXPECT_EQ(second_passes, 2);
}

}  // namespace
}  // namespace ilvane
