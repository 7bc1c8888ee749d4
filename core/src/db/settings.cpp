/*
 * Turns a Settings value into JSON and database rows and back, driven by one table that pairs each
 * key with its member. Loading starts from the defaults as a JSON object, lays the stored rows
 * over them by key and converts the result in one go; saving writes one row per key, with the
 * value as JSON text. settle_settings_ranges uses the same table to bring values into range.
 * Loading and saving do not call it, so code that takes in new values has to.
 */
#include "db/settings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "util/json_fields.h"

namespace ilvane {

using json::Absent;
using json::field;
using json::member_value;
using json::write_member;

namespace {

// A volume that is not a finite number would make every stored setting unreadable on the
// next load, so it is never written.
double storable_volume(double v) { return std::isfinite(v) ? v : 0.5; }

// One row per settings key, in declaration order: how the key is read, written in both
// forms, and brought into its range by update_settings.
struct SettingsField {
  json::Field<Settings> read;
  std::function<void(json::Writer&, const Settings&)> write;
  // Used by settings_to_value, and so by save_settings and by the defaults load_settings starts
  // from; `write` serves write_settings_json.
  std::function<nlohmann::json(const Settings&)> value;
  std::function<void(Settings&, const Settings& defaults)> settle;  // empty: any value
};

template <class T>
using Settle = std::function<void(T& value, const T& fallback)>;

// Builds a table row from a key and a member pointer. The closures keep `key` as a view, so its
// text must outlive the table, as the string literals passed below do.
template <class T>
SettingsField member(std::string_view key, T Settings::*m, Settle<T> settle = {}) {
  SettingsField f{json::field(key, m, Absent::Default),
                  [key, m](json::Writer& w, const Settings& s) {
                    w.key(key);
                    write_member(w, s.*m);
                  },
                  [m](const Settings& s) { return member_value(s.*m); },
                  {}};
  // Without a rule the row's settle stays empty and is skipped later, as calling an empty
  // std::function throws. The wrapper hands the rule the same member of the defaults as its
  // fallback.
  if (settle) f.settle = [m, settle](Settings& s, const Settings& d) { settle(s.*m, d.*m); };
  return f;
}

// Both ends are allowed: within(1, 240) turns 0 into 1 and 500 into 240. `lo` must not exceed
// `hi`, as std::clamp requires.
Settle<int64_t> within(int64_t lo, int64_t hi) {
  return [lo, hi](int64_t& v, const int64_t&) { v = std::clamp(v, lo, hi); };
}

// A text outside its choices takes `fallback`, or the default when there is none.
Settle<std::string> one_of(std::vector<std::string_view> choices, std::optional<std::string_view> fallback = {}) {
  // An unknown theme takes the default theme, while an unknown timerDisplay becomes "widget"
  // whatever its default is. Matching is exact, so "Dark" counts as unknown. The choices are kept
  // as views and must point to text that outlives the table.
  return [choices = std::move(choices), fallback](std::string& v, const std::string& d) {
    if (std::find(choices.begin(), choices.end(), v) == choices.end()) v = fallback ? std::string(*fallback) : d;
  };
}

// Built once, on first use. A setting is read, saved, written and settled through its row here,
// and the row order is the key order of write_settings_json.
const std::vector<SettingsField>& settings_table() {
  static const std::vector<SettingsField> table = [] {
    std::vector<SettingsField> t;
    t.push_back(member("theme", &Settings::theme, one_of({"dark", "light", "system"})));
    t.push_back(member("gradientId", &Settings::gradientId));
    t.push_back(member("ambientBackground", &Settings::ambientBackground));
    t.push_back(member("notificationPosition", &Settings::notificationPosition,
                       one_of({"top-right", "top-left", "bottom-right", "bottom-left"})));
    t.push_back(member("notificationMarginX", &Settings::notificationMarginX, within(0, 400)));
    t.push_back(member("notificationMarginY", &Settings::notificationMarginY, within(0, 400)));
    t.push_back(member("notificationMonitor", &Settings::notificationMonitor, one_of({"primary", "cursor"})));
    t.push_back(member("defaultSnooze", &Settings::defaultSnooze, within(1, 240)));
    t.push_back(member("snoozeOptions", &Settings::snoozeOptions));
    t.push_back(member("gentleSnooze", &Settings::gentleSnooze));
    t.push_back(member("quietEnabled", &Settings::quietEnabled));
    t.push_back(member("quietStart", &Settings::quietStart));
    t.push_back(member("quietEnd", &Settings::quietEnd));
    t.push_back(member("pausedUntil", &Settings::pausedUntil));
    t.push_back(member("workingEnabled", &Settings::workingEnabled));
    t.push_back(member("workingStart", &Settings::workingStart));
    t.push_back(member("workingEnd", &Settings::workingEnd));
    t.push_back(member("workingDays", &Settings::workingDays));
    t.push_back(member("soundEnabled", &Settings::soundEnabled));
    // A volume that is not a number has no place in the range; it takes the default
    // rather than travelling on to the chime.
    SettingsField volume = member<double>("soundVolume", &Settings::soundVolume, [](double& v, const double& d) {
      // NaN is tested first because std::clamp would hand it back unchanged. 1.7 becomes 1, -0.2
      // becomes 0 and positive infinity becomes 1.
      v = std::isnan(v) ? d : std::clamp(v, 0.0, 1.0);
    });
    // Both output forms are replaced, so that save_settings and write_settings_json alike put 0.5
    // in place of a volume that is not finite and was not settled first.
    volume.write = [](json::Writer& w, const Settings& s) {
      w.key("soundVolume").real(storable_volume(s.soundVolume));
    };
    volume.value = [](const Settings& s) { return nlohmann::json(storable_volume(s.soundVolume)); };
    t.push_back(std::move(volume));
    t.push_back(member("launchAtStartup", &Settings::launchAtStartup));
    t.push_back(member("startMinimized", &Settings::startMinimized));
    t.push_back(member("focusMinutes", &Settings::focusMinutes, within(1, 240)));
    t.push_back(member("shortBreakMinutes", &Settings::shortBreakMinutes, within(1, 120)));
    t.push_back(member("longBreakMinutes", &Settings::longBreakMinutes, within(1, 120)));
    t.push_back(member("longBreakEvery", &Settings::longBreakEvery, within(2, 12)));
    t.push_back(member("autoStartBreaks", &Settings::autoStartBreaks));
    t.push_back(
        member("timerDisplay", &Settings::timerDisplay, one_of({"off", "both", "widget", "menubar"}, "widget")));
    t.push_back(member("focusDnd", &Settings::focusDnd));
    t.push_back(member("timerX", &Settings::timerX));
    t.push_back(member("timerY", &Settings::timerY));
    t.push_back(member("onboarded", &Settings::onboarded));
    t.push_back(member("closeHintShown", &Settings::closeHintShown));
    t.push_back(member("lastLetter", &Settings::lastLetter));
    t.push_back(member("welcomeShown", &Settings::welcomeShown));
    t.push_back(member("usageChoice", &Settings::usageChoice, one_of({"unset", "on", "off"}, "off")));
    return t;
  }();
  return table;
}

const std::vector<json::Field<Settings>>& settings_fields() {
  static const std::vector<json::Field<Settings>> fields = [] {
    std::vector<json::Field<Settings>> f;
    for (const auto& row : settings_table()) f.push_back(row.read);
    return f;
  }();
  return fields;
}

}  // namespace

Settings default_settings() { return Settings{}; }

Result<Settings> settings_from_value(nlohmann::json v) { return settings_from_value_ref(v); }

Result<Settings> settings_from_value_ref(const nlohmann::json& v) {
  return json::read_record(v, "Settings", settings_fields());
}

nlohmann::json settings_to_value(const Settings& s) {
  nlohmann::json o = nlohmann::json::object();  // std::map keeps keys in byte order
  for (const auto& row : settings_table()) o[std::string(row.read.key)] = row.value(s);
  return o;
}

// Appends a bare member with no comma around it, which is left to the caller; {5, 10} gives
// "snoozeOptions":[5,10] and an empty list gives [].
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
    // std::to_string takes the uint8_t as an int, so day 0 comes out as the digit 0 and not as a
    // character code.
    out += std::to_string(days[i]);
  }
  out.push_back(']');
}

