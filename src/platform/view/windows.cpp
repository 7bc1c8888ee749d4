#include <cmath>
#include <cstring>
#include <string>

#include "platform/view/internal.h"
#include "platform/view/view_host.h"

namespace ilvane {

namespace {

std::string not_found(std::string_view label) { return "window not found: " + std::string(label); }

int scale_of(GtkWidget* w) { return std::max(gtk_widget_get_scale_factor(w), 1); }

int32_t to_logical(int32_t physical, int scale) {
  return static_cast<int32_t>(std::lround(static_cast<double>(physical) / scale));
}

bool is_page_uri(const char* uri) {
  const size_t n = std::strlen(kPageOrigin);
  return uri && std::strncmp(uri, kPageOrigin, n) == 0 && uri[n] == '/';
}

// Pages may navigate only within the program's own origin, and never open windows.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
      WebKitURIRequest* request = webkit_navigation_action_get_request(action);
      if (is_page_uri(webkit_uri_request_get_uri(request)))
        webkit_policy_decision_use(decision);
      else
        webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;
  }
}

gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer win_ptr) {
  auto* win = static_cast<ViewHost::Win*>(win_ptr);
  if (!win->desc.zoom_hotkeys || !(event->state & GDK_CONTROL_MASK)) return FALSE;
  const double level = webkit_web_view_get_zoom_level(win->view);
  switch (event->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      webkit_web_view_set_zoom_level(win->view, std::min(level + 0.1, 3.0));
      return TRUE;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      webkit_web_view_set_zoom_level(win->view, std::max(level - 0.1, 0.3));
      return TRUE;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      webkit_web_view_set_zoom_level(win->view, 1.0);
      return TRUE;
    default:
      return FALSE;
  }
}

// The frame in physical pixels: its frame extents once it is on screen, else the
// position and size GTK holds for it.
GdkRectangle outer_rect(GtkWidget* window) {
  const int s = scale_of(window);
  GdkRectangle r{};
  if (GdkWindow* gdk = gtk_widget_get_window(window); gdk && gtk_widget_get_visible(window)) {
    gdk_window_get_frame_extents(gdk, &r);
  } else {
    gtk_window_get_position(GTK_WINDOW(window), &r.x, &r.y);
    gtk_window_get_size(GTK_WINDOW(window), &r.width, &r.height);
  }
  return GdkRectangle{r.x * s, r.y * s, r.width * s, r.height * s};
}

// Only a compositing manager blends a window with what lies behind it; without one the
// transparent parts of an alpha window come out black.
bool can_see_through(GtkWidget* w) {
  GdkScreen* screen = gtk_widget_get_screen(w);
  return gdk_screen_is_composited(screen) && gdk_screen_get_rgba_visual(screen);
}

