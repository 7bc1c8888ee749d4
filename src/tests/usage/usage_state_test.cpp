/*
 * Pins the text forms of the usage code without running an app: the stored state, the event body,
 * and which endpoints may send. Whole strings are compared, so a change in key order or spacing
 * fails here.
 */
#include <gtest/gtest.h>

#include "usage/usage.h"

namespace ilvane::usage {
namespace {

TEST(UsageStateText, CompactInFixedOrderAndReadsBack) {
  const State s{"0123456789abcdef0123456789abcdef", "2026-12-17", "1.1.0", true};
  const std::string text = write_state(s);
  EXPECT_EQ(text,
            R"({"id":"0123456789abcdef0123456789abcdef","day":"2026-12-17","version":"1.1.0","first_reminder":true})");
  EXPECT_EQ(read_state(text), s);
  // Keys it does not know are ignored.
  EXPECT_EQ(read_state(R"({"x":[1],"id":"a","day":"","version":"1","first_reminder":false})"),
            (State{"a", "", "1", false}));
}

// Reading is all or nothing: one missing, repeated or mistyped key gives nullopt, not a partly
// filled State. A 0 is not taken for false, and an array holding the right values in order is
// refused as well.
TEST(UsageStateText, AnythingNotExactlyAStateIsNoState) {
  for (const char* text : {
           "",
           "{}",
           R"({"id":"a","day":"","version":"1","first_reminder":false)",            // truncated
           R"({"id":"a","id":"b","day":"","version":"1","first_reminder":false})",  // repeated key
           R"({"id":"a","day":"","version":"1"})",                                  // missing key
           R"({"id":1,"day":"","version":"1","first_reminder":false})",             // wrong type
           R"({"id":"a","day":"","version":"1","first_reminder":0})",
           R"(["a","","1",false])",
       }) {
    EXPECT_EQ(read_state(text), std::nullopt) << text;
  }
}

// The version is spliced in from ILVANE_VERSION, so the expected text follows the build. An empty
// detail still gets its key.
TEST(UsageEventBody, KeysSortedAndOsIsLinux) {
  EXPECT_EQ(event_body("abc", "card_done", ""),
            R"({"detail":"","event":"card_done","id":"abc","os":"linux","version":")" ILVANE_VERSION R"("})");
  EXPECT_EQ(event_body("abc", "reminder_created", "weekly"),
            R"({"detail":"weekly","event":"reminder_created","id":"abc","os":"linux","version":")" ILVANE_VERSION
            R"("})");
}

TEST(UsageEndpoint, PlaceholderAndPlainHttpSendNothing) {
  EXPECT_FALSE(sends_anything(build_endpoint()));  // the default build
  // The scheme decides, not the host: loopback over plain http is refused, over https it is
  // accepted.
  EXPECT_FALSE(sends_anything(Endpoint{"http://127.0.0.1:8080"}));
  EXPECT_FALSE(sends_anything(Endpoint{""}));
  EXPECT_TRUE(sends_anything(Endpoint{"https://127.0.0.1:8443"}));
}

}  // namespace
}  // namespace ilvane::usage
