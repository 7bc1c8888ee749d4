#pragma once
// When the view host runs: while a window is visible, from a little before a card may
// come due, and for a linger time after the last window went, so a quick second card
// or a reopened main window finds it warm. Pure, so the rules are tested on numbers.

#include <cstdint>
#include <deque>
#include <optional>

namespace ilvane::channel {

struct HostTimes {
  int64_t linger_ms = 30'000;  // kept after the last window was hidden
  int64_t lead_ms = 5'000;     // started this long before a card may come due
  // A page keeps the host while it loads, however slow the machine, up to this long:
  // one that has not called the program by then never will.
  int64_t load_ms = 60'000;
};

struct HostState {
  bool running = false;
  bool any_visible = false;
  bool pinned = false;  // an automation session lives in the host: never end it
  // Milliseconds since the host last had work: started, or its last visible window
  // hidden. Meaningful only while running.
  int64_t idle_for_ms = 0;
  // How far away the next moment a card may come due is (negative: passed); none when
  // nothing is due.
  std::optional<int64_t> due_in_ms;
  // How long the oldest page the host was asked to load has gone without a word to the
  // program; none when no page is loading.
  std::optional<int64_t> loading_for_ms;
};

struct HostPlan {
  bool run = false;
  std::optional<int64_t> look_again_in_ms;  // none: only a change of state can alter the plan
  bool operator==(const HostPlan&) const = default;
};

HostPlan plan_host(const HostTimes& times, const HostState& state);

// Restarts after the host failed are limited to `most` within `period_ms`, so a host
// that dies on start does not spin.
class RestartBudget {
 public:
  RestartBudget(int most, int64_t period_ms) : most_(most), period_ms_(period_ms) {}
  // Takes one restart at this moment when the budget allows it.
  bool take(int64_t now_ms);

 private:
  int most_;
  int64_t period_ms_;
  std::deque<int64_t> taken_;
};

}  // namespace ilvane::channel
