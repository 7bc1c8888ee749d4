// "Your favourites": the reminders marked done most often, as bars.
import type { HistoryEntry, Reminder } from "../../../shared/records";

interface Favourite {
  reminder: Reminder;
  count: number;
  // Bar width in percent of the track; short bars stay wide enough to read.
  width: number;
}

const minWidth = 18;

export function favourites(history: HistoryEntry[], reminders: Reminder[]): Favourite[] {
  const byId = new Map(reminders.map((r) => [r.id, r]));
  const counts = new Map<number, number>();
  for (const entry of history) {
    if (entry.status !== "done" || entry.reminderId === null || !byId.has(entry.reminderId)) continue;
    counts.set(entry.reminderId, (counts.get(entry.reminderId) ?? 0) + 1);
  }
  // Equal counts keep the order of the history: the one done most recently first.
  const top = [...counts].sort((a, b) => b[1] - a[1]).slice(0, 5);
  const highest = top[0]?.[1] ?? 1;
  return top.map(([id, count]) => ({
    reminder: byId.get(id)!,
    count,
    width: Math.max(minWidth, (count / highest) * 100),
  }));
}
