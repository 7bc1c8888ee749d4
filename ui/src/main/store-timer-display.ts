// The floating-timer switch: off stores "off"; on brings back the last way the timer
// was shown.
import type { Settings } from "../shared/records";

export type TimerDisplay = Settings["timerDisplay"];

export function lastShown(previous: TimerDisplay | undefined, current: TimerDisplay): TimerDisplay | undefined {
  return current === "off" ? previous : current;
}

export function switchedDisplay(on: boolean, remembered: TimerDisplay | undefined): TimerDisplay {
  return on ? (remembered ?? "widget") : "off";
}
