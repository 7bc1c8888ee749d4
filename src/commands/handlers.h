#pragma once
// The command handlers, by group. Each reads its arguments from CommandArgs in the
// order it declares them and replies with JSON text or an error text.

#include "commands/dispatch.h"

namespace ilvane::commands {

// Reminders and categories.
CommandReply list_reminders(const App& app, CommandArgs& args);
CommandReply save_reminder(const App& app, CommandArgs& args);
CommandReply delete_reminder(const App& app, CommandArgs& args);
CommandReply set_reminder_enabled(const App& app, CommandArgs& args);
CommandReply list_categories(const App& app, CommandArgs& args);
CommandReply save_category(const App& app, CommandArgs& args);
CommandReply delete_category(const App& app, CommandArgs& args);

// Agenda, history, statistics, journey (read only).
CommandReply agenda_today(const App& app, CommandArgs& args);
CommandReply agenda_range(const App& app, CommandArgs& args);
CommandReply get_stats(const App& app, CommandArgs& args);
CommandReply recent_history(const App& app, CommandArgs& args);
CommandReply journey(const App& app, CommandArgs& args);

// Pop-up and previews.
CommandReply preview_reminder(const App& app, CommandArgs& args);
CommandReply preview_notification(const App& app, CommandArgs& args);
CommandReply notify_peek(const App& app, CommandArgs& args);
CommandReply notify_current(const App& app, CommandArgs& args);
CommandReply notify_mounted(const App& app, CommandArgs& args);
CommandReply notify_layout(const App& app, CommandArgs& args);
CommandReply notify_action(const App& app, CommandArgs& args);
CommandReply notify_all(const App& app, CommandArgs& args);

// System do-not-disturb.
CommandReply dnd_status(const App& app, CommandArgs& args);
CommandReply dnd_open_setup(const App& app, CommandArgs& args);
CommandReply dnd_test(const App& app, CommandArgs& args);

// Focus timer.
CommandReply focus_get(const App& app, CommandArgs& args);
CommandReply focus_start(const App& app, CommandArgs& args);
CommandReply focus_pause(const App& app, CommandArgs& args);
CommandReply focus_resume(const App& app, CommandArgs& args);
CommandReply focus_reset(const App& app, CommandArgs& args);

// Updates (update_check and update_install answer later, from a task thread).
CommandReply update_status(const App& app, CommandArgs& args);
void update_check(const App& app, CommandArgs& args, std::shared_ptr<Reply> reply);
void update_install(const App& app, CommandArgs& args, std::shared_ptr<Reply> reply);

}  // namespace ilvane::commands
