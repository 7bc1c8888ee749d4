/*
 * Holds the desktop's notification banners off during a focus phase and restores the earlier value
 * afterwards. The focus side compares the wanted state with an atomic flag and queues a request; a
 * worker thread carries it out and reports back through a callback. One mutex guards the queue and
 * another the banner setting, so requests can be queued while a slow settings call is running.
 */
#include "focus/dnd.h"

#include <atomic>
#include <chrono>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/shell.h"
#include "state/app_state.h"
#include "state/focus_state.h"
#include "util/json_write.h"

namespace ilvane {

// The worker starts inside the initializer list, so thread_ must stay the last member: everything
// the worker touches is constructed before it.
DndSwitch::DndSwitch(std::unique_ptr<BannerSwitch> banners)
    : banners_(std::move(banners)), thread_([this] { worker(); }) {}

DndSwitch::~DndSwitch() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

bool DndSwitch::supported() {
  std::lock_guard lock(apply_mu_);
  return banners_ && banners_->supported();
}

Status DndSwitch::apply(bool on) {
  std::lock_guard lock(apply_mu_);
  if (!banners_ || !banners_->supported()) return err(std::string(kDndUnsupported));
  if (on) {
    // Remember the person's own value only the first time: a second "on" while we
    // hold banners off must not take our own "off" for theirs.
    if (!saved_) {
      auto shown = banners_->banners_shown();
      if (!shown) return std::move(shown).take_error();
      if (auto set = banners_->show_banners(false); !set) return set;
      // Stored only after the switch succeeded, so a failed "on" leaves nothing to undo. If the
      // person already had banners off, false is stored and a later "off" writes false again,
      // leaving them off.
      saved_ = *shown;
      return {};
    }
    return banners_->show_banners(false);
  }
  if (!saved_) return {};
  // On failure saved_ is kept, so a later "off" can try again with the same value.
  if (auto set = banners_->show_banners(*saved_); !set) return set;
  saved_.reset();
  return {};
}

Status DndSwitch::set_system_dnd(bool on) {
  // Must not be called from a done callback: busy_ stays true until that callback returns, so the
  // wait would never end.
  flush();
  return apply(on);
}

void DndSwitch::request(bool on, std::function<void(const Status&)> done) {
  {
    std::lock_guard lock(mu_);
    queue_.push_back(Job{on, std::move(done)});
  }
  // The worker and flush callers wait on the same condition variable; waking just one could pick a
  // flush caller and leave the job lying.
  cv_.notify_all();
}

void DndSwitch::flush() {
  std::unique_lock lock(mu_);
  cv_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool DndSwitch::holding() {
  std::lock_guard lock(apply_mu_);
  return saved_.has_value();
}

void DndSwitch::worker() {
  std::unique_lock lock(mu_);
  for (;;) {
    cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to do
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set before the lock is released: the queue may already be empty, and flush must still wait
    // for this job. With the lock free, done may queue further requests.
    busy_ = true;
    lock.unlock();
    try {
      Status result = apply(job.on);
      if (job.done) job.done(result);
    } catch (const std::exception& e) {
      log_failure("do-not-disturb", e.what());
    }
    lock.lock();
    busy_ = false;
    cv_.notify_all();
  }
}

void install_dnd_switch(AppState& st, std::shared_ptr<DndSwitch> sw) { *st.dnd_switch.lock() = std::move(sw); }

std::shared_ptr<DndSwitch> dnd_switch(AppState& st) { return *st.dnd_switch.lock(); }

void sync_do_not_disturb(const App& app) {
  const bool focus_dnd = settings_snapshot(app.st).focusDnd;
  bool in_focus;
  {
    auto focus = app.st.focus.lock();
    in_focus = focus->phase == "focus";
  }
  const bool wanted = focus_dnd && in_focus;
  bool current = app.st.dnd_active.load();
  if (current == wanted) return;
  // Only the caller that flips the flag sends the request, so two threads syncing at
  // once send it once.
  if (!app.st.dnd_active.compare_exchange_strong(current, wanted)) return;

  auto sw = dnd_switch(app.st);
  auto on_result = [app, wanted](const Status& result) {
    if (result) return;
    // Clearing the flag lets the next sync during the phase ask again. A failed "off" leaves it
    // false, which already matches what was wanted.
    if (wanted) app.st.dnd_active.store(false);
    std::string payload;
    json::append_string(payload, result.error());
    (void)app.shell.emit(kDndFailedEvent, payload, kAllWindows);
  };
  if (sw) {
    sw->request(wanted, on_result);
  } else {
    on_result(err(std::string(kDndUnsupported)));
  }
}

std::string dnd_status_json(AppState& st) {
  auto sw = dnd_switch(st);
  const bool ok = sw && sw->supported();
  json::Writer w;
  w.begin_object();
  w.field("state", ok ? "supported" : "unsupported");
  w.field("message", ok ? kDndSupported : kDndUnsupported);
  w.end_object();
  return w.take();
}

Status dnd_test(const App& app) {
  auto sw = dnd_switch(app.st);
  if (!sw) return err(std::string(kDndUnsupported));
  if (auto on = sw->set_system_dnd(true); !on) return on;
  AppState* st = &app.st;
  app.clock.run_after(std::chrono::seconds(5), [sw, st] {
    // A focus phase that started meanwhile keeps it on and will switch it off itself.
    if (st->dnd_active.load()) return;
    // Queued, so the clock's callback does not wait for the settings call.
    sw->request(false);
  });
  return {};
}

void restore_system_dnd(AppState& st) {
  if (auto sw = dnd_switch(st)) (void)sw->set_system_dnd(false);
}

}  // namespace ilvane
