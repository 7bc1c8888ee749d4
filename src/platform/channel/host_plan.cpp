#include "platform/channel/host_plan.h"

#include <algorithm>

namespace ilvane::channel {

HostPlan plan_host(const HostTimes& t, const HostState& s) {
  if (s.any_visible || s.pinned) return {true, std::nullopt};

  std::optional<int64_t> look;
  auto sooner = [&look](int64_t ms) { look = look ? std::min(*look, ms) : ms; };
  bool run = false;
  if (s.due_in_ms) {
    const int64_t due = *s.due_in_ms;
    if (due <= t.lead_ms && due > -t.linger_ms) {
      // From the lead until a linger time after the moment: a card that came is
      // visible by then, one held back by quiet hours is not worth the memory.
      run = true;
      sooner(due + t.linger_ms);
    } else if (due > t.lead_ms) {
      sooner(due - t.lead_ms);
    }
  }
  if (s.loading_for_ms && *s.loading_for_ms < t.load_ms) {
    run = true;
    sooner(t.load_ms - *s.loading_for_ms);
  }
  if (s.running && s.idle_for_ms < t.linger_ms) {
    run = true;
    sooner(t.linger_ms - s.idle_for_ms);
  }
  return {run, look};
}

bool RestartBudget::take(int64_t now_ms) {
  while (!taken_.empty() && now_ms - taken_.front() >= period_ms_) taken_.pop_front();
  if (static_cast<int>(taken_.size()) >= most_) return false;
  taken_.push_back(now_ms);
  return true;
}

}  // namespace ilvane::channel
