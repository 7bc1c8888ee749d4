#pragma once
// The scheduler: one thread, `kivra-scheduler`, that runs passes. A pass records the
// reminders that came due (and turns the ones to show into cards), brings back
// snoozes that ran out, completes a focus phase whose end has passed, releases held
// cards, and returns how long to sleep until anything can next come due. Any change
// that can move that moment wakes the thread through the channel in scheduler/wake.h.

#include <cstdint>

#include "util/result.h"

namespace ilvane {

struct App;

// What the clock check of a pass compares against: the previous pass's wall clock,
// its suspend-aware monotonic reading, and the local UTC offset then.
struct PassBases {
  int64_t wall = 0;     // Unix seconds
  int64_t mono_ms = 0;  // Clock::monotonic_millis
  int32_t offset = 0;   // seconds east of UTC
};

PassBases take_pass_bases(const App& app);

// Rows left "queued" or "shown" by the previous run: recent ones are queued again and
// get their cards back, the rest are recorded "missed". Store errors end the recovery
// quietly; nothing is logged.
void recover_left_over_rows(const App& app);

// One pass; returns the wait it chose in milliseconds (250 to 30000).
int64_t run_pass(const App& app, PassBases& bases);

// Creates the wake-up channel (its sender goes into AppState, replacing any earlier
// one), recovers left-over rows, then starts the thread. Fails only when the thread
// cannot be started.
Status start_scheduler(const App& app);

}  // namespace ilvane
