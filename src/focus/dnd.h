#pragma once
// The system's do-not-disturb switch. On GNOME it is the "show-banners" key of
// org.gnome.desktop.notifications: we switch banners off while a focus phase runs and
// put back the value the person had. Other desktops do not let an app do this, and
// every request fails with kDndUnsupported.
//
// Requests run in order on one worker thread of the switch, so an "off" never
// overtakes the "on" before it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/banners.h"
#include "platform/event_names.h"
#include "util/result.h"

namespace ilvane {

struct App;
struct AppState;

inline constexpr std::string_view kDndUnsupported = "This desktop does not let apps turn on Do Not Disturb.";
inline constexpr std::string_view kDndSupported =
    "Ilvane turns on Do Not Disturb while you focus and switches it back off after.";

// One per AppState (see install_dnd_switch).
class DndSwitch {
 public:
  // banners may be null: nothing is supported.
  explicit DndSwitch(std::unique_ptr<BannerSwitch> banners);
  ~DndSwitch();  // finishes the queued requests, then ends the worker
  DndSwitch(const DndSwitch&) = delete;
  DndSwitch& operator=(const DndSwitch&) = delete;

  bool supported();

  // Switches do-not-disturb on (banners off, remembering the person's value) or off
  // (the remembered value back; nothing to do when we did not switch it on). Runs on
  // the caller's thread after every queued request. Fails with kDndUnsupported on
  // other desktops, or with the settings' own error.
  Status set_system_dnd(bool on);

  // Queues set_system_dnd(on) on the worker; done (may be empty) runs there with the
  // result.
  void request(bool on, std::function<void(const Status&)> done = {});

  // Waits until every queued request has run.
  void flush();

  // Whether we hold do-not-disturb on (and so have a value to put back).
  bool holding();

 private:
  Status apply(bool on);
  void worker();

  std::unique_ptr<BannerSwitch> banners_;
  std::mutex apply_mu_;        // one request at a time, worker or caller
  std::optional<bool> saved_;  // the person's value while we hold banners off

  struct Job {
    bool on;
    std::function<void(const Status&)> done;
  };
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<Job> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// The state's switch, set at start-up (the driver and tests: a fake). Absent until
// then; an absent switch is unsupported.
void install_dnd_switch(AppState& st, std::shared_ptr<DndSwitch> sw);
std::shared_ptr<DndSwitch> dnd_switch(AppState& st);

// Brings the request in line with the focus state: wanted = focusDnd and the focus
// phase is "focus". When wanted differs from `dnd_active`, sets it and queues the
// request; a failed request to switch on clears `dnd_active` again and sends
// "dnd-failed" with the message to every window.
void sync_do_not_disturb(const App& app);

// The dnd_status reply: {"state":"supported"|"unsupported","message":...}.
std::string dnd_status_json(AppState& st);

// Switches do-not-disturb on for 5 seconds: off again then unless a focus phase has
// taken it over (`dnd_active`). Fails with the switch's message.
Status dnd_test(const App& app);

// At exit: waits for queued requests and switches do-not-disturb back off when we
// hold it. Failures are ignored.
void restore_system_dnd(AppState& st);

}  // namespace ilvane
