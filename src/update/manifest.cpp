/*
 * Reads a release manifest and picks this platform's package from it. There are three outcomes: an
 * error for an unusable manifest, an empty optional when its version is not newer than the running
 * one, and otherwise a filled Release.
 */
#include "update/manifest.h"

#include "update/semver.h"
#include "util/json_read.h"

namespace ilvane::update {
namespace {

// The pointer leads into `object` and is valid only as long as that lives. A value that is not an
// object gives null, just like a missing key.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> text(const nlohmann::json& object, std::string_view key) {
  const auto* v = member(object, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

}  // namespace

Result<std::optional<Release>> choose_release(std::string_view manifest, std::string_view current) {
  auto parsed = json::parse(manifest);
  if (!parsed || !parsed->is_object()) return err("the release manifest is not a JSON object");
  Release r;
  auto version = text(*parsed, "version");
  if (!version || !parse_version(*version)) return err("the release manifest has no valid version");
  r.version = *version;
  // Stops before the package is examined, so an old release without one for this platform is "no
  // update" and not an error.
  if (!is_newer(r.version, current)) return std::optional<Release>();

  // Notes may be missing or null and then stay empty; any other type that is not text is an error.
  if (const auto* notes = member(*parsed, "notes"); notes && !notes->is_null()) {
    if (!notes->is_string()) return err("the release notes are not text");
    r.notes = notes->get<std::string>();
  }
  const auto* platforms = member(*parsed, "platforms");
  const auto* ours = platforms ? member(*platforms, kPlatform) : nullptr;
  if (!ours) return err("the release has no package for " + std::string(kPlatform));
  auto url = text(*ours, "url");
  auto signature = text(*ours, "signature");
  if (!url || !url->starts_with("https://")) return err("the release's package address is not https");
  if (!signature || signature->empty()) return err("the release's package has no signature");
  r.url = *url;
  r.signature = *signature;
  return std::optional<Release>(std::move(r));
}

}  // namespace ilvane::update
