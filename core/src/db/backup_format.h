#pragma once
// The backup file: one JSON object holding the settings and every category, reminder,
// history entry and focus session. Writing it, and reading and checking a backup's
// text before anything of the stored data is touched.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/records.h"
#include "db/settings.h"
#include "util/result.h"

namespace ilvane {

inline constexpr std::string_view kBackupTooBig = "This file is too big to be an Ilvane backup.";
inline constexpr std::string_view kBackupUnreadable = "This file couldn't be read as an Ilvane backup.";
inline constexpr std::string_view kNotABackup = "This doesn't look like an Ilvane backup.";
inline constexpr std::string_view kBackupTooNew =
    "This backup was made by a newer version of Ilvane. Update Ilvane, then try again.";

inline constexpr size_t kMaxBackupBytes = 67'108'864;
inline constexpr size_t kMaxBackupRecords = 500'000;
inline constexpr int64_t kBackupSchemaVersion = 3;
// No backup is nested deeper than four levels; a text far deeper is not one.
inline constexpr int kMaxBackupDepth = 64;

// Everything a backup carries, in the order the file lists it.
struct BackupData {
  Settings settings;
  std::vector<Category> categories;
  std::vector<Reminder> reminders;
  std::vector<HistoryEntry> history;
  std::vector<FocusSession> focusSessions;

  bool operator==(const BackupData&) const = default;
};

// The whole file: two-space indentation, the keys of every object in byte order,
// absent values as null, empty lists as [], no line break at the end.
std::string write_backup_text(const BackupData& data, int64_t exported_at);
// "ilvane-backup-" + the local date and time of `now` as %Y%m%d-%H%M + ".json".
std::string backup_file_name(int64_t now);

std::string damaged_backup_error();
// The decoder's own message is dropped: a person is told only that the backup is damaged.
Result<Settings> settings_or_damaged(Result<Settings> decoded);
// Every text is a time of day; an empty list is.
bool all_times_valid(const std::vector<std::string>& times);
// Reminder id to the category id kept for it on import.
using KeptCategories = std::map<int64_t, std::optional<int64_t>>;
std::optional<int64_t> imported_history_category(bool reminder_in_backup, int64_t reminder_id,
                                                 const KeptCategories& kept);

// A backup text parsed, with its record lists already decoded as they were read, so a
// large file is never held as one tree of JSON values.
struct ParsedBackup {
  struct List {
    bool present = false;
    bool failed = false;
    size_t count = 0;  // elements seen, stored or not
  };
  bool is_object = false;
  std::optional<nlohmann::json> app;
  std::optional<nlohmann::json> schema_version;
  std::optional<nlohmann::json> settings;
  bool settings_failed = false;
  List categories, reminders, history, focus;
  BackupData data;
};

// Steps that need no stored data: the size limit, then the text must parse (within the
// nesting limit). The sentence for the person on failure.
Result<ParsedBackup> parse_backup_text(std::string_view text);
// Every check of a parsed backup, in order; the first failure's sentence for the person.
Result<BackupData> check_backup(ParsedBackup parsed);
// The backup's settings as they are imported: the volume within 0 to 1, a known timer
// display, and the person's own choices of this installation kept from `current`.
Settings settings_to_import(Settings from_backup, const Settings& current);

}  // namespace ilvane
