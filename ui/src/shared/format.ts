// Every date, time and duration the pages show, in the person's locale.

// The language tag every formatter of the pages uses, from what the system reports.
// A desktop session without a language setting reports "C" or "POSIX" (or nothing), and
// a glibc name ("de_DE.UTF-8@euro") may come through as it is; Intl throws on all of
// these, so they are turned into a tag Intl takes, or into the runtime's default.
export function resolveLocale(lang: string | null | undefined): string | undefined {
  const base = (lang ?? "").trim().split(/[.@]/)[0].replace(/_/g, "-");
  if (!base || base === "C" || base === "POSIX") return undefined;
  try {
    return Intl.DateTimeFormat.supportedLocalesOf(base).length > 0 ? Intl.getCanonicalLocales(base)[0] : undefined;
  } catch {
    return undefined;
  }
}

let resolved: { lang: string | undefined; tag: string | undefined } | null = null;
// The person's locale for every Intl call of the pages; nothing else hands Intl a language.
export function appLocale(): string | undefined {
  const lang = typeof navigator !== "undefined" ? navigator.language : undefined;
  if (!resolved || resolved.lang !== lang) resolved = { lang, tag: resolveLocale(lang) };
  return resolved.tag;
}
const locale = appLocale;

const formatters = new Map<string, Intl.DateTimeFormat>();
export function dateFormat(options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = `${locale()}|${JSON.stringify(options)}`;
  let f = formatters.get(key);
  if (!f) formatters.set(key, (f = new Intl.DateTimeFormat(locale(), options)));
  return f;
}

const toDate = (at: Date | number) => (typeof at === "number" ? new Date(at * 1000) : at);

// 9:05 AM
export function timeOf(unixSeconds: number): string {
  return dateFormat({ hour: "numeric", minute: "2-digit" }).format(toDate(unixSeconds));
}

// "HH:MM" as a time today; the text itself when it is not a time.
export function timeOfText(hhmm: string): string {
  const m = /^(\d{1,2}):(\d{2})$/.exec(hhmm);
  if (!m) return hhmm;
  const d = new Date();
  d.setHours(Number(m[1]), Number(m[2]), 0, 0);
  return dateFormat({ hour: "numeric", minute: "2-digit" }).format(d);
}

// Thursday, 17 December (in the locale's order)
export function longDate(at: Date | number): string {
  return dateFormat({ weekday: "long", day: "numeric", month: "long" }).format(toDate(at));
}

// Thu, Dec 17
export function shortDate(at: Date | number): string {
  return dateFormat({ weekday: "short", day: "numeric", month: "short" }).format(toDate(at));
}

// The local date "YYYY-MM-DD", taken at noon so no clock change moves it to another day.
export function parseLocalDate(ymd: string): Date | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(ymd);
  if (!m) return null;
  return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 12, 0, 0, 0);
}

export function numberFormat(options?: Intl.NumberFormatOptions): Intl.NumberFormat {
  return new Intl.NumberFormat(locale(), options);
}

export function weekdayOf(ymd: string): string {
  const d = parseLocalDate(ymd);
  return d ? dateFormat({ weekday: "short" }).format(d) : "";
}

// 0 = Monday.
export const weekdayNames = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] as const;
export const weekdayInitials = ["M", "T", "W", "T", "F", "S", "S"] as const;

// The short weekday names in the person's language, Monday first: for a calendar's
// column heads, which are words shown, not the program's own fixed labels.
export function localWeekdayNames(): string[] {
  const format = dateFormat({ weekday: "short" });
  // 1 January 2024 was a Monday.
  return Array.from({ length: 7 }, (_, i) => format.format(new Date(2024, 0, 1 + i, 12)));
}

export function greeting(hour: number): string {
  if (hour < 5) return "Good night";
  if (hour < 12) return "Good morning";
  if (hour < 17) return "Good afternoon";
  if (hour < 22) return "Good evening";
  return "Good night";
}

// "in 1 h 30 min", "5 h ago", "in 3 days"; both instants in Unix seconds.
export function relativeTime(at: number, now: number): string {
  const diff = at - now;
  const ahead = diff > 0;
  const span = Math.abs(diff);
  const say = (text: string) => (ahead ? `in ${text}` : `${text} ago`);
  if (span < 45) return ahead ? "in a moment" : "just now";
  const minutes = Math.round(span / 60);
  if (minutes < 60) return say(`${minutes} min`);
  if (minutes < 24 * 60) {
    const h = Math.floor(minutes / 60);
    const m = minutes % 60;
    return say(m !== 0 && h < 4 ? `${h} h ${m} min` : `${h} h`);
  }
  const days = Math.round(span / 86400);
  return say(days === 1 ? "1 day" : `${days} days`);
}

// Remaining time as mm:ss, whole seconds rounded up, never below zero.
export function countdown(ms: number): string {
  const total = Math.max(0, Math.ceil(ms / 1000));
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${pad(Math.floor(total / 60))}:${pad(total % 60)}`;
}

// 45 min, 2 h, 1 h 30 min
export function duration(minutes: number): string {
  if (minutes < 60) return `${minutes} min`;
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m === 0 ? `${h} h` : `${h} h ${m} min`;
}

// The shorter form on snooze chips: 45 min, 2 h, 1 h 30
export function chipLabel(minutes: number): string {
  if (minutes < 60) return `${minutes} min`;
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m === 0 ? `${h} h` : `${h} h ${m}`;
}
