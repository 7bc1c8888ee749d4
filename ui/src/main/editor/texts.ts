// The editor's sentences that depend on the form: the next-time line, the quiet-hours
// note and the working-hours hint.
import { shortDate, timeOf, timeOfText } from "../../shared/format";
import { addDays, isoDate } from "./clock";
import type { EditorMode } from "./form";
import type { QuietSettings, WorkingSettings } from "./model";
import { daysText } from "./summary";

export function nextLine(mode: EditorMode, at: Date | null, passed: boolean, now: Date): string {
  if (passed) return "That time has already passed";
  if (!at) return "Not scheduled in the next week";
  const head = mode === "edit" ? "Next reminder" : "First reminder";
  const time = timeOf(at.getTime() / 1000);
  const day = isoDate(at);
  const today = isoDate(now);
  if (day === today) return `${head}: Today, ${time}`;
  if (day === addDays(today, 1)) return `${head}: Tomorrow, ${time}`;
  return `${head}: ${shortDate(at)}, ${time}`;
}

interface QuietNote {
  text: string;
  // The second sentence, when the reminder will stay silent.
  then: string | null;
}

export function quietNote(quiet: readonly string[], ringInQuiet: boolean, once: boolean, s: QuietSettings): QuietNote {
  if (ringInQuiet) return { text: "This one will ring during quiet hours.", then: null };
  const shown = quiet.map(timeOfText);
  const subject = shown.length === 1 ? `${shown[0]} is` : `${shown.join(", ")} are`;
  return {
    text: `${subject} in your quiet hours (${timeOfText(s.quietStart)} to ${timeOfText(s.quietEnd)}).`,
    then: once ? "It will wait until they end." : "It won't ring then.",
  };
}

export function workingHint(s: WorkingSettings): string {
  if (!s.workingEnabled) {
    return "Working hours are off, so it runs 8:00 AM to 8:00 PM every day. Turn them on in Settings.";
  }
  return `${timeOfText(s.workingStart)} to ${timeOfText(s.workingEnd)}, ${daysText(s.workingDays, false)}. You can change these in Settings.`;
}
