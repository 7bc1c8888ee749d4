// Reading "%H:%M" and "%Y-%m-%d" texts, writing dates, and the civil calendar.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "time/local_time.h"

namespace ilvane {
namespace {

// Checks the readers for time and date texts, the date writer, and the calendar arithmetic behind
// Date. Two tables feed texts to parse_hhmm and parse_date, where an empty optional stands for a
// rejected text. The plain tests then work on Date values: written out and read back, compared
// with known day counts, walked day by day through the whole range, and moved past its ends. No
// test here sets a time zone or leaves state for another, so they can run in any order.
struct HhmmCase {
  std::string text;
  std::optional<int> seconds;  // none = rejected
};

class ParseHhmm : public ::testing::TestWithParam<HhmmCase> {};

TEST_P(ParseHhmm, ReadsOrRejects) {
  const auto& c = GetParam();
  auto t = parse_hhmm(c.text);
  // Both sides must agree on acceptance first. The assert ends the case on a mismatch, so
  // c.seconds is dereferenced below only when it holds a value.
  ASSERT_EQ(t.has_value(), c.seconds.has_value()) << '"' << c.text << '"';
  if (t) {
    EXPECT_EQ(t->seconds, *c.seconds) << c.text;
    EXPECT_EQ(t->nanos, 0u);
  }
}

// Blanks before a number are skipped and do not use up its two digits: "\t09:\t05" reads as 9 *
// 3600 + 300 = 32700. A sign, a third digit, or a blank before the colon or at the end rejects the
// text.
INSTANTIATE_TEST_SUITE_P(Texts, ParseHhmm,
                         ::testing::Values(HhmmCase{"07:00", 7 * 3600}, HhmmCase{" 7:05", 7 * 3600 + 300},
                                           HhmmCase{"7:5", 7 * 3600 + 300}, HhmmCase{"9: 5", 9 * 3600 + 300},
                                           HhmmCase{"\t09:\t05", 9 * 3600 + 300}, HhmmCase{"00:00", 0},
                                           HhmmCase{"23:59", 23 * 3600 + 59 * 60}, HhmmCase{"24:00", std::nullopt},
                                           HhmmCase{"-1:00", std::nullopt}, HhmmCase{"7:60", std::nullopt},
                                           HhmmCase{"12:60", std::nullopt}, HhmmCase{"12-30", std::nullopt},
                                           HhmmCase{"07:00:00", std::nullopt}, HhmmCase{"07:00 ", std::nullopt},
                                           HhmmCase{"007:00", std::nullopt}, HhmmCase{"07:000", std::nullopt},
                                           HhmmCase{":30", std::nullopt}, HhmmCase{"7:", std::nullopt},
                                           HhmmCase{"", std::nullopt}, HhmmCase{"+7:00", std::nullopt},
                                           HhmmCase{"7 :00", std::nullopt}, HhmmCase{"Seven", std::nullopt}));

struct DateCase {
  std::string text;
  std::optional<Date> date;
};

class ParseDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseDate, ReadsOrRejects) {
  const auto& c = GetParam();
  EXPECT_EQ(parse_date(c.text), c.date) << '"' << c.text << '"';
}

// A plus sign lifts the four-digit limit on the year but not the range: "+000002026-03-01" is year
// 2026, "20260-01-01" has a digit too many, and "+10000-01-01" is read as a year but is too large.
// Century years are leap only when divisible by 400, hence 2000-02-29 passes and 1900-02-29 does
// not.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDate,
    ::testing::Values(DateCase{"2026-11-20", Date{2026, 11, 20}}, DateCase{"2026-1-5", Date{2026, 1, 5}},
                      DateCase{" 2026- 1- 5", Date{2026, 1, 5}}, DateCase{"2028-02-29", Date{2028, 2, 29}},
                      DateCase{"2000-02-29", Date{2000, 2, 29}}, DateCase{"1-01-01", Date{1, 1, 1}},
                      DateCase{"9999-12-31", Date{9999, 12, 31}}, DateCase{"+2026-03-01", Date{2026, 3, 1}},
                      DateCase{"+000002026-03-01", Date{2026, 3, 1}},
                      // Outside years 1..9999, impossible dates and foreign shapes.
                      DateCase{"0-01-01", std::nullopt}, DateCase{"-5-01-01", std::nullopt},
                      DateCase{"+10000-01-01", std::nullopt}, DateCase{"+99999999999999999999-01-01", std::nullopt},
                      DateCase{"20260-01-01", std::nullopt}, DateCase{"2026-02-30", std::nullopt},
                      DateCase{"2026-02-29", std::nullopt}, DateCase{"1900-02-29", std::nullopt},
                      DateCase{"2026-13-01", std::nullopt}, DateCase{"2026-00-10", std::nullopt},
                      DateCase{"2026-04-31", std::nullopt}, DateCase{"2026-01-00", std::nullopt},
                      DateCase{"20.11.2026", std::nullopt}, DateCase{"2026-11-20 ", std::nullopt},
                      DateCase{"2026-11-20T08:00", std::nullopt}, DateCase{"2026-011-20", std::nullopt},
                      DateCase{"2026--11-20", std::nullopt}, DateCase{"", std::nullopt},
                      DateCase{"+-2026-01-01", std::nullopt}));

