// "Lately": the newest occurrences with their status words.
import { shortDate, timeOf } from "../../../shared/format";
import type { HistoryEntry, HistoryStatus } from "../../../shared/records";
import { statusHint, statusLabel, statusTone, type StatusTone } from "../today/status";

const historyStatuses: readonly string[] = [
  "queued",
  "shown",
  "done",
  "dismissed",
  "snoozed",
  "missed",
  "suppressed",
] satisfies HistoryStatus[];

interface LatelyRow {
  entry: HistoryEntry;
  label: string;
  hint: string | null;
  tone: StatusTone;
  when: string;
}

export function badge(entry: Pick<HistoryEntry, "status" | "snoozedUntil">): Pick<LatelyRow, "label" | "hint" | "tone"> {
  // A status this page does not know is shown as it comes.
  if (!historyStatuses.includes(entry.status)) return { label: entry.status, hint: null, tone: "plain" };
  const label =
    entry.status === "snoozed" && entry.snoozedUntil !== null
      ? `${statusLabel("snoozed")} · ${timeOf(entry.snoozedUntil)}`
      : statusLabel(entry.status);
  return { label, hint: statusHint(entry.status), tone: statusTone(entry.status) };
}

export function lately(history: HistoryEntry[]): LatelyRow[] {
  return history.slice(0, 8).map((entry) => ({
    entry,
    ...badge(entry),
    when: `${shortDate(entry.scheduledAt)} · ${timeOf(entry.scheduledAt)}`,
  }));
}
