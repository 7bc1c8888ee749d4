// The driver's line protocol and the dispatcher's messages as a page receives them.

#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "util/utf8.h"

namespace ilvane::testing {
namespace {

// Sends raw request lines to the driver and checks the exact errors, the order of events and
// reply, and that the process still answers after bad input. Most tests use send instead of the
// command helper, since that helper can only build well-formed requests. A follow-up request at
// the end of several tests shows that the refused input did not stop the driver. The last test
// ends the driver itself and starts a second one on the same folder, which the fixture then
// finishes.
TEST_F(DriverTest, DispatcherMessagesReachThePageUnchanged) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {R"({"cmd":"list_reminder"})", "Command list_reminder not found"},
      {R"({"cmd":"LIST_REMINDERS"})", "Command LIST_REMINDERS not found"},
      {R"({"cmd":"set_reminder_enabled","args":{"id":1}})",
       "command set_reminder_enabled missing required key enabled"},
      {R"({"cmd":"delete_reminder","args":{"id":"5"}})",
       "invalid args `id` for command `delete_reminder`: invalid type: string \"5\", expected i64"},
      {R"({"cmd":"agenda_range"})", "command agenda_range missing required key start"},
      {R"({"cmd":"get_stats","args":{"days":"7"}})",
       "invalid args `days` for command `get_stats`: invalid type: string \"7\", expected i64"},
  };
  for (const auto& c : cases) {
    auto r = drv->send(c.line);
    EXPECT_FALSE(r.ok()) << c.line;
    EXPECT_EQ(r.error(), c.error) << c.line;
    EXPECT_TRUE(r.events.empty()) << c.line;
  }
}

TEST_F(DriverTest, OptionalArgumentsMayBeMissingOrNull) {
  for (const char* line :
       {R"({"cmd":"get_stats"})", R"({"cmd":"get_stats","args":{}})", R"({"cmd":"get_stats","args":{"days":null}})"}) {
    // No args, empty args and an explicit null must all give the default of seven days.
    auto r = drv->send(line);
    ASSERT_TRUE(r.ok()) << line << r.reply.dump();
    EXPECT_EQ(r.value().at("days").size(), 7u) << line;
  }
  for (const char* line : {R"({"cmd":"recent_history"})", R"({"cmd":"recent_history","args":{"limit":null}})"}) {
    auto r = drv->send(line);
    ASSERT_TRUE(r.ok()) << line << r.reply.dump();
    EXPECT_TRUE(r.value().is_array()) << line;
  }
}

TEST_F(DriverTest, ArgumentsNestedTooDeeplyAreRefused) {
  // 127 levels below "args" fit; 128 do not.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The 126 arrays and the args object around them make 127 levels, the deepest that is accepted.
  // The key x is not an argument of the command, so the nesting alone decides the outcome.
  auto fits = drv->send(R"({"cmd":"get_stats","args":{"days":null,"x":)" + nested(126) + "}}");
  EXPECT_TRUE(fits.ok()) << fits.reply.dump();

  // Far past the limit, so a parser that recursed once per level without a bound would risk
  // exhausting its stack.
  auto deep = drv->send(R"({"cmd":"get_stats","args":{"days":null,"x":)" + nested(100000) + "}}");
  EXPECT_FALSE(deep.ok());
  EXPECT_EQ(deep.error(), "recursion limit exceeded");
  // The driver carries on.
  EXPECT_TRUE(drv->cmd("list_categories").ok());
}

TEST_F(DriverTest, MalformedRequestsAreAnsweredAndTheDriverCarriesOn) {
  for (const char* line :
       {"not json", "[1,2]", R"({"cmd":5})", R"({"clock":"soon"})", R"({"pass":false})", R"({"what":1})"}) {
    auto r = drv->send(line);
    EXPECT_FALSE(r.ok()) << line;
    EXPECT_FALSE(r.error().empty()) << line;
  }
  // A blank line is no request: only the request after it is answered.
  auto r = drv->send("   \n{\"cmd\":\"list_categories\"}");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(drv->last_lines().size(), 1u);
}

