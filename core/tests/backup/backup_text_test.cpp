// The backup file's text: the exact layout written, the file name, and every check a
// backup's text goes through before any stored data is touched.

#include <gtest/gtest.h>

#include <filesystem>

#include "db/backup_format.h"
#include "test_support.h"
#include "util/json_read.h"

namespace ilvane {
namespace {

using testing::ScopedTz;

// Data matched byte for byte by the stored fixture, so changing a value here, or adding a member
// to a written record, means updating that file too. The round-trip test starts from the same set.
BackupData small_data_set() {
  BackupData d;
  // Whole-valued reals: "1.0" and "1" are the same number but different bytes, so the fixture pins
  // the form they are written in.
  d.settings.soundVolume = 1.0;
  d.settings.timerX = 812.0;
  d.settings.workingDays = {};
  d.categories = {Category{2, "Hydration", "droplet", "sky", true, 1}};
  Reminder r;
  r.id = 4;
  // A quote that must be escaped and a two-byte letter, in a title that the history entry below
  // repeats.
  r.title = "Say \"hi\" \xC3\xA9";
  r.categoryId = 2;
  r.recurrenceType = "weekly";
  r.scheduledTimes = {"09:00"};
  r.recurrenceDays = {0, 6};
  r.enabled = true;
  r.snoozeDuration = 15;
  r.nextFireAt = 1795172460;
  r.icon = "droplet";
  r.createdAt = 1795000000;
  r.updatedAt = 1795100000;
  d.reminders = {r};
  HistoryEntry h;
  h.id = 9;
  h.reminderId = 4;
  h.title = r.title;
  h.scheduledAt = 1795168800;
  h.displayedAt = 1795168860;
  h.snoozedUntil = 1795169400;
  h.snoozeCount = 2;
  h.status = "snoozed";
  d.history = {h};
  return d;
}

TEST(BackupText, TheSmallDataSetIsWrittenByteForByteAsTheFixture) {
  // The fixture is looked up beside this source file through __FILE__, so the source tree must
  // still be in place when the test runs.
  const auto fixture = std::filesystem::path(__FILE__).parent_path() / "small-backup.json";
  const std::string expected = testing::read_file(fixture);
  // Stops here when the fixture is missing or empty, so that the failure points at the file and
  // not at the writer.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(write_backup_text(small_data_set(), 1795172400), expected);
}

TEST(BackupText, WrittenTextReadsBackAsTheSameData) {
  BackupData d = small_data_set();
  // The small set has no focus sessions. These two add the remaining kind of record, with a gap in
  // the ids and one session not completed, so the comparison below covers every list.
  d.focusSessions = {FocusSession{3, "focus", 100, 1600, 25, true},
                     FocusSession{5, "long_break", 1700, 2600, 15, false}};
  auto parsed = parse_backup_text(write_backup_text(d, 7));
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  // Parsing and checking are separate steps: the first reads the text into records, the second
  // applies the rules on their values. The parsed data is moved into the second, so it must not be
  // used afterwards.
  auto back = check_backup(std::move(*parsed));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, d);
}

TEST(BackupText, TheFileNameIsTheLocalMinuteOfTheExport) {
  struct Case {
    const char* zone;
    int64_t now;
    const char* name;
  };
  // The second row is 59 seconds into its minute and still gives 0600, so seconds are cut off and
  // not rounded. The third instant is midnight UTC on New Year's Day, which is 11:00 on Lord Howe
  // Island in summer.
  for (const Case& c : {Case{"Europe/Berlin", 1795172400, "ilvane-backup-20261120-1200.json"},
                        Case{"America/New_York", 1795172459, "ilvane-backup-20261120-0600.json"},
                        Case{"Australia/Lord_Howe", 1767225600, "ilvane-backup-20260101-1100.json"}}) {
    ScopedTz tz(c.zone);
    EXPECT_EQ(backup_file_name(c.now), c.name) << c.zone;
  }
}

// A sound backup: one of every record, settings left to their defaults.
nlohmann::json base() {
  // Parsed afresh on each call, so a test can change its copy without affecting the others. The
  // empty settings object is enough, because members left out take their defaults. Tests that
  // count records rely on there being one category, one reminder, one history entry and one focus
  // session.
  return nlohmann::json::parse(R"({
    "app": "Ilvane", "schemaVersion": 3, "exportedAt": 1,
    "settings": {},
    "categories": [{"id": 1, "name": "Hydration", "icon": "droplet", "gradientId": "sky", "builtin": true, "sortOrder": 0}],
    "reminders": [{"id": 5, "title": "Water", "description": "", "categoryId": 1, "recurrenceType": "interval",
                   "scheduledDate": null, "scheduledTimes": [], "recurrenceDays": [], "intervalMinutes": 60,
                   "windowStart": "09:00", "windowEnd": "17:00", "gradientId": null, "enabled": true,
                   "snoozeDuration": null, "nextFireAt": null, "lastFiredAt": null, "snoozedUntil": null,
                   "icon": null, "ringInQuiet": false, "createdAt": 1, "updatedAt": 2}],
    "history": [{"id": 3, "reminderId": 5, "title": "Water", "scheduledAt": 100, "displayedAt": null,
                 "actedAt": null, "snoozedUntil": null, "snoozeCount": 0, "status": "done"}],
    "focusSessions": [{"id": 1, "kind": "focus", "startedAt": 0, "endedAt": 1500, "plannedMinutes": 25, "completed": true}]
  })");
}

