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

// Unix seconds of the first slot strictly after `after`, scanning 401 local dates
// from the day before the local date of `after`; none when nothing fires in that
// span, when the scan would leave years 1..9999, or (reminder form) when the
// reminder has no rule. Slots are whole seconds, so `after`'s fraction only
// matters at the exact second of a slot (a slot equal to `after` is never returned).
std::optional<int64_t> next_occurrence(const ScheduleRule& rule, Instant after);
std::optional<int64_t> next_occurrence(const Reminder& reminder, const Settings& settings, Instant after);

}  // namespace ilvane
