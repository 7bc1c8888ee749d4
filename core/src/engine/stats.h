#pragma once
// The Progress screen's figures: per local day counts of done, dismissed, snoozed and
// missed occurrences and completed focus time, today's progress, the week's
// consistency, the current streak and the done count by category.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/history_store.h"
#include "db/settings.h"
#include "util/result.h"

namespace ilvane {

struct StatsDay {
  std::string date;
  int64_t done = 0;
  int64_t dismissed = 0;
  int64_t snoozed = 0;
  int64_t missed = 0;
  int64_t focusMinutes = 0;
  int64_t focusSessions = 0;

  bool operator==(const StatsDay&) const = default;
};

struct Stats {
  std::vector<StatsDay> days;
  int64_t todayTotal = 0;
  int64_t todayDone = 0;
  int64_t todayPending = 0;
  int64_t todayPercent = 0;
  int64_t weekConsistency = 0;
  int64_t streakDays = 0;
  int64_t weekFocusMinutes = 0;
  int64_t weekFocusSessions = 0;
  std::vector<CategoryDone> byCategory;

  bool operator==(const Stats&) const = default;
};

// `days` is the number of day rows asked for (1 to 60 after clamping; 7 when absent).
Result<Stats> compute_stats(sqlite3* db, const Settings& settings, std::optional<int64_t> days, int64_t now);

// count as a percentage of whole, rounded half up; 0 when whole is below 1.
int64_t rounded_percent(int64_t count, int64_t whole);

std::string write_stats_json(const Stats& s);

}  // namespace ilvane
