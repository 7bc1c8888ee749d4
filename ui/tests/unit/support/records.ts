// A whole Reminder record for tables that care about a few of its fields: a daily
// reminder at 09:00, switched on, with everything else empty.
import type { Reminder } from "../../../src/shared/records";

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
