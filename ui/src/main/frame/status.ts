import { timeOf } from "../../shared/format";

interface PauseStatus {
  paused: boolean;
  label: string;
  title: string;
}

// The top bar's status pill, for a pause end in Unix seconds (or none) at `now`.
export function pauseStatus(pausedUntil: number | null, now: number): PauseStatus {
  if (pausedUntil != null && pausedUntil > now) {
    return { paused: true, label: `Paused until ${timeOf(pausedUntil)}`, title: "Change or end the pause" };
  }
  return { paused: false, label: "Reminders on", title: "Pause reminders for a while" };
}
