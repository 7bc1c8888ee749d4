import { addDays, atLocal, fromMinutes, isoDate, minutesOfDay, toMinutes } from "./clock";
import type { ScheduleSettings } from "./model";
import { inQuietHours } from "./quiet";

interface Slot {
  date: string;
  time: string;
}

const LEAD_MS = 15 * 60_000;
const HALF_HOUR_MS = 30 * 60_000;
const LATEST_TODAY = 22 * 60 + 30;

// Where a new reminder lands when the person has not said: a quarter of an hour from now,
// rounded up to the half hour; too late today, or inside quiet hours, it moves to the start
// of tomorrow's working day.
export function defaultSlot(now: Date, s: ScheduleSettings): Slot {
  const today = isoDate(now);
  const at = new Date(now.getTime() + LEAD_MS);
  const intoHalf = (at.getMinutes() % 30) * 60_000 + at.getSeconds() * 1000 + at.getMilliseconds();
  if (intoHalf > 0) at.setTime(at.getTime() - intoHalf + HALF_HOUR_MS);
  const time = fromMinutes(minutesOfDay(at));
  if (isoDate(at) !== today || minutesOfDay(at) > LATEST_TODAY || inQuietHours(time, s)) {
    return { date: addDays(today, 1), time: s.workingEnabled ? s.workingStart : "09:00" };
  }
  return { date: today, time };
}

// A slot for a time the person named: today when that is still a quarter of an hour away,
// else whatever today still offers, else the same time tomorrow.
export function slotForTime(hhmm: string, now: Date, s: ScheduleSettings): Slot {
  const today = isoDate(now);
  const minutes = toMinutes(hhmm);
  if (minutes !== null) {
    const at = atLocal(today, minutes)!;
    if (at.getTime() - now.getTime() >= LEAD_MS) return { date: today, time: hhmm };
  }
  const fallback = defaultSlot(now, s);
  if (fallback.date === today || minutes === null) return fallback;
  return { date: addDays(today, 1), time: hhmm };
}

// "Another Time": three hours after the last one, round the clock.
export function anotherTime(times: string[]): string {
  const last = toMinutes(times[times.length - 1]);
  return last === null ? "09:00" : fromMinutes(last + 180);
}
