// The calendar view: the 42 days shown for a month, the order and look of a day's items,
// and moving the selection with the arrow keys.

import type { AgendaItem } from "../../../shared/records";
import { addDays, isoDate } from "../../editor/clock";

export const GRID_DAYS = 42;

type CalendarItem = Pick<AgendaItem, "reminderId" | "kind" | "at" | "status" | "doneCount">;

// The Monday on or before the first of the month (month 0-based).
export function gridStart(year: number, month: number): string {
  const first = new Date(year, month, 1, 12);
  const back = (first.getDay() + 6) % 7; // 0 = Monday
  first.setDate(first.getDate() - back);
  return isoDate(first);
}

export function gridDays(year: number, month: number): string[] {
  const start = gridStart(year, month);
  return Array.from({ length: GRID_DAYS }, (_, i) => addDays(start, i));
}

// Single occurrences first, interval reminders last, each by time.
export function sortDayItems<T extends CalendarItem>(items: readonly T[]): T[] {
  return [...items].sort((a, b) => {
    const ka = a.kind === "interval" ? 1 : 0;
    const kb = b.kind === "interval" ? 1 : 0;
    return ka - kb || a.at - b.at;
  });
}

interface Dots {
  ids: number[];
  more: number;
}

// Up to three dots for the day's distinct reminders, one-time reminders first; the rest
// are counted for "+n".
export function dayDots(items: readonly CalendarItem[], isOnce: (reminderId: number) => boolean): Dots {
  const seen: number[] = [];
  for (const item of items) if (!seen.includes(item.reminderId)) seen.push(item.reminderId);
  const once = seen.filter((id) => isOnce(id));
  const rest = seen.filter((id) => !isOnce(id));
  const ordered = [...once, ...rest];
  return { ids: ordered.slice(0, 3), more: Math.max(0, ordered.length - 3) };
}

const PILLS: Record<string, string> = {
  done: "Done",
  dismissed: "Dismissed",
  missed: "Missed",
  passed: "Missed",
  snoozed: "Snoozed",
  suppressed: "Skipped",
  shown: "On screen",
  queued: "On screen",
};

// The pill word of an item; interval reminders only ever show "Snoozed".
export function pillWord(item: CalendarItem): string | null {
  if (item.kind === "interval") return item.status === "snoozed" ? PILLS.snoozed : null;
  return PILLS[item.status] ?? null;
}

export function isItemFinished(item: CalendarItem, pastDay: boolean): boolean {
  if (pastDay) return true;
  if (item.kind === "interval") return item.status === "passed";
  return item.status in PILLS && item.status !== "snoozed";
}

// The item carrying the "Next" pill: the first upcoming one of the day, or -1.
export function nextItemIndex(sorted: readonly CalendarItem[]): number {
  let best = -1;
  sorted.forEach((item, i) => {
    if (item.status === "upcoming" && (best === -1 || item.at < sorted[best].at)) best = i;
  });
  return best;
}

// Done count for the day line: interval reminders count each done occurrence, single
// items one each.
export function doneOnDay(items: readonly CalendarItem[]): number {
  return items.reduce((n, item) => n + (item.kind === "interval" ? item.doneCount : item.status === "done" ? 1 : 0), 0);
}

const MOVES: Record<string, number> = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 };

// The day an arrow key moves the selection to, or null for other keys.
export function arrowMove(selected: string, key: string): string | null {
  const step = MOVES[key];
  return step === undefined ? null : addDays(selected, step);
}

export function countWord(n: number): string {
  return n === 1 ? "1 reminder" : `${n} reminders`;
}
