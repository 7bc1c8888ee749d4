/*
 * Builds the program's fixed settings afresh on each call, from literals and build macros, and
 * keeps no state between calls. The plain content security policy is the hashed one with an empty
 * hash list, so both come from the single directive table. The updater's JSON text is written from
 * the same UpdaterSettings value that updater() returns.
 */
#include "app_config.h"

#include "util/json_write.h"

namespace ilvane::config {

std::string_view version() { return ILVANE_CONFIG_VERSION; }

WindowDesc main_window() {
  WindowDesc w;
  w.label = "main";
  w.page = "index.html";
  w.title = "Ilvane";
  w.width = 1120;
  w.height = 740;
  w.min_width = 880;
  w.min_height = 600;
  w.center = true;
  w.visible = false;
  w.zoom_hotkeys = true;
  w.file_drop = true;
  w.background = Rgba{6, 11, 28, 255};
  return w;
}

std::vector<WindowDesc> windows() { return {main_window()}; }

namespace {

// The command channel is a script message handler, not a network request, so the
// pages need no connect-src at all.
constexpr std::string_view kDirectives[] = {
    "default-src 'self'",   "script-src 'self'",     "style-src 'self' 'unsafe-inline'",
    "img-src 'self' data:", "font-src 'self' data:", "media-src 'self' data:",
    "connect-src 'none'",   "object-src 'none'",     "base-uri 'none'",
    "form-action 'none'",   "frame-src 'none'",      "frame-ancestors 'none'",
};

}  // namespace

std::string content_security_policy() { return content_security_policy_with({}); }

std::string content_security_policy_with(const std::vector<std::string>& script_hashes) {
  std::string out;
  for (std::string_view d : kDirectives) {
    if (!out.empty()) out += "; ";
    out += d;
    // The trailing space makes the match the whole directive name. Hashes are added before the
    // next "; " is written, so one hash gives "script-src 'self' 'sha256-…'; style-src …". They
    // are copied as given, so the caller supplies the quotes.
    if (d.starts_with("script-src "))
      for (const auto& h : script_hashes) {
        out += ' ';
        out += h;
      }
  }
  return out;
}

UpdaterSettings updater() { return UpdaterSettings{{ILVANE_UPDATE_ENDPOINT}, ILVANE_UPDATE_PUBKEY, "passive"}; }

std::string updater_json() {
  const UpdaterSettings u = updater();
  json::Writer w;
  w.begin_object();
  w.key("endpoints");
  w.begin_array();
  for (const auto& e : u.endpoints) w.value(e);
  w.end_array();
  w.field("pubkey", u.pubkey);
  w.key("windows");
  w.begin_object();
  w.field("installMode", u.install_mode);
  w.end_object();
  w.end_object();
  return w.take();
}

}  // namespace ilvane::config
