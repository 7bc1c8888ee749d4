#pragma once
// The focus timer's floating window: shown while a phase is active and the display
// mode asks for it, placed at the spot the person left it (when that spot is still on
// a monitor) or centred near the top of the primary monitor. And the tray icon's title.

#include <optional>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "state/app_state.h"

namespace ilvane {

// timerDisplay of a fresh settings copy, "both" and "menubar" read as "widget".
std::string timer_display_mode(AppState& st);

struct LogicalPoint {
  double x = 0;
  double y = 0;
  bool operator==(const LogicalPoint&) const = default;
};

// Whether a remembered spot (logical pixels) counts as on this monitor: its top-left
// corner may sit up to 40 px left of or 20 px above the monitor, and must leave at
// least that much of the window on it.
bool spot_on_monitor(const Monitor& m, double x, double y);

// Where to put the timer window, in logical pixels; none leaves it where it is.
std::optional<LogicalPoint> timer_window_position(const std::vector<Monitor>& monitors,
                                                  const std::optional<Monitor>& primary, std::optional<double> timer_x,
                                                  std::optional<double> timer_y);

// Brings the timer window in line with the focus state and the display mode.
void sync_timer_window(const App& app);

// Whether a move of the timer window to this physical point is the echo of our own
// last placement (consumed: a later move to the same point is the person's).
bool take_own_timer_placement(AppState& st, Point physical, double scale);

// Clears the title beside the tray icon (no display mode shows the countdown there),
// only when it is not cleared already, so nothing wakes up every second to repeat it.
void refresh_tray_title(const App& app);

}  // namespace ilvane
