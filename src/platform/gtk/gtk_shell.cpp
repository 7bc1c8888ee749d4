#include "platform/gtk/gtk_shell.h"

#include <glib-unix.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/gtk/internal.h"
#include "util/json_write.h"

namespace ilvane {

GtkShell::GtkShell(GtkShellOptions options) : options_(std::move(options)), main_thread_(std::this_thread::get_id()) {
  script_hashes_ = {bridge_script_hash()};
}

GtkShell::~GtkShell() = default;

void GtkShell::post_to_main(std::function<void()> fn) {
  auto* boxed = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void GtkShell::init_web_context() {
  const std::string data_dir = std::string(g_get_user_data_dir()) + "/" + options_.app_id + "/webkit";
  const std::string cache_dir = std::string(g_get_user_cache_dir()) + "/" + options_.app_id + "/webkit";
  // A persistent data manager keeps the pages' local storage between runs.
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                                                   "base-cache-directory", cache_dir.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_set_sandbox_enabled(context_, TRUE);
  register_page_scheme(this, context_);
  if (options_.automation) enable_automation(this, context_);
}

int GtkShell::run(int argc, char** argv, std::function<void()> on_ready) {
  // Wayland does not let a client place or raise its own windows.
  gdk_set_allowed_backends("x11");
  // Windows carry the application id as their name and class (below), the name of the
  // installed desktop entry and icon, so docks group them under it. The name must be
  // set before GApplication takes argv[0] for it.
  g_set_prgname(options_.app_id.c_str());
  gtk_window_set_default_icon_name(options_.app_id.c_str());
  on_ready_ = std::move(on_ready);
  app_ = gtk_application_new(options_.app_id.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);
  g_signal_connect(app_, "command-line",
                   G_CALLBACK(+[](GApplication* app, GApplicationCommandLine* cmdline, gpointer self_ptr) -> int {
                     auto* self = static_cast<GtkShell*>(self_ptr);
                     if (!self->started_) {
                       self->started_ = true;
                       // GTK's initialisation sets the class to the capitalised name;
                       // ours replaces it before any window exists.
                       gdk_set_program_class(self->options_.app_id.c_str());
                       // Stay alive with every window hidden or closed.
                       g_application_hold(app);
                       self->init_web_context();
                       if (self->on_ready_) self->on_ready_();
                       return 0;
                     }
                     int n = 0;
                     gchar** args = g_application_command_line_get_arguments(cmdline, &n);
                     std::vector<std::string> argv_list(args, args + n);
                     g_strfreev(args);
                     const gchar* cwd = g_application_command_line_get_cwd(cmdline);
                     std::function<void(const std::vector<std::string>&, const std::string&)> handler;
                     {
                       std::lock_guard lock(self->handlers_mu_);
                       handler = self->second_instance_handler_;
                     }
                     if (handler) handler(argv_list, cwd ? cwd : "");
                     return 0;
                   }),
                   this);
  for (int sig : {SIGTERM, SIGINT, SIGHUP})
    g_unix_signal_add(
        sig,
        [](gpointer self_ptr) -> gboolean {
          static_cast<GtkShell*>(self_ptr)->exit(0);
          return G_SOURCE_CONTINUE;
        },
        this);
  const int status = g_application_run(G_APPLICATION(app_), argc, argv);
  g_object_unref(app_);
  app_ = nullptr;
  return status;
}

void GtkShell::set_command_handler(CommandHandler handler) {
  std::lock_guard lock(handlers_mu_);
  command_handler_ = std::move(handler);
}

void GtkShell::set_window_event_handler(std::function<void(const WindowEvent&)> handler) {
  std::lock_guard lock(handlers_mu_);
  window_handler_ = std::move(handler);
}

void GtkShell::set_second_instance_handler(
    std::function<void(const std::vector<std::string>&, const std::string&)> handler) {
  std::lock_guard lock(handlers_mu_);
  second_instance_handler_ = std::move(handler);
}

void GtkShell::set_exit_requested_handler(std::function<bool(std::optional<int>)> handler) {
  std::lock_guard lock(handlers_mu_);
  exit_requested_handler_ = std::move(handler);
}

void GtkShell::set_exit_handler(std::function<void()> handler) {
  std::lock_guard lock(handlers_mu_);
  exit_handler_ = std::move(handler);
}

void GtkShell::set_tray_menu_handler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(handlers_mu_);
  tray_handler_ = std::move(handler);
}

void GtkShell::fire(const WindowEvent& ev) {
  std::function<void(const WindowEvent&)> handler;
  {
    std::lock_guard lock(handlers_mu_);
    handler = window_handler_;
  }
  if (handler) handler(ev);
}

void GtkShell::exit_on_main(std::optional<int> code) {
  if (exiting_) return;
  std::function<bool(std::optional<int>)> ask;
  std::function<void()> clean_up;
  {
    std::lock_guard lock(handlers_mu_);
    ask = exit_requested_handler_;
    clean_up = exit_handler_;
  }
  if (ask && !ask(code)) return;
  exiting_ = true;
  if (clean_up) clean_up();
  std::fflush(stdout);
  std::fflush(stderr);
  // Worker threads may still hold locks or sleep; nothing after the clean-up may wait
  // for them or run static destructors under them.
  _exit(code.value_or(0));
}

void GtkShell::exit(int code) {
  post_to_main([this, code] { exit_on_main(code); });
}

void GtkShell::request_exit() {
  post_to_main([this] { exit_on_main(std::nullopt); });
}

Status GtkShell::emit(std::string_view name, std::string_view payload_json, std::string_view target) {
  std::string n(name), p(payload_json), t(target);
  return on_main([&] { return emit_on_main(n, p, t); });
}

Status GtkShell::emit_on_main(std::string_view name, std::string_view payload_json, std::string_view target) {
  std::string script = "window.__ilvaneEmit && window.__ilvaneEmit(";
  json::append_string(script, name);
  script += ", ";
  script += payload_json.empty() ? std::string_view("null") : payload_json;
  script += ");";
  auto send = [&](Win& w) {
    webkit_web_view_evaluate_javascript(w.view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  };
  if (target.empty()) {
    for (auto& [label, w] : windows_) send(*w);
    return {};
  }
  Win* w = find(target);
  if (!w) return err("window not found: " + std::string(target));
  send(*w);
  return {};
}

}  // namespace ilvane
