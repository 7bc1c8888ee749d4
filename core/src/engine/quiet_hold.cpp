#include "engine/quiet_hold.h"

#include <algorithm>
#include <limits>

#include "time/zone.h"

namespace ilvane {

namespace {

constexpr int64_t kDay = 86400;

// The first quiet end strictly after `now`, tried on the local date of `now` and
// the two dates after it (a clock change can move it off the obvious day). When the
// end time falls in a repeated hour and `now` is already past its first pass, the
// second pass ends the quiet: otherwise a moment inside the repeated hour would be
// held until the next day.
int64_t quiet_end_after(Instant now, const TimeOfDay& end) {
  if (auto local = zone::from_instant(now)) {
    Date date = local->date;
    for (int k = 0; k < 3; ++k, date = date.next()) {
      ZonedMoment m = zone::resolve(date, end);
      if (m.instant() > now) return m.seconds;
      int64_t passes[2];
      if (zone::exact_instants(date, end, passes) == 2 && Instant{passes[1]} > now) return passes[1];
    }
  }
  if (now.seconds > std::numeric_limits<int64_t>::max() - kDay) return std::numeric_limits<int64_t>::max();
  return now.seconds + kDay;
}

}  // namespace

Hold quiet_or_paused(const Settings& settings, Instant now) {
  zone::refresh_zone();
  const bool paused = settings.pausedUntil && now.seconds < *settings.pausedUntil;
  const Hold plain{paused, settings.pausedUntil.value_or(0)};

  if (!settings.quietEnabled) return plain;
  auto start = parse_hhmm(settings.quietStart);
  auto end = parse_hhmm(settings.quietEnd);
  if (!start || !end || *start == *end) return plain;

  const int64_t sod = zone::floor_mod(zone::floor_mod(now.seconds, kDay) + zone::offset_at(now.seconds), kDay);
  const TimeOfDay time{static_cast<int32_t>(sod), now.nanos};
  const bool quiet = *start < *end ? (*start <= time && time < *end) : (time >= *start || time < *end);
  if (!quiet) return plain;

  int64_t until = quiet_end_after(now, *end);
  if (paused) until = std::max(until, *settings.pausedUntil);
  return Hold{true, until};
}

}  // namespace ilvane
