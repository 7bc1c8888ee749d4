// Local calendar dates ("YYYY-MM-DD") and times of day ("HH:MM") as the editor handles
// them: plain text in and out, local time throughout.

const DAY_MINUTES = 1440;

// Minutes since midnight of an "HH:MM" text, or null when it is not a time of day.
export function toMinutes(hhmm: string | null | undefined): number | null {
  const m = /^(\d{2}):(\d{2})$/.exec(hhmm ?? "");
  if (!m) return null;
  const h = Number(m[1]);
  const min = Number(m[2]);
  return h < 24 && min < 60 ? h * 60 + min : null;
}

export function fromMinutes(minutes: number): string {
  const m = ((minutes % DAY_MINUTES) + DAY_MINUTES) % DAY_MINUTES;
  return `${String(Math.floor(m / 60)).padStart(2, "0")}:${String(m % 60).padStart(2, "0")}`;
}

export function isoDate(d: Date): string {
  const y = String(d.getFullYear()).padStart(4, "0");
  return `${y}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

export function parseIsoDate(iso: string | null | undefined): { y: number; m: number; d: number } | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(iso ?? "");
  if (!m) return null;
  const y = Number(m[1]);
  const mo = Number(m[2]);
  const d = Number(m[3]);
  const probe = new Date(y, mo - 1, d);
  return probe.getMonth() === mo - 1 && probe.getDate() === d ? { y, m: mo, d } : null;
}

// The instant of a local date at a time of day (a reading inside a clock change moves on,
// as the browser's own date arithmetic does).
export function atLocal(iso: string, minutes: number): Date | null {
  const p = parseIsoDate(iso);
  if (!p) return null;
  return new Date(p.y, p.m - 1, p.d, Math.floor(minutes / 60), minutes % 60, 0, 0);
}

export function addDays(iso: string, days: number): string {
  const p = parseIsoDate(iso);
  if (!p) return iso;
  return isoDate(new Date(p.y, p.m - 1, p.d + days, 12));
}

// 0 = Monday to 6 = Sunday.
export function weekdayIndex(iso: string): number {
  const p = parseIsoDate(iso);
  if (!p) return 0;
  return (new Date(p.y, p.m - 1, p.d, 12).getDay() + 6) % 7;
}

export function minutesOfDay(d: Date): number {
  return d.getHours() * 60 + d.getMinutes();
}
