// export_data and import_data through the dispatcher: the round trip, where the file
// goes and how it is written, bad backups that must change nothing, and what follows a
// successful import.

#include <unistd.h>

#include <filesystem>

#include "backup_fixture.h"
#include "db/backup_format.h"
#include "pause/pause.h"

namespace ilvane::testing {
namespace {

namespace fs = std::filesystem;

// Most tests here export, change the text or the state around it, and import the result. The
// helpers return the backup as plain text, so a test can damage it in any way before sending it
// back.
class ExportImport : public BackupTest {
 protected:
  // The text of the exported file, after checking the reply names it.
  std::string export_text() {
    auto a = call("export_data");
    EXPECT_TRUE(a.ok) << a.value;
    if (!a.ok) return "";
    // The reply is a JSON string holding the path, so it is parsed to take off the quotes and
    // escapes before the file is opened.
    return read_file(nlohmann::json::parse(a.value).get<std::string>());
  }

  // The backup travels as a string inside the arguments. However broken its text is, the command
  // itself stays well formed, and a refusal comes from import_data and not from the dispatcher's
  // parsing.
  FakeShell::Answer import(const std::string& text) {
    return call("import_data", nlohmann::json{{"json", text}}.dump());
  }

  // A little of everything: reminders of each kind, one without category, history in
  // every status, focus sessions and settings away from their defaults.
  void make_data() {
    // The quotes in the third title must survive being escaped on the way out and read back on the
    // way in. Its times are given out of order, and neither it nor the second reminder names a
    // category.
    for (
        const char* input :
        {R"({"title":"Pay rent","recurrenceType":"once","scheduledDate":"2026-12-01","scheduledTimes":["09:00"],"categoryId":6})",
         R"({"title":"Stand up","recurrenceType":"interval","intervalMinutes":45,"windowStart":"08:00","windowEnd":"17:30","snoozeDuration":5,"icon":"leaf","gradientId":"mint"})",
         R"({"title":"Tea \"time\"","recurrenceType":"weekly","scheduledTimes":["16:00","10:30"],"recurrenceDays":[5,6],"ringInQuiet":true})"}) {
      auto a = call("save_reminder", std::string(R"({"input":)") + input + "}");
      ASSERT_TRUE(a.ok) << a.value;
    }
    // These rows are written straight to the tables, because commands alone would not easily leave
    // every status behind. One row has no reminder at all, as when its reminder has been deleted.
    exec(
        "UPDATE reminders SET last_fired_at = 1795100000 WHERE id = 2;"
        "INSERT INTO reminder_history (reminder_id, category_id, title, scheduled_at, displayed_at, acted_at, "
        "snoozed_until, snooze_count, status) VALUES "
        "(9, 2, 'Stand up', 1795000000, NULL, NULL, NULL, 0, 'queued'),"
        "(9, 2, 'Stand up', 1795003600, 1795003601, NULL, NULL, 0, 'shown'),"
        "(9, 2, 'Stand up', 1795007200, 1795007201, 1795007300, 1795007900, 2, 'snoozed'),"
        "(10, NULL, 'Tea', 1795010800, 1795010801, 1795010900, NULL, 0, 'done'),"
        "(NULL, 4, 'Gone', 1795014400, NULL, 1795014500, NULL, 1, 'dismissed'),"
        "(1, 2, 'Water', 1795018000, NULL, 1795018000, NULL, 0, 'missed'),"
        "(1, 2, 'Water', 1795021600, NULL, 1795021600, NULL, 0, 'suppressed');"
        "INSERT INTO focus_sessions (kind, started_at, ended_at, planned_minutes, completed) VALUES "
        "('focus', 1795000000, 1795001500, 25, 1), ('short_break', 1795001500, 1795001700, 5, 0);"
        "UPDATE categories SET name = 'Water and tea' WHERE id = 2;");
    auto s = call("update_settings",
                  R"({"settings":{"theme":"dark","quietEnabled":true,"quietStart":"21:30","workingDays":[0,2,4],)"
                  R"("snoozeOptions":[5,20],"soundVolume":0.25,"focusMinutes":50}})");
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(s.ok) << s.value;
  }

