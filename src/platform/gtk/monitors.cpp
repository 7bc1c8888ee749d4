/*
 * Describes the monitors and the pointer in physical pixels, from what GDK reports in application
 * pixels. describe() converts one monitor, and monitors() collects them on the main thread. The
 * primary and at-point lookups then search that snapshot, so they can be called from other threads
 * as well.
 */
#include <cmath>

#include "platform/gtk/gtk_shell.h"

namespace ilvane {

namespace {

// Position and size are both multiplied: at scale 2, a monitor at x 1920 and 1280 wide becomes x
// 3840 and 2560 wide.
Rect scaled(const GdkRectangle& r, int s) { return Rect{r.x * s, r.y * s, r.width * s, r.height * s}; }

GdkDisplay* display() { return gdk_display_get_default(); }

}  // namespace

// GDK reports monitors in application pixels; the shell's callers work in physical ones.
Result<Monitor> GtkShell::describe(GdkMonitor* monitor) {
  if (!monitor) return err("no such monitor");
  const int s = std::max(gdk_monitor_get_scale_factor(monitor), 1);
  GdkRectangle geometry, work;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  Monitor m;
  const char* model = gdk_monitor_get_model(monitor);
  m.name = model ? model : "";
  m.bounds = scaled(geometry, s);
  m.work_area = scaled(work, s);
  m.scale = s;
  m.primary = gdk_monitor_is_primary(monitor);
  return m;
}

std::vector<Monitor> GtkShell::monitors() {
  return on_main([&] {
    std::vector<Monitor> out;
    GdkDisplay* d = display();
    if (!d) return out;
    const int n = gdk_display_get_n_monitors(d);
    // A monitor that describe() cannot report is left out instead of failing the whole list.
    for (int i = 0; i < n; ++i)
      if (auto m = describe(gdk_display_get_monitor(d, i))) out.push_back(*m);
    return out;
  });
}

std::optional<Monitor> GtkShell::primary_monitor() {
  // Without a monitor marked primary (a bare X server), the one at the origin stands in.
  auto all = monitors();
  for (const auto& m : all)
    if (m.primary) return m;
  for (const auto& m : all)
    if (m.bounds.contains(0, 0)) return m;
  // The last resort when no monitor is marked primary or covers the origin; the result is empty
  // only when the list is.
  if (!all.empty()) return all.front();
  return std::nullopt;
}

std::optional<Monitor> GtkShell::monitor_at(Point p) {
  for (const auto& m : monitors())
    if (m.bounds.contains(p.x, p.y)) return m;
  return std::nullopt;
}

Result<PointF> GtkShell::cursor_position() {
  return on_main([&]() -> Result<PointF> {
    GdkDisplay* d = display();
    if (!d) return err("no display");
    GdkSeat* seat = gdk_display_get_default_seat(d);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return err("no pointer device");
    double x = 0, y = 0;
    gdk_device_get_position_double(pointer, nullptr, &x, &y);
    // The monitor is looked up in application pixels, before scaling. At scale 2, a pointer at
    // (700.5, 300) becomes (1401, 600); with no monitor found, the position stays unscaled.
    GdkMonitor* m = gdk_display_get_monitor_at_point(d, static_cast<int>(x), static_cast<int>(y));
    const int s = m ? std::max(gdk_monitor_get_scale_factor(m), 1) : 1;
    return PointF{x * s, y * s};
  });
}

}  // namespace ilvane
