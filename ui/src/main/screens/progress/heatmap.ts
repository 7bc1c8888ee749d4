// "When you take care of yourself": done reminders of the week by day and time of day.
import { weekdayOf } from "../../../shared/format";
import type { HistoryEntry, StatsDay } from "../../../shared/records";
import { isoDate } from "../../editor/clock";

export const slots = [
  { start: 6, label: "Early" },
  { start: 9, label: "9 AM" },
  { start: 11, label: "11 AM" },
  { start: 13, label: "1 PM" },
  { start: 15, label: "3 PM" },
  { start: 17, label: "5 PM" },
  { start: 19, label: "Evening" },
] as const;

// The last slot that starts at or before the hour; the small hours count as early.
export function slotOfHour(hour: number): number {
  let slot = 0;
  slots.forEach((s, i) => {
    if (s.start <= hour) slot = i;
  });
  return slot;
}

type Shade = 0 | 1 | 2 | 3 | 4;

export function shade(count: number, highest: number): Shade {
  if (count <= 0) return 0;
  return Math.min(4, Math.ceil((count / Math.max(1, highest)) * 4)) as Shade;
}

interface HeatMap {
  columns: string[];
  // rows[slot][day]
  rows: { label: string; cells: { count: number; shade: Shade; title: string | null }[] }[];
  total: number;
  label: string;
}

export function heatMap(history: HistoryEntry[], days: StatsDay[]): HeatMap {
  const dayIndex = new Map(days.map((d, i) => [d.date, i]));
  const counts = slots.map(() => days.map(() => 0));
  let total = 0;
  for (const entry of history) {
    if (entry.status !== "done") continue;
    const at = entry.actedAt ?? entry.scheduledAt;
    const day = dayIndex.get(isoDate(new Date(at * 1000)));
    if (day === undefined) continue;
    counts[slotOfHour(new Date(at * 1000).getHours())][day] += 1;
    total += 1;
  }
  const highest = Math.max(1, ...counts.flat());
  return {
    columns: days.map((d, i) => (i === days.length - 1 ? "Today" : weekdayOf(d.date))),
    rows: slots.map((s, i) => ({
      label: s.label,
      cells: counts[i].map((count) => ({ count, shade: shade(count, highest), title: count > 0 ? `${count} done` : null })),
    })),
    total,
    label: `Done reminders this week by day and time. ${total} in total.`,
  };
}
