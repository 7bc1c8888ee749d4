// The exact texts of the notes and the marker, and how the notes file is cut to size.

#include <gtest/gtest.h>

#include <string>

#include "crash/crash_notes.h"
#include "test_support.h"
#include "util/utf8.h"

namespace ilvane {
namespace {

TEST(CrashNoteText, UncleanExitNoteLineByLine) {
  EXPECT_EQ(unclean_exit_note("2026-03-14 09:26:53", "  Ilvane 1.0.0, started 2026-03-13 08:00:00\n", "1.1.0"),
            "== 2026-03-14 09:26:53 Ilvane did not close normally last time\n"
            "   Last run: Ilvane 1.0.0, started 2026-03-13 08:00:00\n"
            "   Now: Ilvane 1.1.0, Linux x86_64\n"
            "   (A crash, a force quit or a power cut all look like this.)");
}

TEST(CrashNoteText, FaultNoteLineByLine) {
  EXPECT_EQ(
      fault_note("2026-03-14 09:26:53", "Failed to setup app: database: disk I/O error", "src/main.cpp:42", "1.1.0"),
      "== 2026-03-14 09:26:53 Ilvane hit an error\n"
      "   Failed to setup app: database: disk I/O error\n"
      "   at src/main.cpp:42\n"
      "   Ilvane 1.1.0, Linux x86_64");
  EXPECT_EQ(fault_note("T", "", "", "1.1.0"),
            "== T Ilvane hit an error\n   no message\n   at unknown place\n   Ilvane 1.1.0, Linux x86_64");
}

TEST(CrashNoteText, FaultMessageKeepsFirst300Characters) {
  // 500 characters, every third one two bytes long: the cut counts characters.
  std::string message;
  for (int i = 0; i < 500; ++i) message += (i % 3 == 0) ? "\xC3\xA9" : "x";
  std::string note = fault_note("T", message, "f:1", "v");
  size_t from = note.find("\n   ") + 4;
  std::string line2 = note.substr(from, note.find('\n', from) - from);
  EXPECT_EQ(utf8::length(line2), 300u);
  EXPECT_EQ(line2, std::string(utf8::take(message, 300)));
  EXPECT_TRUE(utf8::valid(note));
}

TEST(CrashNoteText, TimestampFormatIsLocalTime) {
  testing::ScopedTz tz("Europe/Berlin");
  EXPECT_EQ(crash_timestamp_at(1773476813), "2026-03-14 09:26:53");
  EXPECT_EQ(marker_text("1.1.0", "2026-03-14 09:26:53"), "Ilvane 1.1.0, started 2026-03-14 09:26:53");
  EXPECT_EQ(crash_timestamp().size(), 19u);
}

// A note of exactly n bytes (counting the line break the append adds).
std::string note_of(size_t n, char fill) {
  std::string s = "== note";
  s.resize(n - 1, fill);
  return s;
}

TEST(CrashNotesLimit, SmallAppendKeepsEverything) {
  EXPECT_EQ(append_note_text("", "== a"), "== a\n");
  EXPECT_EQ(append_note_text("== a\n", "== b\n   x"), "== a\n== b\n   x\n");
}

TEST(CrashNotesLimit, DropsWholeNotesFromTheFront) {
  // 32 notes of 1000 bytes, then one more of 1000: the text would be 33000 bytes.
  std::string existing;
  for (int i = 0; i < 32; ++i) existing += note_of(1000, static_cast<char>('a' + i % 26)) + "\n";
  ASSERT_EQ(existing.size(), 32000u);
  std::string added = note_of(1000, '#');
  added.pop_back();  // the append adds the line break
  std::string out = append_note_text(existing, added.substr(0, 999));
  EXPECT_LE(out.size(), kCrashNotesLimit);
  EXPECT_EQ(out.rfind("== ", 0), 0u);
  // The cut point is 33000 - 32768 = 232, inside the first note; the second note
  // (at 1000) is the first one that begins inside the kept tail.
  std::string whole = existing + added.substr(0, 999) + "\n";
  EXPECT_EQ(out, whole.substr(1000));
}

TEST(CrashNotesLimit, OneHugeNoteKeepsItsTailOnACharacterBoundary) {
  // 20000 two-byte characters and a one-byte lead: the raw cut falls inside a character.
  std::string note = "==";
  for (int i = 0; i < 20000; ++i) note += "\xC3\xA9";
  std::string out = append_note_text("", note);
  std::string whole = note + "\n";
  size_t start = whole.size() - kCrashNotesLimit;
  ASSERT_EQ(static_cast<unsigned char>(whole[start]) & 0xC0, 0x80);  // a continuation byte
  EXPECT_EQ(out, whole.substr(start + 1));
  EXPECT_TRUE(utf8::valid(out));
  EXPECT_EQ(out.size(), kCrashNotesLimit - 1);
}

TEST(CrashNotesLimit, TextThatIsNotUtf8IsReplacedByTheNewNote) {
  EXPECT_EQ(append_note_text("== old\n\xFF\xFE\n", "== new"), "== new\n");
}

}  // namespace
}  // namespace ilvane
