/*
 * Pairs the data-changed event with waking the scheduler, and reads the app's clock.
 */
#include "commands/dispatch.h"
#include "platform/clock.h"

namespace ilvane {

void announce_data_change(const App& app) {
  emit_data_changed(app);
  wake_scheduler(app.st);
}

int64_t now_seconds(const App& app) { return app.clock.now_seconds(); }

}  // namespace ilvane
