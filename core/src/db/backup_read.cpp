/*
 * Turns a backup's text into checked records in two stages. parse_backup_text runs the JSON parser
 * with StreamingReader as its callback, which decodes list elements into ParsedBackup::data and
 * notes bad content in flags instead of stopping. check_backup then goes through those flags and
 * the remaining members in a fixed order, so the first problem found decides the sentence the
 * person sees. settings_to_import is a separate step that fits checked settings to this
 * installation.
 */
#include <algorithm>
#include <functional>
#include <set>

#include "db/backup_format.h"
#include "time/local_time.h"
#include "util/json_read.h"
#include "util/utf8.h"

namespace ilvane {

namespace {

using Event = nlohmann::json::parse_event_t;

enum class Member { App, SchemaVersion, Settings, Categories, Reminders, History, Focus, Other };

Member member_of(const std::string& key) {
  if (key == "app") return Member::App;
  if (key == "schemaVersion") return Member::SchemaVersion;
  if (key == "settings") return Member::Settings;
  if (key == "categories") return Member::Categories;
  if (key == "reminders") return Member::Reminders;
  if (key == "history") return Member::History;
  if (key == "focusSessions") return Member::Focus;
  return Member::Other;
}

// The keys a record reader looks at, taken from the record's own value form, so that
// keys no reader would look at are dropped while parsing.
template <class R>
bool names_field(nlohmann::json (*to_value)(const R&), const std::string& key) {
  // Each record type has its own static, built from a default record on the first call. A key that
  // the value form of a default record leaves out would therefore be dropped from every backup
  // read.
  static const nlohmann::json fields = to_value(R{});
  return fields.contains(key);
}

bool names_settings_field(const std::string& key) {
  static const nlohmann::json fields = settings_to_value(Settings{});
  return fields.contains(key);
}

bool starts(Event e) { return e == Event::object_start || e == Event::array_start; }
bool ends(Event e) { return e == Event::object_end || e == Event::array_end; }

// Follows the parser's events. Each element of the four record lists is decoded as soon
// as it is complete and then dropped from the tree, as are members no reader looks at,
// so the tree keeps only `app`, `schemaVersion` and `settings`. A value nested where no
// record field can hold it marks its member as failed and is dropped unread.
class StreamingReader {
 public:
  explicit StreamingReader(ParsedBackup& out) : out_(out) {}

  bool operator()(int depth, Event event, nlohmann::json& parsed) {
    if (depth == 0) {
      // Depth 0 is the root itself. A root that is an array is refused here, and a plain value
      // leaves is_object false, so check_backup reports either as not being a backup.
      if (starts(event)) out_.is_object = event == Event::object_start;
      return !starts(event) || out_.is_object;
    }
    if (!out_.is_object) return false;
    // Inside the value of a dropped key: only its sibling keys and the end of the object
    // holding it are seen again (a dropped container reports no end of its own).
    if (skip_from_ && (depth > skip_from_ || (depth == skip_from_ && event != Event::key))) return false;
    // Reached by the next sibling key or by the end of the holding object. In
    // {"x":{"a":1},"app":"Ilvane"} the key "x" sets skip_from_ to 1, its object and the key "a" at
    // depth 2 are dropped, and the key "app" at depth 1 gets through. Zero means nothing is being
    // skipped, since keys start at depth 1.
    skip_from_ = 0;
    // Only a key at depth 1 changes member_; everything below it goes to that member's handler
    // until the next such key.
    const bool keep = depth == 1 && event == Event::key ? open_member(parsed.get_ref<const std::string&>())
                                                        : member_event(depth, event, parsed);
    if (!keep && event == Event::key) skip_from_ = depth;
    return keep;
  }

