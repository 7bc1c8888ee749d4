// Whole records for tables that care about a few of their fields, so a test's record
// is always one the program could send.
import type { AgendaItem, Reminder } from "../../../src/shared/records";

// A daily reminder at 09:00, switched on, with everything else empty.

export function reminder(id: number, patch: Partial<Reminder> = {}): Reminder {
  return {
    id,
    title: `R${id}`,
    description: "",
    categoryId: null,
    recurrenceType: "daily",
    scheduledDate: null,
    scheduledTimes: ["09:00"],
    recurrenceDays: [],
    intervalMinutes: null,
    windowStart: null,
    windowEnd: null,
    gradientId: null,
    enabled: true,
    snoozeDuration: null,
    nextFireAt: null,
    lastFiredAt: null,
    snoozedUntil: null,
    icon: null,
    ringInQuiet: false,
    createdAt: 0,
    updatedAt: 0,
    ...patch,
  };
}

// A single upcoming occurrence at instant 0, nothing done yet.
export function agendaItem(reminderId: number, patch: Partial<AgendaItem> = {}): AgendaItem {
  return {
    reminderId,
    title: `R${reminderId}`,
    categoryId: null,
    gradientId: null,
    kind: "single",
    at: 0,
    status: "upcoming",
    doneCount: 0,
    totalCount: 1,
    intervalMinutes: null,
    nextAt: null,
    icon: null,
    ...patch,
  };
}
