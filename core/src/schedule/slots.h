#pragma once
// When a reminder fires: the slots of one local date and the next slot after an
// instant. Pure; reads only the system time zone.

#include <cstdint>
#include <optional>
#include <vector>

#include "db/records.h"
#include "db/settings.h"
#include "schedule/rules.h"
#include "time/local_time.h"

namespace ilvane {

// The moments at which `rule` fires on the local date `date`, ascending by instant,
// no two equal (local times inside a skipped hour collapse into one). Never fails;
// may be empty.
std::vector<ZonedMoment> day_slots(const ScheduleRule& rule, const Date& date);

// Whether `rule` fires on `date` at all: its kind, its first (or only) date and its days.
bool fires_on(const ScheduleRule& rule, const Date& date);
// The times of day at which `rule` fires on a date it fires on, ascending and distinct.
std::vector<TimeOfDay> firing_times(const ScheduleRule& rule);

// One local date whose times of day are turned into instants for many reminders at once
// (the agendas, today's figures). On a date whose UTC offset holds all day, and for a day
// either side (which the full conversion consults), a time is the date's midnight plus
// the time less that offset; on the few dates around a clock change each whole minute is
// resolved in full, once.
class LocalDay {
 public:
  // Reads the system time zone, as day_slots does.
  explicit LocalDay(const Date& date);
  // The dates `first` to `first` + count - 1, sharing one reading of the zone's offsets.
  static std::vector<LocalDay> range(const Date& first, int64_t count);

  const Date& date() const { return date_; }
  // resolve_local of this date and `time`.
  ZonedMoment resolve(const TimeOfDay& time);
  // Its Unix seconds alone.
  int64_t seconds(const TimeOfDay& time);
  // On a date whose offset holds all day, the instant of its midnight: every time of day
  // is then that instant plus the time's seconds. None on the dates around a change.
  std::optional<int64_t> steady_midnight() const {
    return steady_offset_ ? std::optional<int64_t>(steady_midnight_) : std::nullopt;
  }

 private:
  LocalDay(const Date& date, std::optional<int32_t> steady_offset);

  Date date_;
  std::optional<int32_t> steady_offset_;  // the offset in force all day, if it holds
  int64_t steady_midnight_ = 0;           // with it, the instant of the date's midnight
  std::vector<int32_t> minute_slot_;      // per whole minute of the day: index into resolved_, or -1
  std::vector<ZonedMoment> resolved_;
};

// day_slots of the rule on that date.
std::vector<ZonedMoment> day_slots(const ScheduleRule& rule, LocalDay& day);

// Unix seconds of the first slot strictly after `after`, scanning 401 local dates
// from the day before the local date of `after`; none when nothing fires in that
// span, when the scan would leave years 1..9999, or (reminder form) when the
// reminder has no rule. Slots are whole seconds, so `after`'s fraction only
// matters at the exact second of a slot (a slot equal to `after` is never returned).
std::optional<int64_t> next_occurrence(const ScheduleRule& rule, Instant after);
std::optional<int64_t> next_occurrence(const Reminder& reminder, const Settings& settings, Instant after);

}  // namespace ilvane
