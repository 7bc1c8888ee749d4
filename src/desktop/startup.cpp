/*
 * Builds the shared state from a data folder and closes the run down at the end. start_app_state
 * stops at the first failing step, and sets the crash folder and hook before opening the database,
 * so a fault in the later steps can leave a note. The marker links both ends: exit_cleanup deletes
 * it, so one still there at the next start counts as an unclean end.
 */
#include "desktop/startup.h"

#include <cstdlib>
#include <system_error>

#include "crash/crash_notes.h"
#include "crash/fault_hook.h"
#include "db/seed.h"
#include "db/settings.h"
#include "focus/dnd.h"

namespace ilvane {

Result<std::filesystem::path> resolve_data_dir() {
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative XDG_DATA_HOME counts as unset and falls through to HOME, which must pass
  // the same test.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home || !std::filesystem::path(home).is_absolute())
      return err("unable to resolve the data folder: neither XDG_DATA_HOME nor HOME is set");
    base = std::filesystem::path(home) / ".local" / "share";
  }
  return base / config::kIdentifier;
}

Result<Started> start_app_state(const StartupOptions& o) {
  const auto& dir = o.data_dir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return err(ec.message());
  if (!std::filesystem::is_directory(dir, ec)) return err(std::make_error_code(std::errc::not_a_directory).message());

  set_crash_dir(dir);

  // The old marker has to be read before write_marker truncates it. The flag decides, not the
  // text: an empty marker still gives a note.
  bool had_marker = false;
  std::string old_marker = read_marker(dir, &had_marker);
  if (had_marker) append_crash_note(dir, unclean_exit_note(crash_timestamp(), old_marker, o.version));
  write_marker(dir, o.version);

  if (o.install_fault_hook) install_panic_hook(o.version);

  auto db = open_database((dir / kDatabaseFile).string());
  if (!db) return err("database: " + db.error());
  if (auto seeded = seed_defaults(db->get(), o.now); !seeded) return err("seed: " + seeded.error());
  auto settings = load_settings(db->get());
  if (!settings) return err("settings: " + settings.error());

  Started out;
  // Taken now because settings is moved into AppState below.
  out.minimized = settings->startMinimized;
  if (!out.minimized) {
    for (const auto& a : o.args)
      if (a == kMinimizedArg) out.minimized = true;
  }
  out.state = std::make_unique<AppState>(dir, std::move(*db), std::move(*settings));
  return out;
}

std::string setup_failure_text(std::string_view step_error) {
  std::string out = "Failed to setup app: ";
  out += step_error;
  return out;
}

void exit_cleanup(AppState* st) {
  if (st) {
    st->dnd_active.store(false);
    restore_system_dnd(*st);
  }
  // Runs for a null st too, as the marker can exist before any state does.
  if (auto dir = crash_dir(); !dir.empty()) delete_marker(dir);
  if (st) {
    auto db = st->db.lock();
    checkpoint(db->get());
  }
}

void install_exit_handlers(Shell& shell, AppState* st) {
  shell.set_exit_requested_handler([](std::optional<int> code) { return code.has_value(); });
  shell.set_exit_handler([st] { exit_cleanup(st); });
}

}  // namespace ilvane
