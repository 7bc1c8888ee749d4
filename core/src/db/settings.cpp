#include "db/settings.h"

#include <cmath>

#include "db/database.h"
#include "util/json_read.h"
#include "util/json_write.h"

namespace ilvane {

using json::Absent;
using json::field;

namespace {

const std::vector<json::Field<Settings>>& settings_fields() {
  static const std::vector<json::Field<Settings>> f = {
      field("theme", &Settings::theme, Absent::Default),
      field("gradientId", &Settings::gradientId, Absent::Default),
      field("ambientBackground", &Settings::ambientBackground, Absent::Default),
      field("notificationPosition", &Settings::notificationPosition, Absent::Default),
      field("notificationMarginX", &Settings::notificationMarginX, Absent::Default),
      field("notificationMarginY", &Settings::notificationMarginY, Absent::Default),
      field("notificationMonitor", &Settings::notificationMonitor, Absent::Default),
      field("defaultSnooze", &Settings::defaultSnooze, Absent::Default),
      field("snoozeOptions", &Settings::snoozeOptions, Absent::Default),
      field("gentleSnooze", &Settings::gentleSnooze, Absent::Default),
      field("quietEnabled", &Settings::quietEnabled, Absent::Default),
      field("quietStart", &Settings::quietStart, Absent::Default),
      field("quietEnd", &Settings::quietEnd, Absent::Default),
      field("pausedUntil", &Settings::pausedUntil, Absent::Default),
      field("workingEnabled", &Settings::workingEnabled, Absent::Default),
      field("workingStart", &Settings::workingStart, Absent::Default),
      field("workingEnd", &Settings::workingEnd, Absent::Default),
      field("workingDays", &Settings::workingDays, Absent::Default),
      field("soundEnabled", &Settings::soundEnabled, Absent::Default),
      field("soundVolume", &Settings::soundVolume, Absent::Default),
      field("launchAtStartup", &Settings::launchAtStartup, Absent::Default),
      field("startMinimized", &Settings::startMinimized, Absent::Default),
      field("focusMinutes", &Settings::focusMinutes, Absent::Default),
      field("shortBreakMinutes", &Settings::shortBreakMinutes, Absent::Default),
      field("longBreakMinutes", &Settings::longBreakMinutes, Absent::Default),
      field("longBreakEvery", &Settings::longBreakEvery, Absent::Default),
      field("autoStartBreaks", &Settings::autoStartBreaks, Absent::Default),
      field("timerDisplay", &Settings::timerDisplay, Absent::Default),
      field("focusDnd", &Settings::focusDnd, Absent::Default),
      field("timerX", &Settings::timerX, Absent::Default),
      field("timerY", &Settings::timerY, Absent::Default),
      field("onboarded", &Settings::onboarded, Absent::Default),
      field("closeHintShown", &Settings::closeHintShown, Absent::Default),
      field("lastLetter", &Settings::lastLetter, Absent::Default),
      field("welcomeShown", &Settings::welcomeShown, Absent::Default),
      field("usageChoice", &Settings::usageChoice, Absent::Default),
  };
  return f;
}

// A volume that is not a finite number would make every stored setting unreadable on the
// next load, so it is never written.
double storable_volume(double v) { return std::isfinite(v) ? v : 0.5; }

nlohmann::json opt_real(const std::optional<double>& v) {
  return v && std::isfinite(*v) ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

nlohmann::json int_list(const std::vector<int64_t>& l) {
  nlohmann::json a = nlohmann::json::array();
  for (auto x : l) a.push_back(x);
  return a;
}

nlohmann::json byte_list(const std::vector<uint8_t>& l) {
  nlohmann::json a = nlohmann::json::array();
  for (auto x : l) a.push_back(static_cast<int64_t>(x));
  return a;
}

}  // namespace

Settings default_settings() { return Settings{}; }

Result<Settings> settings_from_value(nlohmann::json v) { return settings_from_value_ref(v); }

Result<Settings> settings_from_value_ref(const nlohmann::json& v) {
  return json::read_record(v, "Settings", settings_fields());
}

nlohmann::json settings_to_value(const Settings& s) {
  nlohmann::json o = nlohmann::json::object();  // std::map keeps keys in byte order
  o["theme"] = s.theme;
  o["gradientId"] = s.gradientId;
  o["ambientBackground"] = s.ambientBackground;
  o["notificationPosition"] = s.notificationPosition;
  o["notificationMarginX"] = s.notificationMarginX;
  o["notificationMarginY"] = s.notificationMarginY;
  o["notificationMonitor"] = s.notificationMonitor;
  o["defaultSnooze"] = s.defaultSnooze;
  o["snoozeOptions"] = int_list(s.snoozeOptions);
  o["gentleSnooze"] = s.gentleSnooze;
  o["quietEnabled"] = s.quietEnabled;
  o["quietStart"] = s.quietStart;
  o["quietEnd"] = s.quietEnd;
  o["pausedUntil"] = s.pausedUntil ? nlohmann::json(*s.pausedUntil) : nlohmann::json(nullptr);
  o["workingEnabled"] = s.workingEnabled;
  o["workingStart"] = s.workingStart;
  o["workingEnd"] = s.workingEnd;
  o["workingDays"] = byte_list(s.workingDays);
  o["soundEnabled"] = s.soundEnabled;
  o["soundVolume"] = storable_volume(s.soundVolume);
  o["launchAtStartup"] = s.launchAtStartup;
  o["startMinimized"] = s.startMinimized;
  o["focusMinutes"] = s.focusMinutes;
  o["shortBreakMinutes"] = s.shortBreakMinutes;
  o["longBreakMinutes"] = s.longBreakMinutes;
  o["longBreakEvery"] = s.longBreakEvery;
  o["autoStartBreaks"] = s.autoStartBreaks;
  o["timerDisplay"] = s.timerDisplay;
  o["focusDnd"] = s.focusDnd;
  o["timerX"] = opt_real(s.timerX);
  o["timerY"] = opt_real(s.timerY);
  o["onboarded"] = s.onboarded;
  o["closeHintShown"] = s.closeHintShown;
  o["lastLetter"] = s.lastLetter;
  o["welcomeShown"] = s.welcomeShown;
  o["usageChoice"] = s.usageChoice;
  return o;
}

void write_snooze_options_field(std::string& out, const std::vector<int64_t>& options) {
  out += "\"snoozeOptions\":[";
  for (size_t i = 0; i < options.size(); ++i) {
    if (i) out.push_back(',');
    out += std::to_string(options[i]);
  }
  out.push_back(']');
}

void write_day_list_field(std::string& out, std::string_view name, const std::vector<uint8_t>& days) {
  json::append_string(out, name);
  out += ":[";
  for (size_t i = 0; i < days.size(); ++i) {
    if (i) out.push_back(',');
    out += std::to_string(days[i]);
  }
  out.push_back(']');
}

std::string write_settings_json(const Settings& s) {
  json::Writer w;
  w.begin_object();
  w.field("theme", s.theme).field("gradientId", s.gradientId);
  w.field("ambientBackground", s.ambientBackground);
  w.field("notificationPosition", s.notificationPosition);
  w.field("notificationMarginX", s.notificationMarginX);
  w.field("notificationMarginY", s.notificationMarginY);
  w.field("notificationMonitor", s.notificationMonitor);
  w.field("defaultSnooze", s.defaultSnooze);
  std::string member;
  write_snooze_options_field(member, s.snoozeOptions);
  w.raw(member);
  w.field("gentleSnooze", s.gentleSnooze).field("quietEnabled", s.quietEnabled);
  w.field("quietStart", s.quietStart).field("quietEnd", s.quietEnd);
  w.field("pausedUntil", s.pausedUntil).field("workingEnabled", s.workingEnabled);
  w.field("workingStart", s.workingStart).field("workingEnd", s.workingEnd);
  member.clear();
  write_day_list_field(member, "workingDays", s.workingDays);
  w.raw(member);
  w.field("soundEnabled", s.soundEnabled);
  w.key("soundVolume").real(storable_volume(s.soundVolume));
  w.field("launchAtStartup", s.launchAtStartup).field("startMinimized", s.startMinimized);
  w.field("focusMinutes", s.focusMinutes).field("shortBreakMinutes", s.shortBreakMinutes);
  w.field("longBreakMinutes", s.longBreakMinutes).field("longBreakEvery", s.longBreakEvery);
  w.field("autoStartBreaks", s.autoStartBreaks).field("timerDisplay", s.timerDisplay);
  w.field("focusDnd", s.focusDnd);
  w.key("timerX").real(s.timerX).key("timerY").real(s.timerY);
  w.field("onboarded", s.onboarded).field("closeHintShown", s.closeHintShown);
  w.field("lastLetter", s.lastLetter).field("welcomeShown", s.welcomeShown);
  w.field("usageChoice", s.usageChoice);
  w.end_object();
  return w.take();
}

Result<Settings> load_settings(sqlite3* db) {
  auto st = Stmt::prepare(db, "SELECT key, value FROM settings");
  if (!st) return std::move(st).take_error();
  nlohmann::json map = settings_to_value(default_settings());
  for (;;) {
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    if (!*row) break;
    if (st->column_type(0) == SQLITE_BLOB || st->column_type(1) == SQLITE_BLOB ||
        st->is_null(0) || st->is_null(1))
      return err("invalid column type for key or value");
    const std::string key = st->text(0);
    auto it = map.find(key);
    if (it == map.end()) continue;
    if (auto parsed = json::parse(st->text(1))) *it = std::move(*parsed);
  }
  auto s = settings_from_value(std::move(map));
  if (!s) return default_settings();
  return s;
}

Status save_settings(sqlite3* db, const Settings& s) {
  const nlohmann::json value = settings_to_value(s);
  auto tx = Transaction::begin(db);
  if (!tx) return std::move(tx).take_error();
  for (auto it = value.begin(); it != value.end(); ++it) {
    auto st = Stmt::prepare(db,
                            "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!st) return std::move(st).take_error();
    st->bind(1, it.key()).bind(2, json::dump(it.value()));
    if (auto r = st->run(); !r) return r;
  }
  return tx->commit();
}

}  // namespace ilvane