// The page learns whether its window shows through from the root attribute
// "data-opaque"; without it, it draws a background of its own.
void tell_page_opacity(ViewHost::Win* win) {
  const char* script = win->see_through ? "document.documentElement.removeAttribute('data-opaque')"
                                        : "document.documentElement.setAttribute('data-opaque', '')";
  webkit_web_view_evaluate_javascript(win->view, script, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer win_ptr) {
  auto* win = static_cast<ViewHost::Win*>(win_ptr);
  // A window that may not be closed (the pop-up, the timer) is only hidden: a window
  // manager's close must not lose it for the rest of the run.
  if (!win->desc.closable) {
    gtk_widget_hide(win->window);
    win->shell->report_hidden(win);
    return TRUE;
  }
  // The program runs the close request and then destroys the window.
  win->shell->ask_close(win);
  return TRUE;
}

void on_destroy(GtkWidget*, gpointer win_ptr) {
  auto* win = static_cast<ViewHost::Win*>(win_ptr);
  win->shell->forget_window(win);
}

gboolean on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer win_ptr) {
  auto* win = static_cast<ViewHost::Win*>(win_ptr);
  const int s = scale_of(widget);
  int x = 0, y = 0, w = 0, h = 0;
  gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
  gtk_window_get_size(GTK_WINDOW(widget), &w, &h);
  const Point pos{x * s, y * s};
  const Size size{w * s, h * s};
  if (pos != win->last_position) {
    const bool first = win->last_position.x == INT32_MIN;
    win->last_position = pos;
    if (!first) win->shell->fire(WindowEvent{win->label, WindowEvent::Kind::Moved, pos, {}});
  }
  if (size != win->last_size) {
    const bool first = win->last_size.width < 0;
    win->last_size = size;
    if (!first) win->shell->fire(WindowEvent{win->label, WindowEvent::Kind::Resized, {}, size});
  }
  win->shell->report_geometry(win);
  return FALSE;
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer win_ptr) {
  auto* win = static_cast<ViewHost::Win*>(win_ptr);
  win->shell->fire(WindowEvent{win->label, WindowEvent::Kind::Focused, {}, {}});
  return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer win_ptr) {
  auto* win = static_cast<ViewHost::Win*>(win_ptr);
  win->shell->fire(WindowEvent{win->label, WindowEvent::Kind::Unfocused, {}, {}});
  return FALSE;
}

}  // namespace