// The base with the value at a JSON pointer replaced, or removed when `value` is absent.
std::string patched(const std::string& pointer, std::optional<nlohmann::json> value) {
  // Assigning through the pointer replaces a value or adds a member that was not there, as with
  // "/junk". Removal erases by key, so its pointer must end in an object member and not in a list
  // index. A null value and an absent one differ: nullptr writes null, std::nullopt takes the
  // member out.
  nlohmann::json doc = base();
  const nlohmann::json::json_pointer p(pointer);
  if (value)
    doc[p] = *value;
  else
    doc[p.parent_pointer()].erase(p.back());
  return doc.dump();
}

// Runs both steps the way an import does and returns the first error met, so callers see one
// sentence whichever step refused the text.
Result<BackupData> import_text(std::string_view text) {
  auto parsed = parse_backup_text(text);
  if (!parsed) return std::move(parsed).take_error();
  return check_backup(std::move(*parsed));
}

// One bad text and the sentence it must be answered with. The sentence is only a view, so it has
// to refer to a constant that outlives the table.
struct Refusal {
  const char* name;
  std::string text;
  std::string_view sentence;
};

std::vector<Refusal> refusals() {
  using J = nlohmann::json;
  // Exactly as many nested lists as the limit allows. Placed under a member of the root object
  // they are one level too deep, because the root counts as a level as well.
  const std::string deep = std::string(kMaxBackupDepth, '[') + std::string(kMaxBackupDepth, ']');
  // Apart from the first few, each row spoils one thing in a sound backup, so the sentence can
  // only come from that fault. The large numbers sit just outside signed 64 bits:
  // 9223372036854775808 is one more than the largest value. A whole real such as 3.0 is not
  // accepted as an integer, and the blank category name ends in U+2003, a space outside ASCII.
  // Version 4 has a sentence of its own, unlike 0 or -1.
  std::vector<Refusal> r = {
      {"not JSON", "{\"app\": \"Ilvane\",", kBackupUnreadable},
      {"text after the value", base().dump() + " x", kBackupUnreadable},
      {"nested too deep", patched("/junk", J::parse(deep)), kBackupUnreadable},
      {"nothing but opening brackets", std::string(kMaxBackupBytes, '['), kBackupUnreadable},
      {"a list", "[" + base().dump() + "]", kNotABackup},
      {"a number", "3", kNotABackup},
      {"app in another case", patched("/app", "ilvane"), kNotABackup},
      {"app missing", patched("/app", std::nullopt), kNotABackup},
      {"app a list", patched("/app", J::parse(R"(["Ilvane"])")), kNotABackup},
      {"schemaVersion 0", patched("/schemaVersion", 0), kBackupDamaged},
      {"schemaVersion -1", patched("/schemaVersion", -1), kBackupDamaged},
      {"schemaVersion 3.0", patched("/schemaVersion", 3.0), kBackupDamaged},
      {"schemaVersion \"3\"", patched("/schemaVersion", "3"), kBackupDamaged},
      {"schemaVersion beyond 64 bits", patched("/schemaVersion", 18446744073709551615ull), kBackupDamaged},
      {"schemaVersion missing", patched("/schemaVersion", std::nullopt), kBackupDamaged},
      {"schemaVersion 4", patched("/schemaVersion", 4), kBackupTooNew},
      {"categories missing", patched("/categories", std::nullopt), kBackupDamaged},
      {"reminders missing", patched("/reminders", std::nullopt), kBackupDamaged},
      {"settings missing", patched("/settings", std::nullopt), kBackupDamaged},
      {"categories an object", patched("/categories", J::object()), kBackupDamaged},
      {"history null", patched("/history", nullptr), kBackupDamaged},
      {"focus sessions an object", patched("/focusSessions", J::object()), kBackupDamaged},
      {"history entry without scheduledAt", patched("/history/0/scheduledAt", std::nullopt), kBackupDamaged},
      {"history element a number", patched("/history/0", 5), kBackupDamaged},
      {"record field holding an object", patched("/history/0/title", J::object({{"a", 1}})), kBackupDamaged},
      {"list field holding a list", patched("/reminders/0/scheduledTimes", J::parse(R"([["09:00"]])")), kBackupDamaged},
      {"settings of the wrong kind", patched("/settings/theme", 1), kBackupDamaged},
      {"settings list holding a list", patched("/settings/workingDays", J::parse("[[1]]")), kBackupDamaged},
      {"blank category name", patched("/categories/0/name", " \t\xE2\x80\x83"), kBackupDamaged},
      {"interval 0", patched("/reminders/0/intervalMinutes", 0), kBackupDamaged},
      {"interval null", patched("/reminders/0/intervalMinutes", nullptr), kBackupDamaged},
      {"interval 30.0", patched("/reminders/0/intervalMinutes", 30.0), kBackupDamaged},
      {"interval beyond 64 bits", patched("/reminders/0/intervalMinutes", 9223372036854775808ull), kBackupDamaged},
      {"blank title", patched("/reminders/0/title", "  "), kBackupDamaged},
      {"unknown repeat", patched("/reminders/0/recurrenceType", "Daily"), kBackupDamaged},
      {"bad time", patched("/reminders/0/scheduledTimes", J::parse(R"(["09:00","24:00"])")), kBackupDamaged},
      {"day 7", patched("/reminders/0/recurrenceDays", J::parse("[0,7]")), kBackupDamaged},
      {"bad window start", patched("/reminders/0/windowStart", "9am"), kBackupDamaged},
      {"bad window end", patched("/reminders/0/windowEnd", ""), kBackupDamaged},
      {"date that does not exist", patched("/reminders/0/scheduledDate", "2026-02-30"), kBackupDamaged},
      {"bad quiet start", patched("/settings/quietStart", "late"), kBackupDamaged},
      {"bad working end", patched("/settings/workingEnd", "18:60"), kBackupDamaged},
      {"working day 7", patched("/settings/workingDays", J::parse("[7]")), kBackupDamaged},
      {"default snooze 0", patched("/settings/defaultSnooze", 0), kBackupDamaged},
      {"default snooze 1441", patched("/settings/defaultSnooze", 1441), kBackupDamaged},
      {"no snooze options", patched("/settings/snoozeOptions", J::array()), kBackupDamaged},
      {"thirteen snooze options", patched("/settings/snoozeOptions", J(std::vector<int>(13, 5))), kBackupDamaged},
      {"snooze option 0", patched("/settings/snoozeOptions", J::parse("[5,0]")), kBackupDamaged},
  };
  nlohmann::json twice = base();
  twice["categories"].push_back(twice["categories"][0]);
  // The copy gets another name, so the repeated id is what is left to object to.
  twice["categories"][1]["name"] = "Other";
  r.push_back({"two categories with one id", twice.dump(), kBackupDamaged});
  twice = base();
  twice["reminders"].push_back(twice["reminders"][0]);
  r.push_back({"two reminders with one id", twice.dump(), kBackupDamaged});
  twice = base();
  twice["focusSessions"].push_back(twice["focusSessions"][0]);
  // Another kind for the same reason: two sessions that differ but share an id must still be
  // refused.
  twice["focusSessions"][1]["kind"] = "short_break";
  r.push_back({"two focus sessions with one id", twice.dump(), kBackupDamaged});
  return r;
}

