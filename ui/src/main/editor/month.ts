// The month grid of the date picker: six weeks from the Monday on or before the first.
import { addDays, isoDate, parseIsoDate, weekdayIndex } from "./clock";

interface MonthView {
  year: number;
  // 1 to 12
  month: number;
}

export function monthOf(iso: string): MonthView {
  const p = parseIsoDate(iso)!;
  return { year: p.y, month: p.m };
}

export function shiftMonth(v: MonthView, by: number): MonthView {
  const d = new Date(v.year, v.month - 1 + by, 1, 12);
  return { year: d.getFullYear(), month: d.getMonth() + 1 };
}

export function monthDays(v: MonthView): string[] {
  const first = isoDate(new Date(v.year, v.month - 1, 1, 12));
  const start = addDays(first, -weekdayIndex(first));
  return Array.from({ length: 42 }, (_, i) => addDays(start, i));
}

// The day an arrow key moves to: a day or a week, never before today.
export function moveDay(iso: string, key: string, today: string): string {
  const step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 }[key] ?? 0;
  const next = addDays(iso, step);
  return next < today ? iso : next;
}

export function isCurrentMonth(v: MonthView, today: string): boolean {
  const t = monthOf(today);
  return t.year === v.year && t.month === v.month;
}
