// The feedback and support links, and the window commands, against the fake shell:
// which link is opened, how the mail-program check decides, and what the page hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app_harness.h"
#include "commands/app_commands.h"
#include "config/app_config.h"

namespace ilvane {
namespace {

// The encoding works byte by byte, not by character: the two UTF-8 bytes of one accented letter
// give two escapes, and a lone 0xFF, no valid text at all, still gives %FF.
TEST(PercentEncode, KeepsUnreservedAsciiAndEncodesEveryOtherByte) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (auto c : {Case{"Ilvane feedback", "Ilvane%20feedback"}, Case{"+", "%2B"}, Case{"\n", "%0A"},
                 Case{"\xC3\xA9", "%C3%A9"}, Case{"AZaz09-._~", "AZaz09-._~"},
                 Case{"a@b.example?x=1&y", "a%40b.example%3Fx%3D1%26y"}, Case{"", ""}, Case{"\xFF", "%FF"}}) {
    EXPECT_EQ(percent_encode(c.in), c.out) << c.in;
  }
}

// The greeting's wording is left open and only has to be non-empty; everything from the first line
// break on is fixed. The four breaks end the greeting line and leave three blank ones.
TEST(FeedbackBody, GreetsThenLeavesRoomAndNamesTheVersionOnLinux) {
  const std::string body = feedback_body("9.8.7");
  const auto greeting_end = body.find('\n');
  ASSERT_NE(greeting_end, std::string::npos);
  EXPECT_GT(greeting_end, 0u);
  EXPECT_EQ(body.substr(greeting_end), "\n\n\n\n---\nIlvane 9.8.7 on Linux");
}

class LinksTest : public testing::AppHarness {
 protected:
  LinksTest()
      : AppHarness(
            {.windows = {WindowDesc{.label = "main", .page = "index.html", .title = "Ilvane"}}, .dispatch = true}) {}

  // The answer has to be there as soon as invoke returns, since nothing here waits for it. The
  // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  FakeShell::Answer run(const std::string& cmd, const std::string& args = "{}") {
    auto a = shell.invoke("main", cmd, args);
    EXPECT_TRUE(a->answered) << cmd;
    return *a;
  }
  // The word is pasted into the JSON unescaped, so it must hold no quote or backslash; "app" gives
  // {"via":"app"}.
  FakeShell::Answer contact(const std::string& via) { return run("contact_developer", R"({"via":")" + via + "\"}"); }

  std::string encoded_body() const { return percent_encode(feedback_body(config::version())); }
};

TEST_F(LinksTest, EachWayOfWritingOpensItsOwnComposeLink) {
  const std::string to = percent_encode(feedback_address());
  // Starts at the subject's value because the parameter name before it differs: "subject=" in two
  // of the forms, "su=" in the other.
  const std::string tail = "Ilvane%20feedback&body=" + encoded_body();
  struct Case {
    std::string via;
    std::string link;
    bool asks_for_mail_program;
  };
  // The last row differs from the gmail one only in its capital letter and still expects mailto,
  // so the word is matched with its case.
  const std::vector<Case> cases = {
      {"outlook", "https://outlook.live.com/mail/0/deeplink/compose?to=" + to + "&subject=" + tail, false},
      {"gmail", "https://mail.google.com/mail/?view=cm&fs=1&to=" + to + "&su=" + tail, false},
      // Any other word takes the mail program, with the address as it is.
      {"app", "mailto:" + std::string(feedback_address()) + "?subject=" + tail, true},
      {"Gmail", "mailto:" + std::string(feedback_address()) + "?subject=" + tail, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.via);
    shell.clear_records();
    // Counting from here keeps the check right whether or not clear_records also empties the list
    // of opened links.
    const size_t opened_before = shell.opened_uris().size();
    auto a = contact(c.via);
    ASSERT_TRUE(a.ok) << a.value;
    EXPECT_EQ(a.value, "null");
    ASSERT_EQ(shell.opened_uris().size(), opened_before + 1);
    EXPECT_EQ(shell.opened_uris().back(), c.link);
    const auto calls = shell.calls();
    // The mail-program check runs exactly once for a mailto link and not at all for web mail.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "has_mail_handler"), c.asks_for_mail_program ? 1 : 0);
  }
  // The body's line breaks and spaces travel encoded, ending with the version line.
  EXPECT_NE(encoded_body().find("%0A%0A%0A%0A---%0AIlvane%20"), std::string::npos);
}

