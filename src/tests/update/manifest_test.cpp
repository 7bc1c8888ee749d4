/*
 * Checks how choose_release turns manifest text and a running version into one of three outcomes:
 * a release, no update, or an error. The manifests are assembled as text, so malformed ones can be
 * tried as well as good ones. The running version is 1.1.0 throughout, and an old manifest without
 * packages must still count as no update rather than a failure.
 */
#include <gtest/gtest.h>

#include "update/manifest.h"

namespace ilvane::update {
namespace {

// Only version gets quotes here; the other two go in as raw JSON. A notes_json of null or 3
// therefore gives a null or a number, and text must bring its own quotes.
std::string manifest(const std::string& version, const std::string& notes_json, const std::string& platforms_json) {
  return R"({"version":")" + version + R"(","notes":)" + notes_json + R"(,"platforms":)" + platforms_json + "}";
}

const std::string kOurs = R"({"linux-x86_64":{"url":"https://example.test/ilvane-1.2.0","signature":"sig"}})";

TEST(Manifest, ANewerReleaseForThisPlatform) {
  // In the raw string \n is a JSON escape, which parsing turns into a line break. The notes must
  // come back untrimmed.
  auto r = choose_release(manifest("1.2.0", R"("  What changed\n")", kOurs), "1.1.0");
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(*r);
  EXPECT_EQ(**r, (Release{"1.2.0", "  What changed\n", "https://example.test/ilvane-1.2.0", "sig"}));

  r = choose_release(manifest("1.2.0", "null", kOurs), "1.1.0");
  ASSERT_TRUE(r && *r);
  EXPECT_EQ((*r)->notes, std::nullopt);
}

TEST(Manifest, NoUpdateAndFailures) {
  struct Case {
    const char* what;
    std::string text;
    bool fails;
  };
  const Case cases[] = {
      // Not newer: no update, whatever the platforms say.
      {"same version", manifest("1.1.0", "null", kOurs), false},
      {"older", manifest("1.0.9", "null", "{}"), false},
      {"pre-release of the running one", manifest("1.1.0-rc.1", "null", "{}"), false},
      // Newer but unusable, or unreadable: the check fails.
      {"no package for us", manifest("1.2.0", "null", R"({"windows-x86_64":{"url":"https://x","signature":"s"}})"),
       true},
      {"plain http package", manifest("1.2.0", "null", R"({"linux-x86_64":{"url":"http://x/p","signature":"s"}})"),
       true},
      {"no signature", manifest("1.2.0", "null", R"({"linux-x86_64":{"url":"https://x/p"}})"), true},
      {"notes not text", manifest("1.2.0", "3", kOurs), true},
      {"version not semver", manifest("v1.2", "null", kOurs), true},
      {"no version", R"({"platforms":{}})", true},
      {"not JSON", "<html>", true},
      {"an array", "[]", true},
  };
  for (const auto& c : cases) {
    auto r = choose_release(c.text, "1.1.0");
    EXPECT_EQ(!r.ok(), c.fails) << c.what;
    // Success is not enough: the inner optional must be empty too, or a wrongly offered release
    // would pass.
    if (r) {
      EXPECT_FALSE(*r) << c.what;
    }
  }
}

}  // namespace
}  // namespace ilvane::update