TEST(BackupChecks, EveryFaultIsAnsweredWithItsSentence) {
  for (const auto& c : refusals()) {
    auto r = import_text(c.text);
    // An accepted text ends the test here, since there would be no error to read; a wrong sentence
    // is only recorded and the remaining rows still run.
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error(), c.sentence) << c.name;
  }
}

TEST(BackupChecks, TextsAtTheSizeLimitAreParsedAndOneByteMoreIsNot) {
  std::string text = base().dump();
  // Spaces after the closing brace are allowed in JSON, so padding brings the text to exactly the
  // limit without changing what it says.
  text.resize(kMaxBackupBytes, ' ');
  EXPECT_TRUE(import_text(text).ok());
  text.push_back(' ');
  auto over = import_text(text);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), kBackupTooBig);
  // Refused before parsing: even text that is not JSON gets the size sentence.
  EXPECT_EQ(import_text(std::string(kMaxBackupBytes + 1, '{')).error(), kBackupTooBig);
}

TEST(BackupChecks, MoreThanHalfAMillionRecordsAreDamaged) {
  // With the one category, reminder and history entry, n sessions make n + 3 records.
  // Each session has an id of its own: repeated ids are damaged for another reason.
  auto with_sessions = [](size_t n) {
    // The text is put together by hand, because a tree of half a million sessions would be slow to
    // build. The base is written without its sessions, its closing brace is taken off, and the
    // list and a new brace are appended.
    nlohmann::json doc = base();
    doc.erase("focusSessions");
    std::string text = doc.dump();
    text.pop_back();
    text += R"(,"focusSessions":[)";
    nlohmann::json session = base()["focusSessions"][0];
    session.erase("id");
    // Without its id the session is written as an object whose first brace is dropped here. What
    // remains ends in "}", so putting {"id":1, in front makes a whole record again.
    const std::string rest = session.dump().substr(1);  // the members after "{"
    for (size_t i = 0; i < n; ++i) {
      if (i) text += ',';
      text += R"({"id":)" + std::to_string(i + 1) + "," + rest;
    }
    return text + "]}";
  };
  // Together with the three other records this is exactly the allowed total, so it must pass; one
  // more session goes over it.
  auto at_limit = import_text(with_sessions(kMaxBackupRecords - 3));
  ASSERT_TRUE(at_limit.ok()) << at_limit.error();
  EXPECT_EQ(at_limit->focusSessions.size(), kMaxBackupRecords - 3);
  auto over = import_text(with_sessions(kMaxBackupRecords - 2));
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), kBackupDamaged);
}

