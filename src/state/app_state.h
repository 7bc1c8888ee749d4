#pragma once
// The one shared object of the native side, built once at start-up and reached by
// every command handler, the scheduler thread, the tray and window handlers and the
// background services until the process ends.
//
// Lock rules:
//  - each part has its own mutex; take them one at a time: lock, copy or change,
//    unlock, then take the next one;
//  - the only locks ever held together are `db` and `settings`, always `db` first;
//  - `cards`, `focus`, `wake_sender`, `dnd_switch` and `timer_window` are never held
//    with another lock;
//  - `usage_mu` is taken before any other AppState lock, never while holding one;
//  - never call the Shell (windows, events) while holding any of these locks.
//
// Settings writers keep `settings` and the stored rows equal by one of three orders:
//  1. change in place: lock settings, change, clone_settings, unlock; then save the
//     copy under `db` (pausing);
//  2. save, then swap: build from settings_snapshot, save under `db`, then replace the
//     record under `settings` (update_settings, the timer window's moves);
//  3. swap inside the database work: while still holding `db` after the stored rows
//     were committed, replace the record under `settings` (backup import, reset).

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "db/database.h"
#include "db/settings.h"
#include "platform/shell.h"
#include "platform/wake.h"
#include "state/card_queue.h"
#include "state/focus_state.h"

namespace ilvane {

class Shell;
class Clock;
class DndSwitch;
namespace update {
struct Updates;
}

// A value reachable only through its mutex. The guard gives access while it lives.
// A thread that fails while holding the lock releases it on unwinding; later users
// find the contents as that thread left them, which is not treated as an error.
template <class T>
class Locked {
 public:
  class Guard {
   public:
    Guard(std::mutex& m, T& v) : lock_(m), v_(&v) {}
    T& operator*() const { return *v_; }
    T* operator->() const { return v_; }

   private:
    std::unique_lock<std::mutex> lock_;
    T* v_;
  };

  Locked() = default;
  explicit Locked(T value) : value_(std::move(value)) {}
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  Guard lock() { return Guard(mutex_, value_); }

 private:
  std::mutex mutex_;
  T value_;
};

// Services that later layers plug in (the timer window, the system do-not-disturb
// switch, usage events). Each one left empty is skipped by its callers. They are set
// before any worker thread starts and never changed afterwards, so they are read
// without a lock. Implementations must not expect any AppState lock to be held.
struct AppServices {
  std::function<void()> sync_timer_window;
  std::function<void()> sync_do_not_disturb;
  // Event name and detail text; the service itself checks the person's consent.
  std::function<void(std::string_view name, std::string_view detail)> track_usage;
  // The first new reminder: marks the usage state and sends "first_reminder" once.
  std::function<void()> note_first_reminder;
  // The usage tick, run at once when the person's consent changes.
  std::function<void()> usage_tick;
  // Sends one usage event as given (identifier, event, detail), consent not checked:
  // a refusal is reported with no identifier.
  std::function<void(std::string_view id, std::string_view event, std::string_view detail)> send_usage_event;
  // The shared update state, registered once at start-up; empty: updates read as off.
  std::shared_ptr<update::Updates> updates;
};

// What the timer window remembers between calls.
struct TimerWindowMemory {
  std::optional<PointF> pending;  // where we last put the window (logical), not yet echoed
  bool title_set = false;         // whether a title was ever set on the tray
  std::optional<std::string> title;
};

struct AppState {
  AppState(std::filesystem::path dir, Database database, Settings initial)
      : data_dir(std::move(dir)), db(std::move(database)), settings(std::move(initial)), focus(initial_focus_state()) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  const std::filesystem::path data_dir;  // never changes, read without a lock
  Locked<Database> db;
  Locked<Settings> settings;
  Locked<CardQueue> cards;
  Locked<FocusState> focus;
  // The scheduler's wake-up sender; empty until the scheduler starts.
  Locked<std::unique_ptr<WakeSender>> wake_sender;
  // The desktop's do-not-disturb switch; empty (unsupported) unless start-up set one.
  Locked<std::shared_ptr<DndSwitch>> dnd_switch;
  // Whether the system do-not-disturb switch was turned on by us (cleared at exit).
  std::atomic<bool> dnd_active{false};
  Locked<TimerWindowMemory> timer_window;
  // Serialises every read-modify-write of the usage state file.
  std::mutex usage_mu;

  AppServices services;
};

// The application handle: what event handlers, commands and worker threads are given.
// Everything it refers to lives until the process ends (it exits with _exit after the
// exit clean-up, so no worker ever sees these destroyed).
struct App {
  AppState& st;
  Shell& shell;
  Clock& clock;
};

// An independent copy of every settings field.
Settings clone_settings(const Settings& s);
// The one way components read the settings: a copy taken under the lock.
Settings settings_snapshot(AppState& st);

// Ends the scheduler's wait; does nothing before the scheduler has started.
void wake_scheduler(AppState& st);
// Tells every window that reminders, categories, history or settings changed.
void emit_data_changed(const App& app);
// emit_data_changed, then the scheduler wake-up: what every change made on the person's
// behalf (a command, a card's button) ends with, the database lock already released.
void announce_data_change(const App& app);

// Sends the usage event when the usage service is plugged in.
void track_usage(const AppState& st, std::string_view name, std::string_view detail = {});

// Process-wide cells beside AppState.

// The data folder, set once at start-up so code that cannot reach AppState (the crash
// hook, the exit handler) still knows it. Returns false when it was already set.
bool set_crash_dir(const std::filesystem::path& dir);
// Empty until set.
std::filesystem::path crash_dir();

}  // namespace ilvane
