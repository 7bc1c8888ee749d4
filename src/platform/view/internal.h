#pragma once
// Pieces shared by the files of platform/gtk; nothing outside this folder uses them.

#include <webkit2/webkit2.h>

#include <string>

namespace ilvane {

class ViewHost;

// The command channel's page side, injected into every page at document start.
const std::string& bridge_script();
// Its CSP hash source: 'sha256-<base64>'.
std::string bridge_script_hash();
// Adds the bridge and the command handler to a view's content manager.
void install_bridge(ViewHost* shell, WebKitUserContentManager* content);

// Serves the packed pages under ilvane://localhost.
void register_page_scheme(ViewHost* shell, WebKitWebContext* context);
inline constexpr const char* kPageOrigin = "ilvane://localhost";

// The backup import's chooser, with a filter for backups and one for every file.
void offer_file_chooser(WebKitWebView* view);

// Lets WebKitWebDriver attach to the program's views.
void enable_automation(ViewHost* shell, WebKitWebContext* context);

}  // namespace ilvane
