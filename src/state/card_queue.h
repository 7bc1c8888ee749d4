#pragma once
// The cards waiting for and on the pop-up: the part of AppState the card queue owns.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ilvane {

struct CardButton {
  std::string label;
  std::string action;

  bool operator==(const CardButton&) const = default;
};

struct NotifyItem {
  std::string key;   // "h" + history id, "focus-" + ms, "preview-" + ms, "close-hint"
  std::string kind;  // "reminder", "focus", "preview" or "info"
  std::optional<int64_t> historyId;
  std::optional<int64_t> reminderId;
  std::string title;
  std::string body;
  std::string icon;
  std::optional<std::string> categoryName;
  std::string gradientId;
  int64_t scheduledAt = 0;
  int64_t snoozeMinutes = 0;
  int64_t snoozeCount = 0;
  bool late = false;
  std::optional<CardButton> primary;
  bool canSnooze = false;
  bool canDismiss = false;
  std::optional<int64_t> nextAt;  // filled only when the pop-up reads the cards
  bool ringsInQuiet = false;      // not part of the JSON form

  bool operator==(const NotifyItem&) const = default;
};

struct CardQueue {
  std::deque<NotifyItem> waiting;
  std::vector<NotifyItem> visible;  // in the order they became visible
  double height = 0;                // CSS pixels, as last reported by the pop-up page
  bool ready = false;               // set by the pop-up page once mounted; never cleared
};

}  // namespace ilvane
