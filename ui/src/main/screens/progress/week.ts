// The week the screen looks back over: the last seven day rows of the statistics.
import { weekdayOf } from "../../../shared/format";
import type { Stats, StatsDay } from "../../../shared/records";

interface Week {
  days: StatsDay[];
  total: number;
  showedUp: number;
}

export function week(stats: Pick<Stats, "days">): Week {
  const days = stats.days.slice(-7);
  return {
    days,
    total: days.reduce((sum, d) => sum + d.done, 0),
    showedUp: days.filter((d) => d.done > 0).length,
  };
}

export function headingLine(total: number): string {
  if (total === 0) return "Your first tick is waiting";
  if (total === 1) return "You looked after yourself once";
  return `You looked after yourself ${total} times`;
}

// One dot per day of "Days you showed up": the first letter of its short weekday.
export function showedUpDots(days: StatsDay[]): { letter: string; title: string; done: boolean }[] {
  return days.map((d) => {
    const title = weekdayOf(d.date);
    return { letter: title.slice(0, 1), title, done: d.done > 0 };
  });
}

export function focusWeekLine(stats: Pick<Stats, "weekFocusMinutes" | "weekFocusSessions">): string {
  return `${stats.weekFocusMinutes} min · ${stats.weekFocusSessions} ${stats.weekFocusSessions === 1 ? "session" : "sessions"}`;
}

export function todayRing(stats: Pick<Stats, "todayDone" | "todayTotal" | "todayPercent">) {
  return {
    value: stats.todayTotal > 0 ? stats.todayDone / stats.todayTotal : 0,
    label: `Today ${stats.todayPercent}% done`,
    line: `${stats.todayDone} of ${stats.todayTotal} done`,
  };
}