TEST(BackupChecks, WhatABackupMayLackOrHoldIsAccepted) {
  using J = nlohmann::json;
  struct Case {
    const char* name;
    std::string text;
  };
  // Things that look wrong but must not stop an import: older versions, lists that may be left
  // out, unknown members at three levels, and references to records that the backup does not hold.
  const std::vector<Case> cases = {
      {"schema version 1", patched("/schemaVersion", 1)},
      {"schema version 2", patched("/schemaVersion", 2)},
      {"no history", patched("/history", std::nullopt)},
      {"no focus sessions", patched("/focusSessions", std::nullopt)},
      {"interval 1", patched("/reminders/0/intervalMinutes", 1)},
      {"unknown member deep but within the limit", patched("/extra", J::parse(R"([[[[[[{"a":[1]}]]]]]])"))},
      {"unknown key inside a record", patched("/history/0/extra", J::parse(R"({"a":[[1]]})"))},
      {"unknown key inside the settings", patched("/settings/extra", J::parse(R"({"a":[[1]]})"))},
      {"reminder of a category not in the backup", patched("/reminders/0/categoryId", 99)},
      {"history of a reminder not in the backup", patched("/history/0/reminderId", 77)},
      {"status outside the known words (checked when stored)", patched("/history/0/status", "late")},
  };
  for (const auto& c : cases) {
    auto r = import_text(c.text);
    EXPECT_TRUE(r.ok()) << c.name << ": " << (r.ok() ? "" : r.error());
  }
  // A history left out must come back as an empty list, and leaving it out must not disturb the
  // sessions read after it.
  auto v1 = import_text(patched("/history", std::nullopt));
  ASSERT_TRUE(v1.ok());
  EXPECT_TRUE(v1->history.empty());
  EXPECT_EQ(v1->focusSessions.size(), 1u);
}

