/*
 * Reads version text into numbers and pre-release identifiers and orders two such versions.
 * Parsing works from the back: it cuts off the build part, then the pre-release, and what remains
 * must be three numbers. Comparison takes the numbers first and looks at the identifiers when
 * these are equal. The helpers pass views into the caller's text, and the result copies the
 * identifiers it keeps.
 */
#include "update/semver.h"

#include <charconv>

namespace ilvane::update {
namespace {

bool is_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool is_identifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
  return true;
}

// Needs non-empty text, which the callers ensure with is_digits or is_identifier first. "0" passes
// and "01" does not.
bool no_leading_zero(std::string_view digits) { return digits.size() == 1 || digits[0] != '0'; }

// Empty parts are kept, so "1..2" gives "1", "" and "2", and empty text gives one empty part. The
// callers' checks on each part then refuse such text.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  for (;;) {
    const size_t at = s.find(sep);
    out.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return out;
    s.remove_prefix(at + 1);
  }
}

std::optional<uint64_t> number(std::string_view s) {
  if (!is_digits(s) || !no_leading_zero(s)) return std::nullopt;
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // A number beyond 64 bits, such as 18446744073709551616, is refused here rather than wrapped.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Numeric identifiers may be longer than 64 bits: without leading zeros, the longer
// one is the greater, and equal lengths compare as text.
int compare_identifiers(const std::string& a, const std::string& b) {
  const bool an = is_digits(a), bn = is_digits(b);
  if (an && bn) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // With equal lengths, text order of digits is also their numeric order.
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
  }
  if (an != bn) return an ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  // The build part must go first because it may itself hold hyphens: in "1.0.0+a-b" the hyphen
  // starts no pre-release.
  if (const size_t plus = text.find('+'); plus != std::string_view::npos) {
    for (auto id : split(text.substr(plus + 1), '.'))
      if (!is_identifier(id)) return std::nullopt;
    text = text.substr(0, plus);
  }
  Version v;
  // The first hyphen ends the numbers; later ones belong to an identifier, so "1.0.0-a-b" has the
  // single identifier "a-b".
  if (const size_t dash = text.find('-'); dash != std::string_view::npos) {
    for (auto id : split(text.substr(dash + 1), '.')) {
      if (!is_identifier(id) || (is_digits(id) && !no_leading_zero(id))) return std::nullopt;
      v.prerelease.emplace_back(id);
    }
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

int compare_versions(const Version& a, const Version& b) {
  for (auto [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}})
    if (x != y) return x < y ? -1 : 1;
  // An empty list means a full release, which ranks above a pre-release: 1.2.0 is greater than
  // 1.2.0-rc.1.
  if (a.prerelease.empty() || b.prerelease.empty()) {
    if (a.prerelease.empty() == b.prerelease.empty()) return 0;
    return a.prerelease.empty() ? 1 : -1;
  }
  // The first unequal pair decides. For rc.2 and rc.10, "rc" ties and 2 comes before 10 by length.
  // For rc and rc.1 nothing differs, so the shorter list comes first below.
  for (size_t i = 0; i < a.prerelease.size() && i < b.prerelease.size(); ++i)
    if (int c = compare_identifiers(a.prerelease[i], b.prerelease[i])) return c;
  if (a.prerelease.size() == b.prerelease.size()) return 0;
  return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}

bool is_newer(std::string_view candidate, std::string_view current) {
  auto a = parse_version(candidate), b = parse_version(current);
  return a && b && compare_versions(*a, *b) > 0;
}

}  // namespace ilvane::update
