#include <glib/gstdio.h>
#include <libayatana-appindicator/app-indicator.h>

#include "platform/gtk/gtk_shell.h"

namespace ilvane {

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
            tray_items_[item.id] = mi;
            break;
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(into), mi);
      }
    };
    fill(menu, desc.menu);
    gtk_widget_show_all(menu);

    indicator_ = app_indicator_new(desc.id.c_str(), icon_name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    app_indicator_set_icon_theme_path(indicator_, dir.c_str());
    app_indicator_set_icon_full(indicator_, icon_name.c_str(), desc.tooltip.c_str());
    app_indicator_set_title(indicator_, desc.tooltip.c_str());
    app_indicator_set_menu(indicator_, GTK_MENU(menu));
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
    tray_menu_ = menu;
    return {};
  });
}

Status GtkShell::set_tray_item_label(std::string_view item_id, std::string_view label) {
  return on_main([&]() -> Status {
    auto it = tray_items_.find(item_id);
    if (it == tray_items_.end()) return err("no tray menu item " + std::string(item_id));
    gtk_menu_item_set_label(GTK_MENU_ITEM(it->second), std::string(label).c_str());
    return {};
  });
}

Status GtkShell::set_tray_title(std::optional<std::string> title) {
  return on_main([&]() -> Status {
    if (!indicator_) return err("there is no tray icon");
    app_indicator_set_label(indicator_, title ? title->c_str() : "", "");
    return {};
  });
}

}  // namespace ilvane
