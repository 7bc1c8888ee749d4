// The slots of one local date: which kinds fire on which dates, the interval grid,
// and slots on the days the clocks change.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "schedule/slots.h"
#include "test_support.h"

namespace ilvane {
namespace {

const auto hm = TimeOfDay::hm;

// The texts drop seconds, date and instant, so tests that care about those look at the slots
// themselves.
std::vector<std::string> slot_texts(const std::vector<ZonedMoment>& slots) {
  std::vector<std::string> out;
  for (const auto& s : slots) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s.time.hour(), s.time.minute());
    out.push_back(buf);
  }
  return out;
}

// The days and date fields stay at their defaults, which day_slots takes as every weekday and no
// start date; cases that need either set it on the returned rule.
ScheduleRule interval_rule(TimeOfDay start, TimeOfDay end, int32_t step) {
  ScheduleRule r;
  r.kind = RecurrenceType::interval;
  r.window_start = start;
  r.window_end = end;
  r.interval_minutes = step;
  return r;
}

struct GridCase {
  std::string name;
  TimeOfDay start, end;
  int32_t step;
  std::vector<std::string> expected;
};

class IntervalGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(IntervalGrid, SlotsFollowTheStepFromOneStepAfterTheStart) {
  const auto& c = GetParam();
  testing::ScopedTz tz("UTC");
  const Date day{2026, 6, 1};
  // Midnight of 2026-06-01 as an instant. The zone is UTC, so each slot's instant must be this
  // plus its time of day: 09:00 gives 1780272000 + 32400.
  const int64_t midnight = 1780272000;
  auto slots = day_slots(interval_rule(c.start, c.end, c.step), day);
  EXPECT_EQ(slot_texts(slots), c.expected);
  for (const auto& s : slots) {
    EXPECT_EQ(s.seconds, midnight + s.time.seconds);
    EXPECT_EQ(s.date, day);
    EXPECT_EQ(s.time.second(), 0);
  }
}

// The window start is not a slot, and the end is one if a step lands on it: 08:00 to 20:00 by 45
// takes 16 steps to exactly 20:00, while 09:00 to 09:20 by 7 stops at 09:14 because 09:21 is too
// late. An end at or before the start lets the window run to midnight and no further, so 22:00 to
// 06:00 by 60 yields 23:00 alone. A step below one is taken as one. The largest int32_t step must
// give an empty list, not a wrapped time.
INSTANTIATE_TEST_SUITE_P(
    Windows, IntervalGrid,
    ::testing::Values(GridCase{"Hourly8To20",
                               hm(8, 0),
                               hm(20, 0),
                               60,
                               {"09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00", "17:00",
                                "18:00", "19:00", "20:00"}},
                      GridCase{"Hourly9To18",
                               hm(9, 0),
                               hm(18, 0),
                               60,
                               {"10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00", "17:00", "18:00"}},
                      GridCase{"Every45",
                               hm(8, 0),
                               hm(20, 0),
                               45,
                               {"08:45", "09:30", "10:15", "11:00", "11:45", "12:30", "13:15", "14:00", "14:45",
                                "15:30", "16:15", "17:00", "17:45", "18:30", "19:15", "20:00"}},
                      GridCase{"Every7OffGrid", hm(9, 0), hm(9, 20), 7, {"09:07", "09:14"}},
                      GridCase{"Every720", hm(8, 0), hm(20, 0), 720, {"20:00"}},
                      GridCase{"StepPastTheEnd", hm(8, 0), hm(20, 0), 721, {}},
                      GridCase{"EqualEndsRunToMidnight", hm(23, 0), hm(23, 0), 30, {"23:30"}},
                      GridCase{"WrappedWindowOnlyEvening", hm(22, 0), hm(6, 0), 60, {"23:00"}},
                      GridCase{"HugeStep", hm(0, 0), hm(23, 59), std::numeric_limits<int32_t>::max(), {}},
                      GridCase{"ZeroStepCountsAsOne", hm(23, 55), hm(23, 59), 0, {"23:56", "23:57", "23:58", "23:59"}},
                      GridCase{"NegativeStepCountsAsOne", hm(23, 57), hm(23, 59), -5, {"23:58", "23:59"}}),
    [](const auto& p) { return p.param.name; });

