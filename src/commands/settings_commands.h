#pragma once
// Reading and changing the settings, and pausing reminders, from the pages.

#include "commands/dispatch.h"
#include "db/settings.h"

namespace ilvane {

// Brings every field of a record received from a page into its allowed range or set.
// Never refuses a record: an out-of-range value is replaced, so the stored record is
// always one the rest of the program can work with. The timer position is left to the
// caller (it is never taken from a page).
Settings normalize_settings(Settings s);

// Registers or removes launch at login; a failure is logged, never reported.
void switch_launch_at_login(const App& app, bool on);
// Brings what runs beside the settings in line with a change from `old` to `next`
// (already in force): the pop-up's place when it is on screen, the tray's pause item,
// the timer window and the do-not-disturb switch.
void follow_settings_change(const App& app, const Settings& old, const Settings& next);

namespace commands {

CommandReply get_settings(const App& app, CommandArgs& args);
CommandReply update_settings(const App& app, CommandArgs& args);
CommandReply toggle_pause(const App& app, CommandArgs& args);
CommandReply pause(const App& app, CommandArgs& args);

}  // namespace commands
}  // namespace ilvane
