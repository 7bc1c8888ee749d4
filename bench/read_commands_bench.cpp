// The read commands the pages call most, through the headless driver, on data folders
// shaped like a year of use: reminders of all four kinds (a quarter of them interval
// reminders) and history rows spread over the last year with the usual mix of statuses.
//
// Sizes: 30 reminders with 20,000 history rows, 1,000 with 100,000, and 1,000 with
// 1,000,000. Each benchmark is named size/command and reports its median over three
// repetitions, as the time a reply takes and as the driver's CPU time per request
// (driver_cpu_ms, steadier while other work shares the machine); pick sizes with
// --benchmark_filter (e.g. '^1000x100k/').
//
// Besides the commands: the first scheduler pass on a folder left with 10,000 snoozed
// rows whose snooze has run out, spread over the year (size/first_pass); the cost of a
// card's history writes, shown then done, in the program's own process
// (size/history_write); and the building of the history indexes on a file that has none
// yet, with the file's size before and after (size/build_history_indexes).
//
// Build with -DILVANE_BENCH=ON and run bench/ilvane_read_commands_bench by hand. With
// ILVANE_BENCH_KEEP set, the seeded folders are left in place (their paths go to stderr),
// for running ilvane-dispatch on them under a profiler.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "db/database.h"
#include "db/delivery_store.h"
#include "db/history_store.h"
#include "db/records.h"
#include "db/reminder_store.h"
#include "db/settings.h"
#include "dispatch_driver.h"
#include "schedule/rules.h"
#include "schedule/slots.h"
#include "time/local_time.h"

namespace ilvane::bench {
namespace {

constexpr const char* kNowText = "1795172400";  // Friday 2026-11-20 12:00 Europe/Berlin
constexpr int64_t kNow = 1795172400;
constexpr int kYear = 365;
constexpr int kCategories = 6;

void must(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "bench setup failed: %s\n", what.c_str());
    std::exit(1);
  }
}
void must(const Status& s) { must(s.ok(), s.ok() ? "" : s.error()); }

std::string hhmm(int minutes) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
  return buf;
}

template <class T>
std::string json_list(const std::vector<T>& items, bool quoted) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    if (quoted) out += '"';
    if constexpr (std::is_same_v<T, std::string>)
      out += items[i];
    else
      out += std::to_string(items[i]);
    if (quoted) out += '"';
  }
  return out + "]";
}

// One reminder of kind i % 4: interval, daily, weekly, once; made and last changed at
// some point in the year before the first history day, a tenth of them changed lately.
Reminder make_reminder(int i, const Date& today, std::mt19937_64& rng) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Reminder r;
  r.id = i + 1;
  r.title = "Reminder " + std::to_string(i % 97);
  r.enabled = pick(0, 9) != 0;
  if (pick(0, 4) != 0) r.categoryId = pick(1, kCategories);
  if (pick(0, 2) == 0) r.gradientId = "cosmic-blue";
  if (pick(0, 2) == 0) r.icon = "droplet";
  if (pick(0, 3) == 0) r.snoozeDuration = 5 * pick(1, 6);
  auto times = [&](int n) {
    std::vector<std::string> t;
    for (int k = 0; k < n; ++k) t.push_back(hhmm(5 * pick(6 * 12, 22 * 12 - 1)));
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    return t;
  };
  switch (i % 4) {
    case 0: {
      static const int kSteps[] = {15, 20, 30, 45, 60, 90, 120};
      r.recurrenceType = "interval";
      r.intervalMinutes = kSteps[pick(0, 6)];
      if (pick(0, 1) == 0) {  // else the working hours apply
        r.windowStart = hhmm(60 * pick(6, 10));
        r.windowEnd = hhmm(60 * pick(16, 22));
      }
      break;
    }
    case 1:
      r.recurrenceType = "daily";
      r.scheduledTimes = times(pick(1, 3));
      break;
    case 2:
      r.recurrenceType = "weekly";
      r.scheduledTimes = times(pick(1, 2));
      for (uint8_t d = 0; d < 7; ++d)
        if (pick(0, 2) == 0) r.recurrenceDays.push_back(d);
      if (r.recurrenceDays.empty()) r.recurrenceDays.push_back(static_cast<uint8_t>(pick(0, 6)));
      break;
    default:
      r.recurrenceType = "once";
      r.scheduledDate = format_date(today.plus_days(pick(-kYear + 5, 60)));
      r.scheduledTimes = times(pick(1, 2));
  }
  r.createdAt = kNow - int64_t{86400} * (kYear + pick(2, 300));
  r.updatedAt = pick(0, 9) == 0 ? kNow - int64_t{86400} * pick(1, 30) : r.createdAt;
  return r;
}

