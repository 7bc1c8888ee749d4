// ilvane-dispatch --data-dir DIR [--now SECONDS]
//
// Runs the program's start-up, dispatcher and stores on a data folder with an in-memory
// shell and a clock that moves only when told, reading JSON requests from stdin (see
// driver.h). A development tool for end-to-end tests, benchmarks and page tests.

#include <glib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dispatch/driver.h"
#include "lib/startup.h"
#include "notify/dnd.h"

namespace {

// A desktop whose notification banners can be switched, kept in memory, so the
// do-not-disturb commands run their whole course without touching the real desktop.
class MemoryBanners : public ilvane::BannerSwitch {
 public:
  bool supported() override { return true; }
  ilvane::Result<bool> banners_shown() override { return shown_.load(); }
  ilvane::Status show_banners(bool shown) override {
    shown_ = shown;
    return {};
  }

 private:
  std::atomic<bool> shown_{true};
};

int print_usage(const char* why) {
  std::fprintf(stderr, "ilvane-dispatch: %s\nusage: ilvane-dispatch --data-dir DIR [--now SECONDS]\n", why);
  return 2;
}

bool read_seconds(const char* text, double& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text, &end);
  // The clock counts milliseconds in 64 bits.
  return errno == 0 && end != text && *end == '\0' && std::isfinite(out) &&
         std::fabs(out * 1000.0) < 9223372036854775808.0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ilvane;
  std::string data_dir;
  std::optional<double> now;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--data-dir" && i + 1 < argc) {
      data_dir = argv[++i];
    } else if (a == "--now" && i + 1 < argc) {
      double s = 0;
      if (!read_seconds(argv[++i], s)) return print_usage("--now needs a number of seconds");
      now = s;
    } else {
      return print_usage(("unknown argument " + a).c_str());
    }
  }
  if (data_dir.empty()) return print_usage("--data-dir is required");
  if (!now) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    now = static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
  }

  install_dnd_switch(std::make_shared<DndSwitch>(std::make_unique<MemoryBanners>()));
  FakeClock clock(*now);
  FakeShell shell;
  // The person's folders as the desktop program finds them (XDG user directories).
  for (auto [which, dir] : {std::pair{UserDir::Downloads, G_USER_DIRECTORY_DOWNLOAD},
                            std::pair{UserDir::Documents, G_USER_DIRECTORY_DOCUMENTS}})
    if (const gchar* path = g_get_user_special_dir(dir)) shell.set_user_dir(which, std::string(path));

  StartupOptions options;
  options.data_dir = data_dir;
  options.version = ILVANE_VERSION;
  options.args.assign(argv, argv + argc);
  options.now = clock.now_seconds();
  auto started = start_app_state(options);
  if (!started) {
    std::fprintf(stderr, "%s\n", setup_failure_text(started.error()).c_str());
    return 1;
  }
  AppState& st = *started->state;

  // The windows the desktop program creates at start: the main window (shown unless
  // the start is minimized), the pop-up and the timer, both hidden.
  WindowDesc main_window{.label = "main", .page = "index.html", .title = "Ilvane"};
  main_window.visible = !started->minimized;
  (void)shell.create_window(main_window);
  WindowDesc notify_window{.label = "notify", .page = "notify.html", .title = "Ilvane"};
  notify_window.visible = false;
  (void)shell.create_window(notify_window);
  WindowDesc timer_window{.label = "timer", .page = "timer.html", .title = "Ilvane"};
  timer_window.visible = false;
  (void)shell.create_window(timer_window);

  driver::Driver drv(st, shell, clock);

  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    for (const auto& out : drv.handle_line(line)) {
      std::cout << out << '\n';
    }
    std::cout.flush();
  }

  exit_cleanup(&st);
  std::cout.flush();
  std::fflush(nullptr);
  // Worker threads may still hold the shared state; end without running destructors.
  _exit(0);
}
