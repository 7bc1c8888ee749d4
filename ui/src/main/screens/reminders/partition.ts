// Which reminders the screen shows, and in which of its three groups.
import type { Reminder } from "../../../shared/records";
import type { TypeFilter } from "../../app-routes";

type ListedReminder = Pick<
  Reminder,
  "title" | "description" | "categoryId" | "recurrenceType" | "enabled" | "nextFireAt" | "lastFiredAt"
>;


function matchesSearch(text: string, search: string): boolean {
  const needle = search.trim().toLowerCase();
  return needle === "" || text.toLowerCase().includes(needle);
}

export function matchesFilter(r: ListedReminder, filter: TypeFilter, search: string): boolean {
  if (filter !== "all" && r.categoryId !== filter) return false;
  return matchesSearch(r.title, search) || matchesSearch(r.description, search);
}

export function isPastOnce(r: ListedReminder): boolean {
  return r.recurrenceType === "once" && r.nextFireAt == null && r.lastFiredAt != null;
}

interface Partition<R> {
  past: R[];
  on: R[];
  resting: R[];
}

export function partition<R extends ListedReminder>(reminders: readonly R[]): Partition<R> {
  const past: R[] = [];
  const on: R[] = [];
  const resting: R[] = [];
  for (const r of reminders) {
    if (isPastOnce(r)) past.push(r);
    else if (r.enabled) on.push(r);
    else resting.push(r);
  }
  past.sort((a, b) => (b.lastFiredAt as number) - (a.lastFiredAt as number));
  // Array.prototype.sort is stable, so reminders due together keep the store's order.
  on.sort((a, b) => {
    if (a.nextFireAt == null) return b.nextFireAt == null ? 0 : 1;
    if (b.nextFireAt == null) return -1;
    return a.nextFireAt - b.nextFireAt;
  });
  return { past, on, resting };
}

// The header's second line.
export function headerCounts(on: number, resting: number): string {
  if (on === 0) return "None on right now";
  return resting > 0 ? `${on} on, ${resting} resting` : `${on} on`;
}

export const PAST_SHOWN = 5;
