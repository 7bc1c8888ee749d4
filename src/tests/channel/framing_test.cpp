// The channel's framing and messages: lines cut anywhere, over-long lines, lines that
// are not messages, unknown operations and replies nobody asked for. Each is refused on
// its own and the channel goes on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/channel/line_reader.h"
#include "platform/channel/peer.h"

namespace ilvane::channel {
namespace {

// What one reader handed out: whole lines in order, and how often it reported one over the limit.
struct Read {
  std::vector<std::string> lines;
  int too_long = 0;
};

// All pieces go to the same reader, which must carry an unfinished line from one call to the next.
// Lines are copied out of their views, as a view need not outlive the callback.
Read read_in_pieces(LineReader& reader, const std::vector<std::string>& pieces) {
  Read out;
  for (const auto& p : pieces)
    reader.feed(p, [&](std::string_view line, bool too_long) {
      if (too_long)
        ++out.too_long;
      else
        out.lines.emplace_back(line);
    });
  return out;
}

// The last field is what finish() must return: true when the stream stops inside a line, even one
// already reported as too long.
struct CutCase {
  const char* name;
  std::vector<std::string> pieces;
  std::vector<std::string> lines;
  int too_long;
  bool cut_at_end;
};

class Framing : public ::testing::TestWithParam<CutCase> {};

TEST_P(Framing, LinesComeOutWholeWhereverTheStreamIsCut) {
  const CutCase& c = GetParam();
  // Ten bytes, not counting the newline: "0123456789" passes and "0123456789A" does not.
  LineReader reader(10);
  const Read got = read_in_pieces(reader, c.pieces);
  EXPECT_EQ(got.lines, c.lines);
  EXPECT_EQ(got.too_long, c.too_long);
  EXPECT_EQ(reader.finish(), c.cut_at_end);
}

// In too_long_in_pieces the first two pieces make 12 bytes, over the limit of 10. The line is
// reported once, although "C" still follows before its newline.
INSTANTIATE_TEST_SUITE_P(
    Cases, Framing,
    ::testing::Values(CutCase{"one_piece", {"ab\ncd\n"}, {"ab", "cd"}, 0, false},
                      CutCase{"byte_by_byte", {"a", "b", "\n", "c", "\n"}, {"ab", "c"}, 0, false},
                      CutCase{"cut_mid_line", {"abc", "def\ngh", "i\n"}, {"abcdef", "ghi"}, 0, false},
                      CutCase{"empty_line", {"\n\nx\n"}, {"", "", "x"}, 0, false},
                      CutCase{"exactly_the_limit", {"0123456789\n"}, {"0123456789"}, 0, false},
                      // The rest of an over-long line is skipped, across pieces, up to its newline.
                      CutCase{"too_long_then_good", {"0123456789A", "BCDEF\nok\n"}, {"ok"}, 1, false},
                      CutCase{"too_long_in_pieces", {"012345", "6789AB", "C\nok\n"}, {"ok"}, 1, false},
                      CutCase{"left_cut_at_end", {"ok\npart"}, {"ok"}, 0, true},
                      CutCase{"too_long_at_end", {"0123456789ABC"}, {}, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two peers joined back to back, as the program and the host are; lines a test writes
// itself go straight into `host`.
class PeerTest : public ::testing::Test {
 protected:
  // Neither peer calls the other directly. Each writes into a queue, so a test decides when lines
  // arrive and can look at them, drop them or add its own.
  PeerTest()
      : program([this](std::string line) { to_host.push_back(std::move(line)); },
                [this](const std::string& t) { program_log.push_back(t); }),
        host([this](std::string line) { to_program.push_back(std::move(line)); },
             [this](const std::string& t) { host_log.push_back(t); }) {
    host.on_request("echo", [](const nlohmann::json& args, std::shared_ptr<Responder> reply) {
      reply->ok(args.value("text", std::string()));
    });
    // Keeps the responder, so a test can answer after the handler has returned.
    host.on_request("later", [this](const nlohmann::json&, std::shared_ptr<Responder> reply) { kept = reply; });
    host.on_request("silent", [](const nlohmann::json&, std::shared_ptr<Responder>) {});
    host.on_notice("ping", [this](const nlohmann::json& args) { pings.push_back(args.dump()); });
  }

  // Delivers everything written so far, both ways.
  void deliver() {
    // Goes round until both queues are empty, since a delivered request may cause a reply. Each
    // queue is moved out before it is read, because handlers can write new lines meanwhile; those
    // wait for the next round.
    while (!to_host.empty() || !to_program.empty()) {
      auto h = std::move(to_host);
      to_host.clear();
      for (auto& l : h) host.receive(l);
      auto p = std::move(to_program);
      to_program.clear();
      for (auto& l : p) program.receive(l);
    }
  }

  // Keeps "no answer yet" apart from "answered with a failure", which a single flag could not.
  struct Answer {
    bool answered = false;
    bool ok = false;
    std::string text;
  };
  // The answer is shared with the callback because it may arrive after this returns, as it does
  // for "later".
  std::shared_ptr<Answer> ask(std::string_view op, nlohmann::json args = nlohmann::json::object()) {
    auto a = std::make_shared<Answer>();
    program.request(op, args, [a](bool ok, std::string text) {
      a->answered = true;
      a->ok = ok;
      a->text = std::move(text);
    });
    deliver();
    return a;
  }

  // A raw line into the host; returns the lines it answered with.
  std::vector<std::string> host_reads(std::string_view line) {
    // Earlier output is dropped so that only replies to this line are returned. They are not
    // passed on to the program, which never asked for them.
    to_program.clear();
    host.receive(line);
    auto out = std::move(to_program);
    to_program.clear();
    return out;
  }

  // Declared before the peers, so the queues and logs their callbacks write to are built first and
  // destroyed last.
  std::vector<std::string> to_host, to_program, program_log, host_log, pings;
  std::shared_ptr<Responder> kept;
  Peer program, host;
};

TEST_F(PeerTest, RequestsAreAnsweredByIdNowOrLater) {
  auto echo = ask("echo", {{"text", "hello \"you\"\n"}});
  EXPECT_TRUE(echo->answered && echo->ok);
  EXPECT_EQ(echo->text, "hello \"you\"\n");

  auto later = ask("later");
  auto third = ask("echo", {{"text", "3"}});
  EXPECT_FALSE(later->answered);
  EXPECT_TRUE(third->answered);  // a slow answer holds up nothing behind it
  // Only "later" is still open; the echo sent after it has been answered and removed.
  EXPECT_EQ(program.pending(), 1u);
  kept->fail("not now");
  kept->ok("too late");  // only the first answer counts
  deliver();
  EXPECT_TRUE(later->answered);
  EXPECT_FALSE(later->ok);
  EXPECT_EQ(later->text, "not now");
  EXPECT_EQ(program.pending(), 0u);
  EXPECT_TRUE(program_log.empty());

  // A handler that drops its responder without answering still answers.
  auto silent = ask("silent");
  EXPECT_TRUE(silent->answered);
  EXPECT_FALSE(silent->ok);
}

TEST_F(PeerTest, NoticesNeedNoAnswer) {
  program.notice("ping", {{"n", 1}});
  program.notice("pong", {{"n", 2}});  // nobody listens: logged, nothing sent back
  deliver();
  // The arguments arrive unchanged, and only the notice with a handler is recorded.
  EXPECT_EQ(pings, std::vector<std::string>{R"({"n":1})"});
  EXPECT_TRUE(to_program.empty());
  ASSERT_EQ(host_log.size(), 1u);
  EXPECT_EQ(host_log[0], "channel: ignored unknown notice pong");
}

struct BadLine {
  const char* name;
  const char* line;
  const char* reply;  // the host's answer, or "" when it can only log
};

class PeerBadLine : public PeerTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(PeerBadLine, IsRefusedAloneAndTheChannelGoesOn) {
  const BadLine& c = GetParam();
  const auto answered = host_reads(c.line);
  // A line with a usable id gets an error reply and no log entry. Otherwise there is nobody to
  // answer, and a single log entry is all that remains.
  if (*c.reply) {
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], c.reply);
    EXPECT_TRUE(host_log.empty());
  } else {
    EXPECT_TRUE(answered.empty());
    EXPECT_EQ(host_log.size(), 1u);
  }
  // A full request and reply after the bad line shows that nothing of it was left behind in the
  // host.
  auto after = ask("echo", {{"text", "still here"}});
  EXPECT_TRUE(after->ok);
  EXPECT_EQ(after->text, "still here");
}

// Where a line cannot be parsed, its id is of no use: the deeply nested case carries id 11 but is
// only logged. A notice has no id, so bad arguments there cannot be answered either.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeerBadLine,
    ::testing::Values(
        BadLine{"unknown_operation", R"({"id":7,"op":"explode","args":{}})",
                R"({"id":7,"ok":false,"error":"unknown operation: explode"})"},
        BadLine{"args_not_an_object", R"({"id":8,"op":"echo","args":[1]})",
                R"({"id":8,"ok":false,"error":"args of echo must be an object"})"},
        BadLine{"no_op", R"({"id":9,"args":{}})", R"({"id":9,"ok":false,"error":"a request needs an op"})"},
        BadLine{"cut_in_the_middle", R"({"id":10,"op":"ec)", ""}, BadLine{"not_json", "hello", ""},
        BadLine{"an_array", "[1,2]", ""}, BadLine{"id_not_a_number", R"({"id":"x","op":"echo"})", ""},
        BadLine{
            "nested_too_deep",
            R"({"id":11,"op":"echo","args":{"a":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}})",
            ""},
        BadLine{"notice_with_bad_args", R"({"op":"ping","args":"x"})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeerTest, RepliesNobodyAskedForAreRefused) {
  auto open = std::make_shared<int>(0);
  // Sent without ask(), which would deliver it at once.
  const int64_t id = program.request("later", nlohmann::json::object(), [open](bool, std::string) { ++*open; });
  to_host.clear();  // never delivered: the request stays open

  program.receive(R"({"id":4242,"ok":true,"value":"null"})");
  // A reply with no id cannot be matched to a request, so it is refused as well and the open one
  // stays open.
  program.receive(R"({"ok":true,"value":"null"})");
  EXPECT_EQ(*open, 0);
  EXPECT_EQ(program.pending(), 1u);
  ASSERT_EQ(program_log.size(), 2u);
  EXPECT_EQ(program_log[0], "channel: refused a reply for id 4242, which was never asked or is answered");

  // The real reply is taken once; a repeat of it is refused like any stranger.
  const std::string reply = R"({"id":)" + std::to_string(id) + R"(,"ok":true,"value":"1"})";
  program.receive(reply);
  program.receive(reply);
  EXPECT_EQ(*open, 1);
  // Two strangers and one repeat; the real reply logs nothing.
  EXPECT_EQ(program_log.size(), 3u);
}

TEST_F(PeerTest, APeerThatGoesAwayFailsEveryOpenRequest) {
  auto a = std::make_shared<std::vector<std::string>>();
  for (int i = 0; i < 3; ++i)
    program.request("later", nlohmann::json::object(),
                    [a](bool ok, std::string text) { a->push_back((ok ? "ok " : "failed ") + text); });
  // Nothing was delivered, so all three requests are open. Each callback runs once with the same
  // reason, and none stays pending.
  program.fail_pending("the view host stopped");
  EXPECT_EQ(*a, std::vector<std::string>(3, "failed the view host stopped"));
  EXPECT_EQ(program.pending(), 0u);
}

TEST_F(PeerTest, AnOverLongLineIsRefusedBeforeItIsRead) {
  // The text is a valid notice that "ping" would accept, so only its length can refuse it. The x's
  // alone fill kMaxLine and the JSON around them takes it over.
  std::string huge = R"({"op":"ping","args":{"s":")" + std::string(kMaxLine, 'x') + "\"}}";
  host.receive(huge);
  EXPECT_TRUE(pings.empty());
  ASSERT_EQ(host_log.size(), 1u);
  // rfind from position 0 tests only the start of the message, so the number after it is not fixed
  // here.
  EXPECT_EQ(host_log[0].rfind("channel: refused a line longer than", 0), 0u);
}

}  // namespace
}  // namespace ilvane::channel
