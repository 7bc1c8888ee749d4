// What the timer pill shows at a moment, from the focus state.
import type { FocusState } from "../shared/api";

export interface TimerView {
  label: string;
  gradientId: "lilac" | "mint";
  picture: "icon-target" | "icon-coffee";
  remainingMs: number;
  // 0 at the phase's start to 1 at its end.
  progress: number;
  running: boolean;
}

// Nothing is shown while resting. `nowMs` in Unix milliseconds.
export function timerView(state: FocusState | null, nowMs: number): TimerView | null {
  if (!state || state.phase === "idle") return null;
  const remainingMs = state.running && state.endsAt != null ? state.endsAt - nowMs : state.remainingMs;
  const focus = state.phase === "focus";
  return {
    label: focus ? "Focus" : state.phase === "long_break" ? "Long break" : "Break",
    gradientId: focus ? "lilac" : "mint",
    picture: focus ? "icon-target" : "icon-coffee",
    remainingMs,
    progress: 1 - Math.max(0, remainingMs) / Math.max(1, state.durationMs),
    running: state.running,
  };
}
