#include "desktop/desktop.h"

#include <exception>
#include <thread>

#include "commands/dispatch.h"
#include "config/app_config.h"
#include "db/database.h"
#include "desktop/startup.h"
#include "desktop/timer_window.h"
#include "desktop/tray.h"
#include "desktop/windows.h"
#include "focus/dnd.h"
#include "platform/curl_http.h"
#include "platform/log.h"
#include "scheduler/scheduler.h"
#include "update/check.h"
#include "usage/usage.h"

namespace ilvane {

void Desktop::register_handlers() {
  // Handlers run on the main loop, as does setup_app: app_ is set there before any
  // window or tray that could call them exists.
  shell_.set_second_instance_handler([this](const std::vector<std::string>&, const std::string&) {
    if (app_) on_second_instance(*app_);
  });
  shell_.set_window_event_handler([this](const WindowEvent& ev) {
    if (app_) on_window_event(*app_, ev);
  });
  shell_.set_command_handler([this](const Invocation& inv) { return app_ && dispatch_command(*app_, inv); });
  shell_.set_exit_requested_handler([](std::optional<int> code) { return code.has_value(); });
  shell_.set_exit_handler([this] { exit_cleanup(state_.get()); });
}

namespace {

// A history too large to index at open gets its indexes now that the tray is up: on a
// thread of their own and a connection of their own, so commands and cards go on
// meanwhile (reads at once, writes after the index being written). The driver, which
// has no threads, builds them before it reads its first request.
void build_missing_history_indexes(const App& app, const std::filesystem::path& file, bool in_background) {
  bool missing = false;
  {
    auto db = app.st.db.lock();
    auto checked = history_indexes_missing(db->get());
    missing = checked && *checked;
  }
  if (!missing) return;
  auto build = [path = file.string()] { log_if_failed("history indexes", build_history_indexes(path)); };
  if (!in_background) return build();
  try {
    std::thread(build).detach();
  } catch (const std::exception&) {
    // Without the thread the reads are slower, not wrong; the next start tries again.
  }
}

}  // namespace

Status Desktop::setup_app(const Options& options) {
  std::filesystem::path dir = options.data_dir;
  if (dir.empty()) {
    auto resolved = resolve_data_dir();
    if (!resolved) return err(resolved.error());
    dir = *resolved;
  }
  StartupOptions start;
  start.data_dir = dir;
  start.version = std::string(config::version());
  start.args = options.args;
  start.install_fault_hook = options.install_fault_hook;
  start.now = static_cast<int64_t>(clock_.wall_seconds());
  auto started = start_app_state(start);
  if (!started) return err(started.error());
  state_ = std::move(started->state);
  app_.emplace(App{*state_, shell_, clock_});
  const App app = *app_;

  if (options.dnd_switch) install_dnd_switch(*state_, options.dnd_switch);
  // Services are plugged in before any thread that calls them starts.
  state_->services.sync_timer_window = [app] { sync_timer_window(app); };
  state_->services.sync_do_not_disturb = [app] { sync_do_not_disturb(app); };
  std::shared_ptr<const usage::Service> usage_service;
  if (options.start_usage) {
    const usage::Endpoint endpoint = usage::build_endpoint();
    usage::Poster poster = options.usage_poster ? options.usage_poster : usage::https_poster(make_https_client());
    usage_service = std::make_shared<const usage::Service>(usage::Service{endpoint, std::move(poster)});
    state_->services.track_usage = [app, usage_service](std::string_view name, std::string_view detail) {
      usage::track_usage(app, *usage_service, name, detail);
    };
    state_->services.note_first_reminder = [app, usage_service] { usage::note_first_reminder(app, *usage_service); };
    state_->services.usage_tick = [app, usage_service] { usage::usage_tick(app, *usage_service); };
    state_->services.send_usage_event = [usage_service](std::string_view id, std::string_view event,
                                                        std::string_view detail) {
      usage::send_usage_event(*usage_service, id, event, detail);
    };
  }

  if (auto made = create_notify_window(app); !made) return made;
  if (auto made = create_timer_window(app); !made) return made;
  if (auto made = build_tray(app); !made) return made;
  build_missing_history_indexes(app, dir / kDatabaseFile, options.start_threads);
  if (options.start_threads) {
    if (auto started_scheduler = start_scheduler(app); !started_scheduler) return started_scheduler;
  } else {
    recover_left_over_rows(app);
  }
  update::UpdateSetup updates = update::default_setup();
  updates.start_thread = options.start_threads;
  update::init_updates(app, std::move(updates));
  if (options.start_threads && usage_service) usage::start_usage_thread(app, usage_service);
  if (!started->minimized) show_main_window(app);
  return {};
}

}  // namespace ilvane