std::string write_settings_json(const Settings& s) {
  json::Writer w;
  w.begin_object();
  for (const auto& row : settings_table()) row.write(w, s);
  w.end_object();
  return w.take();
}

void settle_settings_ranges(Settings& s) {
  const Settings d;
  for (const auto& row : settings_table())
    if (row.settle) row.settle(s, d);
}

Result<Settings> load_settings(sqlite3* db) {
  auto st = Stmt::prepare(db, "SELECT key, value FROM settings");
  if (!st) return std::move(st).take_error();
  nlohmann::json map = settings_to_value(default_settings());
  for (;;) {
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    if (!*row) break;
    // One such row fails the whole load, unlike an unknown key or unparsable text, which costs
    // only that row.
    if (st->column_type(0) == SQLITE_BLOB || st->column_type(1) == SQLITE_BLOB || st->is_null(0) || st->is_null(1))
      return err("invalid column type for key or value");
    const std::string key = st->text(0);
    auto it = map.find(key);
    // save_settings only inserts or updates the keys it knows, so a row passed over here also
    // stays in the database.
    if (it == map.end()) continue;
    // Text that does not parse leaves the default already in the map for that key.
    if (auto parsed = json::parse(st->text(1))) *it = std::move(*parsed);
  }
  auto s = settings_from_value(std::move(map));
  // If the merged object is refused, the result is the defaults for every setting and not an
  // error; errors come only from reading the rows above.
  if (!s) return default_settings();
  return s;
}

Status save_settings(sqlite3* db, const Settings& s) {
  const nlohmann::json value = settings_to_value(s);
  // One transaction covers all the rows, so a failure partway does not leave new values beside old
  // ones.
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