 private:
  bool member_event(int depth, Event event, const nlohmann::json& parsed) {
    switch (member_) {
      case Member::App:
      case Member::SchemaVersion:
        return !starts(event);  // never a container; dropped
      case Member::Settings:
        return settings_event(depth, event, parsed);
      case Member::Categories:
        return list_event(depth, event, parsed, out_.categories, out_.data.categories, category_from_value,
                          category_to_value);
      case Member::Reminders:
        return list_event(depth, event, parsed, out_.reminders, out_.data.reminders, reminder_from_value,
                          reminder_to_value);
      case Member::History:
        return list_event(depth, event, parsed, out_.history, out_.data.history, history_entry_from_value,
                          history_entry_to_value);
      case Member::Focus:
        return list_event(depth, event, parsed, out_.focus, out_.data.focusSessions, focus_session_from_value,
                          focus_session_to_value);
      case Member::Other:
        return false;
    }
    return false;
  }

  // A key repeated at the top keeps its last value, as everywhere else.
  bool open_member(const std::string& key) {
    member_ = member_of(key);
    switch (member_) {
      case Member::Settings:
        // A later settings member replaces an earlier one, so the earlier one's failure must not
        // count against it.
        out_.settings_failed = false;
        return true;
      case Member::Categories:
        restart(out_.categories, out_.data.categories);
        return true;
      case Member::Reminders:
        restart(out_.reminders, out_.data.reminders);
        return true;
      case Member::History:
        restart(out_.history, out_.data.history);
        return true;
      case Member::Focus:
        restart(out_.focus, out_.data.focusSessions);
        return true;
      case Member::App:
      case Member::SchemaVersion:
        return true;
      case Member::Other:
        return false;
    }
    return false;
  }

  template <class R>
  static void restart(ParsedBackup::List& list, std::vector<R>& records) {
    // Marks the list as present and clears the failure, count and records of an earlier list under
    // the same key, so none of its elements mix with the new ones.
    list = ParsedBackup::List{true, false, 0};
    records = {};
  }

  // Settings are an object of scalars and flat lists (or the same positionally).
  bool settings_event(int depth, Event event, const nlohmann::json& parsed) {
    if (out_.settings_failed) return false;
    if (event == Event::key) return depth == 2 && names_settings_field(parsed.get_ref<const std::string&>());
    // The settings value itself starts at depth 1 and a list under a setting at depth 2. An object
    // at depth 2, or a list inside that list at depth 3, fits no setting.
    if ((event == Event::object_start && depth >= 2) || (event == Event::array_start && depth >= 3)) {
      out_.settings_failed = true;
      return false;
    }
    return true;
  }

  // A list of records: each element an object (or array) of scalars and flat lists.
  template <class R>
  bool list_event(int depth, Event event, const nlohmann::json& parsed, ParsedBackup::List& list,
                  std::vector<R>& records, Result<R> (*read)(const nlohmann::json&),
                  nlohmann::json (*to_value)(const R&)) {
    // Depth 1 is the member's own value. Anything but an array fails the list, so "history": null
    // is damaged although a backup without the key "history" is accepted.
    if (depth == 1) {
      if (event == Event::array_start || event == Event::array_end) return true;
      list.failed = true;  // not a list
      return false;
    }
    if (list.failed) return false;
    // The element is complete here: a container at its end event, a scalar at once. Returning
    // false after decoding takes it out of the tree, which keeps memory from growing with a second
    // copy of each record.
    if (depth == 2 && (ends(event) || event == Event::value)) {
      take_element(parsed, list, records, read);
      return false;
    }
    if (event == Event::key) return depth == 3 && names_field(to_value, parsed.get_ref<const std::string&>());
    // A record starts at depth 2, so its fields may hold a list at depth 3 but no object there,
    // and no list inside a list at depth 4.
    if ((event == Event::object_start && depth >= 3) || (event == Event::array_start && depth >= 4)) {
      fail(list, records);
      return false;
    }
    return true;
  }

  template <class R>
  static void take_element(const nlohmann::json& element, ParsedBackup::List& list, std::vector<R>& records,
                           Result<R> (*read)(const nlohmann::json&)) {
    // More records than a backup may hold make it damaged whatever they hold.
    if (++list.count > kMaxBackupRecords) return fail(list, records);
    // One unreadable element fails the whole list; records are never skipped one by one.
    auto r = read(element);
    if (!r) return fail(list, records);
    records.push_back(std::move(*r));
  }

  template <class R>
  static void fail(ParsedBackup::List& list, std::vector<R>& records) {
    // The flag stays set until the same key is opened again, and list_event drops the list's
    // remaining elements because of it. The records read so far are released at once.
    list.failed = true;
    records = {};
  }

