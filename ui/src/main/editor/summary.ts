import { duration, parseLocalDate, shortDate, timeOfText, weekdayNames } from "../../shared/format";
import type { Reminder } from "../../shared/records";
import { DEFAULT_INTERVAL, type WorkingSettings } from "./model";

// The fields a schedule summary reads; a stored reminder and the editor's form both have them.
type Schedule = Pick<
  Reminder,
  "recurrenceType" | "scheduledDate" | "scheduledTimes" | "recurrenceDays" | "intervalMinutes" | "windowStart" | "windowEnd"
>;

function timesText(times: readonly string[]): string {
  const shown = times.filter((t) => t !== "").map(timeOfText);
  if (shown.length === 0) return "no time set";
  if (shown.length <= 3) return shown.join(", ");
  return `${shown.slice(0, 2).join(", ")} +${shown.length - 2} more`;
}

// "every day", "weekdays", "weekends" (unless asked not to say it) or the days by name.
export function daysText(days: readonly number[], weekends = true): string {
  const sorted = [...new Set(days)].sort((a, b) => a - b);
  const key = sorted.join(",");
  if (key === "0,1,2,3,4,5,6") return "every day";
  if (key === "0,1,2,3,4") return "weekdays";
  if (weekends && key === "5,6") return "weekends";
  return sorted.map((d) => weekdayNames[d] ?? "").join(", ");
}

function upperFirst(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// One line that says when a reminder rings.
export function summaryLine(r: Schedule, s: WorkingSettings): string {
  const times = timesText(r.scheduledTimes);
  switch (r.recurrenceType) {
    case "once": {
      const date = r.scheduledDate ? parseLocalDate(r.scheduledDate) : null;
      return `Once · ${date ? shortDate(date) : "No date"} · ${times}`;
    }
    case "daily":
      return `Daily · ${times}`;
    case "weekly":
      return upperFirst(`${daysText(r.recurrenceDays)} · ${times}`);
    default: {
      const every = `Every ${duration(r.intervalMinutes ?? DEFAULT_INTERVAL)}`;
      if (r.windowStart && r.windowEnd) {
        const days = r.recurrenceDays.length > 0 ? `, ${daysText(r.recurrenceDays)}` : "";
        return `${every} · ${timeOfText(r.windowStart)}–${timeOfText(r.windowEnd)}${days}`;
      }
      if (s.workingEnabled) {
        const days = daysText(r.recurrenceDays.length > 0 ? r.recurrenceDays : s.workingDays);
        return `${every} · working hours (${timeOfText(s.workingStart)}–${timeOfText(s.workingEnd)}, ${days})`;
      }
      return `${every} · ${timeOfText("08:00")}–${timeOfText("20:00")}`;
    }
  }
}