  // The five tables as an import must give them back: a category's creation time and
  // a reminder's next fire time are made anew, and so are not compared.
  std::string comparable_dump() {
    // Each query names its order, so two dumps can be compared as text whatever order the rows
    // were written in.
    std::string out;
    for (const char* sql :
         {"SELECT id, name, icon, gradient_id, builtin, sort_order FROM categories ORDER BY id",
          "SELECT id, title, description, category_id, recurrence_type, scheduled_date, scheduled_times, "
          "recurrence_days, interval_minutes, window_start, window_end, gradient_id, enabled, snooze_duration, "
          "last_fired_at, created_at, updated_at, icon, ring_in_quiet FROM reminders ORDER BY id",
          "SELECT * FROM reminder_history ORDER BY id", "SELECT * FROM focus_sessions ORDER BY id",
          "SELECT * FROM settings ORDER BY key"}) {
      auto db = st->db.lock();
      out += query_rows(db->get(), sql);
    }
    return out;
  }
};

TEST_F(ExportImport, ExportThenImportGivesBackEveryRow) {
  make_data();
  const std::string file = export_text();
  ASSERT_FALSE(file.empty());

  // What the import must recreate: open occurrences closed as missed, no pending snooze,
  // the first-run flags done. A history row's category is not part of the record; it is
  // its reminder's again, and none once the reminder is gone.
  exec(
      "UPDATE reminder_history SET status = 'missed' WHERE status IN ('queued','shown','snoozed');"
      "UPDATE reminder_history SET snoozed_until = NULL, category_id = "
      "(SELECT r.category_id FROM reminders r WHERE r.id = reminder_history.reminder_id);"
      "UPDATE settings SET value = 'true' WHERE key IN ('onboarded','welcomeShown');");
  // Taken after the export and the updates above, so it describes what the file should produce,
  // not what the database held when it was written.
  const std::string expected = comparable_dump();

  // The reset removes the added data, so whatever matches afterwards must have come from the file.
  ASSERT_TRUE(call("reset_all").ok);
  shell.clear_records();
  auto a = import(file);
  ASSERT_TRUE(a.ok) << a.value;
  // The reply counts the reminders: the eight samples and the three from make_data.
  EXPECT_EQ(a.value, "11");
  EXPECT_EQ(comparable_dump(), expected);
  // Enabled reminders are scheduled again.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM reminders WHERE enabled = 1 AND next_fire_at IS NULL"), 0);
  EXPECT_EQ(settings_snapshot(*st).theme, "dark");
  EXPECT_EQ(event_names(), (std::vector<std::string>{"kivra://settings-changed", "kivra://data-changed"}));
}

TEST_F(ExportImport, BackupsOfTheEarlierSchemaVersionsImport) {
  make_data();
  const std::string file = export_text();
  // Only the version number is lowered; the body keeps its present shape. The second import runs
  // over the data the first one left and still answers 11.
  for (int version : {1, 2}) {
    auto doc = nlohmann::json::parse(file);
    doc["schemaVersion"] = version;
    auto a = import(doc.dump());
    ASSERT_TRUE(a.ok) << a.value;
    EXPECT_EQ(a.value, "11");
  }
}

TEST_F(ExportImport, TheFileGoesToDownloadsElseDocumentsElseTheDataFolder) {
  TempDir downloads, documents;
  // The name is made from the test clock, which stands at noon, so it can be written out here in
  // full.
  const std::string name = "ilvane-backup-20261120-1200.json";
  // An empty optional means the shell reports no such folder, which sends the export on to the
  // next choice.
  struct Case {
    std::optional<std::string> downloads, documents;
    fs::path folder;
  };
  for (const Case& c : {Case{downloads.path().string(), documents.path().string(), downloads.path()},
                        Case{std::nullopt, documents.path().string(), documents.path()},
                        Case{std::nullopt, std::nullopt, dir.path()}}) {
    shell.set_user_dir(UserDir::Downloads, c.downloads);
    shell.set_user_dir(UserDir::Documents, c.documents);
    shell.clear_records();
    const std::string before = full_dump();
    auto a = call("export_data");
    ASSERT_TRUE(a.ok) << a.value;
    EXPECT_EQ(nlohmann::json::parse(a.value), (c.folder / name).string());
    struct stat info {};
    ASSERT_EQ(::stat((c.folder / name).c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // the person's whole history
    // Exporting changes nothing and tells no one.
    EXPECT_EQ(full_dump(), before);
    EXPECT_TRUE(shell.events().empty());
  }
}

TEST_F(ExportImport, ExportReplacesTheFileOfTheSameMinuteAndNeverFollowsALink) {
  TempDir downloads, elsewhere;
  shell.set_user_dir(UserDir::Downloads, downloads.path().string());
  const fs::path target = downloads.path() / "ilvane-backup-20261120-1200.json";
  const fs::path victim = elsewhere.path() / "victim.txt";
  write_file(victim, "keep me");
  // The link sits at exactly the name the export will use. Opening that name for writing would go
  // through it and overwrite the victim.
  fs::create_symlink(victim, target);

  ASSERT_TRUE(call("export_data").ok);
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(read_file(victim), "keep me");
  const std::string first = read_file(target);

  // 59 seconds after noon still formats as 1200; one second more would give a new name and the
  // replacement would not be tested.
  clock.set_wall(kNoon + 59.0);  // the same minute: the same name
  exec("UPDATE categories SET name = 'Changed' WHERE id = 1");
  ASSERT_TRUE(call("export_data").ok);
  // The renamed category makes the contents differ, which shows that the second export really
  // wrote the file.
  EXPECT_NE(read_file(target), first);
  // One entry in the folder: the second export added no file beside the first and left no
  // temporary one behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(downloads.path()), fs::directory_iterator()), 1);
}

// Unlike a folder the shell does not report, one that is reported but missing ends the export with
// the system's error.
TEST_F(ExportImport, AFolderThatIsNotThereIsNotCreated) {
  TempDir home;
  const fs::path missing = home.path() / "Downloads";
  shell.set_user_dir(UserDir::Downloads, missing.string());
  auto a = call("export_data");
  ASSERT_FALSE(a.ok);
  EXPECT_EQ(a.value, "No such file or directory");
  EXPECT_FALSE(fs::exists(missing));
}

// Each maker gets its own copy of the good backup, so damage from one case never reaches the next.
struct BadBackup {
  const char* name;
  std::function<std::string(nlohmann::json)> make;
  std::string_view sentence;
};

// Sets the value at a JSON pointer, or removes it when there is none. For "/app" the parent is the
// whole document and the key erased is "app". The last part is used as a key, so removal works
// only on members of objects.
std::string edit(nlohmann::json doc, const std::string& pointer, std::optional<nlohmann::json> value) {
  const nlohmann::json::json_pointer p(pointer);
  if (value)
    doc[p] = *value;
  else
    doc[p.parent_pointer()].erase(p.back());
  return doc.dump(2);
}

TEST_F(ExportImport, ABadBackupIsAnsweredWithItsSentenceAndChangesNothing) {
  using J = nlohmann::json;
  make_data();
  const J good = J::parse(export_text());
  // A card waiting for the pop-up page and one on screen must survive every refusal.
  card_for(1, kNoon - 60, true);
  st->cards.lock()->ready = false;
  card_for(2, kNoon - 30, false);

  // The search has no end check; it relies on make_data having saved an interval reminder. The
  // index is looked up so that the case does not depend on the order of the export.
  size_t first_interval = 0;
  while (good["reminders"][first_interval]["recurrenceType"] != "interval") ++first_interval;
  const std::string interval = "/reminders/" + std::to_string(first_interval) + "/intervalMinutes";
  // The makers run later, in the loop below, so the pointer and the value are captured by copy.
  auto set = [](std::string pointer, J value) { return [=](J doc) { return edit(std::move(doc), pointer, value); }; };
  auto drop = [](const char* pointer) { return [=](J doc) { return edit(std::move(doc), pointer, std::nullopt); }; };
  // Each entry has one thing wrong, so the sentence can be tied to it. The version must be a whole
  // number: 3.0 and "3" are damaged although they read as 3, and 4 is too new, not damaged.
  const std::vector<BadBackup> cases = {
      {"not JSON", [](J doc) { return doc.dump().substr(1); }, kBackupUnreadable},
      {"not an object", [](J doc) { return J::array({doc}).dump(); }, kNotABackup},
      {"app ilvane", set("/app", "ilvane"), kNotABackup},
      {"schemaVersion 0", set("/schemaVersion", 0), kBackupDamaged},
      {"schemaVersion -1", set("/schemaVersion", -1), kBackupDamaged},
      {"schemaVersion 3.0", set("/schemaVersion", 3.0), kBackupDamaged},
      {"schemaVersion \"3\"", set("/schemaVersion", "3"), kBackupDamaged},
      {"schemaVersion 4", set("/schemaVersion", 4), kBackupTooNew},
      {"no app", drop("/app"), kNotABackup},
      {"no schemaVersion", drop("/schemaVersion"), kBackupDamaged},
      {"no categories", drop("/categories"), kBackupDamaged},
      {"no reminders", drop("/reminders"), kBackupDamaged},
      {"no settings", drop("/settings"), kBackupDamaged},
      {"blank category name", set("/categories/1/name", "   "), kBackupDamaged},
      {"duplicate category id", set("/categories/1/id", 1), kBackupDamaged},
      {"duplicate reminder id", set("/reminders/1/id", good["reminders"][0]["id"]), kBackupDamaged},
      {"bad time", set("/reminders/0/scheduledTimes", J::array({"7:60"})), kBackupDamaged},
      {"day 7", set("/reminders/0/recurrenceDays", J::array({7})), kBackupDamaged},
      {"interval 0", set(interval, 0), kBackupDamaged},
      {"history status late", set("/history/3/status", "late"), kBackupDamaged},
      {"500,001 records",
       [](J doc) {
         // One record over the limit in total, whatever else the backup holds. With 25 other
         // records, one session is written first and the loop adds 499,975 more (i from 26 to
         // 500,000); 499,976 and 25 make 500,001.
         const std::string session = doc["focusSessions"][0].dump();
         const size_t others = doc["categories"].size() + doc["reminders"].size() + doc["history"].size();
         // The old list is erased first so the key does not appear twice. The closing brace is
         // then taken off, the long list is added as text, and the last line closes both.
         doc.erase("focusSessions");
         std::string text = doc.dump();
         text.pop_back();
         text += R"(,"focusSessions":[)" + session;
         for (size_t i = others + 1; i < kMaxBackupRecords + 1; ++i) text += "," + session;
         return text + "]}";
       },
       kBackupDamaged},
      {"67,108,865 bytes",
       [](J doc) {
         std::string text = doc.dump();
         // Spaces after the last brace are still valid JSON, so the size is the only thing wrong.
         text.resize(kMaxBackupBytes + 1, ' ');
         return text;
       },
       kBackupTooBig},
  };
  for (const auto& c : cases) {
    // Taken anew for each case, so a failure names the backup that caused the change and not a
    // later one.
    const std::string before = full_dump();
    shell.clear_records();
    auto a = import(c.make(good));
    ASSERT_FALSE(a.ok) << c.name;
    EXPECT_EQ(a.value, c.sentence) << c.name;
    EXPECT_EQ(full_dump(), before) << c.name;
    EXPECT_TRUE(shell.events().empty()) << c.name;
  }
}

TEST_F(ExportImport, ABackupOfExactlySixtyFourMebibytesIsImported) {
  std::string text = export_text();
  // The largest size allowed, one byte below the refused case above. The padding is whitespace, so
  // the content is still the plain export with its eight sample reminders.
  text.resize(kMaxBackupBytes, '\n');
  auto a = import(text);
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_EQ(a.value, "8");
}

TEST_F(ExportImport, AfterAnImportTheProgramFollowsTheSettingsNowInForce) {
  // The tray needs its pause item before the pause, or there would be no label to follow.
  TrayDesc tray;
  tray.id = "kivra-tray";
  tray.menu = {MenuItem::action(std::string(kPauseItemId), std::string(kPauseLabel))};
  ASSERT_TRUE(shell.create_tray(tray).ok());
  // Counters take the place of the real services; each must be called exactly once by the import.
  int timer_syncs = 0, dnd_syncs = 0;
  st->services.sync_timer_window = [&] { ++timer_syncs; };
  st->services.sync_do_not_disturb = [&] { ++dnd_syncs; };

  // Exported before the pause starts, so the pause belongs to this installation and not to the
  // backup.
  auto doc = nlohmann::json::parse(export_text());
  doc["settings"]["timerDisplay"] = "off";
  doc["settings"]["focusDnd"] = true;
  // This and the startup setting are turned on in the backup on purpose: the import has to leave
  // both as they are here.
  doc["settings"]["usageChoice"] = "on";
  doc["settings"]["launchAtStartup"] = true;
  ASSERT_TRUE(call("pause", R"({"length":"+30"})").ok);
  // Shows that the pause did change the label, so finding the plain label after the import means
  // something.
  ASSERT_NE(shell.tray_item_label(kPauseItemId), std::string(kPauseLabel));

  auto a = import(doc.dump());
  ASSERT_TRUE(a.ok) << a.value;
  const Settings s = settings_snapshot(*st);
  EXPECT_FALSE(s.pausedUntil);  // a pause in effect ends
  EXPECT_EQ(shell.tray_item_label(kPauseItemId), std::string(kPauseLabel));
  EXPECT_EQ(s.timerDisplay, "off");
  EXPECT_EQ(timer_syncs, 1);
  EXPECT_EQ(dnd_syncs, 1);
  // This installation's own choices are not the backup's to make.
  EXPECT_EQ(s.usageChoice, "unset");
  EXPECT_FALSE(s.launchAtStartup);
  EXPECT_FALSE(shell.autostart_args());
}

}  // namespace
}  // namespace ilvane::testing