// The streaming reader must read exactly what the records' own readers read from a
// parsed tree: the same records, the same refusals.
TEST(BackupChecks, ReadingWhileParsingAgreesWithTheRecordReaders) {
  // The rows do not say which texts are refused; the record readers decide that in the loop below.
  // The streamed side also runs the checks on values, so a new row that is well formed must hold
  // values that pass them, or the two sides will disagree for a reason unrelated to reading. The
  // category named "" and then "B" passes because the last value counts.
  const std::vector<std::string> texts = {
      base().dump(),
      // A repeated member keeps its last value, whichever of the two is the bad one.
      R"({"app":"Ilvane","schemaVersion":3,"settings":{},"categories":5,"reminders":[],"categories":[]})",
      R"({"app":"Ilvane","schemaVersion":3,"settings":{},"categories":[],"reminders":[],"categories":5})",
      R"({"app":"Ilvane","schemaVersion":3,"settings":{"theme":1},"categories":[],"reminders":[],"settings":{"theme":"dark"}})",
      R"({"app":"Ilvane","schemaVersion":3,"settings":{},"categories":[],"reminders":[],"history":[{"id":1}],"history":[]})",
      // Records given positionally, and keys repeated inside a record.
      R"({"app":"Ilvane","schemaVersion":3,"settings":["dark"],"categories":[[1,"A","x","y",false,0]],"reminders":[],)"
      R"("focusSessions":[[1,"focus",0,1,25,true]]})",
      R"({"app":"Ilvane","schemaVersion":3,"settings":{},"categories":[{"id":1,"name":"","icon":"x","gradientId":"y",)"
      R"("builtin":false,"sortOrder":0,"name":"B"}],"reminders":[]})",
      R"({"app":"Ilvane","schemaVersion":3,"settings":{},"categories":[[1,"A","x","y",false]],"reminders":[]})",
      R"({"app":"Ilvane","schemaVersion":3,"settings":[1,2,3],"categories":[],"reminders":[]})",
  };
  for (const auto& text : texts) {
    auto dom = json::parse(text);
    ASSERT_TRUE(dom) << text;
    auto streamed = import_text(text);
    // A missing member is handed on as null, so the reader itself decides whether it may be
    // absent.
    auto categories = categories_from_value(dom->value("categories", nlohmann::json()));
    auto reminders = reminders_from_value(dom->value("reminders", nlohmann::json()));
    auto history = read_history_array(*dom);
    auto focus = read_focus_array(*dom);
    auto settings = settings_from_value(dom->value("settings", nlohmann::json()));
    // The streamed import has a single outcome, so it has to succeed exactly when all five readers
    // do.
    const bool all_read = categories && reminders && history && focus && settings;
    ASSERT_EQ(streamed.ok(), all_read) << text << (streamed.ok() ? "" : streamed.error());
    // Both sides refused the text, so there are no records to compare.
    if (!all_read) continue;
    EXPECT_EQ(streamed->categories, *categories) << text;
    EXPECT_EQ(streamed->reminders, *reminders) << text;
    EXPECT_EQ(streamed->history, *history) << text;
    EXPECT_EQ(streamed->focusSessions, *focus) << text;
    EXPECT_EQ(streamed->settings, *settings) << text;
  }
}

