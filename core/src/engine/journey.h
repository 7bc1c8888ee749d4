#pragma once
// The long view since the first day of use: days together, the milestone letter that is
// due, and lifetime totals drawn from the history and the focus sessions.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/settings.h"
#include "time/local_time.h"
#include "util/result.h"

namespace ilvane {

struct Journey {
  std::string firstDay;
  int64_t daysTogether = 0;
  std::optional<int64_t> letter;
  int64_t remindersDone = 0;
  int64_t daysShowedUp = 0;
  int64_t bestStreak = 0;
  int64_t focusMinutes = 0;
  int64_t focusSessions = 0;
  std::optional<std::string> topReminder;
  int64_t topReminderCount = 0;

  bool operator==(const Journey&) const = default;
};

Result<Journey> compute_journey(sqlite3* db, const Settings& settings, int64_t now);

// The local date on which a row was answered (its due date when it never was); none when
// the instant lies outside the calendar range.
std::optional<Date> history_local_date(const HistoryEntry& h);

// The milestone whose letter is due after this many days together, if any; the caller
// compares it with the last letter shown.
std::optional<int64_t> due_milestone(int64_t days_together);

std::string write_journey_json(const Journey& j);

}  // namespace ilvane