TEST_F(LinksTest, WithoutAMailProgramThePageIsToldSoAndNothingOpens) {
  shell.set_mail_handler(false);
  auto a = contact("app");
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.value, "no-mail-app");
  EXPECT_TRUE(shell.opened_uris().empty());
  // The web-mail ways need no mail program.
  EXPECT_TRUE(contact("gmail").ok);
  // The count covers the whole test, so the refused "app" try added nothing.
  EXPECT_EQ(shell.opened_uris().size(), 1u);
}

TEST_F(LinksTest, AFailedStartIsReportedInTheFormOfItsWay) {
  // With a mail program present the check passes, so the refusal below comes from the opening
  // itself; the page gets the same "no-mail-app", not the shell's own text.
  shell.set_mail_handler(true);
  shell.fail_next("open_uri", "no handler");
  auto mail = contact("app");
  EXPECT_FALSE(mail.ok);
  EXPECT_EQ(mail.value, "no-mail-app");

  shell.fail_next("open_uri", "no handler");
  auto web = contact("outlook");
  EXPECT_FALSE(web.ok);
  EXPECT_EQ(web.value, "Ilvane couldn't open your browser.");

  shell.fail_next("open_uri", "no handler");
  auto support = run("open_support");
  EXPECT_FALSE(support.ok);
  EXPECT_EQ(support.value, "Ilvane couldn't open your browser.");

  // The default arguments are an empty object, so the command is refused for its missing key.
  EXPECT_EQ(run("contact_developer").value, "command contact_developer missing required key via");
}

TEST_F(LinksTest, SupportOpensTheDonationPageWithItsSourceTags) {
  auto a = run("open_support");
  ASSERT_TRUE(a.ok) << a.value;
  ASSERT_EQ(shell.opened_uris().size(), 1u);
  const std::string link = shell.opened_uris().front();
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(link.rfind(std::string(donation_page()), 0), 0u) << link;
  const std::string tags = "utm_source=ilvane-app&utm_medium=settings";
  // Sizes are unsigned, so a shorter link would wrap the subtractions below; the extra 1 is the
  // joining character.
  ASSERT_GE(link.size(), tags.size() + 1);
  EXPECT_EQ(link.substr(link.size() - tags.size()), tags);
  const char joiner = link[link.size() - tags.size() - 1];
  EXPECT_TRUE(joiner == '?' || joiner == '&') << link;
  EXPECT_EQ(link.find('?'), link.rfind('?'));  // one query, never two
}

TEST_F(LinksTest, HideMainClosesTheWindowAsItsCloseButtonWould) {
  std::vector<WindowEvent::Kind> seen;
  shell.set_window_event_handler([&](const WindowEvent& e) {
    if (e.label == "main") seen.push_back(e.kind);
  });
  auto a = run("hide_main");
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.value, "null");
  EXPECT_FALSE(shell.has_window("main"));
  ASSERT_FALSE(seen.empty());
  // Only the first event is pinned, so others may follow the close request.
  EXPECT_EQ(seen.front(), WindowEvent::Kind::CloseRequested);

  // Already closed: nothing to do, still no error.
  shell.clear_records();
  EXPECT_TRUE(run("hide_main").ok);
  // Compares the start of each record, so a close_window entry with further text after the name
  // would be caught too.
  for (const auto& call : shell.calls()) EXPECT_EQ(call.rfind("close_window", 0), std::string::npos) << call;
  EXPECT_FALSE(shell.exit_code().has_value());
}

TEST_F(LinksTest, QuitAppExitsWithCodeZeroThroughTheExitHandler) {
  bool cleaned = false;
  shell.set_exit_handler([&] { cleaned = true; });
  auto a = run("quit_app");
  EXPECT_TRUE(a.ok);
  // An exit code that was never set does not equal 0, so this also proves that an exit was asked
  // for.
  EXPECT_EQ(shell.exit_code(), 0);
  EXPECT_TRUE(cleaned);
}

}  // namespace
}  // namespace ilvane
