#include "engine/journey.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "db/history_store.h"
#include "time/zone.h"
#include "util/json_write.h"
#include "util/saturating.h"

namespace ilvane {

namespace {

constexpr std::array<int64_t, 9> kMilestones = {1, 3, 7, 14, 30, 60, 100, 180, 365};
constexpr int64_t kYear = 365;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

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
// instants by UTC hour, each hour's first and last. Rows come in storage order, which is
// mostly time order, so the last hour is kept at hand.
struct DoneRows {
  int64_t count = 0;
  std::unordered_map<std::string, int64_t, TitleHash, std::equal_to<>> by_title;
  std::unordered_map<int64_t, std::pair<int64_t, int64_t>> hours;
  std::vector<int64_t> answered;
  int64_t last_hour = 0;
  std::pair<int64_t, int64_t>* last_span = nullptr;

  void add(std::string_view title, int64_t at) {
    ++count;
    auto it = by_title.find(title);
    if (it == by_title.end()) it = by_title.emplace(std::string(title), 0).first;
    ++it->second;
    const int64_t hour = zone::floor_div(at, kHour);
    if (last_span && hour == last_hour) {
      last_span->first = std::min(last_span->first, at);
      last_span->second = std::max(last_span->second, at);
    } else {
      auto [span, fresh] = hours.try_emplace(hour, at, at);
      if (!fresh) {
        span->second.first = std::min(span->second.first, at);
        span->second.second = std::max(span->second.second, at);
      }
      last_hour = hour;
      last_span = &span->second;  // stays valid: the map's nodes never move
    }
    answered.push_back(at);
  }
};

// The local dates of the answers as days since 1970-01-01, sorted and distinct. An hour
// whose offset is the same at its start and at the next hour's start keeps that offset
// throughout (no zone changes its offset and back within one hour), so its answers fall
// on the dates of its first and last; the rare hour that holds a clock change is taken
// answer by answer. Answers outside the calendar have no date.
std::vector<int64_t> answered_days(const DoneRows& done) {
  zone::refresh_zone();
  std::vector<std::pair<int64_t, std::pair<int64_t, int64_t>>> hours(done.hours.begin(), done.hours.end());
  std::sort(hours.begin(), hours.end());
  // Consecutive hours share a boundary: its offset is asked for once.
  std::optional<int64_t> asked;
  int32_t answer = 0;
  auto offset_at = [&](int64_t t) {
    if (asked != t) {
      answer = zone::offset_at(t);
      asked = t;
    }
    return answer;
  };
  std::vector<int64_t> days;
  std::vector<std::pair<int64_t, int64_t>> changing;
  for (const auto& [hour, span] : hours) {
    // Imported rows may hold any instant; those outside the calendar are left to from_instant.
    const bool in_calendar = zone::in_calendar(span.first) && zone::in_calendar(span.second);
    const int32_t offset = in_calendar ? offset_at(hour * kHour) : 0;
    if (in_calendar && offset == offset_at((hour + 1) * kHour)) {
      days.push_back(zone::floor_div(span.first + offset, kDay));
      days.push_back(zone::floor_div(span.second + offset, kDay));
    } else {
      changing.push_back(span);
    }
  }
  if (!changing.empty())
    for (int64_t at : done.answered)
      for (const auto& [first, last] : changing)
        if (at >= first && at <= last)
          if (auto local = zone::from_instant(at)) days.push_back(local->date.to_days());
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

// The first instant after `from`, up to `to`, whose offset is not `offset`; `from` has
// it and `to` has another. Offsets change at most once within a day (tzdata's changes
// lie days apart), so the offsets between hold `offset` up to that instant.
int64_t offset_change(int64_t from, int64_t to, int32_t offset) {
  while (to - from > 1) {
    const int64_t mid = from + (to - from) / 2;
    (zone::offset_at(mid) == offset ? from : to) = mid;
  }
  return to;
}

// The same local dates found by stepping through the answers in time order: after an
// answer on date d, the next one that can fall on another date lies at or after the end
// of d, so a year of use costs a seek per day answered rather than a read of each row.
// A clock change within the day ends the step there, and the seek goes on from it.
Result<std::vector<int64_t>> answered_days(AnswerSeek& seek) {
  zone::refresh_zone();
  static const int64_t kCalendarStart = Date{kMinYear, 1, 1}.to_days() * kDay;
  std::vector<int64_t> days;
  int64_t from = std::numeric_limits<int64_t>::min();
  for (;;) {
    auto found = seek.first_from(from);
    if (!found) return std::move(found).take_error();
    if (!*found) break;
    const int64_t at = **found;
    // Answers outside the calendar have no date; past its end no later one has.
    if (!zone::in_calendar(at)) {
      if (at >= kCalendarStart) break;
      from = kCalendarStart;
      continue;
    }
    const int32_t offset = zone::offset_at(at);
    const int64_t day = zone::floor_div(at + offset, kDay);
    days.push_back(day);
    int64_t end = (day + 1) * kDay - offset;
    if (zone::offset_at(end - 1) != offset) end = offset_change(at, end - 1, offset);
    from = end;
  }
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

// Keeps the title done most often; the earliest in byte order wins a tie.
void take_top(Journey& j, const std::string& title, int64_t count) {
  if (count > j.topReminderCount || (count == j.topReminderCount && title < *j.topReminder)) {
    j.topReminder = title;
    j.topReminderCount = count;
  }
}

int64_t best_streak(const std::vector<int64_t>& sorted_days) {
  int64_t best = 0, run = 0;
  for (size_t i = 0; i < sorted_days.size(); ++i) {
    run = (i > 0 && sorted_days[i] == sorted_days[i - 1] + 1) ? run + 1 : 1;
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

  // A large history lacks these indexes for a while after the start: its rows are read
  // instead.
  auto seekable = index_present(db, "idx_history_answered");
  if (!seekable) return std::move(seekable).take_error();
  auto countable = index_present(db, "idx_history_titles");
  if (!countable) return std::move(countable).take_error();
  std::vector<int64_t> days;
  if (*seekable && *countable) {
    auto titles = done_by_title(db, 0, until);
    if (!titles) return std::move(titles).take_error();
    for (const TitleDone& t : *titles) {
      j.remindersDone += t.done;
      take_top(j, t.title, t.done);
    }
    auto seek = AnswerSeek::prepare(db, 0, until);
    if (!seek) return std::move(seek).take_error();
    auto found = answered_days(*seek);
    if (!found) return std::move(found).take_error();
    days = std::move(*found);
  } else {
    DoneRows done;
    if (auto read = each_done_row(db, 0, until, [&done](std::string_view title, int64_t at) { done.add(title, at); });
        !read)
      return std::move(read).take_error();
    j.remindersDone = done.count;
    for (const auto& [title, count] : done.by_title) take_top(j, title, count);
    days = answered_days(done);
  }
  j.daysShowedUp = static_cast<int64_t>(days.size());
  j.bestStreak = best_streak(days);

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
