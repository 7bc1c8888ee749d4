#include "schedule/slots.h"

#include <algorithm>

#include "time/zone.h"

namespace ilvane {

namespace {

// How many local dates next_occurrence looks at: the day before `after`'s and 400 more.
constexpr int kScanDays = 401;
constexpr size_t kMinutesPerDay = 1440;
constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;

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
  std::vector<ZonedMoment> slots;
  if (!fires_on(rule, date)) return slots;
  const std::vector<TimeOfDay> times = firing_times(rule);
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

bool fires_on(const ScheduleRule& rule, const Date& date) {
  if (rule.kind == RecurrenceType::once) return rule.date && *rule.date == date;
  // A repeating reminder with a date starts on that date.
  if (rule.date && date < *rule.date) return false;
  switch (rule.kind) {
    case RecurrenceType::daily:
      return true;
    case RecurrenceType::weekly:
      return has_day(rule.days, date.weekday());
    case RecurrenceType::interval:
      return rule.days.empty() || has_day(rule.days, date.weekday());
    case RecurrenceType::once:
      break;
  }
  return false;
}

std::vector<TimeOfDay> firing_times(const ScheduleRule& rule) {
  std::vector<TimeOfDay> times;
  if (rule.kind == RecurrenceType::interval)
    interval_times(rule, times);
  else
    times = rule.times;
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return times;
}

LocalDay::LocalDay(const Date& date) : LocalDay(std::move(range(date, 1).front())) {}

LocalDay::LocalDay(const Date& date, std::optional<int32_t> steady_offset)
    : date_(date),
      steady_offset_(steady_offset),
      steady_midnight_(steady_offset ? date.to_days() * kDay - *steady_offset : 0) {}

std::vector<LocalDay> LocalDay::range(const Date& first, int64_t count) {
  zone::refresh_zone();
  std::vector<LocalDay> days;
  if (count < 1) return days;
  // Resolving a time of a date asks for the offsets from a day before its midnight (read
  // as UTC) to two days after it, give or take the offset itself: the window sampled here
  // reaches a day further each way. Samples an hour apart that agree are taken to agree
  // all the hour between (no zone changes its offset and back within one hour).
  constexpr int64_t kBefore = 2 * kDay, kAfter = 3 * kDay;
  constexpr int64_t kPerDay = kDay / kHour, kWindow = (kBefore + kAfter) / kHour;
  const int64_t from = first.to_days() * kDay - kBefore;
  const auto samples = static_cast<size_t>((count - 1) * kPerDay + kWindow + 1);
  std::vector<int32_t> offset(samples);
  std::vector<size_t> run_start(samples);  // the first sample of the run of equal offsets
  for (size_t k = 0; k < samples; ++k) {
    offset[k] = zone::offset_at(from + static_cast<int64_t>(k) * kHour);
    run_start[k] = k > 0 && offset[k] == offset[k - 1] ? run_start[k - 1] : k;
  }
  days.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    const auto lo = static_cast<size_t>(i * kPerDay), hi = lo + static_cast<size_t>(kWindow);
    std::optional<int32_t> steady;
    if (run_start[hi] <= lo) steady = offset[lo];
    days.push_back(LocalDay(first.plus_days(i), steady));
  }
  return days;
}

ZonedMoment LocalDay::resolve(const TimeOfDay& time) {
  const bool within_day = time.seconds >= 0 && time.seconds < kDay;
  if (steady_offset_ && within_day)
    return zone::make_moment(steady_midnight_ + time.seconds, time.nanos, *steady_offset_);
  // Slot times are whole minutes; anything finer is resolved afresh each time.
  if (time.nanos != 0 || time.seconds % 60 != 0 || !within_day) return zone::resolve(date_, time);
  if (minute_slot_.empty()) minute_slot_.assign(kMinutesPerDay, -1);
  int32_t& slot = minute_slot_[static_cast<size_t>(time.seconds / 60)];
  if (slot < 0) {
    slot = static_cast<int32_t>(resolved_.size());
    resolved_.push_back(zone::resolve(date_, time));
  }
  return resolved_[static_cast<size_t>(slot)];
}

int64_t LocalDay::seconds(const TimeOfDay& time) {
  if (steady_offset_ && time.seconds >= 0 && time.seconds < kDay) return steady_midnight_ + time.seconds;
  return resolve(time).seconds;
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
