/*
 * Builds the tray icon with its menu and turns the id of a chosen item into a call on the rest of
 * the program. The ids in the menu table come back as plain strings in the dispatcher, so an id
 * changed in one place must change in the other. Failures of the pause and card calls are logged
 * and go no further.
 */
#include "desktop/tray.h"

#include "card_actions/card_actions.h"
#include "desktop/timer_window.h"
#include "desktop/windows.h"
#include "focus/focus.h"
#include "pause/pause.h"
#include "platform/log.h"

namespace ilvane {

std::vector<MenuItem> tray_menu(std::string pause_label) {
  return {
      MenuItem::action("open", "Open Ilvane"),
      MenuItem::separator(),
      MenuItem::action("pause", std::move(pause_label)),
      MenuItem::submenu("Pause Reminders",
                        {
                            MenuItem::action("pause-30", "30 Minutes"),
                            MenuItem::action("pause-60", "1 Hour"),
                            MenuItem::action("pause-120", "2 Hours"),
                            MenuItem::action("pause-tomorrow", "Until Tomorrow"),
                            MenuItem::separator(),
                            MenuItem::action("pause-resume", "Resume"),
                        }),
      MenuItem::separator(),
      MenuItem::action("cur-snooze", "Snooze Current Reminder"),
      MenuItem::action("cur-dismiss", "Dismiss Current Reminder"),
      MenuItem::separator(),
      MenuItem::action("focus", "Start a Focus Session"),
      MenuItem::action("test", "Show Test Notification"),
      MenuItem::separator(),
      MenuItem::action("quit", "Quit Ilvane"),
  };
}

Status build_tray(const App& app) {
  TrayDesc desc;
  desc.id = std::string(kTrayId);
  desc.tooltip = "Ilvane";
  desc.icon_png = std::string(tray_icon_png());
  desc.menu = tray_menu(pause_item_label(app));
  // A left click on the icon opens the main window, as "Open Ilvane" does.
  desc.activate_id = "open";
  // Set before the icon is created, so the first click already has a handler. The lambda keeps its
  // own copy of app because it outlives this call.
  app.shell.set_tray_menu_handler([app](const std::string& id) { on_tray_menu(app, id); });
  if (auto made = app.shell.create_tray(desc); !made) return made;
  refresh_tray_title(app);
  return {};
}

void on_tray_menu(const App& app, std::string_view id) {
  if (id == "open") {
    show_main_window(app);
  } else if (id == "pause") {
    log_if_failed("pause", toggle_pause_for_hour(app));
  } else if (id == "pause-30" || id == "pause-60" || id == "pause-120" || id == "pause-tomorrow" ||
             id == "pause-resume") {
    // Cuts off the six characters of "pause-": "pause-30" passes on "30" and "pause-tomorrow"
    // passes on "tomorrow".
    log_if_failed("pause", apply_pause(app, id.substr(6)));
  } else if (id == "cur-snooze") {
    act_on_newest_card(app, "snooze");
  } else if (id == "cur-dismiss") {
    act_on_newest_card(app, "dismiss");
  } else if (id == "focus") {
    start_focus_phase(app, "focus", std::nullopt);
  } else if (id == "test") {
    queue_preview_card(app, settings_snapshot(app.st).gradientId);
  } else if (id == "quit") {
    app.shell.exit(0);
  }
}

// The newest card is the last one in the visible list. Its key is copied out and the cards lock
// released before the action runs, so apply_card_action is free to take that lock itself.
void act_on_newest_card(const App& app, std::string_view action) {
  std::string key;
  {
    auto cards = app.st.cards.lock();
    if (cards->visible.empty()) return;
    key = cards->visible.back().key;
  }
  log_if_failed("card action", apply_card_action(app, key, action, std::nullopt));
}

}  // namespace ilvane
