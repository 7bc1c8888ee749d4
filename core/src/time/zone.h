#pragma once
// Zone look-ups shared by the schedule and engine code. Unlike the public calls in
// local_time.h these do not re-read the zone: a public entry point calls
// refresh_zone() once and then makes as many look-ups as it needs.

#include <cstdint>
#include <optional>

#include "time/local_time.h"

namespace ilvane::zone {

// Re-reads TZ and /etc/localtime.
void refresh_zone();

// UTC offset in seconds in force at an instant; 0 where the system cannot say.
int32_t offset_at(int64_t unix_seconds);

// The moment of an instant whose offset is known.
ZonedMoment make_moment(int64_t unix_seconds, uint32_t nanos, int32_t offset);

// The instants (zero, one or two, ascending) whose local reading is exactly this
// date and time; no stepping over a skipped hour. Returns how many were written.
int exact_instants(const Date& date, const TimeOfDay& time, int64_t out[2]);

// Whether an instant's UTC date lies in years kMinYear..kMaxYear, the instants that
// from_instant gives a moment for.
bool in_calendar(int64_t unix_seconds);

// resolve_local and local_from_timestamp without the zone refresh.
ZonedMoment resolve(const Date& date, const TimeOfDay& time);
std::optional<ZonedMoment> from_instant(Instant instant);

constexpr int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr int64_t floor_mod(int64_t a, int64_t b) { return a - floor_div(a, b) * b; }

}  // namespace ilvane::zone
