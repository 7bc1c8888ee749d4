#include <exception>
#include <thread>

#include "commands/handlers.h"
#include "platform/log.h"
#include "update/check.h"
#include "update/install.h"
#include "update/status.h"

namespace ilvane::commands {

CommandReply update_status(const App& app, CommandArgs&) {
  return update::update_status_json(update::update_status_snapshot(app));
}

// The two update commands answer from a task thread of their own; the dispatcher has
// returned long before.
void update_check(const App& app, CommandArgs&, std::shared_ptr<Reply> reply) {
  std::thread([app, reply] {
    try {
      reply->resolve(update::check_updates_task(app));
    } catch (const std::exception& e) {
      reply->reject(e.what());
    }
  }).detach();
}

void update_install(const App& app, CommandArgs&, std::shared_ptr<Reply> reply) {
  std::thread([app, reply] {
    try {
      // On success the program is ending: no reply is sent.
      if (auto installed = update::install_update(app); !installed) reply->reject(installed.error());
    } catch (const std::exception& e) {
      log_failure("update install", e.what());
      reply->reject(e.what());
    }
  }).detach();
}

}  // namespace ilvane::commands
