#pragma once
// Every event the native side sends to the pages, in one place so the pages' own list
// can be checked against it. Emitters use these names only; none is written out
// anywhere else. One constant per line: a test reads this file as text.

#include <string_view>

namespace ilvane {

inline constexpr std::string_view kDataChangedEvent = "kivra://data-changed";
inline constexpr std::string_view kSettingsChangedEvent = "kivra://settings-changed";
inline constexpr std::string_view kFocusChangedEvent = "kivra://focus-changed";
inline constexpr std::string_view kUpdateEvent = "kivra://update";
inline constexpr std::string_view kNotifyChangedEvent = "notify://changed";
inline constexpr std::string_view kDndFailedEvent = "dnd-failed";

}  // namespace ilvane
