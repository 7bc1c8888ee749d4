#include "engine/reschedule.h"

#include <optional>

#include "db/reminder_store.h"
#include "schedule/rules.h"
#include "schedule/slots.h"
#include "time/local_time.h"

namespace ilvane {

namespace {

// The instant after which the next slot is looked for. A one-time reminder walks
// through the times of its date one by one, so it searches from its last firing, or,
// before its first, from the start of the day before its date so that times already
// past still count (the scheduler then decides whether they are late).
int64_t search_base(const Reminder& r, const Settings& settings, int64_t now) {
  if (r.recurrenceType != "once") return now;
  if (r.lastFiredAt) return local_from_timestamp(Instant(*r.lastFiredAt)) ? *r.lastFiredAt : now;
  const auto rule = rule_from_reminder(r, settings);
  if (rule && rule->date) return resolve_local(rule->date->prev(), TimeOfDay{}).seconds;
  return now;
}

}  // namespace

Status fill_next_fire_times(sqlite3* db, const Settings& settings, int64_t now) {
  auto pending = reminders_without_fire_time(db);
  if (!pending) return std::move(pending).take_error();
  for (const Reminder& r : *pending) {
    const std::optional<int64_t> next = next_occurrence(r, settings, Instant(search_base(r, settings, now)));
    if (auto done = set_next_fire_time(db, r.id, next); !done) return done;
  }
  return {};
}

Status reschedule_all(sqlite3* db, const Settings& settings, int64_t now) {
  if (auto cleared = clear_next_fire_times(db); !cleared) return cleared;
  return fill_next_fire_times(db, settings, now);
}

}  // namespace ilvane
