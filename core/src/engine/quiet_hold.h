#pragma once
// Whether reminders are held back at a moment (a pause, or daily quiet hours) and
// until when. Pure; reads only the system time zone.

#include <cstdint>

#include "db/settings.h"
#include "time/local_time.h"

namespace ilvane {

struct Hold {
  bool held = false;
  // Unix second at which the hold ends; meaningful only when `held`. When not held
  // it carries `pausedUntil` (or 0 when there is none).
  int64_t until = 0;
};

// Paused: `pausedUntil` set and the whole seconds of `now` strictly before it.
// Quiet: `quietEnabled`, both quiet times readable and different, and the local
// time of day of `now` (with its fraction) in [start, end) (wrapping past midnight
// when start > end). Inside quiet hours `until` is the next quiet end after `now`,
// or the later of that and `pausedUntil` when also paused.
Hold quiet_or_paused(const Settings& settings, Instant now);

}  // namespace ilvane
