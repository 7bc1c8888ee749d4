// The line under the controls: today's sessions and minutes, and the week's minutes.
import type { Stats } from "../../../shared/records";

export function todayLine(stats: Pick<Stats, "days" | "weekFocusMinutes">): string {
  const today = stats.days[stats.days.length - 1];
  const sessions = today?.focusSessions ?? 0;
  const minutes = today?.focusMinutes ?? 0;
  return [
    `${sessions} ${sessions === 1 ? "session" : "sessions"} today`,
    `${minutes} min today`,
    `${stats.weekFocusMinutes} min this week`,
  ].join(" · ");
}