TEST(FormatDate, PadsToFourTwoTwoAndReadsBack) {
  EXPECT_EQ(format_date(Date{2026, 1, 5}), "2026-01-05");
  EXPECT_EQ(format_date(Date{1, 2, 3}), "0001-02-03");
  EXPECT_EQ(format_date(Date{9999, 12, 31}), "9999-12-31");
  for (const Date d : {Date{1, 1, 1}, Date{1970, 1, 1}, Date{2024, 2, 29}, Date{9999, 12, 31}})
    EXPECT_EQ(parse_date(format_date(d)), d);
}

TEST(CivilDate, DayCountsAndWeekdaysOfKnownDates) {
  struct Known {
    Date date;
    int64_t days;
    int weekday;
  };
  // Day 0 is 1970-01-01 and weekday 0 is Monday, so the weekday is (days + 3) modulo 7: day 0
  // gives 3, a Thursday. Dates before 1970 have negative counts and still need a result in 0..6,
  // as day -1 giving 2 shows.
  const Known cases[] = {
      {{1970, 1, 1}, 0, 3},       {{1969, 12, 31}, -1, 2}, {{2000, 3, 1}, 11017, 2},     {{2026, 3, 29}, 20541, 6},
      {{2026, 11, 16}, 20773, 0}, {{1, 1, 1}, -719162, 0}, {{9999, 12, 31}, 2932896, 4},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(k.date.to_days(), k.days) << format_date(k.date);
    EXPECT_EQ(Date::from_days(k.days), k.date) << k.days;
    EXPECT_EQ(k.date.weekday(), k.weekday) << format_date(k.date);
  }
}

// Visits 2932896 + 719162 + 1 = 3652059 days. With each date following its predecessor, a skipped
// or doubled day anywhere would show, which the few known dates above cannot prove. Asserts stop
// at the first bad day instead of reporting each one after it.
TEST(CivilDate, EveryDayOfTheRangeRoundTripsAndFollowsItsPredecessor) {
  const int64_t first = Date{1, 1, 1}.to_days();
  const int64_t last = Date{9999, 12, 31}.to_days();
  Date prev = Date::from_days(first - 1);
  // The conversion itself has no lower limit: the day before 0001-01-01 lies in year 0, outside
  // the accepted range, yet it must come out right to start the walk.
  EXPECT_EQ(prev, (Date{0, 12, 31}));
  for (int64_t n = first; n <= last; ++n) {
    Date d = Date::from_days(n);
    ASSERT_EQ(d.to_days(), n);
    ASSERT_TRUE(Date::make(d.year, d.month, d.day).has_value());
    // Consecutive days: either the next day of the month or the first of the next month.
    bool same_month = d.year == prev.year && d.month == prev.month && d.day == prev.day + 1;
    bool new_month = d.day == 1 && ((d.year == prev.year && d.month == prev.month + 1) ||
                                    (d.year == prev.year + 1 && d.month == 1 && prev.month == 12));
    ASSERT_TRUE(same_month || new_month) << format_date(prev) << " -> " << format_date(d);
    ASSERT_EQ(d.weekday(), (prev.weekday() + 1) % 7);
    prev = d;
  }
}

TEST(CivilDate, ArithmeticAndRange) {
  EXPECT_EQ((Date{2026, 12, 31}.next()), (Date{2027, 1, 1}));
  EXPECT_EQ((Date{2024, 3, 1}.prev()), (Date{2024, 2, 29}));
  // 365 days lead to 2027-01-01 and the other 35 to 2027-02-05. Backwards, 365 days lead to
  // 2025-01-01 and 35 more to 2024-11-27.
  EXPECT_EQ((Date{2026, 1, 1}.plus_days(400)), (Date{2027, 2, 5}));
  EXPECT_EQ((Date{2026, 1, 1}.plus_days(-400)), (Date{2024, 11, 27}));
  EXPECT_TRUE((Date{1, 1, 1}.in_range()));
  EXPECT_TRUE((Date{9999, 12, 31}.in_range()));
  // Stepping over either end still gives a date, so a caller that moves dates has to ask in_range
  // afterwards.
  EXPECT_FALSE((Date{9999, 12, 31}.next().in_range()));
  EXPECT_FALSE((Date{1, 1, 1}.prev().in_range()));
  EXPECT_FALSE(Date::make(2026, 2, 29).has_value());
  // make does not insist on years 1..9999; that is left to in_range.
  EXPECT_TRUE(Date::make(-4, 2, 29).has_value());  // proleptic leap year
  EXPECT_LT((Date{2026, 1, 31}), (Date{2026, 2, 1}));
}

}  // namespace
}  // namespace ilvane
