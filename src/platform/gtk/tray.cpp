/*
 * Puts up the tray icon with its menu and passes clicks on to the tray handler. A left click
 * arrives either as a D-Bus call caught by a filter or from the fallback status icon; both lead to
 * activate_tray_icon, which reports the configured activate id on the main loop. Menu items report
 * their own ids directly. create_tray also records the items by id, which set_tray_item_label
 * relies on, so the tray has to exist before its labels or title can change.
 */
#include <glib/gstdio.h>
#include <libayatana-appindicator/app-indicator.h>

#include "platform/gtk/gtk_shell.h"

namespace ilvane {
namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kItemPathPrefix = "/org/ayatana/NotificationItem/";
// The indicator carries its shell under this key, so that fallback_icon, which receives only the
// indicator, can find it.
constexpr const char* kShellKey = "ilvane-shell";

// The indicator library has no "Activate" on its StatusNotifierItem, so a tray host's
// left click comes back as an unknown method and only its menu is ever offered. The
// call is answered here, on the bus, before the library would refuse it. Runs on
// GDBus's own thread.
GDBusMessage* take_activate_call(GDBusConnection* connection, GDBusMessage* message, gboolean incoming,
                                 gpointer shell_ptr) {
  // The filter sees all traffic on the shared connection, so anything but an incoming Activate
  // call for an indicator item must be handed back for normal delivery. The path may be null,
  // which g_str_has_prefix does not accept.
  if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL ||
      g_strcmp0(g_dbus_message_get_interface(message), kItemInterface) != 0 ||
      g_strcmp0(g_dbus_message_get_member(message), "Activate") != 0 ||
      !g_str_has_prefix(g_dbus_message_get_path(message) ? g_dbus_message_get_path(message) : "", kItemPathPrefix))
    return message;
  // The empty reply keeps the tray host from waiting for an answer. A filter owns the message it
  // is given: returning null stops its delivery, so it has to be released here.
  GDBusMessage* reply = g_dbus_message_new_method_reply(message);
  g_dbus_connection_send_message(connection, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
  g_object_unref(reply);
  g_object_unref(message);
  static_cast<GtkShell*>(shell_ptr)->activate_tray_icon();
  return nullptr;
}

// Without a StatusNotifier host the library falls back to an icon in the XEmbed tray,
// whose left click would open the menu too; there it opens the main window, and the
// right button keeps the menu.
GtkStatusIcon* (*g_library_fallback)(AppIndicator*) = nullptr;

// Stands in for the library's class-wide fallback hook. The library still builds the icon, and an
// indicator that carries no shell keeps the library's behaviour.
GtkStatusIcon* fallback_icon(AppIndicator* indicator) {
  GtkStatusIcon* icon = g_library_fallback(indicator);
  auto* shell = static_cast<GtkShell*>(g_object_get_data(G_OBJECT(indicator), kShellKey));
  if (!icon || !shell) return icon;
  // Matching on both the signal and the indicator as handler data removes just the library's
  // left-click handler. Its handlers for other signals, such as the one for the right button, stay
  // connected.
  g_signal_handlers_disconnect_matched(icon, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                       g_signal_lookup("activate", GTK_TYPE_STATUS_ICON), 0, nullptr, nullptr,
                                       indicator);
  g_signal_connect(icon, "activate", G_CALLBACK(+[](GtkStatusIcon*, gpointer shell_ptr) {
                     static_cast<GtkShell*>(shell_ptr)->activate_tray_icon();
                   }),
                   shell);
  return icon;
}

}  // namespace

// Callable from any thread, including GDBus's, because the work is posted to the main loop. The
// handler is copied under the lock and called after its release, so it may itself replace handlers
// without a deadlock. An empty activate id means that a left click does nothing.
void GtkShell::activate_tray_icon() {
  post_to_main([this] {
    std::function<void(const std::string&)> handler;
    {
      std::lock_guard lock(handlers_mu_);
      handler = tray_handler_;
    }
    if (handler && !tray_activate_id_.empty()) handler(tray_activate_id_);
  });
}

