/*
 * Keeps a model of the windows and mirrors it over a socket to a child process that shows them.
 * Public calls work on the model under mu_, send the matching operation when the process already
 * holds the window, and ask for a replan where the need for the process may change. On the main
 * loop, replan weighs visibility, due moments and loading pages, then starts or stops the process,
 * creates wanted windows and sets a timer for the next look. Incoming lines reach the peer's
 * handlers through on_readable. Where both locks are held, mu_ is taken first; the application's
 * callbacks run with it released.
 */
#include "platform/gtk/view_link.h"

#include <glib-unix.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/channel/wire.h"

namespace ilvane {

namespace {

std::string not_found(std::string_view label) { return "window not found: " + std::string(label); }

void log_line(const std::string& text) { std::fprintf(stderr, "[kivra] view host: %s\n", text.c_str()); }

// Due moments are wall-clock times and are compared with wall_ms; idle and loading spans use
// mono_ms, so setting the clock cannot stretch or cut them.
int64_t wall_ms() { return g_get_real_time() / 1000; }
int64_t mono_ms() { return g_get_monotonic_time() / 1000; }

// Answers a page's command through the host.
class LinkReply : public Reply {
 public:
  explicit LinkReply(std::shared_ptr<channel::Responder> r) : r_(std::move(r)) {}
  void resolve(std::string json_value) override { r_->ok(std::move(json_value)); }
  void reject(std::string message) override { r_->fail(std::move(message)); }

