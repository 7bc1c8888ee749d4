// What the ring shows at a given moment, from the timer's state. The native side keeps
// only the end time of a running phase; the screen counts down by itself.
import type { FocusState } from "../../../shared/records";

// The typed custom minutes, or nothing when the field is empty or holds no positive
// number: a 0 must not start a one-minute session behind the person's back.
export function customMinutes(text: string): number | undefined {
  if (text.trim() === "") return undefined;
  const n = Number(text);
  if (!Number.isFinite(n)) return undefined;
  const m = Math.round(n);
  if (m < 1) return undefined;
  return Math.min(240, m);
}

type Timer = Pick<FocusState, "phase" | "running" | "endsAt" | "remainingMs" | "durationMs">;

// Milliseconds the ring stands for; idleMinutes is the custom or the type's length.
export function shownDuration(state: Timer, idleMinutes: number): number {
  return state.phase === "idle" ? idleMinutes * 60_000 : state.durationMs;
}

export function remainingMs(state: Timer, nowMs: number, idleMinutes: number): number {
  if (state.phase === "idle") return shownDuration(state, idleMinutes);
  if (state.running && state.endsAt !== null) return Math.max(0, state.endsAt - nowMs);
  return state.remainingMs;
}

export function progress(state: Timer, remaining: number): number {
  if (state.phase === "idle") return 0;
  const duration = state.durationMs > 0 ? state.durationMs : 1;
  return Math.min(1, Math.max(0, 1 - remaining / duration));
}
