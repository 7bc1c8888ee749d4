// The four sections of Settings; the stored choice is read with the page's local keys.
import type { settingsSections } from "../../store-local";

export type SectionId = (typeof settingsSections)[number];

export const sections: readonly { id: SectionId; label: string; hint: string }[] = [
  { id: "screen", label: "On screen", hint: "Position, sound, snooze" },
  { id: "schedule", label: "Schedule", hint: "Hours, quiet time, pause" },
  { id: "app", label: "App", hint: "Look, startup, help" },
  { id: "data", label: "Your data", hint: "Back up and clean up" },
];
