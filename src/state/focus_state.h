#pragma once
// The focus timer's record: it lives in memory only, under its own lock in AppState.
// The operations on it (start, pause, resume, completion) live in notify/focus.h.

#include <cstdint>
#include <optional>
#include <string>

namespace ilvane {

// Times are Unix milliseconds from the system clock; durations are milliseconds.
struct FocusState {
  std::string phase = "idle";  // "idle", "focus", "short_break" or "long_break"
  bool running = false;
  std::optional<int64_t> endsAt;  // only while running
  int64_t remainingMs = 1500000;
  int64_t durationMs = 1500000;
  std::optional<int64_t> startedAt;
  int64_t completedInCycle = 0;
  std::string nextPhase = "focus";

  bool operator==(const FocusState&) const = default;
};

// The state at every program start: resting, offering a 25-minute focus phase.
inline FocusState initial_focus_state() { return FocusState{}; }

// Compact JSON, keys in declaration order, absent times as null.
std::string write_focus_state_json(const FocusState& f);

}  // namespace ilvane
