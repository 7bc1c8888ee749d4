#include <cstdio>

#include "db/backup_format.h"
#include "time/local_time.h"
#include "util/json_write.h"

namespace ilvane {

namespace {

// Two-space indentation, every member and element on its own line; empty containers
// and every other value are written as the compact writer writes them.
void append_pretty(std::string& out, const nlohmann::json& v, size_t indent) {
  const bool object = v.is_object();
  if ((!object && !v.is_array()) || v.empty()) {
    json::append_value(out, v);
    return;
  }
  out += object ? "{\n" : "[\n";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out.append(indent + 2, ' ');
    if (object) {
      json::append_string(out, it.key());
      out += ": ";
    }
    append_pretty(out, it.value(), indent + 2);
  }
  out += '\n';
  out.append(indent, ' ');
  out += object ? '}' : ']';
}

void append_key(std::string& out, std::string_view key, bool first) {
  out += first ? "\n  " : ",\n  ";
  json::append_string(out, key);
  out += ": ";
}

// A top-level list, one record value at a time, so the document never exists as a
// whole tree in memory.
template <class R, class F>
void append_list(std::string& out, std::string_view key, const std::vector<R>& list, F&& to_value) {
  append_key(out, key, false);
  if (list.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ",\n";
    out += "    ";
    append_pretty(out, to_value(list[i]), 4);
  }
  out += "\n  ]";
}

}  // namespace

std::string write_backup_text(const BackupData& data, int64_t exported_at) {
  std::string out = "{";
  append_key(out, "app", true);
  json::append_string(out, "Ilvane");
  append_list(out, "categories", data.categories, category_to_value);
  append_key(out, "exportedAt", false);
  out += std::to_string(exported_at);
  append_list(out, "focusSessions", data.focusSessions, focus_session_to_value);
  append_list(out, "history", data.history, history_entry_to_value);
  append_list(out, "reminders", data.reminders, reminder_to_value);
  append_key(out, "schemaVersion", false);
  out += std::to_string(kBackupSchemaVersion);
  append_key(out, "settings", false);
  append_pretty(out, settings_to_value(data.settings), 2);
  out += "\n}";
  return out;
}

std::string backup_file_name(int64_t now) {
  // A clock outside the calendar's years has no local reading; the UTC day then names it.
  Date date = Date::from_days(now / 86400 - (now % 86400 < 0 ? 1 : 0));
  TimeOfDay time = TimeOfDay{static_cast<int32_t>(((now % 86400) + 86400) % 86400), 0};
  if (auto local = local_from_timestamp(Instant{now})) {
    date = local->date;
    time = local->time;
  }
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d", date.year, date.month, date.day, time.hour(),
                time.minute());
  return "ilvane-backup-" + std::string(stamp) + ".json";
}

}  // namespace ilvane
