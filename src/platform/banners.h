#pragma once
// The seam to the desktop's notification banners, which the do-not-disturb switch
// turns off while a focus phase runs.

#include "util/result.h"

namespace ilvane {

// The desktop's notification banners (GSettings on GNOME; a fake in tests).
class BannerSwitch {
 public:
  virtual ~BannerSwitch() = default;
  // Whether this desktop lets us switch banners at all.
  virtual bool supported() = 0;
  virtual Result<bool> banners_shown() = 0;
  virtual Status show_banners(bool shown) = 0;
};

}  // namespace ilvane
