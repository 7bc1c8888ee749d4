/*
 * Simulates a desktop shell in memory, so that a program's calls change plain data and a test can
 * play the user's part. A typical operation holds mu_ throughout: it logs its text, gives way to a
 * failure planted with fail_next, looks up the window or tray, and only then changes state.
 * Handlers are copied under mu_ but run after it is released, because they may call back into the
 * shell and the mutex is not recursive. Command answers live outside mu_, under a mutex and
 * condition variable shared by the whole process.
 */
#include "platform/fake/fake_shell.h"

#include <cmath>
#include <condition_variable>
#include <sstream>
#include <utility>

namespace ilvane {

namespace {

// Replaces each "{}" in turn with the next argument.
void put(std::ostringstream& out, std::string_view pattern) { out << pattern; }
// Peels off one argument per call: format("{} {}", "show_window", "main") writes "show_window",
// then recurses on " {}" with "main". Arguments go straight to the stream, so a "{}" inside a
// label is not expanded. Surplus arguments are dropped, and surplus "{}" stay in the text.
template <class T, class... Rest>
void put(std::ostringstream& out, std::string_view pattern, const T& first, const Rest&... rest) {
  const auto at = pattern.find("{}");
  if (at == std::string_view::npos) {
    out << pattern;
    return;
  }
  out << pattern.substr(0, at) << first;
  put(out, pattern.substr(at + 2), rest...);
}
template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
  std::ostringstream out;
  // Makes flags read as "true" or "false" in the call log instead of 1 or 0.
  out << std::boolalpha;
  put(out, pattern, args...);
  return out.str();
}

std::string not_found(std::string_view label) { return format("window not found: {}", label); }

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t round_px(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

namespace {

// Asynchronous commands answer from their own threads; wait_for_answer sleeps on this.
std::mutex answers_mu;
// One pair serves all shells, since wait_for_answer is static and an Answer carries no lock of its
// own. Waiters for different answers therefore share this variable and must be woken together with
// notify_all.
std::condition_variable answers_cv;

}  // namespace

// The writing end of an Answer. It shares ownership, so a command may keep the reply and answer
// after invoke has returned, even if the caller has dropped its pointer.
class FakeShell::FakeReply : public Reply {
 public:
  explicit FakeReply(std::shared_ptr<Answer> answer) : answer_(std::move(answer)) {}
  void resolve(std::string json_value) override { set(true, std::move(json_value)); }
  void reject(std::string message) override { set(false, std::move(message)); }

 private:
  void set(bool ok, std::string value) {
    {
      std::lock_guard lock(answers_mu);
      // The first answer wins and later ones are ignored. invoke relies on this when it rejects,
      // and callers rely on it to read the value after it is set.
      if (answer_->answered) return;
      answer_->ok = ok;
      answer_->value = std::move(value);
      answer_->answered = true;
    }
    answers_cv.notify_all();
  }
  std::shared_ptr<Answer> answer_;
};

// The condition is tested under the lock before sleeping, so an answer that came earlier returns
// true at once, even with a limit of zero. A true result also means ok and value are completely
// written.
bool FakeShell::wait_for_answer(const std::shared_ptr<const Answer>& answer, std::chrono::milliseconds limit) {
  std::unique_lock lock(answers_mu);
  return answers_cv.wait_for(lock, limit, [&] { return answer->answered; });
}

FakeShell::FakeShell() {
  Monitor m;
  m.name = "fake-0";
  m.bounds = Rect{0, 0, 1920, 1080};
  m.work_area = Rect{0, 0, 1920, 1040};
  m.scale = 1.0;
  m.primary = true;
  monitors_.push_back(m);
}

// The caller must hold mu_, as for take_failure, find and monitor_for_point; locking again here
// would deadlock.
void FakeShell::record(std::string call) { calls_.push_back(std::move(call)); }

// Success means no failure was planted. A planted one is erased as it is returned, so it hits one
// call and the next call of that operation goes through.
Status FakeShell::take_failure(std::string_view operation) {
  auto it = failures_.find(operation);
  if (it == failures_.end()) return {};
  // The text is moved out first because erase destroys the entry that holds it.
  std::string message = std::move(it->second);
  failures_.erase(it);
  return err(std::move(message));
}

// The pointer leads into windows_, so use it only while mu_ is held and the window has not been
// erased.
FakeShell::Window* FakeShell::find(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : &it->second;
}

// Where monitors overlap, the first in the list wins. Window queries pass the top-left corner, so
// a window straddling two monitors belongs to the one holding that corner.
std::optional<Monitor> FakeShell::monitor_for_point(Point p) const {
  for (const auto& m : monitors_)
    if (m.bounds.contains(p.x, p.y)) return m;
  return std::nullopt;
}

// Call this without mu_ held: it takes the lock to copy the handler, and the handler may call
// shell methods that lock again.
void FakeShell::fire(const WindowEvent& ev) {
  std::function<void(const WindowEvent&)> handler;
  {
    std::lock_guard lock(mu_);
    handler = window_handler_;
  }
  if (handler) handler(ev);
}

// The attempt is logged before any check, so calls() also shows creations that failed. A planted
// failure is reported ahead of a duplicate label.
Status FakeShell::create_window(const WindowDesc& desc) {
  std::lock_guard lock(mu_);
  record("create_window " + desc.label);
  if (auto f = take_failure("create_window"); !f) return f;
  if (find(desc.label)) return err(format("a window labelled {} already exists", desc.label));
  Window w;
  w.desc = desc;
  w.visible = desc.visible;
  w.focused = desc.visible && desc.focus && desc.focusable;
  w.always_on_top = desc.always_on_top;
  const Monitor* primary = nullptr;
  for (const auto& m : monitors_)
    if (m.primary) primary = &m;
  const double scale = primary ? primary->scale : 1.0;
  // The description is in logical units and the stored size in physical pixels: 400 x 300 at scale
  // 1.5 becomes 600 x 450.
  w.size = Size{round_px(desc.width * scale), round_px(desc.height * scale)};
  if (desc.center && primary) {
    // Centres in the work area, or in the full bounds if the work area has no width. A 600 x 450
    // window in a 1920 x 1040 area at 0,0 lands at 660,295. A window larger than the area gets a
    // negative offset.
    const Rect& a = primary->work_area.width > 0 ? primary->work_area : primary->bounds;
    w.position = Point{a.x + (a.width - w.size.width) / 2, a.y + (a.height - w.size.height) / 2};
  }
  // emplace would silently keep an existing entry; the duplicate check above, under the same lock,
  // rules that out.
  windows_.emplace(desc.label, std::move(w));
  return {};
}

bool FakeShell::has_window(std::string_view label) {
  std::lock_guard lock(mu_);
  return find(label) != nullptr;
}

// Forms the whole body of a simple window operation, including its returns. The body argument can
// use w, the window found, and runs only after the failure and label checks pass, so a failed call
// changes nothing. Keep commas outside parentheses out of it, since the preprocessor would split
// the argument there.
#define FAKE_WINDOW_OP(op, label, body)        \
  std::lock_guard lock(mu_);                   \
  record(format("{} {}", op, label));          \
  if (auto f = take_failure(op); !f) return f; \
  Window* w = find(label);                     \
  if (!w) return err(not_found(label));        \
  body;                                        \
  return {};

// Focus is assigned rather than only switched on, so showing a window whose description does not
// ask for focus also clears a focus it had.
Status FakeShell::show_window(std::string_view label){FAKE_WINDOW_OP("show_window", label,
                                                                     {
                                                                       w->visible = true;
                                                                       w->focused = w->desc.focusable && w->desc.focus;
                                                                     })}

Status FakeShell::hide_window(std::string_view label){FAKE_WINDOW_OP("hide_window", label,
                                                                     {
                                                                       w->visible = false;
                                                                       w->focused = false;
                                                                     })}

Status FakeShell::unminimize_window(std::string_view label){
    FAKE_WINDOW_OP("unminimize_window", label, w->minimized = false)}

// A window that cannot take focus still reports success and merely stays as it was.
Status FakeShell::focus_window(std::string_view label){FAKE_WINDOW_OP("focus_window", label,
                                                                      {
                                                                        if (w->desc.focusable) w->focused = true;
                                                                      })}
#undef FAKE_WINDOW_OP

// Takes the same path as a close by the user, so the handler sees CloseRequested first. Success is
// also returned when the window is not closable and was only hidden.
Status FakeShell::close_window(std::string_view label) {
  {
    std::lock_guard lock(mu_);
    record(format("close_window {}", label));
    if (auto f = take_failure("close_window"); !f) return f;
    if (!find(label)) return err(not_found(label));
  }
  // The block above has to end first, because user_close locks mu_ itself.
  user_close(label);
  return {};
}

// Unlike close_window, this sends no CloseRequested and ignores whether the window is closable.
Status FakeShell::destroy_window(std::string_view label) {
  {
    std::lock_guard lock(mu_);
    record(format("destroy_window {}", label));
    if (auto f = take_failure("destroy_window"); !f) return f;
    auto it = windows_.find(label);
    if (it == windows_.end()) return err(not_found(label));
    windows_.erase(it);
  }
  // Sent after the erase, so a handler that asks has_window for this label already gets false.
  fire(WindowEvent{std::string(label), WindowEvent::Kind::Destroyed, {}, {}});
  return {};
}

Result<bool> FakeShell::is_window_visible(std::string_view label) {
  std::lock_guard lock(mu_);
  record(format("is_window_visible {}", label));
  // Status and Result are different types, so just the error is carried over into the return
  // value.
  if (auto f = take_failure("is_window_visible"); !f) return std::move(f).take_error();
  Window* w = find(label);
  if (!w) return err(not_found(label));
  return w->visible;
}

Status FakeShell::set_window_position(std::string_view label, Point p) {
  std::lock_guard lock(mu_);
  record(format("set_window_position {} {},{}", label, p.x, p.y));
  if (auto f = take_failure("set_window_position"); !f) return f;
  Window* w = find(label);
  if (!w) return err(not_found(label));
  w->position = p;
  return {};
}

// The log keeps the logical numbers as given, while the stored position is physical. At scale 2,
// 100,50.25 is stored as 200,101.
Status FakeShell::set_window_logical_position(std::string_view label, double x, double y) {
  std::lock_guard lock(mu_);
  record(format("set_window_logical_position {} {},{}", label, x, y));
  if (auto f = take_failure("set_window_logical_position"); !f) return f;
  Window* w = find(label);
  if (!w) return err(not_found(label));
  // The scale comes from the monitor the window is on now, not the one it is moving to. Off every
  // monitor, the scale is 1.
  auto m = monitor_for_point(w->position);
  const double s = m ? m->scale : 1.0;
  w->position = Point{round_px(x * s), round_px(y * s)};
  return {};
}

Status FakeShell::set_window_size(std::string_view label, Size s) {
  std::lock_guard lock(mu_);
  record(format("set_window_size {} {}x{}", label, s.width, s.height));
  if (auto f = take_failure("set_window_size"); !f) return f;
  Window* w = find(label);
  if (!w) return err(not_found(label));
  w->size = s;
  return {};
}

Result<Point> FakeShell::window_outer_position(std::string_view label) {
  std::lock_guard lock(mu_);
  record(format("window_outer_position {}", label));
  if (auto f = take_failure("window_outer_position"); !f) return std::move(f).take_error();
  Window* w = find(label);
  if (!w) return err(not_found(label));
  return w->position;
}

Result<Size> FakeShell::window_outer_size(std::string_view label) {
  std::lock_guard lock(mu_);
  record(format("window_outer_size {}", label));
  if (auto f = take_failure("window_outer_size"); !f) return std::move(f).take_error();
  Window* w = find(label);
  if (!w) return err(not_found(label));
  return w->size;
}

// Worked out from the current position on each call, so moving the window or replacing the
// monitors can change the answer.
Result<double> FakeShell::window_scale_factor(std::string_view label) {
  std::lock_guard lock(mu_);
  record(format("window_scale_factor {}", label));
  if (auto f = take_failure("window_scale_factor"); !f) return std::move(f).take_error();
  Window* w = find(label);
  if (!w) return err(not_found(label));
  auto m = monitor_for_point(w->position);
  return m ? m->scale : 1.0;
}

Status FakeShell::set_always_on_top(std::string_view label, bool on_top) {
  std::lock_guard lock(mu_);
  record(format("set_always_on_top {} {}", label, on_top));
  if (auto f = take_failure("set_always_on_top"); !f) return f;
  Window* w = find(label);
  if (!w) return err(not_found(label));
  w->always_on_top = on_top;
  return {};
}

// An unknown label is an error, while a known window whose corner lies on no monitor is a success
// holding no monitor.
Result<std::optional<Monitor>> FakeShell::window_monitor(std::string_view label) {
  std::lock_guard lock(mu_);
  record(format("window_monitor {}", label));
  if (auto f = take_failure("window_monitor"); !f) return std::move(f).take_error();
  Window* w = find(label);
  if (!w) return err(not_found(label));
  return monitor_for_point(w->position);
}

// There is no status to return, so an unknown label is logged and otherwise ignored. Passing none
// clears an earlier hint.
void FakeShell::expect_window(std::string_view label, std::optional<int64_t> at_wall_ms) {
  std::lock_guard lock(mu_);
  record(format("expect_window {} {}", label, at_wall_ms ? std::to_string(*at_wall_ms) : "none"));
  if (Window* w = find(label)) w->expected_at = at_wall_ms;
}

std::vector<Monitor> FakeShell::monitors() {
  std::lock_guard lock(mu_);
  record("monitors");
  return monitors_;
}

std::optional<Monitor> FakeShell::primary_monitor() {
  std::lock_guard lock(mu_);
  record("primary_monitor");
  for (const auto& m : monitors_)
    if (m.primary) return m;
  return std::nullopt;
}

std::optional<Monitor> FakeShell::monitor_at(Point p) {
  std::lock_guard lock(mu_);
  record(format("monitor_at {},{}", p.x, p.y));
  return monitor_for_point(p);
}

// Does not consult planted failures; a test makes it fail by setting the cursor to none.
Result<PointF> FakeShell::cursor_position() {
  std::lock_guard lock(mu_);
  record("cursor_position");
  if (!cursor_) return err("the cursor position cannot be read");
  return *cursor_;
}

// The call text leaves out the payload, which is kept in events_. A planted failure leaves the
// call in calls() but adds no event.
Status FakeShell::emit(std::string_view name, std::string_view payload_json, std::string_view target) {
  std::lock_guard lock(mu_);
  record(target.empty() ? format("emit {}", name) : format("emit {} to {}", name, target));
  if (auto f = take_failure("emit"); !f) return f;
  events_.push_back(Event{std::string(name), std::string(payload_json), std::string(target)});
  return {};
}

// Like the other handler setters, this replaces the previous handler and logs nothing. A call that
// has already copied the old handler still finishes with it.
void FakeShell::set_command_handler(CommandHandler handler) {
  std::lock_guard lock(mu_);
  command_handler_ = std::move(handler);
}

void FakeShell::set_window_event_handler(std::function<void(const WindowEvent&)> handler) {
  std::lock_guard lock(mu_);
  window_handler_ = std::move(handler);
}

void FakeShell::set_second_instance_handler(
    std::function<void(const std::vector<std::string>&, const std::string&)> handler) {
  std::lock_guard lock(mu_);
  second_instance_handler_ = std::move(handler);
}

void FakeShell::set_exit_requested_handler(std::function<bool(std::optional<int>)> handler) {
  std::lock_guard lock(mu_);
  exit_requested_handler_ = std::move(handler);
}

void FakeShell::set_exit_handler(std::function<void()> handler) {
  std::lock_guard lock(mu_);
  exit_handler_ = std::move(handler);
}

void FakeShell::set_tray_menu_handler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(mu_);
  tray_handler_ = std::move(handler);
}

// Ends nothing in the process: it asks the exit-requested handler, runs the exit handler and
// stores the code. Control then returns to the caller.
void FakeShell::exit(int code) {
  std::function<bool(std::optional<int>)> ask;
  std::function<void()> on_exit;
  {
    std::lock_guard lock(mu_);
    record(format("exit {}", code));
    if (exit_code_) return;  // the program is already ending
    ask = exit_requested_handler_;
    on_exit = exit_handler_;
  }
  // Without a handler the exit is allowed. A refusal is counted and leaves exit_code_ unset, so a
  // later attempt asks again.
  if (ask && !ask(code)) {
    std::lock_guard lock(mu_);
    ++refused_exits_;
    return;
  }
  if (on_exit) on_exit();
  // The code is stored after the exit handler returns, so a thread that sees exit_code() set knows
  // the handler has finished.
  std::lock_guard lock(mu_);
  exit_code_ = code;
}

// Follows the same steps as exit, but the handler receives no code, which lets it tell the two
// apart. If allowed, the stored code is 0.
void FakeShell::request_exit() {
  std::function<bool(std::optional<int>)> ask;
  std::function<void()> on_exit;
  {
    std::lock_guard lock(mu_);
    record("request_exit");
    if (exit_code_) return;
    ask = exit_requested_handler_;
    on_exit = exit_handler_;
  }
  if (ask && !ask(std::nullopt)) {
    std::lock_guard lock(mu_);
    ++refused_exits_;
    return;
  }
  if (on_exit) on_exit();
  std::lock_guard lock(mu_);
  exit_code_ = 0;
}

// Searches depth first and matches action items only, so a submenu's own id is not found. The
// pointer leads into the given vector and lasts only as long as its items stay in place.
MenuItem* FakeShell::find_item(std::vector<MenuItem>& items, std::string_view id) {
  for (auto& item : items) {
    if (item.kind == MenuItem::Kind::Action && item.id == id) return &item;
    if (item.kind == MenuItem::Kind::Submenu)
      if (MenuItem* found = find_item(item.items, id)) return found;
  }
  return nullptr;
}

Status FakeShell::create_tray(const TrayDesc& desc) {
  std::lock_guard lock(mu_);
  record("create_tray " + desc.id);
  if (auto f = take_failure("create_tray"); !f) return f;
  if (tray_) return err("the tray icon exists already");
  tray_ = Tray{desc, std::nullopt};
  return {};
}

// Edits the stored menu in place, which is where tray() and tray_item_label read the new text.
Status FakeShell::set_tray_item_label(std::string_view item_id, std::string_view label) {
  std::lock_guard lock(mu_);
  record(format("set_tray_item_label {} {}", item_id, label));
  if (auto f = take_failure("set_tray_item_label"); !f) return f;
  if (!tray_) return err("there is no tray icon");
  MenuItem* item = find_item(tray_->desc.menu, item_id);
  if (!item) return err(format("no tray menu item {}", item_id));
  item->label = std::string(label);
  return {};
}

Status FakeShell::set_tray_title(std::optional<std::string> title) {
  std::lock_guard lock(mu_);
  record(title ? "set_tray_title " + *title : std::string("set_tray_title none"));
  if (auto f = take_failure("set_tray_title"); !f) return f;
  if (!tray_) return err("there is no tray icon");
  tray_->title = std::move(title);
  return {};
}

Status FakeShell::enable_autostart(const std::vector<std::string>& args) {
  std::lock_guard lock(mu_);
  record("enable_autostart");
  if (auto f = take_failure("enable_autostart"); !f) return f;
  // An empty argument list still counts as enabled, because autostart_enabled tests whether a list
  // is present, not what it holds.
  autostart_ = args;
  return {};
}

Status FakeShell::disable_autostart() {
  std::lock_guard lock(mu_);
  record("disable_autostart");
  if (auto f = take_failure("disable_autostart"); !f) return f;
  autostart_.reset();
  return {};
}

Result<bool> FakeShell::autostart_enabled() {
  std::lock_guard lock(mu_);
  record("autostart_enabled");
  if (auto f = take_failure("autostart_enabled"); !f) return std::move(f).take_error();
  return autostart_.has_value();
}

Status FakeShell::open_uri(std::string_view uri) {
  std::lock_guard lock(mu_);
  record(format("open_uri {}", uri));
  if (auto f = take_failure("open_uri"); !f) return f;
  uris_.emplace_back(uri);
  return {};
}

Status FakeShell::spawn(const std::vector<std::string>& argv) {
  std::lock_guard lock(mu_);
  // The log names just the program, while spawned() keeps the full argument list. The empty case
  // is handled here because front() on an empty vector is undefined.
  record(argv.empty() ? std::string("spawn") : "spawn " + argv.front());
  if (auto f = take_failure("spawn"); !f) return f;
  if (argv.empty()) return err("nothing to start");
  spawned_.push_back(argv);
  return {};
}

bool FakeShell::has_mail_handler() {
  std::lock_guard lock(mu_);
  record("has_mail_handler");
  return mail_handler_;
}

// A directory that was not set and one set to none both give none.
std::optional<std::string> FakeShell::user_dir(UserDir which) {
  std::lock_guard lock(mu_);
  record("user_dir");
  auto it = user_dirs_.find(which);
  return it == user_dirs_.end() ? std::nullopt : it->second;
}

std::string FakeShell::ui_language() {
  std::lock_guard lock(mu_);
  return ui_language_;
}

// Windows keep their physical positions; their scale and monitor follow the new list from the next
// query on.
void FakeShell::set_monitors(std::vector<Monitor> monitors) {
  std::lock_guard lock(mu_);
  monitors_ = std::move(monitors);
}

void FakeShell::set_cursor(std::optional<PointF> cursor) {
  std::lock_guard lock(mu_);
  cursor_ = cursor;
}

void FakeShell::set_mail_handler(bool present) {
  std::lock_guard lock(mu_);
  mail_handler_ = present;
}

void FakeShell::set_user_dir(UserDir which, std::optional<std::string> path) {
  std::lock_guard lock(mu_);
  user_dirs_[which] = std::move(path);
}

void FakeShell::set_ui_language(std::string language) {
  std::lock_guard lock(mu_);
  ui_language_ = std::move(language);
}

// The name must match the text the operation passes to take_failure. A second call before the
// failure is used replaces the message, and the entry waits until that operation runs.
void FakeShell::fail_next(std::string operation, std::string message) {
  std::lock_guard lock(mu_);
  failures_[std::move(operation)] = std::move(message);
}

// Writes nothing to the call log, so calls() shows what the program did and not what the test did.
// An unknown label does nothing.
void FakeShell::user_close(std::string_view label) {
  {
    std::lock_guard lock(mu_);
    Window* w = find(label);
    if (!w) return;
    // As the GTK shell: a window that may not be closed is only hidden.
    if (!w->desc.closable) {
      w->visible = false;
      return;
    }
  }
  // The handler runs unlocked and may destroy the window itself. It returns nothing, so it has no
  // result with which to refuse the close.
  fire(WindowEvent{std::string(label), WindowEvent::Kind::CloseRequested, {}, {}});
  {
    std::lock_guard lock(mu_);
    // Looked up afresh because the earlier pointer may have gone stale while the lock was
    // released. If the handler used destroy_window, that call already sent Destroyed, and
    // returning here avoids a second one.
    auto it = windows_.find(label);
    if (it == windows_.end()) return;  // the handler destroyed it already
    windows_.erase(it);
  }
  fire(WindowEvent{std::string(label), WindowEvent::Kind::Destroyed, {}, {}});
}

// Stores the position as set_window_position does, but also sends Moved, which that call does not.
void FakeShell::user_move(std::string_view label, Point physical) {
  {
    std::lock_guard lock(mu_);
    Window* w = find(label);
    if (!w) return;
    w->position = physical;
  }
  fire(WindowEvent{std::string(label), WindowEvent::Kind::Moved, physical, {}});
}

// The id goes to the handler unchecked; it need not exist in the menu, or even have a tray.
void FakeShell::click_tray_item(const std::string& item_id) {
  std::function<void(const std::string&)> handler;
  {
    std::lock_guard lock(mu_);
    handler = tray_handler_;
  }
  if (handler) handler(item_id);
}

// Acts as a click on the item named by activate_id, and does nothing without a tray or with an
// empty id. The id is copied out so that click_tray_item can take the lock.
void FakeShell::activate_tray() {
  std::string item;
  {
    std::lock_guard lock(mu_);
    if (tray_) item = tray_->desc.activate_id;
  }
  if (!item.empty()) click_tray_item(item);
}

void FakeShell::second_launch(const std::vector<std::string>& argv, const std::string& cwd) {
  std::function<void(const std::vector<std::string>&, const std::string&)> handler;
  {
    std::lock_guard lock(mu_);
    handler = second_instance_handler_;
  }
  if (handler) handler(argv, cwd);
}

// The handler runs on this thread, so a command that answers at once has its answer filled in on
// return. For one that answers from another thread, use wait_for_answer before reading the fields.
std::shared_ptr<FakeShell::Answer> FakeShell::invoke(std::string window, std::string command, std::string args_json) {
  auto answer = std::make_shared<Answer>();
  auto reply = std::make_shared<FakeReply>(answer);
  CommandHandler handler;
  {
    std::lock_guard lock(mu_);
    handler = command_handler_;
  }
  // Copied because command is moved into the Invocation before the rejection text may need it.
  const std::string name = command;
  const bool handled =
      handler && handler(Invocation{std::move(window), std::move(command), std::move(args_json), reply});
  // Covers both a missing handler and one that returned false. If the handler answered before
  // returning false, that answer stands.
  if (!handled) reply->reject(format("Command {} not found", name));
  return answer;
}

std::vector<std::string> FakeShell::calls() const {
  std::lock_guard lock(mu_);
  return calls_;
}

std::vector<FakeShell::Event> FakeShell::events() const {
  std::lock_guard lock(mu_);
  return events_;
}

std::vector<FakeShell::Event> FakeShell::events_named(std::string_view name) const {
  std::lock_guard lock(mu_);
  std::vector<Event> out;
  for (const auto& e : events_)
    if (e.name == name) out.push_back(e);
  return out;
}

void FakeShell::clear_records() {
  std::lock_guard lock(mu_);
  calls_.clear();
  events_.clear();
}

// Clearing and handing over happen under one lock, so an event emitted by another thread lands
// either in this batch or in the next.
std::vector<FakeShell::Event> FakeShell::take_events() {
  std::lock_guard lock(mu_);
  calls_.clear();
  return std::exchange(events_, {});
}

// Returns a snapshot, so later changes to the window do not show in it.
std::optional<FakeShell::Window> FakeShell::window(std::string_view label) const {
  std::lock_guard lock(mu_);
  auto it = windows_.find(label);
  if (it == windows_.end()) return std::nullopt;
  return it->second;
}

std::optional<FakeShell::Tray> FakeShell::tray() const {
  std::lock_guard lock(mu_);
  return tray_;
}

std::optional<std::string> FakeShell::tray_item_label(std::string_view item_id) const {
  std::lock_guard lock(mu_);
  if (!tray_) return std::nullopt;
  // find_item needs a mutable vector and this method is const, so it searches a copy. The label is
  // copied out before that copy goes away.
  auto menu = tray_->desc.menu;
  MenuItem* item = find_item(menu, item_id);
  if (!item) return std::nullopt;
  return item->label;
}

std::optional<std::vector<std::string>> FakeShell::autostart_args() const {
  std::lock_guard lock(mu_);
  return autostart_;
}

std::vector<std::string> FakeShell::opened_uris() const {
  std::lock_guard lock(mu_);
  return uris_;
}

std::vector<std::vector<std::string>> FakeShell::spawned() const {
  std::lock_guard lock(mu_);
  return spawned_;
}

std::optional<int> FakeShell::exit_code() const {
  std::lock_guard lock(mu_);
  return exit_code_;
}

// Counts refusals from both exit and request_exit; clear_records does not reset it.
int FakeShell::exit_requests_refused() const {
  std::lock_guard lock(mu_);
  return refused_exits_;
}

}  // namespace ilvane
