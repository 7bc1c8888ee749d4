#include "platform/fake/fake_shell.h"

#include <gtest/gtest.h>

namespace ilvane {
namespace {

// A small hidden window that cannot take the focus. The tests rely on both: one expects it to
// start invisible, and to stay unfocused once shown.
WindowDesc desc(std::string label) {
  WindowDesc d;
  d.label = std::move(label);
  d.page = "notify.html";
  d.width = 356;
  d.height = 80;
  d.visible = false;
  d.focusable = false;
  return d;
}

TEST(FakeShell, ClosingAWindowReportsTheRequestThenDestroysIt) {
  FakeShell shell;
  std::vector<std::string> seen;
  // The request arrives while the window still exists, and the second event follows once closing
  // goes on. The handler calls back into the shell, so the shell must allow that while it reports
  // an event.
  shell.set_window_event_handler([&](const WindowEvent& ev) {
    seen.push_back(ev.label + (ev.kind == WindowEvent::Kind::CloseRequested ? " close" : " other"));
    // A handler may use the shell while it runs.
    EXPECT_TRUE(shell.has_window(ev.label) || ev.kind != WindowEvent::Kind::CloseRequested);
  });
  ASSERT_TRUE(shell.create_window(desc("main")));
  EXPECT_FALSE(shell.create_window(desc("main"))) << "a label is taken once";
  ASSERT_TRUE(shell.close_window("main"));
  EXPECT_EQ(seen, (std::vector<std::string>{"main close", "main other"}));
  EXPECT_FALSE(shell.has_window("main"));
  // The error text names the label, and a closed window gives the same error as an unknown one.
  EXPECT_EQ(shell.show_window("main").error(), "window not found: main");
}

TEST(FakeShell, TakenEventsAreHandedOutOnceAndNoRecordGrows) {
  FakeShell shell;
  ASSERT_TRUE(shell.create_window(desc("notify")));
  ASSERT_TRUE(shell.emit("a", "1"));
  ASSERT_TRUE(shell.emit("b", "2", "notify"));
  auto first = shell.take_events();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].name, "a");
  EXPECT_EQ(first[1].target, "notify");
  EXPECT_TRUE(shell.take_events().empty());
  EXPECT_TRUE(shell.events().empty());
  // Taking the events also empties the call record, which held the create_window above. The window
  // itself stays, as the end of the test shows.
  EXPECT_TRUE(shell.calls().empty());

  ASSERT_TRUE(shell.emit("c", "3"));
  auto second = shell.take_events();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].name, "c");
  EXPECT_TRUE(shell.has_window("notify")) << "state stays";
}

TEST(FakeShell, WindowStateFollowsTheCallsAndIsRecorded) {
  FakeShell shell;
  ASSERT_TRUE(shell.create_window(desc("notify")));
  EXPECT_FALSE(*shell.is_window_visible("notify"));
  ASSERT_TRUE(shell.set_window_size("notify", Size{534, 450}));
  ASSERT_TRUE(shell.set_window_position("notify", Point{1383, 3}));
  ASSERT_TRUE(shell.set_always_on_top("notify", true));
  ASSERT_TRUE(shell.show_window("notify"));
  auto w = shell.window("notify");
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->visible);
  EXPECT_FALSE(w->focused) << "a window that cannot take the focus is not focused by showing it";
  EXPECT_TRUE(w->always_on_top);
  EXPECT_EQ(w->size, (Size{534, 450}));
  EXPECT_EQ(*shell.window_outer_position("notify"), (Point{1383, 3}));
  // Queries such as is_window_visible are recorded like changes, in call order. Looking at a
  // window through window() leaves no entry, so a test can inspect state without disturbing the
  // list.
  const auto calls = shell.calls();
  EXPECT_EQ(calls, (std::vector<std::string>{"create_window notify", "is_window_visible notify",
                                             "set_window_size notify 534x450", "set_window_position notify 1383,3",
                                             "set_always_on_top notify true", "show_window notify",
                                             "window_outer_position notify"}));
}

TEST(FakeShell, MonitorsWithFractionalScales) {
  FakeShell shell;
  shell.set_monitors({
      Monitor{"left", Rect{0, 0, 2880, 1620}, Rect{0, 0, 2880, 1560}, 1.5, true},
      Monitor{"right", Rect{2880, 0, 2560, 1440}, Rect{2880, 0, 2560, 1440}, 1.25, false},
  });
  EXPECT_EQ(shell.primary_monitor()->name, "left");
  // The right edge of a monitor is not part of it: x = 2880 belongs to the right one and 2879 to
  // the left. A point outside both finds no monitor.
  EXPECT_EQ(shell.monitor_at(Point{2880, 10})->name, "right");
  EXPECT_EQ(shell.monitor_at(Point{2879, 10})->name, "left");
  EXPECT_FALSE(shell.monitor_at(Point{-1, 0}));
  EXPECT_FALSE(shell.cursor_position()) << "no cursor set: it cannot be read";
  shell.set_cursor(PointF{3000.5, 20.25});
  EXPECT_DOUBLE_EQ(shell.cursor_position()->x, 3000.5);

  ASSERT_TRUE(shell.create_window(desc("timer")));
  // Puts the window on the right monitor, so the scale used below is 1.25 and not the primary
  // monitor's 1.5.
  shell.user_move("timer", Point{3000, 100});
  EXPECT_DOUBLE_EQ(*shell.window_scale_factor("timer"), 1.25);
  EXPECT_EQ((*shell.window_monitor("timer"))->name, "right");
  ASSERT_TRUE(shell.set_window_logical_position("timer", 652.0, 14.0));  // with the scale of the monitor holding it
  // 652 x 1.25 is 815, and 14 x 1.25 is 17.5, which rounds up to 18.
  EXPECT_EQ(shell.window("timer")->position, (Point{815, 18}));
}

