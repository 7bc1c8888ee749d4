/*
 * Checks that a clock time is written in the 12-hour or 24-hour form that the language name calls
 * for.
 */
#include "platform/time_text.h"

#include <gtest/gtest.h>

namespace ilvane {
namespace {

TEST(ClockTimeText, FollowsTheLanguageAsThePagesDo) {
  struct Case {
    const char* language;
    int hour, minute;
    const char* text;
  };
  // Names may use an underscore or a hyphen and carry an encoding or a modifier. Hour 0 becomes 12
  // AM, and 24-hour forms pad the hour to two digits.
  const Case cases[] = {
      {"en_US.UTF-8", 8, 22, "8:22 AM"},
      {"en_US", 0, 0, "12:00 AM"},
      {"en_US", 12, 5, "12:05 PM"},
      {"en-US", 23, 59, "11:59 PM"},
      {"de_DE.UTF-8", 8, 22, "08:22"},
      {"de_DE@euro", 0, 0, "00:00"},
      {"en_GB.UTF-8", 14, 5, "14:05"},
      {"fr_FR", 14, 5, "14:05"},
      // What the pages' formatters refuse is written as en-US.
      {"C.UTF-8", 14, 5, "2:05 PM"},
      {"C", 8, 22, "8:22 AM"},
      {"POSIX", 8, 22, "8:22 AM"},
      {"", 8, 22, "8:22 AM"},
      {"xx_YY", 8, 22, "8:22 AM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clock_time_text(c.hour, c.minute, c.language), c.text) << c.language;
  }
}

}  // namespace
}  // namespace ilvane
