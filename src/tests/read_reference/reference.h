#pragma once
// The read commands' replies computed the plain way, one piece at a time: the listing
// reads each reminder's latest snooze on its own, the agenda reads one day at a time,
// the statistics one day at a time and the journey the whole history. The commands
// must answer with exactly these texts, however they get there. A failed read throws.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

#include "db/settings.h"
#include "time/local_time.h"

namespace ilvane::testing::reference {

std::string list_reminders(sqlite3* db);
std::string agenda_today(sqlite3* db, const Settings& settings, int64_t now);
std::string agenda_range(sqlite3* db, const Settings& settings, const Date& start, int64_t days, int64_t now);
std::string recent_history(sqlite3* db, int64_t limit, int64_t now);
std::string get_stats(sqlite3* db, const Settings& settings, std::optional<int64_t> days, int64_t now);
std::string journey(sqlite3* db, const Settings& settings, int64_t now);

}  // namespace ilvane::testing::reference
