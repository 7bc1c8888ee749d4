// export_data and import_data through the dispatcher, as a page calls them: at 1,000
// reminders and 100,000 history rows, and an import of a 64 MiB backup. Besides the
// time, each reports the growth of the process's peak resident memory during the run
// (peak_mib) against the size of the backup text (text_mib).
//
// Build with -DILVANE_BENCH=ON and run bench/ilvane_backup_bench by hand.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/dispatch.h"
#include "db/backup_format.h"
#include "db/data_store.h"
#include "db/database.h"
#include "db/reminder_store.h"
#include "db/seed.h"
#include "db/settings.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_shell.h"
#include "state/app_state.h"

namespace {

using namespace ilvane;
namespace fs = std::filesystem;

constexpr int64_t kNow = 1795172400;

// Resident memory in kB: the current figure and the peak since the last reset.
long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return 0;
}
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Program {
  Program() : clock(static_cast<double>(kNow)) {
    dir = fs::temp_directory_path() / ("ilvane-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto db = open_database((dir / "ilvane.db").string());
    if (!db || !seed_defaults(db->get(), kNow)) throw std::runtime_error("database");
    st = std::make_unique<AppState>(dir, std::move(*db), Settings{});
    shell.set_user_dir(UserDir::Downloads, dir.string());
    shell.set_command_handler([this](const Invocation& inv) { return dispatch_command(App{*st, shell, clock}, inv); });
  }
  ~Program() { fs::remove_all(dir); }

  // 1,000 reminders and `history` rows spread over their past occurrences.
  void fill(int reminders, int history) {
    auto db = st->db.lock();
    auto tx = Transaction::begin(db->get());
    for (int i = 0; i < reminders; ++i) {
      ReminderInput in;
      in.title = "Reminder " + std::to_string(i);
      in.recurrenceType = i % 2 ? "daily" : "interval";
      if (i % 2)
        in.scheduledTimes = {"09:00", "17:30"};
      else
        in.intervalMinutes = 60;
      if (!db_save_reminder(db->get(), in, kNow - 86400 * 400)) throw std::runtime_error("reminder");
    }
    auto ins = Stmt::prepare(db->get(),
                             "INSERT INTO reminder_history (reminder_id, title, scheduled_at, displayed_at, acted_at, "
                             "snooze_count, status) VALUES (?1, 'Reminder', ?2, ?2, ?2, 0, 'done')");
    for (int i = 0; i < history; ++i) {
      ins->reset().bind(1, int64_t{9 + i % reminders}).bind(2, kNow - int64_t{i} * 300);
      if (!ins->run()) throw std::runtime_error("history");
    }
    if (!tx->commit()) throw std::runtime_error("commit");
  }

  FakeShell::Answer call(const std::string& name, const std::string& args = "{}") {
    auto a = *shell.invoke("main", name, args);
    if (!a.ok) throw std::runtime_error(name + ": " + a.value);
    shell.clear_records();
    return a;
  }

  std::string export_text() { return read_whole(nlohmann::json::parse(call("export_data").value).get<std::string>()); }
  static std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir;
  FakeShell shell;
  FakeClock clock;
  std::unique_ptr<AppState> st;
};

void report_peak(benchmark::State& state, long rss_before_kb, size_t text_bytes) {
  state.counters["peak_mib"] = static_cast<double>(status_kb("VmHWM") - rss_before_kb) / 1024.0;
  state.counters["text_mib"] = static_cast<double>(text_bytes) / (1024.0 * 1024.0);
}

void BM_Export(benchmark::State& state) {
  Program p;
  p.fill(1000, 100'000);
  size_t bytes = 0;
  reset_peak();
  const long before = status_kb("VmRSS");
  for (auto _ : state) {
    auto a = p.call("export_data");
    benchmark::DoNotOptimize(a);
  }
  bytes = p.export_text().size();
  report_peak(state, before, bytes);
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
  Program p;
  p.fill(1000, 100'000);
  const std::string text = p.export_text();
  const std::string args = nlohmann::json{{"json", text}}.dump();
  reset_peak();
  const long before = status_kb("VmRSS");
  for (auto _ : state) {
    auto a = p.call("import_data", args);
    benchmark::DoNotOptimize(a);
  }
  report_peak(state, before, text.size());
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

// A backup of exactly 64 MiB for the 1,000 reminders of `p`: its history as long as
// the limit allows, then padding.
std::string backup_of_64_mib(Program& p, size_t& rows) {
  const std::string empty = p.export_text();
  BackupData data;
  {
    auto parsed = parse_backup_text(empty);
    auto checked = check_backup(std::move(*parsed));
    data = std::move(*checked);
  }
  // Measured with the longest figures the rows below will have.
  HistoryEntry h{999'999, 1008, "Reminder 0", kNow, kNow, kNow, std::nullopt, 0, "done"};
  data.history.push_back(h);
  const size_t per_entry = write_backup_text(data, kNow).size() - empty.size();
  rows = (kMaxBackupBytes - empty.size()) / per_entry;
  data.history.clear();
  for (size_t i = 0; i < rows; ++i) {
    h.id = static_cast<int64_t>(i) + 1;
    h.reminderId = 9 + static_cast<int64_t>(i % 1000);
    h.scheduledAt = kNow - static_cast<int64_t>(i) * 60;
    data.history.push_back(h);
  }
  std::string text = write_backup_text(data, kNow);
  if (text.size() > kMaxBackupBytes) throw std::runtime_error("backup text too long");
  text.resize(kMaxBackupBytes, ' ');
  return text;
}

// As the page sends it: the text inside the command's JSON arguments.
void BM_Import64MiB(benchmark::State& state) {
  Program p;
  p.fill(1000, 0);
  size_t rows = 0;
  std::string args;
  {
    const std::string text = backup_of_64_mib(p, rows);
    args = nlohmann::json{{"json", text}}.dump();
  }
  reset_peak();
  const long before = status_kb("VmRSS");
  for (auto _ : state) {
    auto a = p.call("import_data", args);
    benchmark::DoNotOptimize(a);
  }
  state.counters["history_rows"] = static_cast<double>(rows);
  report_peak(state, before, kMaxBackupBytes);
}
BENCHMARK(BM_Import64MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import alone, from the text to the committed tables, without the command's
// argument handling.
void BM_Import64MiBStore(benchmark::State& state) {
  Program p;
  p.fill(1000, 0);
  size_t rows = 0;
  const std::string text = backup_of_64_mib(p, rows);
  reset_peak();
  const long before = status_kb("VmRSS");
  for (auto _ : state) {
    auto parsed = parse_backup_text(text);
    auto db = p.st->db.lock();
    auto imported = import_backup(db->get(), std::move(*parsed), kNow);
    if (!imported) throw std::runtime_error(imported.error());
  }
  state.counters["history_rows"] = static_cast<double>(rows);
  report_peak(state, before, text.size());
}
BENCHMARK(BM_Import64MiBStore)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
