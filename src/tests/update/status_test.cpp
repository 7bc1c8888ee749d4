/*
 * Checks what the app reports about updates and when it can update itself at all. The first tests
 * call the formatting functions directly: status to JSON text, and release notes to their
 * shortened form. The next ones vary the setup given to updater_config, from settings to file
 * permissions, and expect a config or a refusal. The last ones register a state that is off
 * through init_updates and run update_check, which must answer with that status, make no request
 * and send no event. A registration stays until st->services.updates is reset.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <optional>

#include "update/status.h"
#include "update_fixture.h"
#include "util/utf8.h"

namespace ilvane::update {
namespace {

TEST(UpdateStatusJson, EveryKeyInOrderAbsentValuesAsNull) {
  struct Case {
    UpdateStatus status;
    const char* json;
  };
  // The initialisers follow the order state, current, version, notes, progress, error. The text is
  // compared exactly, so 0.0 has to keep its decimal, and NaN, for which JSON has no number, has
  // to become null.
  const Case cases[] = {
      {{"off", "1.1.0", {}, {}, {}, {}},
       R"({"state":"off","current":"1.1.0","version":null,"notes":null,"progress":null,"error":null})"},
      {{"idle", "1.1.0", {}, {}, {}, {}},
       R"({"state":"idle","current":"1.1.0","version":null,"notes":null,"progress":null,"error":null})"},
      {{"checking", "1.1.0", "1.2.0", "Fixes", {}, {}},
       R"({"state":"checking","current":"1.1.0","version":"1.2.0","notes":"Fixes","progress":null,"error":null})"},
      {{"none", "1.1.0", {}, {}, {}, {}},
       R"({"state":"none","current":"1.1.0","version":null,"notes":null,"progress":null,"error":null})"},
      {{"available", "1.1.0", "1.2.0", "Line \"one\"\n", {}, {}},
       R"({"state":"available","current":"1.1.0","version":"1.2.0","notes":"Line \"one\"\n","progress":null,"error":null})"},
      {{"downloading", "1.1.0", "1.2.0", {}, 0.0, {}},
       R"({"state":"downloading","current":"1.1.0","version":"1.2.0","notes":null,"progress":0.0,"error":null})"},
      {{"downloading", "1.1.0", "1.2.0", {}, 0.37, {}},
       R"({"state":"downloading","current":"1.1.0","version":"1.2.0","notes":null,"progress":0.37,"error":null})"},
      {{"downloading", "1.1.0", "1.2.0", {}, std::nan(""), {}},
       R"({"state":"downloading","current":"1.1.0","version":"1.2.0","notes":null,"progress":null,"error":null})"},
      {{"error", "1.1.0", "1.2.0", {}, {}, std::string(kCheckFailed)},
       R"({"state":"error","current":"1.1.0","version":"1.2.0","notes":null,"progress":null,"error":"Couldn't check for updates. Check your internet connection and try again."})"},
  };
  for (const auto& c : cases) EXPECT_EQ(update_status_json(c.status), c.json);
}

TEST(UpdateNotes, TrimmedAndCutAtFourHundredCharacters) {
  EXPECT_EQ(shown_notes(std::nullopt), std::nullopt);
  EXPECT_EQ(shown_notes(""), std::nullopt);
  // The escapes are the no-break space and the em space, so trimming goes beyond ASCII. Notes with
  // nothing left count as no notes.
  EXPECT_EQ(shown_notes(" \n\t\u00a0\u2003 \n"), std::nullopt);
  EXPECT_EQ(shown_notes("\n\n  Faster start.\n\nFewer clicks.  \n\n"), "Faster start.\n\nFewer clicks.");

  EXPECT_EQ(shown_notes(std::string(1000, 'a')), std::string(400, 'a'));
  // Two- and four-byte characters: 400 of them, none split.
  std::string wide;
  // Even i adds four bytes and odd i two, 1500 in all. The first 400 characters are 200 of each,
  // so the cut text has 200 * 2 + 200 * 4 = 1200 bytes.
  for (int i = 0; i < 500; ++i) wide += i % 2 ? "\u00e9" : "\U0001F331";
  const auto cut = shown_notes(wide);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(utf8::valid(*cut));
  EXPECT_EQ(utf8::length(*cut), 400u);
  EXPECT_EQ(cut->size(), 200u * 2 + 200u * 4);
  // White space is trimmed before the cut, so it never counts.
  EXPECT_EQ(shown_notes(std::string(50, ' ') + std::string(420, 'b')), std::string(400, 'b'));
}

using testing::kManifestUrl;
using testing::UpdateTest;

TEST_F(UpdateTest, OnOnlyWithRealSettingsAndAReplaceableExecutable) {
  const std::string key = signer.pubkey_setting();
  struct Case {
    const char* what;
    std::string updater_json;
    std::filesystem::path executable;
    bool on;
  };
  // The bin folder does hold a view host, so in this case the executable alone is missing.
  const std::filesystem::path missing = dir.path() / "bin" / "gone";
  // The reverse case: the executable exists, but its folder has no view host beside it.
  const std::filesystem::path hostless = dir.path() / "alone" / "ilvane";
  std::filesystem::create_directories(hostless.parent_path());
  ilvane::testing::write_file(hostless, "#");
  // The braces around kManifestUrl make an array of one; the case "endpoints not a list" leaves
  // them out and so gives a bare string.
  const Case cases[] = {
      {"complete", nlohmann::json{{"endpoints", {kManifestUrl}}, {"pubkey", key}}.dump(), exe, true},
      {"placeholder key", R"({"endpoints":["https://r.test/latest.json"],"pubkey":"REPLACE_WITH_KEY"})", exe, false},
      {"placeholder endpoint",
       nlohmann::json{{"endpoints", {"https://github.test/OWNER/REPO/latest.json"}}, {"pubkey", key}}.dump(), exe,
       false},
      {"no endpoints", nlohmann::json{{"endpoints", nlohmann::json::array()}, {"pubkey", key}}.dump(), exe, false},
      {"endpoints missing", nlohmann::json{{"pubkey", key}}.dump(), exe, false},
      {"endpoints not a list", nlohmann::json{{"endpoints", kManifestUrl}, {"pubkey", key}}.dump(), exe, false},
      {"empty key", nlohmann::json{{"endpoints", {kManifestUrl}}, {"pubkey", ""}}.dump(), exe, false},
      {"malformed key", nlohmann::json{{"endpoints", {kManifestUrl}}, {"pubkey", "bm90IGEga2V5"}}.dump(), exe, false},
      {"no settings", "null", exe, false},
      {"no executable", nlohmann::json{{"endpoints", {kManifestUrl}}, {"pubkey", key}}.dump(), missing, false},
      {"no view host", nlohmann::json{{"endpoints", {kManifestUrl}}, {"pubkey", key}}.dump(), hostless, false},
  };
  for (const auto& c : cases) {
    UpdateSetup s = setup();
    s.updater_json = c.updater_json;
    s.executable = c.executable;
    EXPECT_EQ(updater_config(s).ok(), c.on) << c.what;
  }

  // The package limit follows the running program's and host's sizes.
  auto config = updater_config(setup());
  ASSERT_TRUE(config);
  // The fixture's two files have 300'000 and 50'000 bytes, so the limit comes to 4 * 350'000 =
  // 1'400'000.
  EXPECT_EQ(config->max_package_bytes, 4u * (300'000 + kHostSize));
  EXPECT_EQ(config->view_host, host);
}

// Each permission is given back before the next is taken away, so every refusal has a single
// cause: first the folder, then the executable, then the view host.
TEST_F(UpdateTest, AFolderThisUserCannotWriteTurnsUpdatesOff) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  ::chmod((dir.path() / "bin").c_str(), 0555);
  EXPECT_FALSE(updater_config(setup()));
  ::chmod((dir.path() / "bin").c_str(), 0755);
  ::chmod(exe.c_str(), 0555);
  EXPECT_FALSE(updater_config(setup()));
  ::chmod(exe.c_str(), 0755);
  ::chmod(host.c_str(), 0555);
  EXPECT_FALSE(updater_config(setup()));
}

// Root may write anywhere, so a root test looks at a system executable as another
// user would. access() tests the real user, hence setresuid; the saved id brings root back.
class AsUnprivilegedUser {
 public:
  AsUnprivilegedUser() {
    // The arguments are the real, effective and saved ids, in that order. A process that is not
    // root stays as it is, and dropped_ stays false.
    if (::geteuid() == 0) dropped_ = ::setresuid(65534, 65534, 0) == 0;
  }
  ~AsUnprivilegedUser() {
    // A failed return is reported, because the rest of the run would go on as the wrong user.
    if (dropped_) EXPECT_EQ(::setresuid(0, 0, 0), 0);
  }
  // Also true when an ordinary user started the tests; false when root could not drop its rights.
  bool ok() const { return ::geteuid() != 0; }

 private:
  bool dropped_ = false;
};

// The sentence depends on the executable, not on the settings: /bin/sh gives it with complete and
// placeholder settings alike, while the test's own file or a missing one gives no error text.
TEST_F(UpdateTest, AnExecutableOnlyThePackageManagerMayReplaceSaysSo) {
  const std::string complete = setup().updater_json;
  const std::string placeholder = R"({"endpoints":["https://r.test/latest.json"],"pubkey":"REPLACE"})";
  const std::filesystem::path system_exe = "/bin/sh";  // installed by a package, this user cannot replace it
  struct Case {
    const char* what;
    std::string updater_json;
    std::filesystem::path executable;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"configured, system executable", complete, system_exe, std::string(kUpdatedBySystem)},
      {"placeholders, system executable", placeholder, system_exe, std::string(kUpdatedBySystem)},
      {"placeholders, own executable", placeholder, exe, std::nullopt},
      {"configured, executable gone", complete, dir.path() / "bin" / "gone", std::nullopt},
  };
  // A newer release is on offer, so a check that ran in spite of the off state would show up as a
  // request.
  serve_manifest("1.2.0");
  for (const auto& c : cases) {
    // Without this the first case's registration would stay and the later ones would be dropped.
    st->services.updates.reset();
    UpdateSetup s = setup();
    s.updater_json = c.updater_json;
    s.executable = c.executable;
    {
      // Limits the change of user to this block: the destructor brings root back before
      // update_check runs, and also when GTEST_SKIP returns early. It stays empty for the cases
      // with another executable.
      std::optional<AsUnprivilegedUser> user;
      if (c.executable == system_exe) {
        user.emplace();
        if (!user->ok()) GTEST_SKIP() << "cannot act as another user here";
      }
      init_updates(app(), s);
    }
    // A requested check finds nothing to do and leaves the sentence in place.
    EXPECT_EQ(call_async("update_check").value, update_status_json(UpdateStatus{"off", "1.1.0", {}, {}, {}, c.error}))
        << c.what;
  }
  EXPECT_TRUE(http->requests().empty());
  EXPECT_TRUE(update_events().empty());
}

TEST_F(UpdateTest, OffIsFinalAndTheFirstRegistrationStays) {
  UpdateSetup off = setup();
  off.updater_json = R"({"endpoints":["https://r.test/latest.json"],"pubkey":"REPLACE"})";
  init_updates(app(), off);
  start_updates();  // a second registration is dropped
  serve_manifest("1.2.0");

  auto answer = call_async("update_check");
  EXPECT_TRUE(answer.ok);
  // The setup registered second was complete, so an answer of off shows that the first
  // registration is the one in force. Being off is a normal answer, not a failed command.
  EXPECT_EQ(answer.value, update_status_json(UpdateStatus{"off", "1.1.0", {}, {}, {}, {}}));
  EXPECT_TRUE(http->requests().empty());
  EXPECT_TRUE(update_events().empty());
}

}  // namespace
}  // namespace ilvane::update
