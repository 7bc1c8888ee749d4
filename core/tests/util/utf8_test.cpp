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

}  // namespace
}  // namespace ilvane
