// Replies per second through the headless driver (a separate process fed JSON lines
// over a pipe, as page tests use it) for list_reminders and agenda_today at 1,000
// reminders. The driver is found beside the build tree's tools, or at $ILVANE_DISPATCH.
//
// Build with -DILVANE_BENCH=ON and run bench/ilvane_dispatch_bench by hand.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr const char* kNow = "1795172400";  // 2026-11-20 12:00 Europe/Berlin

fs::path driver_path() {
  if (const char* p = std::getenv("ILVANE_DISPATCH")) return p;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/dispatch/ilvane-dispatch";
}

class Driver {
 public:
  explicit Driver(const fs::path& dir) {
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const std::string bin = driver_path().string(), d = dir.string();
    setenv("TZ", "Europe/Berlin", 1);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      execl(bin.c_str(), bin.c_str(), "--data-dir", d.c_str(), "--now", kNow, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    in_ = fdopen(to_child[1], "w");
    out_ = fdopen(from_child[0], "r");
    signal(SIGPIPE, SIG_IGN);
  }
  ~Driver() {
    fclose(in_);
    char buf[4096];
    while (fgets(buf, sizeof buf, out_)) {
    }
    fclose(out_);
    free(buf_);
    waitpid(pid_, nullptr, 0);
  }

  // Sends a request and reads lines up to its reply; returns the reply's length.
  size_t request(const std::string& req) {
    fputs(req.c_str(), in_);
    fputc('\n', in_);
    fflush(in_);
    std::string_view line;
    for (;;) {
      const ssize_t n = getline(&buf_, &cap_, out_);
      if (n <= 0) throw std::runtime_error("driver ended");
      line = std::string_view(buf_, static_cast<size_t>(n));
      if (line.rfind("{\"event\"", 0) != 0) break;
    }
    if (line.rfind("{\"ok\":true", 0) != 0) throw std::runtime_error("driver refused: " + std::string(line));
    return line.size();
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  char* buf_ = nullptr;
  size_t cap_ = 0;
};

// A driver on a data folder holding 1,000 enabled reminders of every kind.
struct Loaded {
  Loaded() : dir(fs::temp_directory_path() / ("ilvane-dispatch-bench-" + std::to_string(getpid()))) {
    fs::create_directories(dir);
    driver = std::make_unique<Driver>(dir);
    for (int i = 0; i < 1000; ++i) {
      std::string in;
      const std::string title = "\"title\":\"Reminder " + std::to_string(i) + "\"";
      switch (i % 4) {
        case 0: in = title + R"(,"recurrenceType":"interval","intervalMinutes":)" + std::to_string(30 + i % 90); break;
        case 1: in = title + R"(,"recurrenceType":"daily","scheduledTimes":["08:00","13:30","19:45"])"; break;
        case 2: in = title + R"(,"recurrenceType":"weekly","scheduledTimes":["09:15"],"recurrenceDays":[0,2,4])"; break;
        default: in = title + R"(,"recurrenceType":"once","scheduledDate":"2026-11-21","scheduledTimes":["10:00"])";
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
  state.counters["replies/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_ListReminders(benchmark::State& state) { run(state, R"({"cmd":"list_reminders"})"); }
void BM_AgendaToday(benchmark::State& state) { run(state, R"({"cmd":"agenda_today"})"); }

// The work happens in the driver process, so rates are per wall-clock second.
BENCHMARK(BM_ListReminders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AgendaToday)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
