import type { Reminder } from "../../../shared/records";
import { nextReminder } from "./strip";

type CardReminder = Pick<Reminder, "id" | "enabled" | "nextFireAt" | "recurrenceType">;

type NextCard<R> =
  | { kind: "on-screen" }
  | { kind: "nothing"; allDone: boolean }
  | { kind: "next"; reminder: R };

// What the next card shows, in order of precedence: a card on screen, then the reminder
// that rings next, else a resting state.
export function pickNextCard<R extends CardReminder>(
  onScreen: boolean,
  reminders: readonly R[],
  agenda: readonly { status: string }[],
): NextCard<R> {
  if (onScreen) return { kind: "on-screen" };
  const next = nextReminder(reminders);
  if (next) return { kind: "next", reminder: next };
  const allDone = agenda.length > 0 && !agenda.some((item) => item.status === "upcoming");
  return { kind: "nothing", allDone };
}

// The tag of the next reminder while a pause holds it, or null when no pause reaches it.
export function pauseTag(reminder: CardReminder, pausedUntil: number | null, nowSec: number): string | null {
  if (pausedUntil == null || pausedUntil <= nowSec) return null;
  if (reminder.nextFireAt == null || pausedUntil <= reminder.nextFireAt) return null;
  return reminder.recurrenceType === "once" ? "Waits until you resume" : "Skipped while paused";
}

export function onScreenTag(visible: number): string {
  return visible > 1 ? `On your screen now · newest of ${visible}` : "On your screen now";
}
