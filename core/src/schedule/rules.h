#pragma once
// The compact form that occurrence computations work from, built afresh from a
// stored reminder and the settings each time and never stored.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "db/records.h"
#include "db/settings.h"
#include "time/local_time.h"

namespace ilvane {

enum class RecurrenceType { once, daily, weekly, interval };

// Exactly "once", "daily", "weekly" or "interval"; anything else is none.
std::optional<RecurrenceType> parse_recurrence_type(std::string_view text);

struct ScheduleRule {
  RecurrenceType kind = RecurrenceType::once;
  // The one-time date, or the first date of a repeating reminder.
  std::optional<Date> date;
  // Fixed times (once, daily, weekly) in the reminder's order; unreadable ones left out.
  std::vector<TimeOfDay> times;
  // Weekly days; for interval rules the days the interval runs (empty = every day).
  // 0 = Monday ... 6 = Sunday.
  std::vector<uint8_t> days;
  // Active window of an interval rule (not checked for end after start).
  TimeOfDay window_start = TimeOfDay::hm(8, 0);
  TimeOfDay window_end = TimeOfDay::hm(20, 0);
  // Minutes between interval slots, at least 1.
  int32_t interval_minutes = 60;
};

// The rule of a reminder, or none when its recurrence text is not one of the four
// (such a reminder never fires). The window comes from the reminder's own two
// ends when both read, else from the working hours for interval reminders when
// they are on (adopting the working days when the reminder has none), else
// 08:00-20:00. `intervalMinutes` saturates into 32 bits.
std::optional<ScheduleRule> rule_from_reminder(const Reminder& reminder, const Settings& settings);

}  // namespace ilvane
