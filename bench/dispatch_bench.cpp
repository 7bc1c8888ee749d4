// Replies per second through the headless driver (a separate process fed JSON lines
// over a pipe, as page tests use it) for list_reminders and agenda_today at 1,000
// reminders. The driver is found beside the build tree's tools, or at $ILVANE_DISPATCH.
//
// Build with -DILVANE_BENCH=ON and run bench/ilvane_dispatch_bench by hand.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "dispatch_driver.h"

namespace {

namespace fs = std::filesystem;
using ilvane::bench::Driver;

constexpr const char* kNow = "1795172400";  // 2026-11-20 12:00 Europe/Berlin

// A driver on a data folder holding 1,000 enabled reminders of every kind.
struct Loaded {
  Loaded() : dir(fs::temp_directory_path() / ("ilvane-dispatch-bench-" + std::to_string(getpid()))) {
    fs::create_directories(dir);
    driver = std::make_unique<Driver>(dir, kNow);
    for (int i = 0; i < 1000; ++i) {
      std::string in;
      const std::string title = "\"title\":\"Reminder " + std::to_string(i) + "\"";
      switch (i % 4) {
        case 0:
          in = title + R"(,"recurrenceType":"interval","intervalMinutes":)" + std::to_string(30 + i % 90);
          break;
        case 1:
          in = title + R"(,"recurrenceType":"daily","scheduledTimes":["08:00","13:30","19:45"])";
          break;
        case 2:
          in = title + R"(,"recurrenceType":"weekly","scheduledTimes":["09:15"],"recurrenceDays":[0,2,4])";
          break;
        default:
          in = title + R"(,"recurrenceType":"once","scheduledDate":"2026-11-21","scheduledTimes":["10:00"])";
      }
      driver->request(R"({"cmd":"save_reminder","args":{"input":{)" + in + "}}}");
    }
  }
  ~Loaded() {
    driver.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::unique_ptr<Driver> driver;
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

void run(benchmark::State& state, const std::string& line) {
  auto& l = loaded();
  size_t bytes = 0;
  for (auto _ : state) bytes += l.driver->request(line);
  state.counters["replies/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_ListReminders(benchmark::State& state) { run(state, R"({"cmd":"list_reminders"})"); }
void BM_AgendaToday(benchmark::State& state) { run(state, R"({"cmd":"agenda_today"})"); }

// The work happens in the driver process, so rates are per wall-clock second.
BENCHMARK(BM_ListReminders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AgendaToday)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
