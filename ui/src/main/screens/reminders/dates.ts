// Date words the toolkit's formatters do not cover, in the person's locale.
import { dateFormat } from "../../../shared/format";

export function monthYear(d: Date): string {
  return dateFormat({ month: "long", year: "numeric" }).format(d);
}

// "Thursday, December 17": the weekday with day and month.
export function weekdayDayMonth(d: Date): string {
  return dateFormat({ weekday: "long", day: "numeric", month: "long" }).format(d);
}

export function weekdayLong(d: Date): string {
  return dateFormat({ weekday: "long" }).format(d);
}

// "December 17", with the year when it is not this year's.
export function dayMonth(d: Date, withYear: boolean): string {
  return dateFormat(withYear ? { day: "numeric", month: "long", year: "numeric" } : { day: "numeric", month: "long" }).format(d);
}

// "Dec 19": day and short month.
export function dayShortMonth(d: Date): string {
  return dateFormat({ day: "numeric", month: "short" }).format(d);
}
