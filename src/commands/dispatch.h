#pragma once
// The pages reach the native side only through named commands. `dispatch_command`
// picks the handler by name, hands it the invocation's arguments and answers the
// reply channel with the handler's JSON or error text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/shell.h"
#include "state/app_state.h"
#include "util/result.h"

namespace ilvane {

// What a handler gives back: the reply's JSON text, or the error text the page shows.
using CommandReply = Result<std::string>;

// The arguments of one invocation. A handler reads them in the order it declares
// them; the first one that cannot be produced is kept as the invocation's failure
// (the shell's message for it) and every later read gives an empty value, so the
// handler checks `ok()` once after reading and returns `failure()` before doing
// anything else.
class CommandArgs {
 public:
  // `object` is the parsed argument object (none when the page sent no object);
  // `unreadable` is the decoder's message when the argument text did not parse.
  CommandArgs(std::string_view command, const nlohmann::json* object,
              std::optional<std::string> unreadable = std::nullopt);

  int64_t integer(std::string_view key);
  std::optional<int64_t> opt_integer(std::string_view key);
  bool boolean(std::string_view key);
  double number(std::string_view key);
  std::string text(std::string_view key);
  std::optional<std::string> opt_text(std::string_view key);

  // A record read strictly by its reader (ReminderInput, CategoryInput, Settings).
  template <class R>
  R record(std::string_view key, Result<R> (*read)(const nlohmann::json&)) {
    R out{};
    if (const auto* v = required(key)) {
      auto r = read(*v);
      if (r)
        out = std::move(*r);
      else
        fail_invalid(key, r.error());
    }
    return out;
  }

  bool ok() const { return !failure_; }
  Error failure() const { return Error{failure_.value_or(std::string())}; }

 private:
  const nlohmann::json* required(std::string_view key);
  const nlohmann::json* optional(std::string_view key);  // null values read as absent
  void fail_invalid(std::string_view key, const std::string& message);

  std::string command_;
  const nlohmann::json* object_;
  std::optional<std::string> unreadable_;
  std::optional<std::string> failure_;
};

// A command that answers at once on the calling thread.
using CommandFn = CommandReply (*)(const App& app, CommandArgs& args);
// A command that answers later (the update commands): it keeps the reply channel and
// returns at once.
using AsyncCommandFn = void (*)(const App& app, CommandArgs& args, std::shared_ptr<Reply> reply);

struct CommandEntry {
  std::string_view name;
  CommandFn fn = nullptr;             // exactly one of these two is set once the
  AsyncCommandFn async_fn = nullptr;  // command is built; neither: not handled yet
};

// The whole command set in table order.
const CommandEntry* command_table(size_t* count);

// Runs one invocation. Returns false, answering nothing, for a name outside the table
// (or one whose handler is not built); the shell then answers that it was not found.
bool dispatch_command(const App& app, const Invocation& inv);

// The current time in whole Unix seconds, the fraction dropped.
int64_t now_seconds(const App& app);

// Arguments nested deeper than this are refused instead of being parsed.
inline constexpr int kMaxArgsDepth = 128;

}  // namespace ilvane
