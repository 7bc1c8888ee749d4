/*
 * Converts the plain records to compact JSON text or in-memory JSON values and reads them back
 * strictly. One constexpr table per record type pairs JSON keys with struct members and marks how
 * an absent key is treated. Whichever directions a type supports share its table, so a key cannot
 * differ between writing and reading. The public functions are thin instantiations of the
 * templates in the unnamed namespace. The history status words live here too, tied to
 * HistoryStatus by position. The readers' field lists, built once and then only read, are the one
 * thing kept between calls.
 */
#include "db/records.h"

#include <array>
#include <tuple>

#include "util/json_fields.h"
#include "util/members.h"

namespace ilvane {

using json::Absent;
using json::member;

namespace {

// Indexed by the numeric value of HistoryStatus, so the order must match the enum: Done is 2 and
// gives "done". A status added to the enum needs its word at the same position and a larger array
// size. The store's SQL compares with these spellings, for example 'snoozed', so changing one here
// would stop such queries from matching.
constexpr std::array<std::string_view, 7> kStatusWords = {"queued",  "shown",  "done",      "dismissed",
                                                          "snoozed", "missed", "suppressed"};

// The entries follow the order of the struct's members, which is the order the written text
// promises. The nullable members are marked None, except icon, which is marked Default along with
// ringInQuiet.
constexpr auto kReminderMembers = std::tuple{
    member("id", &Reminder::id, Absent::Required),
    member("title", &Reminder::title, Absent::Required),
    member("description", &Reminder::description, Absent::Required),
    member("categoryId", &Reminder::categoryId, Absent::None),
    member("recurrenceType", &Reminder::recurrenceType, Absent::Required),
    member("scheduledDate", &Reminder::scheduledDate, Absent::None),
    member("scheduledTimes", &Reminder::scheduledTimes, Absent::Required),
    member("recurrenceDays", &Reminder::recurrenceDays, Absent::Required),
    member("intervalMinutes", &Reminder::intervalMinutes, Absent::None),
    member("windowStart", &Reminder::windowStart, Absent::None),
    member("windowEnd", &Reminder::windowEnd, Absent::None),
    member("gradientId", &Reminder::gradientId, Absent::None),
    member("enabled", &Reminder::enabled, Absent::Required),
    member("snoozeDuration", &Reminder::snoozeDuration, Absent::None),
    member("nextFireAt", &Reminder::nextFireAt, Absent::None),
    member("lastFiredAt", &Reminder::lastFiredAt, Absent::None),
    member("snoozedUntil", &Reminder::snoozedUntil, Absent::None),
    member("icon", &Reminder::icon, Absent::Default),
    member("ringInQuiet", &Reminder::ringInQuiet, Absent::Default),
    member("createdAt", &Reminder::createdAt, Absent::Required),
    member("updatedAt", &Reminder::updatedAt, Absent::Required),
};
// A field added to Reminder without an entry above stops the build here, instead of being silently
// lost from the JSON.
static_assert(names_each_member_once<Reminder>(kReminderMembers));

// Looser than kReminderMembers: only title and recurrenceType are Required. An input without an id
// is a request for a new reminder, which db_save_reminder answers with an insert.
constexpr auto kReminderInputMembers = std::tuple{
    member("id", &ReminderInput::id, Absent::None),
    member("title", &ReminderInput::title, Absent::Required),
    member("description", &ReminderInput::description, Absent::Default),
    member("categoryId", &ReminderInput::categoryId, Absent::None),
    member("recurrenceType", &ReminderInput::recurrenceType, Absent::Required),
    member("scheduledDate", &ReminderInput::scheduledDate, Absent::None),
    member("scheduledTimes", &ReminderInput::scheduledTimes, Absent::Default),
    member("recurrenceDays", &ReminderInput::recurrenceDays, Absent::Default),
    member("intervalMinutes", &ReminderInput::intervalMinutes, Absent::None),
    member("windowStart", &ReminderInput::windowStart, Absent::None),
    member("windowEnd", &ReminderInput::windowEnd, Absent::None),
    member("gradientId", &ReminderInput::gradientId, Absent::None),
    member("enabled", &ReminderInput::enabled, Absent::Default),
    member("snoozeDuration", &ReminderInput::snoozeDuration, Absent::None),
    member("icon", &ReminderInput::icon, Absent::Default),
    member("ringInQuiet", &ReminderInput::ringInQuiet, Absent::Default),
};
static_assert(names_each_member_once<ReminderInput>(kReminderInputMembers));

constexpr auto kCategoryMembers = std::tuple{
    member("id", &Category::id, Absent::Required),
    member("name", &Category::name, Absent::Required),
    member("icon", &Category::icon, Absent::Required),
    member("gradientId", &Category::gradientId, Absent::Required),
    member("builtin", &Category::builtin, Absent::Required),
    member("sortOrder", &Category::sortOrder, Absent::Required),
};
static_assert(names_each_member_once<Category>(kCategoryMembers));

// Only the id may be missing. CategoryInput has no builtin or sortOrder member, so an input has no
// way to carry them.
constexpr auto kCategoryInputMembers = std::tuple{
    member("id", &CategoryInput::id, Absent::None),
    member("name", &CategoryInput::name, Absent::Required),
    member("icon", &CategoryInput::icon, Absent::Required),
    member("gradientId", &CategoryInput::gradientId, Absent::Required),
};
static_assert(names_each_member_once<CategoryInput>(kCategoryInputMembers));

// The status travels as its word; a caller that needs the enum goes through parse_history_status.
constexpr auto kHistoryMembers = std::tuple{
    member("id", &HistoryEntry::id, Absent::Required),
    member("reminderId", &HistoryEntry::reminderId, Absent::None),
    member("title", &HistoryEntry::title, Absent::Required),
    member("scheduledAt", &HistoryEntry::scheduledAt, Absent::Required),
    member("displayedAt", &HistoryEntry::displayedAt, Absent::None),
    member("actedAt", &HistoryEntry::actedAt, Absent::None),
    member("snoozedUntil", &HistoryEntry::snoozedUntil, Absent::None),
    member("snoozeCount", &HistoryEntry::snoozeCount, Absent::Required),
    member("status", &HistoryEntry::status, Absent::Required),
};
static_assert(names_each_member_once<HistoryEntry>(kHistoryMembers));

constexpr auto kFocusMembers = std::tuple{
    member("id", &FocusSession::id, Absent::Required),
    member("kind", &FocusSession::kind, Absent::Required),
    member("startedAt", &FocusSession::startedAt, Absent::Required),
    member("endedAt", &FocusSession::endedAt, Absent::Required),
    member("plannedMinutes", &FocusSession::plannedMinutes, Absent::Required),
    member("completed", &FocusSession::completed, Absent::Required),
};
static_assert(names_each_member_once<FocusSession>(kFocusMembers));

// The strict reader's fields of one table, built on first use.
template <const auto& Table>
const auto& read_fields() {
  // Each table instantiates its own copy of this function and so has its own static. The language
  // guarantees a single initialisation even when threads race to the first call, and the returned
  // reference stays valid for later calls.
  static const auto fields = json::read_fields(Table);
  return fields;
}

// Table is a reference template argument, so it must have static storage, as the namespace-level
// tables above do.
template <const auto& Table>
std::string write_text(const auto& r) {
  json::Writer w;
  json::write_object(w, r, Table);
  return w.take();
}

// The loop adds no separators itself; they are left to the Writer. An empty list still opens and
// closes the array, so the result is an empty JSON array and not empty text.
template <const auto& Table, class R>
std::string write_list(const std::vector<R>& list) {
  json::Writer w;
  w.begin_array();
  for (const auto& r : list) json::write_object(w, r, Table);
  w.end_array();
  return w.take();
}

// Reads the list stored under one key of a backup. Whatever read_list reports about a bad entry is
// replaced by kBackupDamaged, so callers see one message for every kind of damage.
template <class R>
Result<std::vector<R>> backup_member(const nlohmann::json& backup, const char* key,
                                     Result<R> (*read_one)(const nlohmann::json&)) {
  // This test has to come before the lookup: find on a JSON value that is not an object returns
  // end(), so a backup that is a bare array would otherwise pass for one that merely lacks the
  // key.
  if (!backup.is_object()) return err(std::string(kBackupDamaged));
  auto it = backup.find(key);
  if (it == backup.end()) return std::vector<R>{};
  auto list = json::read_list<R>(*it, read_one);
  if (!list) return err(std::string(kBackupDamaged));
  return list;
}

}  // namespace

// Does no range check, so s must be one of the enumerators. The view points at a string literal
// and never expires.
std::string_view history_status_text(HistoryStatus s) { return kStatusWords[static_cast<size_t>(s)]; }

// Exact, case-sensitive search whose index becomes the enum value: "missed" is found at 5 and
// gives Missed, while "Missed" gives none.
std::optional<HistoryStatus> parse_history_status(std::string_view text) {
  for (size_t i = 0; i < kStatusWords.size(); ++i)
    if (kStatusWords[i] == text) return static_cast<HistoryStatus>(i);
  return std::nullopt;
}

std::string write_reminder_json(const Reminder& r) { return write_text<kReminderMembers>(r); }
std::string write_reminders_json(const std::vector<Reminder>& list) { return write_list<kReminderMembers>(list); }
std::string write_category_json(const std::vector<Category>& list) { return write_list<kCategoryMembers>(list); }
std::string write_category_object_json(const Category& c) { return write_text<kCategoryMembers>(c); }
std::string write_history_json(const HistoryEntry& h) { return write_text<kHistoryMembers>(h); }
std::string write_history_list_json(const std::vector<HistoryEntry>& list) { return write_list<kHistoryMembers>(list); }
std::string write_focus_session_json(const FocusSession& f) { return write_text<kFocusMembers>(f); }

Result<Reminder> reminder_from_value(const nlohmann::json& v) {
  return json::read_record(v, "Reminder", read_fields<kReminderMembers>());
}
// The limits on lengths, times and ranges are not applied here but in db_save_reminder, so a value
// read successfully can still be refused on saving.
Result<ReminderInput> reminder_input_from_value(const nlohmann::json& v) {
  return json::read_record(v, "ReminderInput", read_fields<kReminderInputMembers>());
}
Result<Category> category_from_value(const nlohmann::json& v) {
  return json::read_record(v, "Category", read_fields<kCategoryMembers>());
}
Result<CategoryInput> category_input_from_value(const nlohmann::json& v) {
  return json::read_record(v, "CategoryInput", read_fields<kCategoryInputMembers>());
}
Result<HistoryEntry> history_entry_from_value(const nlohmann::json& v) {
  return json::read_record(v, "HistoryEntry", read_fields<kHistoryMembers>());
}
Result<FocusSession> focus_session_from_value(const nlohmann::json& v) {
  return json::read_record(v, "FocusSession", read_fields<kFocusMembers>());
}

// The list readers return either the complete list or an error, so a caller never has to handle a
// partial one.
Result<std::vector<Category>> categories_from_value(const nlohmann::json& v) {
  return json::read_list<Category>(v, category_from_value);
}
Result<std::vector<Reminder>> reminders_from_value(const nlohmann::json& v) {
  return json::read_list<Reminder>(v, reminder_from_value);
}
Result<std::vector<HistoryEntry>> read_history_array(const nlohmann::json& backup) {
  return backup_member<HistoryEntry>(backup, "history", history_entry_from_value);
}
Result<std::vector<FocusSession>> read_focus_array(const nlohmann::json& backup) {
  return backup_member<FocusSession>(backup, "focusSessions", focus_session_from_value);
}

// These use the same tables as the text writers, so the keys agree, but the table order is lost
// because nlohmann::json keeps object keys sorted.
nlohmann::json reminder_to_value(const Reminder& r) { return json::object_value(r, kReminderMembers); }
nlohmann::json category_to_value(const Category& c) { return json::object_value(c, kCategoryMembers); }
nlohmann::json history_entry_to_value(const HistoryEntry& h) { return json::object_value(h, kHistoryMembers); }
nlohmann::json focus_session_to_value(const FocusSession& f) { return json::object_value(f, kFocusMembers); }

}  // namespace ilvane
