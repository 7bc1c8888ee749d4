/*
 * Computes each reply straight from database rows: a function loads records through store calls,
 * folds them in plain loops into result structs and hands those to a JSON writer. Both agenda
 * functions share day_items, while get_stats fills one Stats from several helpers and then sums
 * its weekly figures from the daily list, so that list has to be built first. No state is kept
 * here between calls, and the current time comes in as an argument instead of being read from a
 * clock.
 */
#include "reference.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "db/database.h"
#include "db/history_store.h"
#include "db/records.h"
#include "db/reminder_store.h"
#include "engine/agenda.h"
#include "engine/journey.h"
#include "engine/stats.h"
#include "schedule/rules.h"
#include "schedule/slots.h"
#include "util/saturating.h"

namespace ilvane::testing::reference {

namespace {

// Unwraps a Result or throws its error text, which lets the loops below read as if no store call
// could fail.
template <class T>
T must(Result<T> r) {
  if (!r) throw std::runtime_error(r.error());
  return std::move(*r);
}

// Rounds to the nearest whole percent by adding half the divisor: 2 of 3 gives (200 + 1) / 3 = 67.
// A whole below 1 gives 0, which also avoids dividing by zero.
int64_t percent(int64_t count, int64_t whole) { return whole < 1 ? 0 : (count * 100 + whole / 2) / whole; }

Date local_date(int64_t at) { return local_from_timestamp(at)->date; }

// Every reminder with its latest snooze asked for row by row, as the listing always did.
std::vector<Reminder> reminders(sqlite3* db) {
  // MAX over no rows is NULL, so a reminder without a snoozed row still appears, just with no
  // snooze time.
  auto st = must(Stmt::prepare(
      db,
      "SELECT r.id, r.title, r.description, r.category_id, r.recurrence_type, r.scheduled_date, "
      "r.scheduled_times, r.recurrence_days, r.interval_minutes, r.window_start, r.window_end, r.gradient_id, "
      "r.enabled, r.snooze_duration, r.next_fire_at, r.last_fired_at, r.created_at, r.updated_at, "
      "(SELECT MAX(h.snoozed_until) FROM reminder_history h WHERE h.reminder_id = r.id AND h.status = 'snoozed'), "
      "r.icon, r.ring_in_quiet FROM reminders r ORDER BY r.enabled DESC, r.created_at"));
  std::vector<Reminder> out;
  while (must(st.step())) out.push_back(must(reminder_from_row(st)));
  return out;
}

// Enabled reminders that yield a rule are expanded into the slots of the date and matched with
// that day's history rows. An interval reminder becomes one summary item, other kinds give one
// item per slot.
std::vector<AgendaItem> day_items(sqlite3* db, const Settings& settings, const Date& date, int64_t now) {
  const DayBounds bounds = day_bounds(date);
  const std::vector<HistoryEntry> rows = must(history_between(db, bounds.start, bounds.end));
  std::vector<AgendaItem> items;
  for (const Reminder& r : reminders(db)) {
    if (!r.enabled) continue;
    const auto rule = rule_from_reminder(r, settings);
    if (!rule) continue;
    // The pointer leads into rows, which stays unchanged for the whole call; null means the slot
    // has no history row.
    auto row_at = [&](int64_t at) -> const HistoryEntry* {
      for (const auto& h : rows)
        if (h.reminderId == r.id && h.scheduledAt == at) return &h;
      return nullptr;
    };
    // Slots from before the reminder's last update are hidden unless history has a row for them.
    // With an update at 10:00, a 09:00 slot without a row is dropped and a 12:00 slot stays.
    std::vector<int64_t> visible;
    for (const auto& slot : day_slots(*rule, date))
      if (slot.seconds >= r.updatedAt || row_at(slot.seconds)) visible.push_back(slot.seconds);
    if (visible.empty()) continue;

    AgendaItem base;
    base.reminderId = r.id;
    base.title = r.title;
    base.categoryId = r.categoryId;
    base.gradientId = r.gradientId;
    base.icon = r.icon;
    if (rule->kind == RecurrenceType::interval) {
      AgendaItem item = base;
      item.kind = "interval";
      item.totalCount = static_cast<int64_t>(visible.size());
      bool snoozed = false;
      for (int64_t at : visible) {
        if (const HistoryEntry* h = row_at(at)) {
          if (h->status == "done") ++item.doneCount;
          if (h->status == "snoozed") snoozed = true;
        }
        // Keeps the first slot strictly after now. With slots at 10:00, 11:00 and 12:00 and now at
        // 11:00, that is 12:00.
        if (!item.nextAt && at > now) item.nextAt = at;
      }
      // Once no slot lies ahead, the item sits at the last visible one; the empty check above
      // makes back() valid.
      item.at = item.nextAt ? *item.nextAt : visible.back();
      // One snoozed slot marks the whole item snoozed, even when later slots are still to come.
      item.status = snoozed ? "snoozed" : item.nextAt ? "upcoming" : "passed";
      item.intervalMinutes = r.intervalMinutes;
      items.push_back(item);
      continue;
    }
    for (int64_t at : visible) {
      AgendaItem item = base;
      item.kind = "single";
      item.at = at;
      item.totalCount = 1;
      const HistoryEntry* h = row_at(at);
      // A recorded status wins over the clock. Without a row, a slot exactly at now already counts
      // as passed.
      item.status = h ? h->status : at > now ? "upcoming" : "passed";
      item.doneCount = item.status == "done" ? 1 : 0;
      if (at > now) item.nextAt = at;
      items.push_back(item);
    }
  }
  // The stable sort keeps items with equal times in the order of the reminder listing.
  std::stable_sort(items.begin(), items.end(), [](const AgendaItem& a, const AgendaItem& b) { return a.at < b.at; });
  return items;
}

StatsDay stats_day(sqlite3* db, const Date& date) {
  const DayBounds bounds = day_bounds(date);
  StatsDay row;
  row.date = format_date(date);
  for (const auto& h : must(history_between(db, bounds.start, bounds.end))) {
    if (h.status == "done")
      ++row.done;
    else if (h.status == "dismissed")
      ++row.dismissed;
    else if (h.status == "missed")
      ++row.missed;
    // Counted apart from the status, so a row that was snoozed and then done adds to both figures.
    if (h.snoozeCount > 0) ++row.snoozed;
  }
  for (const auto& f : must(focus_sessions_between(db, bounds.start, bounds.end))) {
    if (f.kind != "focus" || !f.completed) continue;
    ++row.focusSessions;
    // Adds the planned minutes, unlike journey, which measures from start to end.
    row.focusMinutes = add_saturating(row.focusMinutes, f.plannedMinutes);
  }
  return row;
}

// Matches today's slots with their rows. A slot without a row counts only while it lies ahead, and
// a suppressed one not at all; dismissed and missed raise the total alone. One done, one missed
// and one future slot give total 3, done 1, pending 1 and 33 percent.
void count_today(sqlite3* db, const Settings& settings, const Date& today, int64_t now, Stats& s) {
  const DayBounds bounds = day_bounds(today);
  const std::vector<HistoryEntry> rows = must(history_between(db, bounds.start, bounds.end));
  for (const Reminder& r : reminders(db)) {
    if (!r.enabled) continue;
    const auto rule = rule_from_reminder(r, settings);
    if (!rule) continue;
    for (const auto& slot : day_slots(*rule, today)) {
      const HistoryEntry* row = nullptr;
      for (const auto& h : rows)
        if (h.reminderId == r.id && h.scheduledAt == slot.seconds) {
          row = &h;
          break;
        }
      if (!row) {
        if (slot.seconds > now) ++s.todayTotal, ++s.todayPending;
      } else if (row->status != "suppressed") {
        ++s.todayTotal;
        if (row->status == "done")
          ++s.todayDone;
        else if (row->status == "shown" || row->status == "queued" || row->status == "snoozed")
          ++s.todayPending;
      }
    }
  }
  // Rows without a reminder id match no slot above, so the done ones are added here.
  for (const auto& h : rows)
    if (!h.reminderId && h.status == "done") ++s.todayTotal, ++s.todayDone;
  s.todayPercent = percent(s.todayDone, s.todayTotal);
}

// Counts back from today. A today with nothing done yet adds nothing but does not end the run:
// done on the two days before gives 2. The loop bound caps the result at 366.
int64_t streak(sqlite3* db, const Date& today) {
  int64_t days = 0;
  for (int64_t k = 0; k <= 365; ++k) {
    const DayBounds bounds = day_bounds(today.plus_days(-k));
    const auto rows = must(history_between(db, bounds.start, bounds.end));
    if (std::any_of(rows.begin(), rows.end(), [](const HistoryEntry& h) { return h.status == "done"; }))
      ++days;
    else if (k > 0)
      break;
  }
  return days;
}

// The range includes from and excludes to. Rows without a category form a group of their own.
std::vector<CategoryDone> by_category(sqlite3* db, int64_t from, int64_t to) {
  auto st = must(Stmt::prepare(db,
                               "SELECT category_id, COUNT(*) FROM reminder_history WHERE status='done' AND "
                               "scheduled_at >= ?1 AND scheduled_at < ?2 GROUP BY category_id ORDER BY COUNT(*) DESC"));
  st.bind(1, from).bind(2, to);
  std::vector<CategoryDone> out;
  while (must(st.step())) out.push_back({st.opt_int64(0), st.int64(1)});
  return out;
}

}  // namespace

std::string list_reminders(sqlite3* db) { return write_reminders_json(reminders(db)); }

std::string agenda_today(sqlite3* db, const Settings& settings, int64_t now) {
  return write_agenda_items_json(day_items(db, settings, local_date(now), now));
}

std::string agenda_range(sqlite3* db, const Settings& settings, const Date& start, int64_t days, int64_t now) {
  std::vector<AgendaDay> out;
  // Zero or negative days still give one day, and 100 gives 62.
  for (int64_t i = 0; i < std::clamp<int64_t>(days, 1, 62); ++i) {
    const Date date = start.plus_days(i);
    out.push_back({format_date(date), day_items(db, settings, date, now)});
  }
  return write_agenda_days_json(out);
}

std::string recent_history(sqlite3* db, int64_t limit, int64_t now) {
  std::vector<HistoryEntry> shown;
  for (auto& h : must(history_between(db, now - 604800, now + 1)))
    if (h.status != "suppressed" && h.status != "queued") shown.push_back(h);
  // Reversing before the cut makes the limit keep entries from the end of the history result.
  std::reverse(shown.begin(), shown.end());
  // Taking the smaller size matters because resize would otherwise pad a short list with blank
  // entries.
  shown.resize(std::min(shown.size(), static_cast<size_t>(std::clamp<int64_t>(limit, 1, 200))));
  return write_history_list_json(shown);
}

std::string get_stats(sqlite3* db, const Settings& settings, std::optional<int64_t> days, int64_t now) {
  const int64_t n = days ? std::clamp<int64_t>(*days, 1, 60) : 7;
  const Date today = local_date(now);
  Stats s;
  // Goes from the oldest day to today, so today is the last element.
  for (int64_t k = n - 1; k >= 0; --k) s.days.push_back(stats_day(db, today.plus_days(-k)));
  count_today(db, settings, today, now, s);
  int64_t done = 0, answered = 0;
  // Covers the last seven days, or fewer if fewer were asked for: n = 30 starts at index 23, n = 3
  // at index 0.
  for (size_t i = s.days.size() - static_cast<size_t>(std::min<int64_t>(n, 7)); i < s.days.size(); ++i) {
    done += s.days[i].done;
    answered += s.days[i].done + s.days[i].dismissed + s.days[i].missed;
    s.weekFocusMinutes = add_saturating(s.weekFocusMinutes, s.days[i].focusMinutes);
    s.weekFocusSessions += s.days[i].focusSessions;
  }
  s.weekConsistency = percent(done, answered);
  s.streakDays = streak(db, today);
  // Spans seven days up to the end of today, whatever n is.
  s.byCategory = by_category(db, day_bounds(today.plus_days(-6)).start, day_bounds(today).end);
  return write_stats_json(s);
}

std::string journey(sqlite3* db, const Settings& settings, int64_t now) {
  const Date today = local_date(now);
  const auto first = must(first_use_time(db));
  // A first use later than now is pulled back to now, and with none recorded the first day is
  // today.
  const Date first_day = local_date(first ? std::min(*first, now) : now);
  Journey j;
  j.firstDay = format_date(first_day);
  j.daysTogether = std::max<int64_t>(0, today.to_days() - first_day.to_days());
  // A letter is offered only when the milestone due is beyond the last one noted in the settings.
  if (auto m = due_milestone(j.daysTogether); m && *m > settings.lastLetter) j.letter = m;

  std::vector<int64_t> days;
  std::map<std::string, int64_t> by_title;
  for (const auto& h : must(history_between(db, 0, now + 1))) {
    if (h.status != "done") continue;
    ++j.remindersDone;
    // The day of acting counts, with the scheduled day as fallback when no such time was stored.
    days.push_back(local_date(h.actedAt ? *h.actedAt : h.scheduledAt).to_days());
    ++by_title[h.title];
  }
  // Sorting must come first, since unique removes only neighbouring duplicates and the run count
  // below needs ascending days.
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  j.daysShowedUp = static_cast<int64_t>(days.size());
  for (size_t i = 0, run = 0; i < days.size(); ++i) {
    // Days 10, 11 and 13 give runs of 1, 2 and 1, so the best streak is 2.
    run = i > 0 && days[i] == days[i - 1] + 1 ? run + 1 : 1;
    j.bestStreak = std::max(j.bestStreak, static_cast<int64_t>(run));
  }
  // Reminders sharing a title are pooled. The map goes through titles in sorted order and the
  // comparison is strict, so a tie goes to the title that sorts first.
  for (const auto& [title, count] : by_title)
    if (count > j.topReminderCount) j.topReminder = title, j.topReminderCount = count;

  for (const auto& f : must(focus_sessions_between(db, 0, now + 1))) {
    if (f.kind != "focus" || !f.completed) continue;
    ++j.focusSessions;
    // Whole elapsed minutes, so 90 seconds add 1. A session whose end is not after its start still
    // counts as a session but adds no minutes.
    j.focusMinutes = add_saturating(j.focusMinutes, f.endedAt > f.startedAt ? (f.endedAt - f.startedAt) / 60 : 0);
  }
  return write_journey_json(j);
}

}  // namespace ilvane::testing::reference
