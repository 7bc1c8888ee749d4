#include "scheduler/scheduler.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/category_store.h"
#include "db/database.h"
#include "db/delivery_store.h"
#include "db/history_store.h"
#include "db/reminder_store.h"
#include "engine/quiet_hold.h"
#include "engine/reschedule.h"
#include "focus/focus.h"
#include "notify/cards.h"
#include "notify/popup.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/shell.h"
#include "platform/wake.h"
#include "schedule/slots.h"
#include "state/app_state.h"
#include "time/local_time.h"
#include "util/saturating.h"

namespace ilvane {

namespace {

constexpr int64_t kClockJumpLimit = 90;
constexpr int64_t kOnceLatenessLimit = 86400;
constexpr int64_t kRepeatingLatenessLimit = 600;
constexpr int64_t kRecoveryAgeLimit = 86400;
constexpr int64_t kRecoveryFreshLimit = 7201;
constexpr int64_t kDueRetryWaitMs = 250;
constexpr int64_t kWakeMarginMs = 50;
constexpr int64_t kLongestWaitMs = 30000;

// What the pass's failures are logged under.
constexpr std::string_view kLogWhere = "scheduler error";

int32_t local_offset(int64_t wall) {
  auto moment = local_from_timestamp(Instant(wall));
  return moment ? moment->offset : 0;
}

// The enabled reminders that rows name, with the categories, read at once: left-over or
// snoozed rows can number thousands, and neither changes while a pass holds the lock.
class LiveReminders {
 public:
  static Result<LiveReminders> of(sqlite3* db, const std::vector<HistoryEntry>& rows) {
    std::vector<int64_t> ids;
    for (const HistoryEntry& row : rows)
      if (row.reminderId) ids.push_back(*row.reminderId);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    auto found = reminders_by_id(db, ids);
    if (!found) return std::move(found).take_error();
    auto categories = db_list_categories(db);
    if (!categories) return std::move(categories).take_error();
    LiveReminders live;
    live.by_id_ = std::move(*found);
    for (Category& c : *categories) live.categories_.emplace(c.id, std::move(c));
    return live;
  }
  // None when the row has no reminder, or it is gone or off.
  const Reminder* of_row(const HistoryEntry& row) const {
    if (!row.reminderId) return nullptr;
    auto it = by_id_.find(*row.reminderId);
    return it != by_id_.end() && it->second.enabled ? &it->second : nullptr;
  }
  // What build_card makes, without reading the categories again for each card.
  PendingCard card(const HistoryEntry& row, const Reminder& r, int64_t default_snooze, int64_t now) const {
    std::optional<Category> category;
    if (r.categoryId)
      if (auto it = categories_.find(*r.categoryId); it != categories_.end()) category = it->second;
    return card_of(row, r, category, default_snooze, now);
  }

