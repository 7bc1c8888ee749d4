#pragma once
// The pop-up window ("notify"): where it goes on which monitor, showing it shortly
// after cards arrive and hiding it shortly after the last one goes.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "db/settings.h"
#include "platform/event_names.h"
#include "platform/shell.h"

namespace ilvane {

struct App;

inline constexpr std::string_view kNotifyWindow = "notify";
inline constexpr std::chrono::milliseconds kNotifyShowDelay{1200};
inline constexpr std::chrono::milliseconds kNotifyHideDelay{200};

struct Placement {
  Point position;  // physical pixels
  Size size;       // physical pixels

  bool operator==(const Placement&) const = default;
};

// Where the pop-up goes on this monitor for a card stack `content_height` CSS pixels
// high. Pure: uses the monitor's work area (the whole monitor when the work area is
// empty) and scale, and the position and margins of the settings.
Placement notify_placement(const Monitor& monitor, const Settings& s, double content_height);

// The monitor the pop-up goes to: under the cursor when so chosen and the cursor is
// on a monitor, else the primary one, else the one holding the window, else none.
std::optional<Monitor> choose_notify_monitor(Shell& shell, const Settings& s);

// Sizes and places the window (its visibility is left alone). Failures are ignored.
void place_notify_window(const App& app, double content_height);
// Keeps the window on top, then shows it. Failures are ignored.
void show_notify_window(const App& app);
void hide_notify_window(const App& app);
// Tells the pop-up page to read its cards again.
void emit_notify_changed(const App& app);

// Started each time cards became visible: after 1.2 s, shows the window when cards are
// still visible and it is not shown yet.
void notify_show_thread(const App& app);
// Started when the last visible card went: after 0.2 s, hides the window unless a card
// became visible meanwhile.
void notify_hide_thread(const App& app);

}  // namespace ilvane
