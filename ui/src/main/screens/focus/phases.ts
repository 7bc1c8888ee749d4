// How each phase of the focus timer is presented, and how long a resting choice lasts.
import type { PictureName } from "../../../shared/pictures";
import type { FocusPhase, FocusState, Settings } from "../../../shared/records";

export type SessionType = Exclude<FocusPhase, "idle">;
type Tone = "focus" | "break";

export const phases: Record<FocusPhase, { label: string; tone: Tone; line: string }> = {
  idle: { label: "Ready", tone: "focus", line: "Pick a session and press Start." },
  focus: { label: "Focus", tone: "focus", line: "One thing at a time." },
  short_break: { label: "Short break", tone: "break", line: "Stand up, stretch, breathe." },
  long_break: { label: "Long break", tone: "break", line: "Step away properly. You earned it." },
};

type Lengths = Pick<Settings, "focusMinutes" | "shortBreakMinutes" | "longBreakMinutes">;

// The same lengths the timer itself uses, so what the screen offers is what starts.
export function typeMinutes(type: FocusPhase, settings: Lengths): number {
  const m =
    type === "short_break"
      ? settings.shortBreakMinutes
      : type === "long_break"
        ? settings.longBreakMinutes
        : settings.focusMinutes;
  return Math.min(240, Math.max(1, Math.round(m)));
}

// The type a resting timer offers: the one the timer chose next.
export function offeredType(state: Pick<FocusState, "phase" | "nextPhase">): SessionType {
  return state.nextPhase === "short_break" || state.nextPhase === "long_break" ? state.nextPhase : "focus";
}

const runningPictures: Record<SessionType, PictureName> = {
  focus: "focus-running",
  short_break: "focus-short-break",
  long_break: "focus-long-break",
};

export function focusPicture(state: Pick<FocusState, "phase" | "running">): PictureName {
  if (state.phase === "idle") return "focus-ready";
  if (!state.running) return "focus-paused";
  return runningPictures[state.phase];
}

export function heading(state: Pick<FocusState, "phase" | "running">): string {
  if (state.phase === "idle") return "Ready when you are";
  if (!state.running) return "Paused for now";
  return phases[state.phase].tone === "focus" ? "You're in the zone" : "Enjoy the break";
}

// The phase line with each sentence on a line of its own.
export function lineSentences(line: string): string[] {
  return line.split(/(?<=\.)\s+/);
}
