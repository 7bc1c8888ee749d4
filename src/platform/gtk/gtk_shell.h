#pragma once
// The program's GTK 3 Shell: the tray, the monitors and the cursor, the single
// instance, launch at login and the desktop. Its windows live in the view host
// (`ilvane-view`, see view_link.h): the program itself never loads WebKit. Calls from
// other threads are carried out on the main loop (the caller waits for the result).

#include <gtk/gtk.h>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/gtk/view_link.h"
#include "platform/shell.h"

typedef struct _AppIndicator AppIndicator;

namespace ilvane {

struct GtkShellOptions {
  std::string app_id;  // the configuration's identifier
  std::string product_name = "Ilvane";
  std::string description;
  // Lets WebKitWebDriver drive the windows' views (the --automation switch).
  bool automation = false;
  std::string view_host;  // the ilvane-view executable this program runs
};

class GtkShell : public Shell {
 public:
  explicit GtkShell(GtkShellOptions options);
  ~GtkShell() override;
  GtkShell(const GtkShell&) = delete;
  GtkShell& operator=(const GtkShell&) = delete;

  // Starts GTK (X11 backend) as the single instance and runs the main loop. on_ready
  // runs once on the main thread when the loop is ready; a second launch's arguments
  // go to the second-instance handler instead. Returns only when the loop ends without
  // exit() (for example when another instance took the launch).
  int run(int argc, char** argv, std::function<void()> on_ready);

  // --- Shell ---
  Status create_window(const WindowDesc& desc) override;
  bool has_window(std::string_view label) override;
  Status show_window(std::string_view label) override;
  Status hide_window(std::string_view label) override;
  Status unminimize_window(std::string_view label) override;
  Status focus_window(std::string_view label) override;
  Status close_window(std::string_view label) override;
  Status destroy_window(std::string_view label) override;
  Result<bool> is_window_visible(std::string_view label) override;
  Status set_window_position(std::string_view label, Point physical) override;
  Status set_window_logical_position(std::string_view label, double x, double y) override;
  Status set_window_size(std::string_view label, Size physical) override;
  Result<Point> window_outer_position(std::string_view label) override;
  Result<Size> window_outer_size(std::string_view label) override;
  Result<double> window_scale_factor(std::string_view label) override;
  Status set_always_on_top(std::string_view label, bool on_top) override;
  Result<std::optional<Monitor>> window_monitor(std::string_view label) override;
  void expect_window(std::string_view label, std::optional<int64_t> at_wall_ms) override;

  std::vector<Monitor> monitors() override;
  std::optional<Monitor> primary_monitor() override;
  std::optional<Monitor> monitor_at(Point physical) override;
  Result<PointF> cursor_position() override;

  Status emit(std::string_view name, std::string_view payload_json, std::string_view target = kAllWindows) override;

  void set_command_handler(CommandHandler handler) override;
  void set_window_event_handler(std::function<void(const WindowEvent&)> handler) override;
  void set_second_instance_handler(
      std::function<void(const std::vector<std::string>&, const std::string&)> handler) override;
  void set_exit_requested_handler(std::function<bool(std::optional<int>)> handler) override;
  void set_exit_handler(std::function<void()> handler) override;
  void set_tray_menu_handler(std::function<void(const std::string&)> handler) override;

  void exit(int code) override;
  void request_exit() override;

  Status create_tray(const TrayDesc& desc) override;
  Status set_tray_item_label(std::string_view item_id, std::string_view label) override;
  Status set_tray_title(std::optional<std::string> title) override;

  Status enable_autostart(const std::vector<std::string>& args) override;
  Status disable_autostart() override;
  Result<bool> autostart_enabled() override;

  Status open_uri(std::string_view uri) override;
  Status spawn(const std::vector<std::string>& argv) override;
  bool has_mail_handler() override;
  std::optional<std::string> user_dir(UserDir which) override;
  std::string ui_language() override;

  // Runs fn on the main thread and returns its result.
  template <class F>
  auto on_main(F&& fn) -> std::invoke_result_t<F&> {
    using R = std::invoke_result_t<F&>;
    if (std::this_thread::get_id() == main_thread_) return fn();
    std::packaged_task<R()> task(std::forward<F>(fn));
    auto done = task.get_future();
    post_to_main([&task] { task(); });
    return done.get();
  }
  // Queues fn on the main loop without waiting.
  static void post_to_main(std::function<void()> fn);
  // A left click on the icon, from the tray host or the fallback icon: chooses the
  // tray's activate item on the main loop.
  void activate_tray_icon();

 private:
  void start_views();
  void fire(const WindowEvent& ev);
  bool invoke(const Invocation& inv);
  Result<Monitor> describe(GdkMonitor* monitor);
  void exit_on_main(std::optional<int> code);

  GtkShellOptions options_;
  std::thread::id main_thread_;
  GtkApplication* app_ = nullptr;
  std::unique_ptr<ViewLink> views_;
  bool started_ = false;
  bool exiting_ = false;
  std::function<void()> on_ready_;

  std::mutex handlers_mu_;
  CommandHandler command_handler_;
  std::function<void(const WindowEvent&)> window_handler_;
  std::function<void(const std::vector<std::string>&, const std::string&)> second_instance_handler_;
  std::function<bool(std::optional<int>)> exit_requested_handler_;
  std::function<void()> exit_handler_;
  std::function<void(const std::string&)> tray_handler_;

  AppIndicator* indicator_ = nullptr;
  std::string tray_activate_id_;
  GtkWidget* tray_menu_ = nullptr;
  std::map<std::string, GtkWidget*, std::less<>> tray_items_;

  friend struct GtkShellCallbacks;
};

}  // namespace ilvane
