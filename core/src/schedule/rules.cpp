#include "schedule/rules.h"

#include <limits>

namespace ilvane {

std::optional<RecurrenceType> parse_recurrence_type(std::string_view text) {
  if (text == "once") return RecurrenceType::once;
  if (text == "daily") return RecurrenceType::daily;
  if (text == "weekly") return RecurrenceType::weekly;
  if (text == "interval") return RecurrenceType::interval;
  return std::nullopt;
}

namespace {

// Stored values are 64-bit and backups skip the 5-720 check, so clamp rather
// than truncate: a huge value must not wrap into a small step.
int32_t interval_from(const std::optional<int64_t>& minutes) {
  if (!minutes) return 60;
  if (*minutes < 2) return 1;
  if (*minutes > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(*minutes);
}

}  // namespace

std::optional<ScheduleRule> rule_from_reminder(const Reminder& reminder, const Settings& settings) {
  auto kind = parse_recurrence_type(reminder.recurrenceType);
  if (!kind) return std::nullopt;

  ScheduleRule rule;
  rule.kind = *kind;
  if (reminder.scheduledDate) rule.date = parse_date(*reminder.scheduledDate);
  for (const auto& text : reminder.scheduledTimes)
    if (auto t = parse_hhmm(text)) rule.times.push_back(*t);
  rule.days = reminder.recurrenceDays;

  std::optional<TimeOfDay> own_start, own_end;
  if (reminder.windowStart && reminder.windowEnd) {
    own_start = parse_hhmm(*reminder.windowStart);
    own_end = parse_hhmm(*reminder.windowEnd);
  }
  if (own_start && own_end) {
    rule.window_start = *own_start;
    rule.window_end = *own_end;
  } else if (rule.kind == RecurrenceType::interval && settings.workingEnabled) {
    // The working days apply even when the working times are unusable.
    if (rule.days.empty()) rule.days = settings.workingDays;
    auto ws = parse_hhmm(settings.workingStart);
    auto we = parse_hhmm(settings.workingEnd);
    if (ws && we && *ws < *we) {
      rule.window_start = *ws;
      rule.window_end = *we;
    }
  }
  rule.interval_minutes = interval_from(reminder.intervalMinutes);
  return rule;
}

}  // namespace ilvane
