// Which notices Today draws above the day, in their order.

type NoticeKind = "paused" | "quiet" | "missed";

interface NoticeInputs {
  pausedUntil: number | null;
  nowSec: number;
  inQuietHours: boolean;
  missed: number;
  missedAcknowledged: boolean;
}

export function activeNotices(input: NoticeInputs): NoticeKind[] {
  const out: NoticeKind[] = [];
  const paused = input.pausedUntil != null && input.pausedUntil > input.nowSec;
  if (paused) out.push("paused");
  else if (input.inQuietHours) out.push("quiet");
  if (input.missed > 0 && !input.missedAcknowledged) out.push("missed");
  return out;
}

export function missedCount(agenda: readonly { status: string }[]): number {
  return agenda.filter((item) => item.status === "missed").length;
}

export function missedText(n: number): string {
  return `${n}${n === 1 ? " reminder" : " reminders"} slipped by while Ilvane was closed or your computer was asleep.`;
}
