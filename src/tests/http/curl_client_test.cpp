/*
 * Runs the HTTPS client against a real server on the loopback address, with a certificate
 * authority made for the test. The server's paths choose the behaviour: files in pieces, with or
 * without a length, redirects, or a stall. The helper get() sends one request through a fresh
 * client and gathers what the sink receives and how the transfer ended, and the tests compare that
 * with the served file or the expected kind of failure. An absent failure means success.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "../support/loopback_https.h"
#include "platform/curl_http.h"
#include "test_support.h"

namespace ilvane {
namespace {

using Kind = HttpFailure::Kind;

// The total is overwritten with each piece, so it holds what the last call announced; it stays
// empty if the server gave no length.
struct Received {
  std::string body;
  std::vector<size_t> pieces;
  std::optional<uint64_t> total;
  std::optional<HttpFailure> failure;
};

class CurlClient : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ready());
    std::string body;
    // 5000 bytes of repeating alphabet. 1000 is not a multiple of 26, so neighbouring pieces start
    // on different letters and a lost or swapped piece would show.
    for (int i = 0; i < 5000; ++i) body += static_cast<char>('a' + i % 26);
    testing::write_file(server.root() / "pkg", body);
    expected = body;
  }

  Received get(const std::string& url, std::chrono::milliseconds limit = std::chrono::seconds(10),
               const std::string& ca = "") {
    Received r;
    // An empty ca means the test server's own authority, which the client needs in order to accept
    // its certificate.
    auto client = make_https_client(ca.empty() ? server.ca_file() : ca);
    r.failure = client->send(HttpRequest{url, std::nullopt, "", limit},
                             [&](std::string_view piece, std::optional<uint64_t> total) {
                               r.body += piece;
                               r.pieces.push_back(piece.size());
                               r.total = total;
                               return true;
                             });
    return r;
  }

  testing::TempDir dir;
  // Declared after dir because it is built from its path; members are destroyed in reverse, so the
  // server goes before its directory.
  testing::LoopbackHttps server{dir.path()};
  std::string expected;
};

TEST_F(CurlClient, HandsTheBodyOverPieceByPieceWithItsAnnouncedLength) {
  auto r = get(server.base() + "/files/pkg?piece=1000");
  ASSERT_FALSE(r.failure) << r.failure->message;
  EXPECT_EQ(r.body, expected);
  // Five sink calls of 1000 bytes each: pieces are passed on as they arrive, not collected first.
  EXPECT_EQ(r.pieces, std::vector<size_t>(5, 1000));
  EXPECT_EQ(r.total, 5000u);

  r = get(server.base() + "/files/pkg?nolength=1");
  ASSERT_FALSE(r.failure) << r.failure->message;
  EXPECT_EQ(r.body, expected);
  EXPECT_EQ(r.total, std::nullopt);
}

TEST_F(CurlClient, FollowsHttpsRedirectsOnly) {
  auto r = get(server.base() + "/redirect?to=" + server.base() + "/files/pkg");
  ASSERT_FALSE(r.failure) << r.failure->message;
  EXPECT_EQ(r.body, expected);

  // Plain http is refused, as the first address and as a redirect's target.
  r = get(server.base() + "/redirect?to=http://127.0.0.1:1/files/pkg");
  ASSERT_TRUE(r.failure);
  // A refused scheme is reported as a network failure, the same kind as a failed connection.
  EXPECT_EQ(r.failure->kind, Kind::Network);
  EXPECT_TRUE(r.body.empty());
  r = get("http://127.0.0.1:1/files/pkg");
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(r.failure->kind, Kind::Network);
}

TEST_F(CurlClient, FailuresByKind) {
  // An error status hands no body over.
  auto r = get(server.base() + "/files/missing");
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(r.failure->kind, Kind::ErrorStatus);
  EXPECT_EQ(r.failure->status, 404);
  EXPECT_TRUE(r.body.empty());

  // A server whose certificate is not trusted: the system store does not know ours.
  r = get(server.base() + "/files/pkg", std::chrono::seconds(10), "/etc/ssl/certs/ca-certificates.crt");
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(r.failure->kind, Kind::Network);
  EXPECT_TRUE(r.body.empty());

  const auto started = std::chrono::steady_clock::now();
  r = get(server.base() + "/stall/pkg", std::chrono::milliseconds(700));
  ASSERT_TRUE(r.failure);
  EXPECT_EQ(r.failure->kind, Kind::TimedOut);
  // Well above the 700 ms limit to allow for a slow machine, yet below get()'s usual ten seconds,
  // so the request's own limit must have ended the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(CurlClient, TheSinkCanStopTheTransfer) {
  auto client = make_https_client(server.ca_file());
  size_t calls = 0;
  // The sink accepts the first piece and refuses the second. Three more are waiting, so a count of
  // exactly 2 shows that it is not called again after returning false.
  auto failure = client->send(HttpRequest{server.base() + "/files/pkg?piece=1000", std::nullopt, "", {}},
                              [&](std::string_view, std::optional<uint64_t>) { return ++calls < 2; });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, Kind::Stopped);
  EXPECT_EQ(calls, 2u);
}

}  // namespace
}  // namespace ilvane
