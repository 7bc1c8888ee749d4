/*
 * Builds fixed records whose values are chosen to be told apart, not to make sense together: the
 * interval reminder also has a date, times and days. A member added to a record must be set here
 * too, or the comparisons cannot notice its loss.
 */
#include "record_samples.h"

namespace ilvane::testing {

Reminder full_reminder() {
  Reminder r;
  r.id = 41;
  // The quotes make writers prove that they escape text.
  r.title = "Stretch \"gently\"";
  r.description = "Shoulders, then the back";
  r.categoryId = 3;
  r.recurrenceType = "interval";
  r.scheduledDate = "2026-11-20";
  r.scheduledTimes = {"08:00", "17:45"};
  r.recurrenceDays = {0, 6};
  r.intervalMinutes = 45;
  r.windowStart = "09:00";
  r.windowEnd = "18:00";
  r.gradientId = "sunset";
  r.enabled = true;
  r.snoozeDuration = 15;
  r.nextFireAt = 1795176000;
  r.lastFiredAt = 1795172400;
  r.snoozedUntil = 1795173000;
  r.icon = "leaf";
  r.ringInQuiet = true;
  r.createdAt = 1795000000;
  r.updatedAt = 1795100000;
  return r;
}

Category full_category() { return Category{3, "Movement", "walk", "sunset", true, 2}; }

HistoryEntry full_history_entry() {
  HistoryEntry h;
  h.id = 7;
  h.reminderId = 41;
  h.title = "Stretch";
  h.scheduledAt = 1795172400;
  h.displayedAt = 1795172401;
  h.actedAt = 1795172460;
  h.snoozedUntil = 1795173000;
  h.snoozeCount = 2;
  h.status = "done";
  return h;
}

// Filled by position, so the member order matters.
FocusSession full_focus_session() { return FocusSession{5, "long_break", 1795172400, 1795173300, 15, true}; }

}  // namespace ilvane::testing
