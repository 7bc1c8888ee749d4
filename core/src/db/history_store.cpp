#include "db/history_store.h"

#include <string>

#include "db/row.h"
#include "util/members.h"

namespace ilvane {

namespace {

static_assert(names_each_member_once<HistoryEntry>(kHistoryColumns));
static_assert(names_each_member_once<FocusSession>(kFocusColumns));

constexpr SqlText kFocusSelect = select_list(kFocusColumns, "");
constexpr std::string_view kFocusCols = kFocusSelect.view();

Result<FocusSession> focus_from_row(const Stmt& st) { return read_row<FocusSession>(st, kFocusColumns); }

// Steps the bound statement to its end, mapping every row; the first row that does not
// map fails the whole read, so no caller sees a partial list.
template <class T, class F>
Result<std::vector<T>> collect(Stmt& st, F&& map) {
  std::vector<T> out;
  for (;;) {
    auto row = st.step();
    if (!row) return std::move(row).take_error();
    if (!*row) return out;
    auto item = map(st);
    if (!item) return std::move(item).take_error();
    out.push_back(std::move(*item));
  }
}

}  // namespace

Result<HistoryEntry> history_from_row(const Stmt& st) { return read_row<HistoryEntry>(st, kHistoryColumns); }

Result<std::optional<int64_t>> insert_history(sqlite3* db, const Reminder& reminder, int64_t due,
                                              HistoryStatus status) {
  auto st = Stmt::prepare(db,
                          "INSERT OR IGNORE INTO reminder_history (reminder_id, category_id, title, "
                          "scheduled_at, status) VALUES (?1, ?2, ?3, ?4, ?5)");
  if (!st) return std::move(st).take_error();
  st->bind(1, reminder.id).bind(2, reminder.categoryId).bind(3, reminder.title).bind(4, due);
  st->bind(5, history_status_text(status));
  if (auto r = st->run(); !r) return std::move(r).take_error();
  // An ignored insert leaves the last insert id of some earlier insert in place, so only
  // the change count tells whether this statement wrote a row.
  if (sqlite3_changes64(db) != 1) return std::optional<int64_t>();
  return std::optional<int64_t>(sqlite3_last_insert_rowid(db));
}

Status set_history_status(sqlite3* db, int64_t id, HistoryStatus status, int64_t acted_at) {
  auto st = Stmt::prepare(db, "UPDATE reminder_history SET status=?2, acted_at=?3, snoozed_until=NULL WHERE id=?1");
  if (!st) return std::move(st).take_error();
  st->bind(1, id).bind(2, history_status_text(status)).bind(3, acted_at);
  return st->run();
}

Status snooze_history(sqlite3* db, int64_t id, int64_t snoozed_until, int64_t acted_at) {
  auto st = Stmt::prepare(db,
                          "UPDATE reminder_history SET status='snoozed', snoozed_until=?2, acted_at=?3, "
                          "snooze_count=snooze_count+1 WHERE id=?1");
  if (!st) return std::move(st).take_error();
  st->bind(1, id).bind(2, snoozed_until).bind(3, acted_at);
  return st->run();
}

Status requeue_history(sqlite3* db, int64_t id) {
  auto requeue = HistoryRequeue::prepare(db);
  if (!requeue) return std::move(requeue).take_error();
  return requeue->row(id);
}

Result<HistoryRequeue> HistoryRequeue::prepare(sqlite3* db) {
  auto st = Stmt::prepare(db, "UPDATE reminder_history SET status='queued', snoozed_until=NULL WHERE id=?1");
  if (!st) return std::move(st).take_error();
  return HistoryRequeue(std::move(*st));
}

Status HistoryRequeue::row(int64_t id) {
  st_.reset().bind(1, id);
  return st_.run();
}

Result<std::vector<HistoryEntry>> history_between(sqlite3* db, int64_t from, int64_t to) {
  const std::string sql = "SELECT " + std::string(HISTORY_COLS) +
                          " FROM reminder_history WHERE scheduled_at >= ?1 AND scheduled_at < ?2 "
                          "ORDER BY scheduled_at, id";
  auto st = Stmt::prepare(db, sql);
  if (!st) return std::move(st).take_error();
  st->bind(1, from).bind(2, to);
  return collect<HistoryEntry>(*st, history_from_row);
}

// Walking the time index backwards reads only the rows kept, not the whole range: rows
// due together come out in the reverse of history_between's order, as reversing its list
// would give them. Rows due together are ordered by id in both, which is the order the
// time index keeps them in, whichever index SQLite walks.
Result<std::vector<HistoryEntry>> latest_shown_history(sqlite3* db, int64_t from, int64_t to, int64_t limit) {
  const std::string sql = "SELECT " + std::string(HISTORY_COLS) +
                          " FROM reminder_history WHERE scheduled_at >= ?1 AND scheduled_at < ?2 "
                          "AND +status NOT IN ('suppressed', 'queued') ORDER BY scheduled_at DESC, id DESC LIMIT ?3";
  auto st = Stmt::prepare(db, sql);
  if (!st) return std::move(st).take_error();
  st->bind(1, from).bind(2, to).bind(3, limit);
  return collect<HistoryEntry>(*st, history_from_row);
}

Result<std::vector<FocusSession>> focus_sessions_between(sqlite3* db, int64_t from, int64_t to) {
  auto st = Stmt::prepare(db, "SELECT " + std::string(kFocusCols) +
                                  " FROM focus_sessions WHERE ended_at >= ?1 AND ended_at < ?2 ORDER BY ended_at");
  if (!st) return std::move(st).take_error();
  st->bind(1, from).bind(2, to);
  return collect<FocusSession>(*st, focus_from_row);
}

namespace {

Result<Stmt> occurrence_query(sqlite3* db, int64_t from, int64_t to) {
  auto st = Stmt::prepare(db,
                          "SELECT reminder_id, scheduled_at, status FROM reminder_history "
                          "WHERE scheduled_at >= ?1 AND scheduled_at < ?2 ORDER BY scheduled_at");
  if (st) st->bind(1, from).bind(2, to);
  return st;
}

}  // namespace

Result<std::vector<Occurrence>> occurrences_between(sqlite3* db, int64_t from, int64_t to) {
  auto st = occurrence_query(db, from, to);
  if (!st) return std::move(st).take_error();
  return collect<Occurrence>(*st, [](const Stmt& row) -> Result<Occurrence> {
    RowReader r(row);
    Occurrence o{r.opt_integer(0), r.integer(1), r.text(2)};
    if (r.failed()) return r.error();
    return o;
  });
}

Status each_occurrence(sqlite3* db, int64_t from, int64_t to,
                       const std::function<void(std::optional<int64_t> reminder_id, int64_t scheduled_at,
                                                std::string_view status)>& visit) {
  auto st = occurrence_query(db, from, to);
  if (!st) return std::move(st).take_error();
  for (;;) {
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    if (!*row) return {};
    RowReader r(*st);
    const std::optional<int64_t> reminder_id = r.opt_integer(0);
    const int64_t scheduled_at = r.integer(1);
    const std::string_view status = r.text_view(2);
    if (r.failed()) return r.error();
    visit(reminder_id, scheduled_at, status);
  }
}

Result<HistoryCounter> HistoryCounter::prepare(sqlite3* db) {
  auto st =
      Stmt::prepare(db,
                    "SELECT COUNT(*) FILTER (WHERE status = 'done'), COUNT(*) FILTER (WHERE status = 'dismissed'), "
                    "COUNT(*) FILTER (WHERE status = 'missed'), COUNT(*) FILTER (WHERE snooze_count > 0) "
                    "FROM reminder_history WHERE scheduled_at >= ?1 AND scheduled_at < ?2");
  if (!st) return std::move(st).take_error();
  return HistoryCounter(std::move(*st));
}

Result<HistoryCounts> HistoryCounter::between(int64_t from, int64_t to) {
  st_.reset().bind(1, from).bind(2, to);
  auto row = st_.step();
  if (!row) return std::move(row).take_error();
  RowReader r(st_);
  HistoryCounts c{r.integer(0), r.integer(1), r.integer(2), r.integer(3)};
  if (r.failed()) return r.error();
  return c;
}

// "+status" keeps SQLite on a time index (idx_history_day holds the status, so the
// table is not read): the status index would walk every done row ever recorded to find
// the few of one range.
Result<DoneProbe> DoneProbe::prepare(sqlite3* db) {
  auto st = Stmt::prepare(db,
                          "SELECT EXISTS (SELECT 1 FROM reminder_history "
                          "WHERE scheduled_at >= ?1 AND scheduled_at < ?2 AND +status = 'done')");
  if (!st) return std::move(st).take_error();
  return DoneProbe(std::move(*st));
}

Result<bool> DoneProbe::any_between(int64_t from, int64_t to) {
  st_.reset().bind(1, from).bind(2, to);
  auto row = st_.step();
  if (!row) return std::move(row).take_error();
  return st_.int64(0) != 0;
}

// The journey's read while a large history is not indexed yet: every done row.
Status each_done_row(sqlite3* db, int64_t from, int64_t to,
                     const std::function<void(std::string_view title, int64_t answered)>& visit) {
  auto st = Stmt::prepare(db,
                          "SELECT title, COALESCE(acted_at, scheduled_at) FROM reminder_history "
                          "WHERE status = 'done' AND scheduled_at >= ?1 AND scheduled_at < ?2");
  if (!st) return std::move(st).take_error();
  st->bind(1, from).bind(2, to);
  for (;;) {
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    if (!*row) return {};
    RowReader r(*st);
    const std::string_view title = r.text_view(0);
    const int64_t answered = r.integer(1);
    if (r.failed()) return r.error();
    visit(title, answered);
  }
}

// Title after title on idx_history_titles, each counted within the index: SQLite counts
// a title's entries for far less than it hands out each row, and a history holds few
// titles against many rows.
Result<std::vector<TitleDone>> done_by_title(sqlite3* db, int64_t from, int64_t to) {
  auto next = Stmt::prepare(db, "SELECT MIN(title) FROM reminder_history WHERE status = 'done' AND title > ?1");
  if (!next) return std::move(next).take_error();
  auto first = Stmt::prepare(db, "SELECT MIN(title) FROM reminder_history WHERE status = 'done'");
  if (!first) return std::move(first).take_error();
  auto count = Stmt::prepare(db,
                             "SELECT COUNT(*) FROM reminder_history "
                             "WHERE status = 'done' AND title = ?1 AND scheduled_at >= ?2 AND scheduled_at < ?3");
  if (!count) return std::move(count).take_error();
  std::vector<TitleDone> out;
  std::optional<std::string> title;
  for (;;) {
    Stmt& ask = title ? next->reset().bind(1, *title) : *first;
    auto row = ask.step();
    if (!row) return std::move(row).take_error();
    RowReader r(ask);
    title = r.opt_text(0);
    if (r.failed()) return r.error();
    if (!title) return out;
    count->reset().bind(1, *title).bind(2, from).bind(3, to);
    auto counted = count->step();
    if (!counted) return std::move(counted).take_error();
    const int64_t done = count->int64(0);
    if (done > 0) out.push_back(TitleDone{*title, done});
  }
}

// "+scheduled_at" keeps SQLite on idx_history_answered, the order of answers, rather than
// on an index that serves the range of due times.
Result<AnswerSeek> AnswerSeek::prepare(sqlite3* db, int64_t from, int64_t to) {
  auto st = Stmt::prepare(db,
                          "SELECT COALESCE(acted_at, scheduled_at) FROM reminder_history "
                          "WHERE status = 'done' AND COALESCE(acted_at, scheduled_at) >= ?1 "
                          "AND +scheduled_at >= ?2 AND +scheduled_at < ?3 "
                          "ORDER BY COALESCE(acted_at, scheduled_at) LIMIT 1");
  if (!st) return std::move(st).take_error();
  return AnswerSeek(std::move(*st), from, to);
}

Result<std::optional<int64_t>> AnswerSeek::first_from(int64_t at) {
  st_.reset().bind(1, at).bind(2, from_).bind(3, to_);
  auto row = st_.step();
  if (!row) return std::move(row).take_error();
  if (!*row) return std::optional<int64_t>();
  RowReader r(st_);
  const int64_t answered = r.integer(0);
  if (r.failed()) return r.error();
  return std::optional<int64_t>(answered);
}

// "+status" keeps SQLite on a time index for the week's rows (idx_history_day holds all
// this reads); on the status index it would walk every done row ever recorded.
Result<std::vector<CategoryDone>> done_by_category(sqlite3* db, int64_t from, int64_t to) {
  auto st = Stmt::prepare(db,
                          "SELECT category_id, COUNT(*) FROM reminder_history WHERE +status='done' AND "
                          "scheduled_at >= ?1 AND scheduled_at < ?2\n"
                          "                 GROUP BY category_id ORDER BY COUNT(*) DESC");
  if (!st) return std::move(st).take_error();
  st->bind(1, from).bind(2, to);
  std::vector<CategoryDone> out;
  for (;;) {
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    if (!*row) return out;
    RowReader r(*st);
    CategoryDone entry{r.opt_integer(0), r.integer(1)};
    if (r.failed()) return r.error();
    out.push_back(entry);
  }
}

Result<std::vector<HistoryEntry>> all_history(sqlite3* db) {
  auto st =
      Stmt::prepare(db, "SELECT " + std::string(HISTORY_COLS) + " FROM reminder_history ORDER BY scheduled_at, id");
  if (!st) return std::move(st).take_error();
  return collect<HistoryEntry>(*st, history_from_row);
}

Result<std::vector<FocusSession>> all_focus_sessions(sqlite3* db) {
  auto st = Stmt::prepare(db, "SELECT " + std::string(kFocusCols) + " FROM focus_sessions ORDER BY ended_at, id");
  if (!st) return std::move(st).take_error();
  return collect<FocusSession>(*st, focus_from_row);
}

Result<std::optional<int64_t>> first_use_time(sqlite3* db) {
  auto st = Stmt::prepare(db,
                          "SELECT MIN(t) FROM (SELECT MIN(created_at) AS t FROM categories UNION ALL "
                          "SELECT MIN(created_at) FROM reminders)");
  if (!st) return std::move(st).take_error();
  auto row = st->step();
  if (!row) return std::move(row).take_error();
  if (!*row) return std::optional<int64_t>();
  RowReader r(*st);
  auto t = r.opt_integer(0);
  if (r.failed()) return r.error();
  return t;
}

}  // namespace ilvane
