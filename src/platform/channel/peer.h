#pragma once
// One end of the line-delimited JSON channel between the program and its view host.
// Three kinds of line travel both ways:
//   request  {"id":N,"op":"name","args":{…}}   answered by exactly one reply
//   reply    {"id":N,"ok":true,"value":"…"} or {"id":N,"ok":false,"error":"…"}
//   notice   {"op":"name","args":{…}}          no answer
// A line that cannot be read is refused on its own: a request with a readable id gets
// an error reply, anything else is logged and dropped; the channel goes on.
//
// No sockets here: lines go out through the send function and come in through
// receive(), so either side can wire it to its own loop. Thread-safe.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ilvane::channel {

// Longest line either side sends or accepts. A card stack or a settings event is a few
// kilobytes; the limit only stops a runaway peer from growing our memory.
inline constexpr size_t kMaxLine = 1 << 20;

// Answers one request once; later answers, and a responder dropped unanswered after
// one, are ignored. A responder dropped without any answer replies with an error.
class Responder {
 public:
  Responder(std::function<void(std::string line)> send, int64_t id);
  ~Responder();
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  void ok(std::string value);
  void fail(std::string message);

 private:
  void answer(bool ok, std::string_view text);
  std::function<void(std::string)> send_;
  int64_t id_;
  std::mutex mu_;
  bool answered_ = false;
};

class Peer {
 public:
  using Send = std::function<void(std::string line)>;  // one line, without its newline
  using Log = std::function<void(const std::string& text)>;
  using OnReply = std::function<void(bool ok, std::string value_or_error)>;
  using RequestHandler = std::function<void(const nlohmann::json& args, std::shared_ptr<Responder> reply)>;
  using NoticeHandler = std::function<void(const nlohmann::json& args)>;

  Peer(Send send, Log log);

  // Register before the first line arrives.
  void on_request(std::string op, RequestHandler handler);
  void on_notice(std::string op, NoticeHandler handler);

  // Sends a request; on_reply runs once, on the thread that receives the reply (or in
  // fail_pending). Returns the request's id.
  int64_t request(std::string_view op, const nlohmann::json& args, OnReply on_reply = {});
  void notice(std::string_view op, const nlohmann::json& args);

  // One incoming line, without its newline.
  void receive(std::string_view line);
  // A line the reader refused for its length.
  void refuse_too_long();
  // The other side is gone: every request still open fails with this message.
  void fail_pending(const std::string& message);
  size_t pending() const;

 private:
  void send_line(const nlohmann::json& message);
  void handle_reply(int64_t id, const nlohmann::json& message);

  Send send_;
  Log log_;
  std::map<std::string, RequestHandler, std::less<>> requests_;
  std::map<std::string, NoticeHandler, std::less<>> notices_;
  mutable std::mutex mu_;
  int64_t next_id_ = 1;
  std::map<int64_t, OnReply> open_;
};

}  // namespace ilvane::channel
