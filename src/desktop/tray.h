#pragma once
// The tray icon and its menu: open the main window, pause and resume, answer the
// newest card on screen, start a focus session, show a test card, quit.

#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"
#include "state/app_state.h"

namespace ilvane {

inline constexpr std::string_view kTrayId = "kivra-tray";

// The menu, top to bottom, with the pause item's current text.
std::vector<MenuItem> tray_menu(std::string pause_label);

// The 64 x 64 PNG drawn for the tray.
std::string_view tray_icon_png();

// Builds the tray icon and menu and routes its choices to on_tray_menu.
Status build_tray(const App& app);

// A chosen menu item, by id; other ids are ignored.
void on_tray_menu(const App& app, std::string_view item_id);

// Answers the last visible card ("snooze" or "dismiss"); nothing while none is visible.
void act_on_newest_card(const App& app, std::string_view action);

}  // namespace ilvane
