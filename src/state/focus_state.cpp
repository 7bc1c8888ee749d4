/*
 * Builds the JSON text of a focus record by chaining its fields through one local writer; the
 * order of the calls is the key order.
 */
#include "state/focus_state.h"

#include "util/json_write.h"

namespace ilvane {

std::string write_focus_state_json(const FocusState& f) {
  json::Writer w;
  w.begin_object()
      .field("phase", f.phase)
      .field("running", f.running)
      .field("endsAt", f.endsAt)
      .field("remainingMs", f.remainingMs)
      .field("durationMs", f.durationMs)
      .field("startedAt", f.startedAt)
      .field("completedInCycle", f.completedInCycle)
      .field("nextPhase", f.nextPhase)
      .end_object();
  return w.take();
}

}  // namespace ilvane