 private:
  std::shared_ptr<channel::Responder> r_;
};

struct ChildSetup {
  pid_t parent;
};

// Runs in the child between fork and exec: the host must not outlive the program, even
// when the program dies before the channel's end is noticed.
void child_setup(gpointer data) {
  // Linux ties this signal to the thread that forked, not to the whole process, so the host has to
  // be spawned from the long-lived main loop thread.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Had the parent died before prctl took effect, no signal would ever come; a changed parent pid
  // reveals that case.
  if (getppid() != static_cast<ChildSetup*>(data)->parent) _exit(0);
}

// Reads a number as a 32-bit integer: a missing, non-numeric or non-finite value gives 0, and a
// fraction is cut off. The clamp keeps the cast in range, so 12.7 gives 12 and 5e12 gives
// 1000000000.
int32_t text_int(const nlohmann::json& args, const char* key) {
  auto it = args.find(key);
  if (it == args.end() || !it->is_number()) return 0;
  const double v = it->get<double>();
  return std::isfinite(v) ? static_cast<int32_t>(std::clamp(v, -1e9, 1e9)) : 0;
}

std::string text_of(const nlohmann::json& args, const char* key) {
  auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Starts no process. The peer's handlers capture this object's address, which is one reason the
// class cannot be copied.
ViewLink::ViewLink(ViewLinkOptions options) : options_(std::move(options)) { register_handlers(); }

ViewLink::~ViewLink() = default;

void ViewLink::register_handlers() {
  peer_ = std::make_unique<channel::Peer>(
      [this](std::string line) { write_line(live_generation_.load(), std::move(line)); }, log_line);

  peer_->on_request("invoke", [this](const nlohmann::json& args, std::shared_ptr<channel::Responder> reply) {
    const std::string command = text_of(args, "command");
    Invocation inv{text_of(args, "window"), command, text_of(args, "args"), std::make_shared<LinkReply>(reply)};
    // A call from the page proves that it has loaded, so the loading state ends before the command
    // runs.
    page_heard_from(inv.window);
    if (inv.args_json.empty()) inv.args_json = "{}";
    // The refusal goes through the same responder that LinkReply wraps, so it reaches the page as
    // the answer to this very request.
    if (!options_.invoke || !options_.invoke(inv)) reply->fail("Command " + command + " not found");
  });
  peer_->on_notice("event", [this](const nlohmann::json& args) {
    const auto kind = channel::event_kind_from_name(text_of(args, "kind"));
    if (!kind) return;
    WindowEvent ev{text_of(args, "label"),
                   *kind,
                   {text_int(args, "x"), text_int(args, "y")},
                   {text_int(args, "width"), text_int(args, "height")}};
    {
      // Locked for the model only and released before fire: a handler may call back into the link,
      // and mu_ is not recursive.
      std::lock_guard lock(mu_);
      Model* m = find(ev.label);
      if (!m || !m->in_host) return;
      // The reported place replaces the requested one, so a host started later puts the window
      // where it was last moved. Only one of the two positions is ever set.
      if (ev.kind == WindowEvent::Kind::Moved) m->position = ev.position, m->logical_position.reset();
    }
    if (options_.fire) options_.fire(ev);
  });
  peer_->on_notice("geometry", [this](const nlohmann::json& args) {
    std::lock_guard lock(mu_);
    Model* m = find(text_of(args, "label"));
    if (!m || !m->in_host) return;
    m->outer = Rect{text_int(args, "x"), text_int(args, "y"), text_int(args, "width"), text_int(args, "height")};
    // A scale of 0 in the model means that none was reported, so zero and negative values are not
    // stored.
    if (auto s = args.find("scale"); s != args.end() && s->is_number() && s->get<double>() > 0)
      m->scale = s->get<double>();
  });
  peer_->on_notice("hidden", [this](const nlohmann::json& args) {
    {
      std::lock_guard lock(mu_);
      Model* m = find(text_of(args, "label"));
      if (!m || !m->in_host) return;
      // The host has already hidden the window, so no operation is sent back; only the model
      // follows, which may start the idle time.
      m->visible = false;
    }
    request_replan();
  });
  peer_->on_notice("close", [this](const nlohmann::json& args) { close_window_here(text_of(args, "label")); });
}

// Sends one newline-terminated line whole: write_mu_ is held across the loop because send may
// accept only part of it. MSG_NOSIGNAL turns a closed channel into an error instead of a SIGPIPE
// that would end the program.
void ViewLink::write_line(uint64_t generation, std::string line) {
  line += '\n';
  std::lock_guard lock(write_mu_);
  // A reply meant for a host that is gone must not reach its successor.
  if (wfd_ < 0 || generation != live_generation_.load()) return;
  size_t off = 0;
  while (off < line.size()) {
    const ssize_t n = send(wfd_, line.data() + off, line.size() - off, MSG_NOSIGNAL);
    if (n > 0) {
      off += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A host that stops reading for seconds is stuck: end it, as if it had crashed.
      log_line(std::string("cannot write to the host: ") + (n < 0 ? g_strerror(errno) : "closed"));
      const GPid pid = pid_;
      // Only the signal is sent here. The cleanup is left to host_gone on the main loop, because
      // it needs mu_, and send_op runs with mu_ already held.
      if (pid > 0) kill(pid, SIGKILL);
      return;
    }
  }
}

void ViewLink::send_op(std::string_view op, nlohmann::json args) {
  // The answer may arrive after the caller's text is gone, so op is copied. A failure is logged
  // and the model stays as it was set.
  peer_->request(op, args, [op = std::string(op)](bool ok, std::string error) {
    if (!ok) log_line(op + ": " + error);
  });
}

// The pointer stays valid while other windows are added or removed, but not once its own entry is
// erased, so it must not be kept after mu_ is released.
ViewLink::Model* ViewLink::find(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : &it->second;
}

bool ViewLink::any_visible() const {
  for (const auto& [label, m] : windows_)
    if (m.visible) return true;
  return false;
}

// A window not shown or asked for at once is wanted from lead_ms before its due moment until
// linger_ms after it. With a lead of 10000 and a linger of 30000, a window due in 8000 ms is
// wanted, and one that was due 30000 ms ago no longer is.
bool ViewLink::wanted_in_host(const Model& m, int64_t now) const {
  if (m.visible || m.load_now) return true;
  if (!m.expected_at) return false;
  const int64_t due = *m.expected_at - now;
  return due <= options_.times.lead_ms && due > -options_.times.linger_ms;
}

void ViewLink::page_heard_from(const std::string& label) {
  {
    std::lock_guard lock(mu_);
    Model* m = find(label);
    // Later calls from the same page stop here, so only the first one restarts the idle time and
    // asks for a replan.
    if (!m || !m->loading_since) return;
    m->loading_since.reset();
    // The linger time counts from a page that is ready, not from the host's start.
    idle_since_ms_ = mono_ms();
  }
  request_replan();
}

// Brings a window that exists only in the model into the host. It is created hidden, then placed
// and sized, and shown last, so it does not appear first in the wrong place. The caller makes sure
// that the host runs and does not hold the window yet.
void ViewLink::send_create(Model& m) {
  WindowDesc desc = m.desc;
  desc.visible = false;
  // The flag may have changed since the window was described, so the model's current value is
  // sent.
  desc.always_on_top = m.on_top;
  send_op("create", {{"desc", channel::desc_to_json(desc)}});
  m.in_host = true;
  // Started ahead of a due card or asked for at once, the page may take longer than the
  // linger time to load on a busy machine; a card waits for it.
  m.loading_since = mono_ms();
  // The request is now met; left set, it would make replan count the window as due at once every
  // time.
  m.load_now = false;
  const std::string& label = m.desc.label;
  if (m.logical_position)
    send_op("move-logical", {{"label", label}, {"x", m.logical_position->first}, {"y", m.logical_position->second}});
  else if (m.position)
    send_op("move", {{"label", label}, {"x", m.position->x}, {"y", m.position->y}});
  if (m.size) send_op("resize", {{"label", label}, {"width", m.size->width}, {"height", m.size->height}});
  if (m.visible) send_op("show", {{"label", label}});
}

// Only adds windows. One that is no longer wanted stays loaded in the host until it is destroyed
// or the host stops.
void ViewLink::sync_windows() {
  if (!running_) return;
  const int64_t now = wall_ms();
  for (auto& [label, m] : windows_)
    if (!m.in_host && wanted_in_host(m, now)) send_create(m);
}

void ViewLink::start() {
  {
    std::lock_guard lock(mu_);
    // Until this is set, replan returns at once, so windows created earlier wait in the model.
    started_ = true;
  }
  replan();
}

void ViewLink::shut_down() {
  std::lock_guard lock(mu_);
  // Set under the same lock that replan takes, so no later replan can start a host again.
  ending_ = true;
  if (running_) stop_host();
}

// Merges requests: three changes made before the main loop gets to run cause one replan. Call it
// with mu_ released, since replan locks mu_ and a post that ran the function at once would
// deadlock.
void ViewLink::request_replan() {
  if (replan_posted_.exchange(true)) return;
  options_.post([this] {
    // Cleared before the replan, so a change made while it runs posts another one instead of being
    // lost.
    replan_posted_ = false;
    replan();
  });
}

void ViewLink::replan() {
  std::lock_guard lock(mu_);
  if (!started_ || ending_) return;
  const int64_t now_wall = wall_ms();
  const int64_t now_mono = mono_ms();
  const bool visible = any_visible();
  // The idle time starts when the last visible window goes, not at each replan that finds none
  // visible.
  if (was_visible_ && !visible) idle_since_ms_ = now_mono;
  was_visible_ = visible;

  channel::HostState state;
  state.running = running_;
  state.any_visible = visible;
  state.pinned = options_.automation;
  state.idle_for_ms = now_mono - idle_since_ms_;
  // The plan gets the nearest due moment and the longest load. Windows due in 5000 and 90000 ms
  // give 5000, a load_now window makes it 0, and pages loading for 300 and 1200 ms give 1200. A
  // moment already past counts as negative.
  for (const auto& [label, m] : windows_) {
    std::optional<int64_t> due;
    if (m.load_now)
      due = 0;
    else if (m.expected_at)
      due = *m.expected_at - now_wall;
    if (due && (!state.due_in_ms || *due < *state.due_in_ms)) state.due_in_ms = due;
    if (m.loading_since && (!state.loading_for_ms || now_mono - *m.loading_since > *state.loading_for_ms))
      state.loading_for_ms = now_mono - *m.loading_since;
  }
  const channel::HostPlan plan = plan_host(options_.times, state);
  if (plan.run && !running_)
    start_host();
  else if (!plan.run && running_)
    stop_host();
  sync_windows();

  // Each replan replaces the timer, so at most one is pending and it follows the latest plan.
  if (timer_) g_source_remove(timer_);
  timer_ = 0;
  if (plan.look_again_in_ms) {
    timer_ = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(std::clamp<int64_t>(*plan.look_again_in_ms, 0, INT32_MAX)),
        [](gpointer self) -> gboolean {
          auto* link = static_cast<ViewLink*>(self);
          // This source ends through its return value, so its id is forgotten first; otherwise
          // replan would try to remove it as well.
          link->timer_ = 0;
          link->replan();
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  }
}

// Runs under mu_, called by replan. When the channel or the process cannot be made, it logs and
// returns with running_ still false, and the model keeps its windows.
void ViewLink::start_host() {
  int sv[2];
  // Close-on-exec keeps these descriptors out of other children, where a stray copy would hold the
  // channel open after one side had closed it. The host gets its end as descriptor 3 through the
  // spawn call.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    log_line(std::string("cannot make the channel: ") + g_strerror(errno));
    return;
  }
  // Writes block at most this long: a host that does not read is ended.
  timeval limit{2, 0};
  setsockopt(sv[0], SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);

  constexpr int kHostFd = 3;
  const std::string fd_text = std::to_string(kHostFd);
  std::vector<const gchar*> argv{options_.host_path.c_str(), "--channel-fd", fd_text.c_str()};
  if (options_.automation) argv.push_back("--automation");
  argv.push_back(nullptr);
  ChildSetup setup{getpid()};
  const gint source_fds[] = {sv[1]};
  const gint target_fds[] = {kHostFd};
  GPid pid = 0;
  GError* error = nullptr;
  const gboolean spawned =
      g_spawn_async_with_pipes_and_fds(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, child_setup, &setup,
                                       -1, -1, -1, source_fds, target_fds, 1, &pid, nullptr, nullptr, nullptr, &error);
  // The program's copy of the host's end must go, or recv would never report the end of the
  // channel when the host dies.
  close(sv[1]);
  if (!spawned) {
    log_line(std::string("cannot start ") + options_.host_path + ": " + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    close(sv[0]);
    return;
  }

  running_ = true;
  pid_ = pid;
  fd_ = sv[0];
  idle_since_ms_ = mono_ms();
  // Start and stop both raise the number: a first host gets 1, its stop makes it 2, and the next
  // host gets 3. A late report carrying 1 then matches nothing.
  const uint64_t generation = ++generation_;
  {
    std::lock_guard lock(write_mu_);
    wfd_ = fd_;
    live_generation_ = generation;
  }
  reader_.finish();
  struct Watch {
    ViewLink* link;
    uint64_t generation;
  };
  // The child is spawned unreaped, so this watch must collect it. It stays in place after
  // stop_host for that purpose, and its generation makes host_gone ignore an end that was
  // intended.
  g_child_watch_add_full(
      G_PRIORITY_DEFAULT, pid,
      [](GPid child, gint, gpointer data) {
        g_spawn_close_pid(child);
        auto* w = static_cast<Watch*>(data);
        w->link->host_gone(w->generation, "it ended");
      },
      new Watch{this, generation}, [](gpointer data) { delete static_cast<Watch*>(data); });
  watch_ = g_unix_fd_add(
      fd_, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
      [](gint, GIOCondition, gpointer self) -> gboolean {
        static_cast<ViewLink*>(self)->on_readable();
        return G_SOURCE_CONTINUE;
      },
      this);
}

// Expects mu_ held. It does not wait for the process. What each window should be, such as
// visibility, place and size, stays in the model for the next host; only the state tied to this
// host is dropped.
void ViewLink::stop_host() {
  running_ = false;
  ++generation_;
  // Removed before the descriptor is closed, so the main loop never polls a number that may
  // already belong to something else.
  if (watch_) g_source_remove(watch_);
  watch_ = 0;
  {
    std::lock_guard lock(write_mu_);
    // The host reads the end of the channel and exits.
    if (wfd_ >= 0) close(wfd_);
    wfd_ = -1;
    live_generation_ = 0;
  }
  fd_ = -1;
  pid_ = 0;
  for (auto& [label, m] : windows_) {
    m.in_host = false;
    m.outer.reset();
    m.loading_since.reset();
  }
}

// Both the child watch and the end of the channel lead here for one failure. The first to arrive
// calls stop_host, after which the other fails the generation check.
void ViewLink::host_gone(uint64_t generation, const char* why) {
  bool restart = false;
  {
    std::lock_guard lock(mu_);
    if (generation != generation_ || !running_) return;
    log_line(std::string("the view host stopped unexpectedly: ") + why);
    stop_host();
    if (!ending_ && any_visible()) {
      // A restart is asked of the budget only when a window is on show; with none visible, a
      // failure costs nothing.
      restart = restarts_.take(mono_ms());
      if (!restart) log_line("the view host failed too often; the windows wait until asked for again");
    }
    // Without a restart the windows count as hidden, or replan would see them as visible and start
    // the host again.
    if (!restart)
      for (auto& [label, m] : windows_) m.visible = false;
  }
  peer_->fail_pending("the view host stopped");
  // Called with mu_ released, as replan locks it itself. Windows still marked visible are created
  // and shown again in the new host.
  replan();
}

// Reads until the socket is empty. Lines are handed on without mu_, because the handlers lock it
// themselves.
void ViewLink::on_readable() {
  char buf[65536];
  for (;;) {
    int fd = -1;
    uint64_t generation = 0;
    {
      // Taken anew each round: a line just handled may have led to the host being stopped, and
      // then fd_ is -1 and the loop ends.
      std::lock_guard lock(mu_);
      fd = fd_;
      generation = generation_;
    }
    if (fd < 0) return;
    // The socket itself is blocking, for the sake of timed writes, so each read asks not to wait.
    const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      reader_.feed(std::string_view(buf, static_cast<size_t>(n)), [this](std::string_view line, bool too_long) {
        if (too_long)
          peer_->refuse_too_long();
        else
          peer_->receive(line);
      });
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    host_gone(generation, n == 0 ? "its end of the channel closed" : g_strerror(errno));
    return;
  }
}

// --- windows ----------------------------------------------------------------------

Status ViewLink::create_window(const WindowDesc& desc) {
  {
    std::lock_guard lock(mu_);
    // A duplicate label is refused and the existing window stays untouched.
    if (find(desc.label)) return err("a window labelled " + desc.label + " already exists");
    Model m;
    m.desc = desc;
    m.visible = desc.visible;
    m.on_top = desc.always_on_top;
    auto [it, inserted] = windows_.emplace(desc.label, std::move(m));
    // With a host running, a wanted window is created at once; otherwise the replan decides
    // whether to start one.
    if (running_ && wanted_in_host(it->second, wall_ms())) send_create(it->second);
  }
  request_replan();
  return {};
}

bool ViewLink::has_window(std::string_view label) {
  std::lock_guard lock(mu_);
  return find(label) != nullptr;
}

Status ViewLink::show_window(std::string_view label) {
  {
    std::lock_guard lock(mu_);
    Model* m = find(label);
    if (!m) return err(not_found(label));
    // Recorded even without a host: the replan sees a visible window, and send_create ends with
    // the show operation.
    m->visible = true;
    if (m->in_host)
      send_op("show", {{"label", label}});
    else if (running_)
      send_create(*m);
  }
  request_replan();
  return {};
}

Status ViewLink::hide_window(std::string_view label) {
  {
    std::lock_guard lock(mu_);
    Model* m = find(label);
    if (!m) return err(not_found(label));
    // The page stays loaded in the host, so showing the window again is quick as long as the host
    // runs.
    m->visible = false;
    if (m->in_host) send_op("hide", {{"label", label}});
  }
  request_replan();
  return {};
}

Status ViewLink::unminimize_window(std::string_view label) {
  std::lock_guard lock(mu_);
  Model* m = find(label);
  if (!m) return err(not_found(label));
  // Without a host there is nothing to restore, and the call still succeeds; nothing is remembered
  // for later.
  if (m->in_host) send_op("unminimize", {{"label", label}});
  return {};
}

Status ViewLink::focus_window(std::string_view label) {
  std::lock_guard lock(mu_);
  Model* m = find(label);
  if (!m) return err(not_found(label));
  if (m->in_host) send_op("focus", {{"label", label}});
  return {};
}

void ViewLink::close_window_here(const std::string& label) {
  bool closable = false;
  {
    std::lock_guard lock(mu_);
    Model* m = find(label);
    if (!m) return;
    // Copied out so that the lock is free before hide_window, the handler and destroy_window run.
    closable = m->desc.closable;
  }
  // A window that may not be closed (the pop-up, the timer) is only hidden: a window
  // manager's close must not lose it for the rest of the run.
  if (!closable) {
    (void)hide_window(label);
    return;
  }
  // The window is still in the model while the handler runs, so the handler can query it;
  // Destroyed follows afterwards.
  if (options_.fire) options_.fire(WindowEvent{label, WindowEvent::Kind::CloseRequested, {}, {}});
  (void)destroy_window(label);
}

Status ViewLink::close_window(std::string_view label) {
  if (!has_window(label)) return err(not_found(label));
  const std::string l(label);
  // Waits for the main loop, so it must be reached without mu_, which the function run there
  // takes. A window that vanished in between is ignored.
  options_.call([this, l] { close_window_here(l); });
  return {};
}

Status ViewLink::destroy_window(std::string_view label) {
  {
    std::lock_guard lock(mu_);
    Model* m = find(label);
    if (!m) return err(not_found(label));
    if (m->in_host) send_op("destroy", {{"label", label}});
    // From here m points to nothing. The label is read again below, so callers must not pass a
    // view of the model's own text.
    windows_.erase(windows_.find(label));
  }
  request_replan();
  const std::string l(label);
  if (options_.fire) options_.call([this, l] { options_.fire(WindowEvent{l, WindowEvent::Kind::Destroyed, {}, {}}); });
  return {};
}

Result<bool> ViewLink::is_window_visible(std::string_view label) {
  std::lock_guard lock(mu_);
  Model* m = find(label);
  if (!m) return err(not_found(label));
  return m->visible;
}

Status ViewLink::set_window_position(std::string_view label, Point p) {
  std::lock_guard lock(mu_);
  Model* m = find(label);
  if (!m) return err(not_found(label));
  m->position = p;
  m->logical_position.reset();
  // The known frame is moved at once, so a position query right after this call does not return
  // the old place.
  if (m->outer) m->outer->x = p.x, m->outer->y = p.y;
  if (m->in_host) send_op("move", {{"label", label}, {"x", p.x}, {"y", p.y}});
  return {};
}

Status ViewLink::set_window_logical_position(std::string_view label, double x, double y) {
  std::lock_guard lock(mu_);
  Model* m = find(label);
  if (!m) return err(not_found(label));
  m->logical_position = {x, y};
  m->position.reset();
  if (m->in_host) send_op("move-logical", {{"label", label}, {"x", x}, {"y", y}});
  return {};
}

Status ViewLink::set_window_size(std::string_view label, Size size) {
  std::lock_guard lock(mu_);
  Model* m = find(label);
  if (!m) return err(not_found(label));
  m->size = size;
  if (m->in_host) send_op("resize", {{"label", label}, {"width", size.width}, {"height", size.height}});
  return {};
}

// Answers from the best source there is: the frame the host reported, then the requested physical
// place, then the logical one times the scale, rounded. Logical 100.5 at scale 1.5 is 150.75 and
// gives 151. With none of them the answer is 0, 0.
Result<Point> ViewLink::window_outer_position(std::string_view label) {
  std::lock_guard lock(mu_);
  Model* m = find(label);
  if (!m) return err(not_found(label));
  if (m->outer) return Point{m->outer->x, m->outer->y};
  if (m->position) return *m->position;
  const double s = m->scale > 0 ? m->scale : default_scale_;
  if (m->logical_position)
    return Point{static_cast<int32_t>(std::lround(m->logical_position->first * s)),
                 static_cast<int32_t>(std::lround(m->logical_position->second * s))};
  return Point{};
}

Result<Size> ViewLink::window_outer_size(std::string_view label) {
  std::lock_guard lock(mu_);
  Model* m = find(label);
  if (!m) return err(not_found(label));
  if (m->outer) return Size{m->outer->width, m->outer->height};
  if (m->size) return *m->size;
  const double s = m->scale > 0 ? m->scale : default_scale_;
  // The description holds logical pixels: 800 by 600 at scale 1.25 gives 1000 by 750.
  return Size{static_cast<int32_t>(std::lround(m->desc.width * s)),
              static_cast<int32_t>(std::lround(m->desc.height * s))};
}

Result<double> ViewLink::window_scale_factor(std::string_view label) {
  std::lock_guard lock(mu_);
  Model* m = find(label);
  if (!m) return err(not_found(label));
  return m->scale > 0 ? m->scale : default_scale_;
}

Status ViewLink::set_always_on_top(std::string_view label, bool on_top) {
  std::lock_guard lock(mu_);
  Model* m = find(label);
  if (!m) return err(not_found(label));
  // Kept beside the description, so a window created in a later host starts with this value.
  m->on_top = on_top;
  if (m->in_host) send_op("on-top", {{"label", label}, {"on", on_top}});
  return {};
}

Status ViewLink::emit(std::string_view name, std::string_view payload_json, std::string_view target) {
  std::lock_guard lock(mu_);
  // An unknown target is an error, while an event that no loaded page could receive is dropped
  // with success. An empty target needs only a running host.
  if (!target.empty()) {
    Model* m = find(target);
    if (!m) return err(not_found(target));
    if (!m->in_host) return {};  // a page that is not loaded reads its state when it starts
  } else if (!running_) {
    return {};
  }
  // Events need no answer: a notice, not a request.
  peer_->notice("emit",
                {{"name", name}, {"payload", payload_json.empty() ? "null" : payload_json}, {"target", target}});
  return {};
}

void ViewLink::expect_window(std::string_view label, std::optional<int64_t> at_wall_ms) {
  {
    std::lock_guard lock(mu_);
    Model* m = find(label);
    if (!m) return;
    if (at_wall_ms && *at_wall_ms <= wall_ms()) {
      // A window already in the host needs no loading, so the request is set only for one that is
      // not. The passed moment is cleared, leaving load_now to make it due.
      m->load_now = !m->in_host;
      m->expected_at.reset();
      // A card coming now is work for a host started ahead of it. Its due moment is about
      // to be replaced by the next one, and the time since the start may already exceed
      // the linger time: ended now, the host would take the page down before it reports
      // its height, and the card would wait for a cold start.
      if (running_) idle_since_ms_ = mono_ms();
    } else {
      // Repeating the same hint changes nothing and skips the replan; an absent moment clears the
      // earlier one.
      if (m->expected_at == at_wall_ms) return;
      m->expected_at = at_wall_ms;
    }
  }
  request_replan();
}

}  // namespace ilvane
