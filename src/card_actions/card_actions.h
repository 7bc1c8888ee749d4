#pragma once
// Answering a card: Done, Snooze, Dismiss, turning the reminder off, or starting a
// focus phase. Every answer, from the pop-up, the tray or the close hint's timer,
// goes through apply_card_action.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace ilvane {

struct App;

// Takes the visible card with this key off the pop-up and records the answer in its
// history row. A key that matches no visible card (already answered, or still
// waiting) does nothing and succeeds. A store error is returned; the card has then
// already left the pop-up. Minutes apply to "snooze" (the card's own length when
// absent), clamped to 1..240.
Status apply_card_action(const App& app, std::string_view key, std::string_view action, std::optional<int64_t> minutes);

// After `delay`, answers the card "done" if it is visible then; the result is ignored.
void auto_close_thread(const App& app, std::string key, std::chrono::milliseconds delay);

}  // namespace ilvane
