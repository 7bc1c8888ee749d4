// ilvane-dispatch --data-dir DIR [--now SECONDS]
//
// Runs the program's start-up, dispatcher and stores on a data folder with an in-memory
// shell and a clock that moves only when told, reading JSON requests from stdin (see
// driver.h). A development tool for end-to-end tests, benchmarks and page tests.

#include <glib.h>
#include <unistd.h>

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

#include "config/app_config.h"
#include "desktop/desktop.h"
#include "desktop/startup.h"
#include "dispatch/driver.h"
#include "focus/dnd.h"
#include "platform/fake/fake_banners.h"

namespace {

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

  FakeClock clock(*now);
  FakeShell shell;
  // The person's folders as the desktop program finds them (XDG user directories).
  for (auto [which, dir] : {std::pair{UserDir::Downloads, G_USER_DIRECTORY_DOWNLOAD},
                            std::pair{UserDir::Documents, G_USER_DIRECTORY_DOCUMENTS}})
    if (const gchar* path = g_get_user_special_dir(dir)) shell.set_user_dir(which, std::string(path));

  // The program's own start-up with its threads left out, on the in-memory shell.
  Desktop desktop(shell, clock);
  desktop.register_handlers();
  for (const auto& desc : config::windows()) {
    if (auto made = shell.create_window(desc); !made) {
      std::fprintf(stderr, "%s\n", made.error().c_str());
      return 1;
    }
  }
  Desktop::Options options;
  options.data_dir = data_dir;
  options.args.assign(argv, argv + argc);
  // The usage hooks as the program registers them, without their hourly thread; a
  // development tool never posts anywhere.
  options.usage_poster = [](std::string, std::string) {};
  options.start_threads = false;
  // Banners kept in memory, so the do-not-disturb commands run their whole course
  // without touching the real desktop.
  options.dnd_switch =
      std::make_shared<DndSwitch>(std::make_unique<FakeBanners>(std::make_shared<FakeBanners::State>()));
  if (auto ready = desktop.setup_app(options); !ready) {
    std::fprintf(stderr, "%s\n", setup_failure_text(ready.error()).c_str());
    return 1;
  }
  AppState& st = desktop.app()->st;
  driver::Driver drv(*desktop.app(), shell, clock);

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
