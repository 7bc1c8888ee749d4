// What the card's snooze controls offer.
import { chipLabel } from "../format";

// The pop-up's own snooze lengths, whatever the person's settings list.
export const snoozeChoices = [5, 10, 15, 20, 30, 45, 60, 120] as const;
// A reminder that keeps coming back is offered short, gentle snoozes instead.
const gentleChoices = [2, 5] as const;

interface SnoozeOffer {
  // The split button's main part.
  label: string;
  minutes: number;
  // The menu's chips, and the one shown as chosen.
  chips: readonly number[];
  pressed: number;
}

export function snoozeOffer(gentle: boolean, snoozeMinutes: number, options: readonly number[]): SnoozeOffer {
  if (gentle) return { label: "Remind me in 2 min", minutes: 2, chips: gentleChoices, pressed: 2 };
  return { label: `Snooze ${chipLabel(snoozeMinutes)}`, minutes: snoozeMinutes, chips: options, pressed: snoozeMinutes };
}
