#pragma once
// The commands that serve the main page as an application: its first call, the crash
// notes, the feedback and support links, and hiding or quitting.

#include <string>
#include <string_view>

#include "commands/dispatch.h"

namespace ilvane {

inline constexpr std::string_view kNoMailApp = "no-mail-app";
inline constexpr std::string_view kBrowserFailed = "Ilvane couldn't open your browser.";
inline constexpr std::string_view kFeedbackSubject = "Ilvane feedback";

// Keeps ASCII letters, digits and "-._~"; every other byte becomes "%XX" (upper case).
std::string percent_encode(std::string_view text);

// Where feedback goes and where the support page is; both are build settings.
std::string_view feedback_address();
std::string_view donation_page();

// The feedback mail's body for this program version (no final line break).
std::string feedback_body(std::string_view version);
// The compose link for `via` ("outlook", "gmail", anything else: a mailto: link).
std::string compose_link(std::string_view via, std::string_view recipient, std::string_view version);
// The donation page with the query that tells it where the visit came from.
std::string support_link();

namespace commands {

CommandReply bootstrap(const App& app, CommandArgs& args);
CommandReply crash_notes(const App& app, CommandArgs& args);
CommandReply crash_notes_clear(const App& app, CommandArgs& args);
CommandReply contact_developer(const App& app, CommandArgs& args);
CommandReply open_support(const App& app, CommandArgs& args);
CommandReply hide_main(const App& app, CommandArgs& args);
CommandReply quit_app(const App& app, CommandArgs& args);

}  // namespace commands
}  // namespace ilvane