ViewHost::Win* ViewHost::find(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

ViewHost::Win* ViewHost::find_by_view(WebKitWebView* view) {
  for (auto& [label, w] : windows_)
    if (w->view == view) return w.get();
  return nullptr;
}

void ViewHost::forget_window(Win* win) {
  auto it = windows_.find(win->label);
  if (it != windows_.end() && it->second.get() == win) {
    // The view's signal handlers point at win: cut them before it goes.
    g_signal_handlers_disconnect_by_data(win->window, win);
    g_signal_handlers_disconnect_by_data(gtk_widget_get_screen(win->window), win);
    g_signal_handlers_disconnect_by_data(win->view, win);
    g_signal_handlers_disconnect_by_data(win->content, win);
    g_object_unref(win->content);
    windows_.erase(it);
  }
}

void ViewHost::report_geometry(Win* win) {
  const GdkRectangle r = outer_rect(win->window);
  peer_.notice("geometry", {{"label", win->label},
                            {"x", r.x},
                            {"y", r.y},
                            {"width", r.width},
                            {"height", r.height},
                            {"scale", scale_of(win->window)}});
}

Status ViewHost::create_window(const WindowDesc& desc) {
  if (!context_) return err("the shell is not running yet");
  if (find(desc.label)) return err("a window labelled " + desc.label + " already exists");

  auto win = std::make_unique<Win>();
  win->shell = this;
  win->label = desc.label;
  win->desc = desc;

  // Every view gets its settings at construction: changing the acceleration policy of a
  // running related view brings the web process down.
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // Nothing the pages use: off, each is a little less for the web process to set up.
  webkit_settings_set_enable_webgl(settings, FALSE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  webkit_settings_set_enable_media_stream(settings, FALSE);
  webkit_settings_set_enable_webrtc(settings, FALSE);
  webkit_settings_set_enable_mediasource(settings, FALSE);
  webkit_settings_set_enable_encrypted_media(settings, FALSE);

  // One content manager per view, so the command handler knows which window called.
  win->content = webkit_user_content_manager_new();
  install_bridge(this, win->content);
  g_signal_connect(win->content, "script-message-with-reply-received::ilvane",
                   G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                  gpointer win_ptr) -> gboolean {
                     auto* w = static_cast<Win*>(win_ptr);
                     w->shell->handle_script_message(w, message, reply);
                     return TRUE;
                   }),
                   win.get());

  // The pop-up rings a chime without a click first.
  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);

  // All views share one web process.
  WebKitWebView* related = windows_.empty() ? nullptr : windows_.begin()->second->view;
  const gboolean automated = options_.automation;
  gpointer view_obj =
      related
          ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings", settings, "user-content-manager",
                         win->content, "website-policies", policies, "is-controlled-by-automation", automated, nullptr)
          : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "settings", settings, "user-content-manager",
                         win->content, "website-policies", policies, "is-controlled-by-automation", automated, nullptr);
  g_object_unref(settings);
  g_object_unref(policies);
  win->view = WEBKIT_WEB_VIEW(view_obj);
  // Without this a view asks for at least 200 pixels of height.
  gtk_widget_set_size_request(GTK_WIDGET(win->view), 1, 1);

  GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  win->window = w;
  GtkWindow* gw = GTK_WINDOW(w);
  gtk_window_set_title(gw, desc.title.c_str());
  gtk_window_set_decorated(gw, desc.decorations);
  gtk_window_set_deletable(gw, desc.closable);
  gtk_window_set_keep_above(gw, desc.always_on_top);
  gtk_window_set_skip_taskbar_hint(gw, desc.skip_taskbar);
  gtk_window_set_skip_pager_hint(gw, desc.skip_taskbar);
  gtk_window_set_accept_focus(gw, desc.focusable);
  gtk_window_set_focus_on_map(gw, desc.focusable && desc.focus);
  if (desc.all_workspaces) gtk_window_stick(gw);
  if (!desc.minimizable && !desc.maximizable && !desc.resizable)
    gtk_window_set_type_hint(gw, GDK_WINDOW_TYPE_HINT_UTILITY);

  const int width = static_cast<int>(std::lround(desc.width));
  const int height = static_cast<int>(std::lround(desc.height));
  if (desc.resizable) {
    gtk_window_set_default_size(gw, width, height);
  } else {
    gtk_window_set_resizable(gw, FALSE);
    gtk_widget_set_size_request(w, width, height);
  }
  if (desc.min_width || desc.min_height) {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(std::lround(desc.min_width.value_or(1)));
    hints.min_height = static_cast<int>(std::lround(desc.min_height.value_or(1)));
    gtk_window_set_geometry_hints(gw, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (desc.center) gtk_window_set_position(gw, GTK_WIN_POS_CENTER);

  if (desc.transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(win->view, &clear);
    g_signal_connect(win->view, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer win_ptr) {
                       if (event == WEBKIT_LOAD_FINISHED) tell_page_opacity(static_cast<Win*>(win_ptr));
                     }),
                     win.get());
    follow_compositing(win.get());
    // A compositing manager may start or stop while the program runs.
    g_signal_connect(gtk_widget_get_screen(w), "composited-changed", G_CALLBACK(+[](GdkScreen*, gpointer win_ptr) {
                       auto* self = static_cast<Win*>(win_ptr);
                       self->shell->follow_compositing(self);
                     }),
                     win.get());
  } else if (desc.background) {
    const GdkRGBA bg{desc.background->r / 255.0, desc.background->g / 255.0, desc.background->b / 255.0,
                     desc.background->a / 255.0};
    webkit_web_view_set_background_color(win->view, &bg);
  }

  gtk_container_add(GTK_CONTAINER(w), GTK_WIDGET(win->view));
  gtk_widget_show(GTK_WIDGET(win->view));

  g_signal_connect(win->view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  offer_file_chooser(win->view);
  g_signal_connect(w, "key-press-event", G_CALLBACK(on_key_press), win.get());
  g_signal_connect(w, "delete-event", G_CALLBACK(on_delete), win.get());
  g_signal_connect(w, "destroy", G_CALLBACK(on_destroy), win.get());
  g_signal_connect(w, "configure-event", G_CALLBACK(on_configure), win.get());
  g_signal_connect(w, "focus-in-event", G_CALLBACK(on_focus_in), win.get());
  g_signal_connect(w, "focus-out-event", G_CALLBACK(on_focus_out), win.get());

  const std::string uri = std::string(kPageOrigin) + "/" + desc.page;
  webkit_web_view_load_uri(win->view, uri.c_str());

  Win* raw = win.get();
  windows_.emplace(desc.label, std::move(win));
  if (desc.visible)
    gtk_widget_show(raw->window);
  else
    // A window made ahead of its first showing (the pop-up before a due card) gets its
    // X window now, so that showing it is only a map.
    gtk_widget_realize(raw->window);
  return {};
}

