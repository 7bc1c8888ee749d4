// The focus timer's commands and the system do-not-disturb switch.

#include <string>

#include "commands/handlers.h"
#include "focus/dnd.h"
#include "focus/focus.h"

namespace ilvane::commands {

CommandReply dnd_status(const App& app, CommandArgs&) { return dnd_status_json(app.st); }

CommandReply dnd_open_setup(const App& app, CommandArgs&) {
  // The desktop's notification settings; a desktop without this program just does nothing.
  (void)app.shell.spawn({"gnome-control-center", "notifications"});
  return std::string("null");
}

CommandReply dnd_test(const App& app, CommandArgs&) {
  if (auto r = ilvane::dnd_test(app); !r) return std::move(r).take_error();
  return std::string("null");
}

namespace {
// Every reply is the snapshot taken after the change: a resting timer shows the length
// of the phase it offers.
CommandReply focus_reply(const App& app) { return write_focus_state_json(focus_snapshot(app.st)); }
}  // namespace

CommandReply focus_get(const App& app, CommandArgs&) { return focus_reply(app); }

CommandReply focus_start(const App& app, CommandArgs& args) {
  const std::string phase = args.text("phase");
  const std::optional<int64_t> minutes = args.opt_integer("minutes");
  if (!args.ok()) return args.failure();
  start_focus_phase(app, phase, minutes);
  return focus_reply(app);
}

CommandReply focus_pause(const App& app, CommandArgs&) {
  pause_focus(app);
  return focus_reply(app);
}

CommandReply focus_resume(const App& app, CommandArgs&) {
  resume_focus(app);
  return focus_reply(app);
}

CommandReply focus_reset(const App& app, CommandArgs&) {
  reset_focus(app);
  return focus_reply(app);
}

}  // namespace ilvane::commands
