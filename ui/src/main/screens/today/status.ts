// Words for the status of one occurrence, shared with the Progress screen.

type OccurrenceStatus =
  | "done"
  | "dismissed"
  | "snoozed"
  | "missed"
  | "suppressed"
  | "queued"
  | "shown"
  | "upcoming"
  | "passed";

export type StatusTone = "success" | "warning" | "info" | "plain";

interface StatusWords {
  label: string;
  hint: string | null;
}

const WORDS: Record<OccurrenceStatus, StatusWords> = {
  done: { label: "Done", hint: "You marked it done." },
  dismissed: { label: "Skipped", hint: "You closed it without doing it." },
  snoozed: { label: "Snoozed", hint: "It will show again shortly." },
  missed: { label: "Missed", hint: "Ilvane was closed or your computer was asleep." },
  suppressed: { label: "Quiet time", hint: "Skipped during quiet hours or a pause." },
  queued: { label: "Waiting", hint: "It shows after the reminder on screen, or when quiet hours end." },
  shown: { label: "On screen", hint: "It is on your screen now." },
  upcoming: { label: "Later", hint: null },
  passed: {
    label: "Missed",
    hint: "This time passed before the reminder was on, or while Ilvane was not running.",
  },
};

const FINISHED = new Set<string>(["done", "dismissed", "missed", "suppressed", "passed"]);

function known(status: string): status is OccurrenceStatus {
  return Object.prototype.hasOwnProperty.call(WORDS, status);
}

// An unknown status (a newer native side) reads as the plain "Later" rather than breaking
// the screen.
export function statusLabel(status: string): string {
  return known(status) ? WORDS[status].label : WORDS.upcoming.label;
}

export function statusHint(status: string): string | null {
  return known(status) ? WORDS[status].hint : null;
}

export function statusTone(status: string): StatusTone {
  switch (status) {
    case "done":
      return "success";
    case "snoozed":
      return "warning";
    case "queued":
    case "shown":
      return "info";
    default:
      return "plain";
  }
}

export function isFinished(status: string): boolean {
  return FINISHED.has(status);
}
