#pragma once
// First-run contents: the built-in categories, the sample reminders (all switched off)
// and the first-run flags that bring up the welcome letter and the setup wizard.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "db/records.h"
#include "util/result.h"

namespace ilvane {

// Does nothing when any category exists. Runs as one transaction: an interrupted
// first start leaves nothing behind, so the next start seeds afresh.
Status seed_defaults(sqlite3* db, int64_t now);

// One switched-off sample reminder.
ReminderInput seed_input(std::string_view title, std::string_view description, int64_t category_id,
                         std::string_view kind, std::vector<std::string> times, std::vector<uint8_t> days,
                         std::optional<int64_t> interval_minutes);

}  // namespace ilvane
