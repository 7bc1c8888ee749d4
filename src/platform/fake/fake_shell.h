#pragma once
// An in-memory Shell for tests and the headless driver. It keeps the state a real
// shell would (windows with their position, size and visibility, monitors, the tray,
// launch at login), records every call and every event in order, and lets a test act
// as the person or the system would: close or move a window, choose a tray item,
// launch the program a second time, invoke a command from a page.
//
// Thread-safe: the scheduler thread may call it while a test inspects it. Handlers
// run without the internal lock held, on the calling thread.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace ilvane {

class FakeShell : public Shell {
 public:
  struct Window {
    WindowDesc desc;
    bool visible = false;
    bool minimized = false;
    bool focused = false;
    bool always_on_top = false;
    Point position;                      // physical, outer
    Size size;                           // physical, outer
    std::optional<int64_t> expected_at;  // the latest expect_window hint, wall ms
  };

  struct Event {
    std::string name;
    std::string payload;  // JSON text
    std::string target;   // a label, or "" for all windows
  };

  // The answer a command gave, as FakeShell::invoke saw it.
  struct Answer {
    bool answered = false;
    bool ok = false;
    std::string value;  // JSON text when ok, the message when not
  };

  struct Tray {
    TrayDesc desc;
    std::optional<std::string> title;
  };

  // One 1920 x 1080 monitor at scale 1 with a 40-pixel panel at the bottom, primary.
  FakeShell();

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

  // --- set-up by a test ---
  void set_monitors(std::vector<Monitor> monitors);
  void set_cursor(std::optional<PointF> cursor);  // none: the position cannot be read
  void set_mail_handler(bool present);
  void set_user_dir(UserDir which, std::optional<std::string> path);
  void set_ui_language(std::string language);  // "en_US" until set
  // Makes the named operation fail with this message from now on ("show_window", ...).
  void fail_next(std::string operation, std::string message);

  // --- acting as the person or the system ---
  // The person closes the window: CloseRequested, then the window is destroyed.
  void user_close(std::string_view label);
  // The person drags the window to a new top-left corner: Moved.
  void user_move(std::string_view label, Point physical);
  // The person chooses a tray menu item.
  void click_tray_item(const std::string& item_id);
  // The person left-clicks the tray icon and the tray host reports it.
  void activate_tray();
  void second_launch(const std::vector<std::string>& argv, const std::string& cwd);
  // A page calls a command. Returns the answer so far (an asynchronous command may
  // answer later: read it again through the returned pointer). Once answered it never
  // changes again, so the caller may take the value out of it.
  std::shared_ptr<Answer> invoke(std::string window, std::string command, std::string args_json = "{}");
  // Waits until an asynchronous command has answered; false when the limit passed first.
  static bool wait_for_answer(const std::shared_ptr<const Answer>& answer, std::chrono::milliseconds limit);

  // --- what happened ---
  // Every call, in order, as text: "show_window main", "emit kivra://data-changed",
  // "set_window_size notify 534x450", ...
  std::vector<std::string> calls() const;
  std::vector<Event> events() const;
  std::vector<Event> events_named(std::string_view name) const;
  void clear_records();  // forget calls and events (state stays)
  // The events recorded since the last take, each handed out once; the calls recorded
  // so far are forgotten with them, so a long-running reader keeps no growing log.
  std::vector<Event> take_events();
  std::optional<Window> window(std::string_view label) const;
  std::optional<Tray> tray() const;
  // The current label of a tray item, searching submenus.
  std::optional<std::string> tray_item_label(std::string_view item_id) const;
  std::optional<std::vector<std::string>> autostart_args() const;
  std::vector<std::string> opened_uris() const;
  std::vector<std::vector<std::string>> spawned() const;
  std::optional<int> exit_code() const;  // set once exit ran
  int exit_requests_refused() const;

 private:
  class FakeReply;
  void record(std::string call);
  Status take_failure(std::string_view operation);
  Window* find(std::string_view label);
  std::optional<Monitor> monitor_for_point(Point p) const;
  void fire(const WindowEvent& ev);
  static MenuItem* find_item(std::vector<MenuItem>& items, std::string_view id);

  mutable std::mutex mu_;
  std::map<std::string, Window, std::less<>> windows_;
  std::vector<Monitor> monitors_;
  std::optional<PointF> cursor_;
  bool mail_handler_ = true;
  std::map<UserDir, std::optional<std::string>> user_dirs_;
  std::string ui_language_ = "en_US";
  std::map<std::string, std::string, std::less<>> failures_;
  std::optional<Tray> tray_;
  std::optional<std::vector<std::string>> autostart_;
  std::vector<std::string> uris_;
  std::vector<std::vector<std::string>> spawned_;
  std::optional<int> exit_code_;
  int refused_exits_ = 0;
  std::vector<std::string> calls_;
  std::vector<Event> events_;

  CommandHandler command_handler_;
  std::function<void(const WindowEvent&)> window_handler_;
  std::function<void(const std::vector<std::string>&, const std::string&)> second_instance_handler_;
  std::function<bool(std::optional<int>)> exit_requested_handler_;
  std::function<void()> exit_handler_;
  std::function<void(const std::string&)> tray_handler_;
};

}  // namespace ilvane