TEST_F(DriverTest, ClockSettingsWhoseMillisecondsOverflowAreRefused) {
  // 4611686018427387904 is 2^62: it fits in 64 bits as seconds, but not after multiplying by 1000.
  // The negative value gives -9223372036854776000, just below the minimum of -9223372036854775808.
  for (const char* line : {R"({"clock":4611686018427387904})", R"({"jump":4611686018427387904})",
                           R"({"clock":-9223372036854776})", R"({"jump":1e300})"}) {
    auto r = drv->send(line);
    EXPECT_FALSE(r.ok()) << line;
    EXPECT_FALSE(r.error().empty()) << line;
  }
  // The clock stayed where it was: a pass still runs and waits as before.
  auto pass = drv->pass();
  ASSERT_TRUE(pass.ok()) << pass.reply.dump();
  EXPECT_EQ(pass.value().at("waitMs"), 30000);
  // Just inside the range: 9223372036854774000 ms is below the maximum of 9223372036854775807.
  EXPECT_TRUE(drv->jump(9223372036854774.0).ok());
}

// Each value fits in 64-bit milliseconds though its distance from the clock's time does
// not: taken, without the clock arithmetic wrapping (the sanitizer build stops on that).
TEST_F(DriverTest, ClockSettingsFarFromTheCurrentTimeAreTaken) {
  // The driver keeps its clock between lines, so the order matters. The first value is
  // -9223372036854000000 ms, which fits, but noon lies about 1.8 * 10^12 ms on the other side of
  // zero, and the distance between them exceeds 64 bits.
  for (const char* line :
       {R"({"clock":-9223372036854000})", R"({"jump":-9223372036854000})", R"({"clock":1767258900})",
        R"({"clock":9223372036854000})", R"({"jump":-9223372036854})", R"({"clock":9223372036854})"}) {
    auto r = drv->send(line);
    EXPECT_TRUE(r.ok()) << line << ": " << r.reply.dump();
  }
  EXPECT_TRUE(drv->cmd("list_categories").ok());
}

TEST_F(DriverTest, RepliesAreUtf8WhateverBytesTheRequestHeld) {
  // The byte FF never occurs in UTF-8, and C3 needs a continuation byte, which the bracket is not.
  for (const std::string& line :
       {std::string("\xFF"), std::string("{\"cmd\":\"\xFF\"}"), std::string("{\"clock\":\xC3(}")}) {
    auto r = drv->send(line);  // the reply parses as JSON, which requires UTF-8
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(drv->last_lines().size(), 1u);
    EXPECT_TRUE(utf8::valid(drv->last_lines()[0])) << drv->last_lines()[0];
  }
  EXPECT_TRUE(drv->cmd("list_categories").ok());
}

TEST_F(DriverTest, ClockAndJumpReplyNull) {
  // The first value has a fraction of a second and the second goes back in time; both must be
  // accepted.
  for (auto r : {drv->clock(kNoon + 10.5), drv->jump(kNoon - 3600)}) {
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.value().is_null());
  }
}

TEST_F(DriverTest, EventsComeBeforeTheReplyInTheirOwnForm) {
  auto r = drv->cmd("save_category", {{"input", {{"name", "Reading"}, {"icon", "book"}, {"gradientId", "sky"}}}});
  ASSERT_TRUE(r.ok()) << r.reply.dump();
  ASSERT_EQ(drv->last_lines().size(), 2u);
  EXPECT_EQ(drv->last_lines()[0], R"({"event":"kivra://data-changed","target":"all","payload":null})");
  // rfind with position 0 matches only at the start, so this checks the prefix without fixing the
  // list that follows.
  EXPECT_EQ(drv->last_lines()[1].rfind(R"({"ok":true,"value":[)", 0), 0u);
}

TEST_F(DriverTest, EndOfInputCleansUpAndEndsWithStatusZero) {
  ASSERT_TRUE(drv->cmd("list_reminders").ok());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "running.marker"));
  std::vector<std::string> trailing;
  // The marker exists only while the driver runs, so its presence is checked before this call and
  // its absence after.
  EXPECT_EQ(drv->finish(&trailing), 0);
  EXPECT_TRUE(trailing.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "running.marker"));
  const auto wal = dir.path() / "ilvane.db-wal";
  // The write-ahead log may be gone or left empty, but must hold no data that was not moved into
  // the database.
  if (std::filesystem::exists(wal)) {
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
  }
  // A folder holding a database is opened as it is: nothing is seeded twice.
  start(kNoon + 60);
  // Seven is the seeded number; seeding again on the second start would raise it.
  EXPECT_EQ(ok("list_categories").size(), 7u);
}

}  // namespace
}  // namespace ilvane::testing
