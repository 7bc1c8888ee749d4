#pragma once
// GNOME's notification banners through GSettings (GIO, no display needed).

#include <memory>

#include "platform/banners.h"

namespace ilvane {

// Supported when the schema org.gnome.desktop.notifications with the key
// "show-banners" is installed and XDG_CURRENT_DESKTOP names GNOME.
std::unique_ptr<BannerSwitch> make_gsettings_banners();

}  // namespace ilvane
