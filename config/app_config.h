#pragma once
// The application configuration, fixed at build time: who the program is, how its main
// window looks, the content security policy of its pages and the updater's settings.

#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"

namespace ilvane::config {

inline constexpr std::string_view kIdentifier = "app.ilvane.reminders";
inline constexpr std::string_view kProductName = "Ilvane";
inline constexpr std::string_view kDescription = "Ilvane, a calm desktop companion for wellness and personal reminders";

// The program's version, from the build ("1.1.0").
std::string_view version();

// The main window: created hidden at start and rebuilt from this when shown again.
WindowDesc main_window();
// The windows the configuration creates at start (only the main window).
std::vector<WindowDesc> windows();

// The policy every page runs under, directives joined with "; ". The serving side adds
// the injected scripts' hashes to script-src (see content_security_policy_with).
std::string content_security_policy();
// The policy with these hash sources ("'sha256-…'") appended to script-src.
std::string content_security_policy_with(const std::vector<std::string>& script_hashes);

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // release manifest addresses
  std::string pubkey;                  // base64 of a minisign public-key file
  std::string install_mode;            // "passive"
};

// From the build settings ILVANE_UPDATE_ENDPOINT and ILVANE_UPDATE_PUBKEY; a default
// build carries placeholders, which switch updates off.
UpdaterSettings updater();
// The updater entry as JSON text: {"endpoints":[…],"pubkey":"…","windows":{"installMode":"…"}}.
std::string updater_json();

}  // namespace ilvane::config
