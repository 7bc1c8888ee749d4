/*
 * Turns a page's named call into a handler call and settles its reply. The name is looked up in a
 * fixed table, the argument text is decoded once, and the handler reads its values through
 * CommandArgs, which keeps the first failure so that one check after all the reads is enough. A
 * synchronous handler's result is passed to the reply channel here; an asynchronous one receives
 * the channel and answers itself.
 */
#include "commands/dispatch.h"

#include <array>

#include "commands/app_commands.h"
#include "commands/data_commands.h"
#include "commands/handlers.h"
#include "commands/settings_commands.h"
#include "platform/clock.h"
#include "util/json_read.h"

namespace ilvane {

namespace {

namespace c = commands;

// Every command the pages may call. A name whose handler belongs to an area of the
// program that is not built yet stays in the table with no handler and is answered
// as unknown until it lands.
constexpr std::array<CommandEntry, 46> kCommands = {{
    {"bootstrap", c::bootstrap, nullptr},
    {"list_reminders", c::list_reminders, nullptr},
    {"save_reminder", c::save_reminder, nullptr},
    {"delete_reminder", c::delete_reminder, nullptr},
    {"set_reminder_enabled", c::set_reminder_enabled, nullptr},
    {"list_categories", c::list_categories, nullptr},
    {"save_category", c::save_category, nullptr},
    {"delete_category", c::delete_category, nullptr},
    {"agenda_today", c::agenda_today, nullptr},
    {"agenda_range", c::agenda_range, nullptr},
    {"get_stats", c::get_stats, nullptr},
    {"recent_history", c::recent_history, nullptr},
    {"journey", c::journey, nullptr},
    {"get_settings", c::get_settings, nullptr},
    {"update_settings", c::update_settings, nullptr},
    {"pause", c::pause, nullptr},
    {"toggle_pause", c::toggle_pause, nullptr},
    {"preview_reminder", c::preview_reminder, nullptr},
    {"preview_notification", c::preview_notification, nullptr},
    {"notify_peek", c::notify_peek, nullptr},
    {"notify_current", c::notify_current, nullptr},
    {"notify_mounted", c::notify_mounted, nullptr},
    {"notify_layout", c::notify_layout, nullptr},
    {"notify_action", c::notify_action, nullptr},
    {"notify_all", c::notify_all, nullptr},
    {"dnd_status", c::dnd_status, nullptr},
    {"dnd_open_setup", c::dnd_open_setup, nullptr},
    {"dnd_test", c::dnd_test, nullptr},
    {"focus_get", c::focus_get, nullptr},
    {"focus_start", c::focus_start, nullptr},
    {"focus_pause", c::focus_pause, nullptr},
    {"focus_resume", c::focus_resume, nullptr},
    {"focus_reset", c::focus_reset, nullptr},
    {"update_status", c::update_status, nullptr},
    {"update_check", nullptr, c::update_check},
    {"update_install", nullptr, c::update_install},
    {"export_data", c::export_data, nullptr},
    {"import_data", c::import_data, nullptr},
    {"clear_history", c::clear_history, nullptr},
    {"reset_all", c::reset_all, nullptr},
    {"crash_notes", c::crash_notes, nullptr},
    {"crash_notes_clear", c::crash_notes_clear, nullptr},
    {"contact_developer", c::contact_developer, nullptr},
    {"open_support", c::open_support, nullptr},
    {"hide_main", c::hide_main, nullptr},
    {"quit_app", c::quit_app, nullptr},
}};

// Compares names exactly, case included, and returns a pointer into the constant table, so it
// stays valid for the whole run and nobody frees it.
const CommandEntry* find_command(std::string_view name) {
  for (const auto& e : kCommands)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace

// The object is borrowed, not copied: it must outlive this reader, as `parsed` does in
// dispatch_command.
CommandArgs::CommandArgs(std::string_view command, const nlohmann::json* object, std::optional<std::string> unreadable)
    : command_(command), object_(object), unreadable_(std::move(unreadable)) {}

// The first failure wins, so the page hears about the earliest bad argument in reading order. A
// bad `id` for delete_reminder gives "invalid args `id` for command `delete_reminder`: " followed
// by the reader's message.
void CommandArgs::fail_invalid(std::string_view key, const std::string& message) {
  if (failure_) return;
  failure_ = "invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + message;
}

// A null return means failure_ is set. A key that is present with a JSON null still counts as
// found and goes on to the type reader, unlike in optional().
const nlohmann::json* CommandArgs::required(std::string_view key) {
  if (failure_) return nullptr;
  if (unreadable_) {
    fail_invalid(key, *unreadable_);
    return nullptr;
  }
  if (object_ && object_->is_object()) {
    auto it = object_->find(std::string(key));
    if (it != object_->end()) return &*it;
  }
  // Also reached when there were no arguments or they are not an object, such as an array.
  failure_ = "command " + command_ + " missing required key " + std::string(key);
  return nullptr;
}

// Null has two meanings here: the value is absent, or a failure is recorded. Only ok() tells them
// apart, so handlers must check it before relying on an empty result.
const nlohmann::json* CommandArgs::optional(std::string_view key) {
  if (failure_) return nullptr;
  // Undecodable text fails even an optional read, since there is no telling whether the key was
  // sent.
  if (unreadable_) {
    fail_invalid(key, *unreadable_);
    return nullptr;
  }
  if (!object_ || !object_->is_object()) return nullptr;
  auto it = object_->find(std::string(key));
  if (it == object_->end() || it->is_null()) return nullptr;
  return &*it;
}

int64_t CommandArgs::integer(std::string_view key) {
  const auto* v = required(key);
  int64_t out = 0;
  if (v)
    if (auto e = json::read(*v, out)) fail_invalid(key, *e);
  return failure_ ? 0 : out;
}

std::optional<int64_t> CommandArgs::opt_integer(std::string_view key) {
  const auto* v = optional(key);
  if (!v) return std::nullopt;
  int64_t out = 0;
  if (auto e = json::read(*v, out)) {
    fail_invalid(key, *e);
    return std::nullopt;
  }
  return out;
}

bool CommandArgs::boolean(std::string_view key) {
  const auto* v = required(key);
  bool out = false;
  if (v)
    if (auto e = json::read(*v, out)) fail_invalid(key, *e);
  return failure_ ? false : out;
}

double CommandArgs::number(std::string_view key) {
  const auto* v = required(key);
  double out = 0;
  if (v)
    if (auto e = json::read(*v, out)) fail_invalid(key, *e);
  return failure_ ? 0 : out;
}

std::string CommandArgs::text(std::string_view key) {
  const auto* v = required(key);
  std::string out;
  if (v)
    if (auto e = json::read(*v, out)) fail_invalid(key, *e);
  return failure_ ? std::string() : out;
}

std::optional<std::string> CommandArgs::opt_text(std::string_view key) {
  const auto* v = optional(key);
  if (!v) return std::nullopt;
  std::string out;
  if (auto e = json::read(*v, out)) {
    fail_invalid(key, *e);
    return std::nullopt;
  }
  return out;
}

const CommandEntry* command_table(size_t* count) {
  if (count) *count = kCommands.size();
  return kCommands.data();
}

bool dispatch_command(const App& app, const Invocation& inv) {
  const CommandEntry* entry = find_command(inv.command);
  if (!entry || (!entry->fn && !entry->async_fn)) return false;

  // The argument text is parsed once; a text that does not parse is reported by the
  // first argument the handler asks for (a handler with no arguments never notices).
  std::optional<nlohmann::json> parsed;
  std::optional<std::string> unreadable;
  // Empty text sets neither variable: required reads then report a missing key, and optional ones
  // come back empty.
  if (!inv.args_json.empty()) {
    // Depth is checked before parsing, so text nested beyond 128 levels never reaches the parser
    // and is reported like any other undecodable text.
    if (!json::nesting_within(inv.args_json, kMaxArgsDepth)) {
      unreadable = "recursion limit exceeded";
    } else {
      auto r = json::parse_or_error(inv.args_json);
      if (r)
        parsed = std::move(*r);
      else
        unreadable = r.error();
    }
  }
  // `args` points into `parsed`, and both end with this call. An asynchronous handler must
  // therefore read its arguments before returning and carry copies into later work; only the
  // shared reply may be kept.
  CommandArgs args(inv.command, parsed ? &*parsed : nullptr, std::move(unreadable));

  if (entry->async_fn) {
    entry->async_fn(app, args, inv.reply);
    return true;
  }
  // A handler's error still ends in true: the command was found, and the page gets its answer
  // through reject.
  CommandReply out = entry->fn(app, args);
  if (out)
    inv.reply->resolve(std::move(*out));
  else
    inv.reply->reject(out.error());
  return true;
}

int64_t now_seconds(const App& app) { return app.clock.now_seconds(); }

}  // namespace ilvane
