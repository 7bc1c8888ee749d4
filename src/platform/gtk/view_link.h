#pragma once
// The program's end of the view host: the windows' model, the channel, and the host
// process itself. The program never loads WebKit; its windows live in `ilvane-view`,
// which it starts when a window must be shown (or a card is due soon) and ends once
// no window has been visible for a while. A hidden window needs no host: every query
// is answered from the model, and the host is brought up to date when it starts.
//
// Thread-safe: any thread may call it. The channel and the process are served on the
// GLib main loop; handlers run there, never under the link's lock.

#include <glib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/channel/host_plan.h"
#include "platform/channel/line_reader.h"
#include "platform/channel/peer.h"
#include "platform/shell.h"

namespace ilvane {

struct ViewLinkOptions {
  std::string host_path;    // the ilvane-view executable
  bool automation = false;  // the host lets WebKitWebDriver in, and is kept running
  channel::HostTimes times;
  std::function<void(const WindowEvent&)> fire;
  // A page's command; false when nobody handled it.
  std::function<bool(const Invocation&)> invoke;
  // Queue fn on the main loop; run fn there and wait for it.
  std::function<void(std::function<void()>)> post;
  std::function<void(std::function<void()>)> call;
};

class ViewLink {
 public:
  explicit ViewLink(ViewLinkOptions options);
  ~ViewLink();
  ViewLink(const ViewLink&) = delete;
  ViewLink& operator=(const ViewLink&) = delete;

  // Call on the main loop once it runs: from here on the host may be started.
  void start();
  // The program is ending: the host goes with it.
  void shut_down();

  Status create_window(const WindowDesc& desc);
  bool has_window(std::string_view label);
  Status show_window(std::string_view label);
  Status hide_window(std::string_view label);
  Status unminimize_window(std::string_view label);
  Status focus_window(std::string_view label);
  Status close_window(std::string_view label);
  Status destroy_window(std::string_view label);
  Result<bool> is_window_visible(std::string_view label);
  Status set_window_position(std::string_view label, Point physical);
  Status set_window_logical_position(std::string_view label, double x, double y);
  Status set_window_size(std::string_view label, Size physical);
  Result<Point> window_outer_position(std::string_view label);
  Result<Size> window_outer_size(std::string_view label);
  Result<double> window_scale_factor(std::string_view label);
  Status set_always_on_top(std::string_view label, bool on_top);
  Status emit(std::string_view name, std::string_view payload_json, std::string_view target);
  void expect_window(std::string_view label, std::optional<int64_t> at_wall_ms);

  // The scale a window gets before the host has reported one.
  void set_default_scale(double scale) { default_scale_ = scale; }

 private:
  struct Model {
    WindowDesc desc;
    bool visible = false;
    bool in_host = false;
    bool on_top = false;
    bool load_now = false;  // its page is wanted at once, shown or not
    std::optional<Point> position;
    std::optional<std::pair<double, double>> logical_position;
    std::optional<Size> size;
    std::optional<Rect> outer;  // the frame as the host last reported it
    double scale = 0;
    std::optional<int64_t> expected_at;  // wall ms
    // Monotonic ms when the host was asked to load the page; cleared by the page's
    // first call.
    std::optional<int64_t> loading_since;
  };

  // All of these expect mu_ held.
  Model* find(std::string_view label);
  bool wanted_in_host(const Model& m, int64_t now_wall_ms) const;
  void sync_windows();
  void send_create(Model& m);
  void send_op(std::string_view op, nlohmann::json args);
  bool any_visible() const;

  void request_replan();
  void replan();  // main loop only
  void start_host();
  void stop_host();
  void host_gone(uint64_t generation, const char* why);
  void on_readable();
  void close_window_here(const std::string& label);
  void page_heard_from(const std::string& label);
  void register_handlers();
  void write_line(uint64_t generation, std::string line);

  ViewLinkOptions options_;
  double default_scale_ = 1.0;
  std::unique_ptr<channel::Peer> peer_;
  channel::LineReader reader_{channel::kMaxLine};
  channel::RestartBudget restarts_{3, 60'000};

  std::mutex mu_;  // the model and the host's state
  std::map<std::string, Model, std::less<>> windows_;
  bool started_ = false;
  bool ending_ = false;
  bool running_ = false;
  int fd_ = -1;
  GPid pid_ = 0;
  uint64_t generation_ = 0;
  int64_t idle_since_ms_ = 0;  // monotonic
  bool was_visible_ = false;

  std::mutex write_mu_;  // one line at a time on the socket; guards wfd_
  int wfd_ = -1;
  std::atomic<uint64_t> live_generation_{0};
  guint watch_ = 0;  // main loop only, like the timer
  guint timer_ = 0;
  std::atomic<bool> replan_posted_{false};
};

}  // namespace ilvane
