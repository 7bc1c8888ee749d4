#pragma once
// When a reminder fires: the slots of one local date and the next slot after an
// instant. Pure; reads only the system time zone.

#include <cstdint>
#include <optional>
#include <vector>

#include "db/records.h"
#include "db/settings.h"
#include "schedule/local_time.h"
#include "schedule/rules.h"

namespace ilvane {

// The moments at which `rule` fires on the local date `date`, ascending by instant,
// no two equal (local times inside a skipped hour collapse into one). Never fails;
// may be empty.
std::vector<ZonedMoment> day_slots(const ScheduleRule& rule, const Date& date);

// One local date whose times of day are each resolved once, for computations that take
// the slots of many reminders on the same date (the agendas, today's figures).
class LocalDay {
 public:
  // Reads the system time zone, as day_slots does.
  explicit LocalDay(const Date& date);
  const Date& date() const { return date_; }
  // resolve_local of this date and `time`.
  ZonedMoment resolve(const TimeOfDay& time);

 private:
  Date date_;
  std::vector<int32_t> minute_slot_;  // per whole minute of the day: index into resolved_, or -1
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