TEST(IntervalGrid, OneMinuteStepFillsTheWholeDay) {
  testing::ScopedTz tz("America/New_York");
  auto slots = day_slots(interval_rule(hm(0, 0), hm(23, 59), 1), Date{2026, 6, 1});
  // The start at 00:00 gives no slot, which leaves 1440 - 1. The assertion is fatal because
  // front() and back() need a non-empty list.
  ASSERT_EQ(slots.size(), 1439u);
  EXPECT_EQ(slots.front().time, hm(0, 1));
  EXPECT_EQ(slots.back().time, hm(23, 59));
  for (size_t i = 1; i < slots.size(); ++i) ASSERT_EQ(slots[i].seconds - slots[i - 1].seconds, 60);
}

// Which kinds fire on which dates. 2026-11-16 is a Monday.
struct KindCase {
  std::string name;
  ScheduleRule rule;
  Date date;
  std::vector<std::string> expected;
};

// The date has two meanings: the single firing date of a once rule, and the first allowed date of
// the repeating kinds. Days count from Monday as 0, so {0, 4} is Monday and Friday.
ScheduleRule rule_of(RecurrenceType kind, std::vector<TimeOfDay> times, std::vector<uint8_t> days = {},
                     std::optional<Date> date = std::nullopt) {
  ScheduleRule r;
  r.kind = kind;
  r.times = std::move(times);
  r.days = std::move(days);
  r.date = date;
  return r;
}

class KindsOnDates : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindsOnDates, FireOnlyOnTheirDays) {
  const auto& c = GetParam();
  testing::ScopedTz tz("Europe/Berlin");
  EXPECT_EQ(slot_texts(day_slots(c.rule, c.date)), c.expected);
}

using RT = RecurrenceType;
const Date kMon{2026, 11, 16}, kWed{2026, 11, 18}, kThu{2026, 11, 19}, kFri{2026, 11, 20}, kSat{2026, 11, 21};

// An empty days list differs by kind: a weekly rule then never fires, an interval rule fires on
// every weekday. A once rule must match its date exactly and has no slot without one, while a
// daily rule dated Friday is silent on Thursday and fires on Friday and Saturday. Times come out
// sorted and unique: 08:00, 08:00, 07:30 gives 07:30, 08:00.
INSTANTIATE_TEST_SUITE_P(
    Rules, KindsOnDates,
    ::testing::Values(
        KindCase{"WeeklyMonday", rule_of(RT::weekly, {hm(9, 0)}, {0, 4}), kMon, {"09:00"}},
        KindCase{"WeeklyWednesday", rule_of(RT::weekly, {hm(9, 0)}, {0, 4}), kWed, {}},
        KindCase{"WeeklyFriday", rule_of(RT::weekly, {hm(9, 0)}, {0, 4}), kFri, {"09:00"}},
        KindCase{"WeeklyNoDaysNever", rule_of(RT::weekly, {hm(9, 0)}, {}), kMon, {}},
        KindCase{"IntervalWeekendOnWeekday",
                 [] {
                   auto r = interval_rule(hm(9, 0), hm(11, 0), 60);
                   // Days 5 and 6 are Saturday and Sunday, so Friday gets nothing. The lambda is
                   // called on the spot because interval_rule takes no days.
                   r.days = {5, 6};
                   return r;
                 }(),
                 kFri,
                 {}},
        KindCase{"IntervalWeekendOnSaturday",
                 [] {
                   auto r = interval_rule(hm(9, 0), hm(11, 0), 60);
                   // On a matching weekday the grid rule still holds: 09:00 opens the window but
                   // the first slot is 10:00.
                   r.days = {5, 6};
                   return r;
                 }(),
                 kSat,
                 {"10:00", "11:00"}},
        KindCase{"IntervalEveryDay", interval_rule(hm(9, 0), hm(11, 0), 60), kWed, {"10:00", "11:00"}},
        KindCase{"DailyBeforeStartDate", rule_of(RT::daily, {hm(9, 0)}, {}, kFri), kThu, {}},
        KindCase{"DailyOnStartDate", rule_of(RT::daily, {hm(9, 0)}, {}, kFri), kFri, {"09:00"}},
        KindCase{"DailyAfterStartDate", rule_of(RT::daily, {hm(9, 0)}, {}, kFri), kSat, {"09:00"}},
        KindCase{"WeeklyBeforeStartDate", rule_of(RT::weekly, {hm(9, 0)}, {0}, kFri), kMon, {}},
        KindCase{"IntervalBeforeStartDate",
                 [] {
                   auto r = interval_rule(hm(9, 0), hm(11, 0), 60);
                   r.date = kFri;
                   return r;
                 }(),
                 kThu,
                 {}},
        KindCase{"OnceOnItsDate", rule_of(RT::once, {hm(18, 0), hm(9, 0)}, {}, kFri), kFri, {"09:00", "18:00"}},
        KindCase{"OnceOtherDate", rule_of(RT::once, {hm(9, 0)}, {}, kFri), kSat, {}},
        KindCase{"OnceWithoutDate", rule_of(RT::once, {hm(9, 0)}), kFri, {}},
        KindCase{
            "SortedAndDeduplicated", rule_of(RT::daily, {hm(8, 0), hm(8, 0), hm(7, 30)}), kWed, {"07:30", "08:00"}},
        KindCase{"NoTimes", rule_of(RT::daily, {}), kWed, {}}),
    [](const auto& p) { return p.param.name; });