TEST(FakeShell, EventsAreRecordedWithTheirTarget) {
  FakeShell shell;
  ASSERT_TRUE(shell.emit("kivra://data-changed", "null"));
  ASSERT_TRUE(shell.emit("notify://changed", "null", "notify"));
  // Affects a single call: the next emit fails and is not recorded, and the one after it works.
  // That is why three events are counted and not four.
  shell.fail_next("emit", "the page is gone");
  EXPECT_EQ(shell.emit("dnd-failed", "\"x\"").error(), "the page is gone");
  ASSERT_TRUE(shell.emit("dnd-failed", "\"x\""));
  const auto events = shell.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].target, "");
  EXPECT_EQ(events[1].target, "notify");
  EXPECT_EQ(shell.events_named("dnd-failed").size(), 1u);
}

TEST(FakeShell, UnhandledCommandsGetTheNotFoundTextAndRepliesAnswerOnce) {
  FakeShell shell;
  // Keeps the reply alive after the handler has returned, so that the command can be answered
  // later.
  std::shared_ptr<Reply> kept;
  // Returning true claims the command, even with no answer yet. Returning false makes the shell
  // reject it with the "not found" text.
  shell.set_command_handler([&](const Invocation& inv) {
    if (inv.command == "later") {
      kept = inv.reply;
      return true;
    }
    if (inv.command != "echo") return false;
    inv.reply->resolve(inv.args_json);
    // The first answer stands, so the value checked below is still the resolved one.
    inv.reply->reject("ignored: answered already");
    return true;
  });
  auto echo = shell.invoke("main", "echo", R"({"a":1})");
  EXPECT_TRUE(echo->answered && echo->ok);
  EXPECT_EQ(echo->value, R"({"a":1})");
  auto missing = shell.invoke("main", "list_reminder");
  EXPECT_FALSE(missing->ok);
  EXPECT_EQ(missing->value, "Command list_reminder not found");
  auto later = shell.invoke("main", "later");
  EXPECT_FALSE(later->answered);
  kept->reject("failed later");
  EXPECT_TRUE(later->answered);
  EXPECT_EQ(later->value, "failed later");
}

TEST(FakeShell, TrayItemsInSubmenusCanBeRelabelledAndClicked) {
  FakeShell shell;
  std::vector<std::string> clicked;
  shell.set_tray_menu_handler([&](const std::string& id) { clicked.push_back(id); });
  EXPECT_FALSE(shell.set_tray_title("x")) << "no tray yet";
  ASSERT_TRUE(shell.create_tray(
      TrayDesc{"kivra-tray",
               "Ilvane",
               "png",
               {MenuItem::action("open", "Open Ilvane"), MenuItem::separator(),
                MenuItem::submenu("Pause Reminders", {MenuItem::action("pause-30", "30 Minutes")})}}));
  // The item sits inside a submenu, so the search by id has to go below the top level. An unknown
  // id is an error.
  ASSERT_TRUE(shell.set_tray_item_label("pause-30", "Half an hour"));
  EXPECT_EQ(shell.tray_item_label("pause-30"), "Half an hour");
  EXPECT_FALSE(shell.set_tray_item_label("nope", "x"));
  ASSERT_TRUE(shell.set_tray_title(std::nullopt));
  EXPECT_FALSE(shell.tray()->title);
  shell.click_tray_item("open");
  EXPECT_EQ(clicked, (std::vector<std::string>{"open"}));
}

TEST(FakeShell, ExitRequestsAskTheHandlerAndExitRunsTheCleanUpOnce) {
  FakeShell shell;
  int cleanups = 0;
  // Returning false refuses the exit. request_exit brings no code, so this handler refuses it and
  // the program keeps running.
  shell.set_exit_requested_handler([](std::optional<int> code) { return code.has_value(); });
  shell.set_exit_handler([&] { ++cleanups; });
  shell.request_exit();
  EXPECT_EQ(shell.exit_requests_refused(), 1);
  EXPECT_FALSE(shell.exit_code());
  shell.exit(0);
  // The first exit settles the code, so this one neither changes it to 3 nor runs the clean-up
  // again.
  shell.exit(3);
  EXPECT_EQ(shell.exit_code(), 0);
  EXPECT_EQ(cleanups, 1);
}

}  // namespace
}  // namespace ilvane
