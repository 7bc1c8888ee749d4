#pragma once
// Operations on the whole of the stored data: reading all of it for a backup, replacing
// all of it with a backup's, clearing the settled history and returning to a fresh
// installation. The caller passes the open connection and holds the database lock.

#include <sqlite3.h>

#include <cstdint>

#include "db/backup_format.h"
#include "util/result.h"

namespace ilvane {

// The stored settings (not a copy held elsewhere), categories and reminders in their
// listing orders, every history row by due time and every focus session by end time.
Result<BackupData> read_backup_data(sqlite3* db);

// Replaces all five tables with `data` in one transaction: on any failure nothing has
// changed. Categories are created at `now`; a reminder keeps its category only when
// that category is in `data`, a history row its reminder only when that reminder is;
// occurrences that were still open come back as missed; a status word outside the
// known ones is the damaged-backup sentence. The settings are stored as given.
Status replace_all_data(sqlite3* db, const BackupData& data, int64_t now);

// Checks a parsed backup, keeps this installation's own choices from the stored
// settings (settings_to_import) and replaces all data with the backup's. The number of
// reminders in the backup, or the sentence or database message of the first failure,
// which leaves everything as it was.
Result<size_t> import_backup(sqlite3* db, ParsedBackup parsed, int64_t now);

// Deletes every settled history row (open ones keep the rows their cards and snoozes
// act on) and every focus session, in one transaction: a failure leaves both as they were.
Status clear_settled_history(sqlite3* db);

// Empties every table, seeds the built-in categories and samples again and stores the
// default settings with only the setup wizard still to come, in one transaction: a
// failure leaves the old data as it was.
Status reset_all_data(sqlite3* db, int64_t now);

}  // namespace ilvane