struct Occurrence {
  std::optional<int64_t> reminder;
  int64_t at;
};

// Every slot of every reminder from a year ago up to now, in time order.
std::vector<Occurrence> past_slots(const std::vector<Reminder>& reminders, const Date& today) {
  const Settings settings;
  std::vector<Occurrence> out;
  for (const Reminder& r : reminders) {
    auto rule = rule_from_reminder(r, settings);
    if (!rule) continue;
    for (int d = -kYear; d <= 0; ++d)
      for (const auto& slot : day_slots(*rule, today.plus_days(d)))
        if (slot.seconds <= kNow) out.push_back({r.id, slot.seconds});
  }
  return out;
}

// Writes a data folder's database directly, so a million rows take seconds, not hours.
void seed(const fs::path& dir, int reminder_count, int history_rows, int left_over_snoozes) {
  std::mt19937_64 rng(20261120u + static_cast<unsigned>(reminder_count) * 7919u + static_cast<unsigned>(history_rows));
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto opened = open_database((dir / "ilvane.db").string());
  must(opened.ok(), opened.ok() ? "" : opened.error());
  Database db = std::move(*opened);
  auto tx = Transaction::begin(db);
  must(tx.ok(), "begin");
  const Date today = local_from_timestamp(kNow)->date;

  for (int c = 1; c <= kCategories; ++c) {
    auto st = Stmt::prepare(db,
                            "INSERT INTO categories (id, name, icon, gradient_id, builtin, sort_order, created_at) "
                            "VALUES (?1, ?2, 'heart', 'lilac', 1, ?1, ?3)");
    must(st.ok(), "prepare categories");
    st->bind(1, int64_t{c}).bind(2, "Type " + std::to_string(c)).bind(3, kNow - int64_t{86400} * (kYear + 400));
    must(st->run());
  }

  std::vector<Reminder> reminders;
  auto ins = Stmt::prepare(db,
                           "INSERT INTO reminders (id, title, category_id, recurrence_type, scheduled_date, "
                           "scheduled_times, recurrence_days, interval_minutes, window_start, window_end, gradient_id, "
                           "enabled, snooze_duration, created_at, updated_at, icon) "
                           "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16)");
  must(ins.ok(), "prepare reminders");
  for (int i = 0; i < reminder_count; ++i) {
    Reminder r = make_reminder(i, today, rng);
    ins->reset();
    ins->bind(1, r.id).bind(2, r.title).bind(3, r.categoryId).bind(4, r.recurrenceType).bind(5, r.scheduledDate);
    ins->bind(6, json_list(r.scheduledTimes, true)).bind(7, json_list(r.recurrenceDays, false));
    ins->bind(8, r.intervalMinutes).bind(9, r.windowStart).bind(10, r.windowEnd).bind(11, r.gradientId);
    ins->bind(12, r.enabled).bind(13, r.snoozeDuration).bind(14, r.createdAt).bind(15, r.updatedAt).bind(16, r.icon);
    must(ins->run());
    reminders.push_back(std::move(r));
  }

  // A year of occurrences, thinned out evenly to the row count; one row in thirty
  // belongs to a reminder deleted since.
  std::vector<Occurrence> slots = past_slots(reminders, today);
  std::shuffle(slots.begin(), slots.end(), rng);
  const size_t deleted = static_cast<size_t>(history_rows / 30);
  must(slots.size() + deleted >= static_cast<size_t>(history_rows), "too few slots for the history rows");
  slots.resize(static_cast<size_t>(history_rows) - deleted);
  for (size_t k = 0; k < deleted; ++k) slots.push_back({std::nullopt, kNow - pick(60, kYear * 86400)});
  std::sort(slots.begin(), slots.end(), [](const Occurrence& a, const Occurrence& b) { return a.at < b.at; });

  std::map<int64_t, const Reminder*> by_id;
  for (const auto& r : reminders) by_id[r.id] = &r;
  auto hist = Stmt::prepare(db,
                            "INSERT INTO reminder_history (reminder_id, category_id, title, scheduled_at, "
                            "displayed_at, acted_at, snoozed_until, snooze_count, status) "
                            "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9)");
  must(hist.ok(), "prepare history");
  // Out of 100: done 60, dismissed 14, missed 12, suppressed 6, shown 4, snoozed 3, queued 1
  // (the last three only in the last hours, below).
  static const std::pair<int, const char*> kMix[] = {{60, "done"},       {74, "dismissed"}, {86, "missed"},
                                                     {92, "suppressed"}, {96, "shown"},     {99, "snoozed"},
                                                     {100, "queued"}};
  for (const auto& o : slots) {
    const int roll = pick(0, 99);
    std::string status;
    for (const auto& [upto, text] : kMix)
      if (roll < upto) {
        status = text;
        break;
      }
    int64_t snoozes = 0;
    // Rows wait as snoozed, shown or queued only for hours: a snooze that comes due is
    // queued again, and each start turns what the last run left shown or queued into
    // missed. So older snoozed rows were snoozed and then done, older waiting ones missed.
    if (status == "snoozed") {
      snoozes = pick(1, 3);
      if (o.at < kNow - 3 * 3600) status = "done";
    }
    if ((status == "shown" || status == "queued") && o.at < kNow - 3 * 3600) status = "missed";
    const bool seen = status != "suppressed" && status != "queued";
    const bool answered = seen && status != "shown";
    const int64_t acted = o.at + pick(5, 3 * 3600);
    if (answered && snoozes == 0 && pick(0, 6) == 0) snoozes = pick(1, 3);
    const Reminder* r = o.reminder ? by_id[*o.reminder] : nullptr;
    hist->reset();
    hist->bind(1, o.reminder).bind(2, r ? r->categoryId : std::optional<int64_t>(pick(1, kCategories)));
    hist->bind(3, r ? r->title : "Gone " + std::to_string(pick(0, 9))).bind(4, o.at);
    hist->bind(5, seen ? std::optional<int64_t>(o.at + pick(0, 3)) : std::nullopt);
    hist->bind(6, answered ? std::optional<int64_t>(acted) : std::nullopt);
    hist->bind(7, status == "snoozed" ? std::optional<int64_t>(acted + 600) : std::nullopt);
    hist->bind(8, snoozes).bind(9, status);
    must(hist->run());
  }

  // A folder left alone for a long time: snoozes that ran out long ago and were never
  // brought back, on rows picked over the whole year.
  if (left_over_snoozes > 0) {
    auto snooze = Stmt::prepare(db,
                                "UPDATE reminder_history SET status = 'snoozed', snooze_count = snooze_count + 1, "
                                "snoozed_until = COALESCE(acted_at, scheduled_at) + 600 WHERE id IN "
                                "(SELECT id FROM reminder_history WHERE reminder_id IS NOT NULL AND scheduled_at < ?1 "
                                "ORDER BY (id * 2654435761) % 1000003 LIMIT ?2)");
    must(snooze.ok(), "prepare snoozes");
    snooze->bind(1, kNow - 3600).bind(2, int64_t{left_over_snoozes});
    must(snooze->run());
  }

  // Focus work on most days: a few phases each, most of them completed.
  auto focus = Stmt::prepare(db,
                             "INSERT INTO focus_sessions (kind, started_at, ended_at, planned_minutes, completed) "
                             "VALUES (?1,?2,?3,?4,?5)");
  must(focus.ok(), "prepare focus");
  for (int d = -kYear; d <= 0; ++d) {
    if (pick(0, 9) < 3) continue;
    int64_t at = resolve_local(today.plus_days(d), TimeOfDay::hm(pick(8, 10), 0)).seconds;
    for (int k = pick(1, 6); k > 0 && at + 1500 < kNow; --k) {
      const bool is_focus = k % 2 == 1;
      const int64_t planned = is_focus ? 25 : 5;
      focus->reset();
      focus->bind(1, is_focus ? "focus" : (k == 4 ? "long_break" : "short_break")).bind(2, at);
      focus->bind(3, at + planned * 60 - pick(0, 30)).bind(4, planned).bind(5, pick(0, 4) != 0);
      must(focus->run());
      at += planned * 60 + pick(0, 600);
    }
  }
  must(tx->commit());
}

