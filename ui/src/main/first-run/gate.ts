// Which first-run step may show, worked out afresh from the settings and what is open,
// so the next step appears as soon as the one before it is answered.
import type { Settings } from "../../shared/records";

const TOUR_PENDING = "pending";
export const TOUR_DONE = "done";
// The tour waits this long once everything before it is settled.
export const TOUR_DELAY_MS = 700;

export interface GateInput {
  settings: Pick<Settings, "welcomeShown" | "usageChoice">;
  setupOpen: boolean;
  editorOpen: boolean;
  tourKey: string | null;
  letterWaiting: boolean;
}

interface Gates {
  welcome: boolean;
  consent: boolean;
  // The tour may start (after the delay).
  tour: boolean;
  letters: boolean;
}

export function gates(i: GateInput): Gates {
  const { welcomeShown, usageChoice } = i.settings;
  const chosen = usageChoice !== "unset";
  return {
    welcome: !welcomeShown,
    consent: welcomeShown && !chosen && !i.setupOpen,
    tour: welcomeShown && chosen && !i.setupOpen && !i.editorOpen && i.tourKey === TOUR_PENDING,
    letters: i.letterWaiting && welcomeShown && chosen,
  };
}

// At start: what to store under the tour key, if anything. A first run asks for the tour
// unless the key already holds a word.
export function tourKeyAtStart(welcomeShown: boolean, stored: string | null): string | null {
  return !welcomeShown && stored === null ? TOUR_PENDING : null;
}
