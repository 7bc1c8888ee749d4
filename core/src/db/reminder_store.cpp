/*
 * Saves, switches, schedules and lists reminders in SQLite over the caller's connection. An
 * editor's input is normalised and checked, then bound to SQL generated once from
 * kReminderColumns; rows are read back through the same table, so the column order is defined in
 * one place. Saving an edit or switching a reminder clears its next fire time;
 * reminders_without_fire_time then finds the enabled ones, and set_next_fire_time stores the new
 * value. Reads come in two forms: with each row's snooze included, or with the cheaper listing
 * columns that leave it empty.
 */
#include "db/reminder_store.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "db/row.h"
#include "time/local_time.h"
#include "util/members.h"
#include "util/utf8.h"

namespace ilvane {

namespace {

// A Reminder field without a column stops the build, so a row read cannot silently leave a new
// field at its default.
static_assert(names_each_member_once<Reminder>(kReminderColumns));

// REMINDER_COLS with column 18 left NULL, for reads that need no snooze or read them
// all at once: the listing takes every reminder's latest snooze from one grouped pass
// over the snoozed rows rather than a lookup per reminder.
constexpr SqlText kListing = select_list(kReminderColumns, "r.", "NULL");
// A view into kListing, which therefore has to stay a namespace-level constant.
constexpr std::string_view kListingCols = kListing.view();

// The same ordering text as every listing, so reminders made at the same second keep
// the order they always had.
constexpr std::string_view kListingTail = " FROM reminders r ORDER BY r.enabled DESC, r.created_at";

// Each reminder's latest snooze among its rows with the status "snoozed".
Result<std::unordered_map<int64_t, int64_t>> latest_snoozes(sqlite3* db) {
  // MAX skips NULLs and yields NULL only when all of a reminder's snoozed rows lack a time, which
  // is why the second column is read as optional. Rows without a reminder_id are left out because
  // they could match no reminder.
  auto st = Stmt::prepare(db,
                          "SELECT reminder_id, MAX(snoozed_until) FROM reminder_history "
                          "WHERE status = 'snoozed' AND reminder_id IS NOT NULL GROUP BY reminder_id");
  if (!st) return std::move(st).take_error();
  std::unordered_map<int64_t, int64_t> out;
  for (;;) {
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    if (!*row) return out;
    RowReader r(*st);
    const int64_t id = r.integer(0);
    const auto until = r.opt_integer(1);
    if (r.failed()) return r.error();
    // GROUP BY gives one row per reminder, so emplace never meets an id already in the map.
    if (until) out.emplace(id, *until);
  }
}

// An empty text passes, because all_of is true for an empty range; callers that need at least one
// character test for that themselves.
bool slug_chars(std::string_view s, bool digits) {
  return std::all_of(s.begin(), s.end(), [digits](char c) {
    return (c >= 'a' && c <= 'z') || c == '-' || (digits && c >= '0' && c <= '9');
  });
}

// The checks of an editor's input, in the order the person is told about them; the
// first failure is the answer. Fills `in` with the normalised values on success.
std::optional<std::string> check_input(ReminderInput& in) {
  // Trimming comes first so that a title of only spaces counts as empty and the limits below apply
  // to the text actually stored. A title of exactly 120 characters is accepted and one of 121 is
  // refused.
  in.title = std::string(utf8::trim(in.title));
  in.description = std::string(utf8::trim(in.description));
  if (in.title.empty()) return "Give the reminder a title.";
  if (utf8::length(in.title) > 120) return "Keep the title under 120 characters.";
  if (utf8::length(in.description) > 500) return "Keep the description under 500 characters.";

  const std::string& kind = in.recurrenceType;
  if (kind != "once" && kind != "daily" && kind != "weekly" && kind != "interval") return "Unknown repeat type.";

  // A blank date is treated as no date, not as a malformed one. A "once" reminder with a blank
  // date is therefore refused further down, with the request to pick one.
  if (in.scheduledDate) {
    if (utf8::trim(*in.scheduledDate).empty())
      in.scheduledDate.reset();
    else if (!parse_date(*in.scheduledDate))
      return "Date must look like 2026-11-20.";
  }

  for (const auto& t : in.scheduledTimes)
    if (!parse_hhmm(t)) return "\"" + t + "\" is not a valid time.";
  // unique removes only neighbouring duplicates, so the sort must come first: 18:00, 09:00, 18:00
  // becomes 09:00, 18:00.
  std::sort(in.scheduledTimes.begin(), in.scheduledTimes.end());
  in.scheduledTimes.erase(std::unique(in.scheduledTimes.begin(), in.scheduledTimes.end()), in.scheduledTimes.end());

  // Days out of range are dropped without a message, so {9, 1, 1} becomes {1}. A weekly reminder
  // given only {7} ends up with no days and is refused below.
  std::erase_if(in.recurrenceDays, [](uint8_t d) { return d > 6; });
  std::sort(in.recurrenceDays.begin(), in.recurrenceDays.end());
  in.recurrenceDays.erase(std::unique(in.recurrenceDays.begin(), in.recurrenceDays.end()), in.recurrenceDays.end());

  if (kind == "interval") {
    if (!in.intervalMinutes || *in.intervalMinutes < 5 || *in.intervalMinutes > 720)
      return "Repeat every 5 to 720 minutes.";
    // The window is optional, but only as a pair; past this test, a present start guarantees that
    // the end can be dereferenced.
    if (in.windowStart.has_value() != in.windowEnd.has_value())
      return "Set both the start and end of the active window.";
    if (in.windowStart) {
      const auto start = parse_hhmm(*in.windowStart);
      if (!start) return "Invalid start time.";
      const auto end = parse_hhmm(*in.windowEnd);
      if (!end) return "Invalid end time.";
      // Start and end lie within one day: 09:00 to 17:00 passes, while 22:00 to 06:00 and equal
      // times are refused.
      if (!(*end > *start)) return "The active window must end after it starts.";
    }
  } else {
    if (kind == "once" && !in.scheduledDate) return "Pick a date for a one-time reminder.";
    if (in.scheduledTimes.empty()) return "Add at least one time.";
    if (kind == "weekly" && in.recurrenceDays.empty()) return "Pick at least one day of the week.";
    // Clears what an earlier "interval" setting may have left in the editor, so an update does not
    // keep it in the row.
    in.intervalMinutes.reset();
    in.windowStart.reset();
    in.windowEnd.reset();
  }

  // An empty gradient means none and is reset, whereas an empty icon below is refused.
  if (in.gradientId) {
    if (in.gradientId->empty())
      in.gradientId.reset();
    else if (!is_slug(*in.gradientId))
      return "Unknown gradient.";
  }
  // The separate empty and length tests are needed because is_slug_chars looks only at the
  // characters and accepts an empty text.
  if (in.icon && (in.icon->empty() || in.icon->size() > 40 || !is_slug_chars(*in.icon)))
    return "That icon isn't available.";
  if (in.snoozeDuration && (*in.snoozeDuration < 1 || *in.snoozeDuration > 240))
    return "Snooze must be between 1 and 240 minutes.";
  return std::nullopt;
}

// Columns whose input pointer is null are not the editor's to write and are not counted.
constexpr int count_input_columns() {
  int n = 0;
  std::apply([&](const auto&... c) { ((n += c.input != nullptr), ...); }, kReminderColumns);
  return n;
}
// Every member of an editor's input but its id writes a column.
constexpr int kInputColumns = count_input_columns();
// ReminderInput has 16 members, so there are 15 input columns; the save time is then ?16 and the
// id of an update ?17. A new input field without a column stops the build here.
static_assert(kInputColumns == member_count<ReminderInput> - 1);

// The statements that save an editor's input: its columns numbered ?1 to ?kInputColumns
// in table order, then the time of the save and, for an update, the row's id.
struct SaveSql {
  std::string update;
  std::string insert;
};

std::string param(int n) { return std::string("?").append(std::to_string(n)); }

const SaveSql& save_sql() {
  static const SaveSql sql = [] {
    std::string sets, names, params;
    int i = 0;
    auto one = [&](const auto& c) {
      if (!c.input) return;
      // The increment happens here, before param(i) is used: the first column gets no separator
      // and ?1, the second gets ", " and ?2.
      const std::string_view sep = i++ ? ", " : "";
      sets.append(sep).append(c.name).append("=").append(param(i));
      names.append(sep).append(c.name);
      params.append(sep).append(param(i));
    };
    std::apply([&](const auto&... c) { (one(c), ...); }, kReminderColumns);
    const std::string now = param(kInputColumns + 1);
    // An edit may change the rule, so the update drops both fire times, which belonged to the old
    // one. The insert names the same time parameter twice, so a single bind fills created_at and
    // updated_at.
    return SaveSql{"UPDATE reminders SET " + sets + ", next_fire_at=NULL, last_fired_at=NULL, updated_at=" + now +
                       " WHERE id=" + param(kInputColumns + 2),
                   "INSERT INTO reminders (" + names + ", created_at, updated_at) VALUES (" + params + ", " + now +
                       ", " + now + ")"};
  }();
  return sql;
}

// Binds the input's columns as ?1 to ?kInputColumns in table order.
void bind_input(Stmt& st, const ReminderInput& in) {
  // Must skip the same columns in the same order as save_sql, or values would land in the wrong
  // columns.
  int i = 0;
  auto one = [&](const auto& c) {
    if (c.input) bind_column(st, ++i, in.*c.input);
  };
  std::apply([&](const auto&... c) { (one(c), ...); }, kReminderColumns);
}

}  // namespace

bool is_slug(std::string_view s) { return !s.empty() && s.size() <= 40 && slug_chars(s, false); }
bool is_slug_chars(std::string_view s) { return slug_chars(s, false); }
bool is_slug_with_digits(std::string_view s) { return !s.empty() && s.size() <= 40 && slug_chars(s, true); }

// The statement must be standing on a row and must have selected its columns in kReminderColumns
// order.
Result<Reminder> reminder_from_row(const Stmt& st) { return read_row<Reminder>(st, kReminderColumns); }

namespace detail {

// The tail is appended directly to the column list, so it has to begin with a space and name the
// table with the alias r, as in " FROM reminders r".
Result<Stmt> prepare_reminder_query(sqlite3* db, std::string_view tail) {
  std::string sql = "SELECT ";
  sql += REMINDER_COLS;
  sql += tail;
  return Stmt::prepare(db, sql);
}

// Steps until the statement is finished. An error in any row discards those already collected, so
// the caller gets all of them or none.
Result<std::vector<Reminder>> collect_reminders(Stmt& st) {
  std::vector<Reminder> out;
  for (;;) {
    auto row = st.step();
    if (!row) return std::move(row).take_error();
    if (!*row) return out;
    auto m = reminder_from_row(st);
    if (!m) return std::move(m).take_error();
    out.push_back(std::move(*m));
  }
}

}  // namespace detail

// For tails without parameters: the binder passed on does nothing.
Result<std::vector<Reminder>> query_reminders(sqlite3* db, std::string_view tail) {
  return query_reminders(db, tail, [](Stmt&) {});
}

Result<std::vector<Reminder>> list_reminder_rows(sqlite3* db) {
  auto st = Stmt::prepare(db, std::string("SELECT ").append(kListingCols).append(kListingTail));
  if (!st) return std::move(st).take_error();
  return detail::collect_reminders(*st);
}

// Sets no ORDER BY, so callers must not rely on the order of the rows; snoozedUntil stays empty.
Result<std::vector<Reminder>> enabled_reminder_rows(sqlite3* db) {
  auto st = Stmt::prepare(db, std::string("SELECT ").append(kListingCols).append(" FROM reminders r WHERE r.enabled"));
  if (!st) return std::move(st).take_error();
  return detail::collect_reminders(*st);
}

Result<std::vector<Reminder>> db_list_reminders(sqlite3* db) {
  auto list = list_reminder_rows(db);
  if (!list) return list;
  auto snoozes = latest_snoozes(db);
  if (!snoozes) return std::move(snoozes).take_error();
  // Reminders without a snoozed row keep the empty value the listing gave them.
  for (Reminder& r : *list)
    if (auto it = snoozes->find(r.id); it != snoozes->end()) r.snoozedUntil = it->second;
  return list;
}

// An unknown id is a success holding no reminder, distinct from a database error.
Result<std::optional<Reminder>> get_reminder(sqlite3* db, int64_t id) {
  auto list = query_reminders(db, " FROM reminders r WHERE r.id = ?1", [id](Stmt& st) { st.bind(1, id); });
  if (!list) return std::move(list).take_error();
  if (list->empty()) return std::optional<Reminder>();
  return std::optional<Reminder>(std::move(list->front()));
}

// Passes the ids as one JSON array, so a single statement and parameter serve any number of them:
// 3 and 8 become "[3,8]". No ids give "[]" and an empty map. Ids without a reminder are simply
// absent from the result, and repeated ids yield one entry.
Result<std::unordered_map<int64_t, Reminder>> reminders_by_id(sqlite3* db, const std::vector<int64_t>& ids) {
  std::string list = "[";
  for (int64_t id : ids) list.append(list.size() > 1 ? "," : "").append(std::to_string(id));
  list += "]";
  auto st = Stmt::prepare(db, std::string("SELECT ")
                                  .append(kListingCols)
                                  .append(" FROM reminders r WHERE r.id IN (SELECT value FROM json_each(?1))"));
  if (!st) return std::move(st).take_error();
  st->bind(1, list);
  auto rows = detail::collect_reminders(*st);
  if (!rows) return std::move(rows).take_error();
  std::unordered_map<int64_t, Reminder> out;
  for (Reminder& r : *rows) out.emplace(r.id, std::move(r));
  return out;
}

// Works on a copy, since check_input rewrites what it checks and the caller's input is const.
// Nothing reaches the database if a check fails. Returns the row's id for an update as well as an
// insert.
Result<int64_t> db_save_reminder(sqlite3* db, const ReminderInput& input, int64_t now) {
  ReminderInput in = input;
  if (auto refusal = check_input(in)) return err(std::move(*refusal));

  if (in.id) {
    auto st = Stmt::prepare(db, save_sql().update);
    if (!st) return std::move(st).take_error();
    bind_input(*st, in);
    st->bind(kInputColumns + 1, now).bind(kInputColumns + 2, *in.id);
    if (auto r = st->run(); !r) return std::move(r).take_error();
    // SQLite counts matched rows even when their values stay the same, so zero means the id does
    // not exist. The count belongs to the latest change on the connection and has to be read
    // before any other write.
    if (sqlite3_changes64(db) == 0) return err("That reminder no longer exists.");
    return *in.id;
  }

  auto st = Stmt::prepare(db, save_sql().insert);
  if (!st) return std::move(st).take_error();
  bind_input(*st, in);
  st->bind(kInputColumns + 1, now);
  if (auto r = st->run(); !r) return std::move(r).take_error();
  // Kept per connection, so it must be read before another insert runs on it.
  return static_cast<int64_t>(sqlite3_last_insert_rowid(db));
}

Status db_set_reminder_enabled(sqlite3* db, int64_t id, bool enabled, int64_t now) {
  {
    // Both directions clear the next fire time, but only switching on forgets the last one;
    // switching off keeps it. The block ends this statement's life before the next is prepared. An
    // unknown id changes nothing and is no error.
    auto st = Stmt::prepare(db,
                            "UPDATE reminders SET enabled=?1, next_fire_at=NULL, last_fired_at=CASE WHEN ?1 = 1 "
                            "THEN NULL ELSE last_fired_at END, updated_at=?2 WHERE id=?3");
    if (!st) return std::move(st).take_error();
    st->bind(1, enabled).bind(2, now).bind(3, id);
    if (auto r = st->run(); !r) return r;
  }
  if (enabled) return {};
  // A snoozed occurrence of a reminder that is now off must never come back.
  auto st = Stmt::prepare(db,
                          "UPDATE reminder_history SET status='dismissed', acted_at=?2 WHERE reminder_id=?1 AND "
                          "status='snoozed'");
  if (!st) return std::move(st).take_error();
  st->bind(1, id).bind(2, now);
  return st->run();
}

// Leaves updated_at alone, so firing does not count as an edit. No next time is stored as NULL.
Status set_fire_times(sqlite3* db, int64_t id, int64_t last_fired_at, std::optional<int64_t> next_fire_at) {
  auto st = Stmt::prepare(db, "UPDATE reminders SET last_fired_at=?1, next_fire_at=?2 WHERE id=?3");
  if (!st) return std::move(st).take_error();
  st->bind(1, last_fired_at).bind(2, next_fire_at).bind(3, id);
  return st->run();
}

// Finds the enabled reminders whose next time was cleared by a save, a switch or
// clear_next_fire_times, or never set.
Result<std::vector<Reminder>> reminders_without_fire_time(sqlite3* db) {
  return query_reminders(db, " FROM reminders r WHERE r.enabled = 1 AND r.next_fire_at IS NULL");
}

Status set_next_fire_time(sqlite3* db, int64_t id, std::optional<int64_t> next_fire_at) {
  auto st = Stmt::prepare(db, "UPDATE reminders SET next_fire_at=?1 WHERE id=?2");
  if (!st) return std::move(st).take_error();
  st->bind(1, next_fire_at).bind(2, id);
  return st->run();
}

// Covers disabled reminders too; afterwards reminders_without_fire_time returns every enabled one.
Status clear_next_fire_times(sqlite3* db) { return exec_batch(db, "UPDATE reminders SET next_fire_at = NULL"); }

}  // namespace ilvane
