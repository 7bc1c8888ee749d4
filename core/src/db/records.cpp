#include "db/records.h"

#include <array>

#include "db/settings.h"
#include "util/json_read.h"
#include "util/json_write.h"

namespace ilvane {

using json::Absent;
using json::field;

namespace {

constexpr std::array<std::string_view, 7> kStatusWords = {"queued",  "shown",  "done",      "dismissed",
                                                          "snoozed", "missed", "suppressed"};

const std::vector<json::Field<Reminder>>& reminder_fields() {
  static const std::vector<json::Field<Reminder>> f = {
      field("id", &Reminder::id, Absent::Required),
      field("title", &Reminder::title, Absent::Required),
      field("description", &Reminder::description, Absent::Required),
      field("categoryId", &Reminder::categoryId, Absent::None),
      field("recurrenceType", &Reminder::recurrenceType, Absent::Required),
      field("scheduledDate", &Reminder::scheduledDate, Absent::None),
      field("scheduledTimes", &Reminder::scheduledTimes, Absent::Required),
      field("recurrenceDays", &Reminder::recurrenceDays, Absent::Required),
      field("intervalMinutes", &Reminder::intervalMinutes, Absent::None),
      field("windowStart", &Reminder::windowStart, Absent::None),
      field("windowEnd", &Reminder::windowEnd, Absent::None),
      field("gradientId", &Reminder::gradientId, Absent::None),
      field("enabled", &Reminder::enabled, Absent::Required),
      field("snoozeDuration", &Reminder::snoozeDuration, Absent::None),
      field("nextFireAt", &Reminder::nextFireAt, Absent::None),
      field("lastFiredAt", &Reminder::lastFiredAt, Absent::None),
      field("snoozedUntil", &Reminder::snoozedUntil, Absent::None),
      field("icon", &Reminder::icon, Absent::Default),
      field("ringInQuiet", &Reminder::ringInQuiet, Absent::Default),
      field("createdAt", &Reminder::createdAt, Absent::Required),
      field("updatedAt", &Reminder::updatedAt, Absent::Required),
  };
  return f;
}

const std::vector<json::Field<ReminderInput>>& reminder_input_fields() {
  static const std::vector<json::Field<ReminderInput>> f = {
      field("id", &ReminderInput::id, Absent::None),
      field("title", &ReminderInput::title, Absent::Required),
      field("description", &ReminderInput::description, Absent::Default),
      field("categoryId", &ReminderInput::categoryId, Absent::None),
      field("recurrenceType", &ReminderInput::recurrenceType, Absent::Required),
      field("scheduledDate", &ReminderInput::scheduledDate, Absent::None),
      field("scheduledTimes", &ReminderInput::scheduledTimes, Absent::Default),
      field("recurrenceDays", &ReminderInput::recurrenceDays, Absent::Default),
      field("intervalMinutes", &ReminderInput::intervalMinutes, Absent::None),
      field("windowStart", &ReminderInput::windowStart, Absent::None),
      field("windowEnd", &ReminderInput::windowEnd, Absent::None),
      field("gradientId", &ReminderInput::gradientId, Absent::None),
      field("enabled", &ReminderInput::enabled, Absent::Default),
      field("snoozeDuration", &ReminderInput::snoozeDuration, Absent::None),
      field("icon", &ReminderInput::icon, Absent::Default),
      field("ringInQuiet", &ReminderInput::ringInQuiet, Absent::Default),
  };
  return f;
}

const std::vector<json::Field<Category>>& category_fields() {
  static const std::vector<json::Field<Category>> f = {
      field("id", &Category::id, Absent::Required),
      field("name", &Category::name, Absent::Required),
      field("icon", &Category::icon, Absent::Required),
      field("gradientId", &Category::gradientId, Absent::Required),
      field("builtin", &Category::builtin, Absent::Required),
      field("sortOrder", &Category::sortOrder, Absent::Required),
  };
  return f;
}

const std::vector<json::Field<CategoryInput>>& category_input_fields() {
  static const std::vector<json::Field<CategoryInput>> f = {
      field("id", &CategoryInput::id, Absent::None),
      field("name", &CategoryInput::name, Absent::Required),
      field("icon", &CategoryInput::icon, Absent::Required),
      field("gradientId", &CategoryInput::gradientId, Absent::Required),
  };
  return f;
}

const std::vector<json::Field<HistoryEntry>>& history_fields() {
  static const std::vector<json::Field<HistoryEntry>> f = {
      field("id", &HistoryEntry::id, Absent::Required),
      field("reminderId", &HistoryEntry::reminderId, Absent::None),
      field("title", &HistoryEntry::title, Absent::Required),
      field("scheduledAt", &HistoryEntry::scheduledAt, Absent::Required),
      field("displayedAt", &HistoryEntry::displayedAt, Absent::None),
      field("actedAt", &HistoryEntry::actedAt, Absent::None),
      field("snoozedUntil", &HistoryEntry::snoozedUntil, Absent::None),
      field("snoozeCount", &HistoryEntry::snoozeCount, Absent::Required),
      field("status", &HistoryEntry::status, Absent::Required),
  };
  return f;
}

const std::vector<json::Field<FocusSession>>& focus_fields() {
  static const std::vector<json::Field<FocusSession>> f = {
      field("id", &FocusSession::id, Absent::Required),
      field("kind", &FocusSession::kind, Absent::Required),
      field("startedAt", &FocusSession::startedAt, Absent::Required),
      field("endedAt", &FocusSession::endedAt, Absent::Required),
      field("plannedMinutes", &FocusSession::plannedMinutes, Absent::Required),
      field("completed", &FocusSession::completed, Absent::Required),
  };
  return f;
}

template <class T>
nlohmann::json opt_value(const std::optional<T>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

void write_reminder(json::Writer& w, const Reminder& r) {
  w.begin_object();
  w.field("id", r.id).field("title", r.title).field("description", r.description);
  w.field("categoryId", r.categoryId).field("recurrenceType", r.recurrenceType);
  w.field("scheduledDate", r.scheduledDate).field("scheduledTimes", r.scheduledTimes);
  w.field("recurrenceDays", r.recurrenceDays).field("intervalMinutes", r.intervalMinutes);
  w.field("windowStart", r.windowStart).field("windowEnd", r.windowEnd);
  w.field("gradientId", r.gradientId).field("enabled", r.enabled);
  w.field("snoozeDuration", r.snoozeDuration).field("nextFireAt", r.nextFireAt);
  w.field("lastFiredAt", r.lastFiredAt).field("snoozedUntil", r.snoozedUntil);
  w.field("icon", r.icon).field("ringInQuiet", r.ringInQuiet);
  w.field("createdAt", r.createdAt).field("updatedAt", r.updatedAt);
  w.end_object();
}

void write_category(json::Writer& w, const Category& c) {
  w.begin_object();
  w.field("id", c.id).field("name", c.name).field("icon", c.icon);
  w.field("gradientId", c.gradientId).field("builtin", c.builtin).field("sortOrder", c.sortOrder);
  w.end_object();
}

void write_history(json::Writer& w, const HistoryEntry& h) {
  w.begin_object();
  w.field("id", h.id).field("reminderId", h.reminderId).field("title", h.title);
  w.field("scheduledAt", h.scheduledAt).field("displayedAt", h.displayedAt);
  w.field("actedAt", h.actedAt).field("snoozedUntil", h.snoozedUntil);
  w.field("snoozeCount", h.snoozeCount).field("status", h.status);
  w.end_object();
}

template <class R, class F>
std::string write_list(const std::vector<R>& list, F&& one) {
  json::Writer w;
  w.begin_array();
  for (const auto& r : list) one(w, r);
  w.end_array();
  return w.take();
}

template <class R>
Result<std::vector<R>> backup_member(const nlohmann::json& backup, const char* key,
                                     Result<R> (*read_one)(const nlohmann::json&)) {
  if (!backup.is_object()) return err(std::string(kBackupDamaged));
  auto it = backup.find(key);
  if (it == backup.end()) return std::vector<R>{};
  auto list = json::read_list<R>(*it, read_one);
  if (!list) return err(std::string(kBackupDamaged));
  return list;
}

}  // namespace

std::string_view history_status_text(HistoryStatus s) { return kStatusWords[static_cast<size_t>(s)]; }

std::optional<HistoryStatus> parse_history_status(std::string_view text) {
  for (size_t i = 0; i < kStatusWords.size(); ++i)
    if (kStatusWords[i] == text) return static_cast<HistoryStatus>(i);
  return std::nullopt;
}

std::string write_reminder_json(const Reminder& r) {
  json::Writer w;
  write_reminder(w, r);
  return w.take();
}

std::string write_reminders_json(const std::vector<Reminder>& list) { return write_list(list, write_reminder); }

std::string write_category_json(const std::vector<Category>& list) { return write_list(list, write_category); }

std::string write_category_object_json(const Category& c) {
  json::Writer w;
  write_category(w, c);
  return w.take();
}

std::string write_history_json(const HistoryEntry& h) {
  json::Writer w;
  write_history(w, h);
  return w.take();
}

std::string write_history_list_json(const std::vector<HistoryEntry>& list) { return write_list(list, write_history); }

std::string write_focus_session_json(const FocusSession& f) {
  json::Writer w;
  w.begin_object();
  w.field("id", f.id).field("kind", f.kind).field("startedAt", f.startedAt);
  w.field("endedAt", f.endedAt).field("plannedMinutes", f.plannedMinutes);
  w.field("completed", f.completed);
  w.end_object();
  return w.take();
}

Result<Reminder> reminder_from_value(const nlohmann::json& v) {
  return json::read_record(v, "Reminder", reminder_fields());
}
Result<ReminderInput> reminder_input_from_value(const nlohmann::json& v) {
  return json::read_record(v, "ReminderInput", reminder_input_fields());
}
Result<Category> category_from_value(const nlohmann::json& v) {
  return json::read_record(v, "Category", category_fields());
}
Result<CategoryInput> category_input_from_value(const nlohmann::json& v) {
  return json::read_record(v, "CategoryInput", category_input_fields());
}
Result<HistoryEntry> history_entry_from_value(const nlohmann::json& v) {
  return json::read_record(v, "HistoryEntry", history_fields());
}
Result<FocusSession> focus_session_from_value(const nlohmann::json& v) {
  return json::read_record(v, "FocusSession", focus_fields());
}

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

nlohmann::json reminder_to_value(const Reminder& r) {
  nlohmann::json o = nlohmann::json::object();
  o["id"] = r.id;
  o["title"] = r.title;
  o["description"] = r.description;
  o["categoryId"] = opt_value(r.categoryId);
  o["recurrenceType"] = r.recurrenceType;
  o["scheduledDate"] = opt_value(r.scheduledDate);
  o["scheduledTimes"] = r.scheduledTimes;
  nlohmann::json days = nlohmann::json::array();
  for (auto d : r.recurrenceDays) days.push_back(static_cast<int64_t>(d));
  o["recurrenceDays"] = std::move(days);
  o["intervalMinutes"] = opt_value(r.intervalMinutes);
  o["windowStart"] = opt_value(r.windowStart);
  o["windowEnd"] = opt_value(r.windowEnd);
  o["gradientId"] = opt_value(r.gradientId);
  o["enabled"] = r.enabled;
  o["snoozeDuration"] = opt_value(r.snoozeDuration);
  o["nextFireAt"] = opt_value(r.nextFireAt);
  o["lastFiredAt"] = opt_value(r.lastFiredAt);
  o["snoozedUntil"] = opt_value(r.snoozedUntil);
  o["icon"] = opt_value(r.icon);
  o["ringInQuiet"] = r.ringInQuiet;
  o["createdAt"] = r.createdAt;
  o["updatedAt"] = r.updatedAt;
  return o;
}

nlohmann::json category_to_value(const Category& c) {
  return nlohmann::json{{"id", c.id},           {"name", c.name},
                        {"icon", c.icon},       {"gradientId", c.gradientId},
                        {"builtin", c.builtin}, {"sortOrder", c.sortOrder}};
}

nlohmann::json history_entry_to_value(const HistoryEntry& h) {
  nlohmann::json o = nlohmann::json::object();
  o["id"] = h.id;
  o["reminderId"] = opt_value(h.reminderId);
  o["title"] = h.title;
  o["scheduledAt"] = h.scheduledAt;
  o["displayedAt"] = opt_value(h.displayedAt);
  o["actedAt"] = opt_value(h.actedAt);
  o["snoozedUntil"] = opt_value(h.snoozedUntil);
  o["snoozeCount"] = h.snoozeCount;
  o["status"] = h.status;
  return o;
}

nlohmann::json focus_session_to_value(const FocusSession& f) {
  return nlohmann::json{{"id", f.id},
                        {"kind", f.kind},
                        {"startedAt", f.startedAt},
                        {"endedAt", f.endedAt},
                        {"plannedMinutes", f.plannedMinutes},
                        {"completed", f.completed}};
}

}  // namespace ilvane
