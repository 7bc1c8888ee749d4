/*
 * Works out the size and position of the pop-up window in physical pixels and shows or hides it
 * after a delay. notify_placement is plain arithmetic on a monitor, the settings and a content
 * height; place_notify_window supplies those and passes the result to the shell. The delayed
 * functions look at the card queue when the timer fires, not when it is started, so they act on
 * the cards visible at that moment. They release the queue lock before calling the shell.
 */
#include "notify/popup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/clock.h"
#include "state/app_state.h"

namespace ilvane {

namespace {

constexpr double kWidthCss = 356;
constexpr double kLeastContentCss = 80;
constexpr double kLeastLimitCss = 120;
constexpr int64_t kMarginTrim = 18;
constexpr int64_t kMarginMax = 400;
constexpr double kCardEstimateCss = 132;
constexpr double kStackPaddingCss = 40;

// Float to 32-bit pixel: not-a-number becomes 0, everything else saturates.
int32_t saturate(double v) {
  // Has to come first: every ordered comparison with not-a-number is false, so it would slip past
  // both range checks into a cast that is undefined for it.
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

int32_t saturate(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// std::round rounds half away from zero.
int32_t round_px(double v) { return saturate(std::round(v)); }

// The trim comes off before scaling and cannot push the margin below zero. At scale 1.5 a setting
// of 24 gives 6 and then 9 pixels, 10 gives 0, and 1000 is first cut to 400, giving 573.
int32_t margin_px(int64_t configured, double scale) {
  const int64_t m = std::max<int64_t>(std::clamp<int64_t>(configured, 0, kMarginMax) - kMarginTrim, 0);
  return round_px(static_cast<double>(m) * scale);
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

Placement notify_placement(const Monitor& monitor, const Settings& s, double content_height) {
  const Rect area =
      (monitor.work_area.width != 0 && monitor.work_area.height != 0) ? monitor.work_area : monitor.bounds;
  const double scale = monitor.scale;

  const int32_t width = round_px(kWidthCss * scale);
  const int32_t mx = margin_px(s.notificationMarginX, scale);
  const int32_t my = margin_px(s.notificationMarginY, scale);

  // The window may fill the area less both margins, but the limit never drops below 120 CSS
  // pixels, so large margins on a low screen cannot make it zero or negative. At scale 1, height
  // 500 with margins of 382 gives -264, and 120 is used.
  const int64_t limit =
      std::max<int64_t>(int64_t{area.height} - 2 * int64_t{my}, saturate(std::trunc(kLeastLimitCss * scale)));
  // std::max would hand not-a-number straight back, and the height would then round to 0.
  const double h = std::isnan(content_height) ? kLeastContentCss : std::max(content_height, kLeastContentCss);
  const int32_t height = saturate(std::min<int64_t>(round_px(h * scale), limit));

  // Sums are done in 64 bits and saturated at the end, so extreme monitor coordinates cannot
  // overflow. A position that neither ends in "left" nor starts with "bottom" lands at the top
  // right.
  int64_t x = 0;
  if (ends_with(s.notificationPosition, "left")) {
    x = int64_t{area.x} + mx;
  } else {
    x = int64_t{area.x} + area.width - width - mx;
  }
  int64_t y = 0;
  if (s.notificationPosition.starts_with("bottom")) {
    y = int64_t{area.y} + area.height - height - my;
  } else {
    y = int64_t{area.y} + my;
  }
  return Placement{Point{saturate(x), saturate(y)}, Size{width, height}};
}

std::optional<Monitor> choose_notify_monitor(Shell& shell, const Settings& s) {
  if (s.notificationMonitor == "cursor") {
    if (auto cursor = shell.cursor_position()) {
      if (auto m = shell.monitor_at(Point{saturate(cursor->x), saturate(cursor->y)})) return m;
    }
  }
  if (auto m = shell.primary_monitor()) return m;
  // There are two layers to check: the call itself can fail, or succeed without finding a monitor.
  if (auto m = shell.window_monitor(kNotifyWindow); m && *m) return **m;
  return std::nullopt;
}

void place_notify_window(const App& app, double content_height) {
  if (!app.shell.has_window(kNotifyWindow)) return;
  const Settings s = settings_snapshot(app.st);
  const auto monitor = choose_notify_monitor(app.shell, s);
  if (!monitor) return;
  const Placement p = notify_placement(*monitor, s, content_height);
  (void)app.shell.set_window_size(kNotifyWindow, p.size);
  (void)app.shell.set_window_position(kNotifyWindow, p.position);
}

void show_notify_window(const App& app) {
  (void)app.shell.set_always_on_top(kNotifyWindow, true);
  (void)app.shell.show_window(kNotifyWindow);
}

void hide_notify_window(const App& app) {
  if (app.shell.has_window(kNotifyWindow)) (void)app.shell.hide_window(kNotifyWindow);
}

void emit_notify_changed(const App& app) { (void)app.shell.emit(kNotifyChangedEvent, "null", kNotifyWindow); }

void notify_show_thread(const App& app) {
  // The App is captured by copy because the caller's reference may be gone when the delay ends.
  app.clock.run_after(kNotifyShowDelay, [app] {
    size_t visible = 0;
    double height = 0;
    {
      auto q = app.st.cards.lock();
      visible = q->visible.size();
      height = q->height;
    }
    if (visible == 0) return;
    if (!app.shell.has_window(kNotifyWindow)) return;
    auto shown = app.shell.is_window_visible(kNotifyWindow);
    // Several pumps within the delay start several timers; once one has shown the window, the
    // others stop here. A failed visibility query counts as not shown.
    if (shown && *shown) return;
    // Without a known height the stack is estimated from the card count: two cards give 2 * 132 +
    // 40 = 304 CSS pixels.
    const double content = height > 0 ? height : static_cast<double>(visible) * kCardEstimateCss + kStackPaddingCss;
    place_notify_window(app, content);
    show_notify_window(app);
    emit_notify_changed(app);
  });
}

void notify_hide_thread(const App& app) {
  app.clock.run_after(kNotifyHideDelay, [app] {
    bool any_visible = false;
    {
      auto q = app.st.cards.lock();
      any_visible = !q->visible.empty();
    }
    if (!any_visible) hide_notify_window(app);
  });
}

}  // namespace ilvane
