/*
 * Builds a set of progress figures from the answered-reminder history, the focus sessions and the
 * current schedule, and writes them out as JSON. compute_stats runs the helpers in turn inside one
 * transaction: day_rows first, because the week's totals are summed from the tail of its rows,
 * then today_counts, streak_days and the category counts. Days are half-open spans of Unix seconds
 * between local day starts, so an instant on a boundary belongs to the later day. The first
 * failing read ends the computation and its error is returned in place of partial figures.
 */
#include "engine/stats.h"

#include <algorithm>
#include <limits>

#include "db/database.h"
#include "db/history_store.h"
#include "db/reminder_store.h"
#include "engine/agenda.h"
#include "schedule/rules.h"
#include "schedule/slots.h"
#include "util/json_write.h"
#include "util/saturating.h"

namespace ilvane {

namespace {

constexpr int64_t kDefaultDays = 7;
constexpr int64_t kMaxDays = 60;
constexpr int64_t kWeekDays = 7;
constexpr int64_t kStreakLookback = 365;

// The day rows of `count` dates from `first`: history rows by the day they were due,
// focus sessions by the day they ended. The sessions of the whole span are read once.
Result<std::vector<StatsDay>> day_rows(sqlite3* db, const Date& first, int64_t count) {
  // Each day ends at the start of the next, so the rows neither overlap nor leave gaps, even when
  // a clock change makes a day shorter or longer than 24 hours.
  std::vector<DayBounds> days;
  int64_t start = day_start(first);
  for (int64_t i = 0; i < count; ++i) {
    const int64_t end = day_start(first.plus_days(i + 1));
    days.push_back(DayBounds{start, end});
    start = end;
  }
  // front() needs at least one day; compute_stats clamps its count to 1 or more before calling.
  int64_t from = days.front().start, to = days.front().end;
  for (const DayBounds& d : days) {
    from = std::min(from, d.start);
    to = std::max(to, d.end);
  }
  auto counter = HistoryCounter::prepare(db);
  if (!counter) return std::move(counter).take_error();
  auto sessions = focus_sessions_between(db, from, to);
  if (!sessions) return std::move(sessions).take_error();
  // Both binary searches below rely on the sessions being in ascending order of endedAt.
  auto ended_before = [](const FocusSession& f, int64_t at) { return f.endedAt < at; };

  std::vector<StatsDay> rows;
  for (int64_t i = 0; i < count; ++i) {
    const DayBounds& bounds = days[static_cast<size_t>(i)];
    auto counts = counter->between(bounds.start, bounds.end);
    if (!counts) return std::move(counts).take_error();
    StatsDay row;
    row.date = format_date(first.plus_days(i));
    row.done = counts->done;
    row.dismissed = counts->dismissed;
    row.missed = counts->missed;
    row.snoozed = counts->snoozed;
    auto f = std::lower_bound(sessions->begin(), sessions->end(), bounds.start, ended_before);
    const auto last = std::lower_bound(sessions->begin(), sessions->end(), bounds.end, ended_before);
    for (; f < last; ++f) {
      // Only completed sessions of kind "focus" count, and they add their planned minutes, not the
      // time elapsed.
      if (f->kind != "focus" || !f->completed) continue;
      ++row.focusSessions;
      row.focusMinutes = add_saturating(row.focusMinutes, f->plannedMinutes);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// total can exceed done plus pending: a dismissed or missed slot counts in total alone, and so
// lowers the day's percentage.
struct TodayCounts {
  int64_t total = 0;
  int64_t done = 0;
  int64_t pending = 0;
};

// Every slot of today counts, recorded or still to come; a slot that passed unrecorded
// (the reminder did not exist yet, or was off) does not.
Result<TodayCounts> today_counts(sqlite3* db, const Settings& settings, const Date& today, int64_t now) {
  const DayBounds bounds = day_bounds(today);
  auto history = occurrences_between(db, bounds.start, bounds.end);
  if (!history) return std::move(history).take_error();
  auto reminders = enabled_reminder_rows(db);
  if (!reminders) return std::move(reminders).take_error();

  const DayRows rows(*history);
  // One LocalDay serves all the reminders, so a time of day resolved for one is reused for the
  // next.
  LocalDay day(today);
  TodayCounts c;
  for (const Reminder& r : *reminders) {
    auto rule = rule_from_reminder(r, settings);
    if (!rule) continue;
    for (const auto& slot : day_slots(*rule, day)) {
      const Occurrence* row = rows.find(r.id, slot.seconds);
      if (!row) {
        // The comparison is strict: a slot due exactly at now with no row yet is left out of both
        // total and pending.
        if (slot.seconds > now) {
          ++c.total;
          ++c.pending;
        }
        continue;
      }
      // A suppressed slot leaves the total as well, so it does not pull the percentage down.
      if (row->status == "suppressed") continue;
      ++c.total;
      if (row->status == "done")
        ++c.done;
      else if (row->status == "shown" || row->status == "queued" || row->status == "snoozed")
        ++c.pending;
    }
  }
  // Rows without a reminder id cannot be matched by the slot loop above. They are added only when
  // done, raising total and done together.
  for (const auto& h : rows.rows())
    if (!h.reminderId && h.status == "done") {
      ++c.total;
      ++c.done;
    }
  return c;
}

Result<int64_t> streak_days(sqlite3* db, const Date& today) {
  auto probe = DoneProbe::prepare(db);
  if (!probe) return std::move(probe).take_error();
  int64_t streak = 0;
  // Walking back, each day ends where the later one starts.
  int64_t end = day_bounds(today).end;
  // k = 0 is today, so the streak tops out at 366 days. With nothing done today, something done on
  // each of the two days before and nothing on the third, the loop passes over today, counts 2 and
  // stops at k = 3.
  for (int64_t k = 0; k <= kStreakLookback; ++k) {
    const int64_t start = day_start(today.plus_days(-k));
    auto any_done = probe->any_between(start, end);
    if (!any_done) return std::move(any_done).take_error();
    if (*any_done)
      ++streak;
    else if (k > 0)
      break;  // today may simply not have been acted on yet
    end = start;
  }
  return streak;
}

}  // namespace

int64_t rounded_percent(int64_t count, int64_t whole) {
  if (whole < 1) return 0;
  // Adding half of whole before the integer division does the rounding: 1 of 8 gives (100 + 4) / 8
  // = 13, and 1 of 3 gives (100 + 1) / 3 = 33.
  return (count * 100 + whole / 2) / whole;
}

Result<Stats> compute_stats(sqlite3* db, const Settings& settings, std::optional<int64_t> days, int64_t now) {
  const int64_t n = days ? std::clamp<int64_t>(*days, 1, kMaxDays) : kDefaultDays;
  auto local_now = local_from_timestamp(now);
  if (!local_now) return err("The current time lies outside the calendar.");
  const Date today = local_now->date;
  // One read transaction: the figures come from one state of the data, and SQLite takes
  // its file lock once rather than for each of the hundreds of reads.
  auto snapshot = Transaction::begin(db);
  if (!snapshot) return std::move(snapshot).take_error();

  Stats s;
  // The span ends with today: for n = 7 it starts six days back.
  auto rows = day_rows(db, today.plus_days(-(n - 1)), n);
  if (!rows) return std::move(rows).take_error();
  s.days = std::move(*rows);

  auto counts = today_counts(db, settings, today, now);
  if (!counts) return std::move(counts).take_error();
  s.todayTotal = counts->total;
  s.todayDone = counts->done;
  s.todayPending = counts->pending;
  s.todayPercent = rounded_percent(counts->done, counts->total);

  // The week's figures cover the last seven rows, or all of them when fewer were asked for: n = 3
  // sums three days. The minimum also keeps the iterator below from stepping before the first row.
  const size_t week = static_cast<size_t>(std::min(n, kWeekDays));
  int64_t done = 0, answered = 0;
  for (auto it = s.days.end() - static_cast<std::ptrdiff_t>(week); it != s.days.end(); ++it) {
    done += it->done;
    // Snoozed occurrences are not counted as answered. Six done, one dismissed and one missed give
    // 6 of 8, a consistency of 75.
    answered += it->done + it->dismissed + it->missed;
    s.weekFocusMinutes = add_saturating(s.weekFocusMinutes, it->focusMinutes);
    s.weekFocusSessions += it->focusSessions;
  }
  s.weekConsistency = rounded_percent(done, answered);

  auto streak = streak_days(db, today);
  if (!streak) return std::move(streak).take_error();
  s.streakDays = *streak;

  // Unlike the week's totals, this always spans seven dates, today and the six before it, whatever
  // n is.
  auto by_category = done_by_category(db, day_bounds(today.plus_days(-6)).start, day_bounds(today).end);
  if (!by_category) return std::move(by_category).take_error();
  s.byCategory = std::move(*by_category);
  return s;
}

std::string write_stats_json(const Stats& s) {
  json::Writer w;
  w.begin_object();
  // Rows keep the order day_rows built them in, oldest first and today last.
  w.key("days").begin_array();
  for (const auto& d : s.days) {
    w.begin_object();
    w.field("date", d.date).field("done", d.done).field("dismissed", d.dismissed);
    w.field("snoozed", d.snoozed).field("missed", d.missed);
    w.field("focusMinutes", d.focusMinutes).field("focusSessions", d.focusSessions);
    w.end_object();
  }
  w.end_array();
  w.field("todayTotal", s.todayTotal).field("todayDone", s.todayDone);
  w.field("todayPending", s.todayPending).field("todayPercent", s.todayPercent);
  w.field("weekConsistency", s.weekConsistency).field("streakDays", s.streakDays);
  w.field("weekFocusMinutes", s.weekFocusMinutes).field("weekFocusSessions", s.weekFocusSessions);
  w.key("byCategory").begin_array();
  for (const auto& c : s.byCategory) {
    w.begin_object();
    w.field("categoryId", c.categoryId).field("done", c.done);
    w.end_object();
  }
  w.end_array();
  w.end_object();
  return w.take();
}

}  // namespace ilvane
