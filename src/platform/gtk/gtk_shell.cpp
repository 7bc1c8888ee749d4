#include "platform/gtk/gtk_shell.h"
#include "platform/main_loop.h"

#include <glib-unix.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ilvane {

namespace {

// Tests shorten the linger time so they need not wait it out.
int64_t linger_ms() {
  const char* text = std::getenv("ILVANE_VIEW_LINGER_MS");
  if (!text || !*text) return channel::HostTimes{}.linger_ms;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  return (*end == '\0' && v >= 0) ? v : channel::HostTimes{}.linger_ms;
}

}  // namespace

GtkShell::GtkShell(GtkShellOptions options) : options_(std::move(options)), main_thread_(std::this_thread::get_id()) {
  ViewLinkOptions o;
  o.host_path = options_.view_host;
  o.automation = options_.automation;
  o.times.linger_ms = linger_ms();
  o.fire = [this](const WindowEvent& ev) { fire(ev); };
  o.invoke = [this](const Invocation& inv) { return invoke(inv); };
  o.post = [](std::function<void()> fn) { post_to_main(std::move(fn)); };
  o.call = [this](std::function<void()> fn) { on_main(fn); };
  views_ = std::make_unique<ViewLink>(std::move(o));
}

GtkShell::~GtkShell() = default;

void GtkShell::post_to_main(std::function<void()> fn) { post_to_main_loop(std::move(fn)); }

void GtkShell::start_views() {
  // The windows open on the monitor the program sees; until the host reports a
  // window's own scale, the primary monitor's stands in.
  if (auto primary = primary_monitor()) views_->set_default_scale(primary->scale);
  views_->start();
}

int GtkShell::run(int argc, char** argv, std::function<void()> on_ready) {
  // Wayland does not let a client place or raise its own windows.
  gdk_set_allowed_backends("x11");
  // Windows carry the application id as their name and class (below), the name of the
  // installed desktop entry and icon, so docks group them under it. The name must be
  // set before GApplication takes argv[0] for it.
  g_set_prgname(options_.app_id.c_str());
  gtk_window_set_default_icon_name(options_.app_id.c_str());
  // The program draws no OpenGL: without this GDK loads the GL drivers at start to
  // choose its visuals, tens of megabytes kept all day.
  g_setenv("GDK_GL", "disable", TRUE);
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
                       if (self->on_ready_) self->on_ready_();
                       self->start_views();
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
  views_->shut_down();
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

bool GtkShell::invoke(const Invocation& inv) {
  CommandHandler handler;
  {
    std::lock_guard lock(handlers_mu_);
    handler = command_handler_;
  }
  return handler && handler(inv);
}

Status GtkShell::emit(std::string_view name, std::string_view payload_json, std::string_view target) {
  return views_->emit(name, payload_json, target);
}

// --- windows: kept by the view link ------------------------------------------------

Status GtkShell::create_window(const WindowDesc& desc) { return views_->create_window(desc); }
bool GtkShell::has_window(std::string_view label) { return views_->has_window(label); }
Status GtkShell::show_window(std::string_view label) { return views_->show_window(label); }
Status GtkShell::hide_window(std::string_view label) { return views_->hide_window(label); }
Status GtkShell::unminimize_window(std::string_view label) { return views_->unminimize_window(label); }
Status GtkShell::focus_window(std::string_view label) { return views_->focus_window(label); }
Status GtkShell::close_window(std::string_view label) { return views_->close_window(label); }
Status GtkShell::destroy_window(std::string_view label) { return views_->destroy_window(label); }
Result<bool> GtkShell::is_window_visible(std::string_view label) { return views_->is_window_visible(label); }
Status GtkShell::set_window_position(std::string_view label, Point physical) {
  return views_->set_window_position(label, physical);
}
Status GtkShell::set_window_logical_position(std::string_view label, double x, double y) {
  return views_->set_window_logical_position(label, x, y);
}
Status GtkShell::set_window_size(std::string_view label, Size physical) {
  return views_->set_window_size(label, physical);
}
Result<Point> GtkShell::window_outer_position(std::string_view label) { return views_->window_outer_position(label); }
Result<Size> GtkShell::window_outer_size(std::string_view label) { return views_->window_outer_size(label); }
Result<double> GtkShell::window_scale_factor(std::string_view label) { return views_->window_scale_factor(label); }
Status GtkShell::set_always_on_top(std::string_view label, bool on_top) {
  return views_->set_always_on_top(label, on_top);
}
void GtkShell::expect_window(std::string_view label, std::optional<int64_t> at_wall_ms) {
  views_->expect_window(label, at_wall_ms);
}

Result<std::optional<Monitor>> GtkShell::window_monitor(std::string_view label) {
  auto pos = window_outer_position(label);
  if (!pos) return std::move(pos).take_error();
  return monitor_at(*pos);
}

}  // namespace ilvane