Status GtkShell::create_tray(const TrayDesc& desc) {
  return on_main([&]() -> Status {
    if (indicator_) return err("the tray icon exists already");
    // The indicator takes its image from a file: keep it in the user's runtime folder.
    const std::string dir = std::string(g_get_user_runtime_dir()) + "/" + options_.app_id;
    if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) return err("cannot create " + dir);
    const std::string icon_name = desc.id + "-icon";
    const std::string path = dir + "/" + icon_name + ".png";
    GError* error = nullptr;
    if (!g_file_set_contents(path.c_str(), desc.icon_png.data(), static_cast<gssize>(desc.icon_png.size()), &error)) {
      std::string message = error->message;
      g_error_free(error);
      return err(message);
    }

    GtkWidget* menu = gtk_menu_new();
    // A std::function, so that the lambda can call itself for nested submenus. It is used only
    // during this call, which is why capturing by reference is enough.
    std::function<void(GtkWidget*, const std::vector<MenuItem>&)> fill = [&](GtkWidget* into,
                                                                             const std::vector<MenuItem>& items) {
      for (const auto& item : items) {
        GtkWidget* mi = nullptr;
        switch (item.kind) {
          case MenuItem::Kind::Separator:
            mi = gtk_separator_menu_item_new();
            break;
          case MenuItem::Kind::Submenu: {
            mi = gtk_menu_item_new_with_label(item.label.c_str());
            GtkWidget* sub = gtk_menu_new();
            fill(sub, item.items);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(mi), sub);
            break;
          }
          case MenuItem::Kind::Action:
            mi = gtk_menu_item_new_with_label(item.label.c_str());
            // The item keeps its own copy of the id, since the description need not outlive this
            // call; g_free releases the copy along with the item.
            g_object_set_data_full(G_OBJECT(mi), "ilvane-id", g_strdup(item.id.c_str()), g_free);
            g_signal_connect(mi, "activate", G_CALLBACK(+[](GtkMenuItem* self, gpointer shell_ptr) {
                               auto* shell = static_cast<GtkShell*>(shell_ptr);
                               std::function<void(const std::string&)> handler;
                               {
                                 std::lock_guard lock(shell->handlers_mu_);
                                 handler = shell->tray_handler_;
                               }
                               if (handler)
                                 handler(static_cast<const char*>(g_object_get_data(G_OBJECT(self), "ilvane-id")));
                             }),
                             this);
            // The map borrows the widget, which its menu owns. Actions at all depths share this
            // one map, so if an id occurs twice, later label changes reach the item added last.
            tray_items_[item.id] = mi;
            break;
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(into), mi);
      }
    };
    fill(menu, desc.menu);
    // GTK 3 creates widgets hidden. For a menu this shows the items without opening the menu
    // itself.
    gtk_widget_show_all(menu);

    tray_activate_id_ = desc.activate_id;
    // Both left-click routes are set up before the indicator becomes active, so that it never
    // appears without them.
    if (!desc.activate_id.empty()) {
      auto* klass = static_cast<AppIndicatorClass*>(g_type_class_ref(APP_INDICATOR_TYPE));
      // The library's hook is saved only when ours is not yet in place; saving it again would make
      // fallback_icon call itself without end.
      if (klass->fallback != fallback_icon) {
        g_library_fallback = klass->fallback;
        klass->fallback = fallback_icon;
      }
      // Without a session bus the filter is skipped and the tray is still created.
      if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_add_filter(bus, take_activate_call, this, nullptr);
        g_object_unref(bus);  // the connection is the process's shared one and stays
      }
    }
    indicator_ = app_indicator_new(desc.id.c_str(), icon_name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    // Has to be set before the indicator is activated, because fallback_icon reads it.
    g_object_set_data(G_OBJECT(indicator_), kShellKey, this);
    // The icon is found by folder and bare name: the id "main" gives the name "main-icon" and the
    // file main-icon.png.
    app_indicator_set_icon_theme_path(indicator_, dir.c_str());
    app_indicator_set_icon_full(indicator_, icon_name.c_str(), desc.tooltip.c_str());
    app_indicator_set_title(indicator_, desc.tooltip.c_str());
    app_indicator_set_menu(indicator_, GTK_MENU(menu));
    // A new indicator starts out passive. Activating it last means it shows up with its icon,
    // title and menu complete.
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
    tray_menu_ = menu;
    return {};
  });
}

Status GtkShell::set_tray_item_label(std::string_view item_id, std::string_view label) {
  return on_main([&]() -> Status {
    // The map's transparent comparison lets the view be looked up without building a string; GTK
    // needs a null-terminated one for the label below.
    auto it = tray_items_.find(item_id);
    if (it == tray_items_.end()) return err("no tray menu item " + std::string(item_id));
    gtk_menu_item_set_label(GTK_MENU_ITEM(it->second), std::string(label).c_str());
    return {};
  });
}

Status GtkShell::set_tray_title(std::optional<std::string> title) {
  return on_main([&]() -> Status {
    if (!indicator_) return err("there is no tray icon");
    // No title becomes an empty label, which clears the text beside the icon.
    app_indicator_set_label(indicator_, title ? title->c_str() : "", "");
    return {};
  });
}

}  // namespace ilvane
