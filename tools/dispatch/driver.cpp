/*
 * Turns one line of JSON into a command, a clock change or a scheduler pass, and builds the lines
 * to print for it. A request is run to its reply first, and only then are the shell's events
 * drained, so what it caused can be put ahead of the reply. Bad input comes back as an error reply
 * through the same path as a good answer. The pass bases are taken once at construction and handed
 * to run_pass on each pass request.
 */
#include "dispatch/driver.h"

#include <cmath>

#include "commands/dispatch.h"
#include "util/json_read.h"
#include "util/json_write.h"
#include "util/utf8.h"

namespace ilvane::driver {

// The value must already be JSON text, as it is spliced in unchecked: null becomes
// {"ok":true,"value":null}.
std::string ok_reply(std::string value_json) {
  value_json.insert(0, R"({"ok":true,"value":)");
  value_json += '}';
  return value_json;
}

std::string error_reply(std::string_view message) {
  json::Writer w;
  w.begin_object().field("ok", false).field("error", message).end_object();
  return w.take();
}

namespace {

// The update commands answer from a task thread; an install may take its whole limit.
constexpr std::chrono::seconds kAnswerLimit{960};

// The request object sits one level above the arguments; a deeper line is refused before it is parsed.
constexpr int kMaxLineDepth = kMaxArgsDepth + 1;

bool blank(std::string_view s) {
  for (char ch : s)
    if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') return false;
  return true;
}

// Seconds whose milliseconds fit in 64 bits, the clock's own unit.
std::optional<double> seconds_of(const nlohmann::json& v) {
  if (!v.is_number()) return std::nullopt;
  const double s = v.get<double>();
  constexpr double kLimit = 9223372036854775808.0;  // 2^63 milliseconds
  // Negative seconds pass. The bound is strict because 2^63 is one more than a signed 64-bit count
  // can hold; a product that overflows to infinity fails it too.
  if (!std::isfinite(s) || !(std::fabs(s * 1000.0) < kLimit)) return std::nullopt;
  return s;
}

}  // namespace

Driver::Driver(const App& app, FakeShell& shell, FakeClock& clock) : app_(app), shell_(shell), clock_(clock) {
  bases_ = take_pass_bases(app_);
  (void)shell_.take_events();
}

std::vector<std::string> Driver::handle_line(std::string_view line) {
  std::vector<std::string> out;
  if (blank(line)) return out;
  std::string reply = run_request(line);
  collect_events(out);
  out.push_back(std::move(reply));
  // A request line may carry any bytes, and error texts can quote them; what goes out
  // is always UTF-8.
  for (std::string& text : out) {
    if (!utf8::valid(text)) text = utf8::repaired(text);
  }
  return out;
}

void Driver::collect_events(std::vector<std::string>& out) {
  for (const auto& e : shell_.take_events()) {
    json::Writer w;
    w.begin_object().field("event", e.name).field("target", e.target.empty() ? std::string("all") : e.target);
    // The payload is already JSON text, so it goes in raw; an empty one would leave the key
    // without a value.
    w.key("payload").raw(e.payload.empty() ? std::string_view("null") : std::string_view(e.payload));
    w.end_object();
    out.push_back(w.take());
  }
}

std::string Driver::run_command(const std::string& name, const std::string& args_json) {
  auto answer = shell_.invoke("main", name, args_json);
  if (!FakeShell::wait_for_answer(answer, kAnswerLimit)) return error_reply("command " + name + " did not answer");
  // On success the value is JSON text, on failure a plain message that still has to be written as
  // a string.
  return answer->ok ? ok_reply(std::move(answer->value)) : error_reply(answer->value);
}

std::string Driver::run_request(std::string_view line) {
  if (!json::nesting_within(line, kMaxLineDepth)) return error_reply("recursion limit exceeded");
  auto parsed = json::parse_or_error(line);
  if (!parsed) return error_reply(parsed.error());
  const nlohmann::json& req = *parsed;
  if (!req.is_object()) return error_reply("a request must be a JSON object");

  // The first key found decides, in the order cmd, clock, jump, pass: {"cmd":"x","clock":5} runs
  // the command and leaves the clock alone.
  if (auto it = req.find("cmd"); it != req.end()) {
    if (!it->is_string()) return error_reply("cmd must be a string");
    auto args = req.find("args");
    return run_command(it->get<std::string>(), args == req.end() ? std::string("{}") : json::dump(*args));
  }
  if (auto it = req.find("clock"); it != req.end()) {
    auto s = seconds_of(*it);
    if (!s) return error_reply("clock must be a number of seconds");
    clock_.set_wall(*s);
    return ok_reply("null");
  }
  if (auto it = req.find("jump"); it != req.end()) {
    auto s = seconds_of(*it);
    if (!s) return error_reply("jump must be a number of seconds");
    clock_.jump(*s);
    return ok_reply("null");
  }
  if (auto it = req.find("pass"); it != req.end()) {
    // Compares type as well as value, so 1 and "true" are refused.
    if (*it != true) return error_reply("pass must be true");
    const int64_t wait_ms = run_pass(app_, bases_);
    return ok_reply(R"({"waitMs":)" + std::to_string(wait_ms) + "}");
  }
  return error_reply("unknown request: expected cmd, clock, jump or pass");
}

}  // namespace ilvane::driver
