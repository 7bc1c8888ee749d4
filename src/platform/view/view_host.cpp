/*
 * Runs the process that owns the web views and obeys the program over a socket. Each message is
 * one line of JSON: `on_readable` feeds the bytes to `reader_`, which passes lines to `peer_`, and
 * `peer_` calls the handlers set in `register_operations`. Answers, window events and page
 * commands go back through `write_line`. The constructor registers the handlers before `run`
 * starts reading. The process ends when the socket closes or fails.
 */
#include "platform/view/view_host.h"

#include <glib-unix.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/channel/wire.h"
#include "platform/main_loop.h"
#include "platform/view/internal.h"
#include "util/json_read.h"
#include "util/json_write.h"

namespace ilvane {

namespace {

void log_line(const std::string& text) { std::fprintf(stderr, "[kivra] ilvane-view: %s\n", text.c_str()); }

// A missing key and a value that is not a string both give an empty string, so the handlers need
// no type checks of their own.
std::string text_of(const nlohmann::json& args, const char* key) {
  auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives 0 for a missing or non-numeric value and limits the rest to a billion either way, so 3e9
// becomes 1e9. That keeps the result of `int_of` within 32 bits.
double number_of(const nlohmann::json& args, const char* key) {
  auto it = args.find(key);
  if (it == args.end() || !it->is_number()) return 0;
  const double v = it->get<double>();
  return std::isfinite(v) ? std::clamp(v, -1e9, 1e9) : 0;
}

// Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int32_t int_of(const nlohmann::json& args, const char* key) {
  return static_cast<int32_t>(std::lround(number_of(args, key)));
}

// Success carries no value, but the reply still has to be JSON, hence "null".
void answer(const std::shared_ptr<channel::Responder>& reply, const Status& done) {
  if (done)
    reply->ok("null");
  else
    reply->fail(done.error());
}

}  // namespace

ViewHost::ViewHost(ViewHostOptions options)
    : options_(std::move(options)), peer_([this](std::string line) { write_line(std::move(line)); }, log_line) {
  script_hashes_ = {bridge_script_hash()};
  register_operations();
}

void ViewHost::post_to_main(std::function<void()> fn) { post_to_main_loop(std::move(fn)); }

void ViewHost::init_web_context() {
  const std::string data_dir = std::string(g_get_user_data_dir()) + "/" + options_.app_id + "/webkit";
  const std::string cache_dir = std::string(g_get_user_cache_dir()) + "/" + options_.app_id + "/webkit";
  // A persistent data manager keeps the pages' local storage between runs.
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                                                   "base-cache-directory", cache_dir.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // WebKit needs this set before the context starts its first web process, so it belongs here,
  // ahead of any view.
  webkit_web_context_set_sandbox_enabled(context_, TRUE);
  register_page_scheme(this, context_);
  if (options_.automation) enable_automation(this, context_);
}

// The context is ready before the socket is watched, so a "create" request cannot arrive ahead of
// it. Hang-up and error are watched too, so a closed socket wakes `on_readable`, which ends the
// process.
void ViewHost::run() {
  init_web_context();
  g_unix_fd_add(
      options_.channel_fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
      [](gint, GIOCondition, gpointer self) -> gboolean {
        static_cast<ViewHost*>(self)->on_readable();
        return G_SOURCE_CONTINUE;
      },
      this);
  gtk_main();
  _exit(0);
}

// Reads until the socket is empty, without ever blocking the main loop. A message of 100000 bytes
// takes at least two reads of up to 65536, so a chunk can end in the middle of a line.
void ViewHost::on_readable() {
  char buf[65536];
  for (;;) {
    const ssize_t n = recv(options_.channel_fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      reader_.feed(std::string_view(buf, static_cast<size_t>(n)), [this](std::string_view line, bool too_long) {
        if (too_long)
          peer_.refuse_too_long();
        else
          peer_.receive(line);
      });
      continue;
    }
    // A signal interrupted the read, so try again; an empty socket instead returns to the main
    // loop until more arrives.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // The program ended or let us go: nothing here is worth keeping.
    std::fflush(stderr);
    _exit(0);
  }
}

// The newline ends the message for the reader at the other end. `send` may take only part of it:
// if it takes 4 of 11 bytes, the next round sends the other 7. MSG_NOSIGNAL turns a closed socket
// into an error instead of a fatal signal, and any error but an interruption ends the process.
void ViewHost::write_line(std::string line) {
  line += '\n';
  size_t off = 0;
  while (off < line.size()) {
    const ssize_t n = send(options_.channel_fd, line.data() + off, line.size() - off, MSG_NOSIGNAL);
    if (n > 0) {
      off += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      std::fflush(stderr);
      _exit(0);
    }
  }
}

void ViewHost::register_operations() {
  using Responder = std::shared_ptr<channel::Responder>;
  peer_.on_request("create", [this](const nlohmann::json& args, Responder reply) {
    auto it = args.find("desc");
    auto desc = it == args.end() ? Result<WindowDesc>(err("create needs a desc")) : channel::desc_from_json(*it);
    if (!desc) return reply->fail(desc.error());
    answer(reply, create_window(*desc));
  });
  // Registers operations that need nothing but a window's label. The inner function copies `fn`,
  // since it runs long after this helper has returned.
  auto by_label = [this](const char* op, Status (ViewHost::*fn)(std::string_view)) {
    peer_.on_request(op, [this, fn](const nlohmann::json& args, Responder reply) {
      answer(reply, (this->*fn)(text_of(args, "label")));
    });
  };
  by_label("show", &ViewHost::show_window);
  by_label("hide", &ViewHost::hide_window);
  by_label("unminimize", &ViewHost::unminimize_window);
  by_label("focus", &ViewHost::focus_window);
  by_label("destroy", &ViewHost::destroy_window);
  peer_.on_request("move", [this](const nlohmann::json& args, Responder reply) {
    answer(reply, set_window_position(text_of(args, "label"), Point{int_of(args, "x"), int_of(args, "y")}));
  });
  // Keeps fractions, unlike "move": an x of 10.5 stays 10.5 here but is rounded to 11 there.
  peer_.on_request("move-logical", [this](const nlohmann::json& args, Responder reply) {
    answer(reply, set_window_logical_position(text_of(args, "label"), number_of(args, "x"), number_of(args, "y")));
  });
  peer_.on_request("resize", [this](const nlohmann::json& args, Responder reply) {
    answer(reply, set_window_size(text_of(args, "label"), Size{int_of(args, "width"), int_of(args, "height")}));
  });
  peer_.on_request("on-top", [this](const nlohmann::json& args, Responder reply) {
    auto on = args.find("on");
    // Only a JSON true turns it on; a missing value, 1 or "true" turns it off.
    answer(reply, set_always_on_top(text_of(args, "label"), on != args.end() && on->is_boolean() && on->get<bool>()));
  });
  peer_.on_notice("emit", [this](const nlohmann::json& args) {
    emit(text_of(args, "name"), text_of(args, "payload"), text_of(args, "target"));
  });
}

void ViewHost::fire(const WindowEvent& ev) {
  peer_.notice("event", {{"label", ev.label},
                         {"kind", channel::event_kind_name(ev.kind)},
                         {"x", ev.position.x},
                         {"y", ev.position.y},
                         {"width", ev.size.width},
                         {"height", ev.size.height}});
}

// Only tells the program; the window stays until a "destroy" request comes back.
void ViewHost::ask_close(Win* win) { peer_.notice("close", {{"label", win->label}}); }

void ViewHost::report_hidden(Win* win) { peer_.notice("hidden", {{"label", win->label}}); }

// Calls the page's listeners by running a script such as window.__ilvaneEmit &&
// window.__ilvaneEmit("tick", {"n":1}); where the first half skips pages without the bridge. An
// empty target means every window.
void ViewHost::emit(std::string_view name, std::string_view payload_json, std::string_view target) {
  std::string script = "window.__ilvaneEmit && window.__ilvaneEmit(";
  // Written as a quoted and escaped JSON string, so a quote in the name cannot end the argument
  // early.
  json::append_string(script, name);
  script += ", ";
  // The payload is JSON the program wrote; checked all the same, since it becomes script.
  script += !payload_json.empty() && json::nesting_within(payload_json, 64) && json::parse(payload_json)
                ? payload_json
                : std::string_view("null");
  script += ");";
  // No callback is passed, so the outcome of the script is not reported.
  auto send = [&](Win& w) {
    webkit_web_view_evaluate_javascript(w.view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  };
  if (target.empty()) {
    for (auto& [label, w] : windows_) send(*w);
    return;
  }
  // An event for a label with no window is dropped silently.
  if (Win* w = find(target)) send(*w);
}

}  // namespace ilvane
