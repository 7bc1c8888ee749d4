/*
 * Turns a page's `window.ilvane` call into a JSON message, checks it, and hands it either to the
 * window operations here or to the program over `peer_`. The script text is injected by
 * `install_bridge` and hashed by `bridge_script_hash`, so both start from one string.
 * `handle_script_message` wraps WebKit's raw reply in a shared `GtkReply`, which travels with the
 * command until something resolves or rejects it. Replies go back through the main loop, because
 * WebKit's objects are used there, and the page parses a successful one as JSON.
 */
#include <atomic>
#include <cstring>

#include "platform/view/internal.h"
#include "platform/view/view_host.h"
#include "util/json_read.h"
#include "util/json_write.h"

namespace ilvane {

namespace {

// Pages talk to the program only through this: invoke resolves with the command's JSON
// reply or rejects with an Error carrying the program's text; events arrive through
// __ilvaneEmit, which the program calls.
constexpr const char* kBridge = R"JS((() => {
  if (window.ilvane) return;
  const handler = window.webkit.messageHandlers.ilvane;
  const listeners = new Map();
  const toError = (e) => new Error(typeof e === "string" ? e : e && e.message ? e.message : String(e));
  const call = (cmd, args) =>
    handler.postMessage(JSON.stringify({ cmd, args: args ?? {} })).then(
      (text) => JSON.parse(text),
      (e) => { throw toError(e); });
  const bridge = {
    invoke: (command, args) => call(String(command), args),
    listen(event, fn) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      set.add(fn);
      return () => bridge.unlisten(event, fn);
    },
    unlisten(event, fn) {
      const set = listeners.get(event);
      if (set) set.delete(fn);
    },
    startDrag: () => call("shell:start-drag", {}).then(() => undefined),
    popupMenu: (items) => call("shell:popup-menu", { items }),
  };
  Object.defineProperty(window, "ilvane", { value: Object.freeze(bridge) });
  Object.defineProperty(window, "__ilvaneEmit", {
    value: (event, payload) => {
      for (const fn of [...(listeners.get(event) ?? [])]) {
        try { fn(payload); } catch (e) { console.error(e); }
      }
    },
  });
})();
)JS";

bool is_page_uri(const char* uri) {
  const size_t n = std::strlen(kPageOrigin);
  return uri && std::strncmp(uri, kPageOrigin, n) == 0 && uri[n] == '/';
}