#define GTK_WINDOW_OP(body)               \
  Win* win = find(label);                 \
  if (!win) return err(not_found(label)); \
  body;                                   \
  return {}

Status ViewHost::show_window(std::string_view label) {
  GTK_WINDOW_OP({
    gtk_widget_show(win->window);
    report_geometry(win);
  });
}

void ViewHost::follow_compositing(Win* win) {
  GtkWidget* w = win->window;
  const bool see_through = can_see_through(w);
  GdkScreen* screen = gtk_widget_get_screen(w);
  GdkVisual* visual = see_through ? gdk_screen_get_rgba_visual(screen) : gdk_screen_get_system_visual(screen);
  if (gtk_widget_get_visual(w) != visual) {
    // A realized window keeps its visual: it is built again with the new one.
    const bool shown = gtk_widget_get_visible(w);
    if (gtk_widget_get_realized(w)) {
      if (shown) gtk_widget_hide(w);
      gtk_widget_unrealize(w);
    }
    gtk_widget_set_visual(w, visual);
    if (shown) gtk_widget_show(w);
  }
  gtk_widget_set_app_paintable(w, see_through);
  const bool changed = win->see_through != see_through;
  win->see_through = see_through;
  if (changed) tell_page_opacity(win);
}

Status ViewHost::hide_window(std::string_view label) {
  GTK_WINDOW_OP({
    gtk_widget_hide(win->window);
    // A see-through view keeps drawn whatever its page stopped covering, even across a
    // hide (rebuilding the window does not clear it): shown again soon, its next content
    // would come in over a picture of the last. A change of size starts the view clear,
    // and the next show gives it its size back.
    if (win->see_through) {
      GtkAllocation tiny{};
      tiny.width = tiny.height = 1;
      gtk_widget_size_allocate(GTK_WIDGET(win->view), &tiny);
    }
  });
}

Status ViewHost::unminimize_window(std::string_view label) {
  GTK_WINDOW_OP(gtk_window_deiconify(GTK_WINDOW(win->window)));
}

Status ViewHost::focus_window(std::string_view label) {
  GTK_WINDOW_OP({
    if (win->desc.focusable) gtk_window_present(GTK_WINDOW(win->window));
  });
}

Status ViewHost::destroy_window(std::string_view label) { GTK_WINDOW_OP(gtk_widget_destroy(win->window)); }

Status ViewHost::set_window_position(std::string_view label, Point p) {
  GTK_WINDOW_OP({
    const int s = scale_of(win->window);
    gtk_window_move(GTK_WINDOW(win->window), to_logical(p.x, s), to_logical(p.y, s));
  });
}

Status ViewHost::set_window_logical_position(std::string_view label, double x, double y) {
  GTK_WINDOW_OP(
      gtk_window_move(GTK_WINDOW(win->window), static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))));
}

Status ViewHost::set_window_size(std::string_view label, Size size) {
  GTK_WINDOW_OP({
    const int s = scale_of(win->window);
    const int w = std::max(to_logical(size.width, s), 1);
    const int h = std::max(to_logical(size.height, s), 1);
    if (gtk_window_get_resizable(GTK_WINDOW(win->window)))
      gtk_window_resize(GTK_WINDOW(win->window), w, h);
    else
      gtk_widget_set_size_request(win->window, w, h);
  });
}

Status ViewHost::set_always_on_top(std::string_view label, bool on_top) {
  GTK_WINDOW_OP(gtk_window_set_keep_above(GTK_WINDOW(win->window), on_top));
}

#undef GTK_WINDOW_OP

}  // namespace ilvane