// A seeded data folder and a driver running on it, past its start-up.
struct Folder {
  Folder(int reminders, int history, int left_over_snoozes = 0) {
    setenv("TZ", "Europe/Berlin", 1);
    dir =
        fs::temp_directory_path() / ("ilvane-read-bench-" + std::to_string(getpid()) + "-" + std::to_string(reminders) +
                                     "-" + std::to_string(history) + "-" + std::to_string(left_over_snoozes));
    fs::remove_all(dir);
    fs::create_directories(dir);
    seed(dir, reminders, history, left_over_snoozes);
    driver = std::make_unique<Driver>(dir, kNowText);
    driver->request(R"({"cmd":"list_reminders"})");
  }
  ~Folder() {
    driver.reset();
    // A profiler wants the seeded folder to run the driver on by itself.
    if (std::getenv("ILVANE_BENCH_KEEP"))
      std::fprintf(stderr, "kept %s\n", dir.c_str());
    else
      fs::remove_all(dir);
  }
  fs::path dir;
  std::unique_ptr<Driver> driver;
};

struct Size {
  const char* name;
  int reminders;
  int history;
};
constexpr Size kSizes[] = {{"30x20k", 30, 20000}, {"1000x100k", 1000, 100000}, {"1000x1M", 1000, 1000000}};
constexpr int kLeftOverSnoozes = 10000;

