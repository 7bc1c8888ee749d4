#pragma once
// Clock times in native texts (the tray's menu) written as the pages write them: the
// person's language decides 12 or 24 hours ("8:22 AM" in en-US, "08:22" in de-DE), and
// a language the pages' formatters refuse ("C", "POSIX", none) is written as en-US.

#include <string>
#include <string_view>

namespace ilvane {

// `language` as the desktop names it ("de_DE.UTF-8", "en-US", "C"); hour 0-23, minute 0-59.
std::string clock_time_text(int hour, int minute, std::string_view language);

}  // namespace ilvane
