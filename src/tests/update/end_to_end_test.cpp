// Updates over real HTTPS: a loopback server of the test's own, packages packed with
// the tar command and signed with the minisign command, and small stand-in executables
// that record how they were started.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <thread>

#include "../support/loopback_https.h"
#include "platform/curl_http.h"
#include "update/install.h"
#include "update/view_host_files.h"
#include "update_fixture.h"

namespace ilvane::update {
namespace {

namespace fs = std::filesystem;
using ilvane::testing::read_file;
using ilvane::testing::write_file;

// With the host's 50,000 bytes, packages up to 1,200,000 bytes are accepted.
constexpr size_t kOldSize = 250'000;

class UpdateEndToEnd : public testing::UpdateTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ready());
    write_file(exe, stand_in("old", kOldSize));
    ::chmod(exe.c_str(), 0750);  // not the default mode, to see it kept
    ::chmod(host.c_str(), 0710);
    old_program = read_file(exe);
    old_host = read_file(host);
    UpdateSetup s = setup();
    s.updater_json =
        nlohmann::json{{"endpoints", {server.base() + "/files/latest.json"}}, {"pubkey", signer.pubkey_setting()}}
            .dump();
    // The client is given the test's own certificate as its authority, since no public one vouches
    // for the loopback server.
    s.http = make_https_client(server.ca_file());
    // Short, so that the stalled download below ends in about two seconds, yet long enough for the
    // good packages.
    s.times.install_limit = std::chrono::seconds(2);
    init_updates(app(), s);
    // Notes at the moment of exit whether the program file has already changed. Looking only
    // afterwards could not tell which came first.
    shell.set_exit_handler([this] { replaced_at_exit = read_file(exe) != old_program; });
  }

  // A shell script that writes its arguments to `record`, padded to `size` bytes.
  std::string stand_in(const std::string& name, size_t size) const {
    // The padding continues the last comment line, so the shell ignores it. The text is cut or
    // filled to size - 1 and a newline is added: 250,000 gives 249,999 bytes and the newline. A
    // size shorter than the script's own lines would cut them off.
    std::string s = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() + "'\n# " + name + "\n#";
    s.resize(size - 1, '#');
    return s + "\n";
  }

  // A tar archive of these files (xz-compressed or not).
  std::string archive(const std::vector<std::pair<std::string, std::string>>& files, bool xz = false) const {
    // The folder is emptied first, so a package holds nothing from an earlier call. With -C the
    // entries get bare names such as "ilvane", without the folder's path.
    const fs::path from = dir.path() / "pack";
    fs::remove_all(from);
    fs::create_directories(from);
    std::string names;
    for (const auto& [name, bytes] : files) {
      write_file(from / name, bytes);
      names += " '" + name + "'";
    }
    const fs::path out = dir.path() / "package";
    const std::string command =
        std::string("tar -C '") + from.string() + "' -c" + (xz ? "J" : "") + "f '" + out.string() + "'" + names;
    EXPECT_EQ(std::system(command.c_str()), 0);
    return read_file(out);
  }
  // A release package: the program and its host.
  std::string pack(const std::string& program, const std::string& view_host, bool xz = false) const {
    return archive({{"ilvane", program}, {"ilvane-view", view_host}}, xz);
  }

  // The files in the program's folder.
  size_t files_beside() const {
    return std::distance(fs::directory_iterator(exe.parent_path()), fs::directory_iterator());
  }

  // Serves a package and a manifest offering it as 1.2.0.
  void publish(const std::string& package, const std::string& signature, const std::string& query = "?piece=1000") {
    // The signature is taken as given and not checked here, and the query is only added to the
    // package's address, where it tells the server how to send the file.
    write_file(server.root() / "ilvane-1.2.0", package);
    write_file(server.root() / "latest.json",
               testing::manifest_json("1.2.0", R"("Steadier timers")", server.base() + "/files/ilvane-1.2.0" + query,
                                      signature));
  }

  bool wait_for_exit() const {
    // Up to 3000 rounds of 10 ms, so about 30 seconds before the test gives up.
    for (int i = 0; i < 3000 && !shell.exit_code(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return shell.exit_code().has_value();
  }
  std::string started_with() const {
    // Waits up to about 5 seconds for the record to appear. The shell creates the file before
    // printf writes to it, so a little more time is given before it is read.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return read_file(record);
  }

  // `dir` belongs to the base class, so it exists before the server starts and is removed only
  // after the server has ended.
  ilvane::testing::LoopbackHttps server{dir.path() / "server"};
  fs::path record = dir.path() / "started.txt";
  std::string old_program, old_host;
  bool replaced_at_exit = false;
};

TEST_F(UpdateEndToEnd, AGoodUpdateInstallsWithProgressAndRestarts) {
  // The two files come to 1,040,000 bytes; with tar's headers and padding the package stays under
  // the 1,200,000 that are accepted.
  const std::string program = stand_in("new", 1'000'000);
  const std::string view_host = stand_in("new host", 40'000);
  const std::string package = pack(program, view_host);
  publish(package, signer.sign(package, "version:1.2.0 file:ilvane-1.2.0.tar"));
  auto checked = call_async("update_check");
  ASSERT_EQ(json::parse(checked.value)->at("state"), "available") << checked.value;
  shell.clear_records();

  // Nothing here waits for an answer, because none comes when the install succeeds. The exit code
  // is the sign that it has finished.
  auto answer = shell.invoke("main", "update_install");
  ASSERT_TRUE(wait_for_exit());
  EXPECT_EQ(shell.exit_code(), 0);
  EXPECT_TRUE(replaced_at_exit);   // the exit clean-up ran with the new version in place
  EXPECT_FALSE(answer->answered);  // the program ends; no reply

  // The new program is in place; the new host waits beside the old one, which the old
  // program goes on running until it has ended.
  EXPECT_EQ(read_file(exe), program);
  const fs::path staged = exe.parent_path() / "ilvane-view-1.2.0";
  EXPECT_EQ(read_file(staged), view_host);
  EXPECT_EQ(read_file(host), old_host);
  // The host is looked up by version: 1.2.0 finds the staged file, while 1.1.0 still gets the
  // plain name. Old and new program can each find their own host while both are present.
  EXPECT_EQ(find_view_host(exe, "1.2.0"), staged);
  EXPECT_EQ(find_view_host(exe, "1.1.0"), host);
  struct stat st_exe {
  }, st_host{};
  ASSERT_EQ(::stat(exe.c_str(), &st_exe), 0);
  // The new program takes over the mode of the file it replaced, and the staged host that of the
  // old host. The mask drops the file type and keeps the permission bits.
  EXPECT_EQ(st_exe.st_mode & 07777, 0750u);
  ASSERT_EQ(::stat(staged.c_str(), &st_host), 0);
  EXPECT_EQ(st_host.st_mode & 07777, 0710u);
  // The new program is told the process id of the old one, here the test process itself.
  EXPECT_EQ(started_with(), "--after-update=" + std::to_string(::getpid()) + "\n");
  // The program, the old host and the staged host.
  EXPECT_EQ(files_beside(), 3u);

  // What the new version does once the old one has ended: its host takes the plain name.
  settle_view_host(exe, "1.2.0");
  EXPECT_EQ(read_file(host), view_host);
  EXPECT_EQ(find_view_host(exe, "1.2.0"), host);
  EXPECT_EQ(files_beside(), 2u);

  // "downloading", one event per whole percent from 0 to 100, then "installing".
  const auto events = update_events();
  // One event as the download begins, 101 for the percents 0 to 100, and one for "installing": 1 +
  // 101 + 1 = 103.
  ASSERT_EQ(events.size(), 103u);
  EXPECT_EQ(events.front().at("state"), "downloading");
  EXPECT_EQ(events.front().at("progress"), 0.0);
  for (int percent = 0; percent <= 100; ++percent) {
    const auto& e = events[1 + percent];
    EXPECT_EQ(e.at("state"), "downloading");
    // Progress is a fraction and may lie a little above the whole percent, so it is cut and not
    // rounded: 0.509 counts as 50.
    EXPECT_EQ(static_cast<int>(std::trunc(e.at("progress").get<double>() * 100)), percent);
  }
  EXPECT_EQ(events.back().at("state"), "installing");
  EXPECT_EQ(events.back().at("progress"), 1.0);
  EXPECT_EQ(events.back().at("version"), "1.2.0");
  EXPECT_TRUE(tracked_events().empty());
}

TEST_F(UpdateEndToEnd, WithoutAnAnnouncedLengthOnlyDownloadingAndInstalling) {
  const std::string program = stand_in("new", 1'000'000);
  const std::string package = pack(program, stand_in("new host", 40'000), /*xz=*/true);
  // With no length announced there is no total to take a percentage of, so no progress events come
  // between the two states. The package is xz-compressed as well, so both forms of archive get
  // installed.
  publish(package, signer.sign(package, "version:1.2.0"), "?piece=1000&nolength=1");
  (void)call_async("update_check");
  shell.clear_records();
  (void)shell.invoke("main", "update_install");
  ASSERT_TRUE(wait_for_exit());
  EXPECT_EQ(event_states(), (std::vector<std::string>{"downloading", "installing"}));
  EXPECT_EQ(read_file(exe), program);
  EXPECT_EQ(read_file(exe.parent_path() / "ilvane-view-1.2.0"), stand_in("new host", 40'000));
}

// Each case breaks one thing and must end the same way: an error state with its sentence, program
// and host unchanged, and the same release still pending, so that the install can be tried again.
TEST_F(UpdateEndToEnd, EveryFailureKeepsTheProgramAndTheUpdate) {
  const std::string program = stand_in("new", 1'000'000);
  // Signs the bare program, not an archive. That is enough for the cases that fail before
  // unpacking, and it lets "not an archive" pass the signature check and fail only at the next
  // step.
  const std::string signature = signer.sign(program, "version:1.2.0");
  std::string tampered_program = program;
  // One byte inside the padding changes and the length stays the same, so only the signature can
  // tell.
  tampered_program[500'000] = '!';
  std::string tampered_comment = signature;
  // The 13 characters of "version:1.2.0" are replaced after signing, so the comment no longer
  // matches what was signed. The "older version's comment" case differs: its signature is genuine,
  // but for 1.1.9.
  tampered_comment.replace(tampered_comment.find("version:1.2.0"), 13, "version:1.2.1");
  ilvane::testing::TempDir other_keys;
  testing::Signer other(other_keys.path());
  // 100,000 bytes over the limit of 1,200,000.
  const std::string oversized = stand_in("big", 1'300'000);
  const std::string view_host = stand_in("new host", 40'000);
  const std::string host_missing = archive({{"ilvane", program}});
  const std::string stranger = archive({{"ilvane", program}, {"ilvane-view", view_host}, {"ilvane-helper", "#"}});
  // Small compressed, too large unpacked.
  const std::string bomb = pack(std::string(5'000'000, '#'), view_host, /*xz=*/true);

  struct Case {
    const char* what;
    std::string package;
    std::string path;  // on the server
    std::string signature;
    std::string_view sentence;
    std::string reply;  // or its start, for the verification texts
  };
  const std::string verification = "signature verification failed: ";
  const Case cases[] = {
      {"tampered package", tampered_program, "/files/pkg", signature, kNotVerified, verification},
      {"another key", program, "/files/pkg", other.sign(program, "version:1.2.0"), kNotVerified, verification},
      {"tampered trusted comment", program, "/files/pkg", tampered_comment, kNotVerified, verification},
      {"an older version's comment", program, "/files/pkg", signer.sign(program, "version:1.1.9"), kNotVerified,
       verification},
      {"not found", program, "/files/nothing-here", signature, kDidNotFinish, "`the server answered with status 404`"},
      {"oversized", oversized, "/files/pkg", signer.sign(oversized, "version:1.2.0"), kDidNotFinish,
       "`the package is larger than 1200000 bytes`"},
      {"stalled server", program, "/stall/pkg", signature, kDidNotFinish, "`timed out`"},
      {"not an archive", program, "/files/pkg", signature, kDidNotFinish, "the package is not an archive: "},
      {"no view host", host_missing, "/files/pkg", signer.sign(host_missing, "version:1.2.0"), kDidNotFinish,
       "the package lacks ilvane or ilvane-view"},
      {"a third file", stranger, "/files/pkg", signer.sign(stranger, "version:1.2.0"), kDidNotFinish,
       "the package holds an unexpected entry: ilvane-helper"},
      {"too large unpacked", bomb, "/files/pkg", signer.sign(bomb, "version:1.2.0"), kDidNotFinish,
       "the package's ilvane is larger than 1200000 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(server.root() / "pkg", c.package);
    const Release release{"1.2.0", "Notes", server.base() + c.path, c.signature};
    // The release is made pending directly, without a check, so each case gets its own address and
    // signature and does not depend on the one before.
    updates().pending.lock()->release = release;
    shell.clear_records();

    auto answer = call_async("update_install");
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(answer.value.starts_with(c.reply)) << answer.value;
    const auto status = update_status_snapshot(app());
    EXPECT_EQ(status.state, "error");
    EXPECT_EQ(status.error, c.sentence);
    EXPECT_EQ(status.progress, std::nullopt);
    EXPECT_EQ(read_file(exe), old_program);
    EXPECT_EQ(read_file(host), old_host);
    EXPECT_EQ(updates().pending.lock()->release, release);
    EXPECT_EQ(event_states().back(), "error");
    // The program and its host alone, so partly unpacked or staged files have been removed again.
    EXPECT_EQ(files_beside(), 2u);  // nothing staged stays
  }
  // One event for each case in order: clearing the shell's records in the loop does not empty this
  // list.
  EXPECT_EQ(tracked_events(), std::vector<std::string>(std::size(cases), "update_failed"));
  EXPECT_FALSE(shell.exit_code());
  EXPECT_FALSE(fs::exists(record));
}

}  // namespace
}  // namespace ilvane::update
