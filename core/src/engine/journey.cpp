#include "engine/journey.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "db/history_store.h"
#include "util/json_write.h"
#include "util/saturating.h"

namespace ilvane {

namespace {

constexpr std::array<int64_t, 9> kMilestones = {1, 3, 7, 14, 30, 60, 100, 180, 365};
constexpr int64_t kYear = 365;

// Whole minutes between a session's start and end, 0 for a reversed one. Imported rows
// may hold any instants, so the difference is taken without overflow.
int64_t measured_minutes(const FocusSession& f) {
  if (f.endedAt <= f.startedAt) return 0;
  const auto span = static_cast<uint64_t>(f.endedAt) - static_cast<uint64_t>(f.startedAt);
  return static_cast<int64_t>(span / 60);
}

int64_t best_streak(const std::vector<Date>& sorted_dates) {
  int64_t best = 0, run = 0;
  for (size_t i = 0; i < sorted_dates.size(); ++i) {
    run = (i > 0 && sorted_dates[i].to_days() == sorted_dates[i - 1].to_days() + 1) ? run + 1 : 1;
    best = std::max(best, run);
  }
  return best;
}

}  // namespace

std::optional<int64_t> due_milestone(int64_t days_together) {
  if (days_together >= kYear) return days_together / kYear * kYear;
  std::optional<int64_t> due;
  for (int64_t m : kMilestones)
    if (m <= days_together) due = m;
  return due;
}

std::optional<Date> history_local_date(const HistoryEntry& h) {
  auto local = local_from_timestamp(h.actedAt ? *h.actedAt : h.scheduledAt);
  if (!local) return std::nullopt;
  return local->date;
}

Result<Journey> compute_journey(sqlite3* db, const Settings& settings, int64_t now) {
  auto local_now = local_from_timestamp(now);
  if (!local_now) return err("The current time lies outside the calendar.");
  const Date today = local_now->date;
  const int64_t until = add_saturating(now, 1);

  auto first = first_use_time(db);
  if (!first) return std::move(first).take_error();
  const int64_t first_instant = *first ? std::min(**first, now) : now;
  auto first_local = local_from_timestamp(first_instant);
  const Date first_day = first_local ? first_local->date : today;

  Journey j;
  j.firstDay = format_date(first_day);
  j.daysTogether = std::max<int64_t>(0, today.to_days() - first_day.to_days());
  if (auto m = due_milestone(j.daysTogether); m && *m > settings.lastLetter) j.letter = m;

  auto history = history_between(db, 0, until);
  if (!history) return std::move(history).take_error();
  std::vector<Date> dates;
  std::map<std::string, int64_t> by_title;  // byte order breaks ties
  for (const auto& h : *history) {
    if (h.status != "done") continue;
    ++j.remindersDone;
    if (auto d = history_local_date(h)) dates.push_back(*d);
    ++by_title[h.title];
  }
  std::sort(dates.begin(), dates.end());
  dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
  j.daysShowedUp = static_cast<int64_t>(dates.size());
  j.bestStreak = best_streak(dates);
  for (const auto& [title, count] : by_title)
    if (count > j.topReminderCount) {
      j.topReminder = title;
      j.topReminderCount = count;
    }

  auto sessions = focus_sessions_between(db, 0, until);
  if (!sessions) return std::move(sessions).take_error();
  for (const auto& f : *sessions) {
    if (f.kind != "focus" || !f.completed) continue;
    ++j.focusSessions;
    j.focusMinutes = add_saturating(j.focusMinutes, measured_minutes(f));
  }
  return j;
}

std::string write_journey_json(const Journey& j) {
  json::Writer w;
  w.begin_object();
  w.field("firstDay", j.firstDay).field("daysTogether", j.daysTogether).field("letter", j.letter);
  w.field("remindersDone", j.remindersDone).field("daysShowedUp", j.daysShowedUp);
  w.field("bestStreak", j.bestStreak).field("focusMinutes", j.focusMinutes);
  w.field("focusSessions", j.focusSessions).field("topReminder", j.topReminder);
  w.field("topReminderCount", j.topReminderCount);
  w.end_object();
  return w.take();
}

}  // namespace ilvane
