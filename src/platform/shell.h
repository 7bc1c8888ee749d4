#pragma once
// The desktop facilities the application needs, behind one interface: windows that
// host the pages (built when first needed, so a hidden window may have no page loaded), monitors and the cursor, events
// to the pages, the command channel, the tray, launch at login, opening links and exiting. The GTK program implements
// it in platform/gtk; tests and the headless driver use FakeShell (platform/fake).
//
// Coordinates: positions and sizes passed to and from the shell are physical pixels
// unless a name says "logical". Every member may be called from any thread; the GTK
// implementation carries the call out on its main loop and waits for it. Never call
// the shell while holding an AppState lock: the main loop may be waiting on it.
//
// This is one interface on purpose: add members here (with a FakeShell counterpart)
// rather than starting a second one.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace ilvane {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const Size&) const = default;
};

// Cursor position as the system reports it; may be fractional on scaled screens.
struct PointF {
  double x = 0;
  double y = 0;
};

struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool contains(int32_t px, int32_t py) const {
    return px >= x && py >= y && int64_t{px} < int64_t{x} + width && int64_t{py} < int64_t{y} + height;
  }
  bool operator==(const Rect&) const = default;
};

struct Monitor {
  std::string name;
  Rect bounds;     // the whole monitor, physical pixels, in the virtual screen
  Rect work_area;  // without panels and docks; may be empty when the system does not say
  double scale = 1.0;
  bool primary = false;
};

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// How a window is built. Sizes are logical pixels; the defaults are a plain, decorated,
// visible, resizable window.
struct WindowDesc {
  std::string label;  // "main", "notify", "timer"
  std::string page;   // path of the embedded page, e.g. "index.html"
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
  bool center = false;
  bool visible = true;
  bool decorations = true;
  bool shadow = true;
  bool transparent = false;  // window and page background see-through
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;  // false: a close request only hides the window
  bool always_on_top = false;
  bool all_workspaces = false;
  bool skip_taskbar = false;
  bool focus = true;                  // take the focus when shown the first time
  bool focusable = true;              // can take the focus at all
  bool zoom_hotkeys = false;          // Ctrl with plus, minus, zero zoom the page
  bool file_drop = true;              // files may be dropped onto the page
  bool background_throttling = true;  // false: timers keep running while hidden
  std::optional<Rgba> background;     // window and view background colour
};

struct WindowEvent {
  enum class Kind {
    CloseRequested,  // the person (or close_window) asked to close; the window is then destroyed
    Destroyed,
    Moved,    // position: the new top-left corner, physical pixels
    Resized,  // size: the new inner size, physical pixels
    Focused,
    Unfocused,
  };
  std::string label;
  Kind kind = Kind::Moved;
  Point position;
  Size size;
};

// Answers one command invocation exactly once; later answers are ignored. May be kept
// and answered later from another thread (the asynchronous commands).
class Reply {
 public:
  virtual ~Reply() = default;
  virtual void resolve(std::string json_value) = 0;  // success: a JSON text ("null" for nothing)
  virtual void reject(std::string message) = 0;      // failure: the page's Error message
};

struct Invocation {
  std::string window;  // label of the calling window
  std::string command;
  std::string args_json;  // a JSON object; "{}" when the page passed none
  std::shared_ptr<Reply> reply;
};

// Returns whether the command was handled (answered now or later). For false the
// shell answers "Command <name> not found".
using CommandHandler = std::function<bool(const Invocation&)>;

struct MenuItem {
  enum class Kind { Action, Separator, Submenu };
  Kind kind = Kind::Action;
  std::string id;               // Action: reported to the tray handler when chosen
  std::string label;            // Action and Submenu
  std::vector<MenuItem> items;  // Submenu

  static MenuItem action(std::string id, std::string label) {
    return MenuItem{Kind::Action, std::move(id), std::move(label), {}};
  }
  static MenuItem separator() { return MenuItem{Kind::Separator, {}, {}, {}}; }
  static MenuItem submenu(std::string label, std::vector<MenuItem> items) {
    return MenuItem{Kind::Submenu, {}, std::move(label), std::move(items)};
  }
};

struct TrayDesc {
  std::string id;  // "kivra-tray"
  std::string tooltip;
  std::string icon_png;  // PNG file bytes
  std::vector<MenuItem> menu;
  // The item chosen when the icon itself is activated (a left click, where the tray
  // host reports it); empty: activating the icon does nothing of ours.
  std::string activate_id;
};

enum class UserDir { Downloads, Documents };

// All windows rather than one label.
inline constexpr std::string_view kAllWindows = "";

class Shell {
 public:
  virtual ~Shell() = default;

