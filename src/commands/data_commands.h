#pragma once
// The settings screen's "Your data": saving all data to a backup file, replacing all
// data with a backup's, clearing the history and returning to a fresh installation.

#include "commands/dispatch.h"

namespace ilvane::commands {

CommandReply export_data(const App& app, CommandArgs& args);
CommandReply import_data(const App& app, CommandArgs& args);
CommandReply clear_history(const App& app, CommandArgs& args);
CommandReply reset_all(const App& app, CommandArgs& args);

}  // namespace ilvane::commands
