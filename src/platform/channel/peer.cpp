/*
 * Turns incoming JSON lines into handler calls and outgoing requests into lines, pairing replies
 * with callbacks by id. receive sorts a line by its members: ok makes it a reply, otherwise op
 * with an id is a request and op alone a notice. A request's handler gets a Responder to answer
 * through, at once or later; a reply goes to handle_reply, which takes its callback out of open_.
 * The mutex guards next_id_ and open_, while the handler maps are read without it.
 */
#include "platform/channel/peer.h"

#include <vector>

#include "util/json_read.h"
#include "util/json_write.h"

namespace ilvane::channel {

namespace {

// Deeper than any message we send; refused before parsing, so a hostile line cannot
// make the parser recurse.
constexpr int kMaxDepth = 32;

std::string reply_line(int64_t id, bool ok, std::string_view text) {
  std::string line = "{\"id\":";
  json::append_int(line, id);
  line += ok ? ",\"ok\":true,\"value\":" : ",\"ok\":false,\"error\":";
  json::append_string(line, text);
  line += '}';
  return line;
}

// Empty both for a missing id and for one that is not an integer, such as 1.5 or "7"; receive
// tells the two apart with contains.
std::optional<int64_t> id_of(const nlohmann::json& message) {
  auto it = message.find("id");
  if (it == message.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int64_t>();
}

}  // namespace

Responder::Responder(std::function<void(std::string)> send, int64_t id) : send_(std::move(send)), id_(id) {}

Responder::~Responder() { answer(false, "no answer"); }

void Responder::ok(std::string value) { answer(true, value); }

void Responder::fail(std::string message) { answer(false, message); }

void Responder::answer(bool ok, std::string_view text) {
  {
    // The flag is claimed under the lock but the line goes out after it, so of two racing answers
    // one is sent, and send_ runs without mu_ held.
    std::lock_guard lock(mu_);
    if (answered_) return;
    answered_ = true;
  }
  send_(reply_line(id_, ok, text));
}

Peer::Peer(Send send, Log log) : send_(std::move(send)), log_(std::move(log)) {}

void Peer::on_request(std::string op, RequestHandler handler) { requests_[std::move(op)] = std::move(handler); }

void Peer::on_notice(std::string op, NoticeHandler handler) { notices_[std::move(op)] = std::move(handler); }

void Peer::send_line(const nlohmann::json& message) { send_(json::dump(message)); }

int64_t Peer::request(std::string_view op, const nlohmann::json& args, OnReply on_reply) {
  int64_t id = 0;
  {
    // The callback is stored before the line leaves, since the reply may arrive on another thread
    // before send_line returns.
    std::lock_guard lock(mu_);
    id = next_id_++;
    open_.emplace(id, std::move(on_reply));
  }
  nlohmann::json message = nlohmann::json::object();
  message["id"] = id;
  message["op"] = op;
  message["args"] = args;
  send_line(message);
  return id;
}

void Peer::notice(std::string_view op, const nlohmann::json& args) {
  nlohmann::json message = nlohmann::json::object();
  message["op"] = op;
  message["args"] = args;
  send_line(message);
}

void Peer::refuse_too_long() { log_("channel: refused a line longer than " + std::to_string(kMaxLine) + " bytes"); }

void Peer::receive(std::string_view line) {
  if (line.size() > kMaxLine) {
    refuse_too_long();
    return;
  }
  std::optional<nlohmann::json> message;
  if (json::nesting_within(line, kMaxDepth)) message = json::parse(line);
  if (!message || !message->is_object()) {
    log_("channel: refused a line that is not a JSON object");
    return;
  }
  const std::optional<int64_t> id = id_of(*message);
  if (message->contains("ok")) {
    if (!id) {
      log_("channel: refused a reply without an id");
      return;
    }
    handle_reply(*id, *message);
    return;
  }
  auto op_it = message->find("op");
  if (op_it == message->end() || !op_it->is_string()) {
    if (id)
      send_(reply_line(*id, false, "a request needs an op"));
    else
      log_("channel: refused a line without an op");
    return;
  }
  const std::string op = op_it->get<std::string>();
  nlohmann::json args = nlohmann::json::object();
  // Missing or null args reach the handler as an empty object, so a handler can count on getting
  // an object.
  if (auto a = message->find("args"); a != message->end() && !a->is_null()) {
    if (!a->is_object()) {
      if (id)
        send_(reply_line(*id, false, "args of " + op + " must be an object"));
      else
        log_("channel: refused notice " + op + ": args must be an object");
      return;
    }
    args = *a;
  }
  // The member's presence decides, not its type: {"id":"7","op":"x"} is refused as a request
  // instead of running as a notice.
  if (message->contains("id")) {
    if (!id) {
      log_("channel: refused request " + op + ": its id is not an integer");
      return;
    }
    auto handler = requests_.find(op);
    if (handler == requests_.end()) {
      send_(reply_line(*id, false, "unknown operation: " + op));
      return;
    }
    // The Responder has its own copy of send_, so a handler may keep the pointer and answer after
    // receive has returned.
    handler->second(args, std::make_shared<Responder>(send_, *id));
    return;
  }
  auto handler = notices_.find(op);
  if (handler == notices_.end()) {
    log_("channel: ignored unknown notice " + op);
    return;
  }
  handler->second(args);
}

void Peer::handle_reply(int64_t id, const nlohmann::json& message) {
  OnReply on_reply;
  {
    std::lock_guard lock(mu_);
    auto it = open_.find(id);
    if (it == open_.end()) {
      log_("channel: refused a reply for id " + std::to_string(id) + ", which was never asked or is answered");
      return;
    }
    // Erasing the entry makes a second reply with this id end in the refusal above. The callback
    // runs after the lock is released, so it may call request or pending, which lock mu_
    // themselves.
    on_reply = std::move(it->second);
    open_.erase(it);
  }
  const auto ok = message.find("ok");
  // Only a boolean true is success; "ok":1 or "ok":"true" is treated as a failure.
  const bool success = ok != message.end() && ok->is_boolean() && ok->get<bool>();
  const auto text = message.find(success ? "value" : "error");
  std::string value = text != message.end() && text->is_string() ? text->get<std::string>() : std::string();
  if (!success && value.empty()) value = "the view host gave no reason";
  if (on_reply) on_reply(success, std::move(value));
}

void Peer::fail_pending(const std::string& message) {
  std::map<int64_t, OnReply> open;
  {
    std::lock_guard lock(mu_);
    // Emptying open_ in one step keeps a late reply from running a callback a second time. A
    // request made by one of these callbacks lands in the new open_ and is not failed by this
    // loop.
    open.swap(open_);
  }
  for (auto& [id, on_reply] : open)
    if (on_reply) on_reply(false, message);
}

size_t Peer::pending() const {
  std::lock_guard lock(mu_);
  return open_.size();
}

}  // namespace ilvane::channel
