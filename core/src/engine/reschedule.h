#pragma once
// Filling in the next fire time of enabled reminders that have none, and clearing and
// refilling it for all of them when something that moves every schedule has changed.
// The caller holds the database lock and passes a copy of the settings.

#include <sqlite3.h>

#include <cstdint>

#include "db/settings.h"
#include "util/result.h"

namespace ilvane {

Status fill_next_fire_times(sqlite3* db, const Settings& settings, int64_t now);
Status reschedule_all(sqlite3* db, const Settings& settings, int64_t now);

}  // namespace ilvane
