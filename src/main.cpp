// Program entry. Start-up proper (data folder, database, tray, scheduler) comes with the
// application's run step; for now the program opens its main window on the embedded page.

#include <cstring>

#include "config/app_config.h"
#include "platform/gtk/gtk_shell.h"

int main(int argc, char** argv) {
  ilvane::GtkShellOptions options;
  options.app_id = std::string(ilvane::config::kIdentifier);
  options.product_name = std::string(ilvane::config::kProductName);
  options.description = std::string(ilvane::config::kDescription);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;

  static ilvane::GtkShell shell(options);
  return shell.run(argc, argv, [] {
    for (const auto& desc : ilvane::config::windows())
      if (auto made = shell.create_window(desc); !made)
        std::fprintf(stderr, "error while building Ilvane: %s\n", made.error().c_str());
    (void)shell.show_window("main");
  });
}
