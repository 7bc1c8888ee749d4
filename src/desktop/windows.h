#pragma once
// The three windows and their events: the pop-up and timer windows built at start-up
// (hidden, only ever shown and hidden), the main window brought forward or rebuilt,
// the hint card queued when the main window is closed, a second launch's hand-over and
// the timer window's remembered spot.

#include <cstdint>

#include "notify/cards.h"
#include "notify/popup.h"
#include "platform/shell.h"
#include "state/app_state.h"

namespace ilvane {

inline constexpr std::string_view kMainWindow = "main";
inline constexpr std::string_view kTimerWindow = "timer";
inline constexpr std::string_view kCloseHintKey = "close-hint";

WindowDesc notify_window_desc();
WindowDesc timer_window_desc();

// Each builds its window unless one with that label exists; the shell's error otherwise.
Status create_notify_window(const App& app);
Status create_timer_window(const App& app);

// Brings the main window forward, rebuilding it from the configuration when it was
// closed. Never reports: a failed request is skipped and the next is still sent.
void show_main_window(const App& app);

// A second launch: its arguments and folder are ignored.
void on_second_instance(const App& app);

NotifyItem close_hint_card(int64_t now);

// The person closed the main window: queue the hint (once while one is on its way)
// and answer it "done" after 6 s if it is still on screen then.
void on_main_window_event(const App& app, const WindowEvent& ev);

// The timer window moved: remember the spot (logical pixels) when the window is shown
// and the move is not the echo of our own placement.
void on_timer_window_event(const App& app, const WindowEvent& ev);

// Every window's events go through here.
void on_window_event(const App& app, const WindowEvent& ev);

}  // namespace ilvane
