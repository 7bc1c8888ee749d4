// The view host's entry: `ilvane-view --channel-fd N [--automation]`, started by the
// program with its end of the channel as descriptor N. Not meant to be run by hand.

#include <gtk/gtk.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/app_config.h"
#include "platform/view/view_host.h"

int main(int argc, char** argv) {
  ilvane::ViewHostOptions options;
  options.app_id = std::string(ilvane::config::kIdentifier);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--channel-fd") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long fd = std::strtol(argv[++i], &end, 10);
      if (*end == '\0' && fd >= 0 && fd <= 1024) options.channel_fd = static_cast<int>(fd);
    } else if (std::strcmp(argv[i], "--automation") == 0) {
      options.automation = true;
    }
  }
  if (options.channel_fd < 0) {
    std::fprintf(stderr, "ilvane-view is started by ilvane (it needs --channel-fd)\n");
    return 2;
  }
  // Ends with the program even if it dies before closing the channel; the program set
  // this before starting us, this covers a host started another way.
  prctl(PR_SET_PDEATHSIG, SIGKILL);

  // The pages' scripts are small and mostly wait: JavaScriptCore's interpreter runs them
  // with no visible difference, and without the JIT compilers the web process holds
  // about 6 MB less (measured with bench/footprint.py's main-window figure). Inherited by
  // the web process; a value set from outside wins.
  g_setenv("JSC_useJIT", "false", FALSE);

  // The windows belong to the application: docks and window rules see its identifier.
  g_set_prgname(options.app_id.c_str());
  // Wayland does not let a client place or raise its own windows.
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  // After GTK's start-up, which sets the class from the program name, capitalised.
  gdk_set_program_class(options.app_id.c_str());

  static ilvane::ViewHost host(options);
  host.run();
}
