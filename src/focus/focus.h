#pragma once
// The focus timer. It does not tick: a running phase stores only its end, the pages
// count down by themselves, and the scheduler completes the phase once the end has
// passed. Every change is broadcast to the pages, wakes the scheduler and brings the
// timer window and do-not-disturb in line.

#include <cstdint>
#include <optional>
#include <string_view>

#include "db/settings.h"
#include "state/focus_state.h"

namespace ilvane {

struct AppState;
struct App;

// The current time as Unix milliseconds.
int64_t now_millis(const App& app);

// Length of a phase in minutes from the settings, clamped to 1..240: "long_break",
// "short_break", and anything else counts as focus.
int64_t phase_minutes(const Settings& settings, std::string_view phase);
int64_t phase_minutes(AppState& st, std::string_view phase);

// A copy for command replies. While resting, both durations show the length of the
// phase on offer.
FocusState focus_snapshot(AppState& st);

// Starts a phase at once, replacing whatever ran. An unknown name starts "focus";
// minutes are clamped to 1..240, and without them the settings decide.
void start_focus_phase(const App& app, std::string_view name, std::optional<int64_t> minutes);

// Sends the stored state (not the snapshot) to every page, wakes the scheduler, then
// syncs the timer window and do-not-disturb.
void broadcast_focus_state(const App& app);

// The three commands' changes, each followed by a broadcast (also when nothing changed).
void pause_focus(const App& app);
void resume_focus(const App& app);
void reset_focus(const App& app);

// Completes the running phase when its end has passed: the timer rests with the next
// phase chosen, the finished phase is recorded as a session row, and a focus card is
// queued (a break may start by itself). Returns whether a phase was completed.
bool complete_due_focus_phase(const App& app);

// Every `long_break_every` completed focus phases (clamped to 2..12) the break is long.
std::string_view break_after_focus(int64_t completed_in_cycle, int64_t long_break_every);

}  // namespace ilvane
