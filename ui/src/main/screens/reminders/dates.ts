// Date words the toolkit's formatters do not cover, in the person's locale.
const locale = () => (typeof navigator !== "undefined" && navigator.language) || undefined;

export function monthYear(d: Date): string {
  return new Intl.DateTimeFormat(locale(), { month: "long", year: "numeric" }).format(d);
}

// "Thursday, 17 December", the weekday with day and month.
export function weekdayDayMonth(d: Date): string {
  return new Intl.DateTimeFormat(locale(), { weekday: "long", day: "numeric", month: "long" }).format(d);
}

export function weekdayLong(d: Date): string {
  return new Intl.DateTimeFormat(locale(), { weekday: "long" }).format(d);
}

// "17 December", with the year when it is not this year's.
export function dayMonth(d: Date, withYear: boolean): string {
  return new Intl.DateTimeFormat(locale(), withYear ? { day: "numeric", month: "long", year: "numeric" } : { day: "numeric", month: "long" }).format(d);
}

// "Dec 19": day and short month.
export function dayShortMonth(d: Date): string {
  return new Intl.DateTimeFormat(locale(), { day: "numeric", month: "short" }).format(d);
}
