#pragma once
// The release manifest ("latest.json") that the release endpoint serves:
//
//   {"version":"1.2.0",
//    "notes":"What changed",                  (optional; null or absent: none)
//    "platforms":{"linux-x86_64":{"url":"https://…/ilvane-1.2.0.tar.xz",
//                                 "signature":"untrusted comment: …\n…\ntrusted comment: …\n…\n"}}}
//
// `url` is the release package (package.h); `signature` is the text of its minisign
// signature file, whose trusted comment names the version ("version:1.2.0").

#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace ilvane::update {

inline constexpr std::string_view kPlatform = "linux-x86_64";

// What a check hands on to the install step.
struct Release {
  std::string version;
  std::optional<std::string> notes;
  std::string url;
  std::string signature;
  bool operator==(const Release&) const = default;
};

// The release for this platform when the manifest's version is greater than
// `current`; none when it is not. A manifest that cannot be read, or that offers a
// greater version without an https package and a signature for this platform, fails.
Result<std::optional<Release>> choose_release(std::string_view manifest, std::string_view current);

}  // namespace ilvane::update
