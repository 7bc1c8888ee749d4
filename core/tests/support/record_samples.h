#pragma once
// One record of each stored kind with every member away from its default, so a member
// that a writer skips or a reader drops shows up as a difference.

#include "db/records.h"

namespace ilvane::testing {

Reminder full_reminder();
Category full_category();
HistoryEntry full_history_entry();
FocusSession full_focus_session();

}  // namespace ilvane::testing
