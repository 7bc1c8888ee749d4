/*
 * Describes, creates and shows the program's windows and reacts to their events. The pop-up and
 * timer windows share one description and start hidden; the main window is found by its label and
 * rebuilt from the configuration when it is missing. Events are routed by label: closing the main
 * window queues a hint card, and moving the timer window stores its new spot in the database and
 * then in the settings held in memory.
 */
#include "desktop/windows.h"

#include <algorithm>
#include <chrono>

#include "card_actions/card_actions.h"
#include "config/app_config.h"
#include "desktop/timer_window.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace ilvane {
namespace {

// The pop-up and the timer share everything but their page, title and size.
WindowDesc floating_window(std::string label, std::string page, std::string title, double width, double height) {
  WindowDesc d;
  d.label = std::move(label);
  d.page = std::move(page);
  d.title = std::move(title);
  d.width = width;
  d.height = height;
  d.visible = false;
  d.decorations = false;
  d.shadow = false;
  d.transparent = true;
  d.resizable = false;
  d.minimizable = false;
  d.maximizable = false;
  // Hidden, never destroyed: a close request from the window manager only hides it.
  d.closable = false;
  d.always_on_top = true;
  d.all_workspaces = true;
  d.skip_taskbar = true;
  d.focus = false;
  // The window takes no keyboard focus, so a card popping up does not interrupt typing in another
  // program.
  d.focusable = false;
  // The timer page counts down by itself, so it must keep its pace while the window is in the
  // background.
  d.background_throttling = false;
  return d;
}

Status create_once(const App& app, const WindowDesc& desc) {
  if (app.shell.has_window(desc.label)) return {};
  return app.shell.create_window(desc);
}

}  // namespace

WindowDesc notify_window_desc() { return floating_window("notify", "notify.html", "Ilvane reminder", 356, 80); }

WindowDesc timer_window_desc() { return floating_window("timer", "timer.html", "Ilvane focus timer", 232, 60); }

Status create_notify_window(const App& app) { return create_once(app, notify_window_desc()); }

Status create_timer_window(const App& app) { return create_once(app, timer_window_desc()); }

void show_main_window(const App& app) {
  if (!app.shell.has_window(kMainWindow)) {
    std::optional<WindowDesc> entry;
    for (auto& d : config::windows())
      if (d.label == kMainWindow) entry = std::move(d);
    if (!entry) return;
    // Built hidden and then shown by the requests below, so a rebuilt window takes the same path
    // as one that already existed.
    entry->visible = false;
    if (!app.shell.create_window(*entry)) return;
  }
  (void)app.shell.unminimize_window(kMainWindow);
  (void)app.shell.show_window(kMainWindow);
  (void)app.shell.focus_window(kMainWindow);
}

void on_second_instance(const App& app) { show_main_window(app); }

NotifyItem close_hint_card(int64_t now) {
  NotifyItem c;
  c.key = std::string(kCloseHintKey);
  c.kind = "info";
  c.title = "Ilvane is still running";
  c.body = "Your reminders will keep coming. To quit, right-click Ilvane in the system tray.";
  c.icon = "bell";
  c.categoryName = "Ilvane";
  c.gradientId = "cloud";
  c.primary = CardButton{"Got it", "done"};
  c.scheduledAt = now;
  return c;
}

void on_main_window_event(const App& app, const WindowEvent& ev) {
  if (ev.label != kMainWindow || ev.kind != WindowEvent::Kind::CloseRequested) return;
  {
    // A hint that is visible or still waiting stops a second one from being queued. The lock ends
    // with this block, before enqueue_cards runs.
    auto cards = app.st.cards.lock();
    auto is_hint = [](const NotifyItem& c) { return c.key == kCloseHintKey; };
    if (std::any_of(cards->visible.begin(), cards->visible.end(), is_hint) ||
        std::any_of(cards->waiting.begin(), cards->waiting.end(), is_hint))
      return;
  }
  std::vector<NotifyItem> hint;
  hint.push_back(close_hint_card(app.clock.now_seconds()));
  enqueue_cards(app, std::move(hint));
  auto_close_thread(app, std::string(kCloseHintKey), std::chrono::seconds(6));
}

void on_timer_window_event(const App& app, const WindowEvent& ev) {
  if (ev.label != kTimerWindow || ev.kind != WindowEvent::Kind::Moved) return;
  if (!app.shell.has_window(kTimerWindow)) return;
  auto visible = app.shell.is_window_visible(kTimerWindow);
  // A failed visibility read counts as hidden. Such moves are dropped before
  // take_own_timer_placement, so they do not use up the placement it remembers.
  if (!visible || !*visible) return;
  auto scale_read = app.shell.window_scale_factor(kTimerWindow);
  // A failed or non-positive reading falls back to 1, which keeps the divisions below valid.
  const double scale = (scale_read && *scale_read > 0) ? *scale_read : 1.0;
  if (take_own_timer_placement(app.st, ev.position, scale)) return;

  Settings s = settings_snapshot(app.st);
  // Physical to logical pixels: at scale 1.5, a window at x = 300 is stored as 200.
  s.timerX = ev.position.x / scale;
  s.timerY = ev.position.y / scale;
  {
    // The database lock is released before the settings lock is taken. A failed save is only
    // logged, and the new spot still applies in memory.
    auto db = app.st.db.lock();
    log_if_failed("timer position", save_settings(db->get(), s));
  }
  *app.st.settings.lock() = std::move(s);
}

void on_window_event(const App& app, const WindowEvent& ev) {
  if (ev.label == kMainWindow)
    on_main_window_event(app, ev);
  else if (ev.label == kTimerWindow)
    on_timer_window_event(app, ev);
}

}  // namespace ilvane
