/*
 * Turns the update status into the JSON that windows receive, and prepares release notes for
 * display. The emitter is handed a finished status instead of reading the shared one, so it takes
 * no status lock itself.
 */
#include "update/status.h"

#include "config/app_config.h"
#include "platform/shell.h"
#include "util/json_write.h"
#include "util/utf8.h"

namespace ilvane::update {

std::string update_status_json(const UpdateStatus& s) {
  json::Writer w;
  w.begin_object().field("state", s.state).field("current", s.current).field("version", s.version);
  w.field("notes", s.notes).key("progress").real(s.progress).field("error", s.error).end_object();
  return w.take();
}

std::optional<std::string> shown_notes(const std::optional<std::string>& notes) {
  if (!notes) return std::nullopt;
  // Trimming before the cut keeps leading white space from using up the limit.
  const std::string_view cut = utf8::take(utf8::trim(*notes), kMaxNotes);
  if (cut.empty()) return std::nullopt;
  return std::string(cut);
}

UpdateStatus update_status_snapshot(const App& app) {
  const auto& updates = app.st.services.updates;
  // Callers may ask before the update state exists; they then get a complete status instead of an
  // error.
  if (!updates) return UpdateStatus{std::string(kOff), std::string(config::version()), {}, {}, {}, {}};
  return *updates->status.lock();
}

void emit_update_status(const App& app, const UpdateStatus& status) {
  (void)app.shell.emit(kUpdateEvent, update_status_json(status));
}

}  // namespace ilvane::update