 private:
  std::unordered_map<int64_t, Reminder> by_id_;
  std::unordered_map<int64_t, Category> categories_;
};

HistoryStatus status_for(const Reminder& r, int64_t late, bool held, const Settings& s, int64_t now) {
  if (r.recurrenceType == "once") return late > kOnceLatenessLimit ? HistoryStatus::Missed : HistoryStatus::Queued;
  if (late > kRepeatingLatenessLimit) return HistoryStatus::Missed;
  if (!held) return HistoryStatus::Queued;
  if (!r.ringInQuiet) return HistoryStatus::Suppressed;
  const bool paused = s.pausedUntil && *s.pausedUntil > now;
  return paused ? HistoryStatus::Suppressed : HistoryStatus::Queued;
}

Status collect_left_over(sqlite3* db, const Settings& s, int64_t now, std::vector<PendingCard>& pending) {
  auto rows = open_history_rows(db);
  if (!rows) return std::move(rows).take_error();
  if (rows->empty()) return {};
  auto live = LiveReminders::of(db, *rows);
  if (!live) return std::move(live).take_error();
  auto requeue = HistoryRequeue::prepare(db);
  if (!requeue) return std::move(requeue).take_error();
  for (const HistoryEntry& row : *rows) {
    const int64_t age = now - row.scheduledAt;
    const Reminder* r = live->of_row(row);
    const bool keep = r && age <= kRecoveryAgeLimit &&
                      (r->recurrenceType == "once" || age < kRecoveryFreshLimit || row.snoozeCount != 0);
    if (!keep) {
      if (auto done = set_history_status(db, row.id, HistoryStatus::Missed, now); !done) return done;
      continue;
    }
    if (auto done = requeue->row(row.id); !done) return done;
    pending.push_back(live->card(row, *r, s.defaultSnooze, now));
  }
  return {};
}

// Steps 3 to 6 of a pass, under the database lock: due reminders, then snoozes that
// ran out. Returns the pending cards of the rows to show.
Result<std::vector<PendingCard>> record_due(sqlite3* db, const Settings& s, Instant now) {
  const int64_t now_s = now.seconds;
  if (auto filled = fill_next_fire_times(db, s, now_s); !filled) return std::move(filled).take_error();
  const bool held = quiet_or_paused(s, now).held;

  std::vector<PendingCard> pending;
  auto due = due_reminders(db, now_s);
  if (!due) return std::move(due).take_error();
  for (const Reminder& r : *due) {
    const int64_t scheduled = *r.nextFireAt;
    const int64_t late = now_s - scheduled;
    std::optional<int64_t> next;
    if (r.recurrenceType == "once") {
      // Walks on through the remaining times of its date; slept-through times still count.
      const Instant from = local_from_timestamp(Instant(scheduled)) ? Instant(scheduled) : now;
      next = next_occurrence(r, s, from);
    } else {
      // Occurrences slept through are not made up for.
      next = next_occurrence(r, s, now);
    }
    const HistoryStatus status = status_for(r, late, held, s, now_s);
    auto id = insert_history(db, r, scheduled, status);
    if (!id) return std::move(id).take_error();
    if (status == HistoryStatus::Queued && *id) {
      auto row = get_history_row(db, **id);
      if (!row) return std::move(row).take_error();
      if (*row) {
        auto card = build_card(db, **row, r, s.defaultSnooze, now_s);
        if (!card) return std::move(card).take_error();
        pending.push_back(std::move(*card));
      }
    }
    if (auto set = set_fire_times(db, r.id, scheduled, next); !set) return std::move(set).take_error();
  }

  auto snoozed = ended_snoozes(db, now_s);
  if (!snoozed) return std::move(snoozed).take_error();
  if (snoozed->empty()) return pending;
  auto live = LiveReminders::of(db, *snoozed);
  if (!live) return std::move(live).take_error();
  auto requeue = HistoryRequeue::prepare(db);
  if (!requeue) return std::move(requeue).take_error();
  for (const HistoryEntry& row : *snoozed) {
    const Reminder* r = live->of_row(row);
    if (!r) {
      if (auto done = set_history_status(db, row.id, HistoryStatus::Dismissed, now_s); !done) {
        return std::move(done).take_error();
      }
      continue;
    }
    if (auto done = requeue->row(row.id); !done) return std::move(done).take_error();
    pending.push_back(live->card(row, *r, s.defaultSnooze, now_s));
  }
  return pending;
}

// After a wall-clock jump or an offset change every fire time is recomputed. On an
// offset change (a daylight-saving change or a new zone) a reminder that is already
// due keeps its time: the pass that wakes at the change instant must still fire what
// was due there, once, instead of moving it to the next day.
void recompute_fire_times(sqlite3* db, const Settings& s, int64_t now, bool keep_due) {
  std::vector<std::pair<int64_t, int64_t>> due;
  if (keep_due) due = due_fire_times(db, now);
  log_if_failed(kLogWhere, reschedule_all(db, s, now));
  for (const auto& [id, at] : due) log_if_failed(kLogWhere, restore_fire_time(db, id, at));
}

std::optional<int64_t> next_due_millis(sqlite3* db) {
  auto next = next_due_instant(db);
  if (!next || !*next) return std::nullopt;
  const int64_t t = **next;
  // Fire times are far inside the range where seconds fit as milliseconds; a value
  // that does not is treated as no candidate rather than overflowing.
  if (t > INT64_MAX / 1000 || t < INT64_MIN / 1000) return std::nullopt;
  return t * 1000;
}

void scheduler_loop(const App& app, WakeReceiver receiver) {
  PassBases bases{};
  try {
    bases = take_pass_bases(app);
  } catch (...) {
    // The first pass then sees a clock change and recomputes fire times: harmless.
  }
  for (;;) {
    int64_t wait = kLongestWaitMs;
    try {
      wait = run_pass(app, bases);
    } catch (const std::exception& e) {
      log_failure(kLogWhere, e.what());
    } catch (...) {
      log_failure(kLogWhere, "unknown failure");
    }
    if (receiver.wait(wait) == WaitOutcome::Closed) return;
  }
}

}  // namespace

PassBases take_pass_bases(const App& app) {
  PassBases b;
  b.wall = app.clock.now_seconds();
  b.mono_ms = app.clock.monotonic_millis();
  b.offset = local_offset(b.wall);
  return b;
}

void recover_left_over_rows(const App& app) {
  const Settings s = settings_snapshot(app.st);
  std::vector<PendingCard> pending;
  {
    auto db = app.st.db.lock();
    const int64_t now = app.clock.now_seconds();
    if (!collect_left_over(db->get(), s, now, pending)) pending.clear();
  }
  if (!pending.empty()) enqueue_cards(app, make_reminder_cards(pending));
}

int64_t run_pass(const App& app, PassBases& bases) {
  // 1. Clock check: a wall clock that moved unlike the monotonic one, or a new UTC
  //    offset, means every fire time may be wrong.
  const int64_t wall = app.clock.now_seconds();
  const int64_t mono = app.clock.monotonic_millis();
  const int64_t mono_seconds = std::max<int64_t>((mono - bases.mono_ms) / 1000, 0);
  const int32_t offset = local_offset(wall);
  const int64_t drift = wall - (bases.wall + mono_seconds);
  const bool offset_changed = offset != bases.offset;
  if (drift > kClockJumpLimit || drift < -kClockJumpLimit || offset_changed) {
    const Settings s = settings_snapshot(app.st);
    {
      auto db = app.st.db.lock();
      recompute_fire_times(db->get(), s, wall, offset_changed);
    }
    emit_data_changed(app);
  }
  // 2.
  bases = PassBases{wall, app.clock.monotonic_millis(), offset};

  // 3 to 7. Due reminders and snoozes, recorded under one database lock.
  const Settings s = settings_snapshot(app.st);
  const Instant now = Instant::from_millis(app.clock.wall_millis());
  std::vector<PendingCard> pending;
  {
    auto db = app.st.db.lock();
    // One transaction saves a disk flush per row written. It is committed even when a
    // step fails, so the rows written before the failure stay, as they would without it.
    auto tx = Transaction::begin(db->get());
    auto recorded = record_due(db->get(), s, now);
    if (recorded) {
      pending = std::move(*recorded);
    } else {
      log_failure(kLogWhere, recorded.error());
    }
    if (tx) {
      if (auto committed = tx->commit(); !committed) {
        log_failure(kLogWhere, committed.error());
        pending.clear();
      }
    }
  }
  if (!pending.empty()) {
    enqueue_cards(app, make_reminder_cards(pending));
    emit_data_changed(app);
  }

  // 8, 9.
  complete_due_focus_phase(app);
  pump_cards(app);

  // 10. The earliest moment anything can come due.
  const int64_t now_ms = app.clock.wall_millis();
  std::optional<int64_t> candidate;
  {
    auto db = app.st.db.lock();
    candidate = next_due_millis(db->get());
  }
  auto earliest = [&candidate](int64_t t) { candidate = candidate ? std::min(*candidate, t) : t; };
  {
    auto f = app.st.focus.lock();
    if (f->running && f->endsAt) earliest(*f->endsAt);
  }
  bool waiting = false;
  {
    auto q = app.st.cards.lock();
    waiting = !q->waiting.empty();
  }
  if (waiting) {
    const Hold hold = quiet_or_paused(s, now);
    if (hold.held && hold.until <= INT64_MAX / 1000) earliest(hold.until * 1000);
  }
  // A card may come then: the pop-up's page should be ready by that moment.
  app.shell.expect_window(kNotifyWindow, candidate);
  if (!candidate) return kLongestWaitMs;
  if (*candidate <= now_ms) return kDueRetryWaitMs;
  // Differences of far-apart instants are capped before adding the margin.
  const int64_t until = sub_saturating(*candidate, now_ms);
  if (until > kLongestWaitMs) return kLongestWaitMs;
  return std::min(until + kWakeMarginMs, kLongestWaitMs);
}

Status start_scheduler(const App& app) {
  auto channel = make_wake_channel();
  if (!channel) return std::move(channel).take_error();
  {
    auto slot = app.st.wake_sender.lock();
    *slot = std::move(channel->sender);
  }
  recover_left_over_rows(app);

  // The thread is never joined: the process ends with _exit after the exit clean-up,
  // and App refers to objects that live until then.
  try {
    std::thread worker(
        [app, receiver = std::move(channel->receiver)]() mutable { scheduler_loop(app, std::move(receiver)); });
    pthread_setname_np(worker.native_handle(), "kivra-scheduler");
    worker.detach();
  } catch (const std::exception& e) {
    return err(std::string("failed to start scheduler thread: ") + e.what());
  }
  return {};
}

}  // namespace ilvane
