#include "state/app_state.h"

#include "platform/event_names.h"
#include "platform/shell.h"

namespace ilvane {

Settings clone_settings(const Settings& s) {
  // Settings holds only values (texts, lists, numbers), so a copy shares nothing.
  return Settings(s);
}

Settings settings_snapshot(AppState& st) {
  auto guard = st.settings.lock();
  return clone_settings(*guard);
}

void wake_scheduler(AppState& st) {
  // Sending never blocks, so it is done under the slot's lock.
  auto guard = st.wake_sender.lock();
  if (*guard) (*guard)->send();
}

void emit_data_changed(const App& app) { (void)app.shell.emit(kDataChangedEvent, "null"); }

void announce_data_change(const App& app) {
  emit_data_changed(app);
  wake_scheduler(app.st);
}

void track_usage(const AppState& st, std::string_view name, std::string_view detail) {
  if (st.services.track_usage) st.services.track_usage(name, detail);
}

namespace {
// Set once and never freed: the crash hook may read it on any thread, at any time,
// so it takes no lock.
std::atomic<const std::filesystem::path*> g_crash_dir{nullptr};
}  // namespace

bool set_crash_dir(const std::filesystem::path& dir) {
  auto* fresh = new std::filesystem::path(dir);
  const std::filesystem::path* expected = nullptr;
  if (g_crash_dir.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) return true;
  delete fresh;
  return false;
}

std::filesystem::path crash_dir() {
  const auto* p = g_crash_dir.load(std::memory_order_acquire);
  return p ? *p : std::filesystem::path();
}

}  // namespace ilvane
