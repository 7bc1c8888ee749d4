/*
 * Runs the focus timer as a small state machine: starting a phase stores its end time, pausing
 * turns that into remaining time, and resuming sets a new end. When the end has passed, completion
 * puts the timer to rest, picks the next phase, records a session and queues a card. The state
 * sits behind the focus lock; each change is made under it and broadcast after it is released.
 * Settings are read before that lock is taken.
 */
#include "focus/focus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/delivery_store.h"
#include "notify/cards.h"
#include "platform/clock.h"
#include "platform/event_names.h"
#include "platform/log.h"
#include "platform/shell.h"
#include "state/app_state.h"
#include "util/saturating.h"

namespace ilvane {

namespace {

constexpr int64_t kMinuteMs = 60000;

int64_t clamp_minutes(int64_t m) { return std::clamp<int64_t>(m, 1, 240); }

bool is_phase_name(std::string_view name) { return name == "focus" || name == "short_break" || name == "long_break"; }

// The card that tells the person a phase has ended, and what its button does.
NotifyItem completion_card(const App& app, std::string_view ended, std::string_view next, bool auto_started,
                           int64_t next_minutes) {
  NotifyItem card;
  card.key = "focus-" + std::to_string(now_millis(app));
  card.kind = "focus";
  card.categoryName = "Focus";
  card.gradientId = "lilac";
  card.scheduledAt = app.clock.now_seconds();
  card.canSnooze = false;
  card.canDismiss = true;
  const std::string minutes = std::to_string(next_minutes);
  if (ended == "focus") {
    card.title = "Focus session complete ✨";
    card.icon = "target";
    if (auto_started) {
      card.body = "Nice work. Your " + minutes + " minute break has started.";
      card.primary = CardButton{"OK", "done"};
    } else {
      card.body = "Nice work. Take a " + minutes + " minute break.";
      // The button's action carries the phase to start, for example "focus:long_break".
      card.primary = CardButton{"Start break", "focus:" + std::string(next)};
    }
  } else {
    card.title = "Break's over";
    card.body = "Ready for another focus session?";
    card.icon = "coffee";
    card.primary = CardButton{"Start focus", "focus:focus"};
  }
  return card;
}

}  // namespace

int64_t now_millis(const App& app) { return app.clock.wall_millis(); }

int64_t phase_minutes(const Settings& settings, std::string_view phase) {
  if (phase == "long_break") return clamp_minutes(settings.longBreakMinutes);
  if (phase == "short_break") return clamp_minutes(settings.shortBreakMinutes);
  return clamp_minutes(settings.focusMinutes);
}

int64_t phase_minutes(AppState& st, std::string_view phase) { return phase_minutes(settings_snapshot(st), phase); }

FocusState focus_snapshot(AppState& st) {
  // The settings copy is taken first: the focus lock is never held with another.
  const Settings settings = settings_snapshot(st);
  FocusState copy = *st.focus.lock();
  if (copy.phase == "idle") {
    // The stored durations may still belong to the phase that ended; only this copy is changed. A
    // 25 minute phase on offer shows 1,500,000 ms.
    copy.durationMs = copy.remainingMs = phase_minutes(settings, copy.nextPhase) * kMinuteMs;
  }
  return copy;
}

std::string_view break_after_focus(int64_t completed_in_cycle, int64_t long_break_every) {
  // The clamp also rules out a remainder by zero. With 4, the third completed phase gives a short
  // break (3 % 4 = 3) and the fourth a long one (4 % 4 = 0). A count of 0 would give a long break,
  // so the caller adds the finished phase first.
  const int64_t every = std::clamp<int64_t>(long_break_every, 2, 12);
  return completed_in_cycle % every == 0 ? "long_break" : "short_break";
}

void start_focus_phase(const App& app, std::string_view name, std::optional<int64_t> minutes) {
  const std::string phase(is_phase_name(name) ? name : "focus");
  // Worked out before the focus lock is taken, because phase_minutes reads the settings under
  // their own lock.
  const int64_t length = minutes ? clamp_minutes(*minutes) : phase_minutes(app.st, phase);
  {
    auto f = app.st.focus.lock();
    const int64_t now = now_millis(app);
    f->phase = phase;
    f->running = true;
    f->durationMs = f->remainingMs = length * kMinuteMs;
    f->startedAt = now;
    f->endsAt = add_saturating(now, f->durationMs);
  }
  if (phase == "focus") track_usage(app.st, "focus_started", "");
  broadcast_focus_state(app);
}

void broadcast_focus_state(const App& app) {
  // The lock lasts only for this statement. The hooks below must run without it, since
  // sync_do_not_disturb takes the focus lock itself. A hook that is not set is skipped.
  const FocusState copy = *app.st.focus.lock();
  (void)app.shell.emit(kFocusChangedEvent, write_focus_state_json(copy));
  wake_scheduler(app.st);
  if (app.st.services.sync_timer_window) app.st.services.sync_timer_window();
  if (app.st.services.sync_do_not_disturb) app.st.services.sync_do_not_disturb();
}

void pause_focus(const App& app) {
  {
    auto f = app.st.focus.lock();
    if (f->running && f->endsAt) {
      // With the end at 100,000 and now at 40,000, 60,000 ms remain. A pause after the end has
      // passed but before completion stores 0, so resuming makes the phase due at once.
      f->remainingMs = std::max<int64_t>(sub_saturating(*f->endsAt, now_millis(app)), 0);
      f->running = false;
      f->endsAt.reset();
    }
  }
  broadcast_focus_state(app);
}

void resume_focus(const App& app) {
  {
    auto f = app.st.focus.lock();
    if (!f->running && f->phase != "idle") {
      f->running = true;
      // Only the end is recalculated; startedAt stays, so the recorded session spans the pause as
      // well.
      f->endsAt = add_saturating(now_millis(app), f->remainingMs);
    }
  }
  broadcast_focus_state(app);
}

void reset_focus(const App& app) {
  const int64_t length = phase_minutes(app.st, "focus") * kMinuteMs;
  {
    auto f = app.st.focus.lock();
    FocusState fresh = initial_focus_state();
    // The count survives a reset, so giving up a phase does not restart the way to the long break.
    // No session is recorded here.
    fresh.completedInCycle = f->completedInCycle;
    fresh.durationMs = fresh.remainingMs = length;
    *f = fresh;
  }
  broadcast_focus_state(app);
}

bool complete_due_focus_phase(const App& app) {
  const Settings settings = settings_snapshot(app.st);
  FocusState old;
  std::string next;
  {
    auto f = app.st.focus.lock();
    // The check and the change to idle share one lock, so of two callers arriving together only
    // one completes the phase. A paused phase has no end and is never due.
    if (!f->running || !f->endsAt || *f->endsAt > now_millis(app)) return false;
    // The rest of the method works from this copy, because the shared state may change once the
    // lock is released.
    old = *f;
    f->running = false;
    f->endsAt.reset();
    f->phase = "idle";
    if (old.phase == "focus") {
      f->completedInCycle += 1;
      f->nextPhase = std::string(break_after_focus(f->completedInCycle, settings.longBreakEvery));
    } else {
      f->nextPhase = "focus";
    }
    next = f->nextPhase;
  }
  const bool ended_focus = old.phase == "focus";
  if (ended_focus) track_usage(app.st, "focus_finished", "");

  const int64_t now_seconds = app.clock.now_seconds();
  {
    auto db = app.st.db.lock();
    FocusSession session;
    session.kind = old.phase;
    // The session table gets seconds while the timer keeps milliseconds. The end is the moment
    // completion was noticed, which can be later than the planned end.
    session.startedAt = old.startedAt.value_or(now_millis(app)) / 1000;
    session.endedAt = now_seconds;
    session.plannedMinutes = old.durationMs / kMinuteMs;
    session.completed = true;
    // A lost session row only thins the statistics; the timer goes on regardless.
    log_if_failed("focus session", insert_focus_session(db->get(), session));
  }

  // Only a break can start by itself; after a break the person has to start the next focus phase.
  const bool auto_start = ended_focus && settings.autoStartBreaks;
  NotifyItem card = completion_card(app, old.phase, next, auto_start, phase_minutes(settings, next));
  if (auto_start) {
    // This call broadcasts by itself, so the other branch is the only one that needs its own
    // broadcast. The card is queued after either, once the new state is in place.
    start_focus_phase(app, next, std::nullopt);
  } else {
    broadcast_focus_state(app);
  }
  std::vector<NotifyItem> cards;
  cards.push_back(std::move(card));
  enqueue_cards(app, std::move(cards));
  emit_data_changed(app);
  return true;
}

}  // namespace ilvane
