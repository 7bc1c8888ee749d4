#pragma once
// Queues a function on the GLib main loop from any thread without waiting for it. Both
// GTK processes, the program and its view host, carry their cross-thread calls this way.

#include <glib.h>

#include <functional>

namespace ilvane {

inline void post_to_main_loop(std::function<void()> fn) {
  auto* boxed = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace ilvane
