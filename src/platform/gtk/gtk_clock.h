#pragma once
// The program's clock: system readings, with run_after tasks run on the GTK main loop.

#include "platform/clock.h"

namespace ilvane {

class GtkClock : public SystemClock {
 public:
  void run_after(std::chrono::milliseconds delay, std::function<void()> task) override;
};

}  // namespace ilvane