Folder& folder(const Size& size) {
  static std::map<std::string, std::unique_ptr<Folder>> folders;
  auto& f = folders[size.name];
  if (!f) f = std::make_unique<Folder>(size.reminders, size.history);
  return *f;
}

struct Command {
  const char* name;
  const char* line;
};
// The calendar asks for 42 days from the first date its month grid shows.
constexpr Command kCommands[] = {
    {"agenda_range_42", R"({"cmd":"agenda_range","args":{"start":"2026-10-26","days":42}})"},
    {"list_reminders", R"({"cmd":"list_reminders"})"},
    {"agenda_today", R"({"cmd":"agenda_today"})"},
    {"get_stats_7", R"({"cmd":"get_stats","args":{"days":7}})"},
    {"get_stats_60", R"({"cmd":"get_stats","args":{"days":60}})"},
    {"journey", R"({"cmd":"journey"})"},
    {"recent_history_200", R"({"cmd":"recent_history","args":{"limit":200}})"},
};

const bool kRegistered = [] {
  for (const Size& size : kSizes)
    for (const Command& command : kCommands)
      benchmark::RegisterBenchmark((std::string(size.name) + "/" + command.name).c_str(),
                                   [size, command](benchmark::State& state) {
                                     Driver& driver = *folder(size).driver;
                                     const std::string line = command.line;
                                     const int64_t cpu = driver.cpu_ns();
                                     for (auto _ : state) benchmark::DoNotOptimize(driver.request(line));
                                     state.counters["driver_cpu_ms"] = static_cast<double>(driver.cpu_ns() - cpu) /
                                                                       1e6 / static_cast<double>(state.iterations());
                                   })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(0.2)
          ->Repetitions(3)
          ->DisplayAggregatesOnly(true);
  return true;
}();

