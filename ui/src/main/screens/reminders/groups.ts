// The list view's sections: the reminders that are on, by the local day they next ring.
import type { Reminder } from "../../../shared/records";

type GroupedReminder = Pick<Reminder, "nextFireAt" | "snoozedUntil">;

type GroupKey = "today" | "tomorrow" | "soon" | "later" | "none";

export interface DayGroup<R> {
  key: GroupKey;
  order: number;
  // Days from today (0 for today, earlier days and unscheduled ones), for the subtitle.
  days: number;
  items: R[];
}

// Local calendar days from a to b. Midnights are rounded so a 23- or 25-hour day still
// counts as one.
function daysBetween(a: Date, b: Date): number {
  const ma = new Date(a.getFullYear(), a.getMonth(), a.getDate()).getTime();
  const mb = new Date(b.getFullYear(), b.getMonth(), b.getDate()).getTime();
  return Math.round((mb - ma) / 86_400_000);
}

function keyOf(days: number): { key: GroupKey; order: number } {
  if (days <= 0) return { key: "today", order: 0 };
  if (days === 1) return { key: "tomorrow", order: 1 };
  if (days <= 6) return { key: "soon", order: days };
  return { key: "later", order: 100 };
}

export function groupByDay<R extends GroupedReminder>(reminders: readonly R[], now: Date): DayGroup<R>[] {
  const groups = new Map<string, DayGroup<R>>();
  for (const r of reminders) {
    const at = r.snoozedUntil ?? r.nextFireAt;
    let group: { key: GroupKey; order: number; days: number };
    if (at == null) group = { key: "none", order: Number.POSITIVE_INFINITY, days: 0 };
    else {
      const days = daysBetween(now, new Date(at * 1000));
      group = { ...keyOf(days), days: Math.max(0, days) };
    }
    const id = group.key === "soon" ? `soon-${group.days}` : group.key;
    let g = groups.get(id);
    if (!g) {
      g = { ...group, items: [] };
      groups.set(id, g);
    }
    g.items.push(r);
  }
  return [...groups.values()].sort((a, b) => a.order - b.order);
}
