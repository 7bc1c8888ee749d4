// Read-only views of time: today's agenda, a range of days, the recent history, the
// statistics and the journey. None changes data or announces anything. Settings are
// copied before the database lock is taken, never while holding it.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "commands/handlers.h"
#include "db/history_store.h"
#include "engine/agenda.h"
#include "engine/journey.h"
#include "engine/stats.h"
#include "time/local_time.h"

namespace ilvane::commands {

namespace {

constexpr std::string_view kDateShape = "Date must look like 2026-11-20.";
constexpr int64_t kSevenDays = 604800;

// Today's local date at `now`; instants outside the calendar fall back to the UTC date.
Date local_today(int64_t now) {
  if (auto m = local_from_timestamp(Instant{now})) return m->date;
  return Date::from_days(now / 86400 - (now % 86400 < 0 ? 1 : 0));
}

}  // namespace

CommandReply agenda_today(const App& app, CommandArgs&) {
  const Settings settings = settings_snapshot(app.st);
  auto today = [&]() {
    auto db = app.st.db.lock();
    const int64_t now = now_seconds(app);
    return AgendaRange::compute(db->get(), settings, local_today(now), 1, now);
  }();
  if (!today) return std::move(today).take_error();
  return today->first_day_json();
}

CommandReply agenda_range(const App& app, CommandArgs& args) {
  const std::string start_text = args.text("start");
  const int64_t days = args.integer("days");
  if (!args.ok()) return args.failure();

  const auto start = parse_date(start_text);
  if (!start) return err(std::string(kDateShape));
  const int64_t count = std::clamp<int64_t>(days, 1, 62);

  const Settings settings = settings_snapshot(app.st);
  // The range ends early at the last day of the calendar we read and write.
  int64_t within = 0;
  while (within < count && start->plus_days(within).in_range()) ++within;
  auto range = [&]() {
    auto db = app.st.db.lock();
    return AgendaRange::compute(db->get(), settings, *start, within, now_seconds(app));
  }();
  if (!range) return std::move(range).take_error();
  return range->days_json();
}

CommandReply recent_history(const App& app, CommandArgs& args) {
  const std::optional<int64_t> limit = args.opt_integer("limit");
  if (!args.ok()) return args.failure();
  const int64_t keep = limit ? std::clamp<int64_t>(*limit, 1, 200) : 30;

  std::vector<HistoryEntry> rows;
  {
    auto db = app.st.db.lock();
    const int64_t now = now_seconds(app);
    // Rows never put in front of the person are not history to them.
    auto got = latest_shown_history(db->get(), now - kSevenDays, now + 1, keep);
    if (!got) return std::move(got).take_error();
    rows = std::move(*got);
  }
  return write_history_list_json(rows);
}

CommandReply get_stats(const App& app, CommandArgs& args) {
  const std::optional<int64_t> days = args.opt_integer("days");
  if (!args.ok()) return args.failure();
  const Settings settings = settings_snapshot(app.st);
  auto db = app.st.db.lock();
  auto stats = compute_stats(db->get(), settings, days, now_seconds(app));
  if (!stats) return std::move(stats).take_error();
  return write_stats_json(*stats);
}

CommandReply journey(const App& app, CommandArgs&) {
  const Settings settings = settings_snapshot(app.st);
  auto db = app.st.db.lock();
  auto j = compute_journey(db->get(), settings, now_seconds(app));
  if (!j) return std::move(j).take_error();
  return write_journey_json(*j);
}

}  // namespace ilvane::commands
