// The focus timer's commands and the system do-not-disturb switch.

#include <string>

#include "commands/handlers.h"
#include "notify/dnd.h"

namespace ilvane::commands {

CommandReply dnd_status(const App&, CommandArgs&) { return dnd_status_json(); }

CommandReply dnd_open_setup(const App& app, CommandArgs&) {
  // The desktop's notification settings; a desktop without this program just does nothing.
  (void)app.shell.spawn({"gnome-control-center", "notifications"});
  return std::string("null");
}

CommandReply dnd_test(const App& app, CommandArgs&) {
  if (auto r = ilvane::dnd_test(app); !r) return std::move(r).take_error();
  return std::string("null");
}

}  // namespace ilvane::commands
