// What the pop-up draws from a state, as plain functions of it.
import type { NotifyItem, NotifyState } from "../shared/api";
import { dateFormat, timeOf } from "../shared/format";

export const isBottom = (position: string) => position.startsWith("bottom");
export const isLeft = (position: string) => position.endsWith("left");

// The newest card sits nearest the screen corner: oldest first at the bottom corners,
// newest first at the top ones.
export function stackOrder(items: readonly NotifyItem[], position: string): NotifyItem[] {
  return isBottom(position) ? [...items] : [...items].reverse();
}

export function summary(count: number, waiting: number): string {
  return `${count} reminders${waiting > 0 ? ` · ${waiting} waiting` : ""}`;
}

export function timeLabel(item: NotifyItem): string {
  if (item.kind === "preview" || item.kind === "info") return "just now";
  if (item.snoozeCount > 1) return `back again (${item.snoozeCount}×)`;
  if (item.snoozeCount === 1) return "back again";
  if (item.late) return `from ${timeOf(item.scheduledAt)}`;
  return "just now";
}

function sameDay(a: Date, b: Date) {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

// When the reminder comes next; `now` in Unix seconds.
export function nextLabel(nextAt: number | null | undefined, now: number): string {
  if (nextAt == null) return "No more today";
  const at = new Date(nextAt * 1000);
  if (sameDay(at, new Date(now * 1000))) return `Next at ${timeOf(nextAt)}`;
  const day = dateFormat({ weekday: "short" }).format(at);
  return `Next ${day} ${timeOf(nextAt)}`;
}

// What one item's card shows and allows.
export function cardProps(item: NotifyItem, state: NotifyState, now: number) {
  const reminder = item.kind === "reminder";
  return {
    title: item.title,
    body: item.body,
    icon: item.icon,
    gradientId: item.gradientId,
    categoryName: item.categoryName,
    timeLabel: timeLabel(item),
    primaryLabel: item.primary?.label ?? null,
    canSnooze: item.canSnooze,
    canDismiss: item.canDismiss,
    canTurnOff: reminder && item.reminderId != null,
    nextLabel: reminder ? nextLabel(item.nextAt, now) : null,
    snoozeMinutes: item.snoozeMinutes,
    snoozeOptions: state.snoozeOptions,
    gentle: state.gentleSnooze && reminder && item.snoozeCount >= 2,
  };
}

// The command's action for a card's answer: the primary button does what the card
// says, "done" when it says nothing.
export function actionOf(item: NotifyItem, choice: string): string {
  return choice === "primary" ? (item.primary?.action ?? "done") : choice;
}
