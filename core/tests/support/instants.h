#pragma once
// The instants the tests stand on, each with the local time it stands for. A test that
// needs "now" takes one of these rather than writing the seconds out again.

#include <cstdint>

namespace ilvane::testing {

// Friday 2026-11-20 12:00 in Berlin (11:00 UTC), winter time: the command, settings,
// scheduler and driver tests.
inline constexpr int64_t kFridayNoonBerlin = 1'795'172'400;

// Tuesday 2026-03-03 23:30 in Berlin (22:30 UTC), winter time, half an hour before
// midnight: the pause and desktop-shell tests.
inline constexpr int64_t kTuesdayLateBerlin = 1'772'577'000;

// Wednesday 2026-06-10 12:00 UTC: the card tests, which run in UTC.
inline constexpr int64_t kWednesdayNoonUtc = 1'781'092'800;

// Wednesday 2026-12-16 12:00 in Berlin (11:00 UTC): the usage tests.
inline constexpr int64_t kDecemberNoonBerlin = 1'797'418'800;

}  // namespace ilvane::testing
