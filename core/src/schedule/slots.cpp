#include "schedule/slots.h"

#include <algorithm>

#include "schedule/zone.h"

namespace ilvane {

namespace {

// How many local dates next_occurrence looks at: the day before `after`'s and 400 more.
constexpr int kScanDays = 401;
constexpr size_t kMinutesPerDay = 1440;

bool has_day(const std::vector<uint8_t>& days, int weekday) {
  return std::find(days.begin(), days.end(), static_cast<uint8_t>(weekday)) != days.end();
}

// Interval times: one step after the window start, then every step up to the
// window end (or 23:59 when the end is not after the start), end included.
void interval_times(const ScheduleRule& rule, std::vector<TimeOfDay>& out) {
  const int64_t start = zone::floor_div(rule.window_start.seconds, 60);
  const int64_t end = zone::floor_div(rule.window_end.seconds, 60);
  const int64_t last = end > start ? end : 1439;
  const int64_t step = rule.interval_minutes < 1 ? 1 : rule.interval_minutes;
  for (int64_t m = start + step; m <= last; m += step) out.push_back(TimeOfDay{static_cast<int32_t>(m * 60), 0});
}

template <class Resolve>
std::vector<ZonedMoment> slots_in_zone(const ScheduleRule& rule, const Date& date, Resolve&& resolve) {
  std::vector<TimeOfDay> times;
  if (rule.kind == RecurrenceType::once) {
    if (rule.date && *rule.date == date) times = rule.times;
  } else if (!rule.date || !(date < *rule.date)) {
    switch (rule.kind) {
      case RecurrenceType::daily:
        times = rule.times;
        break;
      case RecurrenceType::weekly:
        if (has_day(rule.days, date.weekday())) times = rule.times;
        break;
      case RecurrenceType::interval:
        if (rule.days.empty() || has_day(rule.days, date.weekday())) interval_times(rule, times);
        break;
      case RecurrenceType::once:
        break;
    }
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());

  std::vector<ZonedMoment> slots;
  slots.reserve(times.size());
  for (const auto& t : times) {
    ZonedMoment m = resolve(t);
    // Local times inside a skipped hour all land on its end: keep one.
    if (!slots.empty() && slots.back().instant() == m.instant()) continue;
    slots.push_back(m);
  }
  return slots;
}

std::vector<ZonedMoment> slots_in_zone(const ScheduleRule& rule, const Date& date) {
  return slots_in_zone(rule, date, [&date](const TimeOfDay& t) { return zone::resolve(date, t); });
}

}  // namespace

std::vector<ZonedMoment> day_slots(const ScheduleRule& rule, const Date& date) {
  zone::refresh_zone();
  return slots_in_zone(rule, date);
}

LocalDay::LocalDay(const Date& date) : date_(date), minute_slot_(kMinutesPerDay, -1) { zone::refresh_zone(); }

ZonedMoment LocalDay::resolve(const TimeOfDay& time) {
  // Slot times are whole minutes; anything finer is resolved afresh each time.
  if (time.nanos != 0 || time.seconds % 60 != 0 || time.seconds < 0 || time.seconds >= 86400)
    return zone::resolve(date_, time);
  int32_t& slot = minute_slot_[static_cast<size_t>(time.seconds / 60)];
  if (slot < 0) {
    slot = static_cast<int32_t>(resolved_.size());
    resolved_.push_back(zone::resolve(date_, time));
  }
  return resolved_[static_cast<size_t>(slot)];
}

std::vector<ZonedMoment> day_slots(const ScheduleRule& rule, LocalDay& day) {
  return slots_in_zone(rule, day.date(), [&day](const TimeOfDay& t) { return day.resolve(t); });
}

std::optional<int64_t> next_occurrence(const ScheduleRule& rule, Instant after) {
  zone::refresh_zone();
  auto local = zone::from_instant(after);
  if (!local) return std::nullopt;
  Date date = local->date.prev();
  for (int i = 0; i < kScanDays; ++i, date = date.next()) {
    if (!date.in_range()) return std::nullopt;
    if (rule.kind == RecurrenceType::once && (!rule.date || *rule.date < date)) return std::nullopt;
    for (const auto& slot : slots_in_zone(rule, date))
      if (slot.instant() > after) return slot.seconds;
  }
  return std::nullopt;
}

std::optional<int64_t> next_occurrence(const Reminder& reminder, const Settings& settings, Instant after) {
  auto rule = rule_from_reminder(reminder, settings);
  if (!rule) return std::nullopt;
  return next_occurrence(*rule, after);
}

}  // namespace ilvane
