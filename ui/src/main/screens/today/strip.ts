import type { AgendaItem, Reminder } from "../../../shared/records";
import { isFinished, statusLabel } from "./status";

// The "Your day" strip: one column per agenda item. Everything here is a function of the
// agenda and the reminders so the component only measures and draws.

export const COLUMN_WIDTH = 108;
const EDGE_INSET = 8;
const EDGE_TOLERANCE = 2;
const DRAG_THRESHOLD = 5;

type StripItem = Pick<AgendaItem, "reminderId" | "kind" | "at" | "status" | "doneCount" | "totalCount" | "intervalMinutes" | "nextAt">;
type ScheduledReminder = Pick<Reminder, "id" | "enabled" | "nextFireAt">;

type ColumnLook = "done" | "skipped" | "live" | "later";

// The enabled reminder that rings soonest; ties keep the store's order.
export function nextReminder<R extends ScheduledReminder>(reminders: readonly R[]): R | null {
  let best: R | null = null;
  for (const r of reminders) {
    if (!r.enabled || r.nextFireAt == null) continue;
    if (best === null || r.nextFireAt < (best.nextFireAt as number)) best = r;
  }
  return best;
}

// Index of the first unfinished item; the agenda's length when every item is finished.
export function currentPosition(agenda: readonly { status: string }[]): number {
  const i = agenda.findIndex((item) => !isFinished(item.status));
  return i === -1 ? agenda.length : i;
}

// Index of the column marked "Next", or -1. Only the current position can be it, and only
// when it belongs to the reminder that rings next: an earlier waiting card of another
// reminder keeps the mark away.
export function nextColumn(agenda: readonly StripItem[], next: { id: number } | null): number {
  if (!next) return -1;
  const pos = currentPosition(agenda);
  const item = agenda[pos];
  if (!item || isFinished(item.status) || item.reminderId !== next.id) return -1;
  return pos;
}

export function columnLook(status: string): ColumnLook {
  if (status === "done") return "done";
  if (isFinished(status)) return "skipped";
  if (status === "shown" || status === "queued") return "live";
  return "later";
}

// The instant a column shows, or null for the dash of an interval reminder with no
// occurrence left that is no longer simply waiting.
export function columnTime(item: StripItem): number | null {
  if (item.kind !== "interval") return item.at;
  if (item.nextAt != null) return item.nextAt;
  return item.status === "upcoming" ? item.at : null;
}

// Splits a formatted time into the hour-and-minute part and a trailing day period
// ("9:05 AM" → "9:05", "AM"); a 24-hour time has no second part.
export function splitClock(text: string): [string, string] {
  const m = /^(.*\d)\s*(\D*)$/u.exec(text);
  if (!m) return [text, ""];
  return [m[1], m[2].trim()];
}

type ColumnFoot =
  | { kind: "next" }
  | { kind: "repeat"; count: string; minutes: number | null }
  | { kind: "text"; text: string };

export function columnFoot(item: StripItem, isNext: boolean): ColumnFoot {
  if (isNext) return { kind: "next" };
  if (item.kind === "interval") {
    return { kind: "repeat", count: `${item.doneCount}/${item.totalCount}`, minutes: item.intervalMinutes };
  }
  if (columnLook(item.status) === "live") return { kind: "text", text: "On screen" };
  return { kind: "text", text: statusLabel(item.status) };
}

// The strip's scroll offset that puts the column before the current position at the
// left edge, a few pixels in; columnLeft gives a column's offset inside the strip.
export function initialScroll(agenda: readonly { status: string }[], columnLeft: (index: number) => number): number {
  const target = Math.max(0, currentPosition(agenda) - 1);
  return Math.max(0, columnLeft(target) - EDGE_INSET);
}

export function edges(scrollLeft: number, clientWidth: number, scrollWidth: number): { earlier: boolean; later: boolean } {
  return {
    earlier: scrollLeft > EDGE_TOLERANCE,
    later: scrollLeft + clientWidth < scrollWidth - EDGE_TOLERANCE,
  };
}

// Pointer drag on the strip. A drag starts only once the pointer has moved more than the
// threshold, so a shaky click still opens its column; the click ending a drag is swallowed.
export class StripDrag {
  private startX = 0;
  private startScroll = 0;
  private down = false;
  private dragging = false;
  private swallow = false;

  press(x: number, scrollLeft: number): void {
    this.down = true;
    this.dragging = false;
    this.swallow = false;
    this.startX = x;
    this.startScroll = scrollLeft;
  }

  // The scroll offset to apply, or null while the pointer has not moved far enough.
  move(x: number): number | null {
    if (!this.down) return null;
    const dx = x - this.startX;
    if (!this.dragging && Math.abs(dx) > DRAG_THRESHOLD) this.dragging = true;
    return this.dragging ? this.startScroll - dx : null;
  }

  release(): void {
    if (this.down && this.dragging) this.swallow = true;
    this.down = false;
    this.dragging = false;
  }

  get isDragging(): boolean {
    return this.dragging;
  }

  // Asked by the click handler: true once for the click that ends a drag.
  takeClick(): boolean {
    const swallowed = this.swallow;
    this.swallow = false;
    return swallowed;
  }
}
