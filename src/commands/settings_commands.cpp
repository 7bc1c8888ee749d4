#include "commands/settings_commands.h"

#include <algorithm>
#include <cmath>

#include "engine/reschedule.h"
#include "notify/popup.h"
#include "pause/pause.h"
#include "platform/log.h"
#include "platform/shell.h"
#include "time/local_time.h"

namespace ilvane {

namespace {

bool reads_as_time(const std::string& text) { return parse_hhmm(text).has_value(); }

template <class T>
void sort_unique(std::vector<T>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

bool working_hours_differ(const Settings& a, const Settings& b) {
  return a.workingEnabled != b.workingEnabled || a.workingStart != b.workingStart || a.workingEnd != b.workingEnd ||
         a.workingDays != b.workingDays;
}

// Places the pop-up again when it is on screen, so a new corner, margin or monitor
// shows at once rather than with the next card.
void replace_visible_popup(const App& app) {
  double height = 0;
  {
    auto cards = app.st.cards.lock();
    height = cards->height;
  }
  if (!(height > 0) || !app.shell.has_window("notify")) return;
  auto visible = app.shell.is_window_visible("notify");
  if (visible && *visible) place_notify_window(app, height);
}

std::string settings_reply(const App& app) { return write_settings_json(settings_snapshot(app.st)); }

}  // namespace

void switch_launch_at_login(const App& app, bool on) {
  Status done = on ? app.shell.enable_autostart({"--minimized"}) : app.shell.disable_autostart();
  log_if_failed("autostart", done);
}

void follow_settings_change(const App& app, const Settings& old, const Settings& next) {
  replace_visible_popup(app);
  refresh_pause_item(app);
  if (old.timerDisplay != next.timerDisplay && app.st.services.sync_timer_window) app.st.services.sync_timer_window();
  if (old.focusDnd != next.focusDnd && app.st.services.sync_do_not_disturb) app.st.services.sync_do_not_disturb();
}

Settings normalize_settings(Settings s) {
  const Settings d;
  settle_settings_ranges(s);
  // An unreadable quiet bound becomes 22:00 on either side, so a broken end leaves an
  // empty quiet window rather than an unexpectedly long one.
  if (!reads_as_time(s.quietStart)) s.quietStart = "22:00";
  if (!reads_as_time(s.quietEnd)) s.quietEnd = "22:00";
  if (!reads_as_time(s.workingStart) || !reads_as_time(s.workingEnd)) {
    s.workingStart = d.workingStart;
    s.workingEnd = d.workingEnd;
  }
  std::erase_if(s.workingDays, [](uint8_t day) { return day > 6; });
  sort_unique(s.workingDays);
  std::erase_if(s.snoozeOptions, [](int64_t m) { return m < 1 || m > 240; });
  sort_unique(s.snoozeOptions);
  if (s.snoozeOptions.empty()) s.snoozeOptions = d.snoozeOptions;
  return s;
}

namespace commands {

CommandReply get_settings(const App& app, CommandArgs&) { return settings_reply(app); }

CommandReply update_settings(const App& app, CommandArgs& args) {
  Settings received = args.record<Settings>("settings", &settings_from_value_ref);
  if (!args.ok()) return args.failure();

  Settings next = normalize_settings(std::move(received));
  const Settings old = settings_snapshot(app.st);
  // The timer window's position changes only when the person moves the window.
  next.timerX = old.timerX;
  next.timerY = old.timerY;

  {
    auto db = app.st.db.lock();
    if (auto saved = save_settings(db->get(), next); !saved) return std::move(saved).take_error();
  }
  {
    auto settings = app.st.settings.lock();
    *settings = clone_settings(next);
  }
  if (working_hours_differ(old, next)) {
    auto db = app.st.db.lock();
    if (auto moved = reschedule_all(db->get(), next, now_seconds(app)); !moved) return std::move(moved).take_error();
  }

  if (old.launchAtStartup != next.launchAtStartup) switch_launch_at_login(app, next.launchAtStartup);

  if (old.usageChoice != next.usageChoice) {
    if (app.st.services.usage_tick) app.st.services.usage_tick();
    if (old.usageChoice == "unset" && next.usageChoice == "off" && app.st.services.send_usage_event)
      app.st.services.send_usage_event("", "declined", "");
  }
  if (!old.quietEnabled && next.quietEnabled) track_usage(app.st, "quiet_hours_on", "");

  (void)emit_settings_changed(app, next);
  follow_settings_change(app, old, next);
  announce_data_change(app);

  return write_settings_json(next);
}

CommandReply toggle_pause(const App& app, CommandArgs&) {
  // Like the tray's toggle, this command goes on after a failed save (logged) and
  // replies with the settings as they still are.
  log_if_failed("pause", toggle_pause_for_hour(app));
  return settings_reply(app);
}

CommandReply pause(const App& app, CommandArgs& args) {
  const std::string length = args.text("length");
  if (!args.ok()) return args.failure();
  if (auto done = apply_pause(app, length); !done) return std::move(done).take_error();
  return settings_reply(app);
}

}  // namespace commands
}  // namespace ilvane
