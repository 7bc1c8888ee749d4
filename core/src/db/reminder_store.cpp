#include "db/reminder_store.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "db/row.h"
#include "schedule/local_time.h"
#include "util/json_read.h"
#include "util/json_write.h"
#include "util/utf8.h"

namespace ilvane {

namespace {

std::vector<std::string> read_times(const std::string& text) {
  auto v = json::parse(text);
  if (!v || !v->is_array()) return {};
  std::vector<std::string> out;
  for (const auto& e : *v) {
    if (!e.is_string()) return {};
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::vector<uint8_t> read_days(const std::string& text) {
  auto v = json::parse(text);
  if (!v || !v->is_array()) return {};
  std::vector<uint8_t> out;
  for (const auto& e : *v) {
    if (e.is_number_unsigned()) {
      if (e.get<uint64_t>() > 255) return {};
      out.push_back(static_cast<uint8_t>(e.get<uint64_t>()));
    } else if (e.is_number_integer()) {
      const int64_t d = e.get<int64_t>();
      if (d < 0 || d > 255) return {};
      out.push_back(static_cast<uint8_t>(d));
    } else {
      return {};
    }
  }
  return out;
}

template <class T>
std::string compact_list(const std::vector<T>& list) {
  json::Writer w;
  w.value(list);
  return w.take();
}

// REMINDER_COLS with column 18 left NULL. Its subquery passes over all the snoozed rows
// once per reminder, so the listing reads every reminder's latest snooze in one grouped
// pass over them instead.
constexpr std::string_view kListingCols =
    "r.id, r.title, r.description, r.category_id, r.recurrence_type, r.scheduled_date, r.scheduled_times, "
    "r.recurrence_days, r.interval_minutes, r.window_start, r.window_end, r.gradient_id, r.enabled, "
    "r.snooze_duration, r.next_fire_at, r.last_fired_at, r.created_at, r.updated_at, NULL, r.icon, r.ring_in_quiet";

// The same ordering text as every listing, so reminders made at the same second keep
// the order they always had.
constexpr std::string_view kListingTail = " FROM reminders r ORDER BY r.enabled DESC, r.created_at";

// Each reminder's latest snooze among its rows with the status "snoozed".
Result<std::unordered_map<int64_t, int64_t>> latest_snoozes(sqlite3* db) {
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
    if (until) out.emplace(id, *until);
  }
}

bool slug_chars(std::string_view s, bool digits) {
  return std::all_of(s.begin(), s.end(), [digits](char c) {
    return (c >= 'a' && c <= 'z') || c == '-' || (digits && c >= '0' && c <= '9');
  });
}

// The checks of an editor's input, in the order the person is told about them; the
// first failure is the answer. Fills `in` with the normalised values on success.
std::optional<std::string> check_input(ReminderInput& in) {
  in.title = std::string(utf8::trim(in.title));
  in.description = std::string(utf8::trim(in.description));
  if (in.title.empty()) return "Give the reminder a title.";
  if (utf8::length(in.title) > 120) return "Keep the title under 120 characters.";
  if (utf8::length(in.description) > 500) return "Keep the description under 500 characters.";

  const std::string& kind = in.recurrenceType;
  if (kind != "once" && kind != "daily" && kind != "weekly" && kind != "interval") return "Unknown repeat type.";

  if (in.scheduledDate) {
    if (utf8::trim(*in.scheduledDate).empty())
      in.scheduledDate.reset();
    else if (!parse_date(*in.scheduledDate))
      return "Date must look like 2026-11-20.";
  }

  for (const auto& t : in.scheduledTimes)
    if (!parse_hhmm(t)) return "\"" + t + "\" is not a valid time.";
  std::sort(in.scheduledTimes.begin(), in.scheduledTimes.end());
  in.scheduledTimes.erase(std::unique(in.scheduledTimes.begin(), in.scheduledTimes.end()), in.scheduledTimes.end());

  std::erase_if(in.recurrenceDays, [](uint8_t d) { return d > 6; });
  std::sort(in.recurrenceDays.begin(), in.recurrenceDays.end());
  in.recurrenceDays.erase(std::unique(in.recurrenceDays.begin(), in.recurrenceDays.end()), in.recurrenceDays.end());

  if (kind == "interval") {
    if (!in.intervalMinutes || *in.intervalMinutes < 5 || *in.intervalMinutes > 720)
      return "Repeat every 5 to 720 minutes.";
    if (in.windowStart.has_value() != in.windowEnd.has_value())
      return "Set both the start and end of the active window.";
    if (in.windowStart) {
      const auto start = parse_hhmm(*in.windowStart);
      if (!start) return "Invalid start time.";
      const auto end = parse_hhmm(*in.windowEnd);
      if (!end) return "Invalid end time.";
      if (!(*end > *start)) return "The active window must end after it starts.";
    }
  } else {
    if (kind == "once" && !in.scheduledDate) return "Pick a date for a one-time reminder.";
    if (in.scheduledTimes.empty()) return "Add at least one time.";
    if (kind == "weekly" && in.recurrenceDays.empty()) return "Pick at least one day of the week.";
    in.intervalMinutes.reset();
    in.windowStart.reset();
    in.windowEnd.reset();
  }

  if (in.gradientId) {
    if (in.gradientId->empty())
      in.gradientId.reset();
    else if (!is_slug(*in.gradientId))
      return "Unknown gradient.";
  }
  if (in.icon && (in.icon->empty() || in.icon->size() > 40 || !is_slug_chars(*in.icon)))
    return "That icon isn't available.";
  if (in.snoozeDuration && (*in.snoozeDuration < 1 || *in.snoozeDuration > 240))
    return "Snooze must be between 1 and 240 minutes.";
  return std::nullopt;
}

void bind_common(Stmt& st, const ReminderInput& in, const std::string& times, const std::string& days) {
  st.bind(1, in.title).bind(2, in.description).bind(3, in.categoryId).bind(4, in.recurrenceType);
  st.bind(5, in.scheduledDate).bind(6, times).bind(7, days).bind(8, in.intervalMinutes);
  st.bind(9, in.windowStart).bind(10, in.windowEnd).bind(11, in.gradientId).bind(12, in.enabled);
  st.bind(13, in.snoozeDuration);
}

}  // namespace

bool is_slug(std::string_view s) { return !s.empty() && s.size() <= 40 && slug_chars(s, false); }
bool is_slug_chars(std::string_view s) { return slug_chars(s, false); }
bool is_slug_with_digits(std::string_view s) { return !s.empty() && s.size() <= 40 && slug_chars(s, true); }

Result<Reminder> reminder_from_row(const Stmt& st) {
  RowReader r(st);
  Reminder m;
  m.id = r.integer(0);
  m.title = r.text(1);
  m.description = r.text(2);
  m.categoryId = r.opt_integer(3);
  m.recurrenceType = r.text(4);
  m.scheduledDate = r.opt_text(5);
  m.scheduledTimes = read_times(r.text(6));
  m.recurrenceDays = read_days(r.text(7));
  m.intervalMinutes = r.opt_integer(8);
  m.windowStart = r.opt_text(9);
  m.windowEnd = r.opt_text(10);
  m.gradientId = r.opt_text(11);
  m.enabled = r.flag(12);
  m.snoozeDuration = r.opt_integer(13);
  m.nextFireAt = r.opt_integer(14);
  m.lastFiredAt = r.opt_integer(15);
  m.createdAt = r.integer(16);
  m.updatedAt = r.integer(17);
  m.snoozedUntil = r.opt_integer(18);
  m.icon = r.opt_text(19);
  m.ringInQuiet = r.flag(20);
  if (r.failed()) return r.error();
  return m;
}

namespace detail {

Result<Stmt> prepare_reminder_query(sqlite3* db, std::string_view tail) {
  std::string sql = "SELECT ";
  sql += REMINDER_COLS;
  sql += tail;
  return Stmt::prepare(db, sql);
}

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

Result<std::vector<Reminder>> query_reminders(sqlite3* db, std::string_view tail) {
  return query_reminders(db, tail, [](Stmt&) {});
}

Result<std::vector<Reminder>> list_reminder_rows(sqlite3* db) {
  auto st = Stmt::prepare(db, std::string("SELECT ").append(kListingCols).append(kListingTail));
  if (!st) return std::move(st).take_error();
  return detail::collect_reminders(*st);
}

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
  for (Reminder& r : *list)
    if (auto it = snoozes->find(r.id); it != snoozes->end()) r.snoozedUntil = it->second;
  return list;
}

Result<std::optional<Reminder>> get_reminder(sqlite3* db, int64_t id) {
  auto list = query_reminders(db, " FROM reminders r WHERE r.id = ?1", [id](Stmt& st) { st.bind(1, id); });
  if (!list) return std::move(list).take_error();
  if (list->empty()) return std::optional<Reminder>();
  return std::optional<Reminder>(std::move(list->front()));
}

Result<int64_t> db_save_reminder(sqlite3* db, const ReminderInput& input, int64_t now) {
  ReminderInput in = input;
  if (auto refusal = check_input(in)) return err(std::move(*refusal));
  const std::string times = compact_list(in.scheduledTimes);
  const std::string days = compact_list(in.recurrenceDays);

  if (in.id) {
    auto st = Stmt::prepare(
        db,
        "UPDATE reminders SET title=?1, description=?2, category_id=?3, recurrence_type=?4, scheduled_date=?5,\n"
        "                         scheduled_times=?6, recurrence_days=?7, interval_minutes=?8, window_start=?9, "
        "window_end=?10,\n"
        "                         gradient_id=?11, enabled=?12, snooze_duration=?13, next_fire_at=NULL, "
        "last_fired_at=NULL, updated_at=?14, icon=?16, ring_in_quiet=?17 WHERE id=?15");
    if (!st) return std::move(st).take_error();
    bind_common(*st, in, times, days);
    st->bind(14, now).bind(15, *in.id).bind(16, in.icon).bind(17, in.ringInQuiet);
    if (auto r = st->run(); !r) return std::move(r).take_error();
    if (sqlite3_changes64(db) == 0) return err("That reminder no longer exists.");
    return *in.id;
  }

  auto st = Stmt::prepare(
      db,
      "INSERT INTO reminders (title, description, category_id, recurrence_type, scheduled_date, scheduled_times,\n"
      "                         recurrence_days, interval_minutes, window_start, window_end, gradient_id, enabled, "
      "snooze_duration,\n"
      "                         created_at, updated_at, icon, ring_in_quiet) VALUES "
      "(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?14,?15,?16)");
  if (!st) return std::move(st).take_error();
  bind_common(*st, in, times, days);
  st->bind(14, now).bind(15, in.icon).bind(16, in.ringInQuiet);
  if (auto r = st->run(); !r) return std::move(r).take_error();
  return static_cast<int64_t>(sqlite3_last_insert_rowid(db));
}

Status db_set_reminder_enabled(sqlite3* db, int64_t id, bool enabled, int64_t now) {
  {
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

Status set_fire_times(sqlite3* db, int64_t id, int64_t last_fired_at, std::optional<int64_t> next_fire_at) {
  auto st = Stmt::prepare(db, "UPDATE reminders SET last_fired_at=?1, next_fire_at=?2 WHERE id=?3");
  if (!st) return std::move(st).take_error();
  st->bind(1, last_fired_at).bind(2, next_fire_at).bind(3, id);
  return st->run();
}

}  // namespace ilvane
