#include "platform/gtk/gtk_clock.h"

#include <glib.h>

namespace ilvane {

void GtkClock::run_after(std::chrono::milliseconds delay, std::function<void()> task) {
  auto* boxed = new std::function<void()>(std::move(task));
  // Attaching a source to the default context is safe from any thread.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(std::max<int64_t>(delay.count(), 0)),
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace ilvane
