// The support notice's stored record and when the notice shows.

export interface SupportRecord {
  firstSeen: number;
  hideUntil: number;
  done: boolean;
}

const WEEK_MS = 604_800_000;
export const NOT_NOW_MS = 5_184_000_000;
export const AFTER_DONATE_MS = 15_552_000_000;

// A stored text that is missing, unreadable or without a numeric firstSeen starts a new
// record from now.
export function readSupport(raw: string | null, nowMs: number): SupportRecord {
  try {
    const v = raw ? JSON.parse(raw) : null;
    if (v && typeof v === "object" && typeof v.firstSeen === "number" && Number.isFinite(v.firstSeen)) {
      return {
        firstSeen: v.firstSeen,
        hideUntil: typeof v.hideUntil === "number" ? v.hideUntil : 0,
        done: v.done === true,
      };
    }
  } catch {
    // falls through to a fresh record
  }
  return { firstSeen: nowMs, hideUntil: 0, done: false };
}

export function showSupport(record: SupportRecord, welcomeShown: boolean, nowMs: number): boolean {
  return welcomeShown && !record.done && nowMs - record.firstSeen >= WEEK_MS && nowMs >= record.hideUntil;
}