  // --- windows, by label ---------------------------------------------------------
  // Builds a window with its page. Fails when the label is taken or the system refuses.
  virtual Status create_window(const WindowDesc& desc) = 0;
  virtual bool has_window(std::string_view label) = 0;
  virtual Status show_window(std::string_view label) = 0;
  virtual Status hide_window(std::string_view label) = 0;
  virtual Status unminimize_window(std::string_view label) = 0;
  virtual Status focus_window(std::string_view label) = 0;
  // As if the person closed it: the CloseRequested event runs, then the window goes.
  virtual Status close_window(std::string_view label) = 0;
  // Removes the window with no CloseRequested event.
  virtual Status destroy_window(std::string_view label) = 0;
  virtual Result<bool> is_window_visible(std::string_view label) = 0;
  virtual Status set_window_position(std::string_view label, Point physical) = 0;
  // Logical pixels, converted with the window's scale factor.
  virtual Status set_window_logical_position(std::string_view label, double x, double y) = 0;
  virtual Status set_window_size(std::string_view label, Size physical) = 0;
  virtual Result<Point> window_outer_position(std::string_view label) = 0;
  virtual Result<Size> window_outer_size(std::string_view label) = 0;
  virtual Result<double> window_scale_factor(std::string_view label) = 0;
  virtual Status set_always_on_top(std::string_view label, bool on_top) = 0;
  // The monitor that currently holds the window (none when it is off every monitor).
  virtual Result<std::optional<Monitor>> window_monitor(std::string_view label) = 0;
  // The window may have to be shown at this wall-clock moment, in milliseconds (now or
  // earlier: at once; none: no moment is known). A shell that loads a window's page only
  // when it is needed uses it to have the page ready in time; the latest hint for a
  // window replaces the one before. Unknown labels are ignored.
  virtual void expect_window(std::string_view label, std::optional<int64_t> at_wall_ms) = 0;

  // --- monitors and cursor -------------------------------------------------------
  virtual std::vector<Monitor> monitors() = 0;
  virtual std::optional<Monitor> primary_monitor() = 0;
  virtual std::optional<Monitor> monitor_at(Point physical) = 0;  // none when off every monitor
  virtual Result<PointF> cursor_position() = 0;

  // --- events to the pages -------------------------------------------------------
  // payload_json is a JSON text ("null" for none); target is a window label or kAllWindows.
  virtual Status emit(std::string_view name, std::string_view payload_json, std::string_view target = kAllWindows) = 0;

  // --- handlers the application registers (before the main loop runs) -------------
  virtual void set_command_handler(CommandHandler handler) = 0;
  virtual void set_window_event_handler(std::function<void(const WindowEvent&)> handler) = 0;
  // A second launch of the program: its arguments and working folder.
  virtual void set_second_instance_handler(
      std::function<void(const std::vector<std::string>& argv, const std::string& cwd)> handler) = 0;
  // Asked whether an exit may go ahead: code is absent for the shell's own request
  // (its last window closed), present for exit(code). Return false to stay running.
  virtual void set_exit_requested_handler(std::function<bool(std::optional<int> code)> handler) = 0;
  // Runs once on the main thread when the program is about to end (clean-up).
  virtual void set_exit_handler(std::function<void()> handler) = 0;
  virtual void set_tray_menu_handler(std::function<void(const std::string& item_id)> handler) = 0;

  // --- exit ------------------------------------------------------------------------
  virtual void exit(int code) = 0;  // ends the program with this code after the exit handler
  virtual void request_exit() = 0;  // an exit request without a code (the handler may refuse)

  // --- tray -----------------------------------------------------------------------
  virtual Status create_tray(const TrayDesc& desc) = 0;
  virtual Status set_tray_item_label(std::string_view item_id, std::string_view label) = 0;
  // The text shown beside the tray icon; none clears it.
  virtual Status set_tray_title(std::optional<std::string> title) = 0;

  // --- launch at login -------------------------------------------------------------
  // Registers this executable to start at login with these arguments.
  virtual Status enable_autostart(const std::vector<std::string>& args) = 0;
  virtual Status disable_autostart() = 0;
  virtual Result<bool> autostart_enabled() = 0;

  // --- the desktop -----------------------------------------------------------------
  // Opens a link (https:, mailto:) with the person's default application.
  virtual Status open_uri(std::string_view uri) = 0;
  // Starts a program with an argument vector (never a shell string); does not wait.
  virtual Status spawn(const std::vector<std::string>& argv) = 0;
  virtual bool has_mail_handler() = 0;
  virtual std::optional<std::string> user_dir(UserDir which) = 0;
  // The person's language as the pages see it ("de_DE.UTF-8", "C"): the pages' own
  // formatters follow it, so native texts that show times do too.
  virtual std::string ui_language() = 0;
};

}  // namespace ilvane
