/*
 * Shows, places and hides the timer window to match the focus phase and display mode, and keeps
 * the tray title cleared. Positions are computed in logical pixels, physical ones divided by the
 * monitor's scale. sync_timer_window records the spot it is about to ask for, and
 * take_own_timer_placement compares a reported position with it to recognise our own move.
 */
#include "desktop/timer_window.h"

#include <cmath>

#include "desktop/windows.h"
#include "focus/focus.h"

namespace ilvane {
namespace {

constexpr double kTimerWidth = 232;
constexpr double kTopGap = 14;
constexpr double kSlackX = 40;
constexpr double kSlackY = 20;

}  // namespace

std::string timer_display_mode(AppState& st) {
  std::string mode = settings_snapshot(st).timerDisplay;
  if (mode == "both" || mode == "menubar") return "widget";
  return mode;
}

bool spot_on_monitor(const Monitor& m, double x, double y) {
  const double s = m.scale > 0 ? m.scale : 1.0;
  const double left = m.bounds.x / s, top = m.bounds.y / s;
  const double width = m.bounds.width / s, height = m.bounds.height / s;
  // The slack shifts the accepted range left and up. A 3840x2160 monitor at 0,0 with scale 2 is
  // 1920x1080 logical, so x must lie between -40 and 1880 and y between -20 and 1060, ends
  // excluded.
  return left - kSlackX < x && x < left + width - kSlackX && top - kSlackY < y && y < top + height - kSlackY;
}

std::optional<LogicalPoint> timer_window_position(const std::vector<Monitor>& monitors,
                                                  const std::optional<Monitor>& primary, std::optional<double> timer_x,
                                                  std::optional<double> timer_y) {
  // A saved spot needs both coordinates and a monitor that still holds it; otherwise the default
  // place is used.
  if (timer_x && timer_y)
    for (const auto& m : monitors)
      if (spot_on_monitor(m, *timer_x, *timer_y)) return LogicalPoint{*timer_x, *timer_y};
  if (!primary) return std::nullopt;
  const double s = primary->scale > 0 ? primary->scale : 1.0;
  const Rect& area =
      (primary->work_area.width != 0 && primary->work_area.height != 0) ? primary->work_area : primary->bounds;
  // Centred at the top: a 1920 wide area at 0,0 with scale 1 gives x = (1920 - 232) * 0.5 = 844
  // and y = 14.
  return LogicalPoint{area.x / s + (area.width / s - kTimerWidth) * 0.5, area.y / s + kTopGap};
}

void sync_timer_window(const App& app) {
  if (!app.shell.has_window(kTimerWindow)) return;
  const bool active = focus_snapshot(app.st).phase != "idle";
  const bool wanted = active && timer_display_mode(app.st) == "widget";
  auto visible = app.shell.is_window_visible(kTimerWindow);
  if (!wanted) {
    if (visible && *visible) (void)app.shell.hide_window(kTimerWindow);
    return;
  }
  // A window already on screen is not moved again; unknown visibility counts as hidden here.
  if (visible && *visible) return;

  const Settings s = settings_snapshot(app.st);
  if (auto pos = timer_window_position(app.shell.monitors(), app.shell.primary_monitor(), s.timerX, s.timerY)) {
    // Stored before the move, so a report of it finds the spot to compare with. The lock ends with
    // this statement and is not held during the shell calls.
    app.st.timer_window.lock()->pending = PointF{pos->x, pos->y};
    (void)app.shell.set_window_logical_position(kTimerWindow, pos->x, pos->y);
  }
  (void)app.shell.set_always_on_top(kTimerWindow, true);
  (void)app.shell.show_window(kTimerWindow);
}

bool take_own_timer_placement(AppState& st, Point physical, double scale) {
  auto memory = st.timer_window.lock();
  auto& pending = memory->pending;
  if (!pending) return false;
  // The shell rounds our logical spot to whole physical pixels.
  const bool echo =
      std::abs(physical.x - pending->x * scale) <= 1.0 && std::abs(physical.y - pending->y * scale) <= 1.0;
  // Only a match uses up the pending spot; another position leaves it waiting.
  if (echo) pending.reset();
  return echo;
}

void refresh_tray_title(const App& app) {
  // Only "both" and "menubar" would show the countdown beside the icon, and the display
  // mode folds both into "widget": the title is always cleared.
  std::optional<std::string> title;
  {
    auto memory = app.st.timer_window.lock();
    // title_set tells "never sent" from "sent as empty", since title has no value in either case.
    if (memory->title_set && memory->title == title) return;
  }
  if (!app.shell.set_tray_title(title)) return;  // no tray yet: try again next time
  auto memory = app.st.timer_window.lock();
  memory->title_set = true;
  memory->title = std::move(title);
}

}  // namespace ilvane
