import { addDays, toMinutes } from "./clock";
import type { EditorForm, QuietSettings } from "./model";

// Whether a time of day lies in quiet hours. Equal ends mean no quiet hours at all; a
// start after the end is a window that wraps past midnight.
export function inQuietHours(hhmm: string, s: QuietSettings): boolean {
  if (!s.quietEnabled) return false;
  const t = toMinutes(hhmm);
  const start = toMinutes(s.quietStart);
  const end = toMinutes(s.quietEnd);
  if (t === null || start === null || end === null || start === end) return false;
  return start < end ? t >= start && t < end : t >= start || t < end;
}

// The form's times that would fall silent (interval reminders ring on their own grid and
// are not asked about).
export function quietTimes(form: EditorForm, s: QuietSettings): string[] {
  if (form.recurrenceType === "interval") return [];
  return form.scheduledTimes.filter((t) => t !== "" && inQuietHours(t, s));
}

function sortedUnique(times: string[]): string[] {
  return [...new Set(times)].sort();
}

// "Move to {quietEnd}": every quiet time becomes the end of quiet hours. A one-time
// reminder late in the evening of a window that wraps past midnight moves to the next
// morning, not back to this morning.
export function moveOutOfQuiet(form: EditorForm, s: QuietSettings): EditorForm {
  const quiet = new Set(quietTimes(form, s));
  if (quiet.size === 0) return form;
  const start = toMinutes(s.quietStart)!;
  const end = toMinutes(s.quietEnd)!;
  const times = sortedUnique(form.scheduledTimes.map((t) => (quiet.has(t) ? s.quietEnd : t)));
  let scheduledDate = form.scheduledDate;
  if (form.recurrenceType === "once" && scheduledDate && start > end) {
    const movedLate = [...quiet].some((t) => toMinutes(t)! >= start);
    if (movedLate) scheduledDate = addDays(scheduledDate, 1);
  }
  return { ...form, scheduledTimes: times, scheduledDate, ringInQuiet: false };
}
