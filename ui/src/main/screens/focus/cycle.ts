// The count towards the long break.
import type { FocusPhase } from "../../../shared/records";

type Dot = "done" | "current" | "open";

interface Cycle {
  dots: Dot[];
  line: string;
}

export function cycle(completedInCycle: number, longBreakEvery: number, phase: FocusPhase): Cycle {
  // The timer uses the same bounds when it picks the long break.
  const n = Math.min(12, Math.max(2, Math.round(longBreakEvery)));
  const position = ((Math.trunc(completedInCycle) % n) + n) % n;
  const dots = Array.from({ length: n }, (_, i): Dot =>
    i < position ? "done" : i === position && phase === "focus" ? "current" : "open",
  );
  const line =
    position === 0 && phase !== "focus"
      ? `Long break after ${n} focus sessions`
      : `${position} of ${n} focus sessions done · then a long break`;
  return { dots, line };
}
