#include "engine/journey.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "db/history_store.h"
#include "schedule/zone.h"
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

struct TitleHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// The done rows' figures gathered in one pass: counts by exact title, and the answer
// instants by UTC hour, each hour's first and last.
struct DoneRows {
  int64_t count = 0;
  std::unordered_map<std::string, int64_t, TitleHash, std::equal_to<>> by_title;
  std::unordered_map<int64_t, std::pair<int64_t, int64_t>> hours;
  std::vector<int64_t> answered;

  void add(std::string_view title, int64_t at) {
    ++count;
    auto it = by_title.find(title);
    if (it == by_title.end()) it = by_title.emplace(std::string(title), 0).first;
    ++it->second;
    auto [hour, fresh] = hours.try_emplace(zone::floor_div(at, 3600), at, at);
    if (!fresh) {
      hour->second.first = std::min(hour->second.first, at);
      hour->second.second = std::max(hour->second.second, at);
    }
    answered.push_back(at);
  }
};

// The local dates of the answers, sorted and distinct. Where an hour's first and last
// answer share an offset, its answers can only fall on those two dates; the rare hour
// that holds a clock change is taken answer by answer. (No zone changes its offset and
// back within one hour.)
std::vector<Date> answered_dates(const DoneRows& done) {
  zone::refresh_zone();
  std::vector<Date> dates;
  std::vector<std::pair<int64_t, int64_t>> changing;
  for (const auto& [hour, span] : done.hours) {
    auto first = zone::from_instant(span.first);
    auto last = zone::from_instant(span.second);
    if (first && last && first->offset == last->offset) {
      dates.push_back(first->date);
      dates.push_back(last->date);
    } else {
      changing.push_back(span);
    }
  }
  if (!changing.empty())
    for (int64_t at : done.answered)
      for (const auto& [first, last] : changing)
        if (at >= first && at <= last)
          if (auto local = zone::from_instant(at)) dates.push_back(local->date);
  std::sort(dates.begin(), dates.end());
  dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
  return dates;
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

  DoneRows done;
  if (auto read = each_done_row(db, 0, until, [&done](std::string_view title, int64_t at) { done.add(title, at); });
      !read)
    return std::move(read).take_error();
  j.remindersDone = done.count;
  for (const auto& [title, count] : done.by_title)
    // The earliest title in byte order wins a tie.
    if (count > j.topReminderCount || (count == j.topReminderCount && title < *j.topReminder)) {
      j.topReminder = title;
      j.topReminderCount = count;
    }
  const std::vector<Date> dates = answered_dates(done);
  j.daysShowedUp = static_cast<int64_t>(dates.size());
  j.bestStreak = best_streak(dates);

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
