// Program entry: the handlers are registered before the event loop runs; once it is
// ready the configured windows are built (the main window, hidden) and the start-up
// runs. A failed start-up ends the program as a fault, so it leaves a crash note.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "crash/fault_hook.h"
#include "desktop/desktop.h"
#include "desktop/startup.h"
#include "focus/dnd.h"
#include "platform/gsettings_banners.h"
#include "platform/gtk/gtk_clock.h"
#include "platform/gtk/gtk_shell.h"
#include "update/handover.h"
#include "update/view_host_files.h"

int main(int argc, char** argv) {
  // Arguments stay bytes: one that is not UTF-8 never stops the program.
  std::vector<std::string> args(argv, argv + argc);
  // Started by an update: the old version must be gone before we take the
  // single-instance name, and before its view host's file is replaced by ours.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ilvane::update::wait_for_replaced_process(args) && !ec)
    ilvane::update::settle_view_host(exe, ilvane::config::version());

  ilvane::GtkShellOptions options;
  options.app_id = std::string(ilvane::config::kIdentifier);
  options.product_name = std::string(ilvane::config::kProductName);
  options.description = std::string(ilvane::config::kDescription);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;
  // Never looked up on PATH: a program runs the host that came with it.
  options.view_host = ec ? std::string(ilvane::update::kViewHostName)
                         : ilvane::update::find_view_host(exe, ilvane::config::version()).string();

  // These live until the process ends with _exit: no worker thread sees them destroyed.
  static ilvane::GtkShell shell(options);
  static ilvane::GtkClock clock;
  static ilvane::Desktop desktop(shell, clock);
  desktop.register_handlers();

  return shell.run(argc, argv, [args = std::move(args)] {
    for (const auto& desc : ilvane::config::windows())
      if (auto made = shell.create_window(desc); !made) {
        std::fprintf(stderr, "error while building Ilvane: %s\n", made.error().c_str());
        std::fflush(stderr);
        _exit(1);
      }
    ilvane::Desktop::Options start;
    start.args = args;
    // Do-not-disturb during focus switches the desktop's notification banners where it can.
    start.dnd_switch = std::make_shared<ilvane::DndSwitch>(ilvane::make_gsettings_banners());
    if (auto ready = desktop.setup_app(start); !ready) ilvane::raise_fault(ilvane::setup_failure_text(ready.error()));
  });
}
