import { addDays, atLocal, isoDate, toMinutes, weekdayIndex } from "./clock";
import { ALL_DAYS, DEFAULT_INTERVAL, type EditorForm, type WorkingSettings } from "./model";

const SCAN_DAYS = 8;
const LAST_MINUTE = 1439;

interface ActiveWindow {
  start: number;
  // The last minute a tick may fall on: the window's end, or the end of the day when the
  // end does not come after the start, as the scheduler measures it.
  last: number;
  days: readonly number[];
}

function spanOf(start: number, end: number): { start: number; last: number } {
  return { start, last: end > start ? end : LAST_MINUTE };
}

// The window an interval reminder runs in: its own, else the working hours (with the
// working days when it lists none), else 08:00 to 20:00.
function activeWindow(form: EditorForm, s: WorkingSettings): ActiveWindow {
  const ownStart = toMinutes(form.windowStart);
  const ownEnd = toMinutes(form.windowEnd);
  const listed = form.recurrenceDays.length > 0 ? form.recurrenceDays : null;
  if (ownStart !== null && ownEnd !== null) return { ...spanOf(ownStart, ownEnd), days: listed ?? ALL_DAYS };
  if (s.workingEnabled) {
    const start = toMinutes(s.workingStart);
    const end = toMinutes(s.workingEnd);
    const span = start !== null && end !== null && start < end ? { start, last: end } : { start: 480, last: 1200 };
    return { ...span, days: listed ?? s.workingDays };
  }
  return { start: 480, last: 1200, days: listed ?? ALL_DAYS };
}

function gapOf(form: EditorForm): number {
  return Math.max(5, form.intervalMinutes ?? DEFAULT_INTERVAL);
}

function timesOf(form: EditorForm): number[] {
  return form.scheduledTimes
    .map(toMinutes)
    .filter((m): m is number => m !== null)
    .sort((a, b) => a - b);
}

function firstAfter(date: string, minutes: number[], now: Date): Date | null {
  for (const m of minutes) {
    const at = atLocal(date, m);
    if (at && at.getTime() > now.getTime()) return at;
  }
  return null;
}

// The one-time reminder's first time still ahead on its date, however far off that is.
function onceAhead(form: EditorForm, now: Date): Date | null {
  return form.scheduledDate ? firstAfter(form.scheduledDate, timesOf(form), now) : null;
}

// When the reminder would first ring, looking at today and the next seven days.
export function nextTime(form: EditorForm, s: WorkingSettings, now: Date): Date | null {
  const today = isoDate(now);
  const horizon = addDays(today, SCAN_DAYS);
  if (form.recurrenceType === "once") {
    const at = onceAhead(form, now);
    return at && isoDate(at) < horizon ? at : null;
  }
  let minutes = timesOf(form);
  let days: readonly number[] = ALL_DAYS;
  if (form.recurrenceType === "weekly") days = form.recurrenceDays;
  if (form.recurrenceType === "interval") {
    const w = activeWindow(form, s);
    const gap = gapOf(form);
    minutes = [];
    for (let m = w.start + gap; m <= w.last; m += gap) minutes.push(m);
    days = w.days;
  }
  for (let i = 0; i < SCAN_DAYS; i++) {
    const date = addDays(today, i);
    if (!days.includes(weekdayIndex(date))) continue;
    const at = firstAfter(date, minutes, now);
    if (at) return at;
  }
  return null;
}

export const PASSED = "That time has already passed. Pick a later time or another day.";
export const WINDOW_TOO_SHORT =
  "That window is shorter than the gap between reminders, so it would never appear. Widen the hours or pick a shorter gap.";
export const INTERVAL_RANGE = "Repeat every 5 to 720 minutes.";

interface Checks {
  title: boolean;
  // The sentence that blocks saving, shown under the schedule.
  schedule: string | null;
}

// What the native side would refuse, or what would never ring, found before sending.
export function checkForm(form: EditorForm, s: WorkingSettings, now: Date): Checks {
  const title = form.title.trim() !== "";
  let schedule: string | null = null;
  if (form.recurrenceType === "once") {
    if (!onceAhead(form, now)) schedule = PASSED;
  } else if (form.recurrenceType === "interval") {
    const minutes = form.intervalMinutes;
    if (minutes !== null && (!Number.isInteger(minutes) || minutes < 5 || minutes > 720)) schedule = INTERVAL_RANGE;
    else {
      const w = activeWindow(form, s);
      if (w.last - w.start < (minutes ?? DEFAULT_INTERVAL)) schedule = WINDOW_TOO_SHORT;
    }
  }
  return { title, schedule };
}