TEST(BackupSettings, ImportedSettingsKeepThisInstallationsOwnChoices) {
  // Values chosen to differ from what must come out. A volume of 3 is brought down to 1.0 and
  // "floating" becomes "widget", while the pause is dropped and the two welcome flags end up true
  // although the backup holds false.
  Settings backup;
  backup.theme = "dark";
  backup.soundVolume = 3;
  backup.timerDisplay = "floating";
  backup.pausedUntil = 99;
  backup.onboarded = false;
  backup.welcomeShown = false;
  backup.usageChoice = "on";
  backup.launchAtStartup = true;
  backup.timerX = 1;
  // The choices that must survive the import: the usage choice, the close hint and the timer's
  // position. The backup's own timerX of 1 must lose to 400.5.
  Settings current;
  current.usageChoice = "off";
  current.closeHintShown = true;
  current.timerX = 400.5;
  current.timerY = 20.0;

  const Settings s = settings_to_import(backup, current);
  EXPECT_EQ(s.theme, "dark");
  EXPECT_EQ(s.soundVolume, 1.0);
  EXPECT_EQ(s.timerDisplay, "widget");
  EXPECT_FALSE(s.pausedUntil);
  EXPECT_TRUE(s.onboarded);
  EXPECT_TRUE(s.welcomeShown);
  EXPECT_EQ(s.usageChoice, "off");
  EXPECT_FALSE(s.launchAtStartup);
  EXPECT_TRUE(s.closeHintShown);
  EXPECT_EQ(s.timerX, 400.5);
  EXPECT_EQ(s.timerY, 20.0);

  // The other side of both rules: a volume below the range is raised to 0.0, and "menubar" is a
  // display that an import keeps.
  backup.soundVolume = -0.5;
  backup.timerDisplay = "menubar";
  EXPECT_EQ(settings_to_import(backup, current).soundVolume, 0.0);
  EXPECT_EQ(settings_to_import(backup, current).timerDisplay, "menubar");
}

TEST(BackupHelpers, HistoryRowsTakeTheCategoryKeptForTheirReminder) {
  // Maps a reminder's id to the category kept for it. Reminder 6 is present but has none, which is
  // a different entry from a reminder missing from the map.
  const KeptCategories kept = {{5, 2}, {6, std::nullopt}};
  EXPECT_EQ(imported_history_category(true, 5, kept), 2);
  EXPECT_EQ(imported_history_category(true, 6, kept), std::nullopt);
  // With false as the first argument the row gets no category, even though the map holds one for
  // reminder 5.
  EXPECT_EQ(imported_history_category(false, 5, kept), std::nullopt);
  EXPECT_TRUE(all_times_valid({}));
  // An hour with a single digit is a valid time, so "9:05" passes without being padded.
  EXPECT_TRUE(all_times_valid({"9:05", "23:59"}));
  EXPECT_FALSE(all_times_valid({"09:00", "noon"}));
  // The reader's technical message is replaced by the fixed sentence, so the user never sees
  // wording about types.
  EXPECT_EQ(settings_or_damaged(err("invalid type: string \"x\", expected i64")).error(), kBackupDamaged);
}

}  // namespace
}  // namespace ilvane