// Slots on the days the clocks change.
struct ChangeDayCase {
  std::string name;
  std::string zone;
  ScheduleRule rule;
  Date date;
  // Instants rather than clock texts, because around a clock change one reading can name two
  // instants and several readings can share one.
  std::vector<int64_t> expected;
};

class ChangeDays : public ::testing::TestWithParam<ChangeDayCase> {};

TEST_P(ChangeDays, SkippedTimesCollapseAndRepeatedTimesFireOnce) {
  const auto& c = GetParam();
  testing::ScopedTz tz(c.zone);
  auto slots = day_slots(c.rule, c.date);
  std::vector<int64_t> got;
  for (const auto& s : slots) got.push_back(s.seconds);
  EXPECT_EQ(got, c.expected);
}

// Requested times that land on one instant are listed once: on Berlin's spring day 02:15, 02:45
// and 03:00 all become 1774746000. In autumn the slots for 02:30 and 03:00 lie 90 minutes apart,
// 1792888200 to 1792893600, since the second pass through the hour adds none. Lord Howe skips
// 02:00 to 02:30, so 02:00, 02:15 and 02:30 share 1791041400, between 01:45 and 02:45.
INSTANTIATE_TEST_SUITE_P(
    Zones, ChangeDays,
    ::testing::Values(
        // 01:15 01:30 01:45, then 02:00 02:15 02:30 02:45 03:00 all at 03:00, then to 04:00.
        ChangeDayCase{"BerlinSpringEvery15",
                      "Europe/Berlin",
                      interval_rule(hm(1, 0), hm(4, 0), 15),
                      {2026, 3, 29},
                      {1774743300, 1774744200, 1774745100, 1774746000, 1774746900, 1774747800, 1774748700, 1774749600}},
        // The repeated hour gives its first pass only.
        ChangeDayCase{"BerlinAutumnEvery30",
                      "Europe/Berlin",
                      interval_rule(hm(1, 0), hm(4, 0), 30),
                      {2026, 10, 25},
                      {1792884600, 1792886400, 1792888200, 1792893600, 1792895400, 1792897200}},
        ChangeDayCase{
            "BerlinSpringDailyInGap", "Europe/Berlin", rule_of(RT::daily, {hm(2, 30)}), {2026, 3, 29}, {1774746000}},
        ChangeDayCase{"BerlinSpringGapAndGapEnd",
                      "Europe/Berlin",
                      rule_of(RT::daily, {hm(3, 0), hm(2, 15), hm(2, 45)}),
                      {2026, 3, 29},
                      {1774746000}},
        ChangeDayCase{"LordHoweHalfHourGap",
                      "Australia/Lord_Howe",
                      interval_rule(hm(1, 30), hm(2, 45), 15),
                      {2026, 10, 4},
                      {1791040500, 1791041400, 1791042300}}),
    [](const auto& p) { return p.param.name; });

