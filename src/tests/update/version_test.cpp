/*
 * Checks the version ordering that decides whether a release is offered. One table feeds pairs of
 * candidate and running version to is_newer, and a second test compares an ascending list with
 * itself through compare_versions, so both the yes-or-no answer and the order are pinned.
 */
#include <gtest/gtest.h>

#include "update/semver.h"

namespace ilvane::update {
namespace {

TEST(Version, WhatCountsAsAnUpdateOfTheRunningVersion) {
  struct Case {
    const char* candidate;
    const char* current;
    bool newer;
  };
  // Numeric parts compare as numbers: 1.10.0 beats 1.9.0, where text order would say the opposite.
  // A pre-release ranks below its own release but above earlier ones, so 1.1.1-beta is newer than
  // 1.1.0 while 1.1.0-rc.1 is not. Build metadata such as +b7 adds nothing.
  const Case cases[] = {
      {"1.1.1", "1.1.0", true},
      {"1.2.0", "1.1.0", true},
      {"1.1.1-beta", "1.1.0", true},
      {"2.0.0", "1.1.0", true},
      {"1.1.0", "1.1.0", false},
      {"1.0.9", "1.1.0", false},
      {"1.1.0-rc.1", "1.1.0", false},
      {"1.1.0+b7", "1.1.0", false},
      {"1.10.0", "1.9.0", true},
      {"2.0.0-alpha.10", "2.0.0-alpha.9", true},
      {"2.0.0-alpha.beta", "2.0.0-alpha.1", true},
      {"2.0.0-alpha.1", "2.0.0-alpha", true},
      {"2.0.0-beta", "2.0.0-alpha.beta", true},
      {"2.0.0-rc.1", "2.0.0-beta.11", true},
      {"2.0.0", "2.0.0-rc.1", true},
      {"1.0.0-99999999999999999999999", "1.0.0-9", true},  // wider than 64 bits
      // Not versions at all: never an update.
      {"v1.2.0", "1.1.0", false},
      {"1.2", "1.1.0", false},
      {"01.2.0", "1.1.0", false},
      {"1.2.0-01", "1.1.0", false},
      {"1.2.0-", "1.1.0", false},
      {"1.2.0+", "1.1.0", false},
      {"1.2.0-a..b", "1.1.0", false},
      {"1.2.0-a_b", "1.1.0", false},
      {"", "1.1.0", false},
      {"99999999999999999999.0.0", "1.1.0", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_newer(c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
}

TEST(Version, PrecedenceIsAnOrder) {
  const char* ascending[] = {"1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                             "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",       "1.0.0"};
  // Runs all 64 ordered pairs, so a comparison that is right one way round but wrong when swapped
  // fails too.
  for (size_t i = 0; i < std::size(ascending); ++i)
    for (size_t j = 0; j < std::size(ascending); ++j) {
      const int c = compare_versions(*parse_version(ascending[i]), *parse_version(ascending[j]));
      EXPECT_EQ(c < 0, i < j) << ascending[i] << " vs " << ascending[j];
      EXPECT_EQ(c == 0, i == j) << ascending[i] << " vs " << ascending[j];
    }
  EXPECT_EQ(compare_versions(*parse_version("1.0.0+a"), *parse_version("1.0.0+b")), 0);
}

}  // namespace
}  // namespace ilvane::update