// A copy of a seeded folder's database in a folder of its own, for benchmarks that
// change it. The folder's driver is between requests, so the file and its log agree.
struct Scratch {
  explicit Scratch(const fs::path& from) {
    dir = fs::temp_directory_path() / ("ilvane-read-bench-scratch-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(from / "ilvane.db", dir / "ilvane.db");
    if (fs::exists(from / "ilvane.db-wal")) fs::copy_file(from / "ilvane.db-wal", dir / "ilvane.db-wal");
  }
  ~Scratch() { fs::remove_all(dir); }
  fs::path db() const { return dir / "ilvane.db"; }
  fs::path dir;
};

// The folder of the read commands, or one seeded with left-over snoozes whose driver
// has gone through its start-up and stopped.
const fs::path& template_of(const Size& size, int left_over_snoozes) {
  if (left_over_snoozes == 0) return folder(size).dir;
  static std::map<std::string, std::unique_ptr<Folder>> folders;
  auto& f = folders[size.name];
  if (!f) {
    f = std::make_unique<Folder>(size.reminders, size.history, left_over_snoozes);
    f->driver.reset();
  }
  return f->dir;
}

void first_pass(benchmark::State& state, const Size& size) {
  const fs::path& from = template_of(size, kLeftOverSnoozes);
  double cpu_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scratch = std::make_unique<Scratch>(from);
    auto driver = std::make_unique<Driver>(scratch->dir, kNowText);
    driver->request(R"({"cmd":"list_reminders"})");
    const int64_t cpu = driver->cpu_ns();
    state.ResumeTiming();
    driver->request(R"({"pass":true})");
    state.PauseTiming();
    cpu_ms += static_cast<double>(driver->cpu_ns() - cpu) / 1e6;
    driver.reset();
    scratch.reset();
    state.ResumeTiming();
  }
  state.counters["driver_cpu_ms"] = cpu_ms / static_cast<double>(state.iterations());
}

// A card's rows as the program writes them: the occurrence recorded, shown, then done.
void history_write(benchmark::State& state, const Size& size) {
  Scratch scratch(template_of(size, 0));
  auto opened = open_database(scratch.db().string());
  must(opened.ok(), opened.ok() ? "" : opened.error());
  Database db = std::move(*opened);
  auto reminder = get_reminder(db, 1);
  must(reminder.ok() && *reminder, "reminder 1");
  int64_t due = kNow + 86400;
  for (auto _ : state) {
    due += 60;
    auto id = insert_history(db, **reminder, due, HistoryStatus::Queued);
    must(id.ok() && *id, "insert");
    must(mark_history_shown(db, **id, due + 1));
    auto closed = close_card_row(db, CardRow{**id, (*reminder)->id, due}, HistoryStatus::Done, due + 30);
    must(closed.ok() && *closed, "done");
  }
}

const bool kRegisteredWrites = [] {
  for (const Size& size : kSizes) {
    if (size.reminders < 1000) continue;
    benchmark::RegisterBenchmark((std::string(size.name) + "/first_pass").c_str(),
                                 [size](benchmark::State& state) { first_pass(state, size); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true);
    benchmark::RegisterBenchmark((std::string(size.name) + "/history_write").c_str(),
                                 [size](benchmark::State& state) { history_write(state, size); })
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.5)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true);
  }
  return true;
}();

// BEGIN indexes-only: needs the history indexes' own operations.
// A file as an earlier build left it: the same rows, no history indexes, packed.
void build_history_indexes_bench(benchmark::State& state, const Size& size) {
  const fs::path& from = template_of(size, 0);
  double without = 0, with = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Scratch scratch(from);
    {
      sqlite3* raw = nullptr;
      must(sqlite3_open(scratch.db().c_str(), &raw) == SQLITE_OK, "open scratch");
      Database db(raw);
      must(exec_batch(db,
                      "DROP INDEX IF EXISTS idx_history_day; DROP INDEX IF EXISTS idx_history_snoozed; "
                      "DROP INDEX IF EXISTS idx_history_answered; DROP INDEX IF EXISTS idx_history_titles; "
                      "VACUUM; PRAGMA wal_checkpoint(TRUNCATE);"));
    }
    without = static_cast<double>(fs::file_size(scratch.db()));
    state.ResumeTiming();
    auto opened = open_database(scratch.db().string());
    must(opened.ok(), "open");
    auto missing = history_indexes_missing(*opened);
    if (missing.ok() && *missing) must(build_history_indexes(scratch.db().string()));
    state.PauseTiming();
    checkpoint(*opened);
    with = static_cast<double>(fs::file_size(scratch.db()));
    state.ResumeTiming();
  }
  state.counters["file_mb_without"] = without / 1e6;
  state.counters["file_mb_with"] = with / 1e6;
}

const bool kRegisteredIndexes = [] {
  for (const Size& size : kSizes) {
    if (size.reminders < 1000) continue;
    benchmark::RegisterBenchmark((std::string(size.name) + "/build_history_indexes").c_str(),
                                 [size](benchmark::State& state) { build_history_indexes_bench(state, size); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true);
  }
  return true;
}();
// END indexes-only

}  // namespace
}  // namespace ilvane::bench
