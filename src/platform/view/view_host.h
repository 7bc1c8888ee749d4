#pragma once
// The view host, `ilvane-view`: the program's windows with their web views (GTK 3 +
// WebKitGTK 4.1), the command bridge, the page serving, the file chooser, dragging and
// the context menu. The program starts it with one end of a socket pair and tells it
// over that channel which windows to build, show, move and hide, and which events to
// hand the pages; the host sends back the pages' commands and the windows' events. It
// keeps nothing that matters: when the channel closes it exits at once.
//
// Everything here runs on the host's GTK main thread.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/channel/line_reader.h"
#include "platform/channel/peer.h"
#include "platform/shell.h"

namespace ilvane {

struct ViewHostOptions {
  std::string app_id;  // the configuration's identifier: data folders and window class
  int channel_fd = -1;
  // Lets WebKitWebDriver drive the windows' views (the --automation switch).
  bool automation = false;
};

class ViewHost {
 public:
  explicit ViewHost(ViewHostOptions options);
  ViewHost(const ViewHost&) = delete;
  ViewHost& operator=(const ViewHost&) = delete;

  // Serves the channel until it closes; never returns.
  [[noreturn]] void run();

  // --- used by the GTK callbacks of this folder ---
  struct Win {
    ViewHost* shell = nullptr;
    std::string label;
    WindowDesc desc;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
    Point last_position{INT32_MIN, INT32_MIN};
    Size last_size{-1, -1};
    // A transparent window shown see-through (the screen is composited); otherwise
    // it is opaque and its page draws a background of its own.
    bool see_through = false;
  };
  Win* find(std::string_view label);
  Win* find_by_view(WebKitWebView* view);
  // A window event for the program.
  void fire(const WindowEvent& ev);
  // The window's frame and scale for the program's model of it.
  void report_geometry(Win* win);
  // The person closed a window: the program decides what happens to it.
  void ask_close(Win* win);
  void report_hidden(Win* win);
  void forget_window(Win* win);
  // Brings a transparent window in line with whether the screen is composited now.
  void follow_compositing(Win* win);
  void handle_script_message(Win* win, JSCValue* message, WebKitScriptMessageReply* reply);
  const std::vector<std::string>& script_hashes() const { return script_hashes_; }

  // Queues fn on the main loop.
  static void post_to_main(std::function<void()> fn);

 private:
  void init_web_context();
  void register_operations();
  void on_readable();
  void write_line(std::string line);

  Status create_window(const WindowDesc& desc);
  Status show_window(std::string_view label);
  Status hide_window(std::string_view label);
  Status unminimize_window(std::string_view label);
  Status focus_window(std::string_view label);
  Status destroy_window(std::string_view label);
  Status set_window_position(std::string_view label, Point physical);
  Status set_window_logical_position(std::string_view label, double x, double y);
  Status set_window_size(std::string_view label, Size physical);
  Status set_always_on_top(std::string_view label, bool on_top);
  void emit(std::string_view name, std::string_view payload_json, std::string_view target);
  void start_drag(Win* win, std::shared_ptr<Reply> reply);
  void popup_menu(Win* win, const std::string& args_json, std::shared_ptr<Reply> reply);

  ViewHostOptions options_;
  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::unique_ptr<Win>, std::less<>> windows_;
  std::vector<std::string> script_hashes_;
  channel::Peer peer_;
  channel::LineReader reader_{channel::kMaxLine};
};

}  // namespace ilvane
