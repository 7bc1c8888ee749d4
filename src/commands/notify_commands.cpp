// The pop-up page's commands and the previews the main page asks for.

#include <algorithm>
#include <cmath>
#include <string>

#include "card_actions/card_actions.h"
#include "commands/handlers.h"
#include "db/category_store.h"
#include "db/reminder_store.h"
#include "notify/cards.h"
#include "notify/popup.h"
#include "pause/pause.h"

namespace ilvane::commands {

namespace {

constexpr std::string_view kReminderNotFound = "Reminder not found.";

CommandReply notify_state_reply(const App& app) { return write_notify_state_json(build_notify_state(app)); }

}  // namespace

// Readiness is set first, and its lock is dropped at the end of that statement, so pump_cards runs
// without it held here. The state is built last so that the reply includes what the pump changed.
CommandReply notify_mounted(const App& app, CommandArgs&) {
  app.st.cards.lock()->ready = true;
  pump_cards(app);
  return notify_state_reply(app);
}

CommandReply notify_current(const App& app, CommandArgs&) { return notify_state_reply(app); }

CommandReply notify_peek(const App& app, CommandArgs&) { return notify_state_reply(app); }

CommandReply notify_layout(const App& app, CommandArgs& args) {
  double height = args.number("height");
  if (!args.ok()) return args.failure();
  // Finiteness is tested first because NaN passes through std::clamp unchanged. So -5 becomes 0,
  // 25000 becomes 10000, and infinity becomes 0, which hides the window.
  height = std::isfinite(height) ? std::clamp(height, 0.0, 10000.0) : 0.0;

  size_t visible = 0;
  {
    // Height and card count are handled under one lock, released before the shell is called. The
    // stored height is reused when a settings change places the pop-up again.
    auto q = app.st.cards.lock();
    q->height = height;
    visible = q->visible.size();
  }
  if (height <= 1 || visible == 0) {
    hide_notify_window(app);
  } else {
    place_notify_window(app, height);
    // A window already shown is only resized and moved.
    auto shown = app.shell.is_window_visible(kNotifyWindow);
    // A failed visibility query counts as hidden, so the window is shown. Placing comes first, so
    // that it appears at its new size and position.
    if (!shown || !*shown) show_notify_window(app);
  }
  return std::string("null");
}

CommandReply notify_action(const App& app, CommandArgs& args) {
  const std::string key = args.text("key");
  const std::string action = args.text("action");
  const std::optional<int64_t> minutes = args.opt_integer("minutes");
  if (!args.ok()) return args.failure();
  if (auto r = apply_card_action(app, key, action, minutes); !r) return std::move(r).take_error();
  return std::string("null");
}

CommandReply notify_all(const App& app, CommandArgs& args) {
  const std::string action = args.text("action");
  if (!args.ok()) return args.failure();
  std::vector<std::string> keys;
  {
    // Keys are copied because apply_card_action runs after this lock is released and may change
    // the visible list; cards that appear meanwhile are left alone.
    auto q = app.st.cards.lock();
    for (const auto& card : q->visible) keys.push_back(card.key);
  }
  // Cards answered before a failure stay answered.
  for (const auto& key : keys)
    if (auto r = apply_card_action(app, key, action, std::nullopt); !r) return std::move(r).take_error();
  return std::string("null");
}

CommandReply preview_reminder(const App& app, CommandArgs& args) {
  const int64_t id = args.integer("id");
  if (!args.ok()) return args.failure();

  std::optional<Reminder> reminder;
  {
    auto db = app.st.db.lock();
    auto got = get_reminder(db->get(), id);
    if (!got) return std::move(got).take_error();
    reminder = std::move(*got);
  }
  // A failed read has already returned; here the read worked but found no such row.
  if (!reminder) return err(std::string(kReminderNotFound));

  std::optional<Category> category;
  if (reminder->categoryId) {
    auto db = app.st.db.lock();
    auto got = get_category(db->get(), *reminder->categoryId);
    if (!got) return std::move(got).take_error();
    category = std::move(*got);  // a category that is gone counts as none
  }

  PreviewText text;
  text.title = reminder->title;
  text.body = reminder->description;
  // The reminder's own icon wins, then the category's; with neither, the icon stays unset. A
  // category named Health gives the label "Health · Preview".
  if (reminder->icon)
    text.icon = reminder->icon;
  else if (category)
    text.icon = category->icon;
  if (category) text.category = category->name + " · Preview";
  queue_preview_card(app, card_gradient(*reminder, category), text);
  return std::string("null");
}

// Builds the card wholly from the page's arguments, without reading the database. Only gradientId
// is required; absent texts stay unset.
CommandReply preview_notification(const App& app, CommandArgs& args) {
  const std::string gradient = args.text("gradientId");
  PreviewText text;
  text.title = args.opt_text("title");
  text.body = args.opt_text("body");
  text.icon = args.opt_text("icon");
  text.category = args.opt_text("category");
  if (!args.ok()) return args.failure();
  queue_preview_card(app, gradient, text);
  return std::string("null");
}

}  // namespace ilvane::commands
