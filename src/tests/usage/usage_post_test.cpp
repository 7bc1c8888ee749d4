/*
 * Sends usage events through https_poster and looks at what arrives: once at a loopback HTTPS
 * server, with certificate checks in force, and once at a fake client that records the request.
 * The tests wait at the receiving end, because the sending call gives them nothing to check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../support/loopback_https.h"
#include "platform/curl_http.h"
#include "platform/fake/fake_http.h"
#include "test_support.h"
#include "usage/usage.h"
#include "util/json_read.h"

namespace ilvane::usage {
namespace {

TEST(UsagePost, PostsTheBodyOverVerifiedHttps) {
  testing::TempDir dir;
  testing::LoopbackHttps sink(dir.path());
  ASSERT_TRUE(sink.ready());

  Service trusted{Endpoint{sink.base()}, https_poster(make_https_client(sink.ca_file()))};
  send_usage_event(trusted, "abc", "card_done", "");
  auto posts = sink.posts(1, std::chrono::seconds(10));
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]["path"], "/v1/event");
  EXPECT_EQ(posts[0]["type"], "application/json");
  EXPECT_EQ(posts[0]["body"], event_body("abc", "card_done", ""));

  // The same endpoint without its certificate trusted gets nothing: checks stay on.
  Service untrusted{Endpoint{sink.base()}, https_poster(make_https_client(""))};
  // The event that must not arrive goes first and a good one follows. Asking for 3 posts gives the
  // refused one time to turn up; 2 in total, the second being card_dismissed, shows that it did
  // not.
  send_usage_event(untrusted, "abc", "card_snoozed", "");
  send_usage_event(trusted, "abc", "card_dismissed", "");
  posts = sink.posts(3, std::chrono::seconds(3));
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(json::parse(posts[1]["body"].get<std::string>())->at("event"), "card_dismissed");
}

TEST(UsagePost, OnePostWithTheJsonTypeAndATenSecondLimit) {
  auto http = std::make_shared<FakeHttpClient>();
  std::atomic<bool> answered{false};
  http->set_route("https://events.test/v1/event", {.on_request = [&] { answered = true; }});
  send_usage_event(Service{Endpoint{"https://events.test"}, https_poster(http)}, "abc", "card_done", "");
  // Waits at most 5 seconds (500 turns of 10 ms), so a post that never comes fails the size check
  // below.
  for (int i = 0; i < 500 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto requests = http->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, event_body("abc", "card_done", ""));
  EXPECT_EQ(requests[0].content_type, "application/json");
  EXPECT_EQ(requests[0].limit, std::chrono::seconds(10));
}

}  // namespace
}  // namespace ilvane::usage
