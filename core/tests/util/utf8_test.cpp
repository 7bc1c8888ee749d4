#include "util/utf8.h"

#include <gtest/gtest.h>

namespace ilvane {
namespace {

TEST(Utf8, TrimsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(utf8::trim(" \t\u00a0\u3000Tea\u2003 \n"), "Tea");
  EXPECT_EQ(utf8::trim("\u200bTea"), "\u200bTea");  // zero-width space is not white space
  EXPECT_EQ(utf8::trim("   "), "");
  EXPECT_EQ(utf8::trim("a b"), "a b");
}

TEST(Utf8, CountsAndCutsScalarValues) {
  EXPECT_EQ(utf8::length("h\u00e9llo\U0001F33F"), 6u);
  EXPECT_EQ(utf8::take("h\u00e9llo", 2), "h\u00e9");
  EXPECT_EQ(utf8::take("\U0001F33F\U0001F33F\U0001F33F", 2), "\U0001F33F\U0001F33F");
  EXPECT_EQ(utf8::take("ab", 5), "ab");
  EXPECT_TRUE(utf8::valid("h\u00e9llo\U0001F33F"));
  EXPECT_FALSE(utf8::valid("\xc3"));
  EXPECT_FALSE(utf8::valid("\xed\xa0\x80"));  // a surrogate
  EXPECT_FALSE(utf8::valid("\xc0\xaf"));      // overlong
}

// Long texts are checked 32 ASCII bytes at a time: a fault is found wherever it falls
// in or across those blocks, and a character split across two of them is still whole.
TEST(Utf8, FindsAFaultAtEveryPlaceInALongText) {
  const std::string ascii(100, 'a');
  const std::string faults[] = {"\xFF", "\xC3", "\xED\xA0\x80", "\xC0\xAF", "\x80"};
  for (size_t at = 0; at <= ascii.size(); ++at) {
    for (const std::string& fault : faults) {
      const std::string text = ascii.substr(0, at) + fault + ascii.substr(at);
      EXPECT_FALSE(utf8::valid(text)) << "fault at " << at;
    }
    EXPECT_TRUE(utf8::valid(ascii.substr(0, at) + "\U0001F33F" + ascii.substr(at))) << "character at " << at;
  }
}

TEST(Utf8, RepairsEachInvalidByteAndKeepsValidText) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"h\u00e9llo\U0001F33F", "h\u00e9llo\U0001F33F"},
      {"\xFF", "\uFFFD"},
      {"a\xC3(b", "a\uFFFD(b"},                  // a lead byte without its continuation
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},    // a surrogate
      {"x\xF0\x9F\x8C", "x\uFFFD\uFFFD\uFFFD"},  // cut short at the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::repaired(c.in), c.out) << c.in;
    EXPECT_TRUE(utf8::valid(utf8::repaired(c.in)));
  }
}

}  // namespace
}  // namespace ilvane
