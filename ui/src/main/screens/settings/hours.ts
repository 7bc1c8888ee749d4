// Working and quiet hours as edited on the Schedule section.
import type { Settings } from "../../../shared/records";

export const endBeforeStart = "End time must be after the start time.";

type WorkingEdit =
  | { kind: "store"; patch: Pick<Settings, "workingStart" | "workingEnd"> }
  | { kind: "invalid" }
  | { kind: "ignore" };

// Both fields keep what was typed; the pair is stored only when it makes a day that
// starts before it ends. A field being emptied is a moment in typing, not a choice.
export function workingEdit(start: string, end: string, stored: Pick<Settings, "workingStart" | "workingEnd">): WorkingEdit {
  if (start === "" || end === "") return { kind: "ignore" };
  if (!(start < end)) return { kind: "invalid" };
  if (start === stored.workingStart && end === stored.workingEnd) return { kind: "ignore" };
  return { kind: "store", patch: { workingStart: start, workingEnd: end } };
}

// The working days after a press on one chip; null when that would leave no day.
export function toggledDays(days: readonly number[], day: number): number[] | null {
  const next = days.includes(day) ? days.filter((d) => d !== day) : [...days, day].sort((a, b) => a - b);
  return next.length === 0 ? null : next;
}

export function quietHint(start: string, end: string): string | null {
  return start === end ? "Start and end are the same, so quiet hours never apply." : null;
}