// LocalDay, alone or as part of a range, turns every minute of every date into the instant
// that resolve_local names, on ordinary dates and on those around clock changes: an hour
// skipped or repeated, half an hour (Lord Howe), two hours (Troll), the change at midnight
// (Santiago) and a whole skipped date (Apia at the end of 2011).
struct StretchCase {
  std::string name;
  std::string zone;
  Date first;
  int64_t days;
};

class LocalDays : public ::testing::TestWithParam<StretchCase> {};

// With resolve_local as the reference, a LocalDay built on its own and one taken from a range must
// both match it, so a day answers the same whichever way it was made.
TEST_P(LocalDays, ResolveEveryMinuteAsResolveLocalDoes) {
  const auto& c = GetParam();
  testing::ScopedTz tz(c.zone);
  std::vector<LocalDay> range = LocalDay::range(c.first, c.days);
  // Fatal, because the loop indexes range by day number.
  ASSERT_EQ(range.size(), static_cast<size_t>(c.days));
  for (int64_t i = 0; i < c.days; ++i) {
    const Date date = c.first.plus_days(i);
    LocalDay alone(date);
    LocalDay& in_range = range[static_cast<size_t>(i)];
    ASSERT_EQ(in_range.date(), date);
    // Walks the 1440 clock readings of a date, not its elapsed minutes, so skipped readings are
    // asked for too and repeated ones just once.
    for (int32_t minute = 0; minute < 1440; ++minute) {
      const TimeOfDay t{minute * 60, 0};
      const ZonedMoment want = resolve_local(date, t);
      for (LocalDay* day : {&alone, &in_range}) {
        const ZonedMoment got = day->resolve(t);
        ASSERT_EQ(got.seconds, want.seconds) << format_date(date) << " minute " << minute;
        ASSERT_EQ(got.offset, want.offset) << format_date(date) << " minute " << minute;
        // Compared with want, not with the requested date and t, because a skipped reading moves:
        // Berlin's 02:30 on 29 March reads back as 03:00, and 20:00 on Apia's missing 30 December
        // as 00:00 on the 31st.
        ASSERT_EQ(got.date, want.date);
        ASSERT_EQ(got.time, want.time);
        ASSERT_EQ(day->seconds(t), want.seconds);
      }
    }
    // A time taken from the clock keeps its seconds and fraction.
    const TimeOfDay precise{12 * 3600 + 34, 500};
    EXPECT_EQ(alone.resolve(precise).seconds, resolve_local(date, precise).seconds);
    // The minute loop passes whole minutes with zero nanos, so this reading of 12:00:34 and 500
    // nanoseconds is what shows that the smaller parts survive.
    EXPECT_EQ(alone.resolve(precise).nanos, 500u);
  }
}

// Stretches with a clock change begin before it and run past it, so ordinary days on both sides
// are compared as well. The day count includes the first date: 3 from 29 December 2011 covers the
// 29th, the missing 30th and the 31st. UTC serves as the case without a change.
INSTANTIATE_TEST_SUITE_P(Zones, LocalDays,
                         ::testing::Values(StretchCase{"BerlinSpring", "Europe/Berlin", {2026, 3, 25}, 8},
                                           StretchCase{"BerlinAutumn", "Europe/Berlin", {2026, 10, 22}, 8},
                                           StretchCase{"NewYorkAutumn", "America/New_York", {2026, 10, 30}, 5},
                                           StretchCase{"LordHoweSpring", "Australia/Lord_Howe", {2026, 10, 2}, 4},
                                           StretchCase{"TrollSpring", "Antarctica/Troll", {2026, 3, 27}, 4},
                                           StretchCase{"SantiagoMidnight", "America/Santiago", {2026, 9, 4}, 4},
                                           StretchCase{"ApiaSkippedDate", "Pacific/Apia", {2011, 12, 29}, 3},
                                           StretchCase{"UtcSteady", "UTC", {2026, 6, 1}, 3}),
                         [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace ilvane
