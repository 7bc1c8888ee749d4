/*
 * Defines the value structs that carry data between database rows, JSON and callers, with no
 * behaviour beyond member-wise equality. Reminder, Category, HistoryEntry and FocusSession
 * describe stored rows, while the two Input types hold what an editor submits, without the fields
 * the store fills in itself. Each struct is mirrored by a member table in records.cpp, and
 * Reminder also by kReminderColumns, so a new field needs an entry there as well.
 */
#pragma once
// The plain records shared by the store, the schedule engine and the command layer,
// their compact JSON text and their strict readers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/result.h"

namespace ilvane {

struct Reminder {
  int64_t id = 0;
  std::string title;
  std::string description;
  std::optional<int64_t> categoryId;
  // One of "once", "daily", "weekly" or "interval" once saved. Only "interval" keeps
  // intervalMinutes and the window; saving any other kind clears them.
  std::string recurrenceType;
  std::optional<std::string> scheduledDate;
  // Saving leaves these sorted as text and without duplicates.
  std::vector<std::string> scheduledTimes;
  // Day numbers 0 to 6, sorted and unique after a save; larger numbers are dropped.
  std::vector<uint8_t> recurrenceDays;
  std::optional<int64_t> intervalMinutes;
  std::optional<std::string> windowStart;
  std::optional<std::string> windowEnd;
  std::optional<std::string> gradientId;
  bool enabled = false;
  std::optional<int64_t> snoozeDuration;
  // Empty after an edit or a switch on or off, until set_next_fire_time or set_fire_times stores a
  // new value.
  std::optional<int64_t> nextFireAt;
  std::optional<int64_t> lastFiredAt;
  // Taken from the reminder's snoozed history rows. Reads that use the listing columns leave it
  // empty, and db_list_reminders then fills it in.
  std::optional<int64_t> snoozedUntil;
  std::optional<std::string> icon;
  bool ringInQuiet = false;
  int64_t createdAt = 0;
  int64_t updatedAt = 0;

  // Compares bookkeeping fields too, so two reminders with equal content but different updatedAt
  // are unequal.
  bool operator==(const Reminder&) const = default;
};

struct ReminderInput {
  // Present means update that row, absent means insert a new one.
  std::optional<int64_t> id;
  std::string title;
  std::string description;
  std::optional<int64_t> categoryId;
  std::string recurrenceType;
  std::optional<std::string> scheduledDate;
  std::vector<std::string> scheduledTimes;
  std::vector<uint8_t> recurrenceDays;
  std::optional<int64_t> intervalMinutes;
  std::optional<std::string> windowStart;
  std::optional<std::string> windowEnd;
  std::optional<std::string> gradientId;
  // On by default, unlike Reminder::enabled: an input that never sets it describes an active
  // reminder.
  bool enabled = true;
  std::optional<int64_t> snoozeDuration;
  std::optional<std::string> icon;
  bool ringInQuiet = false;

  bool operator==(const ReminderInput&) const = default;
};

struct Category {
  int64_t id = 0;
  std::string name;
  std::string icon;
  std::string gradientId;
  bool builtin = false;
  int64_t sortOrder = 0;

  bool operator==(const Category&) const = default;
};

struct CategoryInput {
  std::optional<int64_t> id;
  std::string name;
  std::string icon;
  std::string gradientId;

  bool operator==(const CategoryInput&) const = default;
};

// Status words in their internal numbering (0 to 6).
enum class HistoryStatus { Queued, Shown, Done, Dismissed, Snoozed, Missed, Suppressed };
std::string_view history_status_text(HistoryStatus s);
// None for a word outside the seven known ones.
std::optional<HistoryStatus> parse_history_status(std::string_view text);

struct HistoryEntry {
  int64_t id = 0;
  // May be empty, so code that groups or looks up by reminder has to allow for rows without one.
  std::optional<int64_t> reminderId;
  std::string title;
  int64_t scheduledAt = 0;
  std::optional<int64_t> displayedAt;
  std::optional<int64_t> actedAt;
  std::optional<int64_t> snoozedUntil;
  int64_t snoozeCount = 0;
  std::string status;

  bool operator==(const HistoryEntry&) const = default;
};

struct FocusSession {
  int64_t id = 0;
  std::string kind;
  int64_t startedAt = 0;
  int64_t endedAt = 0;
  int64_t plannedMinutes = 0;
  bool completed = false;

  bool operator==(const FocusSession&) const = default;
};

// Compact JSON text, members in declaration order, none written as null.
std::string write_reminder_json(const Reminder& r);
std::string write_reminders_json(const std::vector<Reminder>& list);
std::string write_category_json(const std::vector<Category>& list);
std::string write_category_object_json(const Category& c);
std::string write_history_json(const HistoryEntry& h);
std::string write_history_list_json(const std::vector<HistoryEntry>& list);
std::string write_focus_session_json(const FocusSession& f);

// Strict readers: the first problem refuses the record with the JSON layer's message.
Result<Reminder> reminder_from_value(const nlohmann::json& v);
Result<ReminderInput> reminder_input_from_value(const nlohmann::json& v);
Result<Category> category_from_value(const nlohmann::json& v);
Result<CategoryInput> category_input_from_value(const nlohmann::json& v);
Result<HistoryEntry> history_entry_from_value(const nlohmann::json& v);
Result<FocusSession> focus_session_from_value(const nlohmann::json& v);

Result<std::vector<Category>> categories_from_value(const nlohmann::json& v);
Result<std::vector<Reminder>> reminders_from_value(const nlohmann::json& v);
// Backup members: an absent key is an empty list; anything unreadable is the damaged-backup sentence.
Result<std::vector<HistoryEntry>> read_history_array(const nlohmann::json& backup);
Result<std::vector<FocusSession>> read_focus_array(const nlohmann::json& backup);

// In-memory JSON values whose object members are in byte order of their keys (backups).
nlohmann::json reminder_to_value(const Reminder& r);
nlohmann::json category_to_value(const Category& c);
nlohmann::json history_entry_to_value(const HistoryEntry& h);
nlohmann::json focus_session_to_value(const FocusSession& f);

// The shared answer for a backup that is not an object or has an unreadable list.
inline constexpr std::string_view kBackupDamaged = "This backup looks damaged, so nothing was changed.";

}  // namespace ilvane
