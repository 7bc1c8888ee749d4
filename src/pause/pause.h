#pragma once
// Pausing reminders (the settings key pausedUntil), the tray's pause item text, the
// settings-changed announcement every settings writer uses, and the preview card.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/settings.h"
#include "notify/cards.h"
#include "platform/event_names.h"
#include "state/app_state.h"
#include "util/result.h"

namespace ilvane {

inline constexpr std::string_view kUnknownPauseLength = "Unknown pause length.";
inline constexpr std::string_view kPauseItemId = "pause";
inline constexpr std::string_view kPauseLabel = "Pause reminders for 1 hour";

// Pauses for one hour, or resumes when a pause is running. When the pause cannot be
// saved nothing changes (in memory or on the pages) and the database's error is
// returned; the tray ignores it.
Status toggle_pause_for_hour(const App& app);

// length: "resume", "tomorrow" (the next local day at the working start when working
// hours are on and readable, else 08:00), or a whole number of minutes ("+30", "-15")
// clamped to 1..1440. Anything else: "Unknown pause length." with nothing changed.
// When saving fails nothing changes and the database's error is returned.
Status apply_pause(const App& app, std::string_view length);

// The pause length in minutes (already clamped to 1..1440), or none when the text is
// not a whole decimal number within 64 bits.
std::optional<int64_t> parse_pause_minutes(std::string_view text);

// The end of a "tomorrow" pause taken at now (Unix seconds) with these settings.
int64_t pause_until_tomorrow(const Settings& s, int64_t now);

// "Pause reminders for 1 hour", or "Resume reminders (paused until 8:22 AM)" while a
// pause runs: the local time of its end, written as the pages write times in the
// person's language.
std::string pause_item_label(const App& app);
std::string pause_label_for(const std::optional<int64_t>& paused_until, int64_t now, std::string_view language);
// Sets the tray's pause item to pause_item_label; does nothing without a tray.
void refresh_pause_item(const App& app);

// Sends kivra://settings-changed with the whole record to every window.
Status emit_settings_changed(const App& app, const Settings& s);

// What a preview card may be given; each absent text takes its default.
struct PreviewText {
  std::optional<std::string> title;
  std::optional<std::string> body;
  std::optional<std::string> icon;
  std::optional<std::string> category;
};

// The preview card for these settings at now_ms (Unix milliseconds).
NotifyItem build_preview_card(const Settings& s, int64_t now_ms, std::string_view gradient, const PreviewText& text);
// Builds the preview card and queues it for the pop-up.
void queue_preview_card(const App& app, std::string_view gradient, const PreviewText& text = {});

}  // namespace ilvane