// Answers one page message on the main thread, once; a reply dropped unanswered
// rejects, so the page's promise never hangs.
class GtkReply : public Reply {
 public:
  // Takes its own references on both objects, since the answer may come long after the signal that
  // delivered the message has returned.
  GtkReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  // Runs when the last shared pointer goes, for example when a callback holding the reply is
  // discarded uncalled. The pointers are copied to locals because the posted function runs after
  // this object is gone; capturing the members would capture `this`.
  ~GtkReply() override {
    if (!answered_.exchange(true)) send(false, "The command gave no answer");
    WebKitScriptMessageReply* reply = reply_;
    JSCContext* context = context_;
    ViewHost::post_to_main([reply, context] {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }
  // The value must be JSON text, not plain text: the page runs JSON.parse on it, so "null" becomes
  // null and a string needs its quotes.
  void resolve(std::string json_value) override {
    if (!answered_.exchange(true)) send(true, std::move(json_value));
  }
  // Takes plain text, which the page's side wraps in an Error without parsing it.
  void reject(std::string message) override {
    if (!answered_.exchange(true)) send(false, std::move(message));
  }

 private:
  // Each posted function holds its own pair of references and drops them at its end, so it does
  // not depend on the `GtkReply` still existing when the main loop gets to it.
  void send(bool ok, std::string text) {
    WebKitScriptMessageReply* reply = webkit_script_message_reply_ref(reply_);
    JSCContext* context = JSC_CONTEXT(g_object_ref(context_));
    ViewHost::post_to_main([reply, context, ok, text = std::move(text)] {
      if (ok) {
        JSCValue* value = jsc_value_new_string(context, text.c_str());
        webkit_script_message_reply_return_value(reply, value);
        g_object_unref(value);
      } else {
        webkit_script_message_reply_return_error_message(reply, text.c_str());
      }
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  // Set by whichever of resolve, reject or the destructor comes first; `exchange` returns the old
  // value, so exactly one caller sees false and sends, even with two threads racing.
  std::atomic<bool> answered_{false};
};

}  // namespace

// Built once on the first call, so the returned reference stays valid until the process exits.
const std::string& bridge_script() {
  static const std::string script = kBridge;
  return script;
}

// Hashes the same bytes that `install_bridge` injects, so an edit to the script changes the hash
// with it. The 32 digest bytes become 44 base64 characters, and with the prefix and both quotes
// the result is 53 characters long. The single quotes belong to the CSP syntax.
std::string bridge_script_hash() {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, reinterpret_cast<const guchar*>(bridge_script().data()),
                    static_cast<gssize>(bridge_script().size()));
  guint8 digest[32];
  gsize len = sizeof digest;
  g_checksum_get_digest(sum, digest, &len);
  g_checksum_free(sum);
  gchar* b64 = g_base64_encode(digest, len);
  std::string out = std::string("'sha256-") + b64 + "'";
  g_free(b64);
  return out;
}

// The handler's name must match `window.webkit.messageHandlers.ilvane` in the script, and the
// variant with a reply is what makes postMessage return a promise there. No allow or block list is
// given, so the script is not limited to the program's own addresses; `handle_script_message`
// checks the page's address for each call.
void install_bridge(ViewHost*, WebKitUserContentManager* content) {
  WebKitUserScript* script = webkit_user_script_new(bridge_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "ilvane", nullptr);
}

// Expects text such as {"cmd":"shell:start-drag","args":{}}. The reply is wrapped before any
// check, so every early return below has something to reject.
void ViewHost::handle_script_message(Win* win, JSCValue* message, WebKitScriptMessageReply* raw_reply) {
  auto reply = std::make_shared<GtkReply>(raw_reply, jsc_value_get_context(message));
  // Only the program's own pages may call it.
  if (!is_page_uri(webkit_web_view_get_uri(win->view))) {
    reply->reject("Commands are answered only for the program's own pages");
    return;
  }
  if (!jsc_value_is_string(message)) {
    reply->reject("invalid message");
    return;
  }
  // The returned string is ours to free, and parsing is finished with it by the next line.
  gchar* text = jsc_value_to_string(message);
  auto parsed = json::parse(text);
  g_free(text);
  if (!parsed || !parsed->is_object() || !parsed->contains("cmd") || !(*parsed)["cmd"].is_string()) {
    reply->reject("invalid message");
    return;
  }
  const std::string cmd = (*parsed)["cmd"].get<std::string>();
  // Missing or null args count as an empty object, while a list, number or string is refused. The
  // commands can therefore rely on getting the text of an object.
  std::string args = "{}";
  if (auto it = parsed->find("args"); it != parsed->end() && !it->is_null()) {
    if (!it->is_object()) {
      reply->reject("invalid args for command `" + cmd + "`: expected an object");
      return;
    }
    args = json::dump(*it);
  }

  // The few window operations the pages may ask of the shell itself.
  if (cmd.starts_with("shell:")) {
    // An unknown name under this prefix is rejected here and never reaches the program.
    if (cmd == "shell:start-drag")
      start_drag(win, reply);
    else if (cmd == "shell:popup-menu")
      popup_menu(win, args, reply);
    else
      reply->reject("Command " + cmd + " not allowed");
    return;
  }

  // Everything else is the program's: its answer comes back on the channel by id.
  peer_.request("invoke", {{"window", win->label}, {"command", cmd}, {"args", args}},
                [reply](bool ok, std::string answer) {
                  // The callback's copy of `reply` keeps it alive while the program works; if the
                  // callback is dropped uncalled, the destructor rejects the promise.
                  if (ok)
                    reply->resolve(std::move(answer));
                  else
                    reply->reject(std::move(answer));
                });
}

// Hands the move to the window manager as a drag with button 1 from the pointer's current position
// on the screen. The promise resolves once the move is requested, not when the drag ends.
void ViewHost::start_drag(Win* win, std::shared_ptr<Reply> reply) {
  GdkDisplay* d = gtk_widget_get_display(win->window);
  GdkSeat* seat = d ? gdk_display_get_default_seat(d) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer || !gtk_widget_get_visible(win->window)) {
    reply->reject("The window cannot be dragged now");
    return;
  }
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(GTK_WINDOW(win->window), 1, x, y, GDK_CURRENT_TIME);
  reply->resolve("null");
}

namespace {

// What one open menu needs until it closes. `chosen` stays empty when the person dismisses the
// menu, and the page then gets null.
struct MenuState {
  std::shared_ptr<Reply> reply;
  std::string chosen;
};

}  // namespace

// Builds the menu, shows it and returns at once; the answer follows from the "deactivate" handler.
// The page receives the chosen item's id, or null.
void ViewHost::popup_menu(Win* win, const std::string& args_json, std::shared_ptr<Reply> reply) {
  auto args = json::parse(args_json);
  const nlohmann::json* items = args && args->contains("items") ? &(*args)["items"] : nullptr;
  if (!items || !items->is_array() || items->empty()) {
    reply->reject("invalid args `items` for command `shell:popup-menu`: expected a list of items");
    return;
  }
  GtkWidget* menu = gtk_menu_new();
  auto* state = new MenuState{std::move(reply), {}};
  for (const auto& item : *items) {
    // Checked before the separator case, so a separator needs a string id too, as in
    // {"id":"","text":""}. The menu does not own `state` yet, so this path deletes it by hand.
    if (!item.is_object() || !item.contains("id") || !item["id"].is_string() || !item.contains("text") ||
        !item["text"].is_string()) {
      state->reply->reject("invalid args `items` for command `shell:popup-menu`: each item needs id and text");
      delete state;
      gtk_widget_destroy(menu);
      return;
    }
    // An item without a label is a separator: pages group their items without sending markup.
    if (item["text"].get<std::string>().empty()) {
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
      continue;
    }
    GtkWidget* mi = gtk_menu_item_new_with_label(item["text"].get<std::string>().c_str());
    // The item keeps its own copy of the id, because the parsed JSON is gone when this function
    // returns, well before a click.
    g_object_set_data_full(G_OBJECT(mi), "ilvane-id", g_strdup(item["id"].get<std::string>().c_str()), g_free);
    g_signal_connect(mi, "activate", G_CALLBACK(+[](GtkMenuItem* self, gpointer state_ptr) {
                       static_cast<MenuState*>(state_ptr)->chosen =
                           static_cast<const char*>(g_object_get_data(G_OBJECT(self), "ilvane-id"));
                     }),
                     state);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), mi);
  }
  gtk_widget_show_all(menu);
  gtk_menu_attach_to_widget(GTK_MENU(menu), win->window, nullptr);
  // An item's activate comes after the menu's deactivate: answer once both have run.
  g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer state_ptr) {
                     g_idle_add(
                         [](gpointer data) -> gboolean {
                           auto* st = static_cast<MenuState*>(g_object_get_data(G_OBJECT(data), "ilvane-state"));
                           if (st) {
                             std::string value = "null";
                             // The id is written as a quoted JSON string, so an item with id open
                             // is answered as "open" with its quotes.
                             if (!st->chosen.empty()) {
                               value.clear();
                               json::append_string(value, st->chosen);
                             }
                             st->reply->resolve(value);
                           }
                           gtk_widget_destroy(GTK_WIDGET(data));
                           return G_SOURCE_REMOVE;
                         },
                         shell);
                     (void)state_ptr;
                   }),
                   state);
  // From here the menu owns the state: destroying the menu in the idle step above frees it,
  // together with its hold on the reply.
  g_object_set_data_full(G_OBJECT(menu), "ilvane-state", state, [](gpointer p) { delete static_cast<MenuState*>(p); });
  gtk_menu_popup_at_pointer(GTK_MENU(menu), nullptr);
}

}  // namespace ilvane