  // Refers to the caller's ParsedBackup, which must outlive the reader.
  ParsedBackup& out_;
  Member member_ = Member::Other;
  int skip_from_ = 0;
};

std::optional<nlohmann::json> take_member(nlohmann::json& root, const char* key) {
  auto it = root.find(key);
  if (it == root.end()) return std::nullopt;
  // Moves the value out of the root, so each key can be taken only once. A member that is present
  // but null gives an optional holding a JSON null, not an empty optional.
  return std::move(*it);
}

bool blank(std::string_view text) { return utf8::trim(text).empty(); }

// An absent time is accepted; only a text that is present has to parse.
bool reads_as_time(const std::optional<std::string>& text) { return !text || parse_hhmm(*text).has_value(); }

// Days run from 0 to 6, with Sunday as 6, so 7 is the first value refused.
bool has_day_past_sunday(const std::vector<uint8_t>& days) {
  return std::any_of(days.begin(), days.end(), [](uint8_t d) { return d > 6; });
}

bool reminder_is_sound(const Reminder& r) {
  const auto& kind = r.recurrenceType;
  if (blank(r.title)) return false;
  if (kind != "once" && kind != "daily" && kind != "weekly" && kind != "interval") return false;
  if (!all_times_valid(r.scheduledTimes)) return false;
  if (has_day_past_sunday(r.recurrenceDays)) return false;
  if (!reads_as_time(r.windowStart) || !reads_as_time(r.windowEnd)) return false;
  if (r.scheduledDate && !parse_date(*r.scheduledDate)) return false;
  // The interval matters only for this kind; the other kinds pass whatever intervalMinutes holds.
  if (kind == "interval" && (!r.intervalMinutes || *r.intervalMinutes < 1)) return false;
  return true;
}

// Snooze lengths run from one minute to 1,440, a full day, and there must be 1 to 12 options. The
// volume and timer display are not checked here, because settings_to_import brings them into range
// instead of refusing the backup.
bool settings_are_sound(const Settings& s) {
  const auto snooze_length = [](int64_t m) { return m >= 1 && m <= 1440; };
  if (!all_times_valid({s.quietStart, s.quietEnd, s.workingStart, s.workingEnd})) return false;
  if (has_day_past_sunday(s.workingDays)) return false;
  if (!snooze_length(s.defaultSnooze)) return false;
  if (s.snoozeOptions.empty() || s.snoozeOptions.size() > 12) return false;
  return std::all_of(s.snoozeOptions.begin(), s.snoozeOptions.end(), snooze_length);
}

// insert() reports false for an id already in the set, so ids 3, 5, 3 fail at the third record. An
// empty list passes.
template <class R>
bool ids_unique(const std::vector<R>& records) {
  std::set<int64_t> seen;
  return std::all_of(records.begin(), records.end(), [&](const R& r) { return seen.insert(r.id).second; });
}

Error damaged() { return err(damaged_backup_error()); }

}  // namespace

std::string damaged_backup_error() { return std::string(kBackupDamaged); }

Result<Settings> settings_or_damaged(Result<Settings> decoded) {
  if (!decoded) return damaged();
  return decoded;
}

bool all_times_valid(const std::vector<std::string>& times) {
  return std::all_of(times.begin(), times.end(), [](const std::string& t) { return parse_hhmm(t).has_value(); });
}

std::optional<int64_t> imported_history_category(bool reminder_in_backup, int64_t reminder_id,
                                                 const KeptCategories& kept) {
  if (!reminder_in_backup) return std::nullopt;
  auto it = kept.find(reminder_id);
  // The kept value may itself be empty, so a reminder can be known here and still give its history
  // no category.
  return it == kept.end() ? std::nullopt : it->second;
}

Result<ParsedBackup> parse_backup_text(std::string_view text) {
  if (text.size() > kMaxBackupBytes) return err(std::string(kBackupTooBig));
  // The parser keeps a stack entry per level it is inside; a text of nothing but
  // brackets would cost many times its size.
  if (!json::nesting_within(text, kMaxBackupDepth)) return err(std::string(kBackupUnreadable));
  ParsedBackup out;
  StreamingReader reader(out);
  nlohmann::json root = nlohmann::json::parse(
      text.begin(), text.end(),
      [&reader](int depth, Event event, nlohmann::json& parsed) { return reader(depth, event, parsed); },
      /*allow_exceptions=*/false);
  // Exceptions are off, so a syntax error shows up as a discarded value. A root array refused by
  // the callback comes back as null instead and passes on to check_backup, which has a different
  // sentence for it.
  if (root.is_discarded()) return err(std::string(kBackupUnreadable));
  if (out.is_object && root.is_object()) {
    out.app = take_member(root, "app");
    out.schema_version = take_member(root, "schemaVersion");
    out.settings = take_member(root, "settings");
  }
  return out;
}

Result<BackupData> check_backup(ParsedBackup parsed) {
  if (!parsed.is_object) return err(std::string(kNotABackup));
  if (!parsed.app || !parsed.app->is_string() || parsed.app->get_ref<const std::string&>() != "Ilvane")
    return err(std::string(kNotABackup));

  int64_t version = 0;
  // json::read gives a true value on failure, so a version it cannot read is damaged, as is 0.
  // Version 3 goes on and 4 is too new. This comes before the list flags, so a newer file whose
  // lists failed to decode is still reported as newer.
  if (!parsed.schema_version || json::read(*parsed.schema_version, version) || version < 1) return damaged();
  if (version > kBackupSchemaVersion) return err(std::string(kBackupTooNew));

  // Categories and reminders must be present; history and focus sessions may be missing, but must
  // have decoded if they are there.
  const auto decoded = [](const ParsedBackup::List& l, bool required) { return !l.failed && (l.present || !required); };
  if (!decoded(parsed.categories, true) || !decoded(parsed.reminders, true) || !decoded(parsed.history, false) ||
      !decoded(parsed.focus, false))
    return damaged();
  if (!parsed.settings || parsed.settings_failed) return damaged();
  auto settings = settings_or_damaged(settings_from_value(std::move(*parsed.settings)));
  if (!settings) return std::move(settings).take_error();

  BackupData data = std::move(parsed.data);
  data.settings = std::move(*settings);
  // The reader counts each list on its own, so the total needs its own check: 300,000 reminders
  // and 300,000 history entries each pass there but exceed 500,000 together.
  const size_t records =
      data.categories.size() + data.reminders.size() + data.history.size() + data.focusSessions.size();
  if (records > kMaxBackupRecords) return damaged();

  if (!ids_unique(data.categories) ||
      std::any_of(data.categories.begin(), data.categories.end(), [](const Category& c) { return blank(c.name); }))
    return damaged();
  if (!ids_unique(data.reminders) || !std::all_of(data.reminders.begin(), data.reminders.end(), reminder_is_sound))
    return damaged();
  if (!settings_are_sound(data.settings)) return damaged();
  // Sessions are stored under their own ids, so a repeat could only fail the insert.
  if (!ids_unique(data.focusSessions)) return damaged();
  return data;
}

Settings settings_to_import(Settings from_backup, const Settings& current) {
  Settings s = std::move(from_backup);
  // Out-of-range volumes move to the nearest bound, 1.7 becoming 1.0, and an unknown display
  // becomes "widget".
  s.soundVolume = std::clamp(s.soundVolume, 0.0, 1.0);
  static constexpr std::string_view kDisplays[] = {"off", "both", "widget", "menubar"};
  if (std::find(std::begin(kDisplays), std::end(kDisplays), s.timerDisplay) == std::end(kDisplays))
    s.timerDisplay = "widget";
  s.timerX = current.timerX;
  s.timerY = current.timerY;
  s.launchAtStartup = current.launchAtStartup;
  s.closeHintShown = current.closeHintShown;
  s.usageChoice = current.usageChoice;
  // A pause stored in the backup is not resumed, and the two flags below are set whatever the
  // backup says.
  s.pausedUntil.reset();
  s.onboarded = true;
  s.welcomeShown = true;
  return s;
}

}  // namespace ilvane
